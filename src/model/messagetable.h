#pragma once

#include <QString>

#include <optional>

#include "files/formats/languagefile.h"
#include "files/wording.h"

namespace ocm::model {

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

// The translatable texts that code words at run time, in the user's
// language: every text constant of the floors (files/texts.h,
// model/texts.h, widgets/texts.h, app/texts.h), the phrases of the
// `Strings` section with their fixed affixes and the `Messages` section's
// message texts among them. Filled once at start-up from the language file;
// English built in.
class MessageTable : public files::Words
{
public:
    // Takes the texts of the language file, which the program reads once;
    // `rule` is how the language counts.
    void fill(const files::LanguageFile &language, PluralRule rule = PluralRule::OneOther);

    // The language file's words for `text`, or its English words where the
    // file has none, with its affixes.
    QString lookUp(const files::TextKey &text) const override;
    // The language file's own words for `text`, where it has them (no
    // affixes); nothing where the English words stand in.
    std::optional<QString> given(const files::TextKey &text) const;
    // `text` for `n`: the form the language's rule picks (a text with fewer
    // forms than the rule uses takes its last form for the others), with %n
    // replaced by the number.
    QString counted(const files::CountedText &text, qint64 n) const;

private:
    files::LanguageFile m_language;
    PluralRule m_rule = PluralRule::OneOther;
};

} // namespace ocm::model
