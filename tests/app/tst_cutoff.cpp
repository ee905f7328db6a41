// An import cut off at any instant (the program killed) is put back at the
// next start: the installation is then wholly as before the import or wholly
// as after it. And two copies of the program never change an installation at
// the same time.
#include "ui_tmainform.h"

#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "app/actionlock.h"
#include "support/formharness.h"
#include "support/sample.h"
#include "support/sample_lua.h"
#include "support/treecompare.h"

using namespace ocm;
using namespace ocm::testsupport;

namespace {

using Tree = QMap<QString, QByteArray>;

// Copies the tree below `from` to `to`.
void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QDir().mkpath(to);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// The snapshot folders whose action never completed.
QStringList runningSnapshots(const QString &dir)
{
    QStringList running;
    QDirIterator it(dir + QStringLiteral("/manager/backups"), {QStringLiteral("manifest.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (readFile(path).contains("status\trunning"))
            running << path;
    }
    return running;
}

// Starts the import tool; returns once it is about to import.
bool startImport(QProcess &tool, const QString &dir, const QString &settings)
{
    tool.setProgram(QStringLiteral(OCM_IMPORT_ONCE));
    tool.setArguments({dir, settings});
    tool.start();
    if (!tool.waitForStarted(10000))
        return false;
    while (!tool.canReadLine() && tool.state() == QProcess::Running)
        tool.waitForReadyRead(30000);
    return tool.readLine().trimmed() == "importing";
}

} // namespace

class TestCutOff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedImportIsPutBackAtStart();
    void secondCopyWaitsThenSaysSo();
    void twoCopiesImportingAtOnce();

private:
    QTemporaryDir m_work;
    QString m_template; // the installation before the import
    QString m_settings; // a settings file that changes all three tabs
    Tree m_before;
    Tree m_after;
    qint64 m_importMs = 0;
};

void TestCutOff::initTestCase()
{
    QVERIFY(m_work.isValid());
    m_template = m_work.filePath(QStringLiteral("template"));
    // Large enough to take a while: every add-on and catalogue, and an
    // asteroid belt of 16 MiB.
    makeWholeInstallation(m_template);
    QByteArray belt = sampleAsteroidBelt(false);
    while (belt.size() < (16 << 20))
        belt += sampleAsteroidBelt(false);
    writeFile(asteroidBeltFile(m_template, 2), belt);

    // Other settings for all three tabs, exported from a window on a copy.
    const QString scratch = m_work.filePath(QStringLiteral("scratch"));
    copyTree(m_template, scratch);
    {
        FormHarness h(scratch);
        h.show();
        h.ui()->Edit2->setText(QStringLiteral("250"));
        for (QCheckBox *box : {h.ui()->CheckBox1, h.ui()->CheckBox2, h.ui()->CheckBox17, h.ui()->CheckBox9,
                               h.ui()->CheckBox24, h.ui()->CheckBox47, h.ui()->CheckBox63, h.ui()->CheckBox5})
            box->setChecked(!box->isChecked());
        m_settings = m_work.filePath(QStringLiteral("other.cfg"));
        h.seam.fileAnswers = {m_settings};
        h.form->Button4Click();
    }
    m_before = snapshot(m_template);

    // What the whole import leaves.
    const QString done = m_work.filePath(QStringLiteral("done"));
    copyTree(m_template, done);
    QProcess tool;
    QVERIFY(startImport(tool, done, m_settings));
    QElapsedTimer took;
    took.start();
    QVERIFY(tool.waitForFinished(60000));
    m_importMs = took.elapsed();
    QVERIFY2(tool.readAll().contains("Settings were imported successfully!"), "the import did not succeed");
    m_after = snapshot(done);
    QVERIFY(m_after != m_before);
    qInfo("one import takes %lld ms", m_importMs);
}

void TestCutOff::killedImportIsPutBackAtStart()
{
    QRandomGenerator *random = QRandomGenerator::global();
    const int kills = 100;
    int asBefore = 0, asAfter = 0, putBack = 0;
    for (int k = 0; k < kills; ++k) {
        const QString dir = m_work.filePath(QStringLiteral("kill-%1").arg(k));
        copyTree(m_template, dir);
        QProcess tool;
        QVERIFY(startImport(tool, dir, m_settings));
        // Somewhere within the import, or just after it.
        QThread::usleep(random->bounded(quint64(m_importMs * 1100 + 1)));
        tool.kill();
        QVERIFY(tool.waitForFinished(10000));

        // The next start puts back what a cut-off import changed.
        FormHarness h(dir);
        h.show();
        const Tree now = snapshot(dir);
        if (now != m_before && now != m_after) {
            for (const QString &line : treeDifference(now, m_before, m_after).split('\n'))
                if (!line.endsWith(QLatin1String("as before")))
                    qWarning("%s", qPrintable(line));
        }
        QVERIFY2(now == m_before || now == m_after,
                 qPrintable(QStringLiteral("kill %1: neither before nor after\n").arg(k) + h.seam.log().join('\n')
                            + QLatin1Char('\n') + treeDifference(now, m_before, m_after)));
        QVERIFY2(runningSnapshots(dir).isEmpty(), qPrintable(runningSnapshots(dir).join(' ')));
        asBefore += now == m_before;
        asAfter += now == m_after;
        for (const QString &line : h.seam.log())
            putBack += line.contains(QLatin1String("was cut off"));
        QDir(dir).removeRecursively();
    }
    qInfo("%d kills: %d as before (%d of them put back at start), %d as after", kills, asBefore, putBack, asAfter);
}

void TestCutOff::secondCopyWaitsThenSaysSo()
{
    const QString dir = m_work.filePath(QStringLiteral("locked"));
    copyTree(m_template, dir);
    FormHarness h(dir);
    h.show();
    h.ui()->Edit2->setText(QStringLiteral("300"));

    // Another copy holds the lock of the installation.
    QDir().mkpath(dir + QStringLiteral("/manager"));
    auto otherCopy = std::make_unique<app::ActionLock>(dir + QStringLiteral("/manager/"), 0);
    QVERIFY(otherCopy->state() == app::ActionLock::State::Held);
    const Tree before = snapshot(dir);
    h.seam.clear();
    h.form->BitBtn1Click();
    QCOMPARE(h.seam.log(),
             QStringList{QStringLiteral("Exception: Another copy of the program is saving settings in "
                                        "this installation. Nothing was changed; try again when it "
                                        "has finished.")});
    QCOMPARE(snapshot(dir), before);
    otherCopy.reset();
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/manager/saving.lock")));

    // Once it is done, the save goes through.
    h.seam.clear();
    h.form->BitBtn1Click();
    QCOMPARE(h.seam.log(), QStringList{QStringLiteral("Information: Settings were saved successfully!")});
}

void TestCutOff::twoCopiesImportingAtOnce()
{
    const QString dir = m_work.filePath(QStringLiteral("two"));
    copyTree(m_template, dir);
    QProcess first, second;
    QVERIFY(startImport(first, dir, m_settings));
    QVERIFY(startImport(second, dir, m_settings));
    QVERIFY(first.waitForFinished(60000));
    QVERIFY(second.waitForFinished(60000));
    const QByteArray said = first.readAll() + second.readAll();
    // Each import either went through or said that the other copy was saving.
    QCOMPARE(said.count("Settings were imported successfully!") + said.count("Another copy of the program is saving"),
             2);
    QVERIFY(said.contains("Settings were imported successfully!"));
    QCOMPARE(snapshot(dir), m_after);
    QVERIFY(runningSnapshots(dir).isEmpty());
}

QTEST_MAIN(TestCutOff)
#include "tst_cutoff.moc"
