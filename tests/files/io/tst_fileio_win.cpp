// The checked file path on what only Windows has: files that another program
// holds open, the read-only attribute, and paths the old calls cannot reach.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <qt_windows.h>

#include <thread>

#include "files/errors.h"
#include "files/io/fileio.h"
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
