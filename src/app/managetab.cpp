#include "app/managetab.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <functional>

#include "app/texts.h"
#include "files/errors.h"
#include "files/formats/settingsfile.h"
#include "files/io/fileio.h"
#include "files/timing.h"
#include "files/undo/snapshots.h"
#include "model/addontable.h"
#include "model/luavariants.h"
#include "model/settingsmap.h"
#include "model/texts.h"
#include "widgets/captions.h"
#include "widgets/luatab.h"
#include "widgets/maintab.h"
#include "widgets/objectstab.h"

namespace ocm::app {

using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;

namespace {

// What a snapshot holds, for the label and the question:
// "Objects saved, 14:32 – 12 files, 2 folders".
QString snapshotSummary(const AppState &state, const files::Snapshot &snapshot)
{
    static const std::pair<const char *, const files::Text<0> *> kActionTexts[] = {
        {"main", &texts::UndoMain},     {"objects", &texts::UndoObjects}, {"lua", &texts::UndoLua},
        {"import", &texts::UndoImport}, {"restore", &texts::UndoRestore},
    };
    const model::MessageTable &messages = state.messages;
    QString action = snapshot.action;
    for (const auto &[word, text] : kActionTexts) {
        if (snapshot.action == QLatin1String(word))
            action = messages.text(*text);
    }
    const QDateTime time = snapshot.time.toLocalTime();
    const QString when = time.date() == QDate::currentDate() ? time.toString(QStringLiteral("HH:mm"))
                                                             : time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // A language file from before the counted texts keeps its whole line.
    if (!messages.given(texts::UndoCounts)) {
        if (const std::optional<QString> older = messages.given(texts::UndoSummary))
            return older->arg(action, when, QString::number(snapshot.fileCount()),
                              QString::number(snapshot.moveCount()));
    }
    return messages.text(texts::UndoCounts, action, when, messages.counted(texts::UndoFiles, snapshot.fileCount()),
                         messages.counted(texts::UndoFolders, snapshot.moveCount()));
}

} // namespace

ManageTab::ManageTab(widgets::TabContext &context, SaveSession &session, ManageTabParts parts)
    : m_context(context), m_session(session), m_parts(parts)
{}

// Where import and restore take each tab's new settings from, given the
// settings the tab shows: a settings file, or the stock settings.
struct ManageTab::SettingsSource
{
    std::function<model::MainSettings(const model::MainSettings &)> main;
    std::function<model::ObjectsSettings(const model::ObjectsSettings &)> objects;
    // Empty when the Lua tab keeps its settings and saves nothing.
    std::function<model::LuaSettings(const model::LuaSettings &, bool withColourScheme)> lua;
    // The main tab's scroll bars move to the new rotation and mouse values.
    bool movesSliders = false;
};

namespace {

// Appends a tab's save to an action's plan; a refused value is shown by the tab.
template<class Tab> void appendSave(files::SavePlan &plan, Tab &tab, model::TabSave save)
{
    if (save.refused)
        tab.showRefusal(*save.refused);
    plan.append(std::move(save.plan));
}

} // namespace

void ManageTab::reloadAll() const
{
    m_parts.main->load();
    m_parts.objects->reload();
    m_parts.lua->load();
}

QString ManageTab::dialogFolder() const
{
    return QDir::toNativeSeparators(m_lastFolder.isEmpty() ? QDir::cleanPath(m_context.installation->folder())
                                                           : m_lastFolder);
}

void ManageTab::chose(const QString &file)
{
    m_lastFolder = QFileInfo(QDir::fromNativeSeparators(file)).absolutePath();
}

bool ManageTab::isManagedFile(const QString &path) const
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false; // nothing there yet
    const files::Installation &installation = *m_context.installation;
    QStringList managed = {installation.readPath(QLatin1String(files::kConfigFile)), m_context.state->languagePath};
    for (const model::LuaVariant &variant : model::luaVariants()) {
        managed.append(model::configLuaPath(installation, QLatin1String(variant.folder)));
        managed.append(model::asteroidBeltPath(installation, QLatin1String(variant.folder)));
    }
    for (const model::AddonRow &row : model::addonTable()) {
        managed.append(model::activeFilePath(installation, row));
        if (row.kind == model::AddonKind::Folder)
            managed.append(model::parkedFilePath(installation, row));
    }
    return std::any_of(managed.cbegin(), managed.cend(),
                       [&](const QString &file) { return QFileInfo(file).canonicalFilePath() == canonical; });
}

void ManageTab::exportSettings()
{
    const AppState &state = *m_context.state;
    const std::optional<QString> chosen = m_context.seam->saveFileName(
        m_context.window, dialogFolder(), QStringLiteral("settings.cfg"), widgets::dialogFilter(state.language));
    if (!chosen)
        return;
    chose(*chosen);

    // The settings are read from the controls here; the files are read and
    // written off the window's thread.
    const model::MainSettings main = m_parts.main->settings();
    const model::ObjectsSettings objects = m_parts.objects->settings();
    const model::LuaSettings lua = m_parts.lua->settings();
    const bool withLua = m_parts.lua->importsAndExports();
    const bool withColourScheme = m_parts.lua->colourSchemeApplies();
    const bool exported = m_session.runner().run(Doing::Exporting, [&](files::WaitObserver *) {
        // Export updates an existing settings file key by key; it never writes
        // into a file of the simulator's or one that is not a settings file.
        files::SettingsFile file(*chosen);
        const QFileInfo target(*chosen);
        if (isManagedFile(*chosen) || (target.exists() && target.size() > 0 && !model::looksLikeSettings(file)))
            return false;
        // Every key is set in memory and the file replaced once: it holds all of
        // the new keys or, when the write fails, is left as it was.
        file.beginUpdate();
        model::writeSettings(file, main, objects, withLua ? &lua : nullptr, withColourScheme);
        file.commit();
        return true;
    });
    if (!exported) {
        m_context.showBox(BoxKind::Error,
                          state.messages.text(model::texts::ExportRefused) + QLatin1Char(' ')
                              + files::displayPath(*chosen));
        return;
    }

    m_context.showBox(BoxKind::Information,
                      state.messages.text(model::texts::Exported) + QLatin1Char(' ') + files::displayPath(*chosen));
}

void ManageTab::importSettings()
{
    m_session.checkMayChange();
    AppState &state = *m_context.state;
    const std::optional<QString> chosen =
        m_context.seam->openFileName(m_context.window, dialogFolder(), widgets::dialogFilter(state.language));
    if (!chosen)
        return;
    chose(*chosen);

    // The values are read from a copy of the file taken in one read, so that
    // a file that cannot be read, or that changes or vanishes while its keys
    // are read, cannot hand the tabs defaults in place of the user's values.
    // A file that cannot be read changes nothing at all.
    QByteArray bytes;
    try {
        bytes = m_session.runner().run(Doing::Importing, [&](files::WaitObserver *waits) {
            return files::readWholeFile(*chosen, files::kMaxFileSize, waits);
        });
    } catch (const FileError &) {
        m_context.showBox(BoxKind::Error,
                          state.messages.text(model::texts::ImportUnreadable) + QLatin1Char(' ')
                              + files::displayPath(*chosen));
        return;
    }
    const files::SettingsFile file(*chosen, bytes);
    if (!model::looksLikeSettings(file)) {
        m_context.showBox(BoxKind::Error,
                          state.messages.text(model::texts::ImportRefused) + QLatin1Char(' ')
                              + files::displayPath(*chosen));
        return;
    }

    // A file that would raise the script policy to Allow gives the
    // simulator's scripts the run of the player's system, so that one value
    // is imported only when the player says so; everything else of the file
    // is imported either way. Asked before anything is written, so that the
    // import stays one action.
    const model::MainSettings shownMain = m_parts.main->settings();
    const model::MainSettings fileMain = model::readMainSettings(file, shownMain);
    bool keepPolicy = false;
    if (fileMain.policy == kPolicyAllow && shownMain.policy != kPolicyAllow) {
        const QString question =
            state.messages.text(texts::ImportPolicyAllow, fileMain.initScript, fileMain.demoScript);
        keepPolicy = !m_context.showBox(BoxKind::Question, question);
    }

    SettingsSource fromFile{
        .main =
            [&](const model::MainSettings &shown) {
                model::MainSettings imported = model::readMainSettings(file, shown);
                if (keepPolicy)
                    imported.policy = shown.policy;
                return imported;
            },
        .objects = [&](const model::ObjectsSettings &shown) { return model::readObjectsSettings(file, shown); },
        .lua = nullptr,
        .movesSliders = false,
    };
    if (m_parts.lua->importsAndExports()) {
        fromFile.lua = [&](const model::LuaSettings &shown, bool withColourScheme) {
            return model::readLuaSettings(file, shown, withColourScheme);
        };
    }
    replaceSettings(fromFile, QStringLiteral("import"), model::texts::Imported);
}

void ManageTab::restoreDefaults()
{
    m_session.checkMayChange();
    if (!m_context.showMessage(BoxKind::Question, model::texts::RestoreQuestion))
        return;

    SettingsSource stock{
        .main = [](const model::MainSettings &) { return model::stockMainSettings(); },
        .objects = [](const model::ObjectsSettings &shown) { return model::stockObjectsSettings(shown); },
        .lua = nullptr,
        .movesSliders = true,
    };
    if (!m_parts.lua->toolsMissing())
        stock.lua = model::stockLuaSettings;
    replaceSettings(stock, QStringLiteral("restore"), model::texts::Restored);
}

void ManageTab::replaceSettings(const SettingsSource &source, const QString &action, const files::Text<0> &success)
{
    // Every tab plans its save from its new settings before anything is
    // written; an error thrown while planning ends the action before that.
    // Each tab's controls are read here, its files off the window's thread.
    widgets::MainTab &main = *m_parts.main;
    widgets::ObjectsTab &objects = *m_parts.objects;
    widgets::LuaTab &lua = *m_parts.lua;
    const Doing doing = action == QLatin1String("import") ? Doing::Importing : Doing::Restoring;
    const auto planned = [&](auto &tab) {
        const auto settings = tab.settings();
        return m_session.runner().run(doing, [&](files::WaitObserver *waits) { return tab.planSave(settings, waits); });
    };
    files::SavePlan plan;
    main.show(source.main(main.settings()));
    if (source.movesSliders)
        main.takeSliders();
    appendSave(plan, main, planned(main));

    objects.show(source.objects(objects.settings()));
    plan.append(planned(objects).plan);

    if (source.lua) {
        lua.show(source.lua(lua.settings(), lua.colourSchemeApplies()));
        appendSave(plan, lua, planned(lua));
    }

    // A refused value was reported by its tab; the action still ends with
    // its own confirmation.
    plan.complete = true;
    plan.action = action;
    m_session.applyAndReport(plan, success, false);
}

void ManageTab::undoLastChange()
{
    m_session.checkMayChange();
    const AppState &state = *m_context.state;
    // The newest snapshot, and what changed since its action (its files
    // hashed), looked up off the window's thread before the question.
    struct Newest
    {
        std::optional<files::Snapshot> last;
        QStringList changed;
    };
    const files::SnapshotStore store = m_session.snapshots();
    const Newest newest = m_session.runner().run(Doing::Undoing, [&](files::WaitObserver *waits) {
        const files::SnapshotStore observed = store.observed(waits);
        Newest found{observed.newest(), {}};
        if (found.last)
            found.changed = observed.changedSince(*found.last);
        return found;
    });
    const std::optional<files::Snapshot> &last = newest.last;
    if (!last) {
        showUndoState();
        return;
    }

    QString question = state.messages.text(texts::UndoQuestion, snapshotSummary(state, *last));
    const QStringList &changed = newest.changed;
    if (!changed.isEmpty()) {
        question += QStringLiteral("\n\n") + state.messages.text(texts::UndoChanged);
        for (const QString &path : changed)
            question += QLatin1Char('\n') + files::displayPath(path);
    }
    if (!m_context.showBox(BoxKind::Question, question))
        return;

    // The tabs show what is on disk afterwards, whether the undo was done or
    // not (an undo that stopped part-way keeps its snapshot for another try);
    // a file that cannot be read then is reported after the undo's own
    // outcome.
    try {
        m_session.undo(*last);
    } catch (...) {
        reloadAll();
        throw;
    }
    m_context.showBox(BoxKind::Information, state.messages.text(texts::UndoDone));
    reloadAll();
}

void ManageTab::showUndoState() const
{
    const files::timing::Stretch t("disk shown again: undo label");
    const model::MessageTable &messages = m_context.state->messages;
    const std::optional<files::Snapshot> last = m_session.snapshots().newest();
    m_parts.LabelUndo->setText(last ? messages.text(texts::UndoLast) + QLatin1Char(' ')
                                       + snapshotSummary(*m_context.state, *last)
                                    : messages.text(texts::UndoNone));
    m_parts.ButtonUndo->setEnabled(last.has_value());
}

} // namespace ocm::app
