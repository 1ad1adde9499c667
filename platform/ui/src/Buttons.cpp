// TButton and TSpeedButton: pressing, clicking, dialog keys, groups, glyphs and the classic picture.
#include <qyx/platform/Buttons.h>

#include <qyx/platform/Application.h>
#include <qyx/platform/Bevel.h>
#include <qyx/platform/Forms.h>

#include "StdDraw.h"

#include <algorithm>
#include <functional>

namespace qyx {

namespace {

// Visits every descendant depth first, including children of nested windowed controls.
void ForEachControl(TWinControl* W, const std::function<void(TControl*)>& Action) {
    for (int i = 0; i < W->GetControlCount(); ++i) {
        TControl* c = W->GetControls(i);
        Action(c);
        if (auto* w = dynamic_cast<TWinControl*>(c)) ForEachControl(w, Action);
    }
}

/// The caption centred in R (moved by Offset), embossed when disabled.
void CenteredCaption(TCanvas* C, const TControl* Control, const TRect& R, int Offset) {
    // Centred by integer division: R 75 wide, text 40 wide gives 17 + Offset from the left; an
    // Offset of 1 moves the text one pixel right and down for the pressed look.
    const std::string& text = Control->GetCaption();
    if (text.empty()) return;
    C->SetFont(Control->GetFont());
    const TSize size = C->TextExtent(text);
    DrawStateText(C, R.Left + (R.Width() - size.cx) / 2 + Offset, R.Top + (R.Height() - size.cy) / 2 + Offset,
                  text, Control->GetFont()->GetColor(), Control->GetEnabled());
}

} // namespace

// ---- TButton --------------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
    // Without double-clicks a quick second click is delivered as a plain click.
    SetControlStyle(GetControlStyle().Exclude(csDoubleClicks).Exclude(csSetCaption).Include(csOpaque));
}

TButton::~TButton() = default;

void TButton::SetDefault(bool Value) {
    if (Value == FDefault) return;
    FDefault = Value;
    Invalidate();
}

// Focused, or the default button while the focus is on no button at all; the active button draws
// the dark frame and answers Enter.
bool TButton::IsActive() const {
    if (Focused()) return true;
    return FDefault && dynamic_cast<TButton*>(Application()->GetFocus()) == nullptr;
}

void TButton::InvalidateButtons() {
    TWinControl* top = GetTopLevel();
    // The focus decides which button is active, so every button in the window repaints; a button
    // with no parent window repaints itself.
    if (top == nullptr || top == this) {
        Invalidate();
        return;
    }
    ForEachControl(top, [](TControl* C) {
        if (auto* b = dynamic_cast<TButton*>(C)) b->Invalidate();
    });
}

void TButton::SetPressed(bool Value) {
    if (Value == FPressed) return;
    FPressed = Value;
    Invalidate();
}

void TButton::Click() {
    if (FModalResult != mrNone)
        if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TCustomControl::Click();
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        // Takes the focus on press, so a later Space or Enter reaches it.
        if (CanFocus() && !Focused()) SetFocus();
        FMouseHeld = true;
        SetPressed(true);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseMove(TShiftState Shift, int X, int Y) {
    // While the mouse holds the button the pressed look follows the pointer in and out of it.
    if (FMouseHeld) SetPressed(GetClientRect().Contains({X, Y}));
    TCustomControl::MouseMove(Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && FMouseHeld) {
        FMouseHeld = false;
        // A Space still held keeps the button pressed after the mouse lets go.
        SetPressed(FSpaceHeld);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y); // the base clicks afterwards when released inside
}

void TButton::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // Space with no modifier only presses; the click waits for the release in KeyUp.
    if (Key == VK_SPACE && Shift.Empty()) {
        FSpaceHeld = true;
        SetPressed(true);
    }
}

void TButton::KeyUp(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    if (Key == VK_SPACE && FSpaceHeld) {
        FSpaceHeld = false;
        SetPressed(FMouseHeld);
        Click(); // last: a handler may free the button
    }
}

// Enter clicks the active button and Escape a cancel button, neither with Alt or Ctrl, and only
// while the button can take focus; Result 1 marks the key handled.
void TButton::CMDialogKey(TWMKey& Message) {
    const TShiftState shift = KeyDataToShiftState(Message.KeyData);
    const bool plain = !shift.Contains(ssAlt) && !shift.Contains(ssCtrl);
    if (plain && ((Message.CharCode == VK_RETURN && IsActive()) || (Message.CharCode == VK_ESCAPE && FCancel)) &&
        CanFocus()) {
        Message.Result = 1;
        Click();
        return;
    }
    TCustomControl::CMDialogKey(Message);
}

void TButton::DoEnter() {
    InvalidateButtons();
    TCustomControl::DoEnter();
}

void TButton::DoExit() {
    // Set directly rather than through SetPressed: InvalidateButtons below repaints anyway. Losing
    // the focus forgets a held Space, so no click follows.
    FSpaceHeld = false;
    FPressed = false;
    InvalidateButtons();
    TCustomControl::DoExit();
}

void TButton::EnabledChanged() {
    // Disabling or enabling drops any held press without clicking.
    FSpaceHeld = FMouseHeld = FPressed = false;
    TCustomControl::EnabledChanged();
}

void TButton::Paint() {
    const int w = GetClientWidth(), h = GetClientHeight();
    if (w <= 0 || h <= 0) return;
    // Drawn into a bitmap of the client size and copied in one step.
    TBitmap frame(w, h);
    TCanvas* c = frame.GetCanvas();
    TRect r = GetClientRect();
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(r);
    if (IsActive() && GetEnabled()) Frame3D(c, r, clWindowFrame, clWindowFrame);
    DrawEdge(c, r, FPressed ? ekPressed : ekRaised);
    CenteredCaption(c, this, GetClientRect(), FPressed ? 1 : 0);
    // The focus rectangle sits 4 pixels inside each edge.
    if (Focused()) DrawFocusRect(c, {4, 4, w - 4, h - 4});
    GetCanvas()->Draw(0, 0, &frame);
}

// ---- TSpeedButton ---------------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    SetBounds(0, 0, 23, 22);
    SetControlStyle(GetControlStyle().Exclude(csSetCaption));
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetFlat(bool Value) {
    if (Value == FFlat) return;
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::UpdateGroup(bool ShareAllowAllUp) {
    // Only sibling speed buttons of the same nonzero group are touched: when this one is down the
    // others are raised, and with ShareAllowAllUp they take its AllowAllUp too.
    if (FGroupIndex == 0 || GetParent() == nullptr) return;
    TWinControl* p = GetParent();
    for (int i = 0; i < p->GetControlCount(); ++i) {
        auto* b = dynamic_cast<TSpeedButton*>(p->GetControls(i));
        if (b == nullptr || b == this || b->FGroupIndex != FGroupIndex) continue;
        if (ShareAllowAllUp) b->FAllowAllUp = FAllowAllUp;
        if (FDown && b->FDown) {
            b->FDown = false;
            b->Invalidate();
        }
    }
}

void TSpeedButton::SetGroupIndex(int Value) {
    // Negative indexes count as 0; leaving a group raises the button.
    Value = std::max(0, Value);
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    if (FGroupIndex == 0 && FDown) {
        FDown = false;
        Invalidate();
    }
    UpdateGroup(false);
}

void TSpeedButton::SetAllowAllUp(bool Value) {
    FAllowAllUp = Value;
    UpdateGroup(true);
}

void TSpeedButton::SetDown(bool Value) {
    // Outside a group a button never stays down. With AllowAllUp false a down button refuses to
    // rise: in a group where A is down, SetDown(true) on B raises A, while SetDown(false) on B is
    // ignored.
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown) return;
    if (FDown && !FAllowAllUp) return; // the group keeps one button down
    FDown = Value;
    if (FDown) UpdateGroup(false);
    Invalidate();
}

void TSpeedButton::SetGlyph(const TBitmap* Value) {
    // Null empties the glyph; otherwise the bitmap's contents are copied into the one the button
    // owns.
    if (Value == nullptr)
        FGlyph = std::make_unique<TBitmap>();
    else
        FGlyph->Assign(Value);
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int Value) {
    // Values outside 1 ... 4 are ignored.
    if (Value < 1 || Value > 4 || Value == FNumGlyphs) return;
    FNumGlyphs = Value;
    Invalidate();
}

void TSpeedButton::Click() {
    TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        // FOver tracks whether the pointer is over the button while the left button holds it.
        FHeld = FOver = true;
        Invalidate();
    }
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    if (FHeld) {
        const bool over = GetClientRect().Contains({X, Y});
        if (over != FOver) {
            FOver = over;
            Invalidate();
        }
    }
    TGraphicControl::MouseMove(Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && FHeld) {
        FHeld = false;
        // The base clicks afterwards under the same condition: released over the button.
        if (GetClientRect().Contains({X, Y}) && FGroupIndex != 0) SetDown(!FDown);
        Invalidate();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::WndProc(TMessage& Message) {
    if (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) {
        // Flat buttons repaint on enter and leave because their raised edge shows only under the
        // pointer.
        FMouseIn = Message.Msg == CM_MOUSEENTER;
        if (FFlat) Invalidate();
    }
    TGraphicControl::WndProc(Message);
}

void TSpeedButton::EnabledChanged() {
    FHeld = false;
    TGraphicControl::EnabledChanged();
}

TSize TSpeedButton::GlyphSize() const {
    if (FGlyph->GetEmpty()) return {0, 0};
    // The glyph holds NumGlyphs images side by side: a bitmap 64 wide with 4 images gives 16 pixel
    // images.
    return {FGlyph->GetWidth() / FNumGlyphs, FGlyph->GetHeight()};
}

void TSpeedButton::DrawGlyph(TCanvas* Canvas, int X, int Y, int Index) const {
    const TSize size = GlyphSize();
    if (size.cx <= 0 || size.cy <= 0) return;
    TCanvas* src = FGlyph->GetCanvas();
    // The bottom-left pixel's colour is the transparent colour.
    const TColor transparent = src->GetPixels(0, size.cy - 1);
    // An image the bitmap lacks is taken from image 0; for index 1 (disabled) it is drawn
    // embossed, any other missing index plainly.
    const bool made = Index >= FNumGlyphs;
    const int sx = made ? 0 : Index * size.cx;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            const TColor p = src->GetPixels(sx + x, y);
            if (p == transparent) continue;
            if (!made || Index != 1) {
                Canvas->SetPixels(X + x, Y + y, p);
                continue;
            }
            // A disabled image made from the up image: its dark pixels embossed.
            if (GetRValue(p) + GetGValue(p) + GetBValue(p) >= 3 * 192) continue;
            Canvas->SetPixels(X + x + 1, Y + y + 1, clBtnHighlight);
        }
    if (!made || Index != 1) return;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            const TColor p = src->GetPixels(x, y);
            if (p != transparent && GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 192)
                Canvas->SetPixels(X + x, Y + y, clBtnShadow);
        }
}

void TSpeedButton::Paint() {
    TCanvas* c = GetCanvas();
    TRect r = GetClientRect();
    if (r.IsEmpty()) return;
    // The clicked look needs the press held and the pointer still over the button.
    const bool clicked = FHeld && FOver;
    const bool sunk = clicked || FDown;
    if (FFlat) {
        if (sunk)
            DrawEdge(c, r, ekSunkenOuter);
        else if (FMouseIn && GetEnabled())
            DrawEdge(c, r, ekRaisedOuter);
    } else {
        c->GetBrush()->SetColor(clBtnFace);
        c->FillRect(r);
        DrawEdge(c, r, sunk ? ekPressed : ekRaised);
    }
    // A button that stays down shows the dithered face.
    if (FDown && !clicked) DrawDitherRect(c, r, clBtnHighlight, clBtnFace);

    const int offset = sunk ? 1 : 0;
    // Image 0 up, 1 disabled, 2 being clicked, 3 staying down; disabled wins over the others.
    const int index = !GetEnabled() ? 1 : clicked ? 2 : FDown ? 3 : 0;
    const TSize g = GlyphSize();
    const std::string& text = GetCaption();
    c->SetFont(GetFont());
    const TSize t = text.empty() ? TSize{0, 0} : c->TextExtent(text);
    const int spacing = g.cx > 0 && t.cx > 0 ? 4 : 0;
    const int w = GetClientWidth(), h = GetClientHeight();
    // Glyph and caption are centred as one block, with a 4 pixel gap only when both exist: width
    // 23, a 16 pixel glyph and no caption start the glyph at 3.
    const int left = (w - (g.cx + spacing + t.cx)) / 2 + offset;
    DrawGlyph(c, left, (h - g.cy) / 2 + offset, index);
    if (!text.empty())
        DrawStateText(c, left + g.cx + spacing, (h - t.cy) / 2 + offset, text, GetFont()->GetColor(), GetEnabled());
}

} // namespace qyx
