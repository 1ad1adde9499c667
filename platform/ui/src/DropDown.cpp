// Drop-down windows: opening at screen coordinates, the press outside that closes them, hosts.
#include "UiInternal.h"

#include <qyx/platform/DropDown.h>

namespace qyx {

namespace {

// The one drop-down open at a time; Open closes any other, and CloseUp and the destructor clear
// it.
TDropDownWindow* Current = nullptr;

} // namespace

TDropDownWindow::TDropDownWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    SetVisible(false);
    SetParentColor(false);
    SetParentFont(false);
}

TDropDownWindow::~TDropDownWindow() {
    // The global filter is cleared too, since its lambda holds this pointer.
    if (Current == this) {
        Current = nullptr;
        TUiInternal::State().DropDownFilter = nullptr;
    }
}

TDropDownWindow* TDropDownWindow::OpenWindow() {
    return Current;
}

bool TDropDownWindow::IsToggleKey(uint16_t Key, TShiftState Shift) {
    const bool alt = Shift.Contains(ssAlt);
    // F4 without Alt, or Alt with Down or Up.
    return (Key == VK_F1 + 3 && !alt) || (alt && (Key == VK_DOWN || Key == VK_UP)); // VK_F1 + 3: F4
}

TRect TDropDownWindow::PlaceBelow(const TControl* Control, int Width, int Height) {
    const TPoint p = Control->ClientToScreen({0, 0});
    int top = p.y + Control->GetHeight();
    // Flips above only when the drop-down would pass the screen's bottom and fits above: a control
    // at y 1000, 20 high, with a 200 px drop-down on a 1080 px screen gets top 800.
    if (top + Height > Screen()->GetHeight() && p.y - Height >= 0) top = p.y - Height;
    const int left = std::clamp(p.x, 0, std::max(0, Screen()->GetWidth() - Width));
    return {left, top, left + Width, top + Height};
}

void TDropDownWindow::Open(TWinControl* Opener, const TRect& ScreenBounds) {
    if (Current != nullptr && Current != this) Current->CloseUp();
    if (FOpener != Opener) {
        if (FOpener != nullptr) RemoveFreeNotification(FOpener);
        FOpener = Opener;
        // Free notification makes Notification run when the opener is destroyed.
        if (Opener != nullptr) FreeNotification(Opener);
    }
    SetBounds(ScreenBounds.Left, ScreenBounds.Top, ScreenBounds.Width(), ScreenBounds.Height());
    FOpen = true;
    Current = this;
    // A press in any other window closes the drop-down and is used up.
    TUiInternal::State().DropDownFilter = [this](TControl* Window, const TInputEvent& E) {
        // Returning true marks the mouse-down as used, so the other window never receives it.
        if (E.Kind != ikMouseDown || Window == this) return false;
        CloseUp();
        return true;
    };
    HandleNeeded();
    if (GetWindowHost() == nullptr && Application()->GetBackend() != nullptr)
        SetWindowHost(Application()->GetBackend()->CreateDropDownHost(this, Opener));
    SetVisible(true);
    Invalidate();
    if (GetWindowHost() != nullptr) GetWindowHost()->Show();
}

void TDropDownWindow::CloseUp() {
    // A second call does nothing, so OnCloseUp fires once per opening.
    if (!FOpen) return;
    FOpen = false;
    if (Current == this) {
        Current = nullptr;
        TUiInternal::State().DropDownFilter = nullptr;
    }
    if (GetMouseCapture()) SetMouseCapture(false);
    SetVisible(false);
    if (GetWindowHost() != nullptr) GetWindowHost()->Hide();
    if (OnCloseUp) OnCloseUp(this);
}

void TDropDownWindow::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FOpener) {
        // Cleared before CloseUp so nothing afterwards refers to the destroyed opener.
        FOpener = nullptr;
        CloseUp();
    }
}

} // namespace qyx
