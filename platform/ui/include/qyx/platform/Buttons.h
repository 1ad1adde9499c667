// Push buttons: TButton (a windowed button with default/cancel roles and a modal result) and
// TSpeedButton (a windowless tool button with a glyph, groups and a Down state).
//
// TButton. A left press takes the focus and shows the button pressed while the pointer stays over
// it; the release over it clicks. Space pressed while focused shows it pressed, and its release
// clicks. Click sets the parent form's ModalResult to the button's ModalResult (when not mrNone)
// and then fires OnClick, so OnClick may still set the form's ModalResult back to mrNone.
// Dialog keys: Enter that the focused control's KeyPress leaves alone clicks the focused button, or,
// when the focus is not on a button, the Default button; Escape clicks the Cancel button (see the key
// order in Controls.h). A default button, and a focused button, show a black outer frame; the focused
// one a dotted focus rectangle inside; a disabled one embossed text.
//
// TSpeedButton. A left press shows it pressed; the release over it clicks. GroupIndex 0: a plain
// button that never stays down. GroupIndex > 0: the buttons of one parent with the same GroupIndex
// form a group in which at most one is down; clicking a button that is up puts it down (and the
// others up); clicking the down one raises it only with AllowAllUp (shared by the group). Writing
// Down follows the same rules: Down := false on the down button of a group without AllowAllUp is
// ignored. Down changes fire no event; a click fires OnClick after the change.
// Glyph: a bitmap strip of NumGlyphs (1 ... 4) equal images side by side, for the states up, disabled,
// clicked (held) and down; a missing image falls back to up (the disabled one is made embossed from
// it). The glyph's bottom-left pixel colour is transparent. Flat buttons show no border at rest, a
// one-pixel raised ring while the pointer is over them (CM_MOUSEENTER to CM_MOUSELEAVE) and a
// one-pixel sunken ring while held or down.
#pragma once

#include <cstdint>
#include <memory>

#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>

namespace qyx {

/// A push button (see above). Typical use:
///
/// @code
/// auto* Apply = new TButton(Form);   // owned by the form
/// Apply->SetParent(Form);
/// Apply->SetBounds(10, 10, 75, 25);
/// Apply->SetCaption("Apply");
/// Apply->OnClick = [](TObject*) { /* ... */ };
/// @endcode
class QYX_UI_API TButton : public TCustomControl {
public:
    /// A button 75 x 25 pixels, TabStop, ModalResult mrNone.
    explicit TButton(TComponent* AOwner);
    ~TButton() override;

    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    bool GetDefault() const { return FDefault; }
    void SetDefault(bool Value);
    bool GetCancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    /// Presses the button from code: the same as a user's click.
    void Click() override;

    void Paint() override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyUp(uint16_t& Key, TShiftState Shift) override;
    void CMDialogKey(TWMKey& Message) override;
    void DoEnter() override;
    void DoExit() override;
    void EnabledChanged() override;

private:
    /// Whether Enter clicks this button now (focused, or default while no button has the focus).
    bool IsActive() const;
    /// Repaints every button of the same top-level window (their default frames follow the focus).
    void InvalidateButtons();
    void SetPressed(bool Value);

    TModalResult FModalResult = mrNone;
    bool FDefault = false;
    bool FCancel = false;
    bool FPressed = false;     ///< shown pressed
    bool FMouseHeld = false;   ///< left button pressed on it
    bool FSpaceHeld = false;
};

/// A windowless tool button with a glyph, grouping and a Down state (see above).
class QYX_UI_API TSpeedButton : public TGraphicControl {
public:
    /// A button 23 x 22 pixels, up, in no group, with no glyph and one glyph image.
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    bool GetFlat() const { return FFlat; }
    void SetFlat(bool Value);
    int GetGroupIndex() const { return FGroupIndex; }
    /// Joins group Value (a negative value counts as 0); a down button raises the group's others.
    void SetGroupIndex(int Value);
    bool GetAllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    bool GetDown() const { return FDown; }
    void SetDown(bool Value);
    /// The glyph strip (never nullptr; empty when there is none). SetGlyph copies the bitmap.
    TBitmap* GetGlyph() const { return FGlyph.get(); }
    void SetGlyph(const TBitmap* Value);
    int GetNumGlyphs() const { return FNumGlyphs; }
    /// 1 ... 4; other values are ignored.
    void SetNumGlyphs(int Value);

    /// Whether the pointer is over the button (between CM_MOUSEENTER and CM_MOUSELEAVE).
    bool GetMouseInControl() const { return FMouseIn; }

    void Click() override;
    void Paint() override;
    void WndProc(TMessage& Message) override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void EnabledChanged() override;

private:
    /// Raises the other down buttons of this button's group (and hands them AllowAllUp).
    void UpdateGroup(bool ShareAllowAllUp);
    /// The size of one glyph image (0 x 0 without a glyph).
    TSize GlyphSize() const;
    /// Draws image Index (0 up, 1 disabled, 2 clicked, 3 down) of the strip at (X, Y), leaving out
    /// the transparent colour; a missing image is made from the up image.
    void DrawGlyph(TCanvas* Canvas, int X, int Y, int Index) const;

    bool FFlat = false;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FDown = false;
    bool FHeld = false;  ///< left button pressed on it
    bool FOver = false;  ///< the pointer is over it during the press
    bool FMouseIn = false;
    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
};

} // namespace qyx
