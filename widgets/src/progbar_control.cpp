// TProgBar: construction, properties, the colour table and copying between bars.
#include <qyx/QYX_ProgBar.h>

#include <algorithm>

#include <qyx/QYX_qyxcolors.h>
#include <qyx/platform/Bitmap.h>

namespace qyx {

namespace {

// Stores Value into Field and repaints when it differs.
template <class T> void StoreAndPaint(TProgBar& Bar, T& Field, T Value) {
    // This repaints directly with Paint rather than invalidating; equal values return without
    // painting.
    if (Field == Value) return;
    Field = Value;
    Bar.Paint();
}

} // namespace

// FBarColors gets BarColorCount entries, and FBackGround gets an owned 10 by 10 bitmap that
// SetBakGndFile loads pictures into.
TProgBar::TProgBar(TComponent* AOwner)
    : TGraphicControl(AOwner), FBarColors(BarColorCount), FBackGround(std::make_unique<TBitmap>(10, 10)) {
    // The bar covers its whole area, so the parent need not paint under it.
    SetControlStyle(GetControlStyle() + TControlStyle{csOpaque});
    SetBounds(0, 0, 300, 28);
    // Entry 0 must be set before SetColorEnd, which blends every inner entry between the first and
    // the last.
    FBarColors[0] = clBlue;
    SetColorEnd(BarColorCount - 1, clRed);
}

// The destructor is defaulted here, where TBitmap's definition is included, so the unique_ptr
// member is destroyed with a complete type.
TProgBar::~TProgBar() = default;

void TProgBar::SetValue(double Value) {
    StoreAndPaint(*this, FValue, Value);
}

void TProgBar::SetMin(double Value) {
    StoreAndPaint(*this, FMin, Value);
}

void TProgBar::SetMax(double Value) {
    StoreAndPaint(*this, FMax, Value);
}

// The ends are ordered, so (10, 0) stores Min 0 and Max 10. It repaints even when nothing changed.
void TProgBar::SetRange(double A, double B) {
    FMin = std::min(A, B);
    FMax = std::max(A, B);
    Paint();
}

void TProgBar::SetDirection(TDirection Value) {
    // Directions beyond dirRightward are ignored.
    if (Value > dirRightward) return;
    StoreAndPaint(*this, FDirection, Value);
}

// Sets the first or last table entry and blends the entries between them.
void TProgBar::SetColorEnd(int Index, TColor Value) {
    // Inner entry i becomes the blend from the first colour to the last at fraction i /
    // (BarColorCount - 1). This method does not repaint; SetColorMin and SetColorMax do.
    FBarColors[Index] = Value;
    const TColor first = FBarColors[0], last = FBarColors[BarColorCount - 1];
    for (int i = 1; i < BarColorCount - 1; ++i)
        FBarColors[i] = InterpolateColor(first, last, i / double(BarColorCount - 1));
}

void TProgBar::SetColorMin(TColor Value) {
    SetColorEnd(0, Value);
    Paint();
}

void TProgBar::SetColorMax(TColor Value) {
    SetColorEnd(BarColorCount - 1, Value);
    Paint();
}

TColor TProgBar::GetBarColorElem(int Index) const {
    // Out-of-range indices read as black rather than failing.
    if (Index < 0 || Index >= BarColorCount) return clBlack;
    return FBarColors[Index];
}

void TProgBar::SetBarColorElem(int Index, TColor Value) {
    if (Index < 0 || Index >= BarColorCount) return;
    // This sets one entry without repainting or reblending. A later SetColorMin or SetColorMax
    // overwrites every inner entry with the blend again.
    FBarColors[Index] = Value;
}

void TProgBar::SetShowColorGradient(bool Value) {
    StoreAndPaint(*this, FShowColorGradient, Value);
}

void TProgBar::SetColorMapMode(TColorMapping Value) {
    if (Value > cgmMove) return;
    StoreAndPaint(*this, FColorMapMode, Value);
}

void TProgBar::SetColorBackGnd(TColor Value) {
    StoreAndPaint(*this, FColorBackGnd, Value);
}

void TProgBar::SetColorMargin(TColor Value) {
    StoreAndPaint(*this, FColorMargin, Value);
}

void TProgBar::SetColorGrid(TColor Value) {
    StoreAndPaint(*this, FColorGrid, Value);
}

void TProgBar::SetGridDist(int Value) {
    StoreAndPaint(*this, FGridDist, Value);
}

void TProgBar::SetMarginLeft(int Value) {
    StoreAndPaint(*this, FMarginLeft, Value);
}

void TProgBar::SetMarginRight(int Value) {
    StoreAndPaint(*this, FMarginRight, Value);
}

void TProgBar::SetMarginTop(int Value) {
    StoreAndPaint(*this, FMarginTop, Value);
}

void TProgBar::SetMarginBottom(int Value) {
    StoreAndPaint(*this, FMarginBottom, Value);
}

void TProgBar::SetFrameStyleOuter(TFrameStyle Value) {
    StoreAndPaint(*this, FFrameStyleOuter, Value);
}

void TProgBar::SetFrameStyleInner(TFrameStyle Value) {
    StoreAndPaint(*this, FFrameStyleInner, Value);
}

void TProgBar::SetColorScheme(TColorScheme Value) {
    if (Value == FColorScheme || Value > csSystem) return;
    FColorScheme = Value;
    FColorShadow = Value == csSystem ? clBtnShadow : clGray;
    FColorHilite = Value == csSystem ? clBtnHighlight : clWhite;
    FColorDark = clBlack;
    Paint();
}

void TProgBar::SetBakGndFile(const std::string& FileName) {
    if (FileName.empty()) {
        // The picture stays loaded but is no longer drawn.
        FBackGroundImg.clear();
    } else {
        try {
            FBackGround->LoadFromFile(FileName);
            FBackGroundImg = FileName;
        } catch (const Exception&) {
            // An unreadable file keeps the previous name and picture.
        }
    }
    // Paint runs in every case, and it draws the picture only while FBackGroundImg is non-empty.
    Paint();
}

void TProgBar::SetTextVisible(bool Value) {
    FTextVisible = Value;
    Paint();
}

void TProgBar::SetTextPosX(int Value) {
    // The max with 0 keeps the upper bound no smaller than the lower one, as std::clamp requires,
    // even when the width is negative.
    FTextPosX = std::clamp(Value, 0, std::max(0, GetWidth()));
    Paint();
}

void TProgBar::SetTextPosY(int Value) {
    FTextPosY = std::clamp(Value, 0, std::max(0, GetHeight()));
    Paint();
}

void TProgBar::SetTextAlignment(TAlignment Value) {
    if (Value > taCenter) return;
    StoreAndPaint(*this, FTextAlignment, Value);
}

void TProgBar::SetTextDecPlaces(int Value) {
    // The allowed range is -2 to 10. ValueText swaps -1 and -2 before passing the count to strff.
    FTextDecPlaces = std::clamp(Value, -2, 10);
    Paint();
}

void TProgBar::SetTextAngle(int Value) {
    // The angle is kept at 0 to 360 degrees. DrawValueText gives the font tenths of a degree and
    // turns the text's anchor by the same angle.
    FTextAngle = std::clamp(Value, 0, 360);
    Paint();
}

void TProgBar::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TProgBar*>(Source);
    if (src == nullptr) {
        TGraphicControl::Assign(Source);
        return;
    }
    if (src == this) return;
    FFrameStyleOuter = src->FFrameStyleOuter;
    FFrameStyleInner = src->FFrameStyleInner;
    FValue = src->FValue;
    FMin = src->FMin;
    FMax = src->FMax;
    FColorMargin = src->FColorMargin;
    FColorShadow = src->FColorShadow;
    FColorHilite = src->FColorHilite;
    FColorDark = src->FColorDark;
    FColorScheme = src->FColorScheme;
    FDirection = src->FDirection;
    FBarColors = src->FBarColors;
    // The picture is copied through the bitmap's Assign into this bar's own bitmap; each bar keeps
    // its own object.
    FBackGround->Assign(src->FBackGround.get());
    FColorBackGnd = src->FColorBackGnd;
    FShowColorGradient = src->FShowColorGradient;
    FColorGrid = src->FColorGrid;
    FGridDist = src->FGridDist;
    FColorMapMode = src->FColorMapMode;
    FMarginLeft = src->FMarginLeft;
    FMarginRight = src->FMarginRight;
    FMarginTop = src->FMarginTop;
    FMarginBottom = src->FMarginBottom;
    FBackGroundImg = src->FBackGroundImg;
    FTextPosX = src->FTextPosX;
    FTextPosY = src->FTextPosY;
    FTextDecPlaces = src->FTextDecPlaces;
    FTextAngle = src->FTextAngle;
    FTextAlignment = src->FTextAlignment;
    // The OnShowValue handler is copied too, so both bars then run the same handler.
    OnShowValue = src->OnShowValue;
    FTextVisible = src->FTextVisible;
    // There is one repaint after all fields are set, and none of the setters' range checks run.
    Paint();
}

// Copying into another bar is handed to that bar's Assign; any other destination goes to the base
// class.
void TProgBar::AssignTo(TPersistent* Dest) const {
    if (auto* dest = dynamic_cast<TProgBar*>(Dest))
        dest->Assign(this);
    else
        TGraphicControl::AssignTo(Dest);
}

} // namespace qyx
