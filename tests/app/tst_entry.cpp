/*
 * Runs the program's entry function on a real form and checks how it ends: with a quit asked for
 * before the event loop, and with an error thrown inside it. Both tests go through runGuarded,
 * whose timer turns a hang into a failed check. The first drives real message boxes, which a modal
 * answerer clicks while it records their texts, and takes the update announcement from a local
 * HTTPS server. The second uses the form harness, whose seam logs the boxes, so the log can be
 * compared with the thrown text.
 */
#include "ui_tmainform.h"

#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

#include "app/entry.h"
#include "files/errors.h"
#include "support/formharness.h"
#include "support/httpsserver.h"
#include "support/modalanswer.h"
#include "support/sample.h"
#include "support/sample_lua.h"

using namespace ocm;
using ocm::app::TMainForm;
using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;
using namespace ocm::testsupport;

namespace {

// The production message boxes; the browser is only recorded.
class RealBoxes : public UiSeam
{
public:
    bool messageBox(QWidget *owner, BoxKind kind, const QString &caption, const QString &text) override
    {
        return desktopSeam().messageBox(owner, kind, caption, text);
    }
    void errorBox(QWidget *owner, const QString &caption, const QString &text) override
    {
        desktopSeam().errorBox(owner, caption, text);
    }
    std::optional<QString> saveFileName(QWidget *owner, const QString &folder, const QString &name,
                                        const QString &filter) override
    {
        return desktopSeam().saveFileName(owner, folder, name, filter);
    }
    std::optional<QString> openFileName(QWidget *owner, const QString &folder, const QString &filter) override
    {
        return desktopSeam().openFileName(owner, folder, filter);
    }
    std::optional<QString> pickFolder(QWidget *owner, const QString &title, const QString &initial) override
    {
        return desktopSeam().pickFolder(owner, title, initial);
    }
    void openUrl(const QString &url) override { urls << url; }

    QStringList urls;
};

// Runs the program's event loop as the entry does; `loopRan` tells whether
// the loop was entered (it is then left after ten seconds, so that a missed
// quit fails the test instead of hanging it).
int runGuarded(TMainForm &form, bool &loopRan)
{
    // Local to this call, so the timer and its connection are gone before the caller's `loopRan`,
    // which the lambda holds by reference, can go out of scope.
    QTimer guard;
    guard.setSingleShot(true);
    // The timer fires in whichever event loop is running, that of an open message box included, so
    // the ten seconds cover the whole run and not just the main loop.
    QObject::connect(&guard, &QTimer::timeout, [&loopRan] {
        loopRan = true;
        // Exit code 0 is also what the tests expect of a good run, so only `loopRan` tells a
        // timeout from a proper end.
        QCoreApplication::exit(0);
    });
    guard.start(10000);
    return app::runMainWindow(form);
}

} // namespace

class TestEntry : public QObject
{
    Q_OBJECT

private slots:
    // A quit asked for before the event loop runs ends the program once the
    // window was shown and loaded, even when real message boxes (with event
    // loops of their own) ran in between.
    void quitBeforeTheEventLoop_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("expectedBoxes");
        QTest::newRow("newer build accepted, then a load error")
            << true
            << QStringList{QStringLiteral("Question: Available Update for Orrerium Config Manager. "
                                          "Open download page in your browser?"),
                           QStringLiteral("Error: ")};
        QTest::newRow("no installation")
            << false
            << QStringList{QStringLiteral("Warning: To run the utility, place it in the root directory of Orrerium.")};
    }
    void quitBeforeTheEventLoop()
    {
        QFETCH(bool, installed);
        QFETCH(QStringList, expectedBoxes);
        // Only the first row needs the server's answer, since its first expected box is the update
        // question. The other row expects no such question and runs even where TLS cannot serve.
        if (installed && !HttpsServer::tlsServerWorks())
            QSKIP("This system's TLS cannot be a server (Wine's Schannel) to announce the newer build");
        HttpsServer server;
        QVERIFY(server.listen());
        // The announced number decides whether the question comes: with "13" the first row expects
        // it, with "12" the second row expects only the warning.
        server.respond("/files/manager/update.ini", HttpResponse::ok(installed ? "13" : "12"));
        QTemporaryDir dir;
        InstallationOptions options;
        options.orreriumCfg = installed;
        makeInstallation(dir.path(), options);
        // Lua tools without their asteroid belt catalogue: the Lua tab's load fails.
        LuaToolsOptions lua;
        // In the first row this gives the second box, an error that must name Asteroid_Belt.ssc.
        lua.asteroidBelt = false;
        makeLuaTools(dir.path(), 1, lua);

        // Declared before the answerer, whose lambda appends to it by reference, so it is
        // destroyed after it.
        QStringList seen;
        ModalAnswer answer([&seen](QWidget *modal) {
            answerMessageBox(modal, QMessageBox::Yes, seen);
            answerMessageBox(modal, QMessageBox::Ok, seen);
        });
        // The form gets this object by plain pointer through `env`, so it has to be declared
        // before the form to outlive it.
        RealBoxes seam;
        app::Environment env;
        env.exeDir = dir.path();
        env.seam = &seam;
        env.languageName = QStringLiteral("English");
        env.update.projectBase = server.baseUrl();
        env.update.extraCaCertificates = {testCaCertificate()};
        TMainForm form(env);

        bool loopRan = false;
        QCOMPARE(runGuarded(form, loopRan), 0);
        QVERIFY(!loopRan);
        QVERIFY(form.quitRequested());
        // A failed QCOMPARE leaves the function, so the loop below and `seen[1]` index only boxes
        // that exist.
        QCOMPARE(seen.size(), expectedBoxes.size());
        // Prefixes are compared because the expected texts are only beginnings: "Error: " stands
        // for the whole load error.
        for (qsizetype i = 0; i < seen.size(); ++i)
            QVERIFY2(seen[i].startsWith(expectedBoxes[i]), qPrintable(seen[i]));
        QCOMPARE(form.isVisible(), installed);
        if (installed) {
            QVERIFY2(seen[1].contains(QStringLiteral("Asteroid_Belt.ssc")), qPrintable(seen[1]));
            // The question was answered with Yes, so exactly one page must have been asked for.
            QCOMPARE(seam.urls.size(), 1);
            QCOMPARE(form.ui()->Edit2->text(), QStringLiteral("100")); // the main tab was loaded
        }
    }

    // An error that escapes the event loop is shown with its message.
    void escapingErrorShowsItsMessage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("program error") << 0 << "Cannot open file \"x\". gone";
        QTest::newRow("standard exception") << 1 << "bad allocation of rings";
        // The thrown int carries no text, so the expected log line is just "Exception: " with
        // nothing after it.
        QTest::newRow("no message") << 2 << "";
    }
    void escapingErrorShowsItsMessage()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QTemporaryDir dir;
        makeInstallation(dir.path());
        FormHarness h(dir.path());
        // A zero timer fires only once an event loop runs, so the throw happens inside
        // runMainWindow and not here. `kind` and `text` are captured by value.
        QTimer::singleShot(0, [kind, text] {
            if (kind == 0)
                throw Error(text);
            if (kind == 1)
                throw std::runtime_error(text.toStdString());
            throw 42;
        });
        // If the error were swallowed and the loop went on, the guard would end it and `loopRan`
        // would be true.
        bool loopRan = false;
        QCOMPARE(runGuarded(*h.form, loopRan), 0);
        QVERIFY(!loopRan);
        QCOMPARE(h.seam.log(), QStringList{QStringLiteral("Exception: ") + text});
        QCOMPARE(h.seam.boxes.constFirst().caption, h.form->state().appTitle);
    }
};

// Creates the QApplication that the widgets need and runs the private slots; each `_data` slot
// fills the rows for the test of the same name.
QTEST_MAIN(TestEntry)
#include "tst_entry.moc"
