#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "widgets/uiseam.h"

namespace ocm::testsupport {

using widgets::BoxKind;
using widgets::UiSeam;

// The dialog seam of the tests: records every box and answers questions,
// file dialogs and folder pickers from a script. Unscripted questions are
// answered No and unscripted dialogs are cancelled.
class ScriptedSeam : public UiSeam
{
public:
    enum class Kind {
        Warning,
        Error,
        Information,
        Question,
        Exception
    };
    struct Box
    {
        Kind kind;
        QString caption;
        QString text;
    };
    struct FolderRequest
    {
        QString title;
        QString initial;
    };
    struct FileRequest
    {
        bool save;
        QString folder;
        QString proposedName;
        QString filter;
    };

    // Script
    QList<bool> answers;                         // questions, first to last
    std::function<void()> whileAsking;           // runs while each question is open
    std::function<void()> whileShowing;          // runs while each message box is open, questions too
    QList<std::optional<QString>> fileAnswers;   // save and open dialogs
    QList<std::optional<QString>> folderAnswers; // folder pickers

    // Record
    QList<Box> boxes;
    QList<FolderRequest> folderRequests;
    QList<FileRequest> fileRequests;
    QStringList openedUrls;

    // "Information: Settings were saved successfully!" and so on, one per box.
    QStringList log() const;
    void clear();

    bool messageBox(QWidget *owner, BoxKind kind, const QString &caption, const QString &text) override;
    void errorBox(QWidget *owner, const QString &caption, const QString &text) override;
    std::optional<QString> saveFileName(QWidget *owner, const QString &folder, const QString &proposedName,
                                        const QString &filter) override;
    std::optional<QString> openFileName(QWidget *owner, const QString &folder, const QString &filter) override;
    std::optional<QString> pickFolder(QWidget *owner, const QString &title, const QString &initial) override;
    void openUrl(const QString &url) override;
};

QString kindName(ScriptedSeam::Kind kind);

} // namespace ocm::testsupport
