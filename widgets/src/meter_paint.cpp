// TMeter's picture, composed off-screen in drawing order: background, bands, scale, caption,
// needles, cover with the anchor cap, limit lamps, then the frame.
#include <qyx/QYX_Meter.h>
#include <qyx/platform/Arith.h>
#include <qyx/qyxbase/FrameRings.h>
#include <qyx/QYX_stringl.h>

#include <qyx/platform/Bitmap.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qyx {

namespace {

constexpr double DegToRad = std::numbers::pi / 180.0;
constexpr TColor White = 0xFFFFFF;
constexpr TColor Grey = 0x808080;
constexpr TColor LightGrey = 0xC0C0C0;
// Bounds of the tick loops: far beyond the 21 wanted intervals, only reached by ranges at the
// limits of double precision.
constexpr int MaxMajorTicks = 1000;
constexpr int MaxMinorTicks = 10000;

void Line(TCanvas* C, TColor Color, std::initializer_list<TPoint> Points) {
    C->GetPen()->SetColor(Color);
    const TPoint* p = Points.begin();
    // Points must hold at least one point, since the first is dereferenced as the start.
    C->MoveTo(p->x, p->y);
    for (++p; p != Points.end(); ++p) C->LineTo(p->x, p->y);
}

} // namespace

void TMeter::Paint() {
    // A radius that is zero, negative or NaN draws nothing.
    if (!(FR > 0)) return;
    if (!GetVisible() && !IsDesigning()) return;
    const int w = GetWidth(), h = GetHeight();
    if (w <= 0 || h <= 0) return;
    // The picture is composed in a bitmap the size of the control and copied with cmSrcCopy.
    TBitmap frame(w, h);
    RenderTo(frame.GetCanvas());
    TCanvas* canvas = GetCanvas();
    canvas->SetCopyMode(cmSrcCopy);
    canvas->Draw(0, 0, &frame);
}

void TMeter::RenderTo(TCanvas* C) {
    DrawBackground(C);
    if (FScaleBkVisible) DrawBands(C);
    C->GetBrush()->SetStyle(bsClear);
    if (FScaleVisible) DrawScale(C);

    C->SetFont(FFontCaption.get());
    // The caption is centred on a point one third of the radius above the pivot.
    C->TextOut(FCx - C->TextWidth(FCaption) / 2, FCy - RoundI(FR / 3) - C->TextHeight(FCaption) / 2,
               FCaption);

    bool needleDrawn = false;
    // A handler that sets needleDrawn replaces the drawing of both needles.
    if (OnBeforeDrawNeedle) OnBeforeDrawNeedle(this, C, needleDrawn);
    if (!needleDrawn) {
        // A visible second needle lies under the main one; its value may have been left outside
        // the range by a later change of the limits.
        if (FNeedleLayoutSec->GetVisible())
            DrawNeedle(C, *FNeedleLayoutSec, std::clamp(FValueSec, FMeterMinValue, FMeterMaxValue));
        // The main needle is drawn second, so it covers the second needle.
        DrawNeedle(C, *FNeedleLayout, FValue);
    }

    // Bands, scale and caption use a clear brush; the cover needs a solid brush again.
    C->GetBrush()->SetStyle(bsSolid);
    DrawCover(C);
    DrawLamps(C);
    // OnMeterRendered runs before the frame, so the frame stays on top of anything the handler
    // draws.
    if (OnMeterRendered) OnMeterRendered(this, C);
    DrawMeterFrame(C);
}

void TMeter::DrawBackground(TCanvas* C) const {
    const int w = GetWidth(), h = GetHeight();
    if (FBackGroundImg.empty()) {
        C->SetFont(GetFont());
        C->GetPen()->SetColor(FColorBakG);
        C->GetBrush()->SetColor(FColorBakG);
        C->Rectangle(0, 0, w, h);
        return;
    }
    const int iw = FBkgImage->GetWidth(), ih = FBkgImage->GetHeight();
    switch (FBkgndFillMode) {
    case bfStretch: C->StretchDraw({0, 0, w, h}, FBkgImage.get()); break;
    case bfTile:
        if (iw <= 0 || ih <= 0) break;
        // The column count is (w - 1) / iw + 1, the width divided by the image width and rounded
        // up. For w = 297 and iw = 100, three columns cover 0..300. Rows are counted the same way.
        for (int i = 1; i <= (w - 1) / iw + 1; ++i)
            for (int j = 1; j <= (h - 1) / ih + 1; ++j) C->Draw(iw * (i - 1), ih * (j - 1), FBkgImage.get());
        break;
    default:
        // The canvas's initial pen and brush: a white area with a black outline.
        C->Rectangle(0, 0, w, h);
        C->Draw(0, 0, FBkgImage.get());
        break;
    }
}

// Three pies from the outer edge of the band ring to the pivot, then a disc in the background
// colour that cuts them back to a ring.
void TMeter::DrawBands(TCanvas* C) const {
    // The band ring runs from 4 pixels outside the scale radius inwards to ScaleBkWidth percent of
    // it. With FR = 100 and a width of 20, r2 is 80.
    const int r1 = RoundI(FR + 4), r2 = RoundI((100 - FScaleBkWidth) * FR / 100);
    auto band = [&](double From, double To, TColor Color) {
        const double a = ScaleAngle(From) * DegToRad, b = ScaleAngle(To) * DegToRad;
        // Bounds that fall on the same angle draw no band.
        if (!(std::abs(a - b) > 1e-6)) return;
        C->GetPen()->SetColor(Color);
        C->GetBrush()->SetColor(Color);
        C->Pie(FCx - r1, FCy - r1, FCx + r1 + 1, FCy + r1, RoundI(FCx + std::cos(a) * FR),
               RoundI(FCy - std::sin(a) * FR), RoundI(FCx + std::cos(b) * FR),
               RoundI(FCy - std::sin(b) * FR));
    };
    // The bands run from the minimum to the low threshold, between the thresholds, and from the
    // high threshold to the maximum.
    band(FThresholdLow, FMeterMinValue, FColorSclBkLow);
    band(FThresholdHigh, FThresholdLow, FColorSclBkNorm);
    band(FMeterMaxValue, FThresholdHigh, FColorSclBkHigh);
    C->GetPen()->SetColor(FColorBakG);
    C->GetBrush()->SetColor(FColorBakG);
    C->Ellipse(FCx - r2, FCy - r2, FCx + r2 + 1, FCy + r2);
}

void TMeter::DrawScale(TCanvas* C) {
    C->GetPen()->SetColor(FColorScale);
    // The point at value V, Dist pixels from the pivot.
    auto at = [&](double V, double Dist) {
        // ScaleAngle runs from 90 + span/2 degrees at the minimum down to 90 - span/2 at the
        // maximum. A 180-degree span puts the minimum at the left and the maximum at the right.
        const double a = ScaleAngle(V) * DegToRad;
        return TPoint{RoundI(FCx + std::cos(a) * Dist), RoundI(FCy - std::sin(a) * Dist)};
    };
    auto tick = [&](double V, double Length) {
        const TPoint p = at(V, FR), q = at(V, FR - Length);
        C->MoveTo(p.x, p.y);
        C->LineTo(q.x, q.y);
    };

    if (FMeterScaleLine) {
        const int r0 = RoundI(FR);
        const TPoint from = at(FMeterMaxValue, FR), to = at(FMeterMinValue, FR);
        C->Arc(FCx - r0, FCy - r0, FCx + r0 + 1, FCy + r0, from.x, from.y, to.x, to.y);
    }

    const TMeterScale scale = CalcMeterScale(FMeterMinValue, FMeterMaxValue, FMeterNrTicks);
    const double first = scale.First, step = scale.Step;
    if (FMeterShortTicks && step > 0) {
        const double minor = step / scale.MinorIntervals;
        for (int k = 0; k < MaxMinorTicks; ++k) {
            // Minor ticks start one step below the first major tick. Positions that fall on a
            // major tick, or below the minimum, are skipped. With a step of 20 and 4 intervals,
            // the ticks between 0 and 20 are 5, 10 and 15.
            const double u = (first - step) + k * minor;
            const double q = (u - first) / step;
            if (!(std::abs(q - std::trunc(q)) <= 1e-5) && u >= FMeterMinValue) tick(u, 4);
            // The loop stops once the next minor tick would pass the maximum by more than a
            // thousandth of a minor interval.
            if (!((first - step) + (k + 1) * minor - FMeterMaxValue <= 0.001 * minor)) break;
        }
    }

    // Labels sit inwards of their ticks by half the size of the widest label plus 15 pixels.
    const int d = CalcM(FMeterDecPlaces, FMeterMaxValue, FMeterMinValue);
    C->SetFont(GetFont());
    const std::string maxText = strff(FMeterMaxValue, 1, d);
    // The widest label is assumed to be the maximum's.
    const double ox = C->TextWidth(maxText) / 2.0 + 15, oy = C->TextHeight(maxText) / 2.0 + 15;
    // On the full circle the maximum's label would overwrite the minimum's.
    const bool fullCircle = FSpan >= 360 && std::abs(first - FMeterMinValue) <= 0.001 * step;
    for (int k = 0; k < MaxMajorTicks; ++k) {
        double v = first + k * step;
        if (!std::isfinite(v)) break;
        if (std::abs(v) < 1e-9 * step) v = 0; // no "-0.0" from rounding noise
        tick(v, 8);
        if (!(fullCircle && k > 0 && std::abs(v - FMeterMaxValue) <= 0.001 * step)) {
            std::string label = strff(v, 1, d);
            const double a = ScaleAngle(v) * DegToRad;
            const int x = RoundI(FCx + std::cos(a) * (FR - ox)), y = RoundI(FCy - std::sin(a) * (FR - oy));
            if (OnBeforeDrawScaleLabel)
                OnBeforeDrawScaleLabel(this, C, label, x - C->TextWidth(label) / 2,
                                       y - C->TextHeight(label) / 2);
            // The handler may change the label text; an empty label is not drawn.
            if (!label.empty()) C->TextOut(x - C->TextWidth(label) / 2, y - C->TextHeight(label) / 2, label);
        }
        // Major ticks stop after the last one within a thousandth of a step above the maximum.
        if (!(step > 0) || !(first + (k + 1) * step - FMeterMaxValue <= 0.001 * step)) break;
    }
}

void TMeter::DrawNeedle(TCanvas* C, const TNeedleLayout& Layout, double Value) const {
    C->GetBrush()->SetStyle(bsSolid);
    const double a = ScaleAngle(Value) * DegToRad;
    // The needle reaches the given percentage of the radius less 4 pixels.
    const double len = Layout.GetPercentNeedleLength() * (FR - 4) * 0.01;
    const int tx0 = RoundI(FCx + std::cos(a) * len), ty0 = RoundI(FCy - std::sin(a) * len);
    const double h = Layout.GetHeadAngle() * DegToRad;
    // tx and ty are the offset perpendicular to the needle by half the thickness. A thickness of 0
    // brings the base corners together at the pivot.
    const double tx = std::sin(a) * Layout.GetThickness() / 2, ty = std::cos(a) * Layout.GetThickness() / 2;
    const double hs = Layout.GetHeadSize(), hm = Layout.GetHeadMidLeng();
    // The polygon runs from one barb to the tip and on to the other barb. It continues to the
    // notch hm pixels behind the tip, to the two base corners at the pivot, and to the notch on
    // the other side.
    TPoint p[7] = {
        {RoundI(tx0 - std::cos(a + h / 2) * hs), RoundI(ty0 + std::sin(a + h / 2) * hs)},
        {tx0, ty0},
        {RoundI(tx0 - std::cos(a - h / 2) * hs), RoundI(ty0 + std::sin(a - h / 2) * hs)},
        {RoundI(tx0 - tx - std::cos(a) * hm), RoundI(ty0 - ty + std::sin(a) * hm)},
        {RoundI(FCx - tx), RoundI(FCy - ty)},
        {RoundI(FCx + tx), RoundI(FCy + ty)},
        {RoundI(tx0 + tx - std::cos(a) * hm), RoundI(ty0 + ty + std::sin(a) * hm)},
    };
    if (Layout.GetShadowDx() != 0 || Layout.GetShadowDy() != 0) {
        TPoint s[7];
        for (int i = 0; i < 7; ++i)
            s[i] = {RoundI(double(p[i].x) - Layout.GetShadowDx()),
                    RoundI(double(p[i].y) - Layout.GetShadowDy())};
        C->GetPen()->SetColor(Layout.GetShadowColor());
        C->GetBrush()->SetColor(Layout.GetShadowColor());
        C->Polygon(s);
    }
    C->GetPen()->SetColor(Layout.GetColorOutline());
    C->GetBrush()->SetColor(Layout.GetColorBody());
    C->Polygon(p);
}

// The rims around the scale window, the window's sunk edge and the cap over the pivot.
void TMeter::DrawCover(TCanvas* C) const {
    const int w = GetWidth(), h = GetHeight();
    const int side = FRimSide, top = FRimTop, bottom = h - FRimBottom, a = FAnchorSize;
    C->GetPen()->SetColor(FColorCover);
    C->GetBrush()->SetColor(FColorCover);
    // The four rim rectangles leave open the scale window between side, top and bottom.
    C->Rectangle(0, 0, side - 1, h);
    C->Rectangle(0, 0, w, top);
    C->Rectangle(w - side, 0, w, h);
    C->Rectangle(0, bottom, w, h);
    auto windowEdge = [&] {
        // White along the bottom and right and grey along the top and left make the window look
        // sunk.
        Line(C, White, {{side - 1, bottom}, {w - side, bottom}, {w - side, top}});
        C->GetPen()->SetColor(Grey);
        C->LineTo(side - 1, top);
        C->LineTo(side - 1, bottom);
    };

    if (!FAnchorCovered) {
        windowEdge();
    } else if (!FAnchorImage.empty()) {
        windowEdge();
        const int left = FCx - FAnchorBmp->GetWidth() / 2, imgTop = FCy - FAnchorBmp->GetHeight() / 2;
        // ANDing the mask keeps the picture only where the anchor is transparent, then ORing the
        // image paints the cap. The copy mode is reset for later drawing.
        C->SetCopyMode(cmSrcAnd);
        C->Draw(left, imgTop, FAnchorMask.get());
        C->SetCopyMode(cmSrcPaint);
        C->Draw(left, imgTop, FAnchorBmp.get());
        C->SetCopyMode(cmSrcCopy);
    } else if (FMeterLayout == mlCirc270 || FMeterLayout == mlCirc300 || FMeterLayout == mlCirc360) {
        // A raised disc: lit on its upper-left half, shaded on its lower-right half.
        C->Ellipse(FCx - a, FCy - a, FCx + a, FCy + a);
        windowEdge();
        C->GetPen()->SetColor(White);
        C->Arc(FCx - a, FCy - a, FCx + a, FCy + a, FCx + a, FCy - a, FCx - a, FCy + a);
        C->GetPen()->SetColor(Grey);
        C->Arc(FCx - a, FCy - a, FCx + a, FCy + a, FCx - a, FCy + a, FCx + a, FCy - a);
    } else {
        // A cap standing on the bottom rim: a half disc on a block, the window edge running round it.
        C->Pie(FCx - a, FCy - a, FCx + a, FCy + a, w, FCy, 0, FCy);
        C->Rectangle(FCx - a, FCy, FCx + a, bottom);
        Line(C, Grey, {{FCx + a - 1, FCy}, {FCx + a - 1, bottom}});
        C->GetPen()->SetColor(White);
        C->LineTo(w - side, bottom);
        C->LineTo(w - side, top);
        C->GetPen()->SetColor(Grey);
        C->LineTo(side - 1, top);
        C->LineTo(side - 1, bottom);
        C->GetPen()->SetColor(White);
        C->LineTo(FCx - a, bottom);
        C->LineTo(FCx - a, FCy - 1);
        C->Arc(FCx - a, FCy - a, FCx + a, FCy + a, w, FCy, 0, FCy);
        C->GetPen()->SetColor(Grey);
        C->Arc(FCx - a, FCy - a, FCx + a, FCy + a, FCx + a, FCy, FCx + a, FCy - a);
    }
}

void TMeter::DrawLamps(TCanvas* C) const {
    auto lamp = [&](int X0, bool Lit) {
        // Each lamp is a 10-pixel square, 8 pixels below the top rim, with a three-line bevel
        // inside its black outline.
        const int y0 = FRimTop + 8;
        C->GetBrush()->SetColor(Lit ? FLimWatchActColor : FLimWatchPsvColor);
        C->GetPen()->SetColor(clBlack);
        C->Rectangle(X0, y0, X0 + 10, y0 + 10);
        Line(C, White, {{X0 + 1, y0 + 9}, {X0 + 9, y0 + 9}, {X0 + 9, y0}});
        Line(C, LightGrey, {{X0 + 2, y0 + 8}, {X0 + 8, y0 + 8}, {X0 + 8, y0 + 1}});
        Line(C, Grey, {{X0 + 1, y0 + 8}, {X0 + 1, y0 + 1}, {X0 + 9, y0 + 1}});
    };
    // The high lamp sits at the right rim and the low lamp at the left. Each shows its flag as set
    // by the value and threshold setters.
    if (FLimWatchHighOn) lamp(GetWidth() - FRimSide - 18, FHighLimit);
    if (FLimWatchLowOn) lamp(FRimSide + 8, FLowLimit);
}

void TMeter::DrawMeterFrame(TCanvas* C) const {
    const int r = GetWidth() - 1, b = GetHeight() - 1;
    TRect box{0, 0, r + 1, b + 1};
    switch (FFrameStyle) {
    // The simple frame is a one-pixel line in the background colour.
    case fsSimple: Line(C, FColorBakG, {{0, b}, {0, 0}, {r, 0}, {r, b}, {0, b}}); break;
    // One ring whose bottom-left corner takes the top-left colour.
    case fsLowered: DrawBevelRing(C, box, {FFrameShadow, FFrameHighlight, bcBottomRight, bcTopLeft}); break;
    case fsRaised: DrawBevelRing(C, box, {FFrameHighlight, FFrameShadow, bcBottomRight, bcTopLeft}); break;
    default:
        DrawFrameRings(C, box, FFrameStyle, flBox,
                       {FFrameHighlight, FFrameHighlight, FFrameShadow, FFrameShadow});
        break;
    }
}

} // namespace qyx
