#include "widgets/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace ocm::widgets {

QScrollArea *placeInScrollArea(QWidget *window, QWidget *form)
{
    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("FormScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(form);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    window->setWindowTitle(form->windowTitle());
    window->setFixedSize(form->size());
    return scroll;
}

void fitToScreen(QWidget *window, const QScrollArea *scroll)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame is known once the window system has decorated the window;
    // before that a title bar and thin borders are assumed.
    QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (frame.isNull() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        const int border = window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
        frame = QMargins(border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border);
    }
    const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());

    // The form's own size where it fits; else the room there is, with a
    // scroll bar along each side that is too short (which may in turn make
    // the other side too short).
    const QSize form = scroll->widget()->size();
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    bool tooNarrow = form.width() > room.width();
    bool tooLow = form.height() > room.height();
    for (int pass = 0; pass < 2; ++pass) {
        tooNarrow = form.width() + (tooLow ? bar : 0) > room.width();
        tooLow = form.height() + (tooNarrow ? bar : 0) > room.height();
    }
    const QSize size(qMin(form.width() + (tooLow ? bar : 0), room.width()),
                     qMin(form.height() + (tooNarrow ? bar : 0), room.height()));
    window->setFixedSize(size.expandedTo(QSize(1, 1)));

    // Centred on the available area, with the frame and title bar never
    // above or left of it.
    QRect client(QPoint(), size);
    client.moveCenter(area.center());
    client.moveTopLeft(
        QPoint(qMax(client.left(), area.left() + frame.left()), qMax(client.top(), area.top() + frame.top())));
    window->setGeometry(client);
}

} // namespace ocm::widgets
