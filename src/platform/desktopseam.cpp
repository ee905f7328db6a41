#include "platform/uiseam.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

namespace ocm {

namespace {

// Where a folder picker with nothing selected opens: the desktop, the top of
// the folder tree, or the home folder where there is no desktop folder.
QString treeTop()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

class DesktopSeam final : public UiSeam
{
public:
    bool messageBox(QWidget *owner, BoxKind kind, const QString &caption, const QString &text) override
    {
        switch (kind) {
        case BoxKind::Warning:
            QMessageBox::warning(owner, caption, text);
            return false;
        case BoxKind::Error:
            QMessageBox::critical(owner, caption, text);
            return false;
        case BoxKind::Information:
            QMessageBox::information(owner, caption, text);
            return false;
        case BoxKind::Question:
            return QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                == QMessageBox::Yes;
        }
        return false;
    }

    void errorBox(QWidget *owner, const QString &caption, const QString &text) override
    {
        QMessageBox::critical(owner, caption, text);
    }

    std::optional<QString> saveFileName(QWidget *owner, const QString &proposedName, const QString &filter) override
    {
        QFileDialog dialog(owner, QString(), QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Choosing an existing file asks nothing: export then updates it.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(proposedName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    }

    std::optional<QString> openFileName(QWidget *owner, const QString &filter) override
    {
        const QString name = QFileDialog::getOpenFileName(owner, QString(), QString(), filter);
        if (name.isEmpty())
            return std::nullopt;
        return QDir::toNativeSeparators(name);
    }

    std::optional<QString> pickFolder(QWidget *owner, const QString &title, const QString &initial) override
    {
        QFileDialog dialog(owner, title, initial.isEmpty() ? treeTop() : initial);
        dialog.setFileMode(QFileDialog::Directory);
        // Folders only, and no way to make one: read-only takes the new-folder
        // button and menu entry away from Qt's own dialog. The native dialogs
        // offer a new-folder button whatever the options say, so Qt's own is
        // used everywhere.
        dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly | QFileDialog::DontUseNativeDialog);
        if (auto *newFolder = dialog.findChild<QWidget *>(QStringLiteral("newFolderButton")))
            newFolder->hide();
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString chosen = QDir::cleanPath(dialog.selectedFiles().constFirst());   // no trailing separator except a root
        return QDir::toNativeSeparators(chosen);
    }

    void openUrl(const QString &url) override
    {
        QDesktopServices::openUrl(QUrl(url));
    }
};

} // namespace

UiSeam &desktopSeam()
{
    static DesktopSeam seam;
    return seam;
}

} // namespace ocm
