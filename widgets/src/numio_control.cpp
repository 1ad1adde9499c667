// TNumIO2: properties, value conversions, the blink timer, focus, mouse and assignment.
#include <qyx/QYX_NumIO.h>

#include <algorithm>
#include <cmath>

#include <qyx/QYX_univconst.h>
#include <qyx/platform/Application.h>
#include <qyx/platform/Convert.h>
#include <qyx/platform/Timers.h>
#include <qyx/platform/ScopeGuard.h>

namespace qyx {

// The range defaults to plus and minus uc_MaxDouble and the size to 160 x 28. A hidden window
// receives the blink timer's messages.
TNumIO2::TNumIO2(TComponent* AOwner)
    : TCustomControl(AOwner), FRangeLow(-static_cast<double>(uc_MaxDouble)),
      FRangeHigh(static_cast<double>(uc_MaxDouble)) {
    SetControlStyle(GetControlStyle() + TControlStyle{csOpaque});
    SetBounds(GetLeft(), GetTop(), 160, 28);
    SetTabStop(false);
    FTimerWnd = AllocateHWnd([this](TMessage& M) { TimerWndProc(M); });
    // If UpdateTimer throws because no timer is available, the guard releases the hidden window.
    // The destructor does not run for an object whose constructor threw.
    const TScopeFail release([this] { DeallocateHWnd(FTimerWnd); });
    UpdateTimer();
    // FontChanged repaints only while FBuilding is false, as it is from here on.
    FBuilding = false;
}

TNumIO2::~TNumIO2() {
    DeallocateHWnd(FTimerWnd);
}

// ---- Blink timer -----------------------------------------------------------------------------------

void TNumIO2::UpdateTimer() {
    // Killing the timer first means each call restarts timer 1 with a fresh 500 ms period and
    // never adds a second timer.
    KillTimer(FTimerWnd, 1);
    // SetTimer returning 0 means no timer was created, which is raised as an EQYXNumIO2Error.
    if (SetTimer(FTimerWnd, 1, 500) == 0) RaiseComponentError<EQYXNumIO2Error>(this, "no timer available");
}

void TNumIO2::KillBlinkTimer() {
    KillTimer(FTimerWnd, 1);
}

// Only WM_TIMER is handled. Exceptions from the event go to the application's handler and do not
// escape the window procedure.
void TNumIO2::TimerWndProc(TMessage& Message) {
    if (Message.Msg != WM_TIMER) return;
    try {
        CaretTimerEvent(this);
    } catch (...) {
        Application()->HandleException(this);
    }
}

void TNumIO2::CaretTimerEvent(TObject* /*Sender*/) {
    // The caret toggles on each tick while focused. Without focus the timer stops, the caret stays
    // hidden, and a click, focus or clearing ReadOnly starts the timer again.
    if (Focused()) {
        FCaretVisible = !FCaretVisible;
    } else {
        KillBlinkTimer();
        FCaretVisible = false;
    }
    Repaint();
}

// ---- Text and value --------------------------------------------------------------------------------

// Stores a text without checking it.
void TNumIO2::PutText(const std::string& Value) {
    TControl::SetText(Value);
}

// Keeps 0 <= FSelBegin <= FSelEnd <= length and the caret within the text. The end is clamped
// first because it bounds the begin. For example, a selection of 2..6 becomes 2..3 when the text
// shrinks to 3 characters.
void TNumIO2::TextChanged() {
    // Keep caret and selection inside whatever text the control now holds.
    const int len = static_cast<int>(GetText().size());
    FCaretPos = std::clamp(FCaretPos, 0, len);
    FSelEnd = std::clamp(FSelEnd, 0, len);
    FSelBegin = std::clamp(FSelBegin, 0, FSelEnd);
    TCustomControl::TextChanged();
}

void TNumIO2::FontChanged() {
    TCustomControl::FontChanged();
    if (!FBuilding) Repaint();
}

bool TNumIO2::CheckValidity(const std::string& Text) const {
    return IsValidNumText(Text, FInputFormat, SepMode(), FFixPointDecPlaces);
}

void TNumIO2::SetNioText(const std::string& Value) {
    // Empty text is always accepted. Invalid non-empty text is ignored without notice; accepted
    // text resets the caret and selection to the start.
    if (!Value.empty() && !CheckValidity(Value)) return;
    PutText(Value);
    FCaretPos = FSelBegin = FSelEnd = 0;
    Repaint();
}

double TNumIO2::GetNioValue() const {
    return NumText2Value(GetText(), FInputFormat);
}

void TNumIO2::SetNioValue(double Value) {
    // The value is written in the current format, decimal places and separator mode. No range
    // check is made here.
    PutText(Num2ValueText(Value, FInputFormat, FFixPointDecPlaces, SepMode()));
    Repaint();
}

void TNumIO2::SetInFormatType(TInFormat Value) {
    // Values above itDynamic are ignored. The value is read in the old format and written back in
    // the new one, so the number stays the same while the text is reformatted.
    if (Value == FInputFormat || Value > itDynamic) return;
    const double v = GetNioValue();
    FInputFormat = Value;
    SetNioValue(v);
}

void TNumIO2::SetDecP(int Value) {
    // Zero or negative values are ignored and values above 15 are cut to 15; for example, 20
    // becomes 15. After a change the value is rendered again.
    if (Value <= 0) return;
    Value = std::min(Value, 15);
    if (Value == FFixPointDecPlaces) return;
    FFixPointDecPlaces = Value;
    SetNioValue(GetNioValue());
}

void TNumIO2::SetDecSep(TDecPSep Value) {
    if (Value == FDecPlaceSep || Value > dsBoth) return;
    // Switching to dsBoth keeps the text as it is. Switching to one separator rewrites the
    // existing ones; coming from dsBoth, both '.' and ',' are replaced. For example, leaving
    // dsComma for a mode whose character is '.' turns "1,5" into "1.5".
    if (Value != dsBoth) {
        const auto sepChar = [](TDecPSep M) {
            return M == dsComma ? ',' : M == dsSystem ? DecimalSeparator : '.';
        };
        const char from = sepChar(FDecPlaceSep), to = sepChar(Value);
        std::string t = GetText();
        for (char& c : t)
            if (FDecPlaceSep == dsBoth ? (c == '.' || c == ',') : c == from) c = to;
        PutText(t);
    }
    FDecPlaceSep = Value;
    Repaint();
}

void TNumIO2::SetRangeLow(double Value) {
    // NaN is ignored. Raising the low bound above the high one pulls the high bound along, so
    // FRangeLow <= FRangeHigh always holds.
    if (std::isnan(Value)) return;
    FRangeLow = Value;
    if (FRangeLow > FRangeHigh) FRangeHigh = Value;
    Repaint();
}

void TNumIO2::SetRangeHigh(double Value) {
    if (std::isnan(Value)) return;
    FRangeHigh = Value;
    if (FRangeHigh < FRangeLow) FRangeLow = Value;
    Repaint();
}

bool TNumIO2::OutOfRange() const {
    const double v = GetNioValue();
    return v < FRangeLow || v > FRangeHigh;
}

// ---- Layout and colours ----------------------------------------------------------------------------

namespace {

// Returns whether the field changed, so the setters repaint only on a change.
template <class T> bool Store(T& Field, const T& Value) {
    if (Field == Value) return false;
    Field = Value;
    return true;
}

} // namespace

void TNumIO2::SetLeftSpace(int Value) {
    if (Value < 0) return;
    // Limited to the control's width; for example, with a width of 160, a value of 300 stores 160.
    if (Store(FLeftSpace, std::min(Value, GetWidth()))) Repaint();
}

void TNumIO2::SetTextBoxWidth(int Value) {
    if (Value >= 0 && Store(FTextBoxWidth, Value)) Repaint();
}

void TNumIO2::SetLeftText(const std::string& Value) {
    if (Store(FLeftText, Value)) Repaint();
}

void TNumIO2::SetRightText(const std::string& Value) {
    if (Store(FRightText, Value)) Repaint();
}

void TNumIO2::SetAlignment(TAlignment Value) {
    if (Store(FAlignment, Value)) Repaint();
}

void TNumIO2::SetLeftTextAlignment(TAlignment Value) {
    if (Store(FLeftTextAlignment, Value)) Repaint();
}

void TNumIO2::SetRightTextAlignment(TAlignment Value) {
    if (Store(FRightTextAlignment, Value)) Repaint();
}

void TNumIO2::SetFrameStyle(TFrameStyle Value) {
    if (Store(FFrameStyle, Value)) Repaint();
}

void TNumIO2::SetColorScheme(TColorScheme Value) {
    if (Store(FColorScheme, Value)) Repaint();
}

void TNumIO2::SetColorBoxBG(TColor Value) {
    if (Store(FColorBoxBG, Value)) Repaint();
}

void TNumIO2::SetColorBoxText(TColor Value) {
    if (Store(FColorBoxText, Value)) Repaint();
}

void TNumIO2::SetColorOutBG(TColor Value) {
    if (Store(FColorOutBG, Value)) Repaint();
}

void TNumIO2::SetColorOutText(TColor Value) {
    if (Store(FColorOutText, Value)) Repaint();
}

void TNumIO2::SetColorWarnBG(TColor Value) {
    FColorWarnBG = Value;
    Repaint();
}

void TNumIO2::SetColorWarnText(TColor Value) {
    FColorWarnText = Value;
    Repaint();
}

void TNumIO2::SetHideSelection(bool Value) {
    if (Store(FHideSelection, Value)) Repaint();
}

void TNumIO2::SetAutoSize(bool Value) {
    if (Store(FAutoSize, Value)) Repaint();
}

void TNumIO2::SetEnabled(bool Value) {
    FEnabled = Value;
    TCustomControl::SetEnabled(Value);
    Repaint();
}

void TNumIO2::SetReadonly(bool Value) {
    if (Value == FReadOnly) return;
    FReadOnly = Value;
    // Read-only stops the blink and hides the caret. Clearing it restarts the timer.
    if (Value) {
        KillBlinkTimer();
        FCaretVisible = false;
    } else {
        UpdateTimer();
    }
    Repaint();
}

// ---- Caret and selection ---------------------------------------------------------------------------

void TNumIO2::SetSelBegin(int Value) {
    // The caret moves to the new begin, and the end is pushed up when it lies before it. For text
    // "12345", a begin of 7 is clamped to 5 and the end is raised to 5.
    Value = std::clamp(Value, 0, static_cast<int>(GetText().size()));
    FSelBegin = FCaretPos = Value;
    if (FSelEnd < Value) FSelEnd = Value;
    Repaint();
}

void TNumIO2::SetSelEnd(int Value) {
    Value = std::clamp(Value, 0, static_cast<int>(GetText().size()));
    FSelEnd = FCaretPos = Value;
    if (FSelBegin > Value) FSelBegin = Value;
    Repaint();
}

// ---- Events, focus and mouse -----------------------------------------------------------------------

void TNumIO2::Changed() {
    if (OnChange) OnChange(this);
}

void TNumIO2::Click() {
    // A click takes the focus and, unless the control is read-only, restarts the blink with a full
    // period.
    if (CanFocus() && !Focused()) SetFocus();
    if (!FReadOnly) UpdateTimer();
    TCustomControl::Click();
}

void TNumIO2::WMSetFocus(TWMFocus& Message) {
    TCustomControl::WMSetFocus(Message);
    // A control focused from the keyboard blinks too, not only one that was clicked.
    if (!FReadOnly) {
        FCaretVisible = true;
        UpdateTimer();
    }
    Repaint();
}

void TNumIO2::WMKillFocus(TWMFocus& Message) {
    TCustomControl::WMKillFocus(Message);
    // The focus moves only after this message: paint through the loop, without the selection.
    Invalidate();
}

void TNumIO2::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!FReadOnly) FCaretVisible = true;
    // A press collapses the selection at the character under X: the begin, the end and the caret
    // all become p. SetSelEnd then repaints.
    const int p = XCoordsToCharPos(X);
    FCaretPos = FSelBegin = p;
    SetSelEnd(p);
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TNumIO2::MouseMove(TShiftState Shift, int X, int Y) {
    // Dragging with the left button moves the end when the pointer is right of the begin, and
    // moves the begin otherwise.
    if (Shift.Contains(ssLeft)) {
        const int p = XCoordsToCharPos(X);
        if (p > FSelBegin)
            SetSelEnd(p);
        else
            SetSelBegin(p);
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

// ---- Assignment ------------------------------------------------------------------------------------

void TNumIO2::Assign(const TPersistent* Source) {
    const auto* s = dynamic_cast<const TNumIO2*>(Source);
    if (s == nullptr) {
        TCustomControl::Assign(Source);
        return;
    }
    FLeftSpace = s->FLeftSpace;
    FTextBoxWidth = s->FTextBoxWidth;
    FFixPointDecPlaces = s->FFixPointDecPlaces;
    FLeftText = s->FLeftText;
    FRightText = s->FRightText;
    FFrameStyle = s->FFrameStyle;
    FAlignment = s->FAlignment;
    FLeftTextAlignment = s->FLeftTextAlignment;
    FRightTextAlignment = s->FRightTextAlignment;
    FColorBoxBG = s->FColorBoxBG;
    FColorBoxText = s->FColorBoxText;
    FColorOutBG = s->FColorOutBG;
    FColorOutText = s->FColorOutText;
    FColorScheme = s->FColorScheme;
    FInputFormat = s->FInputFormat;
    FColorWarnBG = s->FColorWarnBG;
    FColorWarnText = s->FColorWarnText;
    FDecPlaceSep = s->FDecPlaceSep;
    FShiftDown = s->FShiftDown;
    FCtrlDown = s->FCtrlDown;
    FHideSelection = s->FHideSelection;
    FRangeHigh = s->FRangeHigh;
    FRangeLow = s->FRangeLow;
    FBeep = s->FBeep;
    FAutoSize = s->FAutoSize;
    FCaretPos = s->FCaretPos;
    FSelBegin = s->FSelBegin;
    FSelEnd = s->FSelEnd;
    // The copied text goes through PutText, so it is not checked against this control's format.
    PutText(s->GetText());
    // The timer follows the copied ReadOnly state; it stays this control's own.
    if (s->FReadOnly != FReadOnly) SetReadonly(s->FReadOnly);
    // Copied after SetReadonly, because SetReadonly(true) clears FCaretVisible.
    FCaretVisible = s->FCaretVisible;
    Repaint();
}

// Delegates to Assign when the target is a TNumIO2, so both directions copy the same fields.
void TNumIO2::AssignTo(TPersistent* Dest) const {
    if (auto* d = dynamic_cast<TNumIO2*>(Dest); d != nullptr)
        d->Assign(this);
    else
        TCustomControl::AssignTo(Dest);
}

} // namespace qyx
