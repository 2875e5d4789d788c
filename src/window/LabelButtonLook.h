#pragma once

class QWidget;

// The raised and sunken frames of the labels that act as buttons on the main window.
namespace LabelButtonLook {

// Gives every label button its frame and lets the backgrounds hide the frames again.
void install(QWidget& window);
// The frames that start hidden at load.
void hideInitialFrames(QWidget& window);

}  // namespace LabelButtonLook
