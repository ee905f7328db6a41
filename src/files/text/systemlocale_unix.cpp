#include "files/text/systemlocale.h"

namespace ocm::files {

// Windows chooses the ANSI code page from the system locale; so does this.
QByteArray systemAnsiCodePage()
{
    const QLocale locale = QLocale::system();
    return ansiCodePageFor(locale.language(), locale.script(), locale.territory());
}

QString systemLanguageName()
{
    return windowsLanguageName(QLocale::system().language());
}

quint16 userLanguageId()
{
    const QLocale locale = QLocale::system();
    return windowsLanguageId(locale.language(), locale.territory());
}

} // namespace ocm::files
