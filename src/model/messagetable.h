#pragma once

#include <QString>
#include <vector>

namespace ocm::files {
class LanguageFile;
}
namespace ocm::model {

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

    // Fills every entry from the language file, falling back to the English default.
    void fill(const files::LanguageFile &language);

    // The stored text, affixes included. Unknown names give an empty text.
    QString get(const QString &section, const QString &key) const;
    QString str(const char *key) const { return get(QStringLiteral("Strings"), QLatin1String(key)); }
    QString message(int number) const;

private:
    std::vector<QString> m_values;
};

} // namespace ocm::model
