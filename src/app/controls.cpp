#include "app/controls.h"

namespace ocm::app {

ControlBehaviour::ControlBehaviour(FormContext &context) : m_context(context) {}
bool ControlBehaviour::rejectKey(const QKeyEvent *) const { return false; }
void ControlBehaviour::clearHighlight(QLineEdit *) {}
void ControlBehaviour::scrollBar1Changed() {}
void ControlBehaviour::scrollBar2Changed() {}
void ControlBehaviour::radioClicked(int) {}
void ControlBehaviour::imageClicked(int) {}
void ControlBehaviour::pickExtrasDirectory(int) {}
void ControlBehaviour::pickScreenshotDirectory() {}
void ControlBehaviour::altAzimuthToggled() {}

} // namespace ocm::app
