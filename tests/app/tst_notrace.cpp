// A save that changes nothing leaves no trace: no file is rewritten (its time
// stays), no snapshot is kept and no folder of the program's own appears.
#include "ui_tmainform.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "support/formharness.h"
#include "support/sample.h"
#include "support/sample_lua.h"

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
    void oneCheckboxWritesOnlyItsFile();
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
    QTest::qWait(20); // a rewrite would show in the times

    if (button == 1)
        h.form->BitBtn1Click();
    else
        h.form->BitBtn2Click();
    QCOMPARE(h.seam.log(), QStringList{QStringLiteral("Information: Settings were saved successfully!")});
    QCOMPARE(times(dir.path()), before);
    QVERIFY(!h.ui()->ButtonUndo->isEnabled());
}

// One spacecraft switched among every add-on and catalogue of a whole
// installation: its catalogue is the one file written, and Undo counts it alone.
void TestNoTrace::oneCheckboxWritesOnlyItsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeWholeInstallation(dir.path());
    FormHarness h(dir.path());
    h.show();
    h.form->BitBtn2Click(); // the first save settles what the sample left uneven
    h.seam.clear();
    const QMap<QString, qint64> before = times(dir.path());
    QTest::qWait(20);

    h.ui()->CheckBox9->setChecked(!h.ui()->CheckBox9->isChecked());
    h.form->BitBtn2Click();
    QCOMPARE(h.seam.log(), QStringList{QStringLiteral("Information: Settings were saved successfully!")});
    QStringList changed;
    const QMap<QString, qint64> after = times(dir.path());
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("manager")) && before.value(it.key()) != it.value())
            changed << it.key();
    }
    // The catalogue, and its folder, where the new file took the old one's place.
    QCOMPARE(changed,
             (QStringList{QStringLiteral("extras-standard/mir"), QStringLiteral("extras-standard/mir/mir.ssc")}));
    QVERIFY2(h.ui()->LabelUndo->text().endsWith(QLatin1String("1 file, 0 folders")),
             qPrintable(h.ui()->LabelUndo->text()));
}

QTEST_MAIN(TestNoTrace)
#include "tst_notrace.moc"
