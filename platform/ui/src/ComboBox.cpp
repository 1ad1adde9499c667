// TCustomComboBox: items and choice, the edit field, keys and mouse of the closed control, and the
// drop-down list window.
#include "StdDraw.h"
#include "UiInternal.h"

#include <qyx/platform/Bevel.h>
#include <qyx/platform/CodePage.h>
#include <qyx/platform/ComboBox.h>
#include <qyx/platform/ScopeGuard.h>

namespace qyx {

namespace {

// Width in pixels of the drop-down button; ButtonRect and TextRect both subtract it from the
// client width, so the edit field and the painted choice end left of the button.
constexpr int ButtonWidth = 16;

/// Restores a canvas's target when a drawing call ends, however it ends.
struct TTargetScope {
    TCanvas* Canvas;
    TCanvasTarget* Saved;
    // Runs on every exit from the scope, including an exception from an OnDrawItem handler, so the
    // combo's canvas is pointed back at the target it had before PaintItem.
    ~TTargetScope() { Canvas->SetTarget(Saved); }
};

} // namespace

// Its OnChange is hooked in the combo's constructor, so adding, removing, sorting or assigning
// items reaches ItemsChanged.
class TCustomComboBox::TComboItems : public TStringList {};

/// The edit field of csDropDown: the combo's keys first, then the edit's own.
class TCustomComboBox::TComboEdit : public TCustomEdit {
public:
    // The edit has no border and no auto size because UpdateLayout and BoundsChanged place it
    // inside the combo's own painted frame at TextRect.
    TComboEdit(TCustomComboBox& Combo) : TCustomEdit(&Combo), FCombo(Combo) {
        SetBorderStyle(bsNone);
        SetAutoSize(false);
        SetParentColor(true);
        SetParentFont(true);
    }

protected:
    // Skipped while FQuiet is set, that is while the combo itself writes into the edit; otherwise
    // the typed text becomes the combo's text, the choice becomes the item equal to it or -1, and
    // OnChange fires once.
    void Change() override {
        if (FCombo.FQuiet) return;
        FCombo.SetTextQuietly(TCustomEdit::GetText());
        FCombo.FItemIndex = FCombo.FItems->IndexOf(TCustomEdit::GetText());
        FCombo.Change();
    }
    // The combo's OnKeyDown sees the key first and may clear it to zero; ComboKey then takes list
    // and choice keys, and only what is left reaches the edit's own handling.
    void KeyDown(uint16_t& Key, TShiftState Shift) override {
        if (FCombo.OnKeyDown) FCombo.OnKeyDown(&FCombo, Key, Shift);
        if (Key != 0 && FCombo.ComboKey(Key, Shift)) Key = 0;
        if (Key != 0) TCustomEdit::KeyDown(Key, Shift);
    }
    void KeyPress(char& Key) override {
        if (FCombo.OnKeyPress) FCombo.OnKeyPress(&FCombo, Key);
        if (Key != 0) TCustomEdit::KeyPress(Key);
    }
    // While the list is open, the edit asks for all keys, so Return and Escape reach ComboKey
    // instead of the dialog.
    void WMGetDlgCode(TMessage& Message) override {
        TCustomEdit::WMGetDlgCode(Message);
        if (FCombo.GetDroppedDown()) Message.Result |= DLGC_WANTALLKEYS;
    }
    // The focus sits in the edit, so the combo's OnEnter and OnExit are fired from here.
    void DoEnter() override {
        TCustomEdit::DoEnter();
        if (FCombo.OnEnter) FCombo.OnEnter(&FCombo);
    }
    void DoExit() override {
        // Closed first, so leaving the field never leaves the list open.
        FCombo.SetDroppedDown(false);
        TCustomEdit::DoExit();
        if (FCombo.OnExit) FCombo.OnExit(&FCombo);
    }
    void MouseMove(TShiftState Shift, int X, int Y) override {
        TCustomEdit::MouseMove(Shift, X, Y);
        // Shifted by the edit's position so the combo's MouseMove gets its own client coordinates,
        // which drag tracking into the list needs.
        FCombo.MouseMove(Shift, X + GetLeft(), Y + GetTop());
    }

private:
    TCustomComboBox& FCombo;
};

/// The drop-down list: paints through the combo and hands its mouse input to it.
class TCustomComboBox::TComboList : public TDropDownWindow {
public:
    explicit TComboList(TCustomComboBox& Combo) : TDropDownWindow(&Combo), FCombo(Combo) {}
    // The list window keeps no state: items, FTopIndex and FHot live in the combo, which paints
    // and handles input for it.
    void Paint() override { FCombo.PaintList(); }

protected:
    void MouseDown(TMouseButton B, TShiftState S, int X, int Y) override {
        if (B == mbLeft) FCombo.ListMouse(ikMouseDown, X, Y);
        TDropDownWindow::MouseDown(B, S, X, Y);
    }
    void MouseMove(TShiftState S, int X, int Y) override {
        FCombo.ListMouse(ikMouseMove, X, Y);
        TDropDownWindow::MouseMove(S, X, Y);
    }
    void MouseUp(TMouseButton B, TShiftState S, int X, int Y) override {
        if (B == mbLeft) FCombo.ListMouse(ikMouseUp, X, Y);
        TDropDownWindow::MouseUp(B, S, X, Y);
    }
    // Each 120 units of wheel delta scroll one row, a positive delta scrolling up; FTopIndex stays
    // within 0..Count-rows so the last page stays full. Example: 30 items, 8 rows, FTopIndex 21,
    // delta -240 gives 23, clamped to 22. Returning true keeps the wheel from being passed on.
    bool DoMouseWheel(TShiftState, int WheelDelta, TPoint) override {
        const int rows = std::min(FCombo.FItems->Count(), FCombo.FDropDownCount);
        FCombo.FTopIndex = std::clamp(FCombo.FTopIndex - WheelDelta / 120, 0, std::max(0, FCombo.FItems->Count() - rows));
        Invalidate();
        return true;
    }

private:
    TCustomComboBox& FCombo;
};

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TComboItems>()) {
    // Without csSetCaption, TControl::SetName never copies the component name into the text.
    SetControlStyle(GetControlStyle() - TControlStyle{csSetCaption, csClickEvents});
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
    // The list window is created once and reused for every drop-down.
    FList = new TComboList(*this);
    FList->OnCloseUp = [this](TObject*) { ListClosed(); };
    // The height given here is ignored; the SetBounds override sets it from the item height.
    SetBounds(0, 0, 145, 21);
    UpdateLayout();
}

TCustomComboBox::~TCustomComboBox() {
    // The handler captures this, so it is cleared before the combo's members go away.
    if (FList != nullptr) FList->OnCloseUp = nullptr;
}

TStrings* TCustomComboBox::GetItems() const {
    return FItems.get();
}

void TCustomComboBox::SetItems(const TStrings* Value) {
    // ItemsChanged then finds the current text among the new items.
    FItems->Assign(Value);
}

TDropDownWindow* TCustomComboBox::GetListWindow() const {
    return FList;
}

TCustomEdit* TCustomComboBox::GetEdit() const {
    return FEdit;
}

// ---- Layout -------------------------------------------------------------------------------------

int TCustomComboBox::GetItemHeight() const {
    // Zero means automatic: the height of "Wg" in the control's font, measured on a 1x1 scratch
    // bitmap, plus 2 pixels.
    if (FItemHeight > 0) return FItemHeight;
    TBitmap scratch(1, 1);
    scratch.GetCanvas()->SetFont(GetFont());
    return scratch.GetCanvas()->TextHeight("Wg") + 2;
}

void TCustomComboBox::SetItemHeight(int Value) {
    // Negative values become 0, which switches back to the automatic height.
    FItemHeight = std::max(0, Value);
    UpdateLayout();
}

TRect TCustomComboBox::ButtonRect() const {
    // A 2-pixel inset for the sunken edge; with a client width of 141 the button spans x 123 to
    // 139.
    return {GetClientWidth() - 2 - ButtonWidth, 2, GetClientWidth() - 2, GetClientHeight() - 2};
}

TRect TCustomComboBox::TextRect() const {
    // A 3-pixel inset ending 3 pixels left of the button; the max calls keep the rectangle from
    // turning inside out in a control narrower than the button. Client 141 by 17 gives {3, 3, 122,
    // 14}.
    return {3, 3, std::max(3, GetClientWidth() - 3 - ButtonWidth), std::max(3, GetClientHeight() - 3)};
}

void TCustomComboBox::UpdateLayout() {
    // The closed control is as high as an item plus its frame, as classic combo boxes are.
    SetBounds(GetLeft(), GetTop(), GetWidth(), 0);
    // An edit field exists exactly when the style is not a list style; deleting it takes it out of
    // the combo's children through TControl's destructor.
    if (IsListStyle()) {
        delete FEdit;
        FEdit = nullptr;
    } else if (FEdit == nullptr) {
        FEdit = new TComboEdit(*this);
        FEdit->SetTabStop(GetTabStop());
        // FQuiet keeps the new edit's Change from re-finding the choice and firing OnChange while
        // it takes the current text.
        FQuiet = true;
        FEdit->SetText(GetText());
        FQuiet = false;
        FEdit->SetParent(this);
    }
    if (FEdit != nullptr) {
        const TRect r = TextRect();
        FEdit->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        FEdit->SetEnabled(GetEnabled());
    }
    Invalidate();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (FStyle == Value) return;
    const bool wasFocused = GetHasFocus();
    FStyle = Value;
    // A list style can show only item text, so free-typed text is replaced by the chosen item or
    // cleared.
    if (IsListStyle()) SetTextQuietly(FItemIndex >= 0 ? FItems->GetStrings(FItemIndex) : "");
    UpdateLayout();
    // The focus is set again because the edit that held it may have been deleted, or a new edit
    // should take it.
    if (wasFocused && CanFocus()) SetFocus();
}

void TCustomComboBox::FontChanged() {
    TCustomControl::FontChanged();
    UpdateLayout();
}

void TCustomComboBox::EnabledChanged() {
    TCustomControl::EnabledChanged();
    if (FEdit != nullptr) FEdit->SetEnabled(GetEnabled());
    if (!GetEnabled()) SetDroppedDown(false);
}

void TCustomComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    (void)AHeight;
    // The height is always item height plus 6 for the frame, whatever is asked: an item height of
    // 15 gives 21.
    TCustomControl::SetBounds(ALeft, ATop, AWidth, GetItemHeight() + 6);
}

void TCustomComboBox::BoundsChanged(const TRect& OldBounds) {
    TCustomControl::BoundsChanged(OldBounds);
    // Keeps the edit inside TextRect when the width changes.
    if (FEdit != nullptr) {
        const TRect r = TextRect();
        FEdit->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
}

void TCustomComboBox::SetSorted(bool Value) {
    FSorted = Value;
    FItems->SetSorted(Value);
}

// ---- Text and choice ----------------------------------------------------------------------------

void TCustomComboBox::SetTextQuietly(const std::string& Value) {
    {
        // FQuiet covers both TextChanged and the edit's Change during the writes; TScopeExit
        // clears it even if a write throws. The edit is written only when its text differs.
        FQuiet = true;
        const TScopeExit quiet([this] { FQuiet = false; });
        TControl::SetText(Value);
        if (FEdit != nullptr && FEdit->GetText() != Value) FEdit->SetText(Value);
    }
    Invalidate();
}

void TCustomComboBox::TextChanged() {
    // Text set from outside through TControl::SetText is routed through SetText so the choice
    // follows it; quiet writes stop here.
    if (FQuiet) return;
    SetText(TControl::GetText());
}

void TCustomComboBox::SetText(const std::string& Value) {
    if (FEdit != nullptr) {
        FEdit->SetText(Value); // its change notification updates the combo and fires Change
        return;
    }
    // Without an edit only item text can be shown: text matching no item gives index -1 and an
    // empty text.
    FItemIndex = FItems->IndexOf(Value);
    SetTextQuietly(FItemIndex >= 0 ? FItems->GetStrings(FItemIndex) : "");
    Change();
}

void TCustomComboBox::SetItemIndex(int Value) {
    // Any index outside the items, including values below -1, becomes -1 and clears the text.
    // Neither Click nor Change fires here; only Choose fires them.
    if (Value < -1 || Value >= FItems->Count()) Value = -1;
    FItemIndex = Value;
    SetTextQuietly(Value >= 0 ? FItems->GetStrings(Value) : "");
}

void TCustomComboBox::Choose(int Index) {
    // Invalid indexes and the current choice are ignored, so OnClick and OnChange fire only for a
    // real change, in that order.
    if (Index < 0 || Index >= FItems->Count() || Index == FItemIndex) return;
    SetItemIndex(Index);
    if (FEdit != nullptr) FEdit->SelectAll();
    Click();
    Change();
}

void TCustomComboBox::ItemsChanged() {
    // The choice follows its item when items are added, removed or sorted; it is gone with the item.
    if (FItemIndex >= 0 && (FItemIndex >= FItems->Count() || FItems->GetStrings(FItemIndex) != GetText())) {
        FItemIndex = FItems->IndexOf(GetText());
        // Edit styles keep the typed text even when no item matches it.
        if (IsListStyle() && FItemIndex < 0) SetTextQuietly("");
    }
    FTopIndex = std::clamp(FTopIndex, 0, std::max(0, FItems->Count() - 1));
    // FHot becomes -1 when the list is emptied.
    FHot = std::min(FHot, FItems->Count() - 1);
    Invalidate();
    if (FList->GetIsOpen()) FList->Invalidate();
}

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

int TCustomComboBox::GetSelStart() const {
    // Without an edit there is no selection: start and length are 0 and the text is empty.
    return FEdit != nullptr ? FEdit->GetSelStart() : 0;
}

void TCustomComboBox::SetSelStart(int Value) {
    if (FEdit != nullptr) FEdit->SetSelStart(Value);
}

int TCustomComboBox::GetSelLength() const {
    return FEdit != nullptr ? FEdit->GetSelLength() : 0;
}

void TCustomComboBox::SetSelLength(int Value) {
    if (FEdit != nullptr) FEdit->SetSelLength(Value);
}

std::string TCustomComboBox::GetSelText() const {
    return FEdit != nullptr ? FEdit->GetSelText() : std::string();
}

void TCustomComboBox::SelectAll() {
    if (FEdit != nullptr) FEdit->SelectAll();
}

// ---- Focus --------------------------------------------------------------------------------------

void TCustomComboBox::SetFocus() {
    // In edit styles the focus goes to the edit whenever it can take it.
    if (FEdit != nullptr && FEdit->CanFocus())
        FEdit->SetFocus();
    else
        TCustomControl::SetFocus();
}

bool TCustomComboBox::GetHasFocus() const {
    // Counts the edit's focus as the combo's.
    return Focused() || (FEdit != nullptr && FEdit->Focused());
}

void TCustomComboBox::DoEnter() {
    // The edit field takes the focus for an editable combo (a click on the frame or button).
    if (FEdit != nullptr && FEdit->CanFocus()) {
        FEdit->SetFocus();
        return;
    }
    Invalidate();
    TCustomControl::DoEnter();
}

void TCustomComboBox::DoExit() {
    // Closing the list on exit keeps it from staying open over another control.
    SetDroppedDown(false);
    Invalidate();
    TCustomControl::DoExit();
}

// ---- The list -----------------------------------------------------------------------------------

bool TCustomComboBox::GetDroppedDown() const {
    return FList->GetIsOpen();
}

void TCustomComboBox::SetDroppedDown(bool Value) {
    // Opening fires OnDropDown before the checks, so a handler can fill the items before the row
    // count is taken; a hidden or disabled combo opens no list.
    if (Value == GetDroppedDown()) return;
    if (!Value) {
        FList->CloseUp();
        return;
    }
    DropDown();
    if (!GetShowing() || !GetEnabled()) return;
    // At least one row, so an empty list still opens one row high.
    const int rows = std::max(1, std::min(FItems->Count(), FDropDownCount));
    FHot = FItemIndex;
    // The chosen item lands on the last visible row: 20 items, 8 rows, choice 12 gives clamp(5, 0,
    // 12) = 5, showing 5 to 12; choice -1 gives 0.
    FTopIndex = std::clamp(FItemIndex - rows + 1, 0, std::max(0, FItems->Count() - rows));
    FList->SetFont(GetFont());
    FList->SetColor(GetColor());
    // Two extra pixels hold the list's 1-pixel frame.
    FList->Open(this, TDropDownWindow::PlaceBelow(this, GetWidth(), rows * GetItemHeight() + 2));
    Invalidate();
}

void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::ListClosed() {
    // Called whenever the list window reports closing: ends drag tracking, repaints the button,
    // then fires OnCloseUp.
    FTracking = false;
    Invalidate();
    CloseUp();
}

void TCustomComboBox::MoveHot(int Index) {
    const int n = FItems->Count();
    if (n == 0) return;
    // The highlight is clamped to the items and the list scrolls just far enough to show it: 8
    // rows, top 0, a move to 10 sets the top to 3.
    Index = std::clamp(Index, 0, n - 1);
    if (Index == FHot) return;
    FHot = Index;
    const int rows = std::min(n, FDropDownCount);
    if (FHot < FTopIndex) FTopIndex = FHot;
    if (FHot >= FTopIndex + rows) FTopIndex = FHot - rows + 1;
    FList->Invalidate();
}

int TCustomComboBox::ItemAtListPoint(int X, int Y) const {
    // List client coordinates; the 1-pixel frame and space below the last item give -1. Item
    // height 15, top 4, y 31 gives 4 + 30/15 = 6.
    if (X < 0 || X >= FList->GetWidth() || Y < 1 || Y >= FList->GetHeight() - 1) return -1;
    const int i = FTopIndex + (Y - 1) / GetItemHeight();
    return i < FItems->Count() ? i : -1;
}

void TCustomComboBox::ListMouse(TInputKind Kind, int X, int Y) {
    const int i = ItemAtListPoint(X, Y);
    if (i >= 0) MoveHot(i);
    // Release over an item closes the list before choosing, so OnClick and OnChange run with the
    // list closed.
    if (Kind == ikMouseUp && i >= 0) {
        SetDroppedDown(false);
        Choose(i);
    }
}

// ---- Keys and mouse -----------------------------------------------------------------------------

void TCustomComboBox::WMGetDlgCode(TMessage& Message) {
    // Arrows and characters are always wanted, for stepping through items and type-ahead.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (GetDroppedDown()) Message.Result |= DLGC_WANTALLKEYS;
}

bool TCustomComboBox::ComboKey(uint16_t Key, TShiftState Shift) {
    // Returns true when the key was used, and the callers then clear it.
    if (TDropDownWindow::IsToggleKey(Key, Shift)) {
        SetDroppedDown(!GetDroppedDown());
        return true;
    }
    const int n = FItems->Count();
    const int rows = std::max(1, std::min(n, FDropDownCount));
    if (GetDroppedDown()) {
        switch (Key) {
        // From no highlight (-1), Up goes to the first item.
        case VK_UP: MoveHot(FHot < 0 ? 0 : FHot - 1); return true;
        case VK_DOWN: MoveHot(FHot + 1); return true;
        // Page keys move by rows-1, so one row of the old page stays visible.
        case VK_PRIOR: MoveHot(FHot - (rows - 1)); return true;
        case VK_NEXT: MoveHot(FHot + rows - 1); return true;
        // Home and End are used only in list styles; in edit styles they stay with the edit's
        // caret.
        case VK_HOME: if (IsListStyle()) MoveHot(0); return IsListStyle();
        case VK_END: if (IsListStyle()) MoveHot(n - 1); return IsListStyle();
        case VK_RETURN: {
            // The highlight is read before closing; a highlight of -1 is ignored by Choose.
            const int hot = FHot;
            SetDroppedDown(false);
            Choose(hot);
            return true;
        }
        case VK_ESCAPE: SetDroppedDown(false); return true;
        default: return false;
        }
    }
    // With no items, Up and Down are still used up so they do nothing.
    if (n == 0) return Key == VK_UP || Key == VK_DOWN;
    switch (Key) {
    // With no choice (-1), both Up and Down choose item 0.
    case VK_UP: Choose(std::max(0, FItemIndex - 1)); return true;
    case VK_DOWN: Choose(std::min(n - 1, FItemIndex + 1)); return true;
    case VK_HOME: if (IsListStyle()) Choose(0); return IsListStyle();
    case VK_END: if (IsListStyle()) Choose(n - 1); return IsListStyle();
    case VK_PRIOR: if (IsListStyle()) Choose(std::max(0, FItemIndex - (rows - 1))); return IsListStyle();
    case VK_NEXT: if (IsListStyle()) Choose(std::min(n - 1, FItemIndex + rows - 1)); return IsListStyle();
    default: return false;
    }
}

void TCustomComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
    // The base runs first, so OnKeyDown can clear the key before ComboKey sees it.
    TCustomControl::KeyDown(Key, Shift);
    if (Key != 0 && ComboKey(Key, Shift)) Key = 0;
}

void TCustomComboBox::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    // Control characters below 32 and an empty list skip type-ahead.
    if (Key == 0 || static_cast<unsigned char>(Key) < 32 || FItems->Count() == 0) return;
    // Type-ahead: the characters typed within a second form a prefix; repeating one character steps
    // through the items starting with it.
    const uint64_t now = Application()->GetClock()->Now();
    // A gap of more than 1000 clock units since the last character starts a new prefix.
    if (now - FTypeAheadTime > 1000) FTypeAhead.clear();
    FTypeAheadTime = now;
    FTypeAhead += Key;
    // "bb" searches for "b" from the item after the current one; "ba" searches for "ba" from the
    // current item itself, so it stays if it still matches.
    const bool repeat = FTypeAhead.size() > 1 && FTypeAhead.find_first_not_of(FTypeAhead[0]) == std::string::npos;
    const std::string prefix = repeat ? FTypeAhead.substr(0, 1) : FTypeAhead;
    const int n = FItems->Count();
    const int current = GetDroppedDown() ? FHot : FItemIndex;
    const int start = repeat || FTypeAhead.size() == 1 ? current + 1 : std::max(0, current);
    for (int k = 0; k < n; ++k) {
        // The search wraps: with 5 items and start 4 it visits 4, 0, 1, 2, 3. The match ignores
        // case.
        const int i = (start + k + n) % n;
        const std::string item = FItems->GetStrings(i);
        if (item.size() >= prefix.size() && AnsiSameText(item.substr(0, prefix.size()), prefix)) {
            // An open list only moves its highlight; a closed combo chooses at once.
            if (GetDroppedDown())
                MoveHot(i);
            else
                Choose(i);
            return;
        }
    }
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && GetEnabled()) {
        if (!GetHasFocus() && CanFocus()) SetFocus();
        // List styles open from anywhere on the control, edit styles only from the button.
        if (IsListStyle() || ButtonRect().Contains({X, Y})) {
            SetDroppedDown(true);
            // Tracking starts only if the list really opened.
            FTracking = GetDroppedDown();
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomComboBox::MouseMove(TShiftState Shift, int X, int Y) {
    if (FTracking && Shift.Contains(ssLeft) && GetDroppedDown()) {
        // Points from the combo, or from the edit through TComboEdit::MouseMove, go through screen
        // coordinates into list coordinates.
        const TPoint p = FList->ScreenToClient(ClientToScreen({X, Y}));
        if (const int i = ItemAtListPoint(p.x, p.y); i >= 0) MoveHot(i);
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomComboBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && FTracking) {
        FTracking = false;
        // Released over an item after dragging into the list: that item is chosen.
        const TPoint p = FList->ScreenToClient(ClientToScreen({X, Y}));
        if (const int i = ItemAtListPoint(p.x, p.y); i >= 0 && GetDroppedDown()) {
            SetDroppedDown(false);
            Choose(i);
        }
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---- Painting -----------------------------------------------------------------------------------

void TCustomComboBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    // A handler replaces the default drawing entirely.
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    TCanvas* c = GetCanvas();
    const bool selected = State.Contains(odSelected);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(selected ? clHighlight : GetColor());
    c->FillRect(Rect);
    // Index -1, no choice, paints only the background.
    if (Index < 0 || Index >= FItems->Count()) return;
    c->GetFont()->SetColor(selected ? clHighlightText : GetEnabled() ? GetFont()->GetColor() : clGrayText);
    const std::string& text = FItems->GetStrings(Index);
    // Text is centred vertically: rect height 15 and text height 13 put it 1 pixel below the top.
    c->TextRect(Rect, Rect.Left + 2, Rect.Top + (Rect.Height() - c->TextHeight(text)) / 2, text);
}

void TCustomComboBox::PaintItem(TCanvasTarget* Target, int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* c = GetCanvas();
    // Both the closed control and the list window draw through the combo's canvas, retargeted
    // here, so DrawItem and OnDrawItem always use GetCanvas.
    TTargetScope scope{c, GetDrawTarget()};
    c->SetTarget(Target);
    c->SetFont(GetFont());
    if (!GetEnabled()) State += TOwnerDrawState{odDisabled, odGrayed};
    DrawItem(Index, Rect, State);
}

void TCustomComboBox::Paint() {
    TCanvas* c = GetCanvas();
    TRect r = GetClientRect();
    DrawEdge(c, r, ekSunken);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(r);
    const bool down = GetDroppedDown();
    DrawDropDownButton(c, ButtonRect(), down, GetEnabled());
    // The edit draws its own text; only list styles paint the choice.
    if (FEdit != nullptr) return;
    TOwnerDrawState state{odComboBoxEdit};
    // While the list is open the highlight belongs to the list, so the closed control shows no
    // selection.
    if (GetHasFocus() && !down) state += TOwnerDrawState{odSelected, odFocused};
    const TRect t = TextRect();
    PaintItem(GetDrawTarget(), FItemIndex, t, state);
    if (state.Contains(odFocused)) DrawFocusRect(c, t);
}

// Paints with the list window's canvas: frame, fill, then the visible rows from FTopIndex, row k
// at y 1+k*ih, stopping after the last item.
void TCustomComboBox::PaintList() {
    TCanvas* lc = FList->GetCanvas();
    const TRect all = FList->GetClientRect();
    lc->GetBrush()->SetStyle(bsSolid);
    lc->GetBrush()->SetColor(clWindowFrame);
    lc->FrameRect(all);
    lc->GetBrush()->SetColor(GetColor());
    lc->FillRect({1, 1, all.Right - 1, all.Bottom - 1});
    const int ih = GetItemHeight();
    const int rows = std::min(FItems->Count(), FDropDownCount);
    for (int k = 0; k < rows && FTopIndex + k < FItems->Count(); ++k) {
        const int i = FTopIndex + k;
        TOwnerDrawState state;
        if (i == FHot) state += TOwnerDrawState{odSelected, odFocused};
        PaintItem(FList->GetTarget(), i, {1, 1 + k * ih, all.Right - 1, 1 + (k + 1) * ih}, state);
    }
}

} // namespace qyx
