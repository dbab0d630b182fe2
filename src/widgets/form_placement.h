#pragma once
// Where a form opens and which buttons its title bar carries. Every dialog and
// modal form calls PrepareModalForm once, in its constructor.
class QWidget;

enum class FormPlacement {
    OwnerCentre,   // centred on the owner's window (on the screen without a visible owner)
    ScreenCentre,  // centred on the screen (the first login, before the main window settles)
};

// A title bar with the close button only (no minimise or maximise), and the form
// centred as `where` says each time it is shown. Not for embedded pages.
void PrepareModalForm(QWidget* form, FormPlacement where = FormPlacement::OwnerCentre);

// Moves a top-level window now: centred on its owner's window or on the screen,
// kept inside the screen's available area.
void CentreWindow(QWidget* window, FormPlacement where = FormPlacement::OwnerCentre);
