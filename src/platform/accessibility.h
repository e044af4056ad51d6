#pragma once

class QWidget;

namespace platform {

// Makes the controls under `root` reachable and named for assistive technology, after the window
// has built its controls:
// - a control with no name of its own (an input box, a font box, a list, a slider, a button
//   without a caption) takes the caption of the label placed just before it, to its left or
//   above it, else its tool tip;
// - a feature panel takes its title (the top-most label in it);
// - a painted label reads as text, a feature panel as a pane;
// - a scroll bar standing on its own takes the keyboard focus like any control, and a control
//   placed outside its window is left out of the Tab order.
// Names set by the owner are kept. Windows and feature panels that build their controls later
// get the same when they are shown (the pass watches the application's show events for as
// long as `root` lives).
void nameForAssistiveTechnology(QWidget *root);

// The same for controls that a named window adds later under `root` and shows there, when they
// are neither a window nor a feature panel (such as a frame made after the first paint).
void nameAddedControls(QWidget *root);

} // namespace platform
