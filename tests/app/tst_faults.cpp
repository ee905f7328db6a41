// Every file-system call of each action failed in turn, with an I/O error and
// with a full disk, and made to throw std::bad_alloc as memory running out
// there would: the installation is wholly as before the action or wholly
// as after it, success is shown only with the second, no temporary file is
// left, and the same action then succeeds once nothing fails.
#include "ui_tmainform.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <new>

#include "files/faults.h"
#include "support/formharness.h"
#include "support/sample.h"
#include "support/sample_addons.h"
#include "support/sample_lua.h"
#include "support/treecompare.h"

using namespace ocm;
using namespace ocm::testsupport;
namespace faults = ocm::files::faults;

namespace {

using Tree = QMap<QString, QByteArray>;

// A small installation with something for every action to change: two
// add-on folders (one parked), two catalogues, the Lua tools with their belt,
// and a settings file to export over.
void layOut(const QString &dir)
{
    makeInstallation(dir);
    layOutFolderAddon(dir, "CheckBox1", AddonPlace::Extras);
    layOutFolderAddon(dir, "CheckBox17", AddonPlace::Temp);
    writeCatalogue(dir, addonRow("CheckBox9"), spacecraftCatalogue("Mir", true));
    writeCatalogue(dir, addonRow("CheckBox24"), spacecraftCatalogue("Sputnik 1", false));
    makeLuaTools(dir, 2);
    writeFile(dir + QStringLiteral("/old-settings.cfg"), "[Main]\r\nOrbitPathSamplePoints=90\r\nOther=kept\r\n");
}

// Files left behind by a write: names that start with a dot, anywhere.
QStringList leftovers(const QString &dir)
{
    QStringList found;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName().startsWith(QLatin1Char('.')))
            found << QDir(dir).relativeFilePath(path);
    }
    return found;
}

struct Action
{
    // Prepares the window (and the disk) for the action; no fault is armed.
    std::function<void(FormHarness &, const QString &dir)> arrange;
    // The action itself, as the user starts it.
    std::function<void(FormHarness &, const QString &dir)> run;
    QString success; // the box that says it worked
};

// The log holds the box that says the action worked.
bool succeeded(const QStringList &log, const QString &success)
{
    return std::any_of(log.cbegin(), log.cend(), [&](const QString &line) { return line.startsWith(success); });
}

void flip(QCheckBox *box)
{
    box->setChecked(!box->isChecked());
}

QMap<QString, Action> actions()
{
    const auto saved = QStringLiteral("Information: Settings were saved successfully!");
    QMap<QString, Action> all;
    all.insert(QStringLiteral("main save"),
               {[](FormHarness &h, const QString &) {
                    h.ui()->Edit2->setText(QStringLiteral("200"));
                    h.ui()->RadioButton3->setChecked(true);
                },
                [](FormHarness &h, const QString &) { h.form->BitBtn1Click(); }, saved});
    all.insert(
        QStringLiteral("objects save"),
        {[](FormHarness &h, const QString &) {
             for (QCheckBox *box : {h.ui()->CheckBox1, h.ui()->CheckBox17, h.ui()->CheckBox9, h.ui()->CheckBox24})
                 flip(box);
         },
         [](FormHarness &h, const QString &) { h.form->BitBtn2Click(); }, saved});
    all.insert(QStringLiteral("Lua save"),
               {[](FormHarness &h, const QString &) {
                    flip(h.ui()->CheckBox5);
                    flip(h.ui()->CheckBox63);
                    h.ui()->Edit4->setText(QStringLiteral("7"));
                },
                [](FormHarness &h, const QString &) { h.form->BitBtn3Click(); }, saved});
    all.insert(QStringLiteral("import"),
               {[](FormHarness &h, const QString &dir) {
                    // A settings file of other settings, exported without a fault.
                    h.ui()->Edit3->setText(QStringLiteral("500"));
                    flip(h.ui()->CheckBox1);
                    flip(h.ui()->CheckBox9);
                    flip(h.ui()->CheckBox6);
                    h.seam.fileAnswers = {dir + QStringLiteral("/other.cfg")};
                    h.form->Button4Click();
                    h.form->ui()->ButtonUndo->setEnabled(false);
                    // The window shows the installation's own settings again.
                    h.ui()->Edit3->setText(QStringLiteral("100"));
                    flip(h.ui()->CheckBox1);
                    flip(h.ui()->CheckBox9);
                    flip(h.ui()->CheckBox6);
                    h.seam.clear();
                },
                [](FormHarness &h, const QString &dir) {
                    h.seam.fileAnswers = {dir + QStringLiteral("/other.cfg")};
                    h.form->Button3Click();
                },
                QStringLiteral("Information: Settings were imported successfully!")});
    all.insert(QStringLiteral("restore"),
               {[](FormHarness &, const QString &) {},
                [](FormHarness &h, const QString &) {
                    h.seam.answers = {true};
                    h.form->BitBtn4Click();
                },
                QStringLiteral("Information: Default settings were restored successfully!")});
    all.insert(QStringLiteral("undo"),
               {[](FormHarness &h, const QString &) {
                    // An objects save and a main save to take back.
                    flip(h.ui()->CheckBox1);
                    flip(h.ui()->CheckBox24);
                    h.ui()->Edit2->setText(QStringLiteral("300"));
                    h.form->BitBtn2Click();
                    h.form->BitBtn1Click();
                    h.seam.clear();
                },
                [](FormHarness &h, const QString &) {
                    h.seam.answers = {true};
                    h.form->ButtonUndoClick();
                },
                QStringLiteral("Information: The last change was undone.")});
    all.insert(QStringLiteral("export over a settings file"),
               {[](FormHarness &h, const QString &) { h.ui()->Edit2->setText(QStringLiteral("250")); },
                [](FormHarness &h, const QString &dir) {
                    h.seam.fileAnswers = {dir + QStringLiteral("/old-settings.cfg")};
                    h.form->Button4Click();
                },
                QStringLiteral("Information: Settings were successfully exported to a file")});
    return all;
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void everyCallFails_data();
    void everyCallFails();

private:
    // A fresh copy of the installation with its window shown and arranged.
    struct Run
    {
        QTemporaryDir dir;
        std::unique_ptr<FormHarness> h;
        Tree before;
    };
    std::unique_ptr<Run> start(const Action &action) const;
};

std::unique_ptr<TestFaults::Run> TestFaults::start(const Action &action) const
{
    auto run = std::make_unique<Run>();
    layOut(run->dir.path());
    run->h = std::make_unique<FormHarness>(run->dir.path());
    run->h->show();
    action.arrange(*run->h, run->dir.path());
    run->h->seam.clear();
    run->before = snapshot(run->dir.path());
    return run;
}

void TestFaults::everyCallFails_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : actions().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestFaults::everyCallFails()
{
    QFETCH(QString, name);
    const Action action = actions().value(name);

    // Without a fault: what the action leaves, and how many calls it makes.
    std::unique_ptr<Run> clean = start(action);
    faults::arm(0, 0);
    action.run(*clean->h, clean->dir.path());
    const qint64 calls = faults::calls();
    faults::disarm();
    QVERIFY2(succeeded(clean->h->seam.log(), action.success), qPrintable(clean->h->seam.log().join(QLatin1Char('\n'))));
    const Tree after = snapshot(clean->dir.path());
    QVERIFY(after != clean->before);
    QVERIFY(calls > 0);
    qInfo("%s: %lld file-system calls, %lld runs", qPrintable(name), calls, 3 * calls);

    const QList<std::pair<QString, std::function<void(qint64)>>> failures{
        {QStringLiteral("failing with EIO"), [](qint64 n) { faults::arm(n, EIO); }},
        {QStringLiteral("failing with ENOSPC"), [](qint64 n) { faults::arm(n, ENOSPC); }},
        {QStringLiteral("throwing std::bad_alloc"),
         [](qint64 n) { faults::armThrow(n, std::make_exception_ptr(std::bad_alloc())); }},
    };
    for (const auto &[how, arm] : failures) {
        for (qint64 n = 1; n <= calls; ++n) {
            const QString where = QStringLiteral("%1, call %2 of %3 %4").arg(name).arg(n).arg(calls).arg(how);
            std::unique_ptr<Run> run = start(action);
            arm(n);
            action.run(*run->h, run->dir.path());
            faults::disarm();

            const Tree now = snapshot(run->dir.path());
            const bool whole = now == run->before || now == after;
            const QStringList log = run->h->seam.log();
            if (!whole) {
                QStringList differ;
                for (const QString &key : (QSet<QString>(now.keyBegin(), now.keyEnd())
                                           + QSet<QString>(run->before.keyBegin(), run->before.keyEnd())
                                           + QSet<QString>(after.keyBegin(), after.keyEnd()))
                                              .values()) {
                    if (now.value(key) != run->before.value(key) || now.contains(key) != run->before.contains(key))
                        differ << QStringLiteral("%1 (%2 before, %3 after)")
                                      .arg(key, now.value(key) == run->before.value(key) ? "as" : "not as",
                                           now.value(key) == after.value(key)
                                                   && now.contains(key) == after.contains(key)
                                               ? "as"
                                               : "not as");
                }
                differ.sort();
                QFAIL(qPrintable(where + QStringLiteral(": neither before nor after\n") + log.join('\n')
                                 + QStringLiteral("\nchanged: ") + differ.join('\n')));
            }
            if (succeeded(log, action.success))
                QVERIFY2(now == after, qPrintable(where + QStringLiteral(": success shown, but not done")));
            else
                QVERIFY2(now == run->before,
                         qPrintable(where + QStringLiteral(": done, but success not shown\n") + log.join('\n')));
            QVERIFY2(leftovers(run->dir.path()).isEmpty(),
                     qPrintable(where + QStringLiteral(": left ") + leftovers(run->dir.path()).join(' ')));

            // Once nothing fails, the same action does what it does.
            if (now == run->before) {
                run->h->seam.clear();
                action.run(*run->h, run->dir.path());
                QVERIFY2(succeeded(run->h->seam.log(), action.success),
                         qPrintable(where + QStringLiteral(": the retry said\n") + run->h->seam.log().join('\n')));
                QVERIFY2(snapshot(run->dir.path()) == after, qPrintable(where + QStringLiteral(": the retry")));
            }
        }
    }
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
