#pragma once

#include <QString>

#include <vector>

#include "files/errors.h"

namespace ocm::files {
class LanguageFile;
}
namespace ocm::model {

// The model's own texts that are worded where no message table is at hand
// (files::words), in the `Strings` section as the file floor's are.
namespace texts {
// %1 the file, %2 the line of the colour block.
inline constexpr files::Text ColourBlockCut{
    "LuaColourBlockCut",
    "Cannot write the color scheme to \"%1\": the color block at line %2 needs two more lines, "
    "but the file ends before them."};
} // namespace texts

// How a language counts things: which form of a counted text goes with a
// number. A language not named here counts as English does.
enum class PluralRule {
    OneOther,   // 1 file, 0 / 2 / 5 files (English, German, ...)
    EastSlavic, // 1, 21 файл; 2-4, 22-24 файла; 0, 5-20, 25 файлов (Russian, Ukrainian, Belarusian)
};

// The rule of a language by the name of its language file ("Russian").
PluralRule pluralRule(const QString &languageName);
// The form (0, 1, 2) that `n` takes under `rule`.
int pluralForm(PluralRule rule, qint64 n);

// The texts of the `Messages` section, named by what they say; a language file
// keeps each under the key `Message<number>`.
enum class Message {
    NotInstalled = 1,         // the program is not in a simulator installation
    InvalidValue = 2,         // a number field is empty or out of range
    AddonsFolderRequired = 3, // the first add-ons folder is empty
    InitScriptRequired = 4,
    DemoScriptRequired = 5,
    Saved = 6,
    RestoreQuestion = 7, // asked before the stock settings are restored
    Restored = 8,
    Imported = 9,
    Exported = 10,            // followed by the path of the settings file
    UpdateAvailable = 11,     // asks whether to open the download page
    ImportUnreadable = 12,    // followed by the path of the settings file
    SavedButNotSwitched = 13, // followed by the add-ons that were not switched
    ChangedOutside = 14,      // followed by the files another program changed
    SaveAnyway = 15,          // asked after ChangedOutside
    ExportRefused = 16,       // no settings file; followed by its path
    ImportedButNotSwitched = 17,
    RestoredButNotSwitched = 18,
    ImportRefused = 19,   // no settings file; followed by its path
    CutOffPutBack = 20,   // followed by what was put back at start-up
    OtherCopySaving = 21, // another copy of the program holds the action lock
};

// The translatable texts that code inserts at run time: the phrases of the
// `Strings` section (stored with their fixed affixes) and the `Messages`
// section's message texts. Filled once at start-up; English built in.
class MessageTable
{
public:
    struct Entry
    {
        const char *section;
        const char *key;
        const char *englishDefault;
        const char *prefix; // added in front of the looked-up text
        const char *suffix; // added after it
    };

    // The table's rows in fill order: every text of the program's own that
    // is not a caption, the lower floors' texts (files::fileTexts(),
    // model::texts) last.
    static const std::vector<Entry> &entries();

    // Fills every entry from the language file, falling back to the English
    // default; `rule` is how the language counts.
    void fill(const files::LanguageFile &language, PluralRule rule = PluralRule::OneOther);

    // The stored text, affixes included. Unknown names give an empty text.
    QString get(const QString &section, const QString &key) const;
    QString str(const char *key) const { return get(QStringLiteral("Strings"), QLatin1String(key)); }
    QString message(Message message) const;
    // The `Strings` texts by key, for files::setWords: the floors below the
    // table word their own texts with them.
    QHash<QString, QString> wordsByKey() const;
    // A counted text of the `Strings` section ("%n file|%n files", the forms
    // in the order of the language's rule, separated by "|") for `n`, with
    // %n replaced by the number. A text with fewer forms than the rule uses
    // takes its last form for the others.
    QString counted(const char *key, qint64 n) const;

private:
    std::vector<QString> m_values;
    PluralRule m_rule = PluralRule::OneOther;
};

} // namespace ocm::model
