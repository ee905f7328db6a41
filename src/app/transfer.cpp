#include "app/transfer.h"

#include "model/addontable.h"
#include "model/luavariants.h"
#include "widgets/radiogroup.h"
#include "files/errors.h"
#include "files/linelist.h"
#include "files/snapshots.h"
#include "widgets/captions.h"
#include "files/settingsfile.h"
#include "model/settingskeys.h"
#include "model/stockvalues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

namespace ocm::app {

using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;

namespace {

// Raises the silent-save flag for the saves that import and restore run, and
// lowers it again however the driver ends, by an error too: a flag left raised
// would keep every later save of the session from confirming itself.
class SilentSaves
{
public:
    explicit SilentSaves(AppState &state) : m_state(state) { m_state.silentSave = true; }
    ~SilentSaves() { m_state.silentSave = false; }
    void end() { m_state.silentSave = false; }

    SilentSaves(const SilentSaves &) = delete;
    SilentSaves &operator=(const SilentSaves &) = delete;

private:
    AppState &m_state;
};

// What a drop-down list shows for a number read from the file: an index that
// is not one of its items leaves the list without a selection.
int listIndexFor(const QComboBox *list, int number)
{
    return number >= 0 && number < list->count() ? number : -1;
}

// What a radio group shows for a number read from the file: below -1 counts as
// no selection, beyond the last item selects the last one.
int groupIndexFor(const RadioGroup *group, int number)
{
    const int last = int(group->items().size()) - 1;
    if (number < -1 || last < 0)
        return -1;
    return std::min(number, last);
}

// What a snapshot holds, for the label and the question:
// "Objects saved, 14:32 – 12 files, 2 folders".
QString snapshotSummary(const model::MessageTable &messages, const files::Snapshot &snapshot)
{
    static const std::pair<const char *, const char *> kActionTexts[] = {
        {"main", "UndoMain"},     {"objects", "UndoObjects"}, {"lua", "UndoLua"},
        {"import", "UndoImport"}, {"restore", "UndoRestore"},
    };
    QString action = snapshot.action;
    for (const auto &[word, key] : kActionTexts) {
        if (snapshot.action == QLatin1String(word))
            action = messages.str(key);
    }
    const QDateTime time = snapshot.time.toLocalTime();
    const QString when = time.date() == QDate::currentDate() ? time.toString(QStringLiteral("HH:mm"))
                                                             : time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return messages.str("UndoSummary")
        .arg(action, when, QString::number(snapshot.fileCount()), QString::number(snapshot.moveCount()));
}

} // namespace

Transfer::Transfer(TabContext &context, OtherTabs tabs) : m_context(context), m_tabs(std::move(tabs)) {}

template<class Control>
Control *Transfer::control(const char *name) const
{
    auto *found = m_context.window->findChild<Control *>(QLatin1String(name));
    if (!found)
        throw Error(QStringLiteral("The window has no control %1.").arg(QLatin1String(name)));
    return found;
}

void Transfer::writeSection(SettingsFile &file, const SettingsSection &section, bool withColourScheme) const
{
    const QString sectionName = QLatin1String(section.name);
    for (const SettingKey &entry : section.keys) {
        if (!withColourScheme && qstrcmp(entry.key, kColourSchemeKey) == 0)
            continue;
        const QString key = QLatin1String(entry.key);
        switch (entry.kind) {
        case ValueKind::Text:
            file.writeString(sectionName, key, control<QLineEdit>(entry.control)->text());
            break;
        case ValueKind::Check:
            file.writeBool(sectionName, key, control<QCheckBox>(entry.control)->isChecked());
            break;
        case ValueKind::ListIndex:
            file.writeInteger(sectionName, key, control<QComboBox>(entry.control)->currentIndex());
            break;
        case ValueKind::GroupIndex:
            file.writeInteger(sectionName, key, control<RadioGroup>(entry.control)->itemIndex());
            break;
        case ValueKind::Cursor: {
            QString value;
            for (int i = 0; i < cursorValues().size(); ++i) {
                if (control<QRadioButton>(kCursorButtons[i])->isChecked()) {
                    value = cursorValues().at(i);
                    break;
                }
            }
            file.writeString(sectionName, key, value);
            break;
        }
        }
    }
}

void Transfer::readSection(const SettingsFile &file, const SettingsSection &section, bool withColourScheme) const
{
    const QString sectionName = QLatin1String(section.name);
    for (const SettingKey &entry : section.keys) {
        if (!withColourScheme && qstrcmp(entry.key, kColourSchemeKey) == 0)
            continue;
        const QString key = QLatin1String(entry.key);
        switch (entry.kind) {
        case ValueKind::Text:
            control<QLineEdit>(entry.control)->setText(file.readString(sectionName, key));
            break;
        case ValueKind::Check:
            control<QCheckBox>(entry.control)->setChecked(file.readBool(sectionName, key));
            break;
        case ValueKind::ListIndex: {
            auto *list = control<QComboBox>(entry.control);
            list->setCurrentIndex(listIndexFor(list, file.readInteger(sectionName, key)));
            break;
        }
        case ValueKind::GroupIndex: {
            auto *group = control<RadioGroup>(entry.control);
            group->setItemIndex(groupIndexFor(group, file.readInteger(sectionName, key)));
            break;
        }
        case ValueKind::Cursor: {
            // Only the exact names choose a cursor; anything else, the empty
            // value included, leaves the buttons as they are.
            const qsizetype which = cursorValues().indexOf(file.readString(sectionName, key));
            if (which >= 0)
                control<QRadioButton>(kCursorButtons[which])->setChecked(true);
            break;
        }
        }
    }
}

void Transfer::applyStock(const StockValue &value) const
{
    switch (value.kind) {
    case StockKind::Text:
        control<QLineEdit>(value.control)->setText(QLatin1String(value.text));
        break;
    case StockKind::Check:
        control<QCheckBox>(value.control)->setChecked(value.number != 0);
        break;
    case StockKind::ListIndex:
        control<QComboBox>(value.control)->setCurrentIndex(value.number);
        break;
    case StockKind::Position:
        control<QScrollBar>(value.control)->setValue(value.number);
        break;
    case StockKind::Select:
        control<QRadioButton>(value.control)->setChecked(true);
        break;
    case StockKind::GroupIndex:
        control<RadioGroup>(value.control)->setItemIndex(value.number);
        break;
    }
}

bool Transfer::looksLikeSettings(const SettingsFile &file)
{
    for (const SettingsSection *section :
         {&mainSection(), &objectsTimeSection(), &spacecraftsSection(), &luaToolsSection()}) {
        if (file.hasSection(QLatin1String(section->name)))
            return true;
    }
    return false;
}

bool Transfer::isManagedFile(const QString &path) const
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;   // nothing there yet
    const AppState &state = *m_context.state;
    QStringList managed = {m_context.path(QStringLiteral("orrerium.cfg")), state.languagePath};
    for (const model::LuaVariant &variant : model::luaVariants()) {
        managed.append(model::configLuaPath(state.exeDir, QLatin1String(variant.folder)));
        managed.append(model::asteroidBeltPath(state.exeDir, QLatin1String(variant.folder)));
    }
    for (const model::AddonRow &row : model::addonTable()) {
        managed.append(model::activeFilePath(state.exeDir, row));
        if (row.kind == model::AddonKind::Folder)
            managed.append(model::parkedFilePath(state.exeDir, row));
    }
    return std::any_of(managed.cbegin(), managed.cend(),
                       [&](const QString &file) { return QFileInfo(file).canonicalFilePath() == canonical; });
}

void Transfer::exportSettings()
{
    const AppState &state = *m_context.state;
    const std::optional<QString> chosen = m_context.seam->saveFileName(
        m_context.window, QStringLiteral("settings.cfg"), widgets::dialogFilter(state.language));
    if (!chosen)
        return;

    // Export updates an existing settings file key by key; it never writes
    // into a file of the simulator's or one that is no settings file.
    SettingsFile file(*chosen);
    const QFileInfo target(*chosen);
    if (isManagedFile(*chosen) || (target.exists() && target.size() > 0 && !looksLikeSettings(file))) {
        m_context.showBox(BoxKind::Error,
                          state.messages.message(16) + QLatin1Char(' ') + files::displayPath(*chosen));
        return;
    }

    // Each key reaches the file as it is written; an error ends the export at
    // the key that failed and leaves the keys before it in the file.
    writeSection(file, mainSection(), false);
    writeSection(file, objectsTimeSection(), false);
    writeSection(file, spacecraftsSection(), false);
    if (m_tabs.luaSettingsApply())
        writeSection(file, luaToolsSection(), m_tabs.colourSchemeApplies());

    m_context.showBox(BoxKind::Information,
                      state.messages.message(10) + QLatin1Char(' ') + files::displayPath(*chosen));
}

void Transfer::importSettings()
{
    AppState &state = *m_context.state;
    const std::optional<QString> chosen =
        m_context.seam->openFileName(m_context.window, widgets::dialogFilter(state.language));
    if (!chosen)
        return;

    // The values are read from a copy of the file taken in one read, so that
    // a file that cannot be read, or that changes or vanishes while its keys
    // are read, cannot hand the tabs defaults in place of the user's values.
    // A file that cannot be read changes nothing at all.
    QByteArray bytes;
    try {
        bytes = files::readWholeFile(*chosen);
    } catch (const FileError &) {
        m_context.showBox(BoxKind::Error,
                          state.messages.message(12) + QLatin1Char(' ') + files::displayPath(*chosen));
        return;
    }
    const SettingsFile file(*chosen, bytes);
    if (!looksLikeSettings(file)) {
        m_context.showBox(BoxKind::Error,
                          state.messages.message(16) + QLatin1Char(' ') + files::displayPath(*chosen));
        return;
    }

    // Each tab is saved by its own save action, with its own checks and error
    // messages; an error raised there ends the import.
    SilentSaves silent(state);

    readSection(file, mainSection(), false);
    files::SavePlan plan = m_tabs.planMain();

    readSection(file, objectsTimeSection(), false);
    readSection(file, spacecraftsSection(), false);
    plan.append(m_tabs.planObjects());

    if (m_tabs.luaSettingsApply()) {
        readSection(file, luaToolsSection(), m_tabs.colourSchemeApplies());
        plan.append(m_tabs.planLua());
    }

    // A refused value was reported by its tab; the import still ends with
    // its own confirmation.
    silent.end();
    plan.complete = true;
    plan.action = QStringLiteral("import");
    m_session.applyAndReport(plan, 9, false);
}

void Transfer::restoreDefaults()
{
    if (!m_context.showMessage(BoxKind::Question, 7))
        return;

    AppState &state = *m_context.state;
    SilentSaves silent(state);

    for (const StockValue &value : mainStockValues())
        applyStock(value);
    files::SavePlan plan = m_tabs.planMain();

    for (const StockValue &value : objectsStockValues())
        applyStock(value);
    plan.append(m_tabs.planObjects());

    if (state.luaToolsFolder != QLatin1String("none")) {
        for (const StockValue &value : luaStockValues())
            applyStock(value);
        if (m_tabs.colourSchemeApplies())
            applyStock(colourSchemeStockValue());
        plan.append(m_tabs.planLua());
    }

    silent.end();
    plan.complete = true;
    plan.action = QStringLiteral("restore");
    m_session.applyAndReport(plan, 8, false);
}

void Transfer::undoLastChange()
{
    const AppState &state = *m_context.state;
    const files::SnapshotStore store = m_session.snapshots();
    const std::optional<files::Snapshot> last = store.newest();
    if (!last) {
        showUndoState();
        return;
    }

    QString question = state.messages.str("UndoQuestion").arg(snapshotSummary(state.messages, *last));
    const QStringList changed = store.changedSince(*last);
    if (!changed.isEmpty()) {
        question += QStringLiteral("\n\n") + state.messages.str("UndoChanged");
        for (const QString &path : changed)
            question += QLatin1Char('\n') + files::displayPath(path);
    }
    if (!m_context.showBox(BoxKind::Question, question))
        return;

    // The tabs show what is on disk afterwards, also when the undo stopped
    // part-way; its snapshot then stays for another try.
    try {
        store.undo(*last);
    } catch (...) {
        m_tabs.reloadAll();
        showUndoState();
        throw;
    }
    m_tabs.reloadAll();
    showUndoState();
    m_context.showBox(BoxKind::Information, state.messages.str("UndoDone"));
}

void Transfer::showUndoState() const
{
    const model::MessageTable &messages = m_context.state->messages;
    const std::optional<files::Snapshot> last = m_session.snapshots().newest();
    control<QLabel>("LabelUndo")->setText(last ? messages.str("UndoLast") + QLatin1Char(' ')
                                                     + snapshotSummary(messages, *last)
                                               : messages.str("UndoNone"));
    control<QPushButton>("ButtonUndo")->setEnabled(last.has_value());
}

} // namespace ocm::app
