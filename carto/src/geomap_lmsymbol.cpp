// The landmark symbols: crosses, squares, triangles, circles, arrows, boxes and diamonds.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include <qyx/platform/Canvas.h>

#include "geomap_internal.h"

namespace qyx {

using geomap::SafeRound;

namespace {

// A symbol centered farther out than this is not drawn, and sizes are clamped to MaxSymbolSize, so
// sums like X + S and the arrow points stay well inside int.
constexpr int MaxSymbolPos = 1000000;
constexpr int MaxSymbolSize = 100000;

// The first point is dereferenced, so at least one point is required; every caller passes three or
// four. The last LineTo closes the shape, leaving the pen at the first point.
void Outline(TCanvas* C, std::initializer_list<TPoint> Pts) {
    const TPoint* p = Pts.begin();
    C->MoveTo(p->x, p->y);
    for (++p; p != Pts.end(); ++p) C->LineTo(p->x, p->y);
    C->LineTo(Pts.begin()->x, Pts.begin()->y);
}

// The brush is left solid in Bg afterwards.
void Filled(TCanvas* C, TColor Fg, TColor Bg, std::initializer_list<TPoint> Pts) {
    C->GetPen()->SetColor(Fg);
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(Bg);
    C->Polygon(std::span<const TPoint>(Pts.begin(), Pts.size()));
}

void SquareOutline(TCanvas* C, int X, int Y, int S) {
    Outline(C, {{X - S, Y - S}, {X - S, Y + S}, {X + S, Y + S}, {X + S, Y - S}});
}

/// The opaque square: a background outline, then the framed square inside it.
void OpaqueSquare(TCanvas* C, int X, int Y, int S, TColor Fg, TColor Bg) {
    C->GetPen()->SetColor(Bg);
    SquareOutline(C, X, Y, S);
    C->GetPen()->SetColor(Fg);
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(Bg);
    // The filled rectangle starts one pixel inside the background outline drawn at plus or minus
    // S.
    C->Rectangle(X - S + 1, Y - S + 1, X + S, Y + S);
}

} // namespace

void DrawLandMarkSymbolOnCanvas(TCanvas* Canvas, int X, int Y, TLandMarkElement Element, TColor ColorFg,
                                TColor ColorBg, int Size, int Dir, int Leng, bool Transp) {
    // Symbols that far out lie off every surface; sizes are limited so that no coordinate overflows.
    if (Canvas == nullptr || std::abs(X) > MaxSymbolPos || std::abs(Y) > MaxSymbolPos) return;
    TCanvas* C = Canvas;
    const int S = std::clamp(Size, -MaxSymbolSize, MaxSymbolSize);
    Leng = std::clamp(Leng, -MaxSymbolSize, MaxSymbolSize);
    // Dir is in degrees clockwise from up. Ray uses sin for x and minus cos for y because screen y
    // grows downward; for example, Dir 90 with R 10 gives (X+10, Y). The angle al (20 degrees) is
    // the half-opening of the arrowheads.
    const double th = Dir * std::numbers::pi / 180;
    const double al = std::numbers::pi / 9;
    auto Ray = [&](double Phi, double R) { return TPoint{SafeRound(X + R * std::sin(Phi)), SafeRound(Y - R * std::cos(Phi))}; };
    switch (Element) {
    case lmCross:
        if (!Transp) {
            C->GetPen()->SetColor(ColorBg);
            // The background cross is drawn nine times, shifted by up to one pixel each way, which
            // leaves a three-pixel-wide halo under the foreground cross.
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j) {
                    C->MoveTo(X + i, Y + j - S);
                    C->LineTo(X + i, Y + j + S + 1);
                    C->MoveTo(X + i - S, Y + j);
                    C->LineTo(X + i + S + 1, Y + j);
                }
        }
        C->GetPen()->SetColor(ColorFg);
        C->MoveTo(X, Y - S);
        C->LineTo(X, Y + S + 1);
        C->MoveTo(X - S, Y);
        C->LineTo(X + S + 1, Y);
        break;
    case lmSquare:
        if (Transp) {
            C->GetPen()->SetColor(ColorFg);
            SquareOutline(C, X, Y, S);
        } else {
            OpaqueSquare(C, X, Y, S, ColorFg, ColorBg);
        }
        break;
    case lmTriangle: {
        // The three corners lie 120 degrees apart on radius S, with the first pointing along Dir.
        const TPoint P1 = Ray(th, S), P2 = Ray(th + 2 * std::numbers::pi / 3, S),
                     P3 = Ray(th - 2 * std::numbers::pi / 3, S);
        if (Transp) {
            C->GetPen()->SetColor(ColorFg);
            Outline(C, {P1, P2, P3});
        } else {
            Filled(C, ColorFg, ColorBg, {P1, P2, P3});
        }
        break;
    }
    case lmCircle:
        C->GetPen()->SetColor(ColorFg);
        C->GetBrush()->SetStyle(Transp ? bsClear : bsSolid);
        C->GetBrush()->SetColor(ColorBg);
        C->Ellipse(X - S, Y - S, X + S, Y + S);
        // The solid brush is restored so that later drawing on this canvas does not inherit
        // bsClear.
        if (Transp) C->GetBrush()->SetStyle(bsSolid);
        break;
    case lmArrowFrom: {
        // The shaft runs from the center out to E, and the barbs at E point back toward the
        // center. Example: Dir 0, Leng 10 and S 5 give E = (X, Y-10) and B1 = (X-2, Y-5), since 5
        // sin 20° rounds to 2 and 5 cos 20° to 5.
        const TPoint E = Ray(th, Leng);
        const TPoint B1{E.x - SafeRound(S * std::sin(th + al)), E.y + SafeRound(S * std::cos(th + al))};
        const TPoint B2{E.x - SafeRound(S * std::sin(th - al)), E.y + SafeRound(S * std::cos(th - al))};
        C->GetPen()->SetColor(ColorFg);
        C->MoveTo(X, Y);
        C->LineTo(E.x, E.y);
        if (Transp) {
            C->LineTo(B1.x, B1.y);
            C->MoveTo(E.x, E.y);
            C->LineTo(B2.x, B2.y);
        } else {
            Filled(C, ColorFg, ColorBg, {E, B1, B2});
        }
        break;
    }
    case lmArrowTo: {
        // The tip lies at the center and the shaft comes in from A; the barbs open away from the
        // tip along the direction toward A.
        const TPoint A = Ray(th, Leng);
        const TPoint T1{X + SafeRound(S * std::sin(th + al)), Y - SafeRound(S * std::cos(th + al))};
        const TPoint T2{X + SafeRound(S * std::sin(th - al)), Y - SafeRound(S * std::cos(th - al))};
        C->GetPen()->SetColor(ColorFg);
        C->MoveTo(A.x, A.y);
        C->LineTo(X, Y);
        if (Transp) {
            C->LineTo(T1.x, T1.y);
            C->MoveTo(X, Y);
            C->LineTo(T2.x, T2.y);
        } else {
            Filled(C, ColorFg, ColorBg, {TPoint{X, Y}, T1, T2});
        }
        break;
    }
    case lmCrossBox:
        if (Transp) {
            C->GetPen()->SetColor(ColorFg);
            SquareOutline(C, X, Y, S);
            // The outline leaves the pen at (X-S, Y-S), so this LineTo draws the first diagonal
            // without a MoveTo.
            C->LineTo(X + S, Y + S);
            C->MoveTo(X - S, Y + S);
            C->LineTo(X + S, Y - S);
        } else {
            OpaqueSquare(C, X, Y, S, ColorFg, ColorBg);
            C->GetPen()->SetColor(ColorFg);
            C->MoveTo(X - S + 1, Y + S - 1);
            C->LineTo(X + S, Y - S);
            C->MoveTo(X + S - 1, Y + S - 1);
            C->LineTo(X - S, Y - S);
        }
        break;
    case lmSpade:
        if (Transp) {
            C->GetPen()->SetColor(ColorFg);
            // The spade is drawn as a diamond with corners at distance S above, right, below and
            // left of the center.
            Outline(C, {{X, Y - S}, {X + S, Y}, {X, Y + S}, {X - S, Y}});
        } else {
            Filled(C, ColorFg, ColorBg, {{X + S, Y}, {X, Y + S}, {X - S, Y}, {X, Y - S}});
        }
        break;
    case lmUserDef:
        // lmUserDef draws nothing here, and neither does any element value without a case.
        break;
    }
}

} // namespace qyx
