#include "widgets/waitnotice.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace ocm::widgets {

WaitNotice::WaitNotice(const QString &title, const QString &text)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_text(text)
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

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(24, 16, 24, 18);
    layout->setSpacing(8);
    auto *heading = new QLabel(title, frame);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto *line = new QLabel(text, frame);
    for (QLabel *label : {heading, line}) {
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }

    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_stillWaiting && !m_stillWaiting())
            return;
        adjustSize();
        // Where the main window will appear: the middle of the main screen.
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect box = frameGeometry();
            box.moveCenter(screen->availableGeometry().center());
            move(box.topLeft());
        }
        show();
    });
}

void WaitNotice::showAfter(int delayMs, std::function<bool()> stillWaiting)
{
    m_stillWaiting = std::move(stillWaiting);
    m_timer.start(qMax(delayMs, 0));
}

} // namespace ocm::widgets
