#include "widgets/luatab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "files/errors.h"
#include "files/io/pathcase.h"
#include "model/luarules.h"
#include "widgets/highlight.h"
#include "widgets/radiogroup.h"

namespace ocm::widgets {

namespace {

// Each switch's checkbox, in the order of the settings.
struct SwitchBox
{
    QCheckBox *LuaControls::*box;
    bool model::LuaSettings::*value;
};

const SwitchBox kSwitches[] = {
    {&LuaControls::CheckBox4, &model::LuaSettings::showTools},
    {&LuaControls::CheckBox5, &model::LuaSettings::info},
    {&LuaControls::CheckBox6, &model::LuaSettings::coordinates},
    {&LuaControls::CheckBox11, &model::LuaSettings::magnification},
    {&LuaControls::CheckBox12, &model::LuaSettings::hr},
    {&LuaControls::CheckBox7, &model::LuaSettings::keplerParam},
    {&LuaControls::CheckBox13, &model::LuaSettings::virtualPad},
    {&LuaControls::CheckBox8, &model::LuaSettings::compass},
    {&LuaControls::CheckBox63, &model::LuaSettings::asteroidBelt},
    {&LuaControls::CheckBox14, &model::LuaSettings::localTime},
    {&LuaControls::CheckBox15, &model::LuaSettings::centerCompass},
    {&LuaControls::CheckBox16, &model::LuaSettings::altAzimuthal},
};

void disable(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets)
        w->setEnabled(false);
}

} // namespace

LuaTab::LuaTab(TabContext &context, const LuaControls &controls) : m_context(context), m_controls(controls) {}

model::LuaSettings LuaTab::settings() const
{
    const LuaControls &ui = m_controls;
    model::LuaSettings s;
    for (const SwitchBox &sw : kSwitches)
        s.*sw.value = (ui.*sw.box)->isChecked();
    s.dateFormat = ui.ComboBox2->currentIndex();
    s.gotoDuration = ui.Edit4->text();
    s.colourScheme = ui.RadioGroup1->itemIndex();
    return s;
}

void LuaTab::show(const model::LuaSettings &s)
{
    const LuaControls &ui = m_controls;
    for (const SwitchBox &sw : kSwitches)
        (ui.*sw.box)->setChecked(s.*sw.value);
    ui.ComboBox2->setCurrentIndex(s.dateFormat);
    ui.Edit4->setText(s.gotoDuration);
    ui.RadioGroup1->setItemIndex(s.colourScheme);
}

void LuaTab::load()
{
    // Nothing on disk changes while the tab loads: each folder is looked at once.
    const files::PathScan scan;
    const LuaControls &ui = m_controls;
    const AppState &state = *m_context.state;

    m_found = model::DetectLuaTools(state.exeDir);
    const model::LuaToolsDetection &found = *m_found;

    if (found.colourSchemesOffered) {
        ui.GroupBox8->resize(ui.GroupBox8->width(), 281);
        ui.RadioGroup1->show();
    }
    if (found.limitedSettings) {
        disable({ui.CheckBox5, ui.CheckBox6, ui.CheckBox11, ui.CheckBox12, ui.CheckBox7, ui.CheckBox13, ui.CheckBox8,
                 ui.CheckBox15, ui.CheckBox16});
        ui.Label11->setText(QString(13, QLatin1Char(' ')) + state.messages.str("LKT2Notice"));
        ui.Label11->show();
    }

    const int tabIndex = ui.PageControl1->indexOf(ui.LuaTab);
    const model::LuaVariant *variant = found.detected();
    if (!variant) {
        ui.PageControl1->setTabText(tabIndex, state.messages.str("LuaTools"));
        disable({ui.CheckBox4, ui.CheckBox5, ui.CheckBox6, ui.CheckBox7, ui.CheckBox8, ui.CheckBox11, ui.CheckBox12,
                 ui.CheckBox13, ui.CheckBox14, ui.CheckBox15, ui.CheckBox16, ui.ComboBox2, ui.Edit4, ui.BitBtn3});
        ui.Label11->show();
        ui.Label12->show();
        ui.Label14->show();
        ui.CheckBox63->setEnabled(false);
        return; // no file is read; the controls keep their start state
    }
    ui.PageControl1->setTabText(tabIndex, QLatin1String(variant->displayName));
    readFiles(*variant);
}

void LuaTab::readFiles(const model::LuaVariant &variant)
{
    const AppState &state = *m_context.state;
    const QString folder = toolsFolder();
    const QString configPath = model::configLuaPath(state.exeDir, folder);
    const QString beltPath = model::asteroidBeltPath(state.exeDir, folder);
    m_seen.clear();
    m_seen.see(beltPath);
    const files::LineList config = files::LineList::fromBytes(m_seen.read(configPath));
    // A catalogue that cannot be read stops the load there: the settings
    // before it are shown, the controls after it keep what they show.
    model::LuaSettings read = settings();
    try {
        model::readLuaConfig(
            config, [&] { return model::readAsteroidBelt(beltPath); }, variant, read);
    } catch (...) {
        show(read);
        throw;
    }
    show(read);
    m_controls.CheckBox16->setText(
        state.messages.str(m_controls.CheckBox16->isChecked() ? "AltAzimuthOn" : "AltAzimuthOff"));
}

model::TabSave LuaTab::planSave(const model::LuaSettings &s)
{
    if (toolsMissing())
        return {};
    const QString folder = toolsFolder();
    model::TabSave save = model::planLuaSave(s, m_context.state->exeDir, folder);
    if (const std::optional<int> index = model::variantOfFolder(folder)) {
        const model::LuaVariant &variant = model::luaVariants()[size_t(*index)];
        m_seen.attachTo(save.plan, [this, &variant] { readFiles(variant); });
    }
    return save;
}

void LuaTab::showRefusal(const model::Refusal &refusal) const
{
    m_context.showMessage(BoxKind::Error, refusal.message);
    if (model::LuaField(refusal.field) == model::LuaField::GotoDuration)
        setErrorHighlight(m_controls.Edit4, true);
}

bool LuaTab::importsAndExports() const
{
    return !m_found || (m_found->detected() && !m_found->limitedSettings);
}

bool LuaTab::colourSchemeApplies() const
{
    const model::LuaVariant *variant = m_found ? m_found->detected() : nullptr;
    return variant && variant->offersColourSchemes;
}

} // namespace ocm::widgets
