// The checked file path on what only Windows has: files that another program
// holds open, the read-only attribute, and paths the old calls cannot reach.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <qt_windows.h>

#include <thread>

#include "files/errors.h"
#include "files/io/fileio.h"
#include "files/io/holders.h"
#include "files/undo/changeset.h"
#include "support/holder.h"
#include "support/hostile.h"
#include "support/sample.h"

using namespace ocm;
using namespace ocm::files;
using namespace ocm::testsupport;

namespace {

// Opens `path` the way another program may: with `share` alone for others.
HANDLE openShared(const QString &path, DWORD share)
{
    return ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ, share, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

QString writeError(const QString &path, const QByteArray &bytes)
{
    try {
        writeFileAtomically(path, bytes);
    } catch (const FileError &e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestFileIoWin : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void heldOpenFileIsNotReplaced_data();
    void heldOpenFileIsNotReplaced();
    void briefSharingViolationIsWaitedOut();
    void holderIsNamed_data();
    void holderIsNamed();
    void replaceKeepsTheOldFilesAttributes_data();
    void replaceKeepsTheOldFilesAttributes();
    void readOnlyFileIsRefused();
    void awkwardPaths_data();
    void awkwardPaths();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileIoWin::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFileIoWin::heldOpenFileIsNotReplaced_data()
{
    QTest::addColumn<uint>("share");
    QTest::newRow("not shared at all") << uint(0);
    QTest::newRow("shared for reading and writing") << uint(FILE_SHARE_READ | FILE_SHARE_WRITE);
}

// Another program holds the file open without letting it be replaced: the
// write waits a moment, then names the file and says it is in use; the file
// and its folder are as they were.
void TestFileIoWin::heldOpenFileIsNotReplaced()
{
    QFETCH(uint, share);
    const QString file = path(QStringLiteral("orrerium.cfg"));
    writeFile(file, "old\r\n");
    const HANDLE held = openShared(file, DWORD(share));
    QVERIFY(held != INVALID_HANDLE_VALUE);
    const QString message = writeError(file, "new\r\n");
    ::CloseHandle(held);
    QCOMPARE(message,
             QStringLiteral("Cannot create file \"%1\". The file is in use by another program.")
                 .arg(QDir::toNativeSeparators(file)));
    QCOMPARE(readFile(file), QByteArray("old\r\n"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("orrerium.cfg")});
}

// A virus scanner or an indexer that has the file open for a moment is waited
// for: the write goes through once it lets go.
void TestFileIoWin::briefSharingViolationIsWaitedOut()
{
    const QString file = path(QStringLiteral("orrerium.cfg"));
    writeFile(file, "old\r\n");
    const HANDLE held = openShared(file, FILE_SHARE_READ);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    std::thread scanner([held] {
        ::Sleep(200);
        ::CloseHandle(held);
    });
    const QString message = writeError(file, "new\r\n");
    scanner.join();
    QCOMPARE(message, QString());
    QCOMPARE(readFile(file), QByteArray("new\r\n"));
}

void TestFileIoWin::holderIsNamed_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("simulator");
    for (bool folder : {false, true}) {
        const char *what = folder ? "folder" : "file";
        QTest::addRow("%s held by the simulator", what) << folder << QStringLiteral("sim/orrerium.exe") << true;
        QTest::addRow("%s held by the educational edition", what)
            << folder << QStringLiteral("sim/orrerium161-ED.exe") << true;
        QTest::addRow("%s held by another program", what) << folder << QStringLiteral("sim/scanner.exe") << false;
        QTest::addRow("%s held by a simulator elsewhere", what)
            << folder << QStringLiteral("other/orrerium.exe") << false;
    }
}

// A file that another program keeps from being replaced, or a folder from
// being moved, makes an error that names it as held, and the program that
// holds it is told apart from others by where it runs from.
void TestFileIoWin::holderIsNamed()
{
    QFETCH(bool, folder);
    QFETCH(QString, holder);
    QFETCH(bool, simulator);
    QVERIFY(QDir().mkpath(path(QStringLiteral("sim/extras/addon"))) && QDir().mkpath(path(QStringLiteral("sim/temp")))
            && QDir().mkpath(path(QStringLiteral("other"))));
    const QString file = path(QStringLiteral("sim/orrerium.cfg"));
    writeFile(file, "old\r\n");
    const QString held = folder ? path(QStringLiteral("sim/extras/addon")) : file;
    const HeldOpen program(QStringLiteral(OCM_HOLD_FILE), path(holder), held);
    QVERIFY(program.holding());

    const QStringList simulators{path(QStringLiteral("sim/orrerium.exe")),
                                 path(QStringLiteral("sim/orrerium161-ED.exe"))};
    try {
        if (folder) {
            ChangeSet move;
            move.moveFolder(held, path(QStringLiteral("sim/temp/addon")), QStringLiteral("Add-on"));
            apply(move);
        } else {
            writeFileAtomically(file, QByteArray("new\r\n"));
        }
        QFAIL("the held file or folder was changed");
    } catch (const FileError &e) {
        QCOMPARE(e.heldPath(), held);
        QCOMPARE(heldByOneOf(e, simulators), simulator);
        if (!folder)
            QCOMPARE(e.withReason(QStringLiteral("Close it.")).message(),
                     QStringLiteral("Cannot create file \"%1\". Close it.").arg(QDir::toNativeSeparators(file)));
    }
    QVERIFY(QFileInfo(held).exists());
    QCOMPARE(readFile(file), QByteArray("old\r\n"));
}

void TestFileIoWin::replaceKeepsTheOldFilesAttributes_data()
{
    QTest::addColumn<uint>("attributes");
    QTest::newRow("hidden") << uint(FILE_ATTRIBUTE_HIDDEN);
    QTest::newRow("hidden and system") << uint(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

// A save replaces the file in place: it keeps the attributes the old file
// had, where a move would give it the temporary file's; nothing else is left
// in the folder.
void TestFileIoWin::replaceKeepsTheOldFilesAttributes()
{
    QFETCH(uint, attributes);
    const QString file = path(QStringLiteral("orrerium.cfg"));
    writeFile(file, "old\r\n");
    const std::wstring native = QDir::toNativeSeparators(file).toStdWString();
    QVERIFY(::SetFileAttributesW(native.c_str(), DWORD(attributes)));

    const QString message = writeError(file, "new\r\n");
    WIN32_FILE_ATTRIBUTE_DATA after = {};
    QVERIFY(::GetFileAttributesExW(native.c_str(), GetFileExInfoStandard, &after));
    ::SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_NORMAL);
    QCOMPARE(message, QString());
    QCOMPARE(readFile(file), QByteArray("new\r\n"));
    // Windows marks a written file for backup (the archive bit) either way.
    QCOMPARE(after.dwFileAttributes & ~DWORD(FILE_ATTRIBUTE_ARCHIVE), DWORD(attributes));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("orrerium.cfg")});
}

// The read-only attribute keeps the file as it is: the write is refused with
// that reason and the attribute stays.
void TestFileIoWin::readOnlyFileIsRefused()
{
    const QString file = path(QStringLiteral("config.lua"));
    writeFile(file, "old\r\n");
    const std::wstring native = QDir::toNativeSeparators(file).toStdWString();
    QVERIFY(::SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_READONLY));
    const QString message = writeError(file, "new\r\n");
    const DWORD attributes = ::GetFileAttributesW(native.c_str());
    ::SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_NORMAL);
    QCOMPARE(message,
             QStringLiteral("Cannot create file \"%1\". The file is read-only.").arg(QDir::toNativeSeparators(file)));
    QVERIFY(attributes & FILE_ATTRIBUTE_READONLY);
    QCOMPARE(readFile(file), QByteArray("old\r\n"));
}

void TestFileIoWin::awkwardPaths_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("Cyrillic") << QStringLiteral("Игры/Orrerium");
    // Past the 260 characters that the old calls reach.
    QString deep;
    while (deep.size() < 300)
        deep += QStringLiteral("Orrerium installation copy/");
    QTest::newRow("over 260 characters") << deep + QStringLiteral("Orrerium");
}

// A new file is made, replaced and read back, and an identical write leaves
// it alone, wherever the installation lies.
void TestFileIoWin::awkwardPaths()
{
    QFETCH(QString, folder);
    const QString dir = path(folder);
    QVERIFY(QDir().mkpath(dir));
    const QString file = dir + QStringLiteral("/orrerium.cfg");
    QVERIFY(file.size() > 260 || folder.startsWith(QStringLiteral("Игры")));

    QVERIFY(writeFileAtomically(file, QByteArray("old\r\n")));
    QVERIFY(isRegularFile(file));
    QVERIFY(writeFileAtomically(file, QByteArray("new\r\n")));
    QCOMPARE(readWholeFile(file), QByteArray("new\r\n"));
    const QByteArray identity = fileIdentity(file);
    QVERIFY(!writeFileAtomically(file, QByteArray("new\r\n")));
    QCOMPARE(fileIdentity(file), identity);
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("orrerium.cfg")});
}

QTEST_GUILESS_MAIN(TestFileIoWin)
#include "tst_fileio_win.moc"
