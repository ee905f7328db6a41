#include "files/text/systemlocale.h"

#include <qt_windows.h>

#include <iterator>

namespace ocm::files {

QByteArray systemAnsiCodePage()
{
    return codePageNameFor(::GetACP());
}

QString systemLanguageName()
{
    // The system default locale's language, in English, as Windows names it.
    wchar_t buffer[510];
    const int n = ::GetLocaleInfoW(::GetSystemDefaultLCID(), LOCALE_SENGLANGUAGE, buffer, int(std::size(buffer)));
    if (n > 1)
        return QString::fromWCharArray(buffer, n - 1); // without the terminating zero
    return windowsLanguageName(QLocale::system().language());
}

quint16 userLanguageId()
{
    return quint16(::GetUserDefaultUILanguage());
}

} // namespace ocm::files
