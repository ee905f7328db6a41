/*
 * Filters a folder listing by name, asking for hidden entries because QDir otherwise leaves dot
 * files out; subfolders count too.
 */
#include "support/hostile.h"

#include <QDir>
#include <QFile>

namespace ocm::testsupport {

QStringList hiddenEntries(const QString &dir)
{
    QStringList out;
    for (const QString &name :
         QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name.startsWith(QLatin1Char('.')))
            out.append(name);
    }
    return out;
}

} // namespace ocm::testsupport
