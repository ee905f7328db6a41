// While an action works on the disk, the window answers: a busy cursor at
// once, after about half a second a modal progress dialog that says what the
// action does, and no second action meanwhile, neither clicked nor keyed.
// Closing the window waits for the action, which ends as it always did. A
// file-system call held through the fault seam stands for a slow disk or a
// file that another program holds.
#include "ui_tmainform.h"

#include <QAbstractButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "files/faults.h"
#include "support/formharness.h"
#include "support/sample.h"
#include "support/sample_addons.h"
#include "support/sample_lua.h"

using namespace ocm;
using namespace ocm::testsupport;
namespace faults = ocm::files::faults;

namespace {

// How long the held call waits at most: a window that does not answer
// meanwhile fails the test after that, not never.
constexpr int kHeldMs = 20000;

const QString kSaved = QStringLiteral("Information: Settings were saved successfully!");

// A small installation with something for every action to change.
void layOut(const QString &dir)
{
    makeInstallation(dir);
    layOutFolderAddon(dir, "CheckBox1", AddonPlace::Extras);
    writeCatalogue(dir, addonRow("CheckBox9"), spacecraftCatalogue("Mir", true));
    makeLuaTools(dir, 2);
    writeFile(dir + QStringLiteral("/other.cfg"), QByteArray());
}

struct Action
{
    // Prepares the window for the action (the undo's action to take back,
    // the import's settings file).
    std::function<void(FormHarness &, const QString &dir)> arrange;
    // The dialogs' answers, then the action started as the user starts it.
    std::function<void(FormHarness &, const QString &dir)> start;
    QString doing;     // what the progress dialog says
    QStringList boxes; // what it shows, in order
};

QMap<QString, Action> actions()
{
    const QString saving = QStringLiteral("Saving the settings\u2026");
    const auto nothing = [](FormHarness &, const QString &) {};
    QMap<QString, Action> all;
    all.insert(QStringLiteral("main save"),
               {[](FormHarness &h, const QString &) { h.ui()->Edit2->setText(QStringLiteral("300")); },
                [](FormHarness &h, const QString &) { h.form->BitBtn1Click(); },
                saving,
                {kSaved}});
    all.insert(QStringLiteral("objects save"),
               {[](FormHarness &h, const QString &) {
                    h.ui()->CheckBox1->setChecked(false);
                    h.ui()->CheckBox9->setChecked(false);
                },
                [](FormHarness &h, const QString &) { h.form->BitBtn2Click(); },
                saving,
                {kSaved}});
    all.insert(
        QStringLiteral("Lua save"),
        {[](FormHarness &h, const QString &) { h.ui()->CheckBox63->setChecked(!h.ui()->CheckBox63->isChecked()); },
         [](FormHarness &h, const QString &) { h.form->BitBtn3Click(); },
         saving,
         {kSaved}});
    all.insert(QStringLiteral("import"),
               {[](FormHarness &h, const QString &dir) {
                    // Other settings, exported.
                    h.ui()->Edit2->setText(QStringLiteral("300"));
                    h.seam.fileAnswers = {dir + QStringLiteral("/other.cfg")};
                    h.form->Button4Click();
                    h.ui()->Edit2->setText(QStringLiteral("100"));
                },
                [](FormHarness &h, const QString &dir) {
                    h.seam.fileAnswers = {dir + QStringLiteral("/other.cfg")};
                    h.form->Button3Click();
                },
                QStringLiteral("Importing the settings\u2026"),
                {QStringLiteral("Information: Settings were imported successfully!")}});
    all.insert(QStringLiteral("restore"),
               {nothing,
                [](FormHarness &h, const QString &) {
                    h.seam.answers = {true};
                    h.form->BitBtn4Click();
                },
                QStringLiteral("Restoring the default settings\u2026"),
                {QStringLiteral("Question: Do you really want to restore default settings?"),
                 QStringLiteral("Information: Default settings were restored successfully!")}});
    all.insert(QStringLiteral("undo"),
               {[](FormHarness &h, const QString &) {
                    h.ui()->Edit2->setText(QStringLiteral("300"));
                    h.form->BitBtn1Click();
                },
                [](FormHarness &h, const QString &) {
                    h.seam.answers = {true};
                    h.form->ButtonUndoClick();
                },
                QStringLiteral("Undoing the last change\u2026"),
                {QStringLiteral("Question: Undo the last change"),
                 QStringLiteral("Information: The last change was undone.")}});
    all.insert(QStringLiteral("export"),
               {nothing,
                [](FormHarness &h, const QString &dir) {
                    h.seam.fileAnswers = {dir + QStringLiteral("/other.cfg")};
                    h.form->Button4Click();
                },
                QStringLiteral("Exporting the settings\u2026"),
                {QStringLiteral("Information: Settings were successfully exported to a file")}});
    return all;
}

// Each box of `log` begins as `expected` says, and there are no others.
bool sameBoxes(const QStringList &log, const QStringList &expected)
{
    if (log.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < log.size(); ++i) {
        if (!log[i].startsWith(expected[i]))
            return false;
    }
    return true;
}

QDialog *progressDialog(FormHarness &h)
{
    return h.form->findChild<QDialog *>(QStringLiteral("ActionProgress"));
}

bool progressShown(FormHarness &h)
{
    const QDialog *dialog = progressDialog(h);
    return dialog && dialog->isVisible();
}

bool busyCursor()
{
    return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// Starts an action whose first file-system call is held, and runs `during`
// from the window's own event loop while that call waits; then lets it go
// on. True when `during` ran; the action has ended when this returns.
bool whileHeld(const std::function<void()> &start, const std::function<void()> &during)
{
    bool ran = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ran || faults::calls() == 0)
            return;
        ran = true;
        poll.stop();
        const auto release = qScopeGuard([] { faults::releaseDelay(); });
        during();
    });
    poll.start();
    faults::armDelay(1, kHeldMs);
    start();
    faults::disarm();
    return ran;
}

} // namespace

class TestBusy : public QObject
{
    Q_OBJECT

private slots:
    void busyWhileWorking_data();
    void busyWhileWorking();
    void closingWaits_data();
    void closingWaits();
    // Last: the application stays told to quit.
    void quitWaits();
};

void TestBusy::busyWhileWorking_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : actions().keys())
        QTest::newRow(qPrintable(name)) << name;
}

// While the action's file work is held: the cursor is busy at once; after
// about half a second the dialog shows, modal, captioned with the program's
// title, saying what the action does, with nothing to cut it short (no
// button, and Escape leaves it open), its text keyboard reachable. A click on
// a Save button and a key on another action's button start nothing. Then the
// action ends as before: its boxes alone, the cursor and the dialog gone.
void TestBusy::busyWhileWorking()
{
    QFETCH(QString, name);
    const Action action = actions().value(name);
    QTemporaryDir tmp;
    layOut(tmp.path());
    FormHarness h(tmp.path());
    h.show();
    action.arrange(h, tmp.path());
    h.seam.clear();

    QElapsedTimer clock;
    clock.start();
    qint64 shownAfter = -1;
    const bool ran = whileHeld([&] { action.start(h, tmp.path()); },
                               [&] {
                                   QVERIFY(busyCursor());
                                   if (clock.elapsed() < 300)
                                       QVERIFY(!progressShown(h));
                                   QTRY_VERIFY_WITH_TIMEOUT(progressShown(h), 5000);
                                   shownAfter = clock.elapsed();

                                   QDialog *dialog = progressDialog(h);
                                   QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
                                   QCOMPARE(dialog->windowTitle(), h.form->state().appTitle);
                                   QCOMPARE(dialog->accessibleName(), action.doing);
                                   const auto *doing =
                                       dialog->findChild<QLabel *>(QStringLiteral("ActionProgressDoing"));
                                   QVERIFY(doing);
                                   QCOMPARE(doing->text(), action.doing);
                                   QVERIFY(doing->focusPolicy() & Qt::TabFocus);
                                   QVERIFY(dialog->findChildren<QAbstractButton *>().isEmpty());
                                   QTest::keyClick(dialog, Qt::Key_Escape);
                                   QVERIFY(dialog->isVisible());

                                   // No second action: a Save button clicked, another action's button keyed.
                                   QTest::mouseClick(h.ui()->BitBtn1, Qt::LeftButton);
                                   h.ui()->BitBtn4->setFocus();
                                   QTest::keyClick(h.ui()->BitBtn4, Qt::Key_Space);
                                   QTest::keyClick(h.ui()->BitBtn4, Qt::Key_Return);
                                   QVERIFY(busyCursor());
                               });
    QVERIFY(ran);
    QVERIFY2(shownAfter >= 450, qPrintable(QString::number(shownAfter)));
    QVERIFY2(sameBoxes(h.seam.log(), action.boxes), qPrintable(h.seam.log().join(QLatin1Char('\n'))));
    QVERIFY(!busyCursor());
    QVERIFY(!progressDialog(h));
    QVERIFY(h.form->isVisible());

    // The window takes its input again.
    h.seam.clear();
    QTest::mouseClick(h.ui()->BitBtn1, Qt::LeftButton);
    QCOMPARE(h.seam.log(), QStringList{kSaved});
}

void TestBusy::closingWaits_data()
{
    QTest::addColumn<bool>("fromDialog");
    QTest::newRow("the window closed") << false;
    QTest::newRow("the progress dialog closed (Alt+F4)") << true;
}

// The window asked to close while a save works (its close button, Alt+F4,
// or Alt+F4 on the progress dialog) stays until the save has ended, which it
// does as always, its file written and its box shown; then it closes.
void TestBusy::closingWaits()
{
    QFETCH(bool, fromDialog);
    QTemporaryDir tmp;
    layOut(tmp.path());
    FormHarness h(tmp.path());
    h.show();
    h.seam.clear();
    h.ui()->Edit2->setText(QStringLiteral("300"));

    const bool ran = whileHeld([&] { h.form->BitBtn1Click(); },
                               [&] {
                                   if (fromDialog) {
                                       QTRY_VERIFY_WITH_TIMEOUT(progressShown(h), 5000);
                                       QVERIFY(!progressDialog(h)->close());
                                       QVERIFY(progressShown(h));
                                   } else {
                                       QVERIFY(!h.form->close());
                                   }
                                   QVERIFY(h.form->isVisible());
                               });
    QVERIFY(ran);
    QCOMPARE(h.seam.log(), QStringList{kSaved});
    QVERIFY(readFile(tmp.filePath(QStringLiteral("orrerium.cfg"))).contains("OrbitPathSamplePoints  300"));
    QVERIFY(!h.form->isVisible());
}

// An application told to quit while an action works (the system ending the
// session) does not cut the action either: it ends as always, and the window
// goes on answering until then (the held call is let go by the window's
// thread, after the quit).
void TestBusy::quitWaits()
{
    QTemporaryDir tmp;
    layOut(tmp.path());
    FormHarness h(tmp.path());
    h.show();
    h.seam.clear();
    h.ui()->Edit2->setText(QStringLiteral("300"));

    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (faults::calls() == 0)
            return;
        poll.stop();
        QCoreApplication::exit(0);
        QTimer::singleShot(100, [] { faults::releaseDelay(); });
    });
    poll.start();
    faults::armDelay(1, kHeldMs);
    QElapsedTimer clock;
    clock.start();
    h.form->BitBtn1Click();
    faults::disarm();
    QVERIFY(!poll.isActive());
    QVERIFY2(clock.elapsed() < kHeldMs / 2, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(h.seam.log(), QStringList{kSaved});
    QVERIFY(readFile(tmp.filePath(QStringLiteral("orrerium.cfg"))).contains("OrbitPathSamplePoints  300"));
}

QTEST_MAIN(TestBusy)
#include "tst_busy.moc"
