#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace ocm::widgets {

// A small window that tells the user the program is still busy starting, for
// a wait that has no window of its own to show it (the update check, before
// the main window): the application title and one line of text, centred on
// the screen. It never takes focus nor is kept above other windows, so
// whatever the program shows next (a question, a warning) is not hidden
// behind it nor robbed of the keyboard. The text is its accessible name.
class WaitNotice : public QWidget
{
    Q_OBJECT

public:
    WaitNotice(const QString &title, const QString &text);

    QString text() const { return m_text; }

    // Shows the window once `delayMs` have passed, if `stillWaiting` then
    // says so; the timer fires only while an event loop runs on this thread.
    // A delay of 0 or less shows it at the next turn of the loop.
    void showAfter(int delayMs, std::function<bool()> stillWaiting);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QTimer m_timer;
    std::function<bool()> m_stillWaiting;
};

} // namespace ocm::widgets
