// TCustomEdit: text, caret and selection through the edit engine, keys, mouse, focus and the caret
// timer. The pixels are in EditPaint.cpp.
#include "EditEngine.h"
#include "UiInternal.h"

#include <qyx/platform/Edit.h>
#include <qyx/platform/ScopeGuard.h>

namespace qyx {

namespace {

// Identifier of the caret blink timer; WMTimer passes any other identifier to the base class.
constexpr uintptr_t CaretTimer = 1;
constexpr uint32_t CaretBlinkMs = 530;

TEditCase ToEngineCase(TEditCharCase C) {
    // GetCharCase maps back the other way; anything not upper or lower counts as normal.
    return C == ecUpperCase ? ecaseUpper : C == ecLowerCase ? ecaseLower : ecaseNormal;
}

} // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner), FEngine(std::make_unique<TEditEngine>()) {
    // The name of an edit made in code does not leak into its text.
    SetControlStyle(GetControlStyle() - TControlStyle{csSetCaption});
    // Default size; AdjustHeight then replaces the height when AutoSize is on.
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    SetCursor(crIBeam);
    AdjustHeight();
}

TCustomEdit::~TCustomEdit() = default;

// ---- Text ---------------------------------------------------------------------------------------

const std::string& TCustomEdit::GetText() const {
    // After typing, a multi-line edit leaves the control text stale (see EndAction); it is rebuilt
    // here on demand, through a const_cast because the getter is const.
    if (FTextStale) const_cast<TCustomEdit*>(this)->SyncControlText();
    return TControl::GetText();
}

void TCustomEdit::SyncControlText() {
    {
        FSyncing = true;
        // FSyncing makes TextChanged, should TControl::SetText raise it, return at once instead of
        // feeding the text back into the engine; the guard clears the flag even if SetText throws.
        const TScopeExit synced([this] { FSyncing = false; });
        TControl::SetText(FEngine->LineCount() == 1 ? FEngine->Line(0) : FEngine->Text());
    }
    FTextStale = false;
}

void TCustomEdit::SetText(const std::string& Value) {
    ApplyText(Value);
}

void TCustomEdit::TextChanged() {
    if (FSyncing) return;
    // Text assigned through the base class is taken into the engine like any SetText.
    ApplyText(TControl::GetText());
}

void TCustomEdit::ApplyText(const std::string& Value) {
    // The engine's SetText also applies CharCase, cuts a single line at its first break and drops
    // the undo step.
    FEngine->SetText(Value);
    FEngine->ResetDirty();
    FModified = false;
    FScrollX = 0;
    FTopLine = 0;
    SyncControlText();
    Invalidate();
    // Change fires even when the new text equals the old one.
    Change();
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::Clear() {
    SetText("");
}

// ---- Selection ----------------------------------------------------------------------------------

int TCustomEdit::GetSelStart() const {
    // Offsets count each line break as two characters, as Text() joins lines with CR LF.
    return FEngine->ToOffset(FEngine->SelBegin());
}

void TCustomEdit::SetSelStart(int Value) {
    const TViewState before = BeginAction();
    FEngine->MoveTo(FEngine->FromOffset(Value), false);
    EndAction(before, false);
}

int TCustomEdit::GetSelLength() const {
    return FEngine->ToOffset(FEngine->SelEnd()) - FEngine->ToOffset(FEngine->SelBegin());
}

void TCustomEdit::SetSelLength(int Value) {
    const TViewState before = BeginAction();
    const int start = FEngine->ToOffset(FEngine->SelBegin());
    // The anchor stays at the start and the caret goes Value characters on; a negative Value puts
    // the caret before the start, and FromOffset clamps both ends.
    FEngine->Select(FEngine->FromOffset(start), FEngine->FromOffset(start + Value));
    EndAction(before, false);
}

std::string TCustomEdit::GetSelText() const {
    return FEngine->SelectedText();
}

void TCustomEdit::SetSelText(const std::string& Value) {
    const TViewState before = BeginAction();
    // A program may change the text of a read-only edit: ReadOnly is lifted for this one
    // replacement and then restored.
    const bool ro = FEngine->ReadOnly;
    FEngine->ReadOnly = false;
    const bool changed = FEngine->ReplaceSelection(Value);
    FEngine->ReadOnly = ro;
    EndAction(before, changed);
}

void TCustomEdit::SelectAll() {
    const TViewState before = BeginAction();
    FEngine->SelectAll();
    EndAction(before, false);
}

void TCustomEdit::ClearSelection() {
    const TViewState before = BeginAction();
    // ReplaceSelection returns false when nothing was selected, so no change is reported then.
    EndAction(before, FEngine->ReplaceSelection(""));
}

void TCustomEdit::CopyToClipboard() {
    FEngine->Copy();
}

void TCustomEdit::CutToClipboard() {
    const TViewState before = BeginAction();
    EndAction(before, FEngine->Cut());
}

void TCustomEdit::PasteFromClipboard() {
    const TViewState before = BeginAction();
    EndAction(before, FEngine->Paste());
}

bool TCustomEdit::GetCanUndo() const {
    return FEngine->CanUndo();
}

void TCustomEdit::Undo() {
    const TViewState before = BeginAction();
    EndAction(before, FEngine->Undo());
}

void TCustomEdit::ClearUndo() {
    FEngine->ClearUndo();
}

// ---- Properties ---------------------------------------------------------------------------------

bool TCustomEdit::GetReadOnly() const {
    return FEngine->ReadOnly;
}

void TCustomEdit::SetReadOnly(bool Value) {
    FEngine->ReadOnly = Value;
}

int TCustomEdit::GetMaxLength() const {
    return FEngine->MaxLength;
}

void TCustomEdit::SetMaxLength(int Value) {
    // Negative values become 0, which Filter treats as no limit.
    FEngine->MaxLength = std::max(0, Value);
}

void TCustomEdit::SetPasswordChar(char Value) {
    if (FPasswordChar == Value) return;
    FPasswordChar = Value;
    // The engine refuses to copy or cut masked text.
    FEngine->Masked = Value != 0;
    Invalidate();
}

void TCustomEdit::SetAutoSize(bool Value) {
    FAutoSize = Value;
    AdjustHeight();
}

void TCustomEdit::SetHideSelection(bool Value) {
    if (FHideSelection == Value) return;
    FHideSelection = Value;
    Invalidate();
}

TEditCharCase TCustomEdit::GetCharCase() const {
    return FEngine->Case == ecaseUpper ? ecUpperCase : FEngine->Case == ecaseLower ? ecLowerCase : ecNormal;
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
    if (GetCharCase() == Value) return;
    FEngine->Case = ToEngineCase(Value);
    // Switching back to normal leaves the text as it is; upper or lower case converts it at once.
    if (Value != ecNormal) {
        // The text is converted as if assigned, keeping caret and selection.
        const TTextPos a = FEngine->Anchor(), c = FEngine->Caret();
        const std::string before = GetText();
        // SetText applies the new case but resets caret and anchor, so both were saved first and
        // are put back through Select, which clamps them; the undo step is lost as with any
        // SetText.
        FEngine->SetText(before);
        FEngine->Select(a, c);
        // Only a real conversion is reported as a change; FModified stays as it was.
        if (FEngine->Text() != before) {
            SyncControlText();
            Invalidate();
            Change();
        }
    }
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
    // Any style other than bsNone becomes bsSingle.
    if (Value != bsNone) Value = bsSingle;
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    AdjustHeight();
    Invalidate();
}

void TCustomEdit::AdjustHeight() {
    if (!FAutoSize || FEngine->MultiLine) return;
    MeasureFont();
    // One text line, 2 px above and below it, and the frame on both sides.
    SetHeight(FLineHeight + 4 + 2 * FrameWidth());
}

void TCustomEdit::FontChanged() {
    // Forces MeasureFont to measure again before AdjustHeight uses the line height.
    FMeasured = false;
    TCustomControl::FontChanged();
    AdjustHeight();
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::ColorChanged() {
    TCustomControl::ColorChanged();
    Invalidate();
}

void TCustomEdit::EnabledChanged() {
    TCustomControl::EnabledChanged();
    Invalidate();
}

void TCustomEdit::BoundsChanged(const TRect& OldBounds) {
    TCustomControl::BoundsChanged(OldBounds);
    ScrollToCaret();
    Invalidate();
}

// ---- Actions and repainting ---------------------------------------------------------------------

TCustomEdit::TViewState TCustomEdit::BeginAction() const {
    const TTextPos c = FEngine->Caret(), a = FEngine->Anchor();
    // Clears the engine's dirty marks so that, in EndAction, DirtyFrom and LinesMoved describe
    // only this action.
    FEngine->ResetDirty();
    return {c.Line, a.Line, c.Col, a.Col, FScrollX, FTopLine};
}

void TCustomEdit::EndAction(const TViewState& Before, bool Changed) {
    ScrollToCaret();
    const TTextPos c = FEngine->Caret(), a = FEngine->Anchor();
    // Scrolling, and lines added or removed (which also changes a memo's scroll bar), repaint all.
    if (FScrollX != Before.ScrollX || FTopLine != Before.TopLine || FEngine->LinesMoved) {
        Invalidate();
    } else {
        // Without scrolling, only lines from the lowest to the highest of the old and new caret
        // and anchor lines are painted, starting earlier if the edit touched a line above them.
        int from = std::min({Before.CaretLine, Before.AnchorLine, c.Line, a.Line});
        int to = std::max({Before.CaretLine, Before.AnchorLine, c.Line, a.Line});
        // Only lines whose selection or caret changed need painting: a caret move without selections
        // repaints its old and new line.
        const bool noSel = Before.CaretLine == Before.AnchorLine && Before.CaretCol == Before.AnchorCol &&
                           c == a;
        if (FEngine->DirtyFrom >= 0) from = std::min(from, FEngine->DirtyFrom);
        if (noSel && FEngine->DirtyFrom < 0) {
            InvalidateLines(Before.CaretLine, Before.CaretLine);
            InvalidateLines(c.Line, c.Line);
        } else {
            InvalidateLines(from, to);
        }
    }
    FEngine->ResetDirty();
    ShowCaretNow();
    if (!Changed) return;
    FModified = true;
    // A memo's control text is rebuilt later by GetText; a single-line edit copies it at once.
    if (FEngine->MultiLine)
        FTextStale = true;
    else
        SyncControlText();
    // Change comes last, after the text and repainting are up to date.
    Change();
}

void TCustomEdit::InvalidateLines(int From, int To) {
    const TRect t = GetTextRect();
    // Clipped to the visible lines; a range wholly above or below the view paints nothing.
    From = std::max(From, FTopLine);
    To = std::min(To, FTopLine + VisibleLines());
    if (To < From) return;
    // Whole lines across the text area; the rows below the last line are included in its rectangle
    // when lines went away.
    TRect r{t.Left, LineTop(From), t.Right, LineTop(To + 1)};
    r = Intersect(r, t);
    // When the last visible line is included, the rectangle runs to the bottom of the text area.
    if (To >= FTopLine + VisibleLines() - 1) r.Bottom = t.Bottom;
    TUiInternal::InvalidateHolder(this, r);
}

void TCustomEdit::ScrollToCaret() {
    const TRect t = GetTextRect();
    const int w = std::max(1, t.Width());
    const TTextPos c = FEngine->Caret();
    const int cx = XOf(c.Line, c.Col);
    if (cx < FScrollX) FScrollX = std::max(0, cx - w / 4);
    // When the caret leaves the view the text jumps a quarter of the width, not one pixel: with w
    // 100, FScrollX 100 and the caret at x 250, FScrollX becomes 176 before the single-line check
    // below, and the caret sits 26 px from the right edge.
    if (cx >= FScrollX + w) FScrollX = cx - w + w / 4 + 1;
    if (!FEngine->MultiLine && FScrollX > 0) {
        // Text deleted at the end: no blank area beyond it while text is hidden on the left.
        const int width = XOf(0, static_cast<int>(FEngine->Line(0).size()));
        // Example: text 300 px wide, w 100 and FScrollX 250 leave 50 px of text; FScrollX becomes
        // 201 so the text ends at the right edge.
        if (width - FScrollX < w - 1) FScrollX = std::max(0, width - w + 1);
    }
    const int vis = VisibleLines();
    if (c.Line < FTopLine) FTopLine = c.Line;
    if (c.Line >= FTopLine + vis) FTopLine = c.Line - vis + 1;
    // The caret line stays within the visible lines, and TopLine never goes past the last line.
    FTopLine = std::clamp(FTopLine, 0, std::max(0, FEngine->LineCount() - 1));
}

void TCustomEdit::SetTopLine(int Line) {
    // Clamped so the last page fills the view where there are enough lines.
    Line = std::clamp(Line, 0, std::max(0, FEngine->LineCount() - VisibleLines()));
    if (Line == FTopLine) return;
    FTopLine = Line;
    Invalidate();
}

void TCustomEdit::SetScrollX(int X) {
    X = std::max(0, X);
    if (X == FScrollX) return;
    FScrollX = X;
    Invalidate();
}

// ---- Caret --------------------------------------------------------------------------------------

void TCustomEdit::ShowCaretNow() {
    if (!Focused()) return;
    const bool was = FCaretOn;
    FCaretOn = true;
    // Restarting the timer keeps the caret solid for a full period after each action, so it does
    // not blink out while typing.
    SetTimer(GetHandle(), CaretTimer, CaretBlinkMs);
    // Only a caret that was off needs repainting.
    if (!was) TUiInternal::InvalidateHolder(this, GetCaretRect());
}

void TCustomEdit::StopCaret() {
    if (HandleAllocated()) KillTimer(GetHandle(), CaretTimer);
    if (FCaretOn) {
        FCaretOn = false;
        TUiInternal::InvalidateHolder(this, GetCaretRect());
    }
}

void TCustomEdit::WMTimer(TWMTimer& Message) {
    if (Message.TimerID != CaretTimer) {
        TCustomControl::WMTimer(Message);
        return;
    }
    // A blink arriving after focus left stops the timer and hides the caret.
    if (!Focused()) {
        StopCaret();
        return;
    }
    FCaretOn = !FCaretOn;
    TUiInternal::InvalidateHolder(this, GetCaretRect());
}

void TCustomEdit::DestroyWnd() {
    // A recreated window starts with the caret off, so ShowCaretNow repaints it when it turns on.
    FCaretOn = false;
    TCustomControl::DestroyWnd();
}

bool TCustomEdit::GetCaretShown() const {
    // FCaretOn alone can lag behind a focus change; both must hold.
    return FCaretOn && Focused();
}

TRect TCustomEdit::GetCaretRect() const {
    const TRect t = GetTextRect();
    const TTextPos c = FEngine->Caret();
    const int x = t.Left + XOf(c.Line, c.Col) - FScrollX;
    const int y = LineTop(c.Line);
    // One pixel wide and a line high, clipped to the text area.
    return Intersect({x, y, x + 1, y + LineHeight()}, t);
}

// ---- Focus --------------------------------------------------------------------------------------

void TCustomEdit::DoEnter() {
    // AutoSelect selects all when a single-line edit is entered by keyboard; MouseDown sets
    // csLButtonDown around SetFocus so a click keeps the caret where it lands.
    if (FAutoSelect && !FEngine->MultiLine && !(GetControlState().Contains(csLButtonDown))) {
        const TViewState before = BeginAction();
        FEngine->SelectAll();
        EndAction(before, false);
    }
    ShowCaretNow();
    // With HideSelection the selection shows only while focused, so gaining or losing focus
    // repaints it.
    if (FHideSelection && FEngine->HasSelection()) Invalidate();
    TCustomControl::DoEnter();
}

void TCustomEdit::DoExit() {
    StopCaret();
    // Ends a mouse drag that was still running when focus moved away.
    FSelecting = false;
    if (FHideSelection && FEngine->HasSelection()) Invalidate();
    TCustomControl::DoExit();
}

// ---- Keys ---------------------------------------------------------------------------------------

void TCustomEdit::WMGetDlgCode(TMessage& Message) {
    // Arrows and characters stay with the edit instead of going to dialog navigation.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void TCustomEdit::CNKeyDown(TWMKey& Message) {
    // Any skip mark left from an earlier key is dropped.
    FSkipChar = 0;
    const uint16_t key = Message.CharCode;
    const TShiftState shift = KeyDataToShiftState(Message.KeyData);
    // Enter and Escape are offered as characters to OnKeyPress first, except while designing, with
    // Alt, or when WM_GETDLGCODE asks for all keys.
    if ((key == VK_RETURN || key == VK_ESCAPE) && !shift.Contains(ssAlt) && !IsDesigning() &&
        (Perform(WM_GETDLGCODE) & DLGC_WANTALLKEYS) == 0) {
        // OnKeyPress sees Enter and Escape before the dialog does.
        const char ch = key == VK_RETURN ? 13 : 27;
        TWMKey press = Message;
        press.Msg = WM_CHAR;
        press.CharCode = static_cast<uint8_t>(ch);
        bool swallowed = false;
        {
            FOffering = true;
            const TScopeExit offered([this] { FOffering = false; });
            // FOffering tells KeyPress not to type the character while handlers see it.
            swallowed = DoKeyPress(press);
        }
        if (swallowed) {
            Message.Result = 1;
            return;
        }
        if (static_cast<char>(press.CharCode) != ch) {
            // The handler turned the key into another character: type that one.
            const TViewState before = BeginAction();
            EndAction(before, FEngine->TypeChar(static_cast<char>(press.CharCode), WantTabChar()));
            Message.Result = 1;
            return;
        }
        // Then the dialog (default and cancel buttons); the character is not delivered again.
        if (TWinControl* top = GetTopLevel();
            top != nullptr && top->Perform(CM_DIALOGKEY, key, Message.KeyData) != 0) {
            Message.Result = 1;
            return;
        }
        // The key was not taken: the WM_CHAR that follows for it is skipped once in WMChar,
        // because OnKeyPress has already seen this character.
        FSkipChar = ch;
    }
    TCustomControl::CNKeyDown(Message);
    // If the inherited handler took the key, the mark is dropped so it cannot eat a later
    // character.
    if (Message.Result != 0) FSkipChar = 0;
}

void TCustomEdit::WMChar(TWMKey& Message) {
    // Only the one marked character is skipped; any other character clears the mark.
    if (FSkipChar != 0 && static_cast<char>(Message.CharCode) == FSkipChar) {
        FSkipChar = 0;
        return;
    }
    FSkipChar = 0;
    TCustomControl::WMChar(Message);
}

void TCustomEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0) return;
    const TViewState before = BeginAction();
    // Page Up and Page Down move by the number of visible lines.
    FEngine->PageLines = VisibleLines();
    bool handled = false;
    const bool changed = FEngine->Key(Key, Shift, handled);
    // Keys the engine leaves alone cause no scrolling or repainting.
    if (handled) EndAction(before, changed);
}

void TCustomEdit::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    // While Enter or Escape is only offered to the handlers, nothing is typed yet.
    if (Key == 0 || FOffering) return;
    const TViewState before = BeginAction();
    const bool changed = FEngine->TypeChar(Key, WantTabChar());
    EndAction(before, changed);
}

// ---- Mouse --------------------------------------------------------------------------------------

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        // Focus is taken before positioning, with csLButtonDown set so DoEnter skips AutoSelect.
        if (!Focused() && CanFocus()) {
            SetControlState(GetControlState() + TControlState{csLButtonDown});
            SetFocus();
            SetControlState(GetControlState() - TControlState{csLButtonDown});
        }
        const TViewState before = BeginAction();
        const TTextPos p = PosAt(X, Y);
        // A double click selects the word under the mouse; a single click places the caret, or
        // extends the selection with Shift.
        if (Shift.Contains(ssDouble))
            FEngine->SelectWord(p);
        else
            FEngine->MoveTo(p, Shift.Contains(ssShift));
        // Only a single click starts drag selection.
        FSelecting = !Shift.Contains(ssDouble);
        EndAction(before, false);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomEdit::MouseMove(TShiftState Shift, int X, int Y) {
    // Dragging with the left button held moves the caret while the anchor stays where the press
    // put it.
    if (FSelecting && Shift.Contains(ssLeft)) {
        const TViewState before = BeginAction();
        FEngine->MoveTo(PosAt(X, Y), true);
        EndAction(before, false);
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) FSelecting = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

} // namespace qyx
