#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QUrl>

#include "widgets/savedialog.h"
#include "widgets/uiseam.h"

namespace ocm::widgets {

namespace {

// Where a folder picker with nothing selected opens: the desktop, the top of
// the folder tree, or the home folder where there is no desktop folder.
QString treeTop()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

// A message box centred on its owner's window while that is on screen, and
// otherwise (no owner, or one not shown yet, as at start-up) on the available
// area of the screen, never reaching past that area's top or left edge.
class CentredBox final : public QMessageBox
{
public:
    CentredBox(QWidget *owner, Icon icon, const QString &caption, const QString &text, StandardButtons buttons)
        : QMessageBox(icon, caption, text, buttons, owner)
    {}

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // sizes the box to its text
        QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const QRect around = owner && owner->isVisible() ? owner->frameGeometry() : area;
        QRect box = frameGeometry();
        box.moveCenter(around.center());
        box.moveTopLeft(QPoint(qMax(box.left(), area.left()), qMax(box.top(), area.top())));
        move(box.topLeft());
    }
};

// Shows only the entries of a file system model that are enabled, that is
// those its name filter lets through when the model disables the others
// instead of hiding them, in the model's own order.
class EnabledOnly final : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // The model sorts folders first and names as people read them; sorting
    // here would sort the texts instead.
    void sort(int column, Qt::SortOrder order) override { sourceModel()->sort(column, order); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        return sourceModel()->index(row, 0, parent).flags().testFlag(Qt::ItemIsEnabled);
    }
};

QMessageBox::StandardButton showBox(QWidget *owner, QMessageBox::Icon icon, const QString &caption, const QString &text,
                                    bool question)
{
    CentredBox box(owner, icon, caption, text, question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    box.setDefaultButton(question ? QMessageBox::No : QMessageBox::Ok);
    box.exec();
    return box.standardButton(box.clickedButton());
}

class DesktopSeam final : public UiSeam
{
public:
    bool messageBox(QWidget *owner, BoxKind kind, const QString &caption, const QString &text) override
    {
        switch (kind) {
        case BoxKind::Warning:
            showBox(owner, QMessageBox::Warning, caption, text, false);
            return false;
        case BoxKind::Error:
            showBox(owner, QMessageBox::Critical, caption, text, false);
            return false;
        case BoxKind::Information:
            showBox(owner, QMessageBox::Information, caption, text, false);
            return false;
        case BoxKind::Question:
            return showBox(owner, QMessageBox::Question, caption, text, true) == QMessageBox::Yes;
        }
        return false;
    }

    void errorBox(QWidget *owner, const QString &caption, const QString &text) override
    {
        showBox(owner, QMessageBox::Critical, caption, text, false);
    }

    std::optional<QString> saveFileName(QWidget *owner, const QString &folder, const QString &proposedName,
                                        const QString &filter) override
    {
        return detail::systemSaveFileName(owner, folder, proposedName, filter);
    }

    std::optional<QString> openFileName(QWidget *owner, const QString &folder, const QString &filter) override
    {
        QFileDialog dialog(owner, QString(), folder, filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // The native dialogs open an existing file whose name is typed in full
        // whatever the filter shows. Qt's own dialog keeps Open disabled for a
        // name its model does not know, and the model forgets the files the
        // filter hides. Told to disable those files instead, it knows them;
        // the proxy then hides them again, so the list is unchanged. A native
        // dialog has no model: setProxyModel() does nothing there.
        auto *proxy = new EnabledOnly(&dialog);
        dialog.setProxyModel(proxy);
        if (auto *files = qobject_cast<QFileSystemModel *>(proxy->sourceModel()))
            files->setNameFilterDisables(true);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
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
        const QString chosen =
            QDir::cleanPath(dialog.selectedFiles().constFirst()); // no trailing separator except a root
        return QDir::toNativeSeparators(chosen);
    }

    void openUrl(const QString &url) override { QDesktopServices::openUrl(QUrl(url)); }
};

} // namespace

namespace detail {

std::optional<QString> qtSaveFileName(QWidget *owner, const QString &folder, const QString &proposedName,
                                      const QString &filter)
{
    QFileDialog dialog(owner, QString(), folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Choosing an existing file asks nothing: export then updates it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace detail

UiSeam &desktopSeam()
{
    static DesktopSeam seam;
    return seam;
}

} // namespace ocm::widgets
