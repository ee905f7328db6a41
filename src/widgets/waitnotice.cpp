#include "widgets/waitnotice.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace ocm::widgets {

WaitNotice::WaitNotice(const QString &title, const QString &text)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("WaitNotice"));
    // Shown, never activated: the keyboard stays where the system put it,
    // and the next window the program shows is activated as if this one had
    // not been there.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Going away is no reason for the program to end.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(title);
    setAccessibleName(text);
    setCursor(Qt::BusyCursor);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 18);
    layout->setSpacing(8);
    auto *heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto *line = new QLabel(text, this);
    for (QLabel *label : {heading, line}) {
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
}

void WaitNotice::showCentred()
{
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect box = frameGeometry();
        box.moveCenter(screen->availableGeometry().center());
        move(box.topLeft());
    }
    show();
}

void WaitNotice::paintEvent(QPaintEvent *)
{
    // Without a frame of the system's, a line of its own sets it off from
    // whatever is behind it.
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace ocm::widgets
