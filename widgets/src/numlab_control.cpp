// TNumLab: construction, properties, copying between labels and the mouse area.
#include <qyx/QYX_NumLab.h>

#include <algorithm>

namespace qyx {

// The control starts opaque, at 160 by 28 pixels in its owner's top-left corner; SetTransparent
// later removes or restores csOpaque.
TNumLab::TNumLab(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(GetControlStyle() + TControlStyle{csOpaque});
    SetBounds(0, 0, 160, 28);
}

// An opaque label repaints at once. A transparent one only invalidates, so the parent's area is
// painted before Paint ANDs the label onto it.
void TNumLab::ShowIt() {
    if (FTransparent)
        Invalidate();
    else
        Paint();
}

// Every setter below goes through this, so an equal value neither stores nor repaints. A NaN never
// equals itself, so setting NaN twice repaints twice.
template <class T> void TNumLab::Store(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    ShowIt();
}

void TNumLab::SetValue(double Value) {
    Store(FValue, Value);
}

void TNumLab::SetDisplayType(TDisplay Value) {
    // Display types beyond dtDegMinSec are ignored without error.
    if (Value <= dtDegMinSec) Store(FDisplayType, Value);
}

void TNumLab::SetPrecision(int Value) {
    // Negative precisions are ignored and larger ones are capped, so 20 stores 15.
    if (Value >= 0) Store(FPrecision, std::min(Value, 15));
}

void TNumLab::SetComma(bool Value) {
    Store(FComma, Value);
}

void TNumLab::SetForcePlusSign(bool Value) {
    Store(FForcePlusSign, Value);
}

void TNumLab::SetEmpty(bool Value) {
    Store(FEmpty, Value);
}

void TNumLab::SetDTFormat(const std::string& Value) {
    Store(FDTFormat, Value);
}

void TNumLab::SetStateText(const std::string& Value) {
    Store(FStateText, Value);
}

void TNumLab::SetOverflowIndicator(const std::string& Value) {
    Store(FOverflowIndicator, Value);
}

void TNumLab::SetLeftText(const std::string& Value) {
    Store(FLeftText, Value);
}

void TNumLab::SetRightText(const std::string& Value) {
    Store(FRightText, Value);
}

void TNumLab::SetLeftSpace(int Value) {
    // The value is capped at the current width: 250 on a 160-pixel label stores 160. A later
    // resize does not check it again.
    if (Value >= 0) Store(FLeftSpace, std::min(Value, GetWidth()));
}

void TNumLab::SetLabelWidth(int Value) {
    if (Value >= 0) Store(FLabelWidth, Value);
}

void TNumLab::SetAlignment(TAlignment Value) {
    // Only alignments up to taCenter are accepted; the same test guards the two caption alignments
    // below.
    if (Value <= taCenter) Store(FAlignment, Value);
}

void TNumLab::SetLeftTextAlignment(TAlignment Value) {
    if (Value <= taCenter) Store(FLeftTextAlignment, Value);
}

void TNumLab::SetRightTextAlignment(TAlignment Value) {
    if (Value <= taCenter) Store(FRightTextAlignment, Value);
}

void TNumLab::SetColorLabBakG(TColor Value) {
    Store(FColorLabBakG, Value);
}

void TNumLab::SetColorLabText(TColor Value) {
    Store(FColorLabText, Value);
}

void TNumLab::SetColorOutBakG(TColor Value) {
    Store(FColorOutBakG, Value);
}

void TNumLab::SetColorOutText(TColor Value) {
    Store(FColorOutText, Value);
}

void TNumLab::SetFrameStyle(TFrameStyle Value) {
    Store(FFrameStyle, Value);
}

// Unchanged or unknown schemes return early. csSystem takes the system button colours for shadow
// and highlight, and any other scheme takes fixed grey and white. The dark colour is black either
// way.
void TNumLab::SetColorScheme(TColorScheme Value) {
    if (Value == FColorScheme || Value > csSystem) return;
    FColorScheme = Value;
    FColorShadow = Value == csSystem ? clBtnShadow : clGray;
    FColorHilite = Value == csSystem ? clBtnHighlight : clWhite;
    FColorDark = clBlack;
    ShowIt();
}

void TNumLab::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    // Only an opaque label covers its whole area; a transparent one needs the parent painted first.
    TControlStyle style = GetControlStyle();
    if (Value)
        style.Exclude(csOpaque);
    else
        style.Include(csOpaque);
    SetControlStyle(style);
    ShowIt();
}

void TNumLab::MouseMove(TShiftState Shift, int X, int Y) {
    // X is classified against the layout: 0 for the left caption, 1 for the value box, 2 right of
    // it, with inclusive bounds. With LeftSpace 40 and LabelWidth 80, X 40 gives 0, 41 and 120
    // give 1, and 121 gives 2.
    FMouseArea = X <= FLeftSpace ? 0 : X <= FLeftSpace + FLabelWidth ? 1 : 2;
    TGraphicControl::MouseMove(Shift, X, Y);
}

void TNumLab::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TNumLab*>(Source);
    if (src == nullptr) {
        TGraphicControl::Assign(Source);
        return;
    }
    // Assigning a label to itself changes nothing and does not repaint.
    if (src == this) return;
    // Fields are copied directly rather than through the setters, so no range checks run and there
    // is one repaint at the end instead of one per property.
    FLeftSpace = src->FLeftSpace;
    FEmpty = src->FEmpty;
    FLabelWidth = src->FLabelWidth;
    FPrecision = src->FPrecision;
    FLeftText = src->FLeftText;
    FRightText = src->FRightText;
    FFrameStyle = src->FFrameStyle;
    FAlignment = src->FAlignment;
    FRightTextAlignment = src->FRightTextAlignment;
    FLeftTextAlignment = src->FLeftTextAlignment;
    FOverflowIndicator = src->FOverflowIndicator;
    FValue = src->FValue;
    FStateText = src->FStateText;
    FColorLabBakG = src->FColorLabBakG;
    FColorLabText = src->FColorLabText;
    FColorOutBakG = src->FColorOutBakG;
    FColorOutText = src->FColorOutText;
    FColorShadow = src->FColorShadow;
    FColorHilite = src->FColorHilite;
    FColorDark = src->FColorDark;
    FColorScheme = src->FColorScheme;
    FDisplayType = src->FDisplayType;
    // Through the setter, so the opaque flag follows.
    if (FTransparent != src->FTransparent)
        SetTransparent(src->FTransparent);
    else
        ShowIt();
}

// Copying into another label is handed to that label's Assign; any other destination goes to the
// base class.
void TNumLab::AssignTo(TPersistent* Dest) const {
    if (auto* dest = dynamic_cast<TNumLab*>(Dest))
        dest->Assign(this);
    else
        TGraphicControl::AssignTo(Dest);
}

} // namespace qyx
