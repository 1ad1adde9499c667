// Unit QYX_Meter: TMeter, an analog panel meter whose needle shows a value on a circular scale, with
// coloured threshold bands, limit lamps, a cover with a pivot cap and a 3-D frame, and TNeedleLayout,
// the settings of one needle.
//
// Every property change renders the whole picture at once: it is composed in an off-screen bitmap
// of the control's size and copied onto the control in one step. Angles of the scale are degrees
// counterclockwise from the positive x axis as seen on screen; the scale runs clockwise from
// MeterMinValue on the left to MeterMaxValue on the right.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <qyx/QYX_qyxenums.h>
#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>

namespace qyx {

class TBitmap;
class TCanvas;
class TFont;

/// Arc of the scale: 90, 120, 180, 270, 300 or 360 degrees. The small arcs stand on the bottom rim,
/// 180 has its pivot at the bottom centre, the large ones are centred near the middle.
enum TMeterLayout : uint8_t { mlCirc90, mlCirc120, mlCirc180, mlCirc270, mlCirc300, mlCirc360 };

using TBeforeDrawNeedleEvent = std::function<void(TObject* Sender, TCanvas* Canvas, bool& NeedleDrawn)>;
using TBeforeDrawScaleLabelEvent = std::function<void(TObject* Sender, TCanvas* Canvas,
                                                      std::string& CurrentTickLabel, int ChartX, int ChartY)>;
using TMeterRenderedEvent = std::function<void(TObject* Sender, TCanvas* Canvas)>;
using TMouseMoveInMeterEvent =
    std::function<void(TObject* Sender, bool WithinRange, TShiftState Shift, double MeterValue)>;

/// The settings of one needle: an arrow head on a shaft from the pivot, with colours and a drop
/// shadow. Every setter stores a changed value and fires OnChange (the layout as sender).
class QYX_WIDGETS_API TNeedleLayout : public TPersistent {
public:
    /// Fill of the needle polygon.
    TColor GetColorBody() const { return FColorBody; }
    void SetColorBody(TColor Value);
    /// Outline of the needle polygon.
    TColor GetColorOutline() const { return FColorOutline; }
    void SetColorOutline(TColor Value);
    /// Length in pixels of each side of the arrow head, from the tip.
    int GetHeadSize() const { return FHeadSize; }
    void SetHeadSize(int Value);
    /// Width of the shaft in pixels.
    int GetThickness() const { return FThickness; }
    void SetThickness(int Value);
    /// Distance of the tip from the pivot in percent of (radius - 4); limited to 0 ... 100.
    int GetPercentNeedleLength() const { return FPercentNeedleLength; }
    void SetPercentNeedleLength(int Value);
    /// Opening angle of the arrow head in degrees; limited to 0 ... 180.
    int GetHeadAngle() const { return FHeadAngle; }
    void SetHeadAngle(int Value);
    /// Distance in pixels from the tip back to where the shaft joins the head.
    int GetHeadMidLeng() const { return FHeadMidLeng; }
    void SetHeadMidLeng(int Value);
    /// The shadow is the needle moved by (-ShadowDx, -ShadowDy); none while both are 0.
    int GetShadowDx() const { return FShadowDx; }
    void SetShadowDx(int Value);
    int GetShadowDy() const { return FShadowDy; }
    void SetShadowDy(int Value);
    /// Fill and outline of the shadow.
    TColor GetShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value);
    /// Whether this needle's value takes part in the range evaluation (and, for the second needle,
    /// whether it is drawn).
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);

    /// Takes over every setting of another needle layout (not OnChange) and fires OnChange once;
    /// other sources raise the conversion error.
    void Assign(const TPersistent* Source) override;

    TNotifyEvent OnChange;

protected:
    /// Fires OnChange.
    virtual void Changed();

private:
    friend class TMeter;
    void CopyFrom(const TNeedleLayout& Source);
    TColor FColorBody = 0;
    TColor FColorOutline = 0;
    int FHeadSize = 0;
    int FThickness = 0;
    int FPercentNeedleLength = 0;
    int FHeadAngle = 0;
    int FHeadMidLeng = 0;
    int FShadowDx = 0;
    int FShadowDy = 0;
    TColor FShadowColor = 0;
    bool FVisible = false;
};

/// Major ticks of a scale: the first tick value, the step between ticks (1, 2 or 5 times a power of
/// ten, not above the range divided by the wanted number of intervals) and the number of minor
/// intervals per step (5, 4 or 5).
struct TMeterScale {
    double First = 0.0;
    double Step = 0.0;
    int MinorIntervals = 1;
};
/// The ticks TMeter puts on a scale from Min to Max with about NrTicks intervals. Equal limits give
/// step 0; limits or a step that are not finite numbers give step 0 as well.
QYX_WIDGETS_API TMeterScale CalcMeterScale(double Min, double Max, int NrTicks);

/// An analog panel meter (297 x 209 at creation). The setters keep MeterMinValue < MeterMaxValue,
/// MeterMinValue <= ThresholdLow <= ThresholdHigh <= MeterMaxValue and Value in the range; values
/// out of range are clamped silently; NaN values and infinite limits are ignored.
class QYX_WIDGETS_API TMeter : public TGraphicControl {
public:
    explicit TMeter(TComponent* AOwner);
    ~TMeter() override;

    // --- Cover and anchor ---------------------------------------------------------------------------
    /// Radius in pixels of the anchor cap over the pivot.
    int GetAnchorSize() const { return FAnchorSize; }
    void SetAnchorSize(int Value);
    bool GetAnchorCovered() const { return FAnchorCovered; }
    void SetAnchorCovered(bool Value);
    /// A bitmap file drawn centred on the pivot as the cap; its pixels of value 0 are transparent.
    /// A name of a missing or unreadable file is cleared.
    const std::string& GetAnchorImage() const { return FAnchorImage; }
    void SetAnchorImage(const std::string& Value);
    /// Heights of the top and bottom rims and width of the side rims of the cover; they move the
    /// scale.
    int GetRimTop() const { return FRimTop; }
    void SetRimTop(int Value);
    int GetRimBottom() const { return FRimBottom; }
    void SetRimBottom(int Value);
    int GetRimSide() const { return FRimSide; }
    void SetRimSide(int Value);

    // --- Background and frame -----------------------------------------------------------------------
    /// A bitmap file behind the scale. A missing file clears the name; an unreadable one raises the
    /// image error with the name kept.
    const std::string& GetBackGroundImg() const { return FBackGroundImg; }
    void SetBackGroundImg(const std::string& Value);
    TBkgFill GetBkgndFillMode() const { return FBkgndFillMode; }
    void SetBkgndFillMode(TBkgFill Value);
    TColor GetColorBakG() const { return FColorBakG; }
    void SetColorBakG(TColor Value);
    /// Colour of the cover rims and the anchor cap.
    TColor GetColorCover() const { return FColorCover; }
    void SetColorCover(TColor Value);
    /// csBWG: grey and white frame; csSystem: the button shadow and highlight colours.
    TColorScheme GetColorScheme() const { return FColorScheme; }
    void SetColorScheme(TColorScheme Value);
    TFrameStyle GetFrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle Value);

    // --- Scale --------------------------------------------------------------------------------------
    TColor GetColorScale() const { return FColorScale; }
    void SetColorScale(TColor Value);
    /// Colours of the bands below ThresholdLow, between the thresholds and above ThresholdHigh.
    TColor GetColorSclBkLow() const { return FColorSclBkLow; }
    void SetColorSclBkLow(TColor Value);
    TColor GetColorSclBkNorm() const { return FColorSclBkNorm; }
    void SetColorSclBkNorm(TColor Value);
    TColor GetColorSclBkHigh() const { return FColorSclBkHigh; }
    void SetColorSclBkHigh(TColor Value);
    /// Width of the bands in percent of the radius, 0 ... 100 (0 leaves a 4-pixel ring outside the
    /// scale arc).
    double GetScaleBkWidth() const { return FScaleBkWidth; }
    void SetScaleBkWidth(double Value);
    bool GetScaleBkVisible() const { return FScaleBkVisible; }
    void SetScaleBkVisible(bool Value);
    /// Scale arc, ticks and labels.
    bool GetScaleVisible() const { return FScaleVisible; }
    void SetScaleVisible(bool Value);
    bool GetMeterScaleLine() const { return FMeterScaleLine; }
    void SetMeterScaleLine(bool Value);
    bool GetMeterShortTicks() const { return FMeterShortTicks; }
    void SetMeterShortTicks(bool Value);
    /// Decimals of the scale labels, 0 ... 4.
    int GetMeterDecPlaces() const { return FMeterDecPlaces; }
    void SetMeterDecPlaces(int Value);
    /// Wanted number of scale intervals, 2 ... 21.
    int GetMeterNrTicks() const { return FMeterNrTicks; }
    void SetMeterNrTicks(int Value);
    TMeterLayout GetMeterLayout() const { return FMeterLayout; }
    void SetMeterLayout(TMeterLayout Value);
    /// Text centred a third of the radius above the pivot, in FontCaption.
    const std::string& GetCaption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    TFont* GetFontCaption() const { return FFontCaption.get(); }
    /// Copies the given font.
    void SetFontCaption(const TFont* Value);

    // --- Range --------------------------------------------------------------------------------------
    /// Values at the left and right end of the scale. A minimum at or above the maximum moves the
    /// maximum to minimum + 1 (and the other way round); Value and thresholds follow into the range.
    double GetMeterMinValue() const { return FMeterMinValue; }
    void SetMeterMinValue(double Value);
    double GetMeterMaxValue() const { return FMeterMaxValue; }
    void SetMeterMaxValue(double Value);
    /// Limits of the normal range. Setting one may light its lamp and fire OnUnderFlow / OnOverFlow
    /// for the current Value.
    double GetThresholdLow() const { return FThresholdLow; }
    void SetThresholdLow(double Value);
    double GetThresholdHigh() const { return FThresholdHigh; }
    void SetThresholdHigh(double Value);
    /// The main needle's value, clamped into the range; a change fires one of the range events.
    double GetValue() const { return FValue; }
    void SetValue(double Value);
    /// The second needle's value, clamped when set; evaluated and drawn only while its layout is
    /// visible.
    double GetValueSec() const { return FValueSec; }
    void SetValueSec(double Value);
    /// The lamps' states: set by the last value or threshold that reached a limit.
    bool GetHighLimit() const { return FHighLimit; }
    bool GetLowLimit() const { return FLowLimit; }

    // --- Lamps --------------------------------------------------------------------------------------
    bool GetLimWatchHighOn() const { return FLimWatchHighOn; }
    void SetLimWatchHighOn(bool Value);
    bool GetLimWatchLowOn() const { return FLimWatchLowOn; }
    void SetLimWatchLowOn(bool Value);
    TColor GetLimWatchActColor() const { return FLimWatchActColor; }
    void SetLimWatchActColor(TColor Value);
    TColor GetLimWatchPsvColor() const { return FLimWatchPsvColor; }
    void SetLimWatchPsvColor(TColor Value);

    // --- Needles ------------------------------------------------------------------------------------
    /// The owned needle layouts; the setters copy the given layout into them.
    TNeedleLayout* GetNeedleLayout() const { return FNeedleLayout.get(); }
    void SetNeedleLayout(const TNeedleLayout* Value);
    TNeedleLayout* GetNeedleLayoutSec() const { return FNeedleLayoutSec.get(); }
    void SetNeedleLayoutSec(const TNeedleLayout* Value);

    // --- Geometry and conversions -------------------------------------------------------------------
    /// Computes the arc span, radius and pivot from the size, the rims and MeterLayout.
    void CalcMeterLayoutParams();
    /// Degrees of arc covered by the scale.
    int GetSpan() const { return FSpan; }
    /// Radius of the scale arc in pixels.
    double GetRadius() const { return FR; }
    /// The pivot of the needle and centre of the scale circle.
    int GetCx() const { return FCx; }
    int GetCy() const { return FCy; }
    /// The value's needle angle, clockwise on screen from straight down: 180 - span/2 at the
    /// minimum, 180 + span/2 at the maximum.
    double CalcNeedleAngle(double Value) const;
    /// The pixel at Value and at Percent of the radius from the pivot.
    void ConvertToPixelCoords(double Value, double Percent, int& X, int& Y) const;
    /// The scale value in the direction of pixel (X, Y) seen from the pivot; false (Value 0) when the
    /// direction lies outside the scale.
    bool ConvertPixelToValue(int X, int Y, double& Value) const;
    /// Decimals for a number: Decimals itself unless it is -2, which chooses from |A - B|.
    int CalcM(int Decimals, double A, double B) const;

    /// Renders the meter (nothing while the radius is not positive or the control is hidden).
    void Paint() override;
    /// Moves and sizes the control, then recomputes the geometry.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    /// Change notification of the needle layouts: renders.
    void StyleChanged(TObject* Sender);

    TBeforeDrawNeedleEvent OnBeforeDrawNeedle;
    TBeforeDrawScaleLabelEvent OnBeforeDrawScaleLabel;
    TMeterRenderedEvent OnMeterRendered;
    TMouseMoveInMeterEvent OnMouseMoveInMeter;
    TNotifyEvent OnOverFlow;
    TNotifyEvent OnNormalRange;
    TNotifyEvent OnUnderFlow;

protected:
    /// After loading: repairs the range, brings Value into it, loads the two images and renders.
    void Loaded() override;
    void DoOverFlowEvent();
    void DoNormalRangeEvent();
    void DoUnderFlowEvent();
    /// Fires OnMouseMoveInMeter.
    void MouseMoveInMeter(bool WithinRange, TShiftState Shift, double MeterValue);
    /// Every mouse move: the base handling (OnMouseMove), then the value under the pointer.
    void WMMouseMoveInMeter(TWMMouse& Message);
    void WMMouseMove(TWMMouse& Message) override;

private:
    void Render();
    void SetNeedleValue(double Value, bool Main);
    bool LoadAnchor(const std::string& FileName);
    void BuildAnchorMask();
    double ScaleAngle(double V) const;
    double RangeFraction(double V) const;
    void RenderTo(TCanvas* C);
    void DrawBackground(TCanvas* C) const;
    void DrawBands(TCanvas* C) const;
    void DrawScale(TCanvas* C);
    void DrawNeedle(TCanvas* C, const TNeedleLayout& Layout, double Value) const;
    void DrawCover(TCanvas* C) const;
    void DrawLamps(TCanvas* C) const;
    void DrawMeterFrame(TCanvas* C) const;
    template <class T> void SetStyle(T& Field, T Value);

    int FAnchorSize = 24;
    bool FAnchorCovered = true;
    std::string FAnchorImage;
    std::string FBackGroundImg;
    TBkgFill FBkgndFillMode = bfSimple;
    std::string FCaption;
    TColor FColorBakG = 0xFFFFFF;
    TColor FColorCover = clBtnFace;
    TColor FColorScale = 0x800000;
    TColorScheme FColorScheme = csBWG;
    TColor FColorSclBkLow = 0x00FF00;
    TColor FColorSclBkNorm = 0x0080FF;
    TColor FColorSclBkHigh = 0x0000FF;
    std::unique_ptr<TFont> FFontCaption;
    TFrameStyle FFrameStyle = fsRaised;
    bool FLimWatchHighOn = true;
    bool FLimWatchLowOn = true;
    TColor FLimWatchActColor = 0x0000FF;
    TColor FLimWatchPsvColor = 0x808080;
    double FThresholdLow = 0.0;
    double FThresholdHigh = 1.0;
    double FMeterMinValue = 0.0;
    double FMeterMaxValue = 1.0;
    int FMeterDecPlaces = 1;
    int FMeterNrTicks = 3;
    TMeterLayout FMeterLayout = mlCirc90;
    bool FMeterShortTicks = true;
    bool FMeterScaleLine = true;
    std::unique_ptr<TNeedleLayout> FNeedleLayout;
    std::unique_ptr<TNeedleLayout> FNeedleLayoutSec;
    int FRimBottom = 10;
    int FRimTop = 8;
    int FRimSide = 10;
    double FScaleBkWidth = 0.0;
    bool FScaleBkVisible = false;
    bool FScaleVisible = true;
    double FValue = 0.0;
    double FValueSec = 0.0;

    bool FHighLimit = false;
    bool FLowLimit = false;
    TColor FFrameShadow = 0x808080;
    TColor FFrameHighlight = 0xFFFFFF;
    int FSpan = 90;
    double FR = 0.0;
    int FCx = 0;
    int FCy = 0;
    std::unique_ptr<TBitmap> FBkgImage;
    std::unique_ptr<TBitmap> FAnchorBmp;
    std::unique_ptr<TBitmap> FAnchorMask;
};

} // namespace qyx
