#pragma once

class QLineEdit;

namespace ocm::widgets {

// The error highlight of a numeric field that failed a save check: red
// background, white text. Off gives the window's normal colours back.
void setErrorHighlight(QLineEdit *field, bool on);
bool hasErrorHighlight(const QLineEdit *field);

} // namespace ocm::widgets
