#pragma once

#include <QString>
#include <vector>

namespace ocm::files {
class LanguageFile;
}
namespace ocm::model {

// How a language counts things: which form of a counted text goes with a
// number. A language not named here counts as English does.
enum class PluralRule {
    OneOther,     // 1 file, 0 / 2 / 5 files (English, German, ...)
    EastSlavic,   // 1, 21 файл; 2-4, 22-24 файла; 0, 5-20, 25 файлов (Russian, Ukrainian, Belarusian)
};

// The rule of a language by the name of its language file ("Russian").
PluralRule pluralRule(const QString &languageName);
// The form (0, 1, 2) that `n` takes under `rule`.
int pluralForm(PluralRule rule, qint64 n);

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
        const char *prefix;   // added in front of the looked-up text
        const char *suffix;   // added after it
    };

    // The table's rows in fill order.
    static const std::vector<Entry> &entries();

    // Fills every entry from the language file, falling back to the English
    // default; `rule` is how the language counts.
    void fill(const files::LanguageFile &language, PluralRule rule = PluralRule::OneOther);

    // The stored text, affixes included. Unknown names give an empty text.
    QString get(const QString &section, const QString &key) const;
    QString str(const char *key) const { return get(QStringLiteral("Strings"), QLatin1String(key)); }
    QString message(int number) const;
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
