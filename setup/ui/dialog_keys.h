#pragma once
// Enter and Esc in the installer's windows, which are not dialogs: the focused
// button (or link, or list) takes Enter itself; anywhere else Enter presses the
// window's default button. Esc presses its cancel button unless an open list
// takes it. The button that looks like the default is the one Enter presses.

namespace qvl {

enum class FocusKind {
    None,       // no control of the window has the focus
    PushButton, // Enter presses it
    Link,       // a text link: Enter follows it
    List,       // a list whose entries open as on a double-click: Enter opens one
    OpenList,   // a drop-down list that is open: it takes Enter and Esc to close
    Other,      // check boxes, radio buttons, text boxes, labels
};

struct FocusedControl {
    FocusKind kind = FocusKind::None;
    int id = 0;
};

inline constexpr int kNoButton = 0;

// The window's buttons for the keys; kNoButton where there is none, or it is
// hidden or disabled now.
struct KeyButtons {
    int defaultId = kNoButton;
    int cancelId = kNoButton;
};

// The control Enter works; kNoButton when Enter does nothing.
int EnterTarget(const FocusedControl& focus, const KeyButtons& buttons);
// The button Esc presses; kNoButton when Esc does nothing here.
int EscapeTarget(const FocusedControl& focus, const KeyButtons& buttons);
// The push button drawn as the default; kNoButton when Enter goes to no push button.
int DefaultLookButton(const FocusedControl& focus, const KeyButtons& buttons);

} // namespace qvl
