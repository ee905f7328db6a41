#include "platform/uiseam.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace ocm {

namespace {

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
        QString chosen = QFileDialog::getExistingDirectory(owner, title, initial, QFileDialog::ShowDirsOnly);
        if (chosen.isEmpty())
            return std::nullopt;
        chosen = QDir::cleanPath(chosen);   // no trailing separator except a root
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
