// Drop-down windows: the pop-up lists of combo boxes and the calendar of date pickers.
//
// A drop-down window is a parentless windowed control shown at screen coordinates (its Left and Top),
// normally just below the control that opened it (its opener). It never takes the activation or the
// focus: keys keep going to the opener's window, whose focused control steers the drop-down. Mouse
// input posted to the drop-down window goes to it. A mouse press anywhere else (another window, or
// the opener itself) closes it and is used up by closing. Only one drop-down is open at a time:
// opening another one closes the first. Headless, the drop-down is a top-level surface of its own that
// tests read (TTestDriver::Pixel) and click; with a backend it is a real pop-up window
// (TWindowBackend::CreateDropDownHost).
#pragma once

#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>

namespace qyx {

/// A drop-down window (see above): the base of combo box lists and the date picker's calendar.
class QYX_UI_API TDropDownWindow : public TCustomControl {
public:
    explicit TDropDownWindow(TComponent* AOwner);
    ~TDropDownWindow() override;

    /// Shows the window with its outer box at ScreenBounds for Opener (closing any other drop-down).
    void Open(TWinControl* Opener, const TRect& ScreenBounds);
    /// Hides the window and fires OnCloseUp (once; nothing when it is not open).
    void CloseUp();
    bool GetIsOpen() const { return FOpen; }
    TWinControl* GetOpener() const { return FOpener; }
    /// Where to open a drop-down of the given size for a control: below it, or above it when there is
    /// no room below on the screen; its left edge kept on the screen.
    static TRect PlaceBelow(const TControl* Control, int Width, int Height);
    /// The keys that open and close a drop-down from its opener: F4, Alt+Down and Alt+Up.
    static bool IsToggleKey(uint16_t Key, TShiftState Shift);
    /// The drop-down window open now, or nullptr.
    static TDropDownWindow* OpenWindow();

    /// The canvas binding of the window, for an opener that paints into it with its own canvas.
    TCanvasTarget* GetTarget() { return GetDrawTarget(); }

    TNotifyEvent OnCloseUp;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool FOpen = false;
    TWinControl* FOpener = nullptr;
};

} // namespace qyx
