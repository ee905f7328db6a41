#pragma once

#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

namespace ocm::testsupport {

// Answers the real dialogs that desktopSeam() opens: while it lives, every
// few milliseconds the active modal widget (a message box, a file dialog) is
// handed to `answer`, which is to close it.
class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(QWidget *)> answer);

    QTimer timer;
};

// Closes a message box with `button` (which it must offer) and records it as
// "Question: text", "Error: text" and so on. Anything else is left open.
void answerMessageBox(QWidget *modal, QMessageBox::StandardButton button, QStringList &seen);

} // namespace ocm::testsupport
