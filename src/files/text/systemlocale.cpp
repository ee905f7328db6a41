/*
 * Maps Qt locales to the names and numbers Windows uses: ANSI code page names, English language
 * names and 16-bit language identifiers. ansiCodePageFor, windowsLanguageName and
 * windowsLanguageId depend on their arguments alone, and windowsLanguageId searches the constant
 * table in this file. ansiCodePageName answers for the running process instead: a name set through
 * setAnsiCodePageName wins, and otherwise it gives the system's code page, worked out once and
 * kept. The override is the only state that can change after it is set up, and setting it may come
 * before or after the first query.
 */
#include "files/text/systemlocale.h"

#include <iterator>

#include "files/text/codepageconverter.h"

namespace ocm::files {

namespace {

// Holds the name that setAnsiCodePageName writes and ansiCodePageName reads. Handing out a
// reference to one function-local static lets both work on the same object, and it is constructed
// on first use, so a call made during the start-up of another source file still finds it ready.
// Empty means that no override is set.
QByteArray &overrideName()
{
    static QByteArray name;
    return name;
}

// One row of the lookup table. In an identifier the low ten bits are the primary language and the
// six above them the sub-language: Austrian German, 0x0C07, is sub-language 3 (3 * 0x400 = 0x0C00)
// plus primary language 0x07.
struct LanguageId
{
    QLocale::Language language;
    // QLocale::AnyTerritory marks the fallback row of a language. windowsLanguageId treats it
    // specially, so it does not stand for a territory that can be matched.
    QLocale::Territory territory;
    // Not unique to a language: Croatian and Serbian share the primary 0x001A, and the two
    // Norwegian languages share 0x0014 and differ only in their sub-language rows. An identifier
    // with the primary language alone therefore cannot be turned back into one QLocale language.
    quint16 id;
};

// Windows language identifiers of the common languages. The row without a
// territory holds the primary language alone; the other rows are the
// sub-languages of the territories where the language is spoken.
constexpr LanguageId kLanguageIds[] = {
    {QLocale::Arabic, QLocale::AnyTerritory, 0x0001},
    {QLocale::Arabic, QLocale::SaudiArabia, 0x0401},
    {QLocale::Arabic, QLocale::Iraq, 0x0801},
    {QLocale::Arabic, QLocale::Egypt, 0x0C01},
    {QLocale::Arabic, QLocale::Libya, 0x1001},
    {QLocale::Arabic, QLocale::Algeria, 0x1401},
    {QLocale::Arabic, QLocale::Morocco, 0x1801},
    {QLocale::Arabic, QLocale::Tunisia, 0x1C01},
    {QLocale::Arabic, QLocale::Oman, 0x2001},
    {QLocale::Arabic, QLocale::Yemen, 0x2401},
    {QLocale::Arabic, QLocale::Syria, 0x2801},
    {QLocale::Arabic, QLocale::Jordan, 0x2C01},
    {QLocale::Arabic, QLocale::Lebanon, 0x3001},
    {QLocale::Arabic, QLocale::Kuwait, 0x3401},
    {QLocale::Arabic, QLocale::UnitedArabEmirates, 0x3801},
    {QLocale::Arabic, QLocale::Bahrain, 0x3C01},
    {QLocale::Arabic, QLocale::Qatar, 0x4001},
    {QLocale::Bulgarian, QLocale::AnyTerritory, 0x0002},
    {QLocale::Bulgarian, QLocale::Bulgaria, 0x0402},
    {QLocale::Catalan, QLocale::AnyTerritory, 0x0003},
    {QLocale::Catalan, QLocale::Spain, 0x0403},
    {QLocale::Chinese, QLocale::AnyTerritory, 0x0004},
    {QLocale::Chinese, QLocale::Taiwan, 0x0404},
    {QLocale::Chinese, QLocale::China, 0x0804},
    {QLocale::Chinese, QLocale::HongKong, 0x0C04},
    {QLocale::Chinese, QLocale::Singapore, 0x1004},
    {QLocale::Chinese, QLocale::Macao, 0x1404},
    {QLocale::Czech, QLocale::AnyTerritory, 0x0005},
    {QLocale::Czech, QLocale::Czechia, 0x0405},
    {QLocale::Danish, QLocale::AnyTerritory, 0x0006},
    {QLocale::Danish, QLocale::Denmark, 0x0406},
    {QLocale::German, QLocale::AnyTerritory, 0x0007},
    {QLocale::German, QLocale::Germany, 0x0407},
    {QLocale::German, QLocale::Switzerland, 0x0807},
    {QLocale::German, QLocale::Austria, 0x0C07},
    {QLocale::German, QLocale::Luxembourg, 0x1007},
    {QLocale::German, QLocale::Liechtenstein, 0x1407},
    {QLocale::Greek, QLocale::AnyTerritory, 0x0008},
    {QLocale::Greek, QLocale::Greece, 0x0408},
    {QLocale::English, QLocale::AnyTerritory, 0x0009},
    {QLocale::English, QLocale::UnitedStates, 0x0409},
    {QLocale::English, QLocale::UnitedKingdom, 0x0809},
    {QLocale::English, QLocale::Australia, 0x0C09},
    {QLocale::English, QLocale::Canada, 0x1009},
    {QLocale::English, QLocale::NewZealand, 0x1409},
    {QLocale::English, QLocale::Ireland, 0x1809},
    {QLocale::English, QLocale::SouthAfrica, 0x1C09},
    {QLocale::English, QLocale::Jamaica, 0x2009},
    {QLocale::English, QLocale::Belize, 0x2809},
    {QLocale::English, QLocale::TrinidadAndTobago, 0x2C09},
    {QLocale::English, QLocale::Zimbabwe, 0x3009},
    {QLocale::English, QLocale::Philippines, 0x3409},
    {QLocale::English, QLocale::India, 0x4009},
    {QLocale::English, QLocale::Malaysia, 0x4409},
    {QLocale::English, QLocale::Singapore, 0x4809},
    {QLocale::Spanish, QLocale::AnyTerritory, 0x000A},
    {QLocale::Spanish, QLocale::Spain, 0x0C0A},
    {QLocale::Spanish, QLocale::Mexico, 0x080A},
    {QLocale::Spanish, QLocale::Guatemala, 0x100A},
    {QLocale::Spanish, QLocale::CostaRica, 0x140A},
    {QLocale::Spanish, QLocale::Panama, 0x180A},
    {QLocale::Spanish, QLocale::DominicanRepublic, 0x1C0A},
    {QLocale::Spanish, QLocale::Venezuela, 0x200A},
    {QLocale::Spanish, QLocale::Colombia, 0x240A},
    {QLocale::Spanish, QLocale::Peru, 0x280A},
    {QLocale::Spanish, QLocale::Argentina, 0x2C0A},
    {QLocale::Spanish, QLocale::Ecuador, 0x300A},
    {QLocale::Spanish, QLocale::Chile, 0x340A},
    {QLocale::Spanish, QLocale::Uruguay, 0x380A},
    {QLocale::Spanish, QLocale::Paraguay, 0x3C0A},
    {QLocale::Spanish, QLocale::Bolivia, 0x400A},
    {QLocale::Spanish, QLocale::ElSalvador, 0x440A},
    {QLocale::Spanish, QLocale::Honduras, 0x480A},
    {QLocale::Spanish, QLocale::Nicaragua, 0x4C0A},
    {QLocale::Spanish, QLocale::PuertoRico, 0x500A},
    {QLocale::Spanish, QLocale::UnitedStates, 0x540A},
    {QLocale::Finnish, QLocale::AnyTerritory, 0x000B},
    {QLocale::Finnish, QLocale::Finland, 0x040B},
    {QLocale::French, QLocale::AnyTerritory, 0x000C},
    {QLocale::French, QLocale::France, 0x040C},
    {QLocale::French, QLocale::Belgium, 0x080C},
    {QLocale::French, QLocale::Canada, 0x0C0C},
    {QLocale::French, QLocale::Switzerland, 0x100C},
    {QLocale::French, QLocale::Luxembourg, 0x140C},
    {QLocale::French, QLocale::Monaco, 0x180C},
    {QLocale::Hebrew, QLocale::AnyTerritory, 0x000D},
    {QLocale::Hebrew, QLocale::Israel, 0x040D},
    {QLocale::Hungarian, QLocale::AnyTerritory, 0x000E},
    {QLocale::Hungarian, QLocale::Hungary, 0x040E},
    {QLocale::Icelandic, QLocale::AnyTerritory, 0x000F},
    {QLocale::Icelandic, QLocale::Iceland, 0x040F},
    {QLocale::Italian, QLocale::AnyTerritory, 0x0010},
    {QLocale::Italian, QLocale::Italy, 0x0410},
    {QLocale::Italian, QLocale::Switzerland, 0x0810},
    {QLocale::Japanese, QLocale::AnyTerritory, 0x0011},
    {QLocale::Japanese, QLocale::Japan, 0x0411},
    {QLocale::Korean, QLocale::AnyTerritory, 0x0012},
    {QLocale::Korean, QLocale::SouthKorea, 0x0412},
    {QLocale::Dutch, QLocale::AnyTerritory, 0x0013},
    {QLocale::Dutch, QLocale::Netherlands, 0x0413},
    {QLocale::Dutch, QLocale::Belgium, 0x0813},
    {QLocale::NorwegianBokmal, QLocale::AnyTerritory, 0x0014},
    {QLocale::NorwegianBokmal, QLocale::Norway, 0x0414},
    {QLocale::NorwegianNynorsk, QLocale::AnyTerritory, 0x0014},
    {QLocale::NorwegianNynorsk, QLocale::Norway, 0x0814},
    {QLocale::Polish, QLocale::AnyTerritory, 0x0015},
    {QLocale::Polish, QLocale::Poland, 0x0415},
    {QLocale::Portuguese, QLocale::AnyTerritory, 0x0016},
    {QLocale::Portuguese, QLocale::Brazil, 0x0416},
    {QLocale::Portuguese, QLocale::Portugal, 0x0816},
    {QLocale::Romanian, QLocale::AnyTerritory, 0x0018},
    {QLocale::Romanian, QLocale::Romania, 0x0418},
    {QLocale::Romanian, QLocale::Moldova, 0x0818},
    {QLocale::Russian, QLocale::AnyTerritory, 0x0019},
    {QLocale::Russian, QLocale::Russia, 0x0419},
    {QLocale::Russian, QLocale::Moldova, 0x0819},
    {QLocale::Croatian, QLocale::AnyTerritory, 0x001A},
    {QLocale::Croatian, QLocale::Croatia, 0x041A},
    {QLocale::Serbian, QLocale::AnyTerritory, 0x001A},
    {QLocale::Slovak, QLocale::AnyTerritory, 0x001B},
    {QLocale::Slovak, QLocale::Slovakia, 0x041B},
    {QLocale::Albanian, QLocale::AnyTerritory, 0x001C},
    {QLocale::Albanian, QLocale::Albania, 0x041C},
    {QLocale::Swedish, QLocale::AnyTerritory, 0x001D},
    {QLocale::Swedish, QLocale::Sweden, 0x041D},
    {QLocale::Swedish, QLocale::Finland, 0x081D},
    {QLocale::Thai, QLocale::AnyTerritory, 0x001E},
    {QLocale::Thai, QLocale::Thailand, 0x041E},
    {QLocale::Turkish, QLocale::AnyTerritory, 0x001F},
    {QLocale::Turkish, QLocale::Turkey, 0x041F},
    {QLocale::Urdu, QLocale::AnyTerritory, 0x0020},
    {QLocale::Urdu, QLocale::Pakistan, 0x0420},
    {QLocale::Indonesian, QLocale::AnyTerritory, 0x0021},
    {QLocale::Indonesian, QLocale::Indonesia, 0x0421},
    {QLocale::Ukrainian, QLocale::AnyTerritory, 0x0022},
    {QLocale::Ukrainian, QLocale::Ukraine, 0x0422},
    {QLocale::Belarusian, QLocale::AnyTerritory, 0x0023},
    {QLocale::Belarusian, QLocale::Belarus, 0x0423},
    {QLocale::Slovenian, QLocale::AnyTerritory, 0x0024},
    {QLocale::Slovenian, QLocale::Slovenia, 0x0424},
    {QLocale::Estonian, QLocale::AnyTerritory, 0x0025},
    {QLocale::Estonian, QLocale::Estonia, 0x0425},
    {QLocale::Latvian, QLocale::AnyTerritory, 0x0026},
    {QLocale::Latvian, QLocale::Latvia, 0x0426},
    {QLocale::Lithuanian, QLocale::AnyTerritory, 0x0027},
    {QLocale::Lithuanian, QLocale::Lithuania, 0x0427},
    {QLocale::Persian, QLocale::AnyTerritory, 0x0029},
    {QLocale::Persian, QLocale::Iran, 0x0429},
    {QLocale::Vietnamese, QLocale::AnyTerritory, 0x002A},
    {QLocale::Vietnamese, QLocale::Vietnam, 0x042A},
    {QLocale::Armenian, QLocale::AnyTerritory, 0x002B},
    {QLocale::Armenian, QLocale::Armenia, 0x042B},
    {QLocale::Basque, QLocale::AnyTerritory, 0x002D},
    {QLocale::Basque, QLocale::Spain, 0x042D},
    {QLocale::Macedonian, QLocale::AnyTerritory, 0x002F},
    {QLocale::Macedonian, QLocale::Macedonia, 0x042F},
    {QLocale::Afrikaans, QLocale::AnyTerritory, 0x0036},
    {QLocale::Afrikaans, QLocale::SouthAfrica, 0x0436},
    {QLocale::Georgian, QLocale::AnyTerritory, 0x0037},
    {QLocale::Georgian, QLocale::Georgia, 0x0437},
    {QLocale::Hindi, QLocale::AnyTerritory, 0x0039},
    {QLocale::Hindi, QLocale::India, 0x0439},
    {QLocale::Malay, QLocale::AnyTerritory, 0x003E},
    {QLocale::Malay, QLocale::Malaysia, 0x043E},
    {QLocale::Kazakh, QLocale::AnyTerritory, 0x003F},
    {QLocale::Kazakh, QLocale::Kazakhstan, 0x043F},
    {QLocale::Galician, QLocale::AnyTerritory, 0x0056},
    {QLocale::Galician, QLocale::Spain, 0x0456},
};

} // namespace

// Chooses by language first. The script matters only for languages written in more than one, and
// the territory only for Chinese when no script is given, so callers may pass AnyScript and
// AnyTerritory for the rest. The names have the same "windows-" form that codePageNameFor builds.
QByteArray ansiCodePageFor(QLocale::Language language, QLocale::Script script, QLocale::Territory territory)
{
    using L = QLocale;
    switch (language) {
    case L::Russian:
    case L::Ukrainian:
    case L::Belarusian:
    case L::Bulgarian:
    case L::Macedonian:
    case L::Kazakh:
    case L::Kyrgyz:
    case L::Tatar:
    case L::Mongolian:
    case L::Bashkir:
    case L::Tajik:
        return "windows-1251";
    case L::Serbian:
    case L::Bosnian:
        // Serbian and Bosnian use 1251 in Cyrillic and 1250 in Latin script.
        return script == L::LatinScript ? "windows-1250" : "windows-1251";
    // Only an explicit Cyrillic script selects 1251 here. AnyScript counts as not Cyrillic, the
    // reverse of Serbian and Bosnian above, where anything but an explicit Latin script gives
    // 1251.
    case L::Uzbek:
    case L::Azerbaijani:
        if (script == L::CyrillicScript)
            return "windows-1251";
        return language == L::Azerbaijani ? "windows-1254" : "windows-1252";
    case L::Polish:
    case L::Czech:
    case L::Slovak:
    case L::Hungarian:
    case L::Slovenian:
    case L::Croatian:
    case L::Romanian:
    case L::Albanian:
    case L::Turkmen:
    case L::LowerSorbian:
    case L::UpperSorbian:
        return "windows-1250";
    case L::Greek:
        return "windows-1253";
    case L::Turkish:
        return "windows-1254";
    case L::Hebrew:
    case L::Yiddish:
        return "windows-1255";
    case L::Arabic:
    case L::Persian:
    case L::Urdu:
    case L::Pashto:
    case L::Sindhi:
    case L::Uyghur:
        return "windows-1256";
    case L::Estonian:
    case L::Latvian:
    case L::Lithuanian:
        return "windows-1257";
    case L::Vietnamese:
        return "windows-1258";
    case L::Thai:
        return "windows-874";
    case L::Japanese:
        return "windows-932";
    // A stated script outranks the territory: Traditional gives 950 wherever it is used, and
    // Simplified gives 936 even for Hong Kong. With AnyScript the territory decides, so Taiwan
    // gives 950 and Singapore 936. Chinese with neither script nor territory ends at 936.
    case L::Chinese:
        if (script == L::TraditionalChineseScript
            || (script == L::AnyScript
                && (territory == L::Taiwan || territory == L::HongKong || territory == L::Macao)))
            return "windows-950";
        return "windows-936";
    case L::Korean:
        return "windows-949";
    // Every language without a case of its own lands here, German and QLocale::C among them, so
    // the result is never empty.
    default:
        return "windows-1252";
    }
}

// Turns a numeric code page into a converter name, for example 1251 into "windows-1251". The
// number is not checked against the code pages that exist, so a name from here may still be one
// that no converter knows.
QByteArray codePageNameFor(unsigned codePage)
{
    // 65001 is the Windows number for UTF-8, which goes by its own name and not by the "windows-"
    // pattern.
    if (codePage == 65001)
        return "UTF-8";
    return "windows-" + QByteArray::number(codePage);
}

QByteArray ansiCodePageName()
{
    // Tested on every call and ahead of the cached name, so an override takes effect even after
    // the system name has been worked out, and clearing it brings that name back. The override is
    // returned as it was given, without the converter check below.
    if (!overrideName().isEmpty())
        return overrideName();
    // The lambda runs once, on the first call that finds no override. Later calls reuse its
    // result, so a change of the system's code page while the program runs is not noticed.
    static const QByteArray systemName = [] {
        QByteArray name = systemAnsiCodePage();
        // A system that cannot convert it (a Qt without ICU) still keeps every
        // byte through Latin-1.
        if (!CodePageConverter(name).isValid())
            name = "ISO-8859-1";
        return name;
    }();
    return systemName;
}

// An empty name removes the override, and ansiCodePageName then returns to the system's code page.
void setAnsiCodePageName(const QByteArray &name)
{
    overrideName() = name;
}

// Gives the English name of the language, whatever language the user interface is in. The cases
// listed here have fixed texts that do not depend on the wording of the Qt in use; the others take
// Qt's own name.
QString windowsLanguageName(QLocale::Language language)
{
    switch (language) {
    // The C locale names no real language, so it is treated as English, which agrees with the
    // identifier windowsLanguageId gives for it.
    case QLocale::C:
        return QStringLiteral("English");
    case QLocale::NorwegianBokmal:
        return QStringLiteral("Norwegian");
    case QLocale::NorwegianNynorsk:
        return QStringLiteral("Norwegian (Nynorsk)");
    case QLocale::Slovenian:
        return QStringLiteral("Slovenian");
    case QLocale::Persian:
        return QStringLiteral("Persian");
    default:
        return QLocale::languageToString(language);
    }
}

// Looks for an exact match of language and territory, then falls back to the language's primary
// identifier, then to 0 for a language the table lacks. German with Austria gives 0x0C07; German
// with Belgium, which has no row, gives 0x0007.
quint16 windowsLanguageId(QLocale::Language language, QLocale::Territory territory)
{
    // The table has no row for the C locale, so without this test it would come out as 0. The
    // value is that of the English row for the United States.
    if (language == QLocale::C)
        return 0x0409;
    quint16 primaryAlone = 0;
    // The fallback row is only remembered and does not end the search, because a row for the exact
    // territory may still follow. The order of the rows therefore does not affect the result, as
    // long as no pair of language and territory appears twice with different identifiers.
    for (const LanguageId &row : kLanguageIds) {
        if (row.language != language)
            continue;
        // Because this test comes first, a caller that passes AnyTerritory never matches the
        // branch below and receives the primary identifier at the end: 0x0007 for German.
        if (row.territory == QLocale::AnyTerritory)
            primaryAlone = row.id;
        else if (row.territory == territory)
            return row.id;
    }
    return primaryAlone;
}

} // namespace ocm::files
