/*
 * Marks a field by overwriting two colours in its palette and recognises the mark by the same two,
 * so no separate flag is kept.
 */
#include "widgets/highlight.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

namespace ocm::widgets {

void setErrorHighlight(QLineEdit *field, bool on)
{
    QPalette palette = field->palette();
    // The application's palette ignores the field's own, so it still holds the normal colours.
    const QPalette normal = QApplication::palette(field);
    palette.setColor(QPalette::Base, on ? QColor(255, 0, 0) : normal.color(QPalette::Base));
    palette.setColor(QPalette::Text, on ? QColor(255, 255, 255) : normal.color(QPalette::Text));
    field->setPalette(palette);
}

bool hasErrorHighlight(const QLineEdit *field)
{
    return field->palette().color(QPalette::Base) == QColor(255, 0, 0)
        && field->palette().color(QPalette::Text) == QColor(255, 255, 255);
}

} // namespace ocm::widgets
