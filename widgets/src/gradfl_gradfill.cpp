// TGradFill: the colours and their exchange, the band settings, and drawing the bands, the grid and
// the frame.
#include <qyx/QYX_gradfl.h>

#include <algorithm>

#include <qyx/QYX_qyxdraw.h>
#include <qyx/platform/Arith.h>
#include <qyx/platform/Bitmap.h>

namespace qyx {

TGradFill::TGradFill(TComponent* AOwner) : TGraphicControl(AOwner) {
    // The bands cover the whole area, so the parent need not paint under it.
    SetControlStyle(GetControlStyle() + TControlStyle{csOpaque});
    SetBounds(0, 0, 121, 121);
}

// FStoredFirst and FStoredLast keep the colours in unflipped order, so while flipped a new first
// colour is stored as the last and unflipping shows it at the far end.
void TGradFill::SetColorFirst(TColor Value) {
    FColorFirst = Value;
    (FColorFlipped ? FStoredLast : FStoredFirst) = Value;
    Changed();
}

void TGradFill::SetColorLast(TColor Value) {
    FColorLast = Value;
    (FColorFlipped ? FStoredFirst : FStoredLast) = Value;
    Changed();
}

void TGradFill::SetColorFlipped(bool Value) {
    FColorFlipped = Value;
    // The working pair is always rebuilt from the stored pair, so setting true twice does not swap
    // back.
    FColorFirst = Value ? FStoredLast : FStoredFirst;
    FColorLast = Value ? FStoredFirst : FStoredLast;
    Changed();
}

void TGradFill::SetFillType(TGradType Value) {
    // Values past gtMidBandVert are ignored, though Changed is still called.
    if (Value <= gtMidBandVert) FFillType = Value;
    Changed();
}

void TGradFill::SetNrColors(int Value) {
    // Zero or negative gives one band and anything above 255 gives 255.
    FNrColors = std::clamp(Value, 1, 255);
    Changed();
}

void TGradFill::SetFrameStyle(TFrameStyle Value) {
    FFrameStyle = Value;
    Changed();
}

void TGradFill::SetGridColor(TColor Value) {
    FGridColor = Value;
    Changed();
}

void TGradFill::SetGridMode(TGridMode Value) {
    if (Value <= gmBoth) FGridMode = Value;
    Changed();
}

TColor TGradFill::BandColor(int Index) const {
    const int n = FNrColors;
    // Out-of-range bands are black.
    if (Index < 0 || Index >= n) return clBlack;
    const TColor first = ColorToRGB(FColorFirst), last = ColorToRGB(FColorLast);
    // Step Index of Steps from the first colour towards the last; each byte modulo 256.
    const auto mix = [&](int Step, int Steps) {
        const auto channel = [&](int Shift) {
            // d may be negative; MulDiv scales it by Step / Steps and the sum wraps to one byte.
            const int c0 = (first >> Shift) & 0xFF, d = ((last >> Shift) & 0xFF) - c0;
            return static_cast<TColor>(((c0 + MulDiv(Step, d, Steps)) & 0xFF) << Shift);
        };
        return channel(0) | channel(8) | channel(16);
    };
    if (n == 1) return first;
    // A plain gradient never quite reaches the last colour: band n - 1 is mix(n - 1, n).
    if (FFillType == gtHoriz || FFillType == gtVert) return mix(Index, n);
    const int h = n / 2;
    // Mid-band fills rise to the last colour at n / 2 and fall back; n = 5 gives first, middle,
    // last, middle, first.
    return Index <= h ? mix(Index, h) : mix(n - Index - 1, h);
}

void TGradFill::DrawGradient(TBitmap* Bitmap) const {
    if (Bitmap == nullptr) return;
    const int w = Bitmap->GetWidth(), h = Bitmap->GetHeight(), n = FNrColors;
    TCanvas* c = Bitmap->GetCanvas();
    // Horizontal types stack the bands as rows and the others set them side by side as columns;
    // MulDiv edges tile with no gap, e.g. h = 100 and n = 4 gives rows at 0, 25, 50, 75 and 100.
    const bool stacked = FFillType == gtHoriz || FFillType == gtMidBandHoriz;
    c->GetBrush()->SetStyle(bsSolid);
    for (int i = 0; i < n; ++i) {
        c->GetBrush()->SetColor(BandColor(i));
        if (stacked)
            c->FillRect({0, MulDiv(i, h, n), w, MulDiv(i + 1, h, n)});
        else
            c->FillRect({MulDiv(i, w, n), 0, MulDiv(i + 1, w, n), h});
    }
    // Grid lines on the inner band boundaries (i = 1 ... n - 1) of both axes.
    c->GetPen()->SetColor(FGridColor);
    c->GetPen()->SetStyle(psSolid);
    c->GetPen()->SetWidth(1);
    // Both axes are divided into n parts, whichever way the bands run.
    for (int i = 1; i < n; ++i) {
        if (FGridMode == gmHoriz || FGridMode == gmBoth) {
            const int y = MulDiv(i, h, n);
            c->MoveTo(0, y);
            c->LineTo(w, y);
        }
        if (FGridMode == gmVert || FGridMode == gmBoth) {
            const int x = MulDiv(i, w, n);
            c->MoveTo(x, 0);
            c->LineTo(x, h);
        }
    }
    // The frame is drawn last, over the bands and grid, inside the bitmap's edges.
    DrawFrame(c, FFrameStyle, 0, 0, w - 1, h - 1, clWhite, clSilver, clGray, clBlack, clBlack);
}

void TGradFill::Paint() {
    // A hidden control still paints while designing.
    if (!GetVisible() && !IsDesigning()) return;
    // The picture is built off-screen at the control's size and copied to the canvas in one step.
    TBitmap frame(GetWidth(), GetHeight());
    DrawGradient(&frame);
    GetCanvas()->SetCopyMode(cmSrcCopy);
    GetCanvas()->Draw(0, 0, &frame);
    // OnPaint runs last, so its drawing lands on top of the gradient.
    if (OnPaint) OnPaint(this);
}

} // namespace qyx
