// Start-up: from starting the process to a loaded, visible main window on the
// sample installation, started as the program entry starts it, with the
// update host unreachable (a local port that refuses at once), against two
// references: the same Designer form shown
// without any of the program's logic (no texts, no files, no update check),
// and a bare Qt window holding a tab widget of five pages. Every run is a new
// process on the offscreen platform; the figures are medians of the runs.
//   bench_startup [runs]
//   bench_startup --form <installation>      (a child)
//   bench_startup --plain-form               (a child)
//   bench_startup --bare                     (a child)
//   bench_startup --request                  (a child)
// A third reference is the same HTTPS request to the unreachable host made
// alone by a bare program: the main window waits for its answer, so the
// floor is the slower of it and the logic-free form.
#include "ui_tmainform.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "app/entry.h"
#include "app/tmainform.h"
#include "benchutil.h"
#include "support/sample.h"
#include "support/sample_addons.h"
#include "support/sample_lua.h"
#include "support/scriptedseam.h"

using namespace ocm::bench;
using ocm::app::TMainForm;

namespace {

// The marker the parent waits for.
constexpr const char *kVisible = "visible";

// The offscreen platform's notes would only clutter the output.
void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

void waitUntilExposed(QWidget &window)
{
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

int formChild(int argc, char *argv[], const QString &installation)
{
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    // What the program entry does before the window, by the same code.
    ocm::app::Environment env;
    env.update.projectBase = QUrl(QStringLiteral("https://127.0.0.1:1"));
    ocm::app::prepareStart(env);
    ocm::testsupport::ScriptedSeam seam;
    env.exeDir = installation;
    env.seam = &seam;
    TMainForm form(env);
    form.showWindow();
    waitUntilExposed(form);
    std::printf("%s\n", kVisible);
    std::fflush(stdout);
    // A start-up that showed a box did not start as the user would see it.
    if (!form.isVisible() || !seam.boxes.isEmpty()) {
        std::fprintf(stderr, "the main window did not start cleanly: %s\n", qPrintable(seam.log().join(u'\n')));
        return 1;
    }
    return 0;
}

// The main window's form as Designer made it, and nothing else.
int plainFormChild(int argc, char *argv[])
{
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    QWidget window;
    Ui::TMainForm ui;
    ui.setupUi(&window);
    window.setFixedSize(792, 566);
    window.show();
    waitUntilExposed(window);
    std::printf("%s\n", kVisible);
    std::fflush(stdout);
    return 0;
}

int bareChild(int argc, char *argv[])
{
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *tabs = new QTabWidget(&window);
    for (int i = 1; i <= 5; ++i)
        tabs->addTab(new QWidget, QStringLiteral("Page %1").arg(i));
    layout->addWidget(tabs);
    window.resize(640, 480);
    window.show();
    waitUntilExposed(window);
    std::printf("%s\n", kVisible);
    std::fflush(stdout);
    return 0;
}

// The update request alone: a bare program that asks the unreachable host
// over HTTPS and waits for the answer.
int requestChild(int argc, char *argv[])
{
    qInstallMessageHandler(quietMessages);
    QCoreApplication app(argc, argv);
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(QStringLiteral("https://127.0.0.1:1/"))));
    QObject::connect(reply, &QNetworkReply::finished, &app, [&] {
        std::printf("%s\n", kVisible);
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--form") == 0)
        return formChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && qstrcmp(argv[1], "--plain-form") == 0)
        return plainFormChild(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--bare") == 0)
        return bareChild(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--request") == 0)
        return requestChild(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 21;

    try {
        prepareQtChildren();
        QTemporaryDir dir;
        ocm::testsupport::makeInstallation(dir.path());
        ocm::testsupport::makeDemoAddons(dir.path());
        ocm::testsupport::makeDemoLuaTools(dir.path(), 2);

        std::vector<double> formMs, plainMs, bareMs, requestMs;
        // Alternate them, so that a busy moment of the machine hits all. The
        // first round only warms up (a build may just have ended) and is not
        // counted.
        for (int i = -1; i < runs; ++i) {
            const ChildRun form = runChild(selfPath(), {QStringLiteral("--form"), dir.path()}, {}, kVisible);
            const ChildRun plain = runChild(selfPath(), {QStringLiteral("--plain-form")}, {}, kVisible);
            const ChildRun bare = runChild(selfPath(), {QStringLiteral("--bare")}, {}, kVisible);
            const ChildRun request = runChild(selfPath(), {QStringLiteral("--request")}, {}, kVisible);
            if (form.exitCode != 0 || plain.exitCode != 0 || bare.exitCode != 0 || request.exitCode != 0) {
                std::fprintf(stderr, "a child failed (main window %d, logic-free form %d, bare window %d)\n",
                             form.exitCode, plain.exitCode, bare.exitCode);
                return 1;
            }
            if (i < 0)
                continue;
            formMs.push_back(form.wallMs);
            plainMs.push_back(plain.wallMs);
            bareMs.push_back(bare.wallMs);
            requestMs.push_back(request.wallMs);
        }
        const double form = median(formMs), plain = median(plainMs), bare = median(bareMs), request = median(requestMs),
                     floor = std::max(plain, request);
        std::printf("start-up to a loaded, visible main window: %.0f ms (median of %d); the same form without "
                    "program logic %.0f ms, ratio %.2f; bare Qt window with five tabs %.0f ms, ratio %.2f; "
                    "the update request alone in a bare program %.0f ms; floor (the slower of the two) %.0f ms, "
                    "ratio %.2f\n",
                    form, runs, plain, form / plain, bare, form / bare, request, floor, form / floor);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
