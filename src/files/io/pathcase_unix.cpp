#include "files/io/pathcase.h"

#include <QDir>
#include <QHash>
#include <QStringList>

#include "files/io/fileio.h"
#include "files/io/pathcase_p.h"

namespace ocm::files {

namespace {

// The cache of the PathScan scopes alive on this thread: the entry each
// folder + name resolves to (empty when none).
struct ScanMemory
{
    int depth = 0;
    QHash<QString, QString> found;
    QHash<QString, QStringList> listings;
    QHash<QString, bool> whole; // folder + relative path: there by exactly its name
};

thread_local ScanMemory scanMemory;

// The entry of `folder` (ending with "/", or empty for the current folder)
// that `name` resolves to, or an empty text when none matches.
QString lookUpEntry(const QString &folder, const QString &name)
{
    if (pathOccupied(folder + name))
        return name;
    const auto list = [&] {
        return QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    };
    QStringList entries;
    if (scanMemory.depth == 0) {
        entries = list();
    } else {
        auto listed = scanMemory.listings.find(folder);
        if (listed == scanMemory.listings.end())
            listed = scanMemory.listings.insert(folder, list());
        entries = *listed;
    }
    // The first match in plain code-unit order: the same on every system and
    // in every locale.
    QString first;
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (first.isNull() || entry < first))
            first = entry;
    }
    return first;
}

QString matchingEntry(const QString &folder, const QString &name)
{
    if (scanMemory.depth == 0)
        return lookUpEntry(folder, name);
    const QString key = folder + QChar(0) + name;
    const auto known = scanMemory.found.constFind(key);
    if (known != scanMemory.found.constEnd())
        return *known;
    const QString entry = lookUpEntry(folder, name);
    scanMemory.found.insert(key, entry);
    return entry;
}

} // namespace

PathScan::PathScan()
{
    ++scanMemory.depth;
}

PathScan::~PathScan()
{
    if (--scanMemory.depth == 0) {
        scanMemory.found.clear();
        scanMemory.listings.clear();
        scanMemory.whole.clear();
    }
}

namespace {

// A path whose every component is there by exactly its name names itself:
// one check of the whole path then replaces a check of each component.
bool namesItself(const QString &folder, const QString &relative)
{
    if (relative.isEmpty())
        return false;
    for (const QStringView part : QStringView(relative).split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    if (scanMemory.depth == 0)
        return pathOccupied(folder + relative);
    const QString key = folder + QChar(0) + relative;
    const auto known = scanMemory.whole.constFind(key);
    if (known != scanMemory.whole.constEnd())
        return *known;
    const bool there = pathOccupied(folder + relative);
    scanMemory.whole.insert(key, there);
    return there;
}

} // namespace

QString detail::resolveBelow(const QString &folder, const QString &relative)
{
    QString path = folder;
    if (namesItself(path, relative))
        return path + relative;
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

} // namespace ocm::files
