// The graticule and the calibration markers drawn over the map.
#include <algorithm>
#include <cmath>
#include <vector>

#include <qyx/platform/Canvas.h>

#include "geomap_internal.h"

namespace qyx {

using geomap::SafeRound;

namespace {

/// At most this many lines of one direction are drawn; a finer spacing would only fill the map.
constexpr double MaxLinesPerDirection = 1000;
/// At most this many segments for one parabola (very small magnifications).
constexpr double MaxParabolaSteps = 10000;

/// Lines per degree: 1 / Dist when Dist > 0, otherwise the power of ten at which the span holds at
/// least one line.
double LinesPerDegree(double Dist, double Span) {
    if (Dist > 0) return 1.0 / Dist;
    double f = 1;
    while (std::fabs(Span) * f < 1 && f < 1e15) f *= 10;
    return f;
}

void Diamond(TCanvas* C, int x, int y, int r) {
    C->MoveTo(x - r, y);
    C->LineTo(x, y - r);
    C->LineTo(x + r, y);
    C->LineTo(x, y + r);
    C->LineTo(x - r, y);
}

} // namespace

void TGeoMap::DrawGraticule(TCanvas* C) {
    if (FShowGraticule == sgLines || FShowGraticule == sgPointsAndLines) {
        C->GetPen()->SetColor(FColorGraticule);
        if (FCalibModel == cmParabolicIp)
            DrawParabolicLines(C);
        else if (FCalData.NumCalPoints > (FCalibModel == cmBiquadraticPn ? 5 : 2))
            DrawGratLinesOfPoints(C);
    }
    if (FShowGraticule == sgPoints || FShowGraticule == sgPointsAndLines) DrawCalibMarkers(C);
}

void TGeoMap::DrawGratLinesOfPoints(TCanvas* C) {
    const TCoords& K = FCalData.Corners;
    const double south = std::min(K[gcoBottomLeft][1], K[gcoBottomRight][1]);
    const double north = std::max(K[gcoTopLeft][1], K[gcoTopRight][1]);
    const double west = std::min(K[gcoTopLeft][2], K[gcoBottomLeft][2]);
    const double east = std::max(K[gcoTopRight][2], K[gcoBottomRight][2]);
    if (!std::isfinite(south) || !std::isfinite(north) || !std::isfinite(west) || !std::isfinite(east))
        return;

    // One polyline of Steps steps from (Lat0, Long0) to (Lat1, Long1), drawn in one canvas operation;
    // points without a pixel break it.
    std::vector<TPoint> Pts;
    auto Flush = [&] {
        if (Pts.size() > 1) C->Polyline(Pts);
        Pts.clear();
    };
    auto Curve = [&](double Lat0, double Long0, double Lat1, double Long1, int Steps) {
        for (int k = 0; k <= Steps; ++k) {
            int x = 0, y = 0;
            if (CalcPixelCoords(Lat0 + (Lat1 - Lat0) * k / Steps, Long0 + (Long1 - Long0) * k / Steps, x, y))
                Pts.push_back(MapImageToControl(TPoint{x, y}));
            else
                Flush();
        }
        Flush();
    };
    // Line values trunc(From * f) / f + k / f below To; counted, so that huge values end as well.
    auto Lines = [&](double From, double To, const auto& Draw) {
        const double f = LinesPerDegree(FGratLineDist, To - From);
        if (!((To - From) * f <= MaxLinesPerDirection)) return;
        const double v0 = std::trunc(From * f) / f;
        for (int k = 0; k <= MaxLinesPerDirection + 1; ++k) {
            const double v = v0 + k / f;
            if (!(v < To)) break;
            Draw(v);
        }
    };
    Lines(south, north, [&](double v) { Curve(v, west, v, east, 100); });
    Lines(west, east,
          [&](double v) { Curve(south, v, north, v, FCalibModel == cmConicConformal ? 1 : 100); });
}

void TGeoMap::DrawParabolicLines(TCanvas* C) {
    for (int i = 1; i <= std::clamp(FCalData.NumGratLines, 0, MaxGratLines); ++i) {
        const TGratLine& G = FCalData.GratLines[i];
        const int np = std::clamp(G.NumPoints, 0, MaxGratLinePoints);
        if (np < 3) continue; // no parabola through fewer points
        double a0 = 0, a1 = 0, a2 = 0;
        geomap::FitGratLine(G, np, a0, a1, a2);
        const bool Par = G.Kind == gtlParallel;
        const double from = Par ? FTopLeft.x : FTopLeft.y;
        const double to = (Par ? ViewWidth() : ViewHeight()) / FMag + from;
        const double step = std::max(1.0, std::ceil((to - from) / MaxParabolaSteps));
        std::vector<TPoint> Pts;
        for (double t = from; t <= to; t += step) {
            const int across = SafeRound(a0 + a1 * t + a2 * t * t);
            const int along = SafeRound(std::floor(t));
            Pts.push_back(MapImageToControl(Par ? TPoint{along, across} : TPoint{across, along}));
        }
        if (Pts.size() > 1) C->Polyline(Pts);
    }
}

void TGeoMap::DrawCalibMarkers(TCanvas* C) {
    auto Marker = [&](int X, int Y) {
        const TPoint c = MapImageToControl(TPoint{X, Y});
        if (c.x < -10 || c.y < -10 || c.x > ViewWidth() + 10 || c.y > ViewHeight() + 10) return; // not visible
        C->GetPen()->SetColor(FColorCalibPoints);
        C->MoveTo(c.x - 8, c.y);
        C->LineTo(c.x + 8, c.y);
        C->MoveTo(c.x, c.y - 8);
        C->LineTo(c.x, c.y + 8);
        Diamond(C, c.x, c.y, 8);
        C->GetPen()->SetColor(0xFFFFFF);
        Diamond(C, c.x, c.y, 9);
        C->GetPen()->SetColor(FColorCalibPoints);
        Diamond(C, c.x, c.y, 10);
    };
    if (FCalibModel == cmParabolicIp) {
        for (int i = 1; i <= std::clamp(FCalData.NumGratLines, 0, MaxGratLines); ++i)
            for (int k = 1; k <= std::clamp(FCalData.GratLines[i].NumPoints, 0, MaxGratLinePoints); ++k)
                Marker(FCalData.GratLines[i].Points[k].x, FCalData.GratLines[i].Points[k].y);
    } else {
        for (int i = 1; i <= std::clamp(FCalData.NumCalPoints, 0, MaxCalPoints); ++i)
            Marker(FCalData.CalPoints[i].X, FCalData.CalPoints[i].Y);
    }
}

} // namespace qyx
