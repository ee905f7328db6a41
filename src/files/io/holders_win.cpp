#include "files/io/holders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <qt_windows.h>

#include <algorithm>
#include <restartmanager.h>
#include <vector>

#include "files/system/processes_win_p.h"

namespace ocm::files {

namespace {

// A path as it can be compared with another: the file it names, with the
// letter case Windows ignores.
QString comparable(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical).toCaseFolded();
}

// The files the Restart Manager is asked about for `path`: the file itself,
// or the files in a folder, as many as it is sensible to ask about at once.
QStringList filesAskedAbout(const QString &path)
{
    constexpr int kMostFiles = 10000;
    const QFileInfo info(path);
    if (!info.isDir())
        return info.isFile() ? QStringList{info.absoluteFilePath()} : QStringList{};
    QStringList files;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext() && files.size() < kMostFiles)
        files.append(it.next());
    return files;
}

// The executables of the programs that hold one of `paths` open, as the
// Restart Manager names them; empty when it names none.
QStringList restartManagerHolders(const QStringList &paths)
{
    QStringList images;
    if (paths.isEmpty())
        return images;
    DWORD session = 0;
    WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
    if (::RmStartSession(&session, 0, key) != ERROR_SUCCESS)
        return images;
    // Registered a few hundred at a time, each call's names kept until the
    // session ends.
    constexpr qsizetype kPerCall = 256;
    bool registered = true;
    for (qsizetype from = 0; from < paths.size() && registered; from += kPerCall) {
        std::vector<std::wstring> names;
        for (qsizetype i = from; i < std::min(paths.size(), from + kPerCall); ++i)
            names.push_back(QDir::toNativeSeparators(QFileInfo(paths[i]).absoluteFilePath()).toStdWString());
        std::vector<LPCWSTR> files;
        for (const std::wstring &name : names)
            files.push_back(name.c_str());
        registered =
            ::RmRegisterResources(session, UINT(files.size()), files.data(), 0, nullptr, 0, nullptr) == ERROR_SUCCESS;
    }
    if (registered) {
        std::vector<RM_PROCESS_INFO> found(8);
        for (int attempt = 0; attempt < 3; ++attempt) {
            UINT needed = 0, count = UINT(found.size());
            DWORD reasons = 0;
            const DWORD result = ::RmGetList(session, &needed, &count, found.data(), &reasons);
            if (result == ERROR_MORE_DATA) {
                found.resize(needed + 4);
                continue;
            }
            if (result == ERROR_SUCCESS) {
                for (UINT i = 0; i < count; ++i) {
                    const QString image =
                        detail::executableOf(found[i].Process.dwProcessId, &found[i].Process.ProcessStartTime);
                    if (!image.isEmpty() && !images.contains(image))
                        images.append(image);
                }
            }
            break;
        }
    }
    ::RmEndSession(session);
    return images;
}

} // namespace

QStringList holdersOf(const QString &path)
{
    return restartManagerHolders(filesAskedAbout(path));
}

bool heldByOneOf(const FileError &error, const QStringList &programs)
{
    if (error.heldPath().isEmpty())
        return false;
    const QStringList images = error.holders().isEmpty() ? detail::runningExecutables() : error.holders();
    QStringList wanted;
    for (const QString &program : programs)
        wanted.append(comparable(program));
    for (const QString &image : images) {
        if (!image.isEmpty() && wanted.contains(comparable(image)))
            return true;
    }
    return false;
}

} // namespace ocm::files
