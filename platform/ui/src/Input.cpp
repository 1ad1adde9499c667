// Input dispatch: from posted input events to mouse and key messages of the right control.
#include "UiInternal.h"

namespace qyx {

namespace {

/// The deepest visible, enabled control under P (client coordinates of Root); Local receives P in
/// the target's client coordinates. A disabled control lets the input fall to its parent.
TControl* FindTarget(TControl* Root, TPoint P, TPoint& Local) {
    // If Root is not a windowed control, the loop is skipped and Root itself is the target, with P
    // unchanged in Local.
    auto* w = dynamic_cast<TWinControl*>(Root);
    while (w != nullptr) {
        TControl* hit = w->ControlAtPos(P, true, true);
        // A missing or disabled hit ends the descent, so the container reached so far (w) takes
        // the input.
        if (hit == nullptr || !hit->GetEnabled()) break;
        // ControlAtPos works in w's client coordinates, and the hit's Left/Top are in that space
        // too, so subtracting them moves P into the hit's client space: a point (15, 25) over a
        // child at (10, 20) becomes (5, 5).
        P = {P.x - hit->GetLeft(), P.y - hit->GetTop()};
        if (auto* hw = dynamic_cast<TWinControl*>(hit)) {
            w = hw;
            continue;
        }
        Local = P;
        return hit;
    }
    Local = P;
    return w != nullptr ? w : Root;
}

uint32_t ButtonMessage(TMouseButton Button, TInputKind Kind, bool Double) {
    static constexpr uint32_t Down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr uint32_t Dbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    static constexpr uint32_t Up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    // The tables are indexed by the enum value, so their order follows mbLeft, mbRight, mbMiddle;
    // any later button is sent as a left-button message.
    const int b = Button <= mbMiddle ? Button : 0;
    // A release has no double-click form, so Double only matters for presses.
    if (Kind == ikMouseUp) return Up[b];
    return Double ? Dbl[b] : Down[b];
}

bool AnyButton(TShiftState Shift) {
    return Shift.Contains(ssLeft) || Shift.Contains(ssRight) || Shift.Contains(ssMiddle);
}

/// Tells the control that was under the pointer that it left (CM_MOUSELEAVE) and the one now under it
/// that it came (CM_MOUSEENTER).
void SetHover(TControl* Control) {
    auto& s = TUiInternal::State();
    // Returning early keeps a pointer that moves within one control from sending repeated
    // leave/enter pairs.
    if (s.Hover == Control) return;
    TControl* old = s.Hover;
    // Hover changes before the leave message is sent, and the enter message goes out only if Hover
    // still equals Control afterwards, so a CM_MOUSELEAVE handler that changes the hover
    // suppresses this enter.
    s.Hover = Control;
    if (old != nullptr) old->Perform(CM_MOUSELEAVE, 0, 0);
    if (Control != nullptr && s.Hover == Control) Control->Perform(CM_MOUSEENTER, 0, 0);
}

void DispatchMouse(TControl* Root, const TInputEvent& E) {
    auto& s = TUiInternal::State();
    if (Root == nullptr || !Root->GetShowing() || !Root->GetEnabled()) return;
    auto* rootWindow = dynamic_cast<TWinControl*>(Root);
    // The handle is read before dispatch so the hover step at the end can check with IsWindow
    // whether a handler destroyed the root window.
    const HWND rootHandle = rootWindow != nullptr && rootWindow->HandleAllocated() ? rootWindow->GetHandle() : 0;
    // While a control holds capture it gets every mouse event, even outside its bounds; the
    // position is mapped from Root's client space through screen coordinates into the capture
    // control's.
    TControl* target = s.Capture;
    TPoint local;
    if (target != nullptr)
        local = target->ScreenToClient(Root->ClientToScreen(E.Pos));
    else
        target = FindTarget(Root, E.Pos, local);
    const uint32_t keys = ShiftStateToKeys(E.Shift);
    switch (E.Kind) {
    case ikMouseMove:
        TUiInternal::UpdateCursor(target);
        target->Perform(WM_MOUSEMOVE, keys, PointToLParam(local));
        break;
    case ikMouseDown:
        // Capture is taken on a press only when none is held and the target asks for it through
        // csCaptureMouse, so a second button pressed during a drag keeps the first capture.
        if (s.Capture == nullptr && target->GetControlStyle().Contains(csCaptureMouse))
            Application()->SetCaptureControl(target);
        target->Perform(ButtonMessage(E.Button, E.Kind, E.DoubleClick), keys, PointToLParam(local));
        break;
    case ikMouseUp:
        target->Perform(ButtonMessage(E.Button, E.Kind, false), keys, PointToLParam(local));
        // Capture is released only when E.Shift reports no left, right or middle button.
        if (!AnyButton(E.Shift)) Application()->SetCaptureControl(nullptr);
        break;
    case ikMouseWheel: {
        // Key flags fill the low 16 bits and the wheel delta, truncated to 16 bits, the high ones:
        // a delta of -120 becomes 0xFF88 in bits 16 to 31.
        const uintptr_t w =
            (keys & 0xFFFF) | (static_cast<uintptr_t>(static_cast<uint16_t>(E.WheelDelta)) << 16);
        target->Perform(WM_MOUSEWHEEL, w, PointToLParam(local));
        break;
    }
    default: break;
    }
    // Enter and leave follow the move, once the target is done with it; the window may be gone.
    if (E.Kind == ikMouseMove && rootWindow != nullptr && rootHandle != 0 && IsWindow(rootHandle)) {
        TPoint under;
        // The hover target comes from a fresh hit test that ignores capture, so during a captured
        // drag enter and leave still follow the control actually under the pointer.
        SetHover(FindTarget(Root, E.Pos, under));
    }
}

void DispatchKey(TControl* Root, const TInputEvent& E) {
    auto& s = TUiInternal::State();
    // Key input without a root goes to the active window; a non-windowed root gives no target, and
    // the event is dropped.
    auto* top = dynamic_cast<TWinControl*>(Root != nullptr ? Root : s.ActiveWindow);
    if (top == nullptr || !top->GetShowing() || !top->GetEnabled()) return;
    TWinControl* target = top->GetFocusedControl() != nullptr ? top->GetFocusedControl() : top;
    // Key messages are sent through the handle, and each step checks IsWindow again, because a
    // handler may destroy the window.
    const HWND h = target->GetHandle();
    int32_t data = ShiftStateToKeyData(E.Shift);
    const auto typeChar = [&](int Ch) {
        if (Ch < 0 || !IsWindow(h)) return;
        const auto c = static_cast<uint8_t>(Ch);
        // The CN_CHAR notification is offered first, and a nonzero result means it was consumed,
        // so WM_CHAR is skipped; a negative Ch means no character, and other values are truncated
        // to a byte.
        if (SendMessage(h, CN_CHAR, c, data) == 0 && IsWindow(h)) SendMessage(h, WM_CHAR, c, data);
    };
    switch (E.Kind) {
    case ikKeyDown: {
        // KeysDown is indexed by the low byte of the key, so a second key-down without a key-up in
        // between is flagged KF_REPEAT.
        if (s.KeysDown[E.Key & 0xFF]) data |= KF_REPEAT;
        s.KeysDown[E.Key & 0xFF] = true;
        // When CN_KEYDOWN is handled, neither WM_KEYDOWN nor the typed character is sent.
        if (SendMessage(h, CN_KEYDOWN, E.Key, data) != 0 || !IsWindow(h)) return;
        SendMessage(h, WM_KEYDOWN, E.Key, data);
        typeChar(E.Char);
        break;
    }
    case ikKeyUp:
        s.KeysDown[E.Key & 0xFF] = false;
        // Key-up data always carries both KF_UP and KF_REPEAT.
        data |= KF_UP | KF_REPEAT;
        if (SendMessage(h, CN_KEYUP, E.Key, data) == 0 && IsWindow(h)) SendMessage(h, WM_KEYUP, E.Key, data);
        break;
    case ikChar: typeChar(E.Char); break;
    default: break;
    }
}

} // namespace

void TUiInternal::DispatchInput(TControl* Window, const TInputEvent& E) {
    auto& s = State();
    // The shift state kept for GetShiftState drops ssDouble, so a double click does not read as a
    // held key or button.
    s.Shift = E.Shift - TShiftState{ssDouble};
    // The shift state is already updated when the filters run; the drop-down filter is asked
    // before the general one, and either returning true swallows the event.
    if (s.DropDownFilter && s.DropDownFilter(Window, E)) return;
    if (s.InputFilter && s.InputFilter(E)) return;
    switch (E.Kind) {
    case ikMouseDown:
    case ikMouseUp:
    case ikMouseMove:
    case ikMouseWheel: DispatchMouse(Window, E); break;
    case ikKeyDown:
    case ikKeyUp:
    case ikChar: DispatchKey(Window, E); break;
    case ikMenuCommand: break; // no menu open: nothing to choose from
    // When the pointer leaves the window, the hovered control gets CM_MOUSELEAVE and nothing stays
    // hovered.
    case ikMouseLeave: SetHover(nullptr); break;
    }
}

TShiftState GetShiftState() {
    return TUiInternal::State().Shift;
}

int16_t GetKeyState(int VirtualKey) {
    const TShiftState s = GetShiftState();
    bool down = false;
    switch (VirtualKey) {
    case VK_SHIFT: down = s.Contains(ssShift); break;
    case VK_CONTROL: down = s.Contains(ssCtrl); break;
    case VK_MENU: down = s.Contains(ssAlt); break;
    case VK_LBUTTON: down = s.Contains(ssLeft); break;
    case VK_RBUTTON: down = s.Contains(ssRight); break;
    case VK_MBUTTON: down = s.Contains(ssMiddle); break;
    // Other keys read the byte-indexed KeysDown table kept by DispatchKey; codes outside 0 to 255
    // read as up.
    default: down = VirtualKey >= 0 && VirtualKey < 256 && TUiInternal::State().KeysDown[VirtualKey]; break;
    }
    // Only the high bit is set for a pressed key (-128 is 0xFF80 as 16 bits); no toggle state is
    // reported.
    return down ? static_cast<int16_t>(-128) : 0;
}

} // namespace qyx
