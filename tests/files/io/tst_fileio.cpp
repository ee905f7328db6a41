// The checked file path and the change-set applier, on real files: a full
// disk, special files where files should be, failing calls, identical bytes,
// and a change set whose targets fail their check. What only one kind of
// system has is in tst_fileio_unix.cpp and tst_fileio_win.cpp.
#include <QDir>
#include <QOperatingSystemVersion>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include "files/errors.h"
#include "files/faults.h"
#include "files/io/fileio.h"
#include "files/undo/changeset.h"
#include "support/hostile.h"
#include "support/sample.h"

using namespace ocm;
using namespace ocm::files;
using namespace ocm::testsupport;

class TestFileIo : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void readRefuses_data();
    void readRefuses();
    void writeRefusesSpecialTargets_data();
    void writeRefusesSpecialTargets();
    void everyCallFailedLeavesOldOrNewFile_data();
    void everyCallFailedLeavesOldOrNewFile();
    void identicalBytesLeaveFileAlone_data();
    void identicalBytesLeaveFileAlone();

    void applyChecksEveryTargetFirst();
    void applyReportsFailedMoves();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileIo::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFileIo::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    QTest::newRow("small file, nothing fits") << 100 << 0;
    QTest::newRow("small file, part fits") << 100 << 10;
    QTest::newRow("large file, in pieces") << (4 << 20) << (1 << 20);
}

void TestFileIo::fullDiskKeepsOldFile()
{
    QFETCH(int, size);
    QFETCH(int, limit);
    const QString file = path(QStringLiteral("orrerium.cfg"));
    const QByteArray old("old contents\r\n");
    writeFile(file, old);

    const QByteArray bytes(size, 'x');
    if (!FileSizeLimit::supported())
        QSKIP("Windows cannot limit the size of a process's files; failed writes are tested by fault points");
    QString message;
    {
        const FileSizeLimit full{qint64(limit)};
        try {
            // The producer hands over 64 KiB at a time, as the line list does in pieces.
            qsizetype given = 0;
            writeFileAtomically(file, [&](QByteArray &piece) {
                const qsizetype n = std::min<qsizetype>(64 << 10, bytes.size() - given);
                piece = bytes.mid(given, n);
                given += n;
                return given == bytes.size();
            });
        } catch (const FileError &e) {
            message = e.message();
        }
    }
    QVERIFY2(message.contains(QDir::toNativeSeparators(file)), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("File too large")), qPrintable(message));
    QCOMPARE(readFile(file), old);
    QCOMPARE(hiddenEntries(m_dir->path()), QStringList());
}

void TestFileIo::readRefuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << "fifo"
                                << "It is not a regular file.";
    QTest::newRow("link to /dev/zero") << "zero"
                                       << "It is not a regular file.";
    QTest::newRow("folder") << "folder"
                            << "It is a folder, not a file.";
    QTest::newRow("missing") << "missing" << missingFileReason();
    QTest::newRow("over 1 GiB") << "huge"
                                << "The file is larger than 1024 MiB.";
}

void TestFileIo::readRefuses()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString file = path(QStringLiteral("config.lua"));
    if (kind == QLatin1String("fifo")) {
        if (!makeFifo(file))
            QSKIP("Windows has no named pipes in folders");
    } else if (kind == QLatin1String("zero")) {
        if (!makeDeviceLink(file))
            QSKIP("Windows has no devices in folders");
    } else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(file));
    else if (kind == QLatin1String("huge")) {
        QFile sparse(file);
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        QVERIFY(sparse.resize(kMaxFileSize + 1));
    }

    QCOMPARE(isRegularFile(file), kind == QLatin1String("huge"));
    // Neither blocks on the pipe nor reads the device until memory runs out.
    try {
        readWholeFile(file);
        QFAIL("read");
    } catch (const FileError &e) {
        QCOMPARE(e.message(),
                 QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(file), reason));
    }
    QVERIFY_THROWS_EXCEPTION(FileError, InputFile{file});
}

void TestFileIo::writeRefusesSpecialTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("no such folder") << "nofolder";
}

void TestFileIo::writeRefusesSpecialTargets()
{
    QFETCH(QString, kind);
    QString file = path(QStringLiteral("settings.cfg"));
    if (kind == QLatin1String("fifo")) {
        if (!makeFifo(file))
            QSKIP("Windows has no named pipes in folders");
    } else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(file));
    else
        file = path(QStringLiteral("missing/settings.cfg"));

    QVERIFY_THROWS_EXCEPTION(FileError, checkWritable(file));
    QVERIFY_THROWS_EXCEPTION(FileError, writeFileAtomically(file, QByteArray("[Main]\r\n")));
    // The special file is still what it was; nothing was left beside it.
    if (kind == QLatin1String("fifo"))
        QVERIFY(QFileInfo::exists(file) && !QFileInfo(file).isFile() && !QFileInfo(file).isDir());
    QCOMPARE(hiddenEntries(m_dir->path()), QStringList());
}

void TestFileIo::everyCallFailedLeavesOldOrNewFile_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("someSucceed");
    // EIO fails the write wherever it comes. EOPNOTSUPP at the making of the
    // temporary file is a file system without unnamed files: the write then
    // goes through a hidden named file and succeeds.
    QTest::newRow("EIO") << EIO << false;
    // A full disk, wherever it shows.
    QTest::newRow("ENOSPC") << ENOSPC << false;
    // Windows has no unnamed files: the first failure fails the write there.
    const bool windows = QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows;
    QTest::newRow("EOPNOTSUPP") << EOPNOTSUPP << !windows;
}

// Each file call of a write failed in turn: the write throws and leaves the
// old file, or succeeds and leaves the new one; either way nothing else is
// left in the folder. The bytes are marked as differing, so that no call goes
// to comparing them with the old file (a compare that fails only means the
// file is written).
void TestFileIo::everyCallFailedLeavesOldOrNewFile()
{
    QFETCH(int, error);
    QFETCH(bool, someSucceed);
    const QString file = path(QStringLiteral("mir.ssc"));
    const QByteArray old("Ending \"2001\"\r\n");
    const QByteArray now("#Ending \"2001\"\r\n");
    const auto restore = qScopeGuard([] { faults::disarm(); });

    writeFile(file, old);
    faults::arm(0, 0);
    writeFileAtomically(file, Producer::of(now).markDiffers());
    const qint64 calls = faults::calls();
    QVERIFY(calls > 0);

    int succeeded = 0;
    for (qint64 n = 1; n <= calls; ++n) {
        writeFile(file, old);
        faults::arm(n, error);
        bool ok = true;
        try {
            writeFileAtomically(file, Producer::of(now).markDiffers());
        } catch (const FileError &) {
            ok = false;
        }
        faults::disarm();
        succeeded += ok;
        QCOMPARE(readFile(file), ok ? now : old);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("mir.ssc")});
    }
    QCOMPARE(succeeded > 0, someSucceed);
}

void TestFileIo::identicalBytesLeaveFileAlone_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("markedDiffering");
    QTest::addColumn<bool>("replaced");

    const QByteArray old = "Ending \"2001\"\r\n";
    QTest::newRow("same bytes") << old << false << false;
    QTest::newRow("same bytes, marked as differing") << old << true << true;
    QTest::newRow("a longer file") << old + "x" << false << true;
    QTest::newRow("its beginning") << old.left(6) << false << true;
    QTest::newRow("changed bytes, marked") << QByteArray("#") + old << true << true;
}

// A write of exactly the bytes a file holds leaves it as it is (the same
// file, not a copy), unless its producer says they differ; either way the
// bytes are right and no temporary file is left in the folder.
void TestFileIo::identicalBytesLeaveFileAlone()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, markedDiffering);
    QFETCH(bool, replaced);

    const QString file = path(QStringLiteral("mir.ssc"));
    writeFile(file, "Ending \"2001\"\r\n");
    const QByteArray before = fileIdentity(file);
    QVERIFY(!before.isEmpty());

    // Given in two pieces, so that a compare has to carry over between them.
    int piece = 0;
    Producer produce([&](QByteArray &out) {
        out += piece++ == 0 ? bytes.left(3) : bytes.mid(3);
        return piece == 2;
    });
    QCOMPARE(writeFileAtomically(file, produce.markDiffers(markedDiffering)), replaced);

    QCOMPARE(fileIdentity(file) != before, replaced);
    QCOMPARE(readFile(file), bytes);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("mir.ssc")});
}

void TestFileIo::applyChecksEveryTargetFirst()
{
    const QString first = path(QStringLiteral("orrerium.cfg"));
    const QString second = path(QStringLiteral("config.lua"));
    writeFile(first, "old\r\n");
    // A pipe where the file should be, or a folder where there are no pipes.
    QVERIFY(makeFifo(second) || QDir().mkpath(second));
    QVERIFY(QDir().mkpath(path(QStringLiteral("extras/Oort_Cloud"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("temp"))));

    ChangeSet changes;
    changes.writeFile(first, QByteArray("new\r\n"));
    changes.moveFolder(path(QStringLiteral("extras/Oort_Cloud")), path(QStringLiteral("temp/Oort_Cloud")),
                       QStringLiteral("Oort Cloud"));
    changes.writeFile(second, QByteArray("x\r\n"));
    try {
        apply(changes);
        QFAIL("applied");
    } catch (const FileError &e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(second)), qPrintable(e.message()));
    }
    QCOMPARE(readFile(first), QByteArray("old\r\n"));
    QVERIFY(QFileInfo(path(QStringLiteral("extras/Oort_Cloud"))).isDir());
}

void TestFileIo::applyReportsFailedMoves()
{
    for (const char *folder : {"extras/Oort_Cloud", "temp/Oort_Cloud", "extras/Kuiper_Belt", "extras/iovolcanoes"})
        QVERIFY(QDir().mkpath(path(QLatin1String(folder))));
    writeFile(path(QStringLiteral("extras/Oort_Cloud/origin.txt")), "extras");
    writeFile(path(QStringLiteral("temp/Oort_Cloud/origin.txt")), "temp");

    ChangeSet changes;
    changes.moveFolder(path(QStringLiteral("extras/Oort_Cloud")), path(QStringLiteral("temp/Oort_Cloud")),
                       QStringLiteral("Oort Cloud"));
    changes.moveFolder(path(QStringLiteral("extras/Kuiper_Belt")), path(QStringLiteral("temp/Kuiper_Belt")),
                       QStringLiteral("Kuiper Belt"));
    changes.moveFolder(path(QStringLiteral("temp/Space Lift")), path(QStringLiteral("extras/Space Lift")),
                       QStringLiteral("Space lift")); // nothing to move: not reported
    changes.moveFolder(path(QStringLiteral("extras/iovolcanoes")), path(QStringLiteral("parked/iovolcanoes")),
                       QStringLiteral("Io 3D volcanoes"));
    const ApplyResult result = apply(changes);

    QCOMPARE(result.failedMoves.size(), size_t(2));
    QCOMPARE(result.failedMoves[0].name, QStringLiteral("Oort Cloud"));
    QCOMPARE(result.failedMoves[0].reason.english(), QStringLiteral("a folder of that name is already in temp"));
    QCOMPARE(result.failedMoves[1].name, QStringLiteral("Io 3D volcanoes"));
    QCOMPARE(result.failedMoves[1].reason.english(), QStringLiteral("the folder parked does not exist"));
    // Nothing was merged or replaced.
    QCOMPARE(readFile(path(QStringLiteral("temp/Oort_Cloud/origin.txt"))), QByteArray("temp"));
    QCOMPARE(readFile(path(QStringLiteral("extras/Oort_Cloud/origin.txt"))), QByteArray("extras"));
    QVERIFY(QFileInfo(path(QStringLiteral("temp/Kuiper_Belt"))).isDir());
}

QTEST_GUILESS_MAIN(TestFileIo)
#include "tst_fileio.moc"
