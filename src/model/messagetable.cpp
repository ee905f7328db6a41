#include "model/messagetable.h"

#include "files/formats/languagefile.h"

namespace ocm::model {

using namespace ocm::files;

namespace {

// The lower floors' own texts go last, in the `Strings` section.
std::vector<MessageTable::Entry> withLowerFloorTexts(std::vector<MessageTable::Entry> rows)
{
    std::vector<files::Text> lower = files::fileTexts();
    lower.push_back(texts::ColourBlockCut);
    for (const files::Text &text : lower)
        rows.push_back({"Strings", text.key, text.englishDefault, "", ""});
    return rows;
}

} // namespace

const std::vector<MessageTable::Entry> &MessageTable::entries()
{
    static const std::vector<Entry> table = withLowerFloorTexts({
        {"Strings", "Unknown", "unknown", "", ""},
        {"Strings", "Outdated", "(outdated)", " ", ""},
        {"Strings", "Version", "Version", "", ""},
        {"Strings", "LKT2Notice", "In Lua Kestrel Tools v1.5/2.0 some parameters are not used.", "         ", ""},
        {"Strings", "LuaTools", "Lua Tools", "", ""},
        {"Strings", "ExtrasDir", "Choose folder with the addons for Orrerium", "", ":"},
        {"Strings", "ScreenDir", "Choose folder to save screenshots", "", ":"},
        {"Strings", "AltAzimuthOn", "Alt-azimuth mode enabled", "", ""},
        {"Strings", "AltAzimuthOff", "Alt-azimuth mode disabled", "", ""},
        // Tooltips of the objects tab's checkboxes: why one is greyed, or
        // where the add-on's files are (%1: the folder or catalogue files).
        {"Strings", "AddonMissing", "This add-on is not installed.", "", ""},
        {"Strings", "AddonActive", "The add-on's files are in %1", "", ""},
        {"Strings", "AddonParked", "The add-on's files are parked in %1", "", ""},
        {"Strings", "AddonCatalogue", "Catalogue file: %1", "", ""},
        {"Strings", "AddonFixed", "This entry cannot be switched on or off.", "", ""},
        // What the undo snapshots hold, and the undo's own question and confirmation.
        {"Strings", "UndoMain", "Main settings saved", "", ""},
        {"Strings", "UndoObjects", "Objects saved", "", ""},
        {"Strings", "UndoLua", "Lua tools saved", "", ""},
        {"Strings", "UndoImport", "Settings imported", "", ""},
        {"Strings", "UndoRestore", "Default settings restored", "", ""},
        // %1 the action, %2 its time, %3 and %4 how many files and folders it
        // changed, as UndoFiles and UndoFolders count them. (Older language
        // files have the whole line as UndoSummary, with bare numbers.)
        {"Strings", "UndoCounts", "%1, %2 \u2013 %3, %4", "", ""},
        // Counted texts: the language's forms separated by "|", %n the number.
        {"Strings", "UndoFiles", "%n file|%n files", "", ""},
        {"Strings", "UndoFolders", "%n folder|%n folders", "", ""},
        {"Strings", "UndoLast", "The last change:", "", ""},
        {"Strings", "UndoNone", "There is no change to undo.", "", ""},
        // %1 the summary of the change.
        {"Strings", "UndoQuestion",
         "Undo the last change (%1)? Every file and add-on folder it changed goes back to how it was before.", "", ""},
        // Followed by one line per file.
        {"Strings", "UndoChanged", "These files were changed again since then; those newer changes will be lost:", "",
         ""},
        {"Strings", "UndoDone", "The last change was undone.", "", ""},
        // An action that stopped: this line, then the error.
        {"Strings", "ActionNotChanged", "The settings were not changed.", "", ""},
        // An action whose changes could not all be put back after it stopped:
        // the error, this line, then one line per file or folder left changed.
        {"Strings", "ActionPartlyBack",
         "The settings could not all be put back; Undo can take back these changes once the cause is removed:", "", ""},
        // Asked before an import raises the script policy to Allow (%1 the
        // init script, %2 the demo script the file sets).
        {"Strings", "ImportPolicyAllow",
         "This settings file would let Orrerium's scripts access your whole system: it sets the script system access "
         "policy to \"Allow\", with the init script \"%1\" and the demonstration script \"%2\". Import the policy "
         "too? Choose No to import everything else and keep the current policy.",
         "", ""},
        // An installation this account may not change: this line (or, for
        // one of the folders below it that the actions write in, the next),
        // the folder and the system's reason, an empty line, then what to do:
        // start as administrator where that helps (Windows), what helps where
        // it does not, and with write permission on other systems.
        {"Strings", "ProtectedFolder", "This account may not change the installation folder:", "", ""},
        {"Strings", "ProtectedSubfolder", "This account may not change this folder of the installation:", "", ""},
        {"Strings", "ProtectedAsAdministrator",
         "To change it, start the program as administrator (right-click the program and choose \"Run as "
         "administrator\").",
         "", ""},
        {"Strings", "ProtectedOwnerOrMove",
         "Starting the program as administrator does not help with this folder (it may be on a read-only disk or a "
         "network share, or refuse administrators too). To change it, have the folder's owner give this account "
         "write permission, or move the installation to a folder this account may change.",
         "", ""},
        {"Strings", "ProtectedWritePermission",
         "To change it, start the program as a user who may write to this folder and its files (their owner, or "
         "root with sudo), or have write permission to them given to this account.",
         "", ""},
        // At start-up, after those words.
        {"Strings", "ProtectedViewOnly",
         "Until then the settings can be viewed and exported, but not saved, imported, restored or undone.", "", ""},
        {"Strings", "ElevateQuestion", "Start the program again as administrator now?", "", ""},
        // Followed by the system's reason on a line of its own.
        {"Strings", "ElevateFailed", "The program could not be started as administrator:", "", ""},
        // An action whose lock cannot be taken: %1 the folder, %2 the system's reason.
        {"Strings", "FolderCannotChange", "Cannot change the folder \"%1\". %2", "", ""},
        // The main tab's line about Windows' VirtualStore (%1: the copies'
        // folder), one line long.
        {"Strings", "VirtualStoreEdited",
         "Orrerium reads its copies in %1: those are edited here. Run as administrator, it does not see them.", "", ""},
        {"Strings", "VirtualStoreIgnored", "Orrerium does not read the copies in %1, and they are not edited here.", "",
         ""},
        // Why an add-on was not switched where Windows keeps Orrerium's
        // changes in its VirtualStore (%1: the add-on's folder), and what
        // would switch those add-ons, said once after them.
        {"Strings", "VirtualStoreNoMove",
         "%1 cannot be moved: Windows keeps Orrerium's changes to this installation in its VirtualStore, which moves "
         "no folder.",
         "", ""},
        {"Strings", "VirtualStoreMovesAsAdministrator",
         "To switch them, start the program as administrator (right-click the program and choose \"Run as "
         "administrator\").",
         "", ""},
        {"Strings", "VirtualStoreMovesOwnerOrMove",
         "To switch them, have the installation folder's owner give this account write permission, or move the "
         "installation to a folder this account may change.",
         "", ""},
        // Why a file or an add-on folder could not be replaced or moved, in
        // place of the system's words, when the simulator of this
        // installation is what holds it.
        {"Strings", "SimulatorRunning", "Orrerium is running and must be closed first.", "", ""},
        // Shown in a small window at start while the update check's answer
        // is awaited.
        {"Strings", "CheckingForUpdates", "Checking for updates\u2026", "", ""},
        {"Messages", "Message1", "To run the utility, place it in the root directory of Orrerium.", "", ""},
        {"Messages", "Message2", "Invalid value!", "", ""},
        {"Messages", "Message3", "Invalid addons folder! The first field must be specified.", "", ""},
        {"Messages", "Message4", "The 'Init script' must be specified!", "", ""},
        {"Messages", "Message5", "The 'Demo script' must be specified!", "", ""},
        {"Messages", "Message6", "Settings were saved successfully!", "", ""},
        {"Messages", "Message7", "Do you really want to restore default settings?", "", ""},
        {"Messages", "Message8", "Default settings were restored successfully!", "", ""},
        {"Messages", "Message9", "Settings were imported successfully!", "", ""},
        {"Messages", "Message10", "Settings were successfully exported to a file", "", ""},
        {"Messages", "Message11", "Available Update for Orrerium Config Manager. Open download page in your browser?",
         "", ""},
        // Shown, followed by one space and the path, when an import cannot read its file.
        {"Messages", "Message12", "The settings file cannot be read:", "", ""},
        // Shown instead of a confirmation when add-on folders could not be
        // moved, followed by one line per add-on with the reason.
        {"Messages", "Message13", "Settings were saved, but these add-ons could not be switched:", "", ""},
        // Asked before a save writes over files that changed since they were
        // loaded: Message14, the files one per line, an empty line, Message15.
        {"Messages", "Message14", "These files were changed by another program after they were loaded:", "", ""},
        {"Messages", "Message15",
         "Save your settings anyway? Every line the program does not write keeps the other program's change. "
         "Choose No to see the files as they are now.",
         "", ""},
        // Export refuses a file that is not a settings file, followed by one
        // space and the path.
        {"Messages", "Message16", "This is not a settings file of the program, so it was left alone:", "", ""},
        // Message13 for an import and for a restore of the default settings.
        {"Messages", "Message17", "Settings were imported, but these add-ons could not be switched:", "", ""},
        {"Messages", "Message18", "Default settings were restored, but these add-ons could not be switched:", "", ""},
        // Import refuses a file that is not a settings file, followed by one
        // space and the path.
        {"Messages", "Message19", "This is not a settings file of the program, so nothing was imported:", "", ""},
        // At start-up, after putting back an action that was cut off: this
        // line, then one line per file or folder put back.
        {"Messages", "Message20",
         "The last change of the settings was cut off before it ended (the program was closed or the computer "
         "stopped). What it had changed was put back:",
         "", ""},
        {"Messages", "Message21",
         "Another copy of the program is saving settings in this installation. Nothing was changed; try again "
         "when it has finished.",
         "", ""},
    });
    return table;
}

PluralRule pluralRule(const QString &languageName)
{
    for (const char *name : {"Russian", "Ukrainian", "Belarusian"}) {
        if (languageName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return PluralRule::EastSlavic;
    }
    return PluralRule::OneOther;
}

int pluralForm(PluralRule rule, qint64 n)
{
    n = n < 0 ? -n : n;
    switch (rule) {
    case PluralRule::OneOther:
        return n == 1 ? 0 : 1;
    case PluralRule::EastSlavic:
        if (n % 10 == 1 && n % 100 != 11)
            return 0;
        if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14))
            return 1;
        return 2;
    }
    return 0;
}

void MessageTable::fill(const LanguageFile &language, PluralRule rule)
{
    m_rule = rule;
    m_values.clear();
    for (const Entry &e : entries()) {
        const QString text =
            language.readString(QLatin1String(e.section), QLatin1String(e.key), QString::fromUtf8(e.englishDefault));
        m_values.push_back(QLatin1String(e.prefix) + text + QLatin1String(e.suffix));
    }
}

QString MessageTable::get(const QString &section, const QString &key) const
{
    const auto &table = entries();
    for (size_t i = 0; i < table.size() && i < m_values.size(); ++i) {
        if (section.compare(QLatin1String(table[i].section), Qt::CaseInsensitive) == 0
            && key.compare(QLatin1String(table[i].key), Qt::CaseInsensitive) == 0)
            return m_values[i];
    }
    return {};
}

QString MessageTable::message(Message message) const
{
    return get(QStringLiteral("Messages"), QStringLiteral("Message%1").arg(int(message)));
}

QHash<QString, QString> MessageTable::wordsByKey() const
{
    QHash<QString, QString> words;
    const auto &table = entries();
    for (size_t i = 0; i < table.size() && i < m_values.size(); ++i) {
        if (qstrcmp(table[i].section, "Strings") == 0)
            words.insert(QLatin1String(table[i].key), m_values[i]);
    }
    return words;
}

QString MessageTable::counted(const char *key, qint64 n) const
{
    const QStringList forms = str(key).split(QLatin1Char('|'));
    QString form = forms.value(qMin<qsizetype>(pluralForm(m_rule, n), forms.size() - 1));
    return form.replace(QStringLiteral("%n"), QString::number(n));
}

} // namespace ocm::model
