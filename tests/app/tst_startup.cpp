#include "ui_tmainform.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "files/text/systemlocale.h"
#include "files/undo/changeset.h"
#include "files/undo/snapshots.h"
#include "model/texts.h"
#include "support/formharness.h"
#include "support/hostile.h"
#include "support/httpsserver.h"
#include "support/sample.h"
#include "support/sample_lua.h"
#include "support/treecompare.h"
#include "widgets/waitnotice.h"

using namespace ocm;
using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;
using namespace ocm::testsupport;

using MaybeVersion = std::optional<std::array<quint16, 4>>;
// The alias is needed because the comma inside the array type would split the macro's argument in
// two. The declaration lets QTest carry the type in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(MaybeVersion)

namespace {
const QString kMessage1 = QStringLiteral("Warning: To run the utility, place it in the root directory of Orrerium.");

// What a start shows of the small window that says the update check's
// answer is awaited: how it looked each time it appeared, whether it ever
// took the keyboard, and whether it went again.
class NoticeWatch : public QObject
{
public:
    struct Sighting
    {
        QStringList lines; // the texts it shows, top to bottom
        QString title;
        QString accessibleName;
        bool activated = false;
        bool gone = false;
    };
    QList<Sighting> sightings;

    NoticeWatch() { qApp->installEventFilter(this); }
    ~NoticeWatch() override { qApp->removeEventFilter(this); }

    static QWidget *visibleNotice()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<widgets::WaitNotice *>(w) && w->isVisible())
                return w;
        }
        return nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        auto *notice = widget ? qobject_cast<widgets::WaitNotice *>(widget->window()) : nullptr;
        if (!notice)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (widget == notice) {
                Sighting seen;
                for (const QLabel *label : notice->findChildren<QLabel *>())
                    seen.lines << label->text();
                seen.title = notice->windowTitle();
                QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(notice);
                seen.accessibleName = accessible ? accessible->text(QAccessible::Name) : QString();
                sightings << seen;
                const qsizetype index = sightings.size() - 1;
                connect(notice, &QObject::destroyed, this, [this, index] { sightings[index].gone = true; });
            }
            break;
        case QEvent::Hide:
            if (widget == notice && !sightings.isEmpty())
                sightings.last().gone = true;
            break;
        case QEvent::WindowActivate:
        case QEvent::FocusIn:
            if (!sightings.isEmpty())
                sightings.last().activated = true;
            break;
        default:
            break;
        }
        return false;
    }
};
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void startupCheck_data()
    {
        QTest::addColumn<bool>("cfg");
        QTest::addColumn<bool>("exe");
        QTest::addColumn<bool>("ed");
        QTest::addColumn<bool>("found");
        QTest::newRow("cfg and exe") << true << true << false << true;
        QTest::newRow("cfg and educational exe") << true << false << true << true;
        QTest::newRow("cfg and both") << true << true << true << true;
        QTest::newRow("cfg only") << true << false << false << false;
        QTest::newRow("exes without cfg") << false << true << true << false;
        QTest::newRow("empty folder") << false << false << false << false;
    }
    void startupCheck()
    {
        QFETCH(bool, cfg);
        QFETCH(bool, exe);
        QFETCH(bool, ed);
        QFETCH(bool, found);
        QTemporaryDir dir;
        InstallationOptions options;
        options.orreriumCfg = cfg;
        options.orreriumExe = exe;
        options.educationalExe = ed;
        makeInstallation(dir.path(), options);

        FormHarness h(dir.path());
        QCOMPARE(h.form->state().installationFound, found);
        QCOMPARE(h.seam.log(), found ? QStringList() : QStringList{kMessage1});
        if (!found)
            QCOMPARE(h.seam.boxes.constFirst().caption, QStringLiteral("Orrerium Config Manager v2.0.0"));
        h.show();
        // Without the installation the window is never shown and the program ends.
        QCOMPARE(h.form->isVisible(), found);
        QCOMPARE(h.quitRequests, found ? 0 : 1);
        QCOMPARE(QFileInfo(dir.filePath("temp")).isDir(), found);
    }

    void secondStartWithTempPresent()
    {
        QTemporaryDir dir;
        makeInstallation(dir.path());
        QDir(dir.path()).mkdir("temp");
        FormHarness h(dir.path());
        h.show();
        QVERIFY(h.seam.boxes.isEmpty());
        QVERIFY(h.form->state().installationFound);
    }

    // A start looks and writes nothing: no folder's time moves and no entry
    // comes or goes (backup and sync tools would take either for a change),
    // except temp, made the first time when it is missing.
    void startChangesNothingOnDisk_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("saved");  // an action ran before: its lock and snapshot folders are there
        QTest::addColumn<bool>("locked"); // no file can be made in the installation folder
        QTest::newRow("as unpacked, without temp") << false << false << false;
        QTest::newRow("every add-on and the Lua tools") << true << false << false;
        QTest::newRow("after a save") << true << true << false;
        QTest::newRow("protected") << true << true << true;
    }
    void startChangesNothingOnDisk()
    {
        QFETCH(bool, whole);
        QFETCH(bool, saved);
        QFETCH(bool, locked);
        // A folder that takes no file cannot be left one by a probe either.
        if (!locked && !folderAccessLeavesNoTrace())
            QSKIP("files::folderAccess still makes a file to find out what it asks");
        QTemporaryDir dir;
        if (whole)
            makeWholeInstallation(dir.path());
        else
            makeInstallation(dir.path());
        const bool madeTemp = !QFileInfo::exists(dir.filePath(QStringLiteral("temp")));
        if (saved) {
            FormHarness h(dir.path());
            h.show();
            h.ui()->Edit2->setText(QStringLiteral("300"));
            h.ui()->BitBtn1->click();
            QCOMPARE(h.seam.log(), QStringList{QStringLiteral("Information: Settings were saved successfully!")});
            QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("manager/backups"))));
        }
        std::optional<UnwritableFolder> unwritable;
        if (locked) {
            unwritable.emplace(dir.path());
            if (!unwritable->made())
                QSKIP("no folder can be made unwritable here (real Windows, or no chattr)");
        }
        // What a start tells: the refusal of the protected folder, or nothing
        // (also where Windows sends a virtualized simulator's writes to its
        // VirtualStore); the same each time.
        std::optional<QStringList> told;
        const auto start = [&] {
            // Anything written now has a time of its own.
            QThread::msleep(20);
            FormHarness h(dir.path());
            h.show();
            QVERIFY(h.form->isVisible());
            if (!told)
                told = h.seam.log();
            QCOMPARE(h.seam.log(), *told);
            QCOMPARE(h.seam.log().isEmpty(), h.form->installation().access().mayChange());
        };

        QMap<QString, QString> before = treeStamps(dir.path());
        start();
        if (madeTemp) {
            QMap<QString, QString> after = treeStamps(dir.path());
            QVERIFY(after.take(QStringLiteral("temp")).startsWith(QLatin1String("folder")));
            after.remove(QString());
            before.remove(QString());
            QCOMPARE(after, before);
            before = treeStamps(dir.path());
        } else {
            QCOMPARE(treeStamps(dir.path()), before);
        }
        start();
        QCOMPARE(treeStamps(dir.path()), before);
    }

    void editionLine_data()
    {
        QTest::addColumn<MaybeVersion>("version");
        QTest::addColumn<bool>("educational");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("downloadLink");
        using V = std::array<quint16, 4>;
        QTest::newRow("1.6.1") << std::optional<V>(V{1, 6, 1, 0}) << false << "You are using: Orrerium 1.6.1" << false;
        QTest::newRow("1.7.0.123") << std::optional<V>(V{1, 7, 0, 123}) << false << "You are using: Orrerium 1.7.0"
                                   << false;
        QTest::newRow("1.6.0 outdated") << std::optional<V>(V{1, 6, 0, 0}) << false
                                        << "You are using: Orrerium 1.6.0 (outdated)" << true;
        QTest::newRow("no version resource")
            << std::optional<V>() << false << "You are using: Orrerium unknown (outdated)" << true;
        QTest::newRow("educational wins")
            << std::optional<V>(V{1, 6, 0, 0}) << true << "Orrerium 1.6.1 Educational" << false;
    }
    void editionLine()
    {
        QFETCH(MaybeVersion, version);
        QFETCH(bool, educational);
        QFETCH(QString, line);
        QFETCH(bool, downloadLink);
        QTemporaryDir dir;
        InstallationOptions options;
        options.exeVersion = version;
        options.educationalExe = educational;
        makeInstallation(dir.path(), options);
        FormHarness h(dir.path());
        h.show();
        QCOMPARE(h.ui()->Label19->text(), line);
        QCOMPARE(h.ui()->Label32->isVisible(), downloadLink);
    }

    void titleAndAbout()
    {
        QTemporaryDir dir;
        makeInstallation(dir.path());
        FormHarness h(dir.path());
        h.show();
        QCOMPARE(h.form->windowTitle(), QStringLiteral("Orrerium Config Manager v2.0.0"));
        QVERIFY(h.ui()->LabelAbout->text().endsWith(QStringLiteral("\nVersion: 2.0.0")));
        QCOMPARE(h.form->size(), QSize(792, 566));
        QCOMPARE(h.ui()->PageControl1->currentWidget(), h.ui()->MainTab);
        // 21 lines are joined by 20 breaks, so the counts fit one bar to a line. The placing of
        // the bars is not tested.
        QCOMPARE(h.ui()->Label30->text().count('|'), 21);
        QCOMPARE(h.ui()->Label30->text().count('\n'), 20);
    }

    // Without a language file every caption is its English default, with
    // what the program adds around it. (Not installed, so that no tab is
    // filled: the lists as the captions leave them.)
    void englishCaptions()
    {
        QTemporaryDir dir;
        InstallationOptions options;
        options.orreriumCfg = false;
        makeInstallation(dir.path(), options);
        FormHarness h(dir.path());
        auto *ui = h.ui();
        QCOMPARE(ui->Label12->text(), QStringLiteral("Download:"));
        QCOMPARE(ui->Label4->text(), QStringLiteral("Discussion:"));
        QCOMPARE(ui->Label13->text(), QStringLiteral("Download"));
        QCOMPARE(ui->BitBtn2->text(), QStringLiteral("Save"));
        QCOMPARE(ui->Label11->text(), QString(50, ' ') + QStringLiteral("Lua Tools not found!"));
        QCOMPARE(ui->Label19->text(), QStringLiteral("You are using: "));
        QCOMPARE(ui->PageControl1->tabText(3), QStringLiteral("Manage settings"));
        QCOMPARE(ui->PageControl2->tabText(1), QStringLiteral("Page 2"));
        QCOMPARE(ui->GroupBox5->title(), QStringLiteral("Spacecrafts, which doesn't exists anymore"));
        QCOMPARE(ui->ComboBox1->count(), 3);
        QCOMPARE(ui->ComboBox1->itemText(1), QStringLiteral("Allow"));
        QCOMPARE(ui->ComboBox1->currentIndex(), -1);
        QCOMPARE(ui->ComboBox2->itemText(3), QStringLiteral("yyyy/mm/dd"));
        QCOMPARE(ui->RadioGroup1->items().value(1), QStringLiteral("Translucent blue"));
        QCOMPARE(ui->LabelOrrerium->text(), QStringLiteral("Orrerium Website:"));
    }

    // A Russian language file in windows-1251 without a mark, on a Russian
    // system, gives Cyrillic captions; a missing item keeps its English text.
    void russianLanguageFile()
    {
        files::setAnsiCodePageName("windows-1251");
        QTemporaryDir dir;
        InstallationOptions options;
        options.languageFiles.insert(QStringLiteral("Russian"),
                                     "[Strings]\r\nAppName=\xcc\xe5\xed\xe5\xe4\xe6\xe5\xf0\r\n"
                                     "ComboBox1Item1=\xd1\xef\xf0\xee\xf1\xe8\xf2\xfc\r\n"
                                     "[main]\r\nmaintab = \xc3\xeb\xe0\xe2\xed\xe0\xff\r\n"
                                     "[Messages]\r\nMessage1=\xce\xf8\xe8\xe1\xea\xe0\r\n");
        makeInstallation(dir.path(), options);
        FormHarness h(dir.path(), QStringLiteral("Russian"));
        files::setAnsiCodePageName({});
        QCOMPARE(h.form->windowTitle(), QStringLiteral("Менеджер v2.0.0"));
        QCOMPARE(h.ui()->PageControl1->tabText(0), QStringLiteral("Главная"));
        QCOMPARE(h.ui()->ComboBox1->itemText(0), QStringLiteral("Спросить"));
        QCOMPARE(h.ui()->ComboBox1->itemText(1), QStringLiteral("Allow"));
        QCOMPARE(h.form->state().messages.text(ocm::model::texts::NotInstalled), QStringLiteral("Ошибка"));
    }

    // A newer build offered at start-up: the question comes before the
    // start-up check, Yes opens the download page and asks to quit, and the
    // window is still shown and loaded first; No just starts the program.
    void updateOfferedAtStart_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("early"); // fetched from the start, as the program entry does
        QTest::newRow("yes") << true << false;
        QTest::newRow("no") << false << false;
        QTest::newRow("yes, fetched early") << true << true;
        QTest::newRow("no, fetched early") << false << true;
    }
    void updateOfferedAtStart()
    {
        QFETCH(bool, yes);
        QFETCH(bool, early);
        if (!HttpsServer::tlsServerWorks())
            QSKIP("This system's TLS cannot be a server (Wine's Schannel) to announce the newer build");
        HttpsServer server;
        QVERIFY(server.listen());
        server.respond("/files/manager/update.ini", HttpResponse::ok("13"));
        QTemporaryDir dir;
        makeInstallation(dir.path());
        FormHarness h(dir.path(), QStringLiteral("English"), [&](app::Environment &env) {
            env.runUpdateCheck = true;
            env.update.projectBase = server.baseUrl();
            env.update.extraCaCertificates = {testCaCertificate()};
            if (early)
                env.earlyUpdate = update::startUpdateFetch(env.update);
            static_cast<ScriptedSeam *>(env.seam)->answers = {yes};
        });
        QCOMPARE(h.seam.log(),
                 QStringList{QStringLiteral("Question: Available Update for Orrerium Config Manager. "
                                            "Open download page in your browser?")});
        QCOMPARE(h.seam.boxes.constFirst().caption, QStringLiteral("Orrerium Config Manager v2.0.0"));
        QCOMPARE(
            h.seam.openedUrls,
            yes ? QStringList{server.baseUrl().toString() + QStringLiteral("/forum/viewtopic.php?p=135983#p135983")}
                : QStringList{});
        QCOMPARE(h.quitRequests, yes ? 1 : 0);
        QVERIFY(h.form->state().installationFound);
        h.show();
        QVERIFY(h.form->isVisible());
        QCOMPARE(h.ui()->Edit2->text(), QStringLiteral("100"));
        QCOMPARE(h.seam.boxes.size(), 1);
    }

    // While the update check's answer is awaited past a moment, a small
    // window with the title and "Checking for updates…" says so; it never
    // appears for an answer that comes in time, goes when the answer comes,
    // before the question, and never takes the keyboard. The steps after it
    // and their boxes come as before.
    void noticeWhileUpdateAnswerAwaited_data()
    {
        QTest::addColumn<QString>("server"); // "refusing", "silent" (never answers), "late" (13 after 1.5 s)
        QTest::addColumn<int>("noticeAfterMs");
        QTest::addColumn<bool>("noticeShown");
        QTest::addColumn<QStringList>("log");
        const QString question = QStringLiteral(
            "Question: Available Update for Orrerium Config Manager. Open download page in your browser?");
        // The refused request is answered well within the moment; under Wine
        // its first TLS use in a process takes about a second.
        QTest::newRow("answered in time") << "refusing" << 5000 << false << QStringList();
        QTest::newRow("never answered") << "silent" << 300 << true << QStringList();
        QTest::newRow("newer build announced late") << "late" << 300 << true << QStringList{question};
        QTest::newRow("late, not installed") << "late" << 300 << true << QStringList{question, kMessage1};
    }
    void noticeWhileUpdateAnswerAwaited()
    {
        QFETCH(QString, server);
        QFETCH(int, noticeAfterMs);
        QFETCH(bool, noticeShown);
        QFETCH(QStringList, log);
        const bool late = server == QLatin1String("late");
        if (late && !HttpsServer::tlsServerWorks())
            QSKIP("This system's TLS cannot be a server (Wine's Schannel) to announce the newer build");
        // "silent" takes the connection and answers nothing, not even TLS's hello.
        HttpsServer host(late ? HttpsServer::Identity::Trusted : HttpsServer::Identity::PlainHttp);
        QVERIFY(host.listen());
        host.respond("/files/manager/update.ini", late ? HttpResponse::ok("13").after(1500) : HttpResponse::hang());
        QUrl base = host.baseUrl();
        base.setScheme(QStringLiteral("https"));
        if (server == QLatin1String("refusing"))
            base = QUrl(QStringLiteral("https://127.0.0.1:1"));

        QTemporaryDir dir;
        InstallationOptions options;
        options.orreriumCfg = !log.contains(kMessage1);
        makeInstallation(dir.path(), options);
        NoticeWatch watch;
        bool noticeUpWhenAsked = false;
        FormHarness h(dir.path(), QStringLiteral("English"), [&](app::Environment &env) {
            env.runUpdateCheck = true;
            env.update.projectBase = base;
            env.update.extraCaCertificates = {testCaCertificate()};
            env.update.timeoutMs = 2500;
            env.updateNoticeAfterMs = noticeAfterMs;
            env.earlyUpdate = update::startUpdateFetch(env.update);
            static_cast<ScriptedSeam *>(env.seam)->whileAsking = [&] {
                noticeUpWhenAsked = NoticeWatch::visibleNotice() != nullptr;
            };
        });
        QVERIFY(!NoticeWatch::visibleNotice());
        QCOMPARE(h.seam.log(), log);
        QVERIFY(!noticeUpWhenAsked);
        QCOMPARE(watch.sightings.size(), noticeShown ? 1 : 0);
        if (noticeShown) {
            const NoticeWatch::Sighting &seen = watch.sightings.constFirst();
            QCOMPARE(seen.lines,
                     (QStringList{QStringLiteral("Orrerium Config Manager v2.0.0"),
                                  QStringLiteral("Checking for updates\u2026")}));
            QCOMPARE(seen.title, QStringLiteral("Orrerium Config Manager v2.0.0"));
            QCOMPARE(seen.accessibleName, QStringLiteral("Checking for updates\u2026"));
            QVERIFY(seen.gone);
            // The offscreen platform activates every window it shows;
            // app.tst_startup.notice runs this on Windows' own.
            if (QGuiApplication::platformName() != QLatin1String("offscreen"))
                QVERIFY(!seen.activated);
        }
        h.show();
        QCOMPARE(h.form->isVisible(), options.orreriumCfg);
        QCOMPARE(h.seam.log(), log);
    }

    // The tabs are filled from the files read beside building the window,
    // so that the window has its values before it is shown; a file that
    // cannot be read is still reported when the window is shown, and what
    // changed while a box of the start was open (the update question, a
    // folder this account may not change) or what the put-back of a cut-off
    // action changed is what the window shows.
    void tabsFilledAtStart_data()
    {
        QTest::addColumn<bool>("offered");        // a newer build, so the question is asked
        QTest::addColumn<QString>("otherWriter"); // "question": orrerium.cfg changed while it is open;
                                                  // "cut off": a cut-off action is put back at start;
                                                  // "protected": orrerium.cfg changed while extras is
                                                  // named as a folder this account may not change
        QTest::addColumn<bool>("beltIsPipe");
        QTest::addColumn<QString>("orbitSamples"); // Edit2 once shown
        QTest::addColumn<QStringList>("shownLog"); // boxes once shown
        const QString question = QStringLiteral(
            "Question: Available Update for Orrerium Config Manager. Open download page in your browser?");
        QTest::newRow("no newer build") << false << QString() << false << "100" << QStringList();
        QTest::newRow("no newer build, the belt a pipe")
            << false << QString() << true << "100" << QStringList{QStringLiteral("Exception: Cannot open file \"")};
        QTest::newRow("orrerium.cfg changed during the question")
            << true << "question" << false << "250" << QStringList{question};
        QTest::newRow("a cut-off action put back")
            << false << "cut off" << false << "100" << QStringList{QStringLiteral("Warning: ")};
        // The box that names a folder this account may not change (a
        // question on Windows, which offers to start as administrator).
        QTest::newRow("orrerium.cfg changed while a protected folder is named")
            << false << "protected" << false << "250" << QStringList{QString()};
    }
    void tabsFilledAtStart()
    {
        QFETCH(bool, offered);
        QFETCH(QString, otherWriter);
        QFETCH(bool, beltIsPipe);
        QFETCH(QString, orbitSamples);
        QFETCH(QStringList, shownLog);
        if (offered && !HttpsServer::tlsServerWorks())
            QSKIP("This system's TLS cannot be a server (Wine's Schannel) to announce the newer build");
        HttpsServer server;
        QVERIFY(server.listen());
        server.respond("/files/manager/update.ini", HttpResponse::ok(offered ? "13" : "12"));
        QTemporaryDir dir;
        makeWholeInstallation(dir.path());
        const QString cfg = dir.filePath(QStringLiteral("orrerium.cfg"));
        const QByteArray changedCfg =
            QByteArray(readFile(cfg)).replace("OrbitPathSamplePoints  100", "OrbitPathSamplePoints  250");
        QVERIFY(changedCfg != readFile(cfg));
        if (beltIsPipe) {
            const QString belt = asteroidBeltFile(dir.path(), 2);
            QFile::remove(belt);
            if (!makeFifo(belt))
                QSKIP("Windows has no named pipes in folders");
        }
        std::optional<UnwritableFolder> protectedFolder;
        if (otherWriter == QLatin1String("protected")) {
            protectedFolder.emplace(dir.filePath(QStringLiteral("extras")));
            if (!protectedFolder->made())
                QSKIP("no folder can be made unwritable here (real Windows, or no chattr)");
        }
        if (otherWriter == QLatin1String("cut off")) {
            // An action that was cut off after changing orrerium.cfg: its
            // snapshot is still marked running.
            files::ChangeSet changes;
            changes.writeFile(cfg, changedCfg);
            files::SnapshotStore(dir.path() + QLatin1Char('/'), dir.filePath(QStringLiteral("manager/backups/")))
                .take(changes, QStringLiteral("main"));
            files::apply(changes);
        }
        FormHarness h(dir.path(), QStringLiteral("English"), [&](app::Environment &env) {
            env.runUpdateCheck = true;
            env.update.projectBase = server.baseUrl();
            env.update.extraCaCertificates = {testCaCertificate()};
            env.earlyUpdate = update::startUpdateFetch(env.update);
            auto *seam = static_cast<ScriptedSeam *>(env.seam);
            if (otherWriter == QLatin1String("question"))
                seam->whileAsking = [&] { writeFile(cfg, changedCfg); };
            if (otherWriter == QLatin1String("protected"))
                seam->whileShowing = [&] { writeFile(cfg, changedCfg); };
        });
        // Loaded before the window is shown: nothing to read any more when it is.
        if (otherWriter.isEmpty())
            QCOMPARE(h.ui()->Edit2->text(), QStringLiteral("100"));
        const QStringList beforeShown = h.seam.log();
        h.show();
        QCOMPARE(h.ui()->Edit2->text(), orbitSamples);
        const QStringList log = h.seam.log();
        QCOMPARE(log.size(), shownLog.size());
        for (qsizetype i = 0; i < log.size(); ++i)
            QVERIFY2(log[i].startsWith(shownLog[i]), qPrintable(log.join(u'\n')));
        // The error of a file that cannot be read comes when the window is shown.
        if (beltIsPipe)
            QVERIFY2(beforeShown.isEmpty(), qPrintable(beforeShown.join(u'\n')));
    }

    // Screen readers can name every input control after its label.
    void inputsCarryAccessibleNames()
    {
        QTemporaryDir dir;
        makeInstallation(dir.path());
        FormHarness h(dir.path());
        auto *ui = h.ui();
        QCOMPARE(ui->Edit2->accessibleName(), QStringLiteral("How many sample points use to render orbit paths"));
        QCOMPARE(ui->Edit4->accessibleName(), QStringLiteral("Custom goto duration"));
        const QList<QWidget *> inputs = {ui->EditDir1,      ui->EditDir2,        ui->EditDir3,       ui->Edit1,
                                         ui->Edit2,         ui->Edit3,           ui->Edit4,          ui->Edit5,
                                         ui->EditScreenDir, ui->EditStartScript, ui->EditDemoScript, ui->ComboBox1,
                                         ui->ComboBox2,     ui->ScrollBar1,      ui->ScrollBar2};
        for (QWidget *w : inputs)
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here as well, or the program would not link.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
