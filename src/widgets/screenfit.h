#pragma once

class QScrollArea;
class QWidget;

namespace ocm::widgets {

// Puts `form` into a frameless scroll area that fills `window`, and gives the
// window the form's size and title. The form keeps its own size, so that on a
// screen too small for it the window can shrink and the form scrolls instead
// of being cut. The scroll area takes no focus: Tab goes from control to
// control of the form, and each one focused is scrolled into view.
QScrollArea *placeInScrollArea(QWidget *window, QWidget *form);

// Sizes `window` to the form `scroll` holds, or to the screen's available
// area where that is smaller (the form then scrolls), and centres it there
// with its frame and title bar on the screen.
void fitToScreen(QWidget *window, const QScrollArea *scroll);

} // namespace ocm::widgets
