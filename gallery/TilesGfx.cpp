// qyxgfx tiles: the drawing primitives of the canvas, with a pen to draw on them.
#include "Gallery.h"
#include "Sheet.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace qyxgallery {

namespace {

using namespace qyx;

/// Shapes, a pie, styled and wide lines, text in three faces, and what the user draws with the mouse
/// (left button: draw, right button: clear).
class TPrimitivesSheet : public TSheet {
public:
    TPrimitivesSheet() : TSheet(640, 356) { SetCursor(crCross); }
    // One inner vector per left-button drag: MouseDown starts it with the press point, MouseMove
    // appends while the left button is held, a right click empties the list, and Draw joins each
    // stroke's points in order.
    std::vector<std::vector<TPoint>> Strokes;

protected:
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "TCanvas primitives (drag with the left button to draw, right button clears)", 10,
             clNavy, true);
        // Shapes.
        C->GetPen()->SetColor(clBlack);
        C->GetBrush()->SetColor(RGB(255, 220, 150));
        C->Rectangle(20, 40, 120, 100);
        C->GetBrush()->SetColor(RGB(170, 210, 255));
        C->Ellipse(140, 40, 240, 100);
        C->GetBrush()->SetColor(RGB(190, 240, 190));
        // The points are listed in pentagram order, every second tip, so the edges cross one
        // another.
        const TPoint star[] = {{310, 36}, {324, 80}, {276, 52}, {344, 52}, {296, 80}};
        C->Polygon(star); // even-odd: the centre stays open
        // A pie chart.
        const double parts[] = {0.42, 0.28, 0.18, 0.12};
        const TColor fills[] = {clNavy, clTeal, clOlive, clMaroon};
        // Slices follow one another from angle 0, pointing right, and the parts sum to 1, so the
        // last ends back at 2π. Each radial point lies 100 pixels from the centre (420, 76),
        // outside the 80-pixel box, and only its direction sets the slice edge; y is subtracted
        // because screen y grows downward. Example: the first slice ends at 0.42 × 2π ≈ 2.639 rad,
        // giving (420 − 87, 76 − 48) = (333, 28).
        double a0 = 0;
        for (int i = 0; i < 4; ++i) {
            const double a1 = a0 + parts[i] * 2 * std::numbers::pi;
            C->GetBrush()->SetColor(fills[i]);
            C->Pie(380, 36, 460, 116, 420 + static_cast<int>(100 * std::cos(a0)),
                   76 - static_cast<int>(100 * std::sin(a0)), 420 + static_cast<int>(100 * std::cos(a1)),
                   76 - static_cast<int>(100 * std::sin(a1)));
            a0 = a1;
        }
        // Wide pens.
        C->GetPen()->SetStyle(psSolid);
        // Widths 2, 4, 6 and 8; each line runs from x 490 to 620, rises 10 pixels, and the lines
        // lie 20 pixels apart.
        for (int w = 1; w <= 4; ++w) {
            C->GetPen()->SetWidth(w * 2);
            C->GetPen()->SetColor(Interpolate(w));
            C->MoveTo(490, 24 + 20 * w), C->LineTo(620, 14 + 20 * w);
        }
        C->GetPen()->SetWidth(1);
        Text(C, 490, 108, "pen widths 2, 4, 6, 8", 8, clDkGray);
        // The one-pixel pen styles, four times enlarged so that the patterns show: once with a clear
        // brush (the gaps stay white) and once with a solid yellow brush (the gaps take its colour).
        Text(C, 20, 124, "The pen styles of a 1-pixel pen, shown 4x enlarged:", 8, clBlack, true);
        Text(C, 110, 138, "gaps transparent (clear brush, white shows)", 8, clDkGray);
        Text(C, 370, 138, "gaps opaque (solid brush, here yellow)", 8, clDkGray);
        const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
        const char* names[] = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot"};
        for (int i = 0; i < 5; ++i) {
            const int y = 160 + 12 * i;
            Text(C, 20, y - 5, names[i], 8, clBlack);
            for (int opaque = 0; opaque < 2; ++opaque) {
                // A 60 × 1 bitmap stretched into a 240 × 4 rectangle enlarges each pixel four
                // times both ways. It is filled while the brush is still white, and only then does
                // the brush turn yellow, so the clear-brush row keeps white gaps and the
                // solid-brush row fills them yellow.
                TBitmap strip(60, 1);
                TCanvas* sc = strip.GetCanvas();
                sc->GetBrush()->SetColor(clWhite);
                sc->FillRect({0, 0, 60, 1});
                sc->GetPen()->SetColor(clNavy);
                sc->GetPen()->SetStyle(styles[i]);
                sc->GetBrush()->SetColor(clYellow);
                sc->GetBrush()->SetStyle(opaque ? bsSolid : bsClear);
                sc->MoveTo(0, 0), sc->LineTo(60, 0);
                const int x = opaque ? 370 : 110;
                C->StretchDraw({x, y, x + 240, y + 4}, &strip);
            }
        }
        // Text in three faces.
        const char* faces[] = {"Arial", "Times New Roman", "Courier New"};
        for (int i = 0; i < 3; ++i) {
            C->GetFont()->SetName(faces[i]);
            C->GetFont()->SetSize(14);
            C->GetFont()->SetColor(clBlack);
            // Only the second face is italic; the empty set resets the style on the next pass, so
            // Courier New is plain again.
            C->GetFont()->SetStyle(i == 1 ? TFontStyles{fsItalic} : TFontStyles{});
            C->GetBrush()->SetStyle(bsClear);
            C->TextOut(20, 230 + 26 * i, std::string(faces[i]) + ": Sample 0123 \xe9\xe8\xfc \xb5m");
            C->GetBrush()->SetStyle(bsSolid);
        }
        // What the user drew.
        C->GetPen()->SetColor(clRed);
        C->GetPen()->SetWidth(3);
        for (const auto& s : Strokes)
            if (!s.empty()) {
                C->MoveTo(s[0].x, s[0].y);
                for (const TPoint& p : s) C->LineTo(p.x, p.y);
            }
        // Leaves the pen one pixel wide, because on the next Draw the shapes at the top set only
        // the pen colour, not its width.
        C->GetPen()->SetWidth(1);
        C->GetPen()->SetColor(clBlack);
    }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        TSheet::MouseDown(Button, Shift, X, Y);
        if (Button == mbLeft) Strokes.push_back({{X, Y}});
        if (Button == mbRight) Strokes.clear();
        Invalidate();
    }
    void MouseMove(TShiftState Shift, int X, int Y) override {
        TSheet::MouseMove(Shift, X, Y);
        // back() needs at least one stroke, so a left-button drag with no stroke begun is ignored.
        if (!Shift.Contains(ssLeft) || Strokes.empty()) return;
        Strokes.back().push_back({X, Y});
        Invalidate();
    }

private:
    // For W from 1 to 4 the channels stay within 0..255: red runs from 60 to 240, blue from 205 to
    // 55, and green stays at 40.
    static TColor Interpolate(int W) {
        return RGB(static_cast<uint8_t>(60 * W), 40, static_cast<uint8_t>(255 - 50 * W));
    }
};

const TRegistration primitives{
    {"qyxgfx", "gfx_primitives",
     "Rectangle, ellipse, an even-odd star, a pie chart, wide pens, the five one-pixel pen styles "
     "enlarged with transparent and with opaque gaps, text in Arial, Times New Roman and Courier "
     "New, and a red stroke drawn with the mouse",
     [] { return new TPrimitivesSheet; },
     [](TControl* C, TTestDriver& D) {
         // The x coordinate steps 18 pixels and odd steps dip 60 pixels lower, so the press and
         // the eight moves make a nine-point zigzag from (470, 236) to (614, 268); no handler here
         // adds the release point.
         D.MouseDown(C, 470, 236);
         for (int i = 1; i <= 8; ++i)
             D.MouseMove(C, 470 + 18 * i, 236 + (i % 2 == 0 ? 0 : 60) + 4 * i, {ssLeft});
         D.MouseUp(C, 614, 280);
     },
     "drag with the left button to draw; right button clears"}};

} // namespace

} // namespace qyxgallery
