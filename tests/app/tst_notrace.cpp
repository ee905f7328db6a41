// A save that changes nothing leaves no trace: no file is rewritten (its time
// stays), no snapshot is kept and no folder of the program's own appears.
#include "support/formharness.h"
#include "support/sample.h"
#include "ui_tmainform.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace ocm;
using namespace ocm::testsupport;

namespace {

// Every entry below `dir` with its modification time.
QMap<QString, qint64> times(const QString &dir)
{
    QMap<QString, qint64> out;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out.insert(QDir(dir).relativeFilePath(it.filePath()), it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    return out;
}

} // namespace

class TestNoTrace : public QObject
{
    Q_OBJECT

private slots:
    void unchangedSaves_data();
    void unchangedSaves();
};

void TestNoTrace::unchangedSaves_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("main save") << 1;
    QTest::newRow("objects save, no add-on installed") << 2;
}

void TestNoTrace::unchangedSaves()
{
    QFETCH(int, button);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeInstallation(dir.path());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("manager"))));
    FormHarness h(dir.path());
    h.show();
    const QMap<QString, qint64> before = times(dir.path());
    QTest::qWait(20);   // a rewrite would show in the times

    if (button == 1)
        h.form->BitBtn1Click();
    else
        h.form->BitBtn2Click();
    QCOMPARE(h.seam.log(), QStringList{QStringLiteral("Information: Settings were saved successfully!")});
    QCOMPARE(times(dir.path()), before);
    QVERIFY(!h.ui()->ButtonUndo->isEnabled());
}

QTEST_MAIN(TestNoTrace)
#include "tst_notrace.moc"
