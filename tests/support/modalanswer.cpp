/*
 * Polls for an active modal widget from a timer and hands it to a callback, for which
 * answerMessageBox does the work when the widget is a message box. The timer also fires inside the
 * event loop that a modal dialog runs, so code blocked in the dialog can still be answered.
 */
#include "support/modalanswer.h"

#include <QAbstractButton>
#include <QApplication>

namespace ocm::testsupport {

ModalAnswer::ModalAnswer(std::function<void(QWidget *)> answer)
{
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [answer = std::move(answer)] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible())
            answer(modal);
    });
    timer.start();
}

void answerMessageBox(QWidget *modal, QMessageBox::StandardButton button, QStringList &seen)
{
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (!box)
        return;
    // Null when the box lacks this button; it then stays open and nothing is recorded.
    QAbstractButton *choice = box->button(button);
    if (!choice)
        return;
    QString kind;
    switch (box->icon()) {
    case QMessageBox::Warning:
        kind = QStringLiteral("Warning");
        break;
    case QMessageBox::Critical:
        kind = QStringLiteral("Error");
        break;
    case QMessageBox::Information:
        kind = QStringLiteral("Information");
        break;
    case QMessageBox::Question:
        kind = QStringLiteral("Question");
        break;
    default:
        kind = QStringLiteral("Box");
        break;
    }
    seen << kind + QStringLiteral(": ") + box->text();
    choice->click();
}

} // namespace ocm::testsupport
