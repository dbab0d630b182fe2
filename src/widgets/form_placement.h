#pragma once
// Where a form opens and which buttons its title bar carries. Every dialog and
// modal form calls PrepareModalForm once, in its constructor.
class QWidget;

enum class FormPlacement {
    OwnerCentre,   // centred on the owner's window (on the screen without a visible owner)
    ScreenCentre,  // centred on the screen (the first login, before the main window settles)
};

// A title bar with the close button only (no minimise or maximise), the form
// centred as `where` says each time it is shown, and the keyboard handed back
// to its owner's window when it closes (HandBackKeyboardOnClose). Not for
// embedded pages.
void PrepareModalForm(QWidget* form, FormPlacement where = FormPlacement::OwnerCentre);

// When the form (a top-level window) is closed or hidden while it held the
// keyboard, ReturnKeyboard(its owner). Some window managers give the focus
// to no window at all when a dialog closes right behind its own message box.
void HandBackKeyboardOnClose(QWidget* form);

// Activates and raises the window that owner belongs to, so that keys reach
// it again (its focus widget gets the focus back), as soon as the event loop
// runs. Nothing happens when by then that window is hidden or minimised, a
// modal form over it or another window that became active keeps the keyboard.
void ReturnKeyboard(QWidget* owner);

// Moves a top-level window now: centred on its owner's window or on the screen,
// kept inside the screen's available area.
void CentreWindow(QWidget* window, FormPlacement where = FormPlacement::OwnerCentre);
