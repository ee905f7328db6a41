#pragma once

#include "app/formcontext.h"

class QEvent;
class QKeyEvent;
class QLineEdit;

namespace ocm::app {

// What the input controls do by themselves: the digit filters, the highlight
// taken off on change and click, the sliders writing their fields, the cursor
// choice, the folder pickers and the alt-azimuth caption.
class ControlBehaviour
{
public:
    explicit ControlBehaviour(FormContext &context);

    // A key typed into Edit2, Edit3, Edit4 or Edit5: true when it must be dropped.
    bool rejectKey(const QLineEdit *field, const QKeyEvent *event) const;
    // A user's edit of one of those fields that may insert text (paste, drop,
    // input method): delivers it so that the insert is cut to the room left.
    // True when it was delivered here and must go no further.
    bool deliverUserEdit(QLineEdit *field, QEvent *event);
    // Takes the error highlight off `field` (on change of text and on click).
    void clearHighlight(QLineEdit *field);
    void scrollBar1Changed();
    void scrollBar2Changed();
    // Cursor choice: `which` is 1, 2 or 3 for RadioButton1..3.
    void radioClicked(int which);
    // Image2, Image3, Image4 check RadioButton1, 2, 3.
    void imageClicked(int which);
    // ButtonDir1..3: folder picker for extras directory `n` (1..3).
    void pickExtrasDirectory(int n);
    // Button1: folder picker for the screenshot directory.
    void pickScreenshotDirectory();
    void altAzimuthToggled();

private:
    FormContext &m_context;
    bool m_delivering = false;
};

} // namespace ocm::app
