// TMeter: creation, the properties with their repaint rules, the range logic of values, thresholds
// and limits, and the end of loading.
#include <qyx/QYX_Meter.h>

#include <qyx/platform/Bitmap.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qyx {

namespace {

// The needle defaults the meter gives each of its layouts.
void SetNeedleDefaults(TNeedleLayout& L, bool Visible) {
    // Both needles get the same look. Only Visible differs: the constructor shows the main needle
    // and hides the second.
    L.SetColorBody(0xC0C0C0);
    L.SetColorOutline(0x000000);
    L.SetHeadSize(20);
    L.SetThickness(0);
    L.SetPercentNeedleLength(100);
    L.SetHeadAngle(30);
    L.SetHeadMidLeng(20);
    L.SetShadowDx(0);
    L.SetShadowDy(0);
    L.SetShadowColor(0x808080);
    L.SetVisible(Visible);
}

// The next value above (below) X that a limit can take: X + 1 (X - 1) where that differs from X,
// otherwise the neighbouring double. Not finite when X is the largest double.
double Above(double X) {
    const double v = X + 1.0;
    // Near 1e17 and above, X + 1.0 rounds back to X, so the neighbouring double is taken instead.
    return v > X ? v : std::nextafter(X, std::numeric_limits<double>::infinity());
}
double Below(double X) {
    const double v = X - 1.0;
    // X - 1.0 is used where it differs from X; otherwise the neighbouring double below X is taken.
    return v < X ? v : std::nextafter(X, -std::numeric_limits<double>::infinity());
}

} // namespace

TMeter::TMeter(TComponent* AOwner)
    : TGraphicControl(AOwner), FFontCaption(std::make_unique<TFont>()),
      FNeedleLayout(std::make_unique<TNeedleLayout>()), FNeedleLayoutSec(std::make_unique<TNeedleLayout>()),
      FBkgImage(std::make_unique<TBitmap>(10, 10)), FAnchorBmp(std::make_unique<TBitmap>(10, 10)),
      FAnchorMask(std::make_unique<TBitmap>(10, 10)) {
    // The base SetBounds is used because TMeter's own SetBounds would also run
    // CalcMeterLayoutParams. That runs once at the end of the constructor instead.
    TGraphicControl::SetBounds(GetLeft(), GetTop(), 297, 209);
    FFontCaption->Assign(GetFont());
    SetNeedleDefaults(*FNeedleLayout, true);
    SetNeedleDefaults(*FNeedleLayoutSec, false);
    // A change to either needle's layout renders the meter at once.
    FNeedleLayout->OnChange = [this](TObject* Sender) { StyleChanged(Sender); };
    FNeedleLayoutSec->OnChange = [this](TObject* Sender) { StyleChanged(Sender); };
    CalcMeterLayoutParams();
}

TMeter::~TMeter() = default;

void TMeter::StyleChanged(TObject*) {
    Render();
}

void TMeter::Render() {
    // Rendering is a synchronous Paint, not a deferred repaint.
    Paint();
}

template <class T> void TMeter::SetStyle(T& Field, T Value) {
    // An equal value neither stores nor renders.
    if (Field == Value) return;
    Field = Value;
    Render();
}

// ---- Plain properties: store a changed value and render -----------------------------------------

void TMeter::SetAnchorSize(int Value) {
    SetStyle(FAnchorSize, Value);
}
void TMeter::SetAnchorCovered(bool Value) {
    SetStyle(FAnchorCovered, Value);
}
void TMeter::SetColorBakG(TColor Value) {
    SetStyle(FColorBakG, Value);
}
void TMeter::SetColorCover(TColor Value) {
    SetStyle(FColorCover, Value);
}
void TMeter::SetColorScale(TColor Value) {
    SetStyle(FColorScale, Value);
}
void TMeter::SetColorSclBkLow(TColor Value) {
    SetStyle(FColorSclBkLow, Value);
}
void TMeter::SetColorSclBkNorm(TColor Value) {
    SetStyle(FColorSclBkNorm, Value);
}
void TMeter::SetColorSclBkHigh(TColor Value) {
    SetStyle(FColorSclBkHigh, Value);
}
void TMeter::SetFrameStyle(TFrameStyle Value) {
    SetStyle(FFrameStyle, Value);
}
void TMeter::SetLimWatchHighOn(bool Value) {
    SetStyle(FLimWatchHighOn, Value);
}
void TMeter::SetLimWatchLowOn(bool Value) {
    SetStyle(FLimWatchLowOn, Value);
}
void TMeter::SetLimWatchActColor(TColor Value) {
    SetStyle(FLimWatchActColor, Value);
}
void TMeter::SetLimWatchPsvColor(TColor Value) {
    SetStyle(FLimWatchPsvColor, Value);
}
void TMeter::SetMeterShortTicks(bool Value) {
    SetStyle(FMeterShortTicks, Value);
}
void TMeter::SetMeterScaleLine(bool Value) {
    SetStyle(FMeterScaleLine, Value);
}

void TMeter::SetColorScheme(TColorScheme Value) {
    if (FColorScheme == Value) return;
    FColorScheme = Value;
    // The csSystem scheme takes the frame colours from the system's button colours; any other
    // scheme uses fixed grey and white.
    FFrameShadow = Value == csSystem ? clBtnShadow : TColor(0x808080);
    FFrameHighlight = Value == csSystem ? clBtnHighlight : TColor(0xFFFFFF);
    Render();
}

void TMeter::SetMeterDecPlaces(int Value) {
    // The comparison happens before clamping. With the field at 4, a value of 7 clamps back to 4
    // and still renders.
    if (FMeterDecPlaces == Value) return;
    FMeterDecPlaces = std::clamp(Value, 0, 4);
    Render();
}

void TMeter::SetMeterNrTicks(int Value) {
    if (FMeterNrTicks == Value) return;
    // The same applies to the tick count, which is clamped to 2..21.
    FMeterNrTicks = std::clamp(Value, 2, 21);
    Render();
}

void TMeter::SetMeterLayout(TMeterLayout Value) {
    if (FMeterLayout == Value) return;
    FMeterLayout = Value;
    // The layout changes span, radius and pivot, so the geometry is recomputed before rendering.
    CalcMeterLayoutParams();
    Render();
}

// The rims move the scale: the geometry follows before rendering.
void TMeter::SetRimTop(int Value) {
    if (FRimTop == Value) return;
    FRimTop = Value;
    CalcMeterLayoutParams();
    Render();
}

void TMeter::SetRimBottom(int Value) {
    if (FRimBottom == Value) return;
    FRimBottom = Value;
    CalcMeterLayoutParams();
    Render();
}

void TMeter::SetRimSide(int Value) {
    if (FRimSide == Value) return;
    FRimSide = Value;
    CalcMeterLayoutParams();
    Render();
}

// ---- Properties that always render --------------------------------------------------------------

void TMeter::SetScaleBkWidth(double Value) {
    // NaN keeps the old width, but the meter still renders.
    if (!std::isnan(Value)) FScaleBkWidth = std::clamp(Value, 0.0, 100.0);
    Render();
}

void TMeter::SetScaleBkVisible(bool Value) {
    FScaleBkVisible = Value;
    Render();
}

void TMeter::SetScaleVisible(bool Value) {
    FScaleVisible = Value;
    Render();
}

void TMeter::SetBkgndFillMode(TBkgFill Value) {
    FBkgndFillMode = Value;
    Render();
}

void TMeter::SetCaption(const std::string& Value) {
    FCaption = Value;
    Render();
}

void TMeter::SetFontCaption(const TFont* Value) {
    // Assigning the caption font to itself is skipped.
    if (Value != nullptr && Value != FFontCaption.get()) FFontCaption->Assign(Value);
    Render();
}

void TMeter::SetNeedleLayout(const TNeedleLayout* Value) {
    // CopyFrom calls no OnChange, so the render below is the only one.
    if (Value != nullptr) FNeedleLayout->CopyFrom(*Value);
    Render();
}

void TMeter::SetNeedleLayoutSec(const TNeedleLayout* Value) {
    if (Value != nullptr) FNeedleLayoutSec->CopyFrom(*Value);
    Render();
}

// ---- Values and range ---------------------------------------------------------------------------

void TMeter::DoOverFlowEvent() {
    if (OnOverFlow) OnOverFlow(this);
}

void TMeter::DoNormalRangeEvent() {
    if (OnNormalRange) OnNormalRange(this);
}

void TMeter::DoUnderFlowEvent() {
    if (OnUnderFlow) OnUnderFlow(this);
}

void TMeter::SetValue(double Value) {
    SetNeedleValue(Value, true);
}
void TMeter::SetValueSec(double Value) {
    SetNeedleValue(Value, false);
}

// Both needles share the lamps: the last value set decides what they show. The second needle's
// value, while its layout is hidden, is only stored.
void TMeter::SetNeedleValue(double Value, bool Main) {
    // NaN is ignored for both needles.
    if (std::isnan(Value)) return;
    double& field = Main ? FValue : FValueSec;
    if (IsLoading()) {
        // While loading, the value is stored unclamped; Loaded clamps the main value.
        field = Value;
        return;
    }
    // The comparison is against the unclamped value. With the value already at a maximum of 100,
    // setting 150 clamps to 100 and still clears the flags, fires an event and renders.
    if (field == Value) return;
    field = std::clamp(Value, FMeterMinValue, FMeterMaxValue);
    // Both lamp flags are cleared first, so only the band found below is lit.
    FHighLimit = false;
    FLowLimit = false;
    const TNeedleLayout& layout = Main ? *FNeedleLayout : *FNeedleLayoutSec;
    if (layout.GetVisible()) {
        // A value equal to the high threshold counts as overflow, and one equal to the low
        // threshold counts as underflow.
        if (field >= FThresholdHigh) {
            FHighLimit = true;
            DoOverFlowEvent();
        } else if (field > FThresholdLow) {
            DoNormalRangeEvent();
        } else {
            FLowLimit = true;
            DoUnderFlowEvent();
        }
    } else if (!Main) {
        // A hidden main needle still renders, without events or lamps.
        return;
    }
    Render();
}

void TMeter::SetMeterMinValue(double Value) {
    // Infinities and NaN are refused, so the range stays finite.
    if (!std::isfinite(Value)) return;
    if (IsLoading()) {
        FMeterMinValue = Value;
        return;
    }
    if (FMeterMinValue == Value) return;
    // A minimum at or above the maximum pushes the maximum to Above(minimum). With a maximum of
    // 100, a new minimum of 150 makes the maximum 151. If that is not finite, nothing changes.
    if (FMeterMaxValue <= Value) {
        const double max = Above(Value);
        if (!std::isfinite(max)) return;
        FMeterMaxValue = max;
    }
    FMeterMinValue = Value;
    // The main value and both thresholds are raised to the new minimum. FValueSec is left as it
    // is; RenderTo clamps it when drawing.
    FValue = std::max(FValue, Value);
    FThresholdLow = std::max(FThresholdLow, Value);
    FThresholdHigh = std::max(FThresholdHigh, Value);
    Render();
}

void TMeter::SetMeterMaxValue(double Value) {
    if (!std::isfinite(Value)) return;
    if (IsLoading()) {
        FMeterMaxValue = Value;
        return;
    }
    if (FMeterMaxValue == Value) return;
    // This mirrors SetMeterMinValue: a maximum at or below the minimum pulls the minimum to
    // Below(maximum).
    if (Value <= FMeterMinValue) {
        const double min = Below(Value);
        if (!std::isfinite(min)) return;
        FMeterMinValue = min;
    }
    FMeterMaxValue = Value;
    FValue = std::min(FValue, Value);
    FThresholdLow = std::min(FThresholdLow, Value);
    FThresholdHigh = std::min(FThresholdHigh, Value);
    Render();
}

void TMeter::SetThresholdLow(double Value) {
    if (std::isnan(Value)) return;
    if (IsLoading()) {
        FThresholdLow = Value;
        return;
    }
    if (FThresholdLow == Value) return;
    FThresholdLow = std::clamp(Value, FMeterMinValue, FMeterMaxValue);
    // Raising the high threshold keeps low <= high.
    if (FThresholdLow > FThresholdHigh) FThresholdHigh = FThresholdLow;
    FLowLimit = false;
    // Only the low lamp is re-evaluated here, against the main value. A value equal to the
    // threshold fires underflow.
    if (FValue <= FThresholdLow) {
        FLowLimit = true;
        DoUnderFlowEvent();
    }
    Render();
}

void TMeter::SetThresholdHigh(double Value) {
    if (std::isnan(Value)) return;
    if (IsLoading()) {
        FThresholdHigh = Value;
        return;
    }
    if (FThresholdHigh == Value) return;
    FThresholdHigh = std::clamp(Value, FMeterMinValue, FMeterMaxValue);
    // Lowering the low threshold keeps low <= high. Only the high lamp is re-evaluated.
    if (FThresholdHigh < FThresholdLow) FThresholdLow = FThresholdHigh;
    FHighLimit = false;
    if (FValue >= FThresholdHigh) {
        FHighLimit = true;
        DoOverFlowEvent();
    }
    Render();
}

// ---- Loading ------------------------------------------------------------------------------------

void TMeter::Loaded() {
    TGraphicControl::Loaded();
    // Limits stored while loading are not checked: equal or reversed ones are repaired as the
    // minimum's setter would, and the thresholds are brought back between them.
    if (!(FMeterMinValue < FMeterMaxValue)) FMeterMaxValue = Above(FMeterMinValue);
    // When the minimum is the largest double, Above gives infinity. The pair then becomes the
    // maximum and the double just below it.
    if (!std::isfinite(FMeterMaxValue)) {
        FMeterMaxValue = FMeterMinValue;
        FMeterMinValue = Below(FMeterMaxValue);
    }
    FThresholdLow = std::clamp(FThresholdLow, FMeterMinValue, FMeterMaxValue);
    // The high threshold is clamped after the low one, so low <= high holds.
    FThresholdHigh = std::clamp(FThresholdHigh, FThresholdLow, FMeterMaxValue);
    FValue = std::clamp(FValue, FMeterMinValue, FMeterMaxValue);
    if (!FBackGroundImg.empty()) {
        try {
            FBkgImage->LoadFromFile(FBackGroundImg);
        } catch (const Exception&) {
            FBackGroundImg.clear();
        }
    }
    // An anchor file that fails to load leaves the name empty, so DrawCover falls back to the
    // drawn cap.
    if (!FAnchorImage.empty() && !LoadAnchor(FAnchorImage)) FAnchorImage.clear();
    Render();
}

} // namespace qyx
