// The main window on a screen too small for it (the window fitting itself is
// tested in the widgets' tests): its frame on the screen's available area,
// title bar included, and the form scrolling, so that nothing is cut off.
#include "ui_tmainform.h"

#include <QtTest>
#include <QtWidgets>

#include "support/formharness.h"
#include "support/sample.h"
#include "support/testscreen.h"

using namespace ocm;
using namespace ocm::testsupport;

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void windowFitsSmallScreen();
};

void TestScreenFit::windowFitsSmallScreen()
{
    QTemporaryDir dir;
    makeInstallation(dir.path());
    FormHarness h(dir.path());
    h.show();
    app::TMainForm *form = h.form.get();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));

    const QRect area = form->screen()->availableGeometry();
    const QRect frame = form->frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(QDebug::toString(frame) + " in " + QDebug::toString(area)));
    QVERIFY(frame.top() < form->geometry().top()); // a title bar above the client area
    QCOMPARE(frame.size(), area.size());

    auto *scroll = form->findChild<QScrollArea *>();
    QVERIFY(scroll);
    QCOMPARE(scroll->widget()->size(), QSize(792, 566));
    const QWidget *viewport = scroll->viewport();
    QVERIFY(viewport->width() < 792 && viewport->height() < 566);

    // Tabbing to the bottom right button scrolls it into view, and back to a
    // field at the top.
    h.ui()->EditDir3->setFocus();
    for (QWidget *target : {static_cast<QWidget *>(h.ui()->BitBtn1), static_cast<QWidget *>(h.ui()->EditDir3)}) {
        for (int presses = 0; presses < 100 && !target->hasFocus(); ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(target->hasFocus(), qPrintable(target->objectName()));
        const QRect seen(target->mapTo(viewport, QPoint()), target->size());
        QVERIFY2(viewport->rect().contains(seen), qPrintable(target->objectName() + ' ' + QDebug::toString(seen)));
    }
}

int main(int argc, char **argv)
{
    const auto screen = useTestScreen();
    QApplication app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
