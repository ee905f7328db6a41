#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace ocm::widgets {

// The four kinds of message box the program shows.
enum class BoxKind {
    Warning,
    Error,
    Information,
    Question
};

// Everything that shows something to the user and waits, or hands something to
// the desktop: message boxes, the standard error box, the file dialogs, the
// folder picker and the browser. Production uses Qt's dialogs; tests script it.
class UiSeam
{
public:
    virtual ~UiSeam() = default;

    // A modal box with the given caption and text. For Question the result is
    // true only when Yes was chosen; for the other kinds it is unused.
    virtual bool messageBox(QWidget *owner, BoxKind kind, const QString &caption, const QString &text) = 0;

    // The standard error box, where an error that escapes a handler is shown.
    virtual void errorBox(QWidget *owner, const QString &caption, const QString &text) = 0;

    // Save-file dialog opened in `folder`: proposed file name and one filter
    // such as "Configuration files (*.cfg)". No extension is added to a typed
    // name.
    virtual std::optional<QString> saveFileName(QWidget *owner, const QString &folder, const QString &proposedName,
                                                const QString &filter) = 0;

    // Open-file dialog opened in `folder`, with one filter. A name typed in
    // full opens an existing file also where the filter hides it.
    virtual std::optional<QString> openFileName(QWidget *owner, const QString &folder, const QString &filter) = 0;

    // Folder picker over the whole file system. `initial` is the folder selected
    // when it opens (empty: nothing selected, the picker opens at the top of
    // the tree). It offers no way to make a new folder. Returns the chosen
    // folder in native form without a trailing separator (except a root), or
    // nothing.
    virtual std::optional<QString> pickFolder(QWidget *owner, const QString &title, const QString &initial) = 0;

    // Hands an address to the desktop's browser; failures are silent.
    virtual void openUrl(const QString &url) = 0;
};

// The production seam: QMessageBox, QFileDialog (on Windows, the system's own
// save dialog), QDesktopServices.
UiSeam &desktopSeam();

} // namespace ocm::widgets
