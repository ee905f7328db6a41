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
#include "widgets/texts.h"

namespace ocm::widgets {

namespace {

// Each switch's checkbox, in the order of the settings.
struct SwitchBox
{
    QCheckBox *LuaControls::*box;
    bool model::LuaSettings::*value;
};

const SwitchBox kSwitches[] = {
    {&LuaControls::showTools, &model::LuaSettings::showTools},
    {&LuaControls::info, &model::LuaSettings::info},
    {&LuaControls::coordinates, &model::LuaSettings::coordinates},
    {&LuaControls::magnification, &model::LuaSettings::magnification},
    {&LuaControls::hr, &model::LuaSettings::hr},
    {&LuaControls::keplerParam, &model::LuaSettings::keplerParam},
    {&LuaControls::virtualPad, &model::LuaSettings::virtualPad},
    {&LuaControls::compass, &model::LuaSettings::compass},
    {&LuaControls::asteroidBelt, &model::LuaSettings::asteroidBelt},
    {&LuaControls::localTime, &model::LuaSettings::localTime},
    {&LuaControls::centerCompass, &model::LuaSettings::centerCompass},
    {&LuaControls::altAzimuthal, &model::LuaSettings::altAzimuthal},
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
    s.dateFormat = ui.dateFormat->currentIndex();
    s.gotoDuration = ui.gotoDuration->text();
    s.colourScheme = ui.colourScheme->itemIndex();
    return s;
}

void LuaTab::show(const model::LuaSettings &s)
{
    const LuaControls &ui = m_controls;
    for (const SwitchBox &sw : kSwitches)
        (ui.*sw.box)->setChecked(s.*sw.value);
    ui.dateFormat->setCurrentIndex(s.dateFormat);
    ui.gotoDuration->setText(s.gotoDuration);
    ui.colourScheme->setItemIndex(s.colourScheme);
}

void LuaTab::load()
{
    const LuaControls &ui = m_controls;
    const AppState &state = *m_context.state;

    // The folders and files are looked at off the window, the controls
    // read and shown here.
    const model::LuaSettings shown = settings();
    std::optional<model::LuaToolsDetection> found;
    Read read;
    std::exception_ptr unread; // config.lua, which could not be read
    m_context.offWindow([&](files::WaitObserver *waits) {
        // Nothing on disk changes while the tab loads: each folder is looked at once.
        const files::PathScan scan;
        found = model::DetectLuaTools(*m_context.installation);
        try {
            if (const model::LuaVariant *variant = found->detected())
                read = readFiles(*variant, found->folder, shown, waits);
        } catch (...) {
            unread = std::current_exception();
        }
    });
    m_found = std::move(found);

    if (m_found->colourSchemesOffered) {
        ui.advancedGroup->resize(ui.advancedGroup->width(), 281);
        ui.colourScheme->show();
    }
    if (m_found->limitedSettings) {
        disable({ui.info, ui.coordinates, ui.magnification, ui.hr, ui.keplerParam, ui.virtualPad, ui.compass,
                 ui.centerCompass, ui.altAzimuthal});
        ui.notice->setText(QString(13, QLatin1Char(' ')) + state.messages.text(texts::LimitedLuaTools));
        ui.notice->show();
    }

    const int tabIndex = ui.pages->indexOf(ui.page);
    const model::LuaVariant *variant = m_found->detected();
    if (!variant) {
        ui.pages->setTabText(tabIndex, state.messages.text(texts::LuaTools));
        disable({ui.showTools, ui.info, ui.coordinates, ui.keplerParam, ui.compass, ui.magnification, ui.hr,
                 ui.virtualPad, ui.localTime, ui.centerCompass, ui.altAzimuthal, ui.dateFormat, ui.gotoDuration,
                 ui.saveButton});
        ui.notice->show();
        ui.downloadLabel->show();
        ui.forumLink->show();
        ui.asteroidBelt->setEnabled(false);
        return; // no file is read; the controls keep their start state
    }
    ui.pages->setTabText(tabIndex, QLatin1String(variant->displayName));
    if (unread)
        std::rethrow_exception(unread);
    showRead(read);
}

LuaTab::Read LuaTab::readFiles(const model::LuaVariant &variant, const QString &folder, model::LuaSettings shown,
                               files::WaitObserver *waits)
{
    const QString configPath = model::configLuaPath(*m_context.installation, folder);
    const QString beltPath = model::asteroidBeltPath(*m_context.installation, folder);
    m_seen.clear();
    m_seen.see(beltPath, waits);
    const files::LineList config = files::LineList::fromBytes(m_seen.read(configPath, nullptr, waits));
    // A catalogue that cannot be read stops the load there: the settings
    // before it are shown, the controls after it keep what they show.
    Read read{std::move(shown), nullptr};
    try {
        model::readLuaConfig(
            config, [&] { return model::readAsteroidBelt(beltPath); }, variant, read.settings);
    } catch (...) {
        read.stopped = std::current_exception();
    }
    return read;
}

void LuaTab::showRead(const Read &read)
{
    show(read.settings);
    if (read.stopped)
        std::rethrow_exception(read.stopped);
    const AppState &state = *m_context.state;
    m_controls.altAzimuthal->setText(
        state.messages.text(m_controls.altAzimuthal->isChecked() ? texts::AltAzimuthOn : texts::AltAzimuthOff));
}

void LuaTab::reloadFiles(const model::LuaVariant &variant)
{
    const model::LuaSettings shown = settings();
    const QString folder = toolsFolder();
    Read read;
    m_context.offWindow([&](files::WaitObserver *waits) { read = readFiles(variant, folder, shown, waits); });
    showRead(read);
}

model::TabSave LuaTab::planSave(const model::LuaSettings &s, files::WaitObserver *waits)
{
    if (toolsMissing())
        return {};
    const QString folder = toolsFolder();
    model::TabSave save = model::planLuaSave(s, *m_context.installation, folder, waits);
    if (const std::optional<int> index = model::variantOfFolder(folder)) {
        const model::LuaVariant &variant = model::luaVariants()[size_t(*index)];
        m_seen.attachTo(save.plan, [this, &variant] { reloadFiles(variant); });
    }
    return save;
}

void LuaTab::showRefusal(const model::Refusal &refusal) const
{
    m_context.showMessage(BoxKind::Error, refusal.message);
    if (model::LuaField(refusal.field) == model::LuaField::GotoDuration)
        setErrorHighlight(m_controls.gotoDuration, true);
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
