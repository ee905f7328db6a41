#include "widgets/luatab.h"

#include "model/luarules.h"
#include "model/luavariants.h"
#include "files/errors.h"
#include "widgets/highlight.h"
#include "files/pathcase.h"
#include "widgets/radiogroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace ocm::widgets {

using namespace ocm::files;
using namespace ocm::model;

namespace {

// The switches of the tab in the order they are read and written, split where
// the asteroid belt catalogue comes in between.
struct SwitchControl
{
    QCheckBox *LuaControls::*box;
    const char *key;
};

const SwitchControl kShownSwitches[] = {
    {&LuaControls::CheckBox5, kEnableInfo},
    {&LuaControls::CheckBox6, kEnableCoordinates},
    {&LuaControls::CheckBox11, kEnableMagnification},
    {&LuaControls::CheckBox12, kEnableHR},
    {&LuaControls::CheckBox7, kEnableKeplerParam},
    {&LuaControls::CheckBox13, kEnableVirtualPad},
    {&LuaControls::CheckBox8, kEnableCompass},
};

const SwitchControl kAdvancedSwitches[] = {
    {&LuaControls::CheckBox14, kShowLocalTime},
    {&LuaControls::CheckBox15, kCenterCompass},
    {&LuaControls::CheckBox16, kAltAzimuthalMode},
};

void disable(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets)
        w->setEnabled(false);
}

std::optional<int> selection(int index)
{
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

} // namespace

LuaTab::LuaTab(TabContext &context, const LuaControls &controls) : m_context(context), m_controls(controls) {}

void LuaTab::load()
{
    // Nothing on disk changes while the tab loads: each folder is looked at once.
    const files::PathScan scan;
    const LuaControls &ui = m_controls;
    AppState &state = *m_context.state;

    const LuaToolsDetection found = DetectLuaTools(state.exeDir);
    state.luaToolsFolder = found.folder;

    if (found.colourSchemesOffered) {
        ui.GroupBox8->resize(ui.GroupBox8->width(), 281);
        ui.RadioGroup1->show();
    }
    if (found.limitedSettings) {
        disable({ui.CheckBox5, ui.CheckBox6, ui.CheckBox11, ui.CheckBox12, ui.CheckBox7, ui.CheckBox13,
                 ui.CheckBox8, ui.CheckBox15, ui.CheckBox16});
        ui.Label11->setText(QString(13, QLatin1Char(' ')) + state.messages.str("LKT2Notice"));
        ui.Label11->show();
    }

    const int tabIndex = ui.PageControl1->indexOf(ui.LuaTab);
    const LuaVariant *variant = found.detected();
    if (!variant) {
        ui.PageControl1->setTabText(tabIndex, state.messages.str("LuaTools"));
        disable({ui.CheckBox4, ui.CheckBox5, ui.CheckBox6, ui.CheckBox7, ui.CheckBox8, ui.CheckBox11,
                 ui.CheckBox12, ui.CheckBox13, ui.CheckBox14, ui.CheckBox15, ui.CheckBox16, ui.ComboBox2,
                 ui.Edit4, ui.BitBtn3});
        ui.Label11->show();
        ui.Label12->show();
        ui.Label14->show();
        ui.CheckBox63->setEnabled(false);
        return;   // no file is read; the controls keep their start state
    }
    ui.PageControl1->setTabText(tabIndex, QLatin1String(variant->displayName));
    readFiles(*variant);
}

void LuaTab::readFiles(const LuaVariant &variant)
{
    const LuaControls &ui = m_controls;
    const AppState &state = *m_context.state;
    const QString configPath = configLuaPath(state.exeDir, state.luaToolsFolder);
    const QString beltPath = asteroidBeltPath(state.exeDir, state.luaToolsFolder);
    m_seen.clear();
    m_seen.see(beltPath);
    const LineList config = LineList::fromBytes(m_seen.read(configPath));

    ui.CheckBox4->setChecked(readShow(config, QLatin1String(variant.showKey)));
    for (const SwitchControl &s : kShownSwitches)
        (ui.*s.box)->setChecked(readSwitch(config, QLatin1String(s.key)));

    ui.CheckBox63->setChecked(readAsteroidBelt(beltPath));

    for (const SwitchControl &s : kAdvancedSwitches)
        (ui.*s.box)->setChecked(readSwitch(config, QLatin1String(s.key)));
    ui.CheckBox16->setText(state.messages.str(ui.CheckBox16->isChecked() ? "AltAzimuthOn" : "AltAzimuthOff"));

    ui.ComboBox2->setCurrentIndex(readDateFormat(config).value_or(-1));
    ui.Edit4->setText(readGotoDuration(config));
    ui.RadioGroup1->setItemIndex(readColourScheme(config).value_or(-1));
}

files::SavePlan LuaTab::planSave()
{
    const LuaControls &ui = m_controls;
    const AppState &state = *m_context.state;
    files::SavePlan plan;

    // Without installed Lua tools there is nothing to save: the Save button is
    // disabled then, and import and restore leave the tab alone. A folder that
    // was never detected (the load did not get that far) is an empty one: the
    // files are looked for there, and the error names them.
    if (state.luaToolsFolder == QLatin1String("none"))
        return plan;
    const std::optional<int> variantIndex = variantOfFolder(state.luaToolsFolder);
    const QString configPath = configLuaPath(state.exeDir, state.luaToolsFolder);

    LineList config = LineList::load(configPath);

    if (variantIndex)
        writeSwitch(config, QLatin1String(luaVariants()[size_t(*variantIndex)].showKey), ui.CheckBox4->isChecked());
    for (const SwitchControl &s : kShownSwitches)
        writeSwitch(config, QLatin1String(s.key), (ui.*s.box)->isChecked());

    // The catalogue is written before the goto duration is checked, so a
    // refused duration, and any error after this point, leaves it saved.
    const QString beltPath = asteroidBeltPath(state.exeDir, state.luaToolsFolder);
    plan.changes.writeFile(beltPath, asteroidBeltWriter(beltPath, ui.CheckBox63->isChecked()));
    if (variantIndex) {
        const LuaVariant &variant = luaVariants()[size_t(*variantIndex)];
        m_seen.attachTo(plan, [this, &variant] { readFiles(variant); });
    }

    try {
        for (const SwitchControl &s : kAdvancedSwitches)
            writeSwitch(config, QLatin1String(s.key), (ui.*s.box)->isChecked());
        writeDateFormat(config, selection(ui.ComboBox2->currentIndex()));

        // The goto duration: 0 to 20. A text that is no number at all raises
        // a conversion error; an empty or out-of-range one is refused with
        // Message2, shown also during import and restore.
        const QString gotoDuration = ui.Edit4->text();
        const bool valid = !gotoDuration.isEmpty() && [&] {
            const int seconds = strToInt(gotoDuration);
            return seconds >= 0 && seconds <= 20;
        }();
        if (!valid) {
            m_context.showMessage(BoxKind::Error, 2);
            widgets::setErrorHighlight(ui.Edit4, true);
            plan.complete = false;
            return plan;
        }
        writeGotoDuration(config, gotoDuration);

        writeColourBlock(config, selection(ui.RadioGroup1->itemIndex()), configPath);
    } catch (...) {
        plan.complete = false;
        plan.failure = std::current_exception();
        return plan;
    }

    plan.changes.writeFile(configPath, LineList::producer(std::move(config)));
    return plan;
}

bool LuaTab::settingsApply() const
{
    // isHidden, not isVisible: the label counts as shown while its tab page or
    // the window is not on screen.
    return m_controls.Label11->isHidden();
}

bool LuaTab::colourSchemeApplies() const
{
    const QTabWidget *pages = m_controls.PageControl1;
    return pages->tabText(pages->indexOf(m_controls.LuaTab)).contains(QLatin1String("Lua Kestrel Tools"));
}

} // namespace ocm::widgets
