// A window holding a form of the main window's design size on the screen it
// gets: at its own size and centred where the screen's available area holds
// it; else as large as that area, with the title bar on screen and the form
// scrolling so that nothing is cut off. Message boxes are centred on the
// shown window or else on the screen.
//
// The screen is an offscreen one of OCM_TEST_SCREEN ("WxH", default
// 640x480) pixels; CTest also runs this on other screens, one of them at a
// scale factor of 2 (QT_SCALE_FACTOR).
#include <QtTest>
#include <QtWidgets>

#include "support/modalanswer.h"
#include "support/testscreen.h"
#include "widgets/screenfit.h"
#include "widgets/uiseam.h"

using namespace ocm::widgets;
using namespace ocm::testsupport;

namespace {

const QSize kFormSize(792, 566); // the main window's form

// A window built as the main window is: the form in a scroll area, the window
// fitted to the screen when it is first shown. The form has a field in its
// top left and its bottom right corner, for the focus to travel between
// (buttons: a line edit is scrolled only as far as its text cursor).
class FormWindow : public QWidget
{
public:
    FormWindow()
    {
        auto *form = new QWidget;
        form->resize(kFormSize);
        first = new QPushButton(form);
        first->setGeometry(8, 8, 120, 22);
        last = new QPushButton(form);
        last->setGeometry(kFormSize.width() - 128, kFormSize.height() - 30, 120, 22);
        scroll = placeInScrollArea(this, form);
    }

    QScrollArea *scroll = nullptr;
    QPushButton *first = nullptr;
    QPushButton *last = nullptr;

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (!m_fitted)
            fitToScreen(this, scroll);
        m_fitted = true;
    }

private:
    bool m_fitted = false;
};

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
    void windowFitsScreen();
    void focusScrollsIntoView();
    void messageBoxCentred_data();
    void messageBoxCentred();
};

void TestScreenFit::windowFitsScreen()
{
    FormWindow window;
    window.show();
    FormWindow *form = &window;
    QVERIFY(QTest::qWaitForWindowExposed(form));
    checkOnScreen(form);

    const QRect area = availableArea(form);
    const QRect frame = form->frameGeometry();
    const QSize framing = frame.size() - form->size();
    const QScrollArea *scroll = form->scroll;
    // The form keeps its design size whatever the window's size.
    QCOMPARE(scroll->widget()->size(), kFormSize);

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
    FormWindow window;
    window.show();
    FormWindow *form = &window;
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    const QWidget *viewport = form->scroll->viewport();
    form->first->setFocus();
    for (QWidget *target : {form->last, form->first}) {
        for (int presses = 0; presses < 100 && !target->hasFocus(); ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(target->hasFocus());
        const QRect seen(target->mapTo(viewport, QPoint()), target->size());
        QVERIFY2(viewport->rect().contains(seen), qPrintable(QDebug::toString(seen)));
    }
}

void TestScreenFit::messageBoxCentred_data()
{
    QTest::addColumn<QString>("owner");
    QTest::newRow("window not shown yet (the start-up warnings)") << "hidden window";
    QTest::newRow("shown window, moved to the corner") << "window in the corner";
    QTest::newRow("no owner") << "none";
}

void TestScreenFit::messageBoxCentred()
{
    QFETCH(QString, owner);
    QRect box;
    QStringList seen;
    const QString text = QStringLiteral("Information: Text");
    ModalAnswer answer([&](QWidget *modal) {
        box = modal->frameGeometry();
        answerMessageBox(modal, QMessageBox::Ok, seen);
    });
    QRect around = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect area = around;
    if (owner == QLatin1String("hidden window")) {
        // As the main window's constructor warns, before the window is shown.
        FormWindow window;
        desktopSeam().messageBox(&window, BoxKind::Information, QStringLiteral("Title"), QStringLiteral("Text"));
    } else if (owner == QLatin1String("window in the corner")) {
        FormWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.move(area.topLeft());
        QTRY_COMPARE(window.frameGeometry().topLeft(), area.topLeft());
        around = window.frameGeometry();
        desktopSeam().messageBox(&window, BoxKind::Information, QStringLiteral("Title"), QStringLiteral("Text"));
    } else {
        desktopSeam().messageBox(nullptr, BoxKind::Information, QStringLiteral("Title"), QStringLiteral("Text"));
    }
    QCOMPARE(seen, QStringList{text});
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
    const auto screen = useTestScreen();
    QApplication app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
