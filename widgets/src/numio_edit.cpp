// TNumIO: the numeric input field on the single-line edit - the acceptance of typed texts, the value
// accessors and the range.
#include <qyx/QYX_NumIO.h>

#include <algorithm>

#include <qyx/QYX_univconst.h>
#include <qyx/platform/Sound.h>

namespace qyx {

// In design mode the range is the widest possible; the empty text goes through SetEditText so
// Change records it as the first accepted text.
TNumIO::TNumIO(TComponent* AOwner) : TCustomEdit(AOwner) {
    if (IsDesigning()) {
        FRangeLow = -static_cast<double>(uc_MaxDouble);
        FRangeHigh = static_cast<double>(uc_MaxDouble);
    }
    SetEditText("");
}

// Assigned text skips acceptance: Change sees FProgrammatic and records the text as accepted
// unchanged.
void TNumIO::SetEditText(const std::string& Value) {
    // The edit fires Change exactly once for an assignment, where the flag is consumed.
    FProgrammatic = true;
    TCustomEdit::SetText(Value);
    FProgrammatic = false;
}

// With FQuiet set Change returns at once, so CheckText can rewrite the text without checking it
// again; the caret is clamped to the new length.
void TNumIO::PutText(const std::string& Value, int Caret) {
    FQuiet = true;
    TCustomEdit::SetText(Value);
    FQuiet = false;
    SetSelStart(std::clamp(Caret, 0, static_cast<int>(Value.size())));
}

// Quiet writes are ignored, assignments are recorded unchecked and fire Change, and every other
// edit goes through CheckText.
void TNumIO::Change() {
    if (FQuiet) return;
    if (FProgrammatic) {
        FProgrammatic = false;
        FLastAccepted = GetText();
        Invalidate(); // the warning state follows the text
        TCustomEdit::Change();
        return;
    }
    CheckText(true);
}

// Typed is true for user edits and false for Recheck after a setting changed.
void TNumIO::CheckText(bool Typed) {
    const std::string typed = GetText();
    std::string t = typed;
    if (AcceptEditText(t, FInputFormat, SepMode(), FRangeLow, FRangeHigh, FFixPointDecPlaces)) {
        if (t != typed) PutText(t, GetSelStart());
        FLastAccepted = t;
        Invalidate();
        // A Recheck that leaves the text as it was fires no Change.
        if (Typed || t != typed) TCustomEdit::Change();
        return;
    }
    // Back to the last accepted text; the caret returns to where the refused change began (one
    // left of a typed character, on the spot of a deleted one).
    const int caret = GetSelStart() - (static_cast<int>(typed.size()) - static_cast<int>(FLastAccepted.size()));
    const bool changed = typed != FLastAccepted;
    PutText(FLastAccepted, caret);
    if (Typed && FBeep) Beep();
    if (!Typed && changed) TCustomEdit::Change();
}

void TNumIO::Recheck() {
    // With no accepted text kept, a text refused under the new settings falls back to empty.
    FLastAccepted.clear();
    CheckText(false);
}

void TNumIO::SetInputFormat(TInFormat Value) {
    FInputFormat = Value;
    Recheck();
}

// A low at or above the high swaps the ends: range 0..10 with SetRangeLow(20) becomes 10..20.
void TNumIO::SetRangeLow(double Value) {
    if (Value >= FRangeHigh) {
        FRangeLow = FRangeHigh;
        FRangeHigh = Value;
    } else {
        FRangeLow = Value;
    }
    Recheck();
}

void TNumIO::SetRangeHigh(double Value) {
    // Mirror of SetRangeLow: 0..10 with SetRangeHigh(-5) becomes -5..0.
    if (Value <= FRangeLow) {
        FRangeHigh = FRangeLow;
        FRangeLow = Value;
    } else {
        FRangeHigh = Value;
    }
    Recheck();
}

void TNumIO::SetDecPlaceSep(TDecPSep Value) {
    FDecPlaceSep = Value;
    Recheck();
}

void TNumIO::SetColorWarnBG(TColor Value) {
    FColorWarnBG = Value;
    Invalidate();
}

void TNumIO::SetColorWarnText(TColor Value) {
    FColorWarnText = Value;
    Invalidate();
}

bool TNumIO::GetOutOfRange() const {
    // Uses the lenient read, so a zero entry, which AcceptEditText lets through outside the range,
    // shows the warning colours.
    const double v = GetLabValue();
    return v < FRangeLow || v > FRangeHigh;
}

void TNumIO::PaintColors(TColor& Background, TColor& Text) const {
    if (!GetEnabled() || !GetOutOfRange()) return;
    Background = FColorWarnBG;
    Text = FColorWarnText;
}

bool TNumIO::ConvertNumString(const std::string& Text, double& Value) const {
    return ConvertNumText(Text, FInputFormat, SepMode(), Value);
}

double TNumIO::GetLabValue() const {
    return EditTextValue(GetText(), FInputFormat, SepMode());
}

void TNumIO::SetLabValue(double Value) {
    // Goes through SetEditText, so the value is not range-checked.
    SetEditText(EditValueText(Value, FInputFormat, FFixPointDecPlaces, SepMode()));
}

void TNumIO::Assign(const TPersistent* Source) {
    const auto* s = dynamic_cast<const TNumIO*>(Source);
    if (s == nullptr) {
        TCustomEdit::Assign(Source);
        return;
    }
    FInputFormat = s->FInputFormat;
    FBeep = s->FBeep;
    FRangeLow = s->FRangeLow;
    FRangeHigh = s->FRangeHigh;
    FDecPlaceSep = s->FDecPlaceSep;
    Recheck();
}

void TNumIO::AssignTo(TPersistent* Dest) const {
    if (auto* d = dynamic_cast<TNumIO*>(Dest); d != nullptr)
        d->Assign(this);
    else
        TCustomEdit::AssignTo(Dest);
}

} // namespace qyx
