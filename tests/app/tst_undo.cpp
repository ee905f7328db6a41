// Undo through the main window: every action that changes files (the three
// saves, import, restore) followed by Undo gives the installation back byte
// for byte, folders included; the snapshots it depends on are kept, limited
// and refused as the user is told.
#include "ui_tmainform.h"

#include <QtTest>
#include <QtWidgets>

#include "files/io/fileio.h"
#include "files/text/systemlocale.h"
#include "model/addontable.h"
#include "support/formharness.h"
#include "support/objectnames.h"
#include "support/sample.h"
#include "support/sample_addons.h"
#include "support/sample_lua.h"

using namespace ocm;
using ocm::app::TMainForm;
using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;
using namespace ocm::testsupport;

namespace {

const QLatin1String kBackups("manager/backups/");

// The paths whose bytes differ, for a readable failure.
QStringList differences(const QMap<QString, QByteArray> &a, const QMap<QString, QByteArray> &b)
{
    QStringList out;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        if (!b.contains(it.key()) || b.value(it.key()) != it.value())
            out << it.key();
    }
    for (auto it = b.cbegin(); it != b.cend(); ++it) {
        if (!a.contains(it.key()))
            out << it.key();
    }
    return out;
}

#define COMPARE_TREES(actual, expected) \
    do { \
        const QStringList diff = differences(actual, expected); \
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("differ: ") + diff.join(QStringLiteral(", ")))); \
    } while (false)

QStringList snapshotFolders(const QString &dir)
{
    return QDir(dir + kBackups).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Every enabled add-on checkbox turned over: folders move, catalogues change.
void flipObjects(FormHarness &h)
{
    for (const model::AddonRow &row : model::addonTable()) {
        auto *box = h.form->findChild<QCheckBox *>(QLatin1String(checkBoxOf(row.id)));
        if (box && box->isEnabled())
            box->setChecked(!box->isChecked());
    }
}

// Every line edit's text and every enabled checkbox's state, by designer
// name. (The checkbox of a missing add-on is disabled and keeps what it showed.)
QStringList controlValues(const TMainForm &form)
{
    QStringList out;
    for (const QLineEdit *edit : form.findChildren<QLineEdit *>())
        out << edit->objectName() + QLatin1Char('=') + edit->text();
    for (const QCheckBox *box : form.findChildren<QCheckBox *>()) {
        if (box->isEnabled())
            out << box->objectName() + QLatin1Char('=') + QString::number(box->isChecked());
    }
    out.sort();
    return out;
}

QString lastBox(const FormHarness &h)
{
    return h.seam.log().isEmpty() ? QString() : h.seam.log().last();
}

// Presses Undo and answers its question with Yes.
void undo(FormHarness &h)
{
    h.seam.answers << true;
    h.ui()->ButtonUndo->click();
}

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void init() { files::setAnsiCodePageName(QByteArrayLiteral("windows-1252")); }
    void cleanup() { files::setAnsiCodePageName({}); }

    void eachActionUndone_data();
    void eachActionUndone();
    void twoUndosWalkBackTwoActions();
    void changedFileNamedAndNoKeepsAll();
    void failedUndoKeepsSnapshot();
    void oldestSnapshotDropped();
    void snapshotOfEarlierLayoutUndone();
    void largeBeltKnownBySizeAndTime();
    void unwritableSnapshotStopsAction();
    void undoByKeyboard();

private:
    QTemporaryDir m_tmp;
    QString makeFixture();
};

QString TestUndo::makeFixture()
{
    const QString dir = QDir(m_tmp.path()).absolutePath() + QStringLiteral("/")
        + QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('/');
    QDir().mkpath(dir);
    makeWholeInstallation(dir);
    return dir;
}

void TestUndo::eachActionUndone_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("movesFolders");
    QTest::newRow("main save") << "main"
                               << "Main settings saved" << false;
    QTest::newRow("objects save") << "objects"
                                  << "Objects saved" << true;
    QTest::newRow("lua save") << "lua"
                              << "Lua tools saved" << false;
    QTest::newRow("import") << "import"
                            << "Settings imported" << true;
    QTest::newRow("restore") << "restore"
                             << "Default settings restored" << true;
}

// The action changes the installation; Undo gives every byte and folder back,
// removes the snapshot and disables itself.
void TestUndo::eachActionUndone()
{
    QFETCH(QString, action);
    QFETCH(QString, shown);
    QFETCH(bool, movesFolders);
    const QString dir = makeFixture();
    FormHarness h(dir);
    h.show();
    QVERIFY(!h.ui()->ButtonUndo->isEnabled());
    QCOMPARE(h.ui()->LabelUndo->text(), QStringLiteral("There is no change to undo."));
    const QMap<QString, QByteArray> before = snapshot(dir);

    if (action == QLatin1String("main")) {
        h.ui()->Edit2->setText(QStringLiteral("200"));
        h.form->BitBtn1Click();
    } else if (action == QLatin1String("objects")) {
        flipObjects(h);
        h.form->BitBtn2Click();
    } else if (action == QLatin1String("lua")) {
        h.ui()->CheckBox4->setChecked(!h.ui()->CheckBox4->isChecked());
        h.ui()->CheckBox63->setChecked(!h.ui()->CheckBox63->isChecked());
        h.form->BitBtn3Click();
    } else if (action == QLatin1String("import")) {
        // A settings file of other values, taken while the files still hold
        // the old ones.
        h.ui()->Edit2->setText(QStringLiteral("300"));
        flipObjects(h);
        h.ui()->CheckBox4->setChecked(!h.ui()->CheckBox4->isChecked());
        const QString settings =
            m_tmp.filePath(QStringLiteral("settings-%1.cfg").arg(QUuid::createUuid().toString(QUuid::Id128)));
        h.seam.fileAnswers << settings;
        h.form->Button4Click();
        h.form->FormShow(); // the controls back to what the files hold
        h.seam.fileAnswers << settings;
        h.form->Button3Click();
    } else {
        h.seam.answers << true;
        h.form->BitBtn4Click();
    }
    QVERIFY2(!lastBox(h).startsWith(QLatin1String("Error")), qPrintable(lastBox(h)));
    const QMap<QString, QByteArray> after = snapshot(dir);
    QVERIFY(after != before);
    QCOMPARE(snapshotFolders(dir).size(), 1);

    QVERIFY(h.ui()->ButtonUndo->isEnabled());
    const QRegularExpression summary(
        QStringLiteral("^The last change: %1, \\d\\d:\\d\\d \u2013 (\\d+) file(s?), (\\d+) folder(s?)$")
            .arg(QRegularExpression::escape(shown)));
    const QRegularExpressionMatch match = summary.match(h.ui()->LabelUndo->text());
    QVERIFY2(match.hasMatch(), qPrintable(h.ui()->LabelUndo->text()));
    QVERIFY(match.captured(1).toInt() > 0);
    QCOMPARE(match.captured(3).toInt() > 0, movesFolders);
    // One file, two files; no folder, one folder.
    QCOMPARE(match.captured(2).isEmpty(), match.captured(1).toInt() == 1);
    QCOMPARE(match.captured(4).isEmpty(), match.captured(3).toInt() == 1);

    h.seam.clear();
    undo(h);
    QCOMPARE(h.seam.boxes.size(), 2);
    QCOMPARE(h.seam.boxes[0].kind, ScriptedSeam::Kind::Question);
    QVERIFY2(h.seam.boxes[0].text.contains(shown), qPrintable(h.seam.boxes[0].text));
    QVERIFY2(!h.seam.boxes[0].text.contains(QLatin1String("changed again")), qPrintable(h.seam.boxes[0].text));
    QCOMPARE(lastBox(h), QStringLiteral("Information: The last change was undone."));
    COMPARE_TREES(snapshot(dir), before);
    QVERIFY(snapshotFolders(dir).isEmpty());
    QVERIFY(!h.ui()->ButtonUndo->isEnabled());

    // The tabs show the files again, as a fresh start on them does.
    FormHarness fresh(dir);
    fresh.show();
    QCOMPARE(controlValues(*h.form), controlValues(*fresh.form));
}

void TestUndo::twoUndosWalkBackTwoActions()
{
    const QString dir = makeFixture();
    FormHarness h(dir);
    h.show();
    const QMap<QString, QByteArray> original = snapshot(dir);
    h.ui()->Edit2->setText(QStringLiteral("200"));
    h.form->BitBtn1Click();
    const QMap<QString, QByteArray> afterMain = snapshot(dir);
    flipObjects(h);
    h.form->BitBtn2Click();
    // A save that changes nothing leaves no snapshot.
    h.form->BitBtn1Click();
    QCOMPARE(snapshotFolders(dir).size(), 2);

    undo(h);
    COMPARE_TREES(snapshot(dir), afterMain);
    QCOMPARE(h.ui()->Edit2->text(), QStringLiteral("200"));
    QVERIFY(h.ui()->LabelUndo->text().contains(QLatin1String("Main settings saved")));
    undo(h);
    COMPARE_TREES(snapshot(dir), original);
    QVERIFY(h.ui()->Edit2->text() != QLatin1String("200"));
    QVERIFY(!h.ui()->ButtonUndo->isEnabled());
}

// A file changed since the action is named in the question; No changes nothing.
void TestUndo::changedFileNamedAndNoKeepsAll()
{
    const QString dir = makeFixture();
    FormHarness h(dir);
    h.show();
    h.ui()->Edit2->setText(QStringLiteral("200"));
    h.form->BitBtn1Click();
    QFile::remove(dir + QStringLiteral("orrerium.cfg"));
    writeFile(dir + QStringLiteral("orrerium.cfg"), "edited by hand\r\n");
    const QMap<QString, QByteArray> edited = snapshot(dir);

    h.seam.clear();
    h.seam.answers << false;
    h.ui()->ButtonUndo->click();
    QCOMPARE(h.seam.boxes.size(), 1);
    const QString question = h.seam.boxes[0].text;
    QVERIFY2(question.contains(QLatin1String("changed again")), qPrintable(question));
    QVERIFY2(question.endsWith(QLatin1Char('\n') + QDir::toNativeSeparators(dir + QStringLiteral("orrerium.cfg"))),
             qPrintable(question));
    COMPARE_TREES(snapshot(dir), edited);
    QCOMPARE(snapshotFolders(dir).size(), 1);
    QVERIFY(h.ui()->ButtonUndo->isEnabled());
}

// A folder that cannot go back stops the undo with its name; the snapshot
// stays, and once the way is clear the undo completes.
void TestUndo::failedUndoKeepsSnapshot()
{
    const QString dir = makeFixture();
    FormHarness h(dir);
    h.show();
    const QMap<QString, QByteArray> original = snapshot(dir);
    flipObjects(h);
    h.form->BitBtn2Click();

    // A folder now stands where a moved add-on came from.
    QString blocked;
    const QMap<QString, QByteArray> moved = snapshot(dir);
    for (auto it = original.cbegin(); it != original.cend(); ++it) {
        if (it.key().endsWith(QLatin1Char('/')) && !moved.contains(it.key()) && blocked.isEmpty())
            blocked = it.key();
    }
    QVERIFY(!blocked.isEmpty());
    QVERIFY(QDir().mkpath(dir + blocked));

    h.seam.clear();
    undo(h);
    QCOMPARE(h.seam.boxes.last().kind, ScriptedSeam::Kind::Exception);
    QVERIFY2(h.seam.boxes.last().text.contains(QDir::toNativeSeparators(QDir::cleanPath(dir + blocked))),
             qPrintable(h.seam.boxes.last().text));
    QCOMPARE(snapshotFolders(dir).size(), 1);
    QVERIFY(h.ui()->ButtonUndo->isEnabled());

    QVERIFY(QDir(dir + blocked).removeRecursively());
    h.seam.clear();
    undo(h);
    QCOMPARE(lastBox(h), QStringLiteral("Information: The last change was undone."));
    COMPARE_TREES(snapshot(dir), original);
}

void TestUndo::oldestSnapshotDropped()
{
    const QString dir = makeFixture();
    FormHarness h(dir);
    h.show();
    QStringList folders;
    for (int i = 0; i < 21; ++i) {
        folders = snapshotFolders(dir);
        h.ui()->Edit2->setText(QString::number(200 + i));
        h.form->BitBtn1Click();
    }
    QCOMPARE(folders.size(), 20);
    const QStringList now = snapshotFolders(dir);
    QCOMPARE(now.size(), 20);
    QCOMPARE(now.mid(0, 19), folders.mid(1));
    QVERIFY(!folders.contains(now.last()));

    // The newest is the one undone.
    undo(h);
    QCOMPARE(h.ui()->Edit2->text(), QStringLiteral("219"));
}

// Snapshots written by earlier versions keep each old file under its path
// below the installation and have four fields on a file line; they are still
// undone.
void TestUndo::snapshotOfEarlierLayoutUndone()
{
    const QString dir = makeFixture();
    FormHarness h(dir);
    h.show();
    const QMap<QString, QByteArray> original = snapshot(dir);
    flipObjects(h);
    h.form->BitBtn2Click();
    const QStringList folders = snapshotFolders(dir);
    QCOMPARE(folders.size(), 1);
    const QString folder = dir + kBackups + folders.first() + QLatin1Char('/');

    // Turned into the earlier layout: files/<path>, no fifth field.
    QFile manifest(folder + QStringLiteral("manifest.txt"));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(manifest.readAll()).split(QLatin1Char('\n'));
    manifest.close();
    int files = 0;
    for (QString &line : lines) {
        QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.first() != QLatin1String("file") || fields.size() != 5)
            continue;
        if (!fields[4].isEmpty()) {
            const QString old = folder + QStringLiteral("files/") + fields[1];
            QVERIFY(QDir().mkpath(QFileInfo(old).absolutePath()));
            QVERIFY(QFile::rename(folder + fields[4], old));
            ++files;
        }
        fields.removeLast();
        line = fields.join(QLatin1Char('\t'));
    }
    QVERIFY(files > 1);
    writeFile(folder + QStringLiteral("manifest.txt"), lines.join(QLatin1Char('\n')).toUtf8());

    h.seam.clear();
    undo(h);
    QCOMPARE(lastBox(h), QStringLiteral("Information: The last change was undone."));
    COMPARE_TREES(snapshot(dir), original);
    QVERIFY(snapshotFolders(dir).isEmpty());
}

// A file too large to be hashed (an asteroid belt of megabytes) is kept and
// put back like any other; a change made to it after the action is still
// seen, by its time.
void TestUndo::largeBeltKnownBySizeAndTime()
{
    const QString dir = makeFixture();
    const QString belt = asteroidBeltFile(dir, 2);
    QByteArray bytes = sampleAsteroidBelt(false);
    while (bytes.size() <= files::kLargestHashedFile)
        bytes += "# a comment line that makes the belt large enough not to be hashed\r\n";
    writeFile(belt, bytes);
    FormHarness h(dir);
    h.show();
    const QMap<QString, QByteArray> original = snapshot(dir);
    h.ui()->CheckBox63->setChecked(true);
    h.form->BitBtn3Click();
    QVERIFY(readFile(belt) != bytes);
    const QStringList folders = snapshotFolders(dir);
    QCOMPARE(folders.size(), 1);
    const QString manifest =
        QString::fromUtf8(readFile(dir + kBackups + folders.first() + QStringLiteral("/manifest.txt")));
    QVERIFY2(manifest.contains(QStringLiteral("Asteroid_Belt.ssc\t%1 ").arg(bytes.size())), qPrintable(manifest));
    QVERIFY2(manifest.contains(QLatin1String(" -\t")), qPrintable(manifest));

    // The same size, other bytes, a later time.
    QByteArray edited = readFile(belt);
    edited[edited.size() - 3] = 'X';
    QFile::remove(belt);
    writeFile(belt, edited);
    QFile file(belt);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    h.seam.clear();
    h.seam.answers << false;
    h.ui()->ButtonUndo->click();
    QCOMPARE(h.seam.boxes.size(), 1);
    QVERIFY2(h.seam.boxes[0].text.endsWith(QLatin1Char('\n') + QDir::toNativeSeparators(belt)),
             qPrintable(h.seam.boxes[0].text));

    h.seam.clear();
    h.seam.answers << true;
    undo(h);
    QCOMPARE(lastBox(h), QStringLiteral("Information: The last change was undone."));
    COMPARE_TREES(snapshot(dir), original);
}

// A snapshot that cannot be written stops the action before anything changed,
// with an error naming the folder.
void TestUndo::unwritableSnapshotStopsAction()
{
    const QString dir = makeFixture();
    writeFile(dir + QStringLiteral("manager/backups"), "not a folder");
    FormHarness h(dir);
    h.show();
    const QMap<QString, QByteArray> before = snapshot(dir);
    flipObjects(h);
    h.form->BitBtn2Click();
    QCOMPARE(h.seam.boxes.size(), 1);
    QCOMPARE(h.seam.boxes[0].kind, ScriptedSeam::Kind::Exception);
    QVERIFY2(h.seam.boxes[0].text.contains(QDir::toNativeSeparators(dir + QStringLiteral("manager/backups/"))),
             qPrintable(h.seam.boxes[0].text));
    COMPARE_TREES(snapshot(dir), before);
    QVERIFY(!h.ui()->ButtonUndo->isEnabled());
}

// The Undo button is reached with Tab on its page and pressed with Space.
void TestUndo::undoByKeyboard()
{
    const QString dir = makeFixture();
    FormHarness h(dir);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    const QMap<QString, QByteArray> original = snapshot(dir);
    h.ui()->Edit2->setText(QStringLiteral("200"));
    h.form->BitBtn1Click();

    h.ui()->PageControl1->setCurrentWidget(h.ui()->SettingTab);
    h.form->activateWindow();
    h.ui()->BitBtn4->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), h.ui()->ButtonUndo);
    h.seam.answers << true;
    QTest::keyClick(h.ui()->ButtonUndo, Qt::Key_Space);
    COMPARE_TREES(snapshot(dir), original);
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
