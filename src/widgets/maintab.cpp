#include "widgets/maintab.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>

#include "files/errors.h"
#include "files/text/linelist.h"
#include "widgets/highlight.h"

namespace ocm::widgets {

MainTab::MainTab(TabContext &context, const MainControls &controls) : m_context(context), m_controls(controls) {}

QString MainTab::cfgPath() const
{
    return m_context.path(QStringLiteral("orrerium.cfg"));
}

model::MainSettings MainTab::settings() const
{
    const MainControls &ui = m_controls;
    model::MainSettings s;
    s.extrasDirs = {ui.EditDir1->text(), ui.EditDir2->text(), ui.EditDir3->text()};
    s.orbitSamples = ui.Edit2->text();
    s.ringSections = ui.Edit3->text();
    const QRadioButton *cursors[] = {ui.RadioButton1, ui.RadioButton2, ui.RadioButton3};
    for (int i = 0; i < model::kCursorCount; ++i) {
        if (cursors[i]->isChecked()) {
            s.cursor = i;
            break;
        }
    }
    s.screenshotDir = ui.EditScreenDir->text();
    s.policy = ui.ComboBox1->currentIndex();
    s.initScript = ui.EditStartScript->text();
    s.demoScript = ui.EditDemoScript->text();
    s.rotation = ui.Edit5->text();
    s.mouseSensitivity = ui.Edit1->text();
    return s;
}

void MainTab::show(const model::MainSettings &s)
{
    const MainControls &ui = m_controls;
    ui.EditDir1->setText(s.extrasDirs[0]);
    ui.EditDir2->setText(s.extrasDirs[1]);
    ui.EditDir3->setText(s.extrasDirs[2]);
    ui.Edit2->setText(s.orbitSamples);
    ui.Edit3->setText(s.ringSections);
    // Checking one cursor unchecks the other two; no choice leaves them.
    QRadioButton *cursors[] = {ui.RadioButton1, ui.RadioButton2, ui.RadioButton3};
    if (s.cursor >= 0 && s.cursor < model::kCursorCount)
        cursors[s.cursor]->setChecked(true);
    ui.EditScreenDir->setText(s.screenshotDir);
    ui.ComboBox1->setCurrentIndex(s.policy);
    ui.EditStartScript->setText(s.initScript);
    ui.EditDemoScript->setText(s.demoScript);
    ui.Edit5->setText(s.rotation);
    ui.Edit1->setText(s.mouseSensitivity);
}

void MainTab::takeSliders()
{
    takeRotation();
    takeMouseSensitivity();
}

void MainTab::load()
{
    AppState &state = *m_context.state;
    m_seen.clear();
    const files::LineList lines = files::LineList::fromBytes(m_seen.read(cfgPath()));
    const model::MainSettings read = model::readMainSettings(lines, settings());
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
    // real change of position rewrites Edit5, so an unchanged position leaves
    // the text read. A text that is not a whole number (no line, or several
    // lines collected) leaves the scroll bar where it is.
    int value = 0;
    try {
        value = strToInt(m_controls.Edit5->text());
    } catch (const ConvertError &) {
        return;
    }
    m_controls.ScrollBar1->setValue(value);
}

void MainTab::takeMouseSensitivity()
{
    // The text is a decimal number with "."; ten times it, in single
    // precision, truncated toward zero, is the scroll bar's position.
    bool ok = false;
    const float read = m_controls.Edit1->text().toFloat(&ok);
    if (!ok || !std::isfinite(read))
        return;
    const volatile float scaled = read * 10.0f;
    const QScrollBar *bar = m_controls.ScrollBar2;
    int position = 0;
    if (scaled >= float(bar->maximum()))
        position = bar->maximum();
    else if (scaled <= float(bar->minimum()))
        position = bar->minimum();
    else
        position = int(scaled);
    m_controls.ScrollBar2->setValue(position);
}

model::TabSave MainTab::planSave(const model::MainSettings &s)
{
    model::TabSave save;
    // The file as it is now: changes made since loading are kept.
    model::MainSave written = model::writeMainSettings(files::LineList::load(cfgPath()), s);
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
        setErrorHighlight(m_controls.Edit2, true);
        break;
    case model::MainField::RingSections:
        setErrorHighlight(m_controls.Edit3, true);
        break;
    case model::MainField::Rotation:
        setErrorHighlight(m_controls.Edit5, true);
        break;
    }
}

} // namespace ocm::widgets
