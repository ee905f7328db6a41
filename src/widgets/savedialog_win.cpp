#include "widgets/savedialog.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <qt_windows.h>

#include <commdlg.h>
#include <string>

namespace ocm::widgets::detail {

std::optional<QString> systemSaveFileName(QWidget *owner, const QString &folder, const QString &proposedName,
                                          const QString &filter)
{
    // Qt's Windows dialog gives the system's dialog the first filter's suffix
    // as its default extension whenever QFileDialog has no default suffix of
    // its own, and with any default extension the system's dialog appends the
    // filter's suffix to a name typed without one ("mine" is saved as
    // "mine.cfg"). Called here, the system's save dialog has no default
    // extension, and a name is returned as it was typed.

    // "Description (*.cfg)": the description and the pattern, each ended by a
    // null, then the null that ends the list.
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = open < 0 ? -1 : filter.indexOf(QLatin1Char(')'), open);
    const QString description = close < 0 ? filter : filter.left(open).trimmed();
    const QString pattern = close < 0 ? filter : filter.mid(open + 1, close - open - 1).trimmed();
    std::wstring filters = (description + QChar() + pattern + QChar()).toStdWString();
    filters.push_back(L'\0');

    // The name's buffer is as long as a path can be.
    std::wstring name = proposedName.toStdWString();
    name.resize(32768, L'\0');
    const std::wstring start = QDir::toNativeSeparators(folder).toStdWString();

    QWidget *window = owner ? owner->window() : QApplication::activeWindow();
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window ? HWND(window->winId()) : nullptr;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = DWORD(name.size());
    dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    // Choosing an existing file asks nothing (no OFN_OVERWRITEPROMPT): export
    // then updates it.
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!::GetSaveFileNameW(&dialog)) {
        // Cancelled, or a dialog that could not be shown: Qt's own then.
        if (::CommDlgExtendedError() == 0)
            return std::nullopt;
        return qtSaveFileName(owner, folder, proposedName, filter);
    }
    return QString::fromWCharArray(name.c_str());
}

} // namespace ocm::widgets::detail
