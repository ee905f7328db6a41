// A save that is cut off at any instant leaves the file whole: a helper
// process saves a large file through the line list over and over, switching
// between two known contents, and is killed with SIGKILL at random instants.
// After every kill the file holds exactly one of the two contents.
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "files/text/linelist.h"
#include "support/sample.h"

using ocm::files::LineList;
using ocm::testsupport::readFile;
using ocm::testsupport::writeFile;

namespace {

// About 4 MB of short CR LF lines; every object has a "Visible false" line.
QByteArray contentA()
{
    QByteArray out;
    out.reserve(4 << 20);
    out += "# Objects saved over and over while being killed\r\n";
    for (int i = 1; out.size() < (4 << 20); ++i) {
        out += "\"Object " + QByteArray::number(i) + "\" \"Sol\"\r\n{\r\n\tRadius " + QByteArray::number(i % 90)
            + "\r\n\tVisible false\r\n}\r\n\r\n";
    }
    out += "# end\r\n";
    return out;
}

} // namespace

class TestCrashSafe : public QObject
{
    Q_OBJECT

private slots:
    void killedSaveLeavesOldOrNewFile()
    {
        const QByteArray a = contentA();
        const QByteArray b = QByteArray(a).replace("\tVisible false", "\tVisible true");
        QVERIFY(a.size() != b.size());
        // What the helper does is what the line list does in the program.
        LineList list = LineList::fromBytes(a, "windows-1252");
        for (qsizetype i = 0; i < list.count(); ++i) {
            if (list.line(i) == QLatin1String("\tVisible false"))
                list.setLine(i, QStringLiteral("\tVisible true"));
        }
        QCOMPARE(list.toBytes(), b);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Asteroid_Belt.ssc"));
        writeFile(path, a);

        QRandomGenerator *random = QRandomGenerator::global();
        const int kills = 40;
        int completedSaves = 0, foundA = 0, foundB = 0;
        for (int k = 0; k < kills; ++k) {
            QProcess helper;
            helper.setProgram(QStringLiteral(OCM_SAVE_LOOP));
            helper.setArguments({path});
            helper.start();
            QVERIFY2(helper.waitForStarted(10000), qPrintable(helper.errorString()));
            // Wait until the file is loaded, then let it save for a random while.
            while (!helper.canReadLine() && helper.state() == QProcess::Running)
                helper.waitForReadyRead(30000);
            QCOMPARE(helper.readLine().trimmed(), QByteArray("ready"));
            // Every other helper first completes a save, however slow the
            // disk, so that kills also land in the saves after one.
            if (k % 2 == 1) {
                while (!helper.canReadLine() && helper.state() == QProcess::Running)
                    helper.waitForReadyRead(30000);
                const QByteArray first = helper.readLine().trimmed();
                QCOMPARE(first, QByteArray("saved 1"));
                ++completedSaves;
            }
            QThread::msleep(2 + random->bounded(200));
            QCOMPARE(helper.state(), QProcess::Running);
            helper.kill();
            QVERIFY(helper.waitForFinished(10000));
            QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
            completedSaves += int(helper.readAllStandardOutput().count("saved "));

            // The file is one of the two, whole: never a mix, never cut short,
            // never an empty file, whatever temporary file was left beside it.
            const QFileInfo info(path);
            QVERIFY(info.isFile() && !info.isSymLink());
            const QByteArray now = readFile(path);
            if (now == a)
                ++foundA;
            else if (now == b)
                ++foundB;
            else
                QFAIL(qPrintable(QStringLiteral("after kill %1 the file holds %2 bytes that are neither content")
                                     .arg(k + 1)
                                     .arg(now.size())));
            // The line list reads it back as it was saved.
            QCOMPARE(LineList::load(path).toBytes(), now);
        }
        // A kill may leave the half-written temporary file of the save it cut
        // off; it lies under another name, and the next helper's loads and
        // saves were not disturbed by it.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files);
        QVERIFY(left.contains(QStringLiteral("Asteroid_Belt.ssc")));
        qInfo("%d kills: %d saves completed, file found old %d and new %d times, %lld temporary files left", kills,
              completedSaves, foundA, foundB, qlonglong(left.size() - 1));
        // Saves did run between the kills, so the kills did land around them.
        QVERIFY(completedSaves > 0);
    }
};

QTEST_GUILESS_MAIN(TestCrashSafe)
#include "tst_crashsafe.moc"
