#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

namespace ocm::platform {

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

} // namespace ocm::platform
