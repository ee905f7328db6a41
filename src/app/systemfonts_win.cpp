#include "app/systemfonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QList>
#include <QStringList>

#include "files/system/wine.h"

namespace ocm::app {

// Wine names Tahoma for every interface font when its prefix holds Wine's
// own Tahoma, and otherwise the alias "MS Shell Dlg", which its registry maps
// to that same missing Tahoma. GDI then lists no face under that name, and
// Qt falls back to the first face the system lists; on a Linux system that
// is often DejaVu Math TeX Gyre: a serif face without Cyrillic whose GDI
// line box is four times its size. A line edit centres that box and draws
// its text above the field, out of sight; the ink of a capital's accent
// rises above the line a label gets; Cyrillic comes from another face. Qt
// tries a family's substitutes only when the family itself has no face, so
// where Wine has Tahoma nothing changes. Windows itself names Segoe UI and
// is left alone, so that the program looks there as it always has.
void fitSystemFonts()
{
    if (!files::runningUnderWine())
        return;
    const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).families().value(0);
    if (family.isEmpty())
        return;
    // Sans faces that Wine or a Linux system commonly has, with both the
    // Latin and the Cyrillic letters of the shipped languages.
    QStringList faces;
    for (const char *face : {"Tahoma", "DejaVu Sans", "Liberation Sans", "Noto Sans", "Arial"}) {
        const QString name = QString::fromLatin1(face);
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(name);
        if (systems.contains(QFontDatabase::Latin) && systems.contains(QFontDatabase::Cyrillic))
            faces << name;
    }
    QFont::insertSubstitutions(family, faces);
}

} // namespace ocm::app
