// TWinControl keyboard handling: pre-processing, dialog navigation and the key events.
#include "UiInternal.h"

namespace qyx {

// Keyboard input is offered first to the top-level window when it previews keys, then to the
// control's own key events, unless csNoStdEvents is set. A handler that sets the key to zero
// consumes it. The CN_ messages act as a pre-pass: CNKeyDown offers Tab and arrows to the
// top-level window as CM_DIALOGKEY, and WMChar does the same for Enter and Escape once KeyPress
// has seen them. A control keeps such keys by answering CM_WANTSPECIALKEY or WM_GETDLGCODE. At the
// top level, CMDialogKey moves the focus or offers the key to every descendant.
void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

bool TWinControl::DoKeyDown(TWMKey& Message) {
    // Each handler may change or zero the key. The new code is written back into Message, so later
    // handlers and the caller see it. A zero from the top-level window ends processing before this
    // control's own event.
    const TShiftState shift = KeyDataToShiftState(Message.KeyData);
    uint16_t key = Message.CharCode;
    TWinControl* top = GetTopLevel();
    if (top != nullptr && top != this && top->GetPreviewKeys()) {
        top->KeyDown(key, shift);
        Message.CharCode = key;
        if (key == 0) return true;
    }
    if (!GetControlStyle().Contains(csNoStdEvents)) {
        KeyDown(key, shift);
        Message.CharCode = key;
    }
    return key == 0;
}

bool TWinControl::DoKeyUp(TWMKey& Message) {
    const TShiftState shift = KeyDataToShiftState(Message.KeyData);
    uint16_t key = Message.CharCode;
    TWinControl* top = GetTopLevel();
    if (top != nullptr && top != this && top->GetPreviewKeys()) {
        top->KeyUp(key, shift);
        Message.CharCode = key;
        if (key == 0) return true;
    }
    if (!GetControlStyle().Contains(csNoStdEvents)) {
        KeyUp(key, shift);
        Message.CharCode = key;
    }
    return key == 0;
}

bool TWinControl::DoKeyPress(TWMKey& Message) {
    // Narrowed to char and widened back through uint8_t, so codes above 127 keep their value.
    char ch = static_cast<char>(Message.CharCode);
    TWinControl* top = GetTopLevel();
    if (top != nullptr && top != this && top->GetPreviewKeys()) {
        top->KeyPress(ch);
        Message.CharCode = static_cast<uint8_t>(ch);
        if (ch == 0) return true;
    }
    if (!GetControlStyle().Contains(csNoStdEvents)) {
        KeyPress(ch);
        Message.CharCode = static_cast<uint8_t>(ch);
    }
    return ch == 0;
}

void TWinControl::WMKeyDown(TWMKey& Message) {
    DoKeyDown(Message);
}

void TWinControl::WMKeyUp(TWMKey& Message) {
    DoKeyUp(Message);
}

void TWinControl::WMChar(TWMKey& Message) {
    if (DoKeyPress(Message)) return;
    // Enter and Escape that KeyPress left alone go to the dialog (default and cancel buttons).
    uint16_t key = 0;
    // Carriage-return and escape character codes.
    if (Message.CharCode == 13) key = VK_RETURN;
    if (Message.CharCode == 27) key = VK_ESCAPE;
    // The control keeps the key by answering CM_WANTSPECIALKEY with a nonzero value, or by asking
    // for all keys through WM_GETDLGCODE.
    if (key == 0 || Perform(CM_WANTSPECIALKEY, key) != 0) return;
    if ((Perform(WM_GETDLGCODE) & DLGC_WANTALLKEYS) != 0) return;
    if (TWinControl* top = GetTopLevel(); top != nullptr && top->Perform(CM_DIALOGKEY, key, Message.KeyData) != 0)
        Message.Result = 1;
}

void TWinControl::CNKeyDown(TWMKey& Message) {
    // A result of 1 means the top-level window used the key. At design time no key takes part in
    // navigation, and keys outside this switch are left alone.
    Message.Result = 0;
    if (IsDesigning()) return;
    intptr_t mask = 0;
    switch (Message.CharCode) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break; // Enter and Escape: after KeyPress (WMChar)
    default: return;
    }
    if (Perform(CM_WANTSPECIALKEY, Message.CharCode) != 0) return;
    // The control keeps the key if its dialog code includes the bit for this key or
    // DLGC_WANTALLKEYS.
    if ((Perform(WM_GETDLGCODE) & (mask | DLGC_WANTALLKEYS)) != 0) return;
    TWinControl* top = GetTopLevel();
    if (top != nullptr && top->Perform(CM_DIALOGKEY, Message.CharCode, Message.KeyData) != 0)
        Message.Result = 1;
}

void TWinControl::CNKeyUp(TWMKey& Message) {
    Message.Result = 0;
}

void TWinControl::CNChar(TWMKey& Message) {
    Message.Result = 0;
}

namespace {

/// Offers a dialog key to every control below W; true when one used it.
bool Broadcast(TWinControl* W, const TWMKey& Key) {
    // Depth first, in child order: each child is asked before its own children, and the search
    // stops at the first nonzero answer.
    for (int i = 0; i < W->GetControlCount(); ++i) {
        TControl* c = W->GetControls(i);
        if (c->Perform(CM_DIALOGKEY, Key.CharCode, Key.KeyData) != 0) return true;
        if (auto* w = dynamic_cast<TWinControl*>(c); w != nullptr && Broadcast(w, Key)) return true;
    }
    return false;
}

} // namespace

void TWinControl::CMDialogKey(TWMKey& Message) {
    Message.Result = 0;
    // Only a top-level window navigates; controls inside answer for themselves (buttons, ...).
    if (GetParent() != nullptr) return;
    const TShiftState shift = KeyDataToShiftState(Message.KeyData);
    // Tab without Ctrl moves to the next focusable control, backwards with Shift. Arrows move
    // among the siblings of the focused control, forwards for right and down. With no focused
    // control, an arrow is neither used nor broadcast. Ctrl+Tab, any key with Alt and all other
    // keys go to the broadcast.
    if (!shift.Contains(ssAlt)) {
        switch (Message.CharCode) {
        case VK_TAB:
            if (shift.Contains(ssCtrl)) break;
            SelectNext(FFocusedControl, !shift.Contains(ssShift), true);
            Message.Result = 1;
            return;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            if (FFocusedControl != nullptr && FFocusedControl->GetParent() != nullptr) {
                FFocusedControl->GetParent()->SelectNext(
                    FFocusedControl, Message.CharCode == VK_RIGHT || Message.CharCode == VK_DOWN, false);
                Message.Result = 1;
            }
            return;
        default: break;
        }
    }
    if (Broadcast(this, Message)) Message.Result = 1;
}

} // namespace qyx
