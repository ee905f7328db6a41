#include "widgets/maintab.h"

#include "widgets/highlight.h"
#include "files/errors.h"
#include "files/linelist.h"
#include "model/cfgkeys.h"
#include "model/linerules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>

namespace ocm::widgets {

using namespace ocm::files;
using namespace ocm::model;

using widgets::setErrorHighlight;
using cfgkeys::text;

namespace {

const QStringList &cursorLines()
{
    static const QStringList lines = {text(cfgkeys::CursorCrosshair), text(cfgkeys::CursorInverting),
                                      text(cfgkeys::CursorArrow)};
    return lines;
}

const QStringList &policyLines()
{
    static const QStringList lines = {text(cfgkeys::PolicyAsk), text(cfgkeys::PolicyAllow),
                                      text(cfgkeys::PolicyDeny)};
    return lines;
}

} // namespace

MainTab::MainTab(TabContext &context, const MainControls &controls) : m_context(context), m_controls(controls) {}

QString MainTab::cfgPath() const
{
    return m_context.path(QStringLiteral("orrerium.cfg"));
}

void MainTab::load()
{
    const MainControls &ui = m_controls;
    AppState &state = *m_context.state;
    m_seen.clear();
    const LineList lines = LineList::fromBytes(m_seen.read(cfgPath()));

    // 1. The extras directories; the boxes keep their text when no active
    //    line holds the list.
    if (findActiveLine(lines, text(cfgkeys::List)) >= 0) {
        state.extrasDirs = readList(lines);
        ui.EditDir1->setText(state.extrasDirs[0]);
        ui.EditDir2->setText(state.extrasDirs[1]);
        ui.EditDir3->setText(state.extrasDirs[2]);
    }

    // 2-3. Orbit and ring detail: every digit after the key, across all lines.
    ui.Edit2->setText(readDigits(lines, text(cfgkeys::OrbitRead)));
    ui.Edit3->setText(readDigits(lines, text(cfgkeys::RingsRead)));

    // 4. Cursor: checking one button unchecks the other two.
    if (const std::optional<int> cursor = readExactLine(lines, cursorLines())) {
        QRadioButton *buttons[] = {ui.RadioButton1, ui.RadioButton2, ui.RadioButton3};
        buttons[*cursor]->setChecked(true);
    }

    // 5. Screenshot directory.
    state.screenDir = readQuoted(lines, text(cfgkeys::Screenshot));
    ui.EditScreenDir->setText(state.screenDir);

    // 6. Script system access policy.
    if (const std::optional<int> policy = readExactLine(lines, policyLines()))
        ui.ComboBox1->setCurrentIndex(*policy);

    // 7-8. Init and demo scripts.
    state.initScript = readQuoted(lines, text(cfgkeys::Init));
    ui.EditStartScript->setText(state.initScript);
    state.demoScript = readQuoted(lines, text(cfgkeys::Demo));
    ui.EditDemoScript->setText(state.demoScript);

    // 9. Camera rotation speed: the whole part, then the scroll bar.
    ui.Edit5->setText(readColumn(lines, text(cfgkeys::Rotation), cfgkeys::RotationColumn, true));
    takeRotation();

    // 10. Mouse sensitivity as read, then the scroll bar at ten times it.
    ui.Edit1->setText(readColumn(lines, text(cfgkeys::Mouse), cfgkeys::MouseColumn, false));
    takeMouseSensitivity();
}

void MainTab::takeRotation()
{
    // The scroll bar moves to the number read, kept within its range; only a
    // real change of position rewrites Edit5, so an unchanged position leaves
    // the text read. A text that is no whole number (no line, or several lines
    // collected) leaves the scroll bar where it is.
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

bool MainTab::checkRange(QLineEdit *field, int low, int high) const
{
    const QString value = field->text();
    if (!value.isEmpty()) {
        const int number = strToInt(value);
        if (number >= low && number <= high)
            return true;
    }
    m_context.showMessage(BoxKind::Error, 2);
    setErrorHighlight(field, true);
    return false;
}

files::SavePlan MainTab::planSave()
{
    const MainControls &ui = m_controls;
    AppState &state = *m_context.state;

    // A refused value writes nothing.
    const auto refused = [] {
        files::SavePlan plan;
        plan.complete = false;
        return plan;
    };

    // 1. The file as it is now: changes made since loading are kept.
    LineList lines = LineList::load(cfgPath());

    // 2-3. Orbit and ring detail.
    if (!checkRange(ui.Edit2, 80, 400) || !checkRange(ui.Edit3, 100, 2000))
        return refused();

    // 4. Every line with the orbit key, then the same line again for the rings key.
    const QString orbitKey = text(cfgkeys::OrbitWrite);
    const QString ringsKey = text(cfgkeys::RingsWrite);
    for (qsizetype i = 0; i < lines.count(); ++i) {
        if (lines.line(i).contains(orbitKey))
            lines.setLine(i, orbitKey + ui.Edit2->text());
        if (lines.line(i).contains(ringsKey))
            lines.setLine(i, ringsKey + ui.Edit3->text());
    }

    // 5-6. The extras directories; the first one is required.
    state.extrasDirs = {ui.EditDir1->text(), ui.EditDir2->text(), ui.EditDir3->text()};
    rewriteList(lines, state.extrasDirs);
    if (state.extrasDirs[0].isEmpty()) {
        m_context.showMessage(BoxKind::Error, 3);
        return refused();
    }

    // 7. Cursor of the checked button; none checked leaves the lines alone.
    const QRadioButton *buttons[] = {ui.RadioButton1, ui.RadioButton2, ui.RadioButton3};
    for (int i = 0; i < 3; ++i) {
        if (buttons[i]->isChecked()) {
            rewriteFixedLine(lines, text(cfgkeys::Cursor), cursorLines()[i]);
            break;
        }
    }

    // 8. Screenshot directory, which may be empty.
    state.screenDir = ui.EditScreenDir->text();
    rewriteQuoted(lines, text(cfgkeys::Screenshot), state.screenDir);

    // 9. Policy of the selected item; no selection leaves the lines alone.
    const int policy = ui.ComboBox1->currentIndex();
    if (policy >= 0 && policy < policyLines().size())
        rewriteFixedLine(lines, text(cfgkeys::Policy), policyLines()[policy]);

    // 10-11. The scripts are required only when the file has an active line
    //        for them; without one nothing is written for them.
    struct Script
    {
        std::string_view key;
        QLineEdit *field;
        QString *workingCopy;
        int message;
    };
    const Script scripts[] = {{cfgkeys::Init, ui.EditStartScript, &state.initScript, 4},
                              {cfgkeys::Demo, ui.EditDemoScript, &state.demoScript, 5}};
    for (const Script &script : scripts) {
        *script.workingCopy = script.field->text();
        if (findActiveLine(lines, text(script.key)) < 0)
            continue;
        if (script.workingCopy->isEmpty()) {
            m_context.showMessage(BoxKind::Error, script.message);
            return refused();
        }
        rewriteQuoted(lines, text(script.key), *script.workingCopy);
    }

    // 12-14. Camera rotation speed, written as a whole number with ".0", and
    //        the mouse sensitivity as shown.
    if (!checkRange(ui.Edit5, 5, 400))
        return refused();
    rewriteKeyLine(lines, text(cfgkeys::Rotation), ui.Edit5->text(), text(cfgkeys::RotationSuffix));
    rewriteKeyLine(lines, text(cfgkeys::Mouse), ui.Edit1->text());

    // 15-16.
    files::SavePlan plan;
    plan.changes.writeFile(cfgPath(), LineList::producer(std::move(lines)));
    m_seen.attachTo(plan, [this] { load(); });
    return plan;
}

} // namespace ocm::widgets
