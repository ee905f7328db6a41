#pragma once

namespace ocm::widgets {

// Wraps the application's style so that a disabled push button never looks
// like an enabled one. Wine's own theme draws a push button's frame and face
// alike in both states, leaving only the grey of a label as short as "..."
// to tell them apart; there a disabled button gets the face of a disabled
// field. Styles that draw the two differently (Windows' own, Fusion) draw as
// before. Called once the application object exists and before the first
// window.
void markDisabledButtons();

} // namespace ocm::widgets
