#include "platform/pathcase.h"

#include "platform/fileio.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

namespace ocm::platform {

namespace {

// `base` with a "/" after it when `relative` is to follow.
QString folderOf(const QString &base, const QString &relative)
{
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')) && !relative.isEmpty())
        return base + QLatin1Char('/');
    return base;
}

} // namespace

#if defined(Q_OS_WIN)

QString resolvePath(const QString &base, const QString &relative)
{
    return folderOf(base, relative) + relative;
}

#else

namespace {

// The entry of `folder` (ending with "/", or empty for the current folder)
// that `name` stands for, or an empty text when none matches.
QString matchingEntry(const QString &folder, const QString &name)
{
    if (pathOccupied(folder + name))
        return name;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    // Plain code-unit order: the same on every system and in every locale.
    std::sort(entries.begin(), entries.end());
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

} // namespace

QString resolvePath(const QString &base, const QString &relative)
{
    QString path = folderOf(base, relative);
    const QStringList parts = relative.split(QLatin1Char('/'));
    bool searching = true;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (i > 0)
            path += QLatin1Char('/');
        if (!searching || part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) {
            path += part;
            continue;
        }
        const QString found = matchingEntry(path, part);
        // Nothing below a missing entry can match either.
        searching = !found.isEmpty();
        path += searching ? found : part;
    }
    return path;
}

#endif

} // namespace ocm::platform
