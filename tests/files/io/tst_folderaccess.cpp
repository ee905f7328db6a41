// What this process may do in a folder, asked of the system without writing
// anything: the answer is the one a new file there meets, and the folder is
// left as it was, its modification time too (backup and sync tools watch
// it).
//
// Root may write to any folder, and so may Wine run by root: there a
// read-only folder is writable, as a write finds, and
// files.tst_folderaccess.ordinary_user runs the same cases as an ordinary
// user, who is refused.
#include <QDirIterator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <optional>

#include "files/io/folderprobe.h"
#include "support/hostile.h"
#include "support/sample.h"

using namespace ocm::files;
using namespace ocm::testsupport;

namespace {

// What a new file in `folder` meets: the system's reason, or nothing when
// it is made (and removed again).
QString writeReason(const QString &folder)
{
    QFile file(folder + QStringLiteral("/made-by-the-test"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return file.errorString();
    file.close();
    file.remove();
    return {};
}

// Every entry below `dir`, `dir` itself included, with its modification
// time and, for a file, its bytes.
QMap<QString, QString> tree(const QString &dir)
{
    QMap<QString, QString> entries;
    const auto note = [&](const QFileInfo &info) {
        entries.insert(QDir(dir).relativeFilePath(info.filePath()),
                       info.lastModified().toString(Qt::ISODateWithMs)
                           + (info.isDir() ? QStringLiteral(" folder") : QString::fromUtf8(readFile(info.filePath()))));
    };
    note(QFileInfo(dir));
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        note(it.fileInfo());
    }
    return entries;
}

// The system's clock moves on in steps: after this wait, a folder changed
// now gets another modification time than it was made with.
void letTheClockMove()
{
    QThread::msleep(50);
}

} // namespace

class TestFolderAccess : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithAWrite_data();
    void agreesWithAWrite();
    void fileInTheFolderPlace();
};

void TestFolderAccess::agreesWithAWrite_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("made");

    QTest::newRow("plain folder") << "Orrerium"
                                  << "plain";
    // The form the VirtualStore passes it in.
    QTest::newRow("with a slash after it") << "Orrerium/"
                                           << "plain";
    QTest::newRow("read-only folder") << "Orrerium"
                                      << "read-only";
    QTest::newRow("folder no one may change") << "Orrerium"
                                              << "unwritable";
    QTest::newRow("missing folder") << "Missing"
                                    << "plain";
    QTest::newRow("below a missing folder") << "Missing/Orrerium"
                                            << "plain";
}

void TestFolderAccess::agreesWithAWrite()
{
    QFETCH(QString, folder);
    QFETCH(QString, made);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString install = dir.filePath(QStringLiteral("Orrerium"));
    writeFile(install + QStringLiteral("/orrerium.cfg"), "Orbit 100\n");
    QVERIFY(QDir().mkpath(install + QStringLiteral("/extras")));
    std::optional<UnwritableFolder> locked;
    if (made == QLatin1String("read-only")) {
        QVERIFY(setReadOnly({install}, true));
    } else if (made == QLatin1String("unwritable")) {
        locked.emplace(install);
        if (!locked->made())
            QSKIP("No folder can be made unwritable here (real Windows, or chattr refused)");
    }
    const auto restore = qScopeGuard([&] {
        if (made == QLatin1String("read-only"))
            setReadOnly({install}, false);
    });
    const QString path = dir.filePath(folder);
    const QMap<QString, QString> before = tree(dir.path());
    letTheClockMove();

    const FolderAccess access = folderAccess(path);
    QCOMPARE(tree(dir.path()), before);

    const QString reason = writeReason(path);
    QCOMPARE(access.writable, reason.isEmpty());
    QCOMPARE(access.reason, reason);
    QVERIFY(!access.administratorMayChange);
}

// A file where the folder should be takes no entries; the file is left as
// it was.
void TestFolderAccess::fileInTheFolderPlace()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Orrerium"));
    writeFile(file, "not a folder\n");
    const QMap<QString, QString> before = tree(dir.path());
    letTheClockMove();

    const FolderAccess access = folderAccess(file);
    QVERIFY(!access.writable);
    QVERIFY(!access.reason.isEmpty());
    QVERIFY(!access.administratorMayChange);
    QCOMPARE(tree(dir.path()), before);
    QVERIFY(!writeReason(file).isEmpty());
}

QTEST_GUILESS_MAIN(TestFolderAccess)
#include "tst_folderaccess.moc"
