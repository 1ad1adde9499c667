// Drawing pieces shared by the standard controls.
#include "StdDraw.h"

#include <qyx/platform/Bevel.h>

#include <algorithm>

namespace qyx {

void DrawDitherRect(TCanvas* Canvas, const TRect& R, TColor A, TColor B) {
    // The pattern follows absolute coordinates, not the corner of R, so neighbouring rectangles
    // filled this way line up.
    if (R.IsEmpty()) return;
    Canvas->GetBrush()->SetColor(B);
    Canvas->FillRect(R);
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left + ((R.Left + y) & 1); x < R.Right; x += 2) Canvas->SetPixels(x, y, A);
}

namespace {

void Triangle(TCanvas* Canvas, const TRect& R, TArrowDirection Dir, int Dx, int Dy, TColor Color) {
    const int w = R.Width(), h = R.Height();
    // For a 17x17 rectangle, (17 - 4) / 4 + 1 = 4 rows, with widths 1, 3, 5 and 7. Rectangles of 7
    // pixels or fewer still get one row.
    const int n = std::max(1, (std::min(w, h) - 4) / 4 + 1); // rows of the triangle: widths 1, 3, ...
    Canvas->GetBrush()->SetColor(Color);
    const bool vertical = Dir == adUp || Dir == adDown;
    const int cx = R.Left + w / 2 + Dx, cy = R.Top + h / 2 + Dy;
    for (int i = 0; i < n; ++i) {
        // Up and left arrows grow from the point at row 0. Down and right arrows run the rows in
        // reverse, so their point comes last.
        const int k = Dir == adUp || Dir == adLeft ? i : n - 1 - i; // half-width of this row
        if (vertical) {
            // The block of n rows is centred across R and moved by Dy.
            const int y = R.Top + (h - n) / 2 + Dy + i;
            Canvas->FillRect({cx - k, y, cx + k + 1, y + 1});
        } else {
            const int x = R.Left + (w - n) / 2 + Dx + i;
            Canvas->FillRect({x, cy - k, x + 1, cy + k + 1});
        }
    }
}

} // namespace

void DrawArrow(TCanvas* Canvas, const TRect& R, TArrowDirection Dir, int Offset, bool Enabled) {
    if (R.IsEmpty()) return;
    if (Enabled) {
        Triangle(Canvas, R, Dir, Offset, Offset, clBtnText);
        return;
    }
    // The highlight is drawn first, shifted one pixel. The shadow goes on top, so only the
    // highlight's lower-right edge stays visible.
    Triangle(Canvas, R, Dir, Offset + 1, Offset + 1, clBtnHighlight);
    Triangle(Canvas, R, Dir, Offset, Offset, clBtnShadow);
}

void DrawDropDownButton(TCanvas* Canvas, const TRect& R, bool Down, bool Enabled) {
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(clBtnFace);
    Canvas->FillRect(R);
    TRect edge = R;
    DrawEdge(Canvas, edge, Down ? ekPressed : ekRaised);
    Canvas->GetBrush()->SetColor(Enabled ? clBtnText : clGrayText);
    // The triangle has four rows with widths 7, 5, 3 and 1. Row i spans cx - 3 + i to cx + 4 - i.
    // While Down it shifts one pixel right and down, like the pressed edge.
    const int cx = (R.Left + R.Right) / 2 + (Down ? 1 : 0), cy = (R.Top + R.Bottom) / 2 - 1 + (Down ? 1 : 0);
    for (int i = 0; i < 4; ++i) Canvas->FillRect({cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1});
}

void DrawStateText(TCanvas* Canvas, int X, int Y, const std::string& Text, TColor Color, bool Enabled) {
    // A clear brush leaves the background behind the text. The solid style is put back afterwards
    // for later fills on the same canvas.
    Canvas->GetBrush()->SetStyle(bsClear);
    if (Enabled) {
        Canvas->GetFont()->SetColor(Color);
        Canvas->TextOut(X, Y, Text);
    } else {
        Canvas->GetFont()->SetColor(clBtnHighlight);
        Canvas->TextOut(X + 1, Y + 1, Text);
        Canvas->GetFont()->SetColor(clBtnShadow);
        Canvas->TextOut(X, Y, Text);
    }
    Canvas->GetBrush()->SetStyle(bsSolid);
}

} // namespace qyx
