// An installation this user may not change (a simulator installed for all
// users, owned by root or under Program Files): the user is told at start,
// with the folder and what to do; export still works; every action that
// would write the installation is refused at once with the same words and
// changes nothing. Beside it, files made read-only by their owner are refused
// on every system, naming the file.
//
// Root may write to any folder, and so may Wine run by root: there the tests
// of a protected folder skip, and app.tst_protected.ordinary_user runs them
// as an ordinary user.
#include "ui_tmainform.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include "files/install/installation.h"
#include "files/io/folderprobe.h"
#include "files/system/elevation.h"
#include "support/formharness.h"
#include "support/hostile.h"
#include "support/pewriter.h"
#include "support/sample.h"
#include "support/sample_addons.h"
#include "support/sample_lua.h"
#include "support/treecompare.h"

using namespace ocm;
using namespace ocm::testsupport;

namespace {

bool onWindows()
{
    return QSysInfo::productType() == QLatin1String("windows");
}

// Every file and folder below `dir` with its bytes, the program's own
// folders included: nothing may be left behind either.
QMap<QString, QByteArray> wholeTree(const QString &dir)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(dir).relativeFilePath(path);
        tree.insert(it.fileInfo().isDir() ? relative + QLatin1Char('/') : relative,
                    it.fileInfo().isDir() ? QByteArray() : readFile(path));
    }
    return tree;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// What would let this process change `folder`, as the start-up found it.
files::InstallationAccess::Remedy remedyOf(const QString &folder)
{
    return files::remedyFor(files::folderAccess(folder), files::runsElevated());
}

// Whether the start-up offers to start again as administrator for `folder`.
bool administratorOffered(const QString &folder)
{
    return remedyOf(folder) == files::InstallationAccess::Remedy::StartAsAdministrator;
}

// The words of every refusal, for `folder` (the installation folder, or one
// below it) and the system's `reason`.
QString refusal(const QString &folder, const QString &reason, bool subfolder = false)
{
    using Remedy = files::InstallationAccess::Remedy;
    const Remedy remedy = remedyOf(folder);
    return (subfolder ? QStringLiteral("This account may not change this folder of the installation:\n")
                      : QStringLiteral("This account may not change the installation folder:\n"))
        + native(folder) + QLatin1Char('\n') + reason + QStringLiteral("\n\n")
        + (remedy == Remedy::StartAsAdministrator
               ? QStringLiteral("To change it, start the program as administrator (right-click the program "
                                "and choose \"Run as administrator\").")
               : remedy == Remedy::OwnerOrMove
               ? QStringLiteral("Starting the program as administrator does not help with this folder (it may be on a "
                                "read-only disk or a network share, or refuse administrators too). To change it, have "
                                "the folder's owner give this account write permission, or move the installation to a "
                                "folder this account may change.")
               : QStringLiteral("To change it, start the program as a user who may write to this folder and its "
                                "files (their owner, or root with sudo), or have write permission to them given to "
                                "this account."));
}

const QString kViewOnly =
    QStringLiteral("Until then the settings can be viewed and exported, but not saved, imported, restored or undone.");

} // namespace

class TestProtected : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toldAtStart();
    void administratorStart_data();
    void administratorStart();
    void actionsRefusedAtOnce_data();
    void actionsRefusedAtOnce();
    void exportStillWorks();
    void protectedAfterStart();
    void folderBelowRefused_data();
    void folderBelowRefused();
    void readOnlyFiles_data();
    void readOnlyFiles();

private:
    // Makes every folder of the installation read-only; returns the system's
    // reason for a file that cannot be made there now, empty when this user
    // may write it anyway (the caller skips then).
    QString protect();
    // The same for the one folder `relative` below the installation.
    QString protectOnly(const QString &relative);
    QString path(const QString &relative) const { return m_dir->filePath(relative); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_folders;
};

void TestProtected::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    makeWholeInstallation(m_dir->path());
    // A 64-bit simulator, which Windows never virtualizes: its protected
    // folder is refused, not redirected to a VirtualStore.
    writeFile(m_dir->filePath(QStringLiteral("orrerium.exe")), makePeImage(std::array<quint16, 4>{1, 6, 1, 0}, true));
    m_folders.clear();
}

void TestProtected::cleanup()
{
    setReadOnly(m_folders, false);
}

QString TestProtected::protect()
{
    m_folders = {m_dir->path()};
    QDirIterator it(m_dir->path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        m_folders << it.next();
    setReadOnly(m_folders, true);
    QFile probe(path(QStringLiteral("probe.txt")));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        return {};
    }
    return probe.errorString();
}

QString TestProtected::protectOnly(const QString &relative)
{
    m_folders = {path(relative)};
    setReadOnly(m_folders, true);
    QFile probe(path(relative + QStringLiteral("/probe.txt")));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        return {};
    }
    return probe.errorString();
}

#define PROTECT(reason) \
    const QString reason = protect(); \
    Q_UNUSED(reason) \
    if (reason.isEmpty()) \
    QSKIP("This user may write to any folder (root, or Wine run by root); app.tst_protected.ordinary_user runs " \
          "this as an ordinary user.")

// Said once, before the window shows anything to edit; the window then shows
// the installation as usual.
void TestProtected::toldAtStart()
{
    PROTECT(reason);
    const QMap<QString, QByteArray> before = wholeTree(m_dir->path());

    FormHarness h(m_dir->path());
    const QString text = refusal(m_dir->path(), reason) + QStringLiteral("\n\n") + kViewOnly;
    QCOMPARE(h.seam.log(),
             QStringList{administratorOffered(m_dir->path()) ? QStringLiteral("Question: ") + text
                                 + QStringLiteral("\n\nStart the program again as administrator now?")
                                                             : QStringLiteral("Warning: ") + text});
    h.show();
    QCOMPARE(h.seam.boxes.size(), 1);
    QCOMPARE(h.quitRequests, 0);
    QVERIFY(h.form->isVisible());
    QCOMPARE(h.ui()->Edit2->text(), QStringLiteral("100"));
    QCOMPARE(wholeTree(m_dir->path()), before);
}

void TestProtected::administratorStart_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("afterQuestion"); // the box after the question, if any
    QTest::newRow("yes: the copy as administrator takes over") << true << true << false << "";
    QTest::newRow("yes, then no to the system's question") << true << false << true << "";
    QTest::newRow("yes, and the start fails")
        << true << false << false << "Warning: The program could not be started as administrator:\nNo such program.";
    QTest::newRow("no") << false << false << false << "";
}

// Yes starts the program again as administrator and ends this copy unseen;
// anything else goes on with the window.
void TestProtected::administratorStart()
{
    if (!onWindows())
        QSKIP("Only Windows starts a program again as administrator.");
    QFETCH(bool, yes);
    QFETCH(bool, started);
    QFETCH(bool, cancelled);
    QFETCH(QString, afterQuestion);
    PROTECT(reason);
    if (!administratorOffered(m_dir->path()))
        QSKIP("An administrator would be refused this folder too: the start does not offer it.");

    int starts = 0;
    FormHarness h(m_dir->path(), QStringLiteral("English"), [&](app::Environment &env) {
        // The question is asked while the window is built.
        static_cast<ScriptedSeam *>(env.seam)->answers << yes;
        env.startAsAdministrator = [&] {
            ++starts;
            return app::ElevatedStart{started, cancelled, QStringLiteral("No such program.")};
        };
    });
    h.show();

    QCOMPARE(starts, yes ? 1 : 0);
    QCOMPARE(h.seam.boxes.first().kind, ScriptedSeam::Kind::Question);
    QCOMPARE(h.seam.log().mid(1), afterQuestion.isEmpty() ? QStringList() : QStringList{afterQuestion});
    QCOMPARE(h.quitRequests, started ? 1 : 0);
    QCOMPARE(h.form->isVisible(), !started);
}

void TestProtected::actionsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("action");
    for (const char *action : {"main save", "objects save", "Lua save", "import", "restore", "undo"})
        QTest::newRow(action) << action;
}

// Refused before any question or dialog, with the words of the start, and
// the edited values stay on screen.
void TestProtected::actionsRefusedAtOnce()
{
    QFETCH(QString, action);
    // A change to undo, made while the installation could still be changed.
    {
        FormHarness earlier(m_dir->path());
        earlier.show();
        earlier.ui()->Edit3->setText(QStringLiteral("500"));
        earlier.ui()->BitBtn1->click();
        QCOMPARE(earlier.seam.log(), QStringList{"Information: Settings were saved successfully!"});
    }
    QTemporaryDir elsewhere;
    const QString settingsFile = elsewhere.filePath(QStringLiteral("settings.cfg"));
    writeFile(settingsFile, "[Main]\r\nEdit2=300\r\n");
    PROTECT(reason);
    const QMap<QString, QByteArray> before = wholeTree(m_dir->path());

    FormHarness h(m_dir->path());
    h.show();
    h.seam.clear();
    h.seam.answers = {true, true};
    h.seam.fileAnswers << settingsFile;
    Ui::TMainForm *ui = h.ui();
    ui->Edit2->setText(QStringLiteral("200"));
    if (action == QLatin1String("main save")) {
        ui->BitBtn1->click();
    } else if (action == QLatin1String("objects save")) {
        ui->CheckBox9->setChecked(!ui->CheckBox9->isChecked());
        ui->BitBtn2->click();
    } else if (action == QLatin1String("Lua save")) {
        ui->CheckBox4->setChecked(!ui->CheckBox4->isChecked());
        ui->BitBtn3->click();
    } else if (action == QLatin1String("import")) {
        ui->Button3->click();
    } else if (action == QLatin1String("restore")) {
        ui->BitBtn4->click();
    } else {
        QVERIFY(ui->ButtonUndo->isEnabled());
        ui->ButtonUndo->click();
    }

    QCOMPARE(h.seam.log(), QStringList{QStringLiteral("Exception: ") + refusal(m_dir->path(), reason)});
    QVERIFY(h.seam.fileRequests.isEmpty());
    QCOMPARE(ui->Edit2->text(), QStringLiteral("200"));
    QCOMPARE(wholeTree(m_dir->path()), before);
}

// The settings shown go to a settings file elsewhere.
void TestProtected::exportStillWorks()
{
    PROTECT(reason);
    const QMap<QString, QByteArray> before = wholeTree(m_dir->path());
    FormHarness h(m_dir->path());
    h.show();
    h.seam.clear();
    QTemporaryDir elsewhere;
    const QString settingsFile = elsewhere.filePath(QStringLiteral("settings.cfg"));
    h.seam.fileAnswers << settingsFile;
    h.ui()->Edit2->setText(QStringLiteral("234"));
    h.ui()->Button4->click();

    QCOMPARE(h.seam.log(),
             QStringList{QStringLiteral("Information: Settings were successfully exported to a file ")
                         + QDir::toNativeSeparators(settingsFile)});
    QVERIFY(readFile(settingsFile).contains("=234\r\n"));
    QCOMPARE(wholeTree(m_dir->path()), before);
}

// A folder that refuses the action's lock after a start that found it
// writable: the error names the installation folder, not the program's own
// lock file, and from then on every action is refused at once.
void TestProtected::protectedAfterStart()
{
    FormHarness h(m_dir->path());
    h.show();
    QCOMPARE(h.seam.log(), QStringList());
    PROTECT(reason);
    const QMap<QString, QByteArray> before = wholeTree(m_dir->path());

    h.ui()->Edit2->setText(QStringLiteral("200"));
    h.ui()->BitBtn1->click();
    h.seam.answers << true;
    h.ui()->BitBtn4->click();

    const QString refused = QStringLiteral("Exception: ") + refusal(m_dir->path(), reason);
    QCOMPARE(h.seam.log(), (QStringList{refused, refused}));
    QCOMPARE(wholeTree(m_dir->path()), before);
}

void TestProtected::folderBelowRefused_data()
{
    QTest::addColumn<QString>("folder");
    for (const char *folder : {"temp", "manager/backups", "extras"})
        QTest::newRow(folder) << folder;
}

// A folder below the installation that the actions write in is judged at
// start as the installation folder is: the start names it, and every action
// is refused at once with the same words, changing nothing.
void TestProtected::folderBelowRefused()
{
    QFETCH(QString, folder);
    {
        // The snapshots' folder is made by the first action.
        FormHarness earlier(m_dir->path());
        earlier.show();
        earlier.ui()->Edit3->setText(QStringLiteral("500"));
        earlier.ui()->BitBtn1->click();
        QCOMPARE(earlier.seam.log(), QStringList{"Information: Settings were saved successfully!"});
    }
    const QString reason = protectOnly(folder);
    if (reason.isEmpty())
        QSKIP("This user may write to any folder (root, or Wine run by root); app.tst_protected.ordinary_user runs "
              "this as an ordinary user.");
    const QMap<QString, QByteArray> before = wholeTree(m_dir->path());

    FormHarness h(m_dir->path());
    const QString words = refusal(path(folder), reason, true);
    const QString text = words + QStringLiteral("\n\n") + kViewOnly;
    QCOMPARE(h.seam.log(),
             QStringList{administratorOffered(path(folder)) ? QStringLiteral("Question: ") + text
                                 + QStringLiteral("\n\nStart the program again as administrator now?")
                                                            : QStringLiteral("Warning: ") + text});
    h.show();
    h.seam.clear();
    h.ui()->Edit2->setText(QStringLiteral("200"));
    h.ui()->BitBtn1->click();
    QCOMPARE(h.seam.log(), QStringList{QStringLiteral("Exception: ") + words});
    QCOMPARE(wholeTree(m_dir->path()), before);
}

void TestProtected::readOnlyFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("action");
    QTest::newRow("orrerium.cfg") << "orrerium.cfg"
                                  << "main save";
    QTest::newRow("catalogue") << "catalogue"
                               << "objects save";
    QTest::newRow("config.lua") << "config.lua"
                                << "Lua save";
    QTest::newRow("settings file") << "settings.cfg"
                                   << "export";
}

// The file is left as it is (the same file, the same bytes), the error names
// it and says why, and nothing else is changed.
void TestProtected::readOnlyFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, action);
    const QString target = file == QLatin1String("catalogue") ? addonFile(m_dir->path(), addonRow("CheckBox9"))
        : file == QLatin1String("config.lua")                 ? configLuaFile(m_dir->path(), 2)
                                                              : path(file);
    if (action == QLatin1String("export"))
        writeFile(target, "[Main]\r\nEdit2=300\r\n");
    QVERIFY(setReadOnly({target}, true));
    const QByteArray identity = fileIdentity(target);
    const QMap<QString, QByteArray> before = snapshot(m_dir->path());

    FormHarness h(m_dir->path());
    h.show();
    h.seam.clear();
    Ui::TMainForm *ui = h.ui();
    ui->Edit2->setText(QStringLiteral("200"));
    QString expected = QStringLiteral("Exception: The settings were not changed.\nCannot create file \"%1\". The file "
                                      "is read-only.");
    if (action == QLatin1String("main save")) {
        ui->BitBtn1->click();
    } else if (action == QLatin1String("objects save")) {
        ui->CheckBox9->setChecked(!ui->CheckBox9->isChecked());
        ui->BitBtn2->click();
    } else if (action == QLatin1String("Lua save")) {
        ui->CheckBox4->setChecked(!ui->CheckBox4->isChecked());
        ui->BitBtn3->click();
    } else {
        h.seam.fileAnswers << QDir::toNativeSeparators(target);
        ui->Button4->click();
        expected = QStringLiteral("Exception: Unable to write to %1\nThe file is read-only.");
    }
    setReadOnly({target}, false);

    QCOMPARE(h.seam.log(), QStringList{expected.arg(QDir::toNativeSeparators(target))});
    QCOMPARE(fileIdentity(target), identity);
    QCOMPARE(snapshot(m_dir->path()), before);
}

QTEST_MAIN(TestProtected)
#include "tst_protected.moc"
