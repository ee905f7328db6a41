// The main window on the screen it gets: at its own size and centred where
// the screen's available area holds it; else as large as that area, with
// the title bar on screen and the form scrolling so that nothing is cut off.
// Message boxes are centred on the shown window or else on the screen.
//
// The screen is an offscreen one of OCM_TEST_SCREEN ("WxH", default
// 640x480) pixels; CTest also runs this on other screens, one of them at a
// scale factor of 2 (QT_SCALE_FACTOR).
#include "ui_tmainform.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QtTest>
#include <QtWidgets>

#include "support/formharness.h"
#include "support/modalanswer.h"
#include "support/sample.h"

using namespace ocm;
using ocm::app::TMainForm;
using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;
using namespace ocm::testsupport;

namespace {

QRect availableArea(const QWidget *w)
{
    return w->screen()->availableGeometry();
}

// The main window's frame within the area, the title bar included.
void checkOnScreen(const QWidget *form)
{
    const QRect area = availableArea(form);
    QVERIFY2(area.contains(form->frameGeometry()),
             qPrintable(QDebug::toString(form->frameGeometry()) + " in " + QDebug::toString(area)));
    QVERIFY(form->frameGeometry().top() < form->geometry().top()); // a frame above the client area
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        m_dir = m_tmp->path();
    }

    void windowFitsScreen();
    void focusScrollsIntoView();
    void messageBoxCentred_data();
    void messageBoxCentred();

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_dir;
};

void TestScreenFit::windowFitsScreen()
{
    makeInstallation(m_dir);
    FormHarness h(m_dir);
    h.show();
    TMainForm *form = h.form.get();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    checkOnScreen(form);

    const QRect area = availableArea(form);
    const QRect frame = form->frameGeometry();
    const QSize framing = frame.size() - form->size();
    auto *scroll = form->findChild<QScrollArea *>();
    QVERIFY(scroll);
    QWidget *content = scroll->widget();
    // The form keeps its design size and layout whatever the window's size.
    QCOMPARE(content->size(), QSize(792, 566));
    QCOMPARE(h.ui()->PageControl1->geometry(), QRect(0, 24, 792, 542));
    QVERIFY(content->isAncestorOf(h.ui()->BitBtn1));

    const bool fits = area.width() >= 792 + framing.width() && area.height() >= 566 + framing.height();
    if (fits) {
        QCOMPARE(form->size(), QSize(792, 566));
        QVERIFY(!scroll->horizontalScrollBar()->isVisible() && !scroll->verticalScrollBar()->isVisible());
        QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
        QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
        return;
    }
    // A side that is too short for the form takes all the room there is.
    if (area.height() < 566 + framing.height())
        QCOMPARE(frame.height(), area.height());
    if (area.width() < 792 + framing.width())
        QCOMPARE(frame.width(), area.width());
    // Nothing is cut off: along each side the viewport holds the whole form,
    // or a scroll bar reaches all of it.
    const QWidget *viewport = scroll->viewport();
    for (QScrollBar *bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()}) {
        const bool horizontal = bar->orientation() == Qt::Horizontal;
        const int shown = horizontal ? viewport->width() : viewport->height();
        const int needed = horizontal ? 792 : 566;
        if (shown >= needed)
            continue;
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->maximum() - bar->minimum(), needed - shown);
    }
}

// Tabbing to a control outside the visible part of the form scrolls it into view.
void TestScreenFit::focusScrollsIntoView()
{
    makeInstallation(m_dir);
    FormHarness h(m_dir);
    h.show();
    TMainForm *form = h.form.get();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    const QWidget *viewport = form->findChild<QScrollArea *>()->viewport();
    h.ui()->EditDir3->setFocus();
    for (QWidget *target : {static_cast<QWidget *>(h.ui()->BitBtn1), static_cast<QWidget *>(h.ui()->EditDir3)}) {
        for (int presses = 0; presses < 100 && !target->hasFocus(); ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(target->hasFocus(), qPrintable(target->objectName()));
        const QRect seen(target->mapTo(viewport, QPoint()), target->size());
        QVERIFY2(viewport->rect().contains(seen), qPrintable(target->objectName() + ' ' + QDebug::toString(seen)));
    }
}

void TestScreenFit::messageBoxCentred_data()
{
    QTest::addColumn<QString>("owner");
    QTest::newRow("start-up warning, window not shown yet") << "hidden window";
    QTest::newRow("shown window, moved to the corner") << "window in the corner";
    QTest::newRow("no owner") << "none";
}

void TestScreenFit::messageBoxCentred()
{
    QFETCH(QString, owner);
    QRect box;
    QStringList seen;
    ModalAnswer answer([&](QWidget *modal) {
        box = modal->frameGeometry();
        answerMessageBox(modal, QMessageBox::Ok, seen);
    });
    QRect around = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect area = around;
    if (owner == QLatin1String("hidden window")) {
        // No installation: the constructor warns before the window is shown.
        FormHarness h(m_dir, QStringLiteral("English"), [](app::Environment &env) { env.seam = &desktopSeam(); });
        QCOMPARE(seen, QStringList{"Warning: To run the utility, place it in the root directory of Orrerium."});
    } else if (owner == QLatin1String("window in the corner")) {
        makeInstallation(m_dir);
        FormHarness h(m_dir, QStringLiteral("English"), [](app::Environment &env) { env.seam = &desktopSeam(); });
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
        h.form->move(area.topLeft());
        QTRY_COMPARE(h.form->frameGeometry().topLeft(), area.topLeft());
        around = h.form->frameGeometry();
        desktopSeam().messageBox(h.form.get(), BoxKind::Information, QStringLiteral("Title"), QStringLiteral("Text"));
    } else {
        desktopSeam().messageBox(nullptr, BoxKind::Information, QStringLiteral("Title"), QStringLiteral("Text"));
    }
    QVERIFY(box.isValid());
    QVERIFY2(area.contains(box.topLeft()), qPrintable(QDebug::toString(box)));
    // Centred, unless that would put it past the area's top or left edge.
    if (box.left() > area.left())
        QVERIFY2(qAbs(box.center().x() - around.center().x()) <= 1, qPrintable(QDebug::toString(box)));
    if (box.top() > area.top())
        QVERIFY2(qAbs(box.center().y() - around.center().y()) <= 1, qPrintable(QDebug::toString(box)));
}

int main(int argc, char **argv)
{
    const QByteArray wanted =
        qEnvironmentVariableIsSet("OCM_TEST_SCREEN") ? qgetenv("OCM_TEST_SCREEN") : QByteArray("640x480");
    const QList<QByteArray> size = wanted.split('x');
    if (size.size() != 2)
        qFatal("OCM_TEST_SCREEN must read WIDTHxHEIGHT");
    // The offscreen platform takes its screens from a configuration file,
    // named relative to the current folder: the platform's arguments are
    // split at colons, a drive's too.
    QTemporaryFile config(QDir::currentPath() + QStringLiteral("/screenfit-XXXXXX.json"));
    if (!config.open())
        qFatal("no temporary file for the screen configuration");
    const QJsonObject screen{{"name", "test"},
                             {"x", 0},
                             {"y", 0},
                             {"width", size[0].toInt()},
                             {"height", size[1].toInt()},
                             {"logicalDpi", 96},
                             {"logicalBaseDpi", 96},
                             {"dpr", 1.0}};
    config.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson());
    config.flush();
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" + QDir::current().relativeFilePath(config.fileName()).toLocal8Bit());

    QApplication app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
