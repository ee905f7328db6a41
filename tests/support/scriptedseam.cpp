/*
 * Stands in for the real dialogs: calls are recorded in lists, and replies come from queues that a
 * test fills beforehand. Replies are used up from the front, and an empty queue means No or
 * cancelled, so nothing waits for a user. The hooks let a test act while a message box counts as
 * open.
 */
#include "support/scriptedseam.h"

namespace ocm::testsupport {

using widgets::BoxKind;
using widgets::UiSeam;

QString kindName(ScriptedSeam::Kind kind)
{
    switch (kind) {
    case ScriptedSeam::Kind::Warning:
        return QStringLiteral("Warning");
    case ScriptedSeam::Kind::Error:
        return QStringLiteral("Error");
    case ScriptedSeam::Kind::Information:
        return QStringLiteral("Information");
    case ScriptedSeam::Kind::Question:
        return QStringLiteral("Question");
    case ScriptedSeam::Kind::Exception:
        return QStringLiteral("Exception");
    }
    return {};
}

QStringList ScriptedSeam::log() const
{
    QStringList out;
    for (const Box &box : boxes)
        out << kindName(box.kind) + QStringLiteral(": ") + box.text;
    return out;
}

// Forgets the record alone; unused answers and the hooks stay in force for what follows.
void ScriptedSeam::clear()
{
    boxes.clear();
    folderRequests.clear();
    fileRequests.clear();
    openedUrls.clear();
}

bool ScriptedSeam::messageBox(QWidget *, BoxKind kind, const QString &caption, const QString &text)
{
    Kind k = Kind::Information;
    switch (kind) {
    case BoxKind::Warning:
        k = Kind::Warning;
        break;
    case BoxKind::Error:
        k = Kind::Error;
        break;
    case BoxKind::Information:
        k = Kind::Information;
        break;
    case BoxKind::Question:
        k = Kind::Question;
        break;
    }
    // Recorded before the hooks run, so a hook already finds this box in boxes and in log(). For a
    // question whileShowing runs first, then whileAsking.
    boxes.append({k, caption, text});
    if (whileShowing)
        whileShowing();
    // Other kinds leave the answers untouched. With answers {true}, a warning returns false, the
    // next question true and the one after it false.
    if (kind != BoxKind::Question)
        return false;
    if (whileAsking)
        whileAsking();
    return answers.isEmpty() ? false : answers.takeFirst();
}

void ScriptedSeam::errorBox(QWidget *, const QString &caption, const QString &text)
{
    // Runs no hook, and its own kind keeps it apart from an Error message box in the log.
    boxes.append({Kind::Exception, caption, text});
}

std::optional<QString> ScriptedSeam::saveFileName(QWidget *, const QString &folder, const QString &proposedName,
                                                  const QString &filter)
{
    fileRequests.append({true, folder, proposedName, filter});
    // Save and open dialogs draw on the same queue, so script the answers in the order the dialogs
    // appear. A queued nullopt cancels one dialog and leaves later answers in place.
    return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.takeFirst();
}

std::optional<QString> ScriptedSeam::openFileName(QWidget *, const QString &folder, const QString &filter)
{
    fileRequests.append({false, folder, QString(), filter});
    return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.takeFirst();
}

std::optional<QString> ScriptedSeam::pickFolder(QWidget *, const QString &title, const QString &initial)
{
    folderRequests.append({title, initial});
    return folderAnswers.isEmpty() ? std::nullopt : folderAnswers.takeFirst();
}

void ScriptedSeam::openUrl(const QString &url)
{
    openedUrls.append(url);
}

} // namespace ocm::testsupport
