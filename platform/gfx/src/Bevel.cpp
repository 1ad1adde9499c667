// Bevels, edges and the focus rectangle, drawn pixel-exact with FillRect and pixel writes.
#include <qyx/platform/Bevel.h>
#include <qyx/platform/Canvas.h>
#include <qyx/platform/Graphics.h>

#include <array>

namespace qyx {

namespace {

// Does nothing for an empty rectangle. Otherwise it sets the brush colour and fills, so the caller
// must already have made the brush solid.
void FillWith(TCanvas* Canvas, const TRect& R, TColor Color) {
    if (R.IsEmpty()) return;
    Canvas->GetBrush()->SetColor(Color);
    Canvas->FillRect(R);
}

// With bcOpen the corner pixel is left as it is. Otherwise the pixel takes the colour of the side
// the rule names.
void Corner(TCanvas* Canvas, int X, int Y, TBevelCorner Rule, const TBevelRing& Ring) {
    if (Rule == bcOpen) return;
    FillWith(Canvas, {X, Y, X + 1, Y + 1}, Rule == bcTopLeft ? Ring.TopLeft : Ring.BottomRight);
}

// One ring on R's outermost pixels; R is not empty and the brush is solid.
void OneRing(TCanvas* Canvas, const TRect& R, const TBevelRing& Ring) {
    // The top side stops one pixel short of the right edge and the left side stops one short of
    // the bottom. So for R = {0,0,4,3} the pixels (3,0) and (0,2) stay unpainted, and the two
    // Corner calls decide them.
    FillWith(Canvas, {R.Left, R.Top, R.Right - 1, R.Top + 1}, Ring.TopLeft);
    FillWith(Canvas, {R.Left, R.Top, R.Left + 1, R.Bottom - 1}, Ring.TopLeft);
    FillWith(Canvas, {R.Left + 1, R.Bottom - 1, R.Right, R.Bottom}, Ring.BottomRight);
    FillWith(Canvas, {R.Right - 1, R.Top + 1, R.Right, R.Bottom}, Ring.BottomRight);
    Corner(Canvas, R.Right - 1, R.Top, Ring.TopRight, Ring);
    Corner(Canvas, R.Left, R.Bottom - 1, Ring.BottomLeft, Ring);
}

// Draws Rings, each Repeat times, keeping the canvas's brush.
void DrawRings(TCanvas* Canvas, TRect& R, std::span<const TBevelRing> Rings, int Repeat) {
    if (!Canvas) return;
    TBrush saved;
    saved.Assign(Canvas->GetBrush());
    // A hatched or clear brush would leave pixels of the ring unpainted.
    Canvas->GetBrush()->SetStyle(bsSolid);
    // Each pass paints the outermost ring and shrinks R by one pixel on every side, stopping once
    // R is empty. The caller gets the interior back: two rings on {0,0,10,10} leave {2,2,8,8}.
    for (const TBevelRing& ring : Rings)
        for (int i = 0; i < Repeat && !R.IsEmpty(); ++i) {
            OneRing(Canvas, R, ring);
            R = {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
        }
    Canvas->SetBrush(&saved);
}

// Each table lists the outer ring first, then the inner one, as TopLeft and BottomRight colours.
constexpr std::array<TBevelRing, 2> kRaised{{{clBtnHighlight, cl3DDkShadow}, {cl3DLight, clBtnShadow}}};
constexpr std::array<TBevelRing, 2> kPressed{{{cl3DDkShadow, clBtnHighlight}, {clBtnShadow, cl3DLight}}};
constexpr std::array<TBevelRing, 2> kSunken{{{clBtnShadow, clBtnHighlight}, {cl3DDkShadow, cl3DLight}}};
constexpr std::array<TBevelRing, 2> kEtched{{{clBtnShadow, clBtnHighlight}, {clBtnHighlight, clBtnShadow}}};
constexpr std::array<TBevelRing, 2> kBump{{{cl3DLight, cl3DDkShadow}, {clBtnHighlight, clBtnShadow}}};
constexpr std::array<TBevelRing, 1> kRaisedOuter{{{clBtnHighlight, clBtnShadow}}};
constexpr std::array<TBevelRing, 1> kSunkenOuter{{{clBtnShadow, clBtnHighlight}}};

}  // namespace

// Draws Width rings of the same two colours and shrinks R by Width, or until it is empty.
void Frame3D(TCanvas* Canvas, TRect& R, TColor TopLeft, TColor BottomRight, int Width) {
    const TBevelRing ring{TopLeft, BottomRight};
    DrawRings(Canvas, R, {&ring, 1}, Width);
}

void DrawBevelRing(TCanvas* Canvas, TRect& R, const TBevelRing& Ring) {
    DrawRings(Canvas, R, {&Ring, 1}, 1);
}

void DrawBevelRings(TCanvas* Canvas, TRect& R, std::span<const TBevelRing> Rings) {
    DrawRings(Canvas, R, Rings, 1);
}

// A kind not listed gives an empty span, so DrawEdge draws nothing and R stays as it was.
std::span<const TBevelRing> EdgeRings(TEdgeKind Kind) {
    switch (Kind) {
        case ekRaised: return kRaised;
        case ekPressed: return kPressed;
        case ekSunken: return kSunken;
        case ekEtched: return kEtched;
        case ekBump: return kBump;
        case ekRaisedOuter: return kRaisedOuter;
        case ekSunkenOuter: return kSunkenOuter;
    }
    return {};
}

void DrawEdge(TCanvas* Canvas, TRect& R, TEdgeKind Kind) {
    DrawBevelRings(Canvas, R, EdgeRings(Kind));
}

void DrawFocusRect(TCanvas* Canvas, const TRect& R) {
    if (!Canvas || R.IsEmpty()) return;
    // Pixels of the ring whose coordinates have the parity of the top-left corner, as a checkerboard.
    const int parity = (R.Left + R.Top) & 1;
    // XOR with $FFFFFF inverts the RGB value, so drawing the same rectangle twice restores the
    // pixels. Pixels read as clNone are skipped.
    auto dot = [&](int X, int Y) {
        if (((X + Y) & 1) != parity) return;
        const TColor c = Canvas->GetPixels(X, Y);
        if (c != clNone) Canvas->SetPixels(X, Y, c ^ 0xFFFFFF);
    };
    for (int x = R.Left; x < R.Right; ++x) dot(x, R.Top);
    // The bottom row is drawn only when the height is above 1. For a one-row rectangle it would
    // invert the top row a second time and cancel it.
    if (R.Bottom - 1 > R.Top)
        for (int x = R.Left; x < R.Right; ++x) dot(x, R.Bottom - 1);
    // The sides skip the top and bottom rows already drawn. The right side is drawn only when the
    // width is above 1, for the same reason.
    for (int y = R.Top + 1; y < R.Bottom - 1; ++y) {
        dot(R.Left, y);
        if (R.Right - 1 > R.Left) dot(R.Right - 1, y);
    }
}

}  // namespace qyx
