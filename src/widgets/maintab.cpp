#include "widgets/maintab.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>

#include "files/errors.h"
#include "files/text/linelist.h"
#include "files/text/number.h"
#include "widgets/highlight.h"

namespace ocm::widgets {

MainTab::MainTab(TabContext &context, const MainControls &controls) : m_context(context), m_controls(controls) {}

namespace {

QString configPath(const files::Installation &installation)
{
    return installation.readPath(QLatin1String(files::kConfigFile));
}

} // namespace

QString MainTab::cfgPath() const
{
    return configPath(*m_context.installation);
}

model::MainSettings MainTab::settings() const
{
    const MainControls &ui = m_controls;
    model::MainSettings s;
    for (std::size_t i = 0; i < s.extrasDirs.size(); ++i)
        s.extrasDirs[i] = ui.extrasDirs[i]->text();
    s.orbitSamples = ui.orbitSamples->text();
    s.ringSections = ui.ringSections->text();
    for (int i = 0; i < model::kCursorCount; ++i) {
        if (ui.cursors[i]->isChecked()) {
            s.cursor = i;
            break;
        }
    }
    s.screenshotDir = ui.screenshotDir->text();
    s.policy = ui.policy->currentIndex();
    s.initScript = ui.initScript->text();
    s.demoScript = ui.demoScript->text();
    s.rotation = ui.rotation->text();
    s.mouseSensitivity = ui.mouseSensitivity->text();
    return s;
}

void MainTab::show(const model::MainSettings &s)
{
    const MainControls &ui = m_controls;
    for (std::size_t i = 0; i < s.extrasDirs.size(); ++i)
        ui.extrasDirs[i]->setText(s.extrasDirs[i]);
    ui.orbitSamples->setText(s.orbitSamples);
    ui.ringSections->setText(s.ringSections);
    // Checking one cursor unchecks the other two; no choice leaves them.
    if (s.cursor >= 0 && s.cursor < model::kCursorCount)
        ui.cursors[s.cursor]->setChecked(true);
    ui.screenshotDir->setText(s.screenshotDir);
    ui.policy->setCurrentIndex(s.policy);
    ui.initScript->setText(s.initScript);
    ui.demoScript->setText(s.demoScript);
    ui.rotation->setText(s.rotation);
    ui.mouseSensitivity->setText(s.mouseSensitivity);
}

void MainTab::takeSliders()
{
    takeRotation();
    takeMouseSensitivity();
}

MainTab::Files MainTab::readFiles(const files::Installation &installation, files::WaitObserver *waits)
{
    Files files;
    files.lines = files::LineList::fromBytes(files.seen.read(configPath(installation), nullptr, waits));
    return files;
}

void MainTab::load()
{
    // The file is read off the window, the controls read and shown here.
    Files files;
    m_context.offWindow([&](files::WaitObserver *waits) { files = readFiles(*m_context.installation, waits); });
    load(std::move(files));
}

void MainTab::load(Files files)
{
    AppState &state = *m_context.state;
    m_seen = std::move(files.seen);
    const model::MainSettings read = model::readMainSettings(files.lines, settings());
    show(read);
    takeSliders();
    // The working copies the folder pickers start from.
    state.extrasDirs = read.extrasDirs;
    state.screenDir = read.screenshotDir;
    state.initScript = read.initScript;
    state.demoScript = read.demoScript;
}

void MainTab::takeRotation()
{
    // The scroll bar moves to the number shown, kept within its range; only a
    // real change of position rewrites the rotation field, so an unchanged position leaves
    // the text read. A text that is not a whole number (no line, or several
    // lines collected) leaves the scroll bar where it is.
    int value = 0;
    try {
        value = files::strToInt(m_controls.rotation->text());
    } catch (const ConvertError &) {
        return;
    }
    m_controls.rotationBar->setValue(value);
}

void MainTab::takeMouseSensitivity()
{
    // The text is a decimal number with "."; ten times it, in single
    // precision, truncated toward zero, is the scroll bar's position.
    bool ok = false;
    const float read = m_controls.mouseSensitivity->text().toFloat(&ok);
    if (!ok || !std::isfinite(read))
        return;
    const volatile float scaled = read * 10.0f;
    const QScrollBar *bar = m_controls.mouseSensitivityBar;
    int position = 0;
    if (scaled >= float(bar->maximum()))
        position = bar->maximum();
    else if (scaled <= float(bar->minimum()))
        position = bar->minimum();
    else
        position = int(scaled);
    m_controls.mouseSensitivityBar->setValue(position);
}

model::TabSave MainTab::planSave(const model::MainSettings &s, files::WaitObserver *waits)
{
    model::TabSave save;
    // The file as it is now: changes made since loading are kept.
    model::MainSave written = model::writeMainSettings(files::LineList::load(cfgPath(), waits), s);
    if (written.refused) {
        save.refused = written.refused;
        save.plan.complete = false;
        return save;
    }
    save.plan.changes.writeFile(cfgPath(), files::LineList::producer(std::move(written.lines)));
    m_seen.attachTo(save.plan, [this] { load(); });
    // Once written, the working copies of the folder pickers follow the saved values.
    save.plan.applied = [this, s, remember = std::move(save.plan.applied)](const files::ApplyResult &result) {
        remember(result);
        AppState &state = *m_context.state;
        state.extrasDirs = s.extrasDirs;
        state.screenDir = s.screenshotDir;
        state.initScript = s.initScript;
        state.demoScript = s.demoScript;
    };
    return save;
}

void MainTab::showRefusal(const model::Refusal &refusal) const
{
    m_context.showMessage(BoxKind::Error, refusal.message);
    switch (model::MainField(refusal.field)) {
    case model::MainField::OrbitSamples:
        setErrorHighlight(m_controls.orbitSamples, true);
        break;
    case model::MainField::RingSections:
        setErrorHighlight(m_controls.ringSections, true);
        break;
    case model::MainField::Rotation:
        setErrorHighlight(m_controls.rotation, true);
        break;
    }
}

} // namespace ocm::widgets
