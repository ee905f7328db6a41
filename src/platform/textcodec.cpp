/*
 * Works out the name under which 8-bit text is decoded and the English name of the system's
 * language. ansiCodePageName() looks at the override first and then at a name worked out once per
 * run: from GetACP on Windows, elsewhere from the system locale through ansiCodePageFor(). That
 * name is tried with QStringDecoder and replaced by a fallback when Qt has no converter for it.
 * The override is shared by the whole process without a lock, so set it before other threads ask
 * for the code page.
 */
#include "platform/textcodec.h"

#include <QStringDecoder>

#include <iterator>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#endif

namespace ocm::platform {

namespace {

// A function-local static is built on first use, so the override also works when called from
// another file's static initialisers.
QByteArray &overrideName()
{
    static QByteArray name;
    return name;
}

} // namespace

QByteArray ansiCodePageFor(QLocale::Language language, QLocale::Script script, QLocale::Territory territory)
{
    using L = QLocale;
    switch (language) {
    case L::Russian: case L::Ukrainian: case L::Belarusian: case L::Bulgarian:
    case L::Macedonian: case L::Kazakh: case L::Kyrgyz: case L::Tatar: case L::Mongolian:
    case L::Bashkir: case L::Tajik:
        return "windows-1251";
    // AnyScript counts as Cyrillic here: Serbian without a script gives windows-1251.
    case L::Serbian: case L::Bosnian:
        // Serbian and Bosnian use 1251 in Cyrillic and 1250 in Latin script.
        return script == L::LatinScript ? "windows-1250" : "windows-1251";
    // AnyScript counts as Latin here, the reverse of Serbian: Azerbaijani without a script gives
    // windows-1254, Uzbek windows-1252.
    case L::Uzbek: case L::Azerbaijani:
        if (script == L::CyrillicScript)
            return "windows-1251";
        return language == L::Azerbaijani ? "windows-1254" : "windows-1252";
    case L::Polish: case L::Czech: case L::Slovak: case L::Hungarian: case L::Slovenian:
    case L::Croatian: case L::Romanian: case L::Albanian: case L::Turkmen: case L::LowerSorbian:
    case L::UpperSorbian:
        return "windows-1250";
    case L::Greek:
        return "windows-1253";
    case L::Turkish:
        return "windows-1254";
    case L::Hebrew: case L::Yiddish:
        return "windows-1255";
    case L::Arabic: case L::Persian: case L::Urdu: case L::Pashto: case L::Sindhi: case L::Uyghur:
        return "windows-1256";
    case L::Estonian: case L::Latvian: case L::Lithuanian:
        return "windows-1257";
    case L::Vietnamese:
        return "windows-1258";
    case L::Thai:
        return "windows-874";
    case L::Japanese:
        return "windows-932";
    // The script decides before the territory: simplified script with Taiwan gives windows-936,
    // AnyScript with Taiwan gives windows-950.
    case L::Chinese:
        if (script == L::TraditionalChineseScript
            || (script == L::AnyScript && (territory == L::Taiwan || territory == L::HongKong || territory == L::Macao)))
            return "windows-950";
        return "windows-936";
    case L::Korean:
        return "windows-949";
    default:
        return "windows-1252";
    }
}

QByteArray codePageNameFor(unsigned codePage)
{
    // The general rule below would turn 65001 into "windows-65001".
    if (codePage == 65001)
        return "UTF-8";
    return "windows-" + QByteArray::number(codePage);
}

QByteArray ansiCodePageName()
{
    if (!overrideName().isEmpty())
        return overrideName();
    // Worked out on the first call that finds no override and then kept, so a locale changed
    // during the run is not noticed.
    static const QByteArray systemName = [] {
#if defined(Q_OS_WIN)
        QByteArray name = codePageNameFor(::GetACP());
        // A Qt without ICU knows no code page by name, but its "Locale"
        // converter is the ANSI code page itself.
        if (!QStringDecoder(name.constData()).isValid())
            name = "Locale";
#else
        const QLocale locale = QLocale::system();
        QByteArray name = ansiCodePageFor(locale.language(), locale.script(), locale.territory());
        // Without ICU support a code page may be missing; Latin-1 at least keeps
        // every byte.
        if (!QStringDecoder(name.constData()).isValid())
            name = "ISO-8859-1";
#endif
        return name;
    }();
    return systemName;
}

void setAnsiCodePageName(const QByteArray &name)
{
    overrideName() = name;
}

QString windowsLanguageName(QLocale::Language language)
{
    switch (language) {
    case QLocale::C: return QStringLiteral("English");
    case QLocale::NorwegianBokmal: return QStringLiteral("Norwegian");
    case QLocale::NorwegianNynorsk: return QStringLiteral("Norwegian (Nynorsk)");
    case QLocale::Slovenian: return QStringLiteral("Slovenian");
    case QLocale::Persian: return QStringLiteral("Persian");
    default: return QLocale::languageToString(language);
    }
}

QString systemLanguageName()
{
#if defined(Q_OS_WIN)
    // The system default locale's language, in English, as Windows names it.
    wchar_t buffer[510];
    // The count returned includes the terminating zero, so "English" gives 8 and an empty name 1;
    // 0 means failure. Both of the latter fall through to Qt's locale below.
    const int n = ::GetLocaleInfoW(::GetSystemDefaultLCID(), LOCALE_SENGLANGUAGE, buffer, int(std::size(buffer)));
    if (n > 1)
        return QString::fromWCharArray(buffer, n - 1);   // without the terminating zero
#endif
    return windowsLanguageName(QLocale::system().language());
}

} // namespace ocm::platform
