/*
 * Gives out the program's texts in the language of one loaded language file and words counts in
 * the form that language needs. fill comes first, storing the file and its plural rule; until then
 * lookups run against a default-constructed file. counted joins the parts: it looks up the text,
 * lets pluralForm pick a form and puts in the number.
 */
#include "model/messagetable.h"

#include "files/formats/languagefile.h"

namespace ocm::model {

using namespace ocm::files;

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
        // 21 takes form 0; 11 fails the second test and ends at form 2.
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
    m_language = language;
    m_rule = rule;
}

QString MessageTable::lookUp(const TextKey &text) const
{
    return m_language.text(text);
}

std::optional<QString> MessageTable::given(const TextKey &text) const
{
    // No text holds this: it is what a file without the key gives back.
    const QString absent = QStringLiteral("\x01absent");
    const QString words = m_language.readString(QLatin1String(text.section), QLatin1String(text.key), absent);
    if (words == absent)
        return std::nullopt;
    return words;
}

QString MessageTable::counted(const CountedText &text, qint64 n) const
{
    const QStringList forms = lookUp(text).split(QLatin1Char('|'));
    // Form 2 of a text split into two is cut to index 1, its last form.
    QString form = forms.value(qMin<qsizetype>(pluralForm(m_rule, n), forms.size() - 1));
    return form.replace(QStringLiteral("%n"), QString::number(n));
}

} // namespace ocm::model
