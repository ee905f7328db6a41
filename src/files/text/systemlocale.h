#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

namespace ocm::files {

// The 8-bit code page that stands for the system's ANSI code page, as an ICU
// name ("windows-1251"). On Windows it is the system's own (GetACP); on other
// systems it is chosen from the system locale's language the way Windows
// chooses it for a system locale.
QByteArray ansiCodePageName();

// The decoder name of a Windows code page number: "windows-1251" for 1251,
// "UTF-8" for 65001.
QByteArray codePageNameFor(unsigned codePage);

// The code page Windows uses as the ANSI code page for a language.
QByteArray ansiCodePageFor(QLocale::Language language, QLocale::Script script = QLocale::AnyScript,
                           QLocale::Territory territory = QLocale::AnyTerritory);

// The ANSI code page the system itself chooses (without setAnsiCodePageName).
QByteArray systemAnsiCodePage();

// Replaces the code page for the rest of the run (tests; empty restores the
// system's choice).
void setAnsiCodePageName(const QByteArray &name);

// English name of the system locale's language, spelled as Windows spells it
// ("English", "Russian", "German"): the language files are named that way.
// Windows itself names it (GetLocaleInfoW on the system default locale); other
// systems map their locale's language to the Windows spelling.
QString systemLanguageName();

// The Windows spelling of a language's English name.
QString windowsLanguageName(QLocale::Language language);

// The user's interface language as a Windows language identifier (LANGID:
// primary language in the low 10 bits, sub-language above). Windows chooses
// among the languages of a resource by it. Elsewhere it is derived from the
// system locale.
quint16 userLanguageId();

// The Windows language identifier of a language as spoken in a territory. A
// territory that has no sub-language of its own for the language gives the
// primary language alone (sub-language 0); a language without a Windows
// identifier gives 0, the neutral language. The C locale counts as English
// (United States).
quint16 windowsLanguageId(QLocale::Language language, QLocale::Territory territory = QLocale::AnyTerritory);

} // namespace ocm::files
