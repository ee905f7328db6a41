/*
 * Loads the settings in two stages: readFiles() does the disk work into a Files value without
 * touching a widget, then load(Files) shapes the tab and showFiles() fills the controls. Errors
 * met while reading travel inside Files and are rethrown on the showing side. The detection that
 * load(Files) keeps in m_found then steers saving, import and export; while it is unset, the
 * answers can differ from those for a detection that found nothing.
 */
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
    // Member pointers let one table drive both directions: settings() copies box to value, show()
    // copies value to box.
    QCheckBox *LuaControls::*box;
    bool model::LuaSettings::*value;
};

// A switch left out of this table would be neither read from its checkbox nor shown in it.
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
    // With no entry selected this is -1, and show() handing -1 back clears the selection again.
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

void LuaTab::readConfig(const files::Installation &installation, Files &files, files::WaitObserver *waits)
{
    const QString beltPath = model::asteroidBeltPath(installation, files.found.folder);
    try {
        // Comes before the read of config.lua, so the catalogue's look is already in `seen` if
        // that read throws.
        files.seen.see(beltPath, waits);
        files.config = files::LineList::fromBytes(
            files.seen.read(model::configLuaPath(installation, files.found.folder), nullptr, waits));
    } catch (...) {
        files.error = std::current_exception();
        return;
    }
    // A large catalogue is read here, where it keeps no window waiting; what
    // stops its read is thrown where the load meets it.
    try {
        files.beltVisible = model::readAsteroidBelt(beltPath);
    } catch (...) {
        files.beltError = std::current_exception();
    }
}

LuaTab::Files LuaTab::readFiles(const files::Installation &installation, files::WaitObserver *waits)
{
    // Nothing on disk changes while the tab loads: each folder is looked at once.
    const files::PathScan scan;
    Files files;
    files.found = model::DetectLuaTools(installation);
    // Without tools the other members stay empty; load(Files) then returns before it uses them.
    if (files.found.detected())
        readConfig(installation, files, waits);
    return files;
}

void LuaTab::load()
{
    // The folders and files are looked at off the window, the controls read
    // and shown here.
    Files files;
    // `files` is filled by reference and used right afterwards, so the lambda must have finished
    // when offWindow() returns.
    m_context.offWindow([&](files::WaitObserver *waits) { files = readFiles(*m_context.installation, waits); });
    load(std::move(files));
}

void LuaTab::load(Files files)
{
    const LuaControls &ui = m_controls;
    const AppState &state = *m_context.state;

    // Stored before showFiles() can throw, so toolsFolder() still knows the tools after a failed
    // load.
    m_found = files.found;
    const model::LuaToolsDetection &found = *m_found;

    if (found.colourSchemesOffered) {
        ui.advancedGroup->resize(ui.advancedGroup->width(), 281);
        ui.colourScheme->show();
    }
    if (found.limitedSettings) {
        disable({ui.info, ui.coordinates, ui.magnification, ui.hr, ui.keplerParam, ui.virtualPad, ui.compass,
                 ui.centerCompass, ui.altAzimuthal});
        ui.notice->setText(QString(13, QLatin1Char(' ')) + state.messages.text(texts::LimitedLuaTools));
        ui.notice->show();
    }

    const int tabIndex = ui.pages->indexOf(ui.page);
    const model::LuaVariant *variant = found.detected();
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
    showFiles(*variant, files);
}

void LuaTab::showFiles(const model::LuaVariant &variant, Files &files)
{
    const AppState &state = *m_context.state;
    // Kept before the rethrow, so m_seen belongs to this load even when config.lua could not be
    // read.
    m_seen = std::move(files.seen);
    if (files.error)
        std::rethrow_exception(files.error);
    // A catalogue that cannot be read stops the load there: the settings
    // before it are shown, the controls after it keep what they show.
    model::LuaSettings read = settings();
    // Passed as a function, so that a catalogue error surfaces only when readLuaConfig() asks for
    // the value. By then `read` may be partly filled, and the handler below shows that part before
    // passing the error on.
    const auto beltVisible = [&files] {
        if (files.beltError)
            std::rethrow_exception(files.beltError);
        return files.beltVisible;
    };
    try {
        model::readLuaConfig(files.config, beltVisible, variant, read);
    } catch (...) {
        show(read);
        throw;
    }
    show(read);
    // A checkbox signals a toggle only when its state changes, so the caption is set here even if
    // the load left the box as it was.
    m_controls.altAzimuthal->setText(
        state.messages.text(m_controls.altAzimuthal->isChecked() ? texts::AltAzimuthOn : texts::AltAzimuthOff));
}

// Repeats only the file part of a load: the detection is reused and the tab is not shaped again.
// m_found must be set.
void LuaTab::reloadFiles(const model::LuaVariant &variant)
{
    Files files;
    files.found = *m_found;
    m_context.offWindow([&](files::WaitObserver *waits) {
        const files::PathScan scan;
        readConfig(*m_context.installation, files, waits);
    });
    showFiles(variant, files);
}

model::TabSave LuaTab::planSave(const model::LuaSettings &s, files::WaitObserver *waits)
{
    if (toolsMissing())
        return {};
    const QString folder = toolsFolder();
    model::TabSave save = model::planLuaSave(s, *m_context.installation, folder, waits);
    if (const std::optional<int> index = model::variantOfFolder(folder)) {
        const model::LuaVariant &variant = model::luaVariants()[size_t(*index)];
        // The callback keeps `this` and a reference into luaVariants(), so both must outlive the
        // plan.
        m_seen.attachTo(save.plan, [this, &variant] { reloadFiles(variant); });
    }
    return save;
}

void LuaTab::showRefusal(const model::Refusal &refusal) const
{
    m_context.showMessage(BoxKind::Error, refusal.message);
    // Only the goto duration has a field to mark; other refusals show just the message.
    if (model::LuaField(refusal.field) == model::LuaField::GotoDuration)
        setErrorHighlight(m_controls.gotoDuration, true);
}

bool LuaTab::importsAndExports() const
{
    // A full variant gives true, a limited one false, no tools found false, and no detection yet
    // true.
    return !m_found || (m_found->detected() && !m_found->limitedSettings);
}

bool LuaTab::colourSchemeApplies() const
{
    // Unlike importsAndExports(), a detection that never ran gives false here, as there is no
    // variant to ask.
    const model::LuaVariant *variant = m_found ? m_found->detected() : nullptr;
    return variant && variant->offersColourSchemes;
}

} // namespace ocm::widgets
