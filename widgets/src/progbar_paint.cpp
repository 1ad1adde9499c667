// TProgBar: painting - margins, background picture, the bar (plain or from the colour table), the
// grid, the two frames and the rotatable value text.
#include <qyx/QYX_ProgBar.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <qyx/QYX_stringl.h>
#include <qyx/qyxbase/FrameRings.h>
#include <qyx/platform/Bitmap.h>

namespace qyx {

namespace {

// Bar lengths beyond this many pixels are cut; far more than any surface, and safe from overflow.
constexpr double MaxBarLength = 1e9;

// The filled fraction of the scale. A range without width shows an empty bar below the maximum and a
// full bar from it on; a value that is not a number shows an empty bar.
double BarFraction(double Value, double Min, double Max) {
    if (std::isnan(Value)) return 0.0;
    if (!(Max > Min)) return Value >= Max ? 1.0 : 0.0;
    const double p = (Value - Min) / (Max - Min);
    return std::isnan(p) ? 0.0 : p;
}

// round(Size * P) as a pixel count, limited to a safe range.
int64_t BarLength(int Size, double P) {
    return static_cast<int64_t>(std::nearbyint(std::clamp(Size * P, -MaxBarLength, MaxBarLength)));
}

// One colour table index per pixel step e of a bar of length L on a scale of S pixels.
int TableIndex(TColorMapping Mode, int64_t E, int64_t L, int S) {
    const double top = TProgBar::BarColorCount - 1;
    double f;
    switch (Mode) {
    case cgmCover: f = std::nearbyint(top * E / S); break;
    case cgmMove: f = std::nearbyint(top * E / S) - std::nearbyint(top * (L - 1) / S) + top; break;
    default: f = std::nearbyint(top * E / L); break;
    }
    return static_cast<int>(std::clamp(f, 0.0, top));
}

void Line(TCanvas* C, TColor Color, int X1, int Y1, int X2, int Y2) {
    C->GetPen()->SetColor(Color);
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}

// A frame of the bar's own look on the rectangle (L, T, R, B), right and bottom exclusive; the
// corner pixels (L, B - 1) and (R - 1, T) of the 3-D styles take the margin colour.
void DrawBarFrame(TCanvas* C, TFrameStyle Style, int L, int T, int R, int B, TColor Shadow, TColor Hilite,
                  TColor Dark, TColor Margin) {
    if (Style == fsNone || Style > fsEngraved) return;
    C->GetBrush()->SetStyle(bsClear);
    C->GetPen()->SetStyle(psSolid);
    C->GetPen()->SetWidth(1);
    if (Style == fsSimple) {
        C->GetPen()->SetColor(Shadow);
        C->Rectangle(L, T, R, B);
    } else {
        TRect r{L, T, R, B};
        DrawFrameRings(C, r, Style, flBox, {Hilite, Hilite, Shadow, Dark});
        C->SetPixels(L, B - 1, Margin);
        C->SetPixels(R - 1, T, Margin);
    }
    C->GetBrush()->SetStyle(bsSolid);
}

} // namespace

std::string TProgBar::ValueText() const {
    const int d = FTextDecPlaces == -1 ? -2 : FTextDecPlaces == -2 ? -1 : FTextDecPlaces;
    return strff(FValue, 1, d);
}

// The bar and its grid, clipped to the inner area. The bar grows from the inner area's left edge
// (rightward), bottom (upward), top (downward) or right edge (leftward); its pixel steps e = 0, 1, ...
// count from that base.
void TProgBar::DrawBar(TCanvas* C, int W, int H) const {
    const int left = FMarginLeft, top = FMarginTop, right = W - FMarginRight, bottom = H - FMarginBottom;
    const bool horizontal = FDirection == dirRightward || FDirection == dirLeftward;
    const int s = horizontal ? right - left : bottom - top;
    if (s <= 0 || right <= left || bottom <= top) return;
    const int64_t len = BarLength(s, BarFraction(FValue, FMin, FMax));
    C->SetClipRect({left, top, right, bottom});

    // The bar's tip, as a coordinate that may lie far outside the inner area.
    const int64_t tip = FDirection == dirRightward  ? left + len
                        : FDirection == dirLeftward ? right - len
                        : FDirection == dirUpward   ? bottom - len
                                                    : top + len;
    // The pixel line of step e, inside the inner area for 0 <= e < s.
    const auto stepRect = [&](int E) -> TRect {
        switch (FDirection) {
        case dirRightward: return {left + E, top, left + E + 1, bottom};
        case dirLeftward: return {right - E - 1, top, right - E, bottom};
        case dirUpward: return {left, bottom - E - 1, right, bottom - E};
        default: return {left, top + E, right, top + E + 1};
        }
    };
    const int visible = static_cast<int>(std::clamp<int64_t>(len, 0, s));

    if (!FShowColorGradient) {
        // The rectangle between the base and the tip, in ColorMin.
        C->GetBrush()->SetColor(FBarColors[0]);
        const int t = static_cast<int>(std::clamp<int64_t>(tip, -1, int64_t(std::max(W, H)) + 1));
        TRect r{left, top, right, bottom};
        switch (FDirection) {
        case dirRightward: r = {std::min(left, t), top, std::max(left, t), bottom}; break;
        case dirLeftward: r = {std::min(right, t), top, std::max(right, t), bottom}; break;
        case dirUpward: r = {left, std::min(bottom, t), right, std::max(bottom, t)}; break;
        default: r = {left, std::min(top, t), right, std::max(top, t)}; break;
        }
        C->FillRect(r);
    } else {
        for (int e = 0; e < visible; ++e) {
            C->GetBrush()->SetColor(FBarColors[TableIndex(FColorMapMode, e, len, s)]);
            C->FillRect(stepRect(e));
        }
    }

    if (FGridDist > 1) {
        // Rightward: lines at the base column and every GridDist columns while they do not lie beyond
        // the tip's column; the other directions: from the base pixel line over the bar.
        const int64_t steps = FDirection == dirRightward ? len + 1 : len;
        for (int64_t e = 0; e < steps && e < s; e += FGridDist) {
            const TRect r = stepRect(static_cast<int>(e));
            if (horizontal)
                Line(C, FColorGrid, r.Left, top, r.Left, bottom);
            else
                Line(C, FColorGrid, left, r.Top, right, r.Top);
        }
    }
    C->ResetClipRect();
}

void TProgBar::DrawValueText(TCanvas* C) {
    C->SetFont(GetFont());
    C->GetFont()->SetOrientation(FTextAngle * 10);
    C->GetBrush()->SetStyle(bsClear);
    std::string text = ValueText();
    if (OnShowValue) OnShowValue(this, text);
    const double a = FTextAngle * std::numbers::pi / 180.0;
    // Half the width and height, each truncated.
    const int hw = C->TextWidth(text) / 2, hh = C->TextHeight(text) / 2;
    const double sn = std::sin(a), cs = std::cos(a);
    double dx, dy;
    switch (FTextAlignment) {
    case taLeftJustify:
        dx = -hh * sn;
        dy = -hh * cs;
        break;
    case taRightJustify:
        dx = -2 * hw * cs - hh * sn;
        dy = 2 * hw * sn - hh * cs;
        break;
    default:
        dx = -hw * cs - hh * sn;
        dy = hw * sn - hh * cs;
        break;
    }
    C->TextOut(FTextPosX + static_cast<int>(std::nearbyint(dx)),
               FTextPosY + static_cast<int>(std::nearbyint(dy)), text);
    C->GetBrush()->SetStyle(bsSolid);
}

void TProgBar::Paint() {
    if (!GetVisible() && !IsDesigning()) return;
    const int w = GetWidth(), h = GetHeight();
    const int left = FMarginLeft, top = FMarginTop, right = w - FMarginRight, bottom = h - FMarginBottom;
    TBitmap frame(w, h);
    TCanvas* c = frame.GetCanvas();

    // 1. Margins and inner area.
    const auto box = [c](TColor Color, int X1, int Y1, int X2, int Y2) {
        c->GetPen()->SetColor(Color);
        c->GetBrush()->SetColor(Color);
        c->Rectangle(X1, Y1, X2, Y2);
    };
    box(FColorMargin, 0, 0, w, h);
    box(FColorBackGnd, left, top, right, bottom);

    // 2. The background picture stretched over the inner area.
    if (!FBackGroundImg.empty()) {
        try {
            c->StretchDraw({left, top, right, bottom}, FBackGround.get());
        } catch (const Exception&) {
            box(FColorBackGnd, left, top, right, bottom);
        }
    }

    // 3. Bar and grid; 4. frames; 5. value text.
    DrawBar(c, w, h);
    DrawBarFrame(c, FFrameStyleInner, left, top, right, bottom, FColorShadow, FColorHilite, FColorDark,
                 FColorMargin);
    DrawBarFrame(c, FFrameStyleOuter, 0, 0, w, h, FColorShadow, FColorHilite, FColorDark, FColorMargin);
    if (FTextVisible) DrawValueText(c);

    // 6. Onto the control in one step.
    GetCanvas()->SetCopyMode(cmSrcCopy);
    GetCanvas()->Draw(0, 0, &frame);
}

} // namespace qyx
