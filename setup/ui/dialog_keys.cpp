/*
 * Maps the focused control and the window's default and cancel buttons to the control Enter or Esc
 * acts on, and to the button drawn as the default; kNoButton leaves the key alone.
 */
#include "setup/ui/dialog_keys.h"

namespace qvl {

int EnterTarget(const FocusedControl& focus, const KeyButtons& buttons) {
    switch (focus.kind) {
    case FocusKind::PushButton:
    case FocusKind::Link:
    case FocusKind::List:
        return focus.id;
    case FocusKind::OpenList:
        // An open drop-down keeps Enter for closing itself.
        return kNoButton;
    case FocusKind::None:
    case FocusKind::Other:
        break;
    }
    return buttons.defaultId;
}

int EscapeTarget(const FocusedControl& focus, const KeyButtons& buttons) {
    return focus.kind == FocusKind::OpenList ? kNoButton : buttons.cancelId;
}

int DefaultLookButton(const FocusedControl& focus, const KeyButtons& buttons) {
    switch (focus.kind) {
    case FocusKind::PushButton:
        return focus.id;
    case FocusKind::None:
    case FocusKind::Other:
        return buttons.defaultId;
    case FocusKind::Link:
    case FocusKind::List:
    case FocusKind::OpenList:
        break;
    }
    return kNoButton;
}

} // namespace qvl
