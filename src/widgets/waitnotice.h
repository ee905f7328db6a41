#pragma once

#include <QString>
#include <QWidget>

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

    // Shows it in the middle of the main screen, where the main window will
    // appear.
    void showCentred();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ocm::widgets
