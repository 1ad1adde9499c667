// Closed shapes: rectangles, fills and frames, ellipses, polygons, arcs and pies.
#include "CanvasTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qyx {
namespace {

using test::NewBitmap;
using test::Picture;

// Each corner order must give the same picture. Right 5 and bottom 4 are left out, so the outline
// covers columns 1 to 4 and rows 1 to 3, and the brush fills only the 2 x 1 interior.
TEST(CanvasShapes, RectangleExcludesRightAndBottomAndNormalisesCorners) {
    for (const TRect r : {Rect(1, 1, 5, 4), Rect(5, 4, 1, 1), Rect(1, 4, 5, 1)}) {
        SCOPED_TRACE(testing::Message() << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom);
        auto b = NewBitmap(6, 5);
        b->GetCanvas()->GetBrush()->SetColor(clRed);
        b->GetCanvas()->Rectangle(r);
        EXPECT_EQ(Picture(*b), "......\n"
                               ".####.\n"
                               ".#rr#.\n"
                               ".####.\n"
                               "......\n");
    }
}

// Rectangle(2, 1, 3, 4) is one column wide, so the outline is the single column x = 2, rows 1 to
// 3. Rectangle(5 - 1, 4 - 1, 5 + 2, 4 + 2) is (4, 3, 7, 6): with pen and brush both red, it must
// cover columns 4 to 6 and rows 3 to 5, three by three and no more.
TEST(CanvasShapes, RectangleEdgeCases) {
    auto b = NewBitmap(8, 6);
    TCanvas* c = b->GetCanvas();
    c->Rectangle(2, 1, 3, 4);     // one pixel wide: a column
    c->Rectangle(4, 1, 4, 4);     // zero width: nothing
    c->GetPen()->SetColor(clRed); // pen = brush: exactly the exclusive box
    c->GetBrush()->SetColor(clRed);
    c->Rectangle(5 - 1, 4 - 1, 5 + 2, 4 + 2);
    EXPECT_EQ(Picture(*b), "........\n"
                           "..#.....\n"
                           "..#.....\n"
                           "..#.rrr.\n"
                           "....rrr.\n"
                           "....rrr.\n");
}

// The red box reaches from 0 to 2 in both directions. The frame's corner (2, 2) overpaints it,
// while the red pixels outside the frame stay, and the frame's inside stays white because the
// clear brush paints nothing.
TEST(CanvasShapes, RectangleWithClearPenOrClearBrush) {
    auto b = NewBitmap(6, 6);
    TCanvas* c = b->GetCanvas();
    c->GetPen()->SetStyle(psClear);
    c->GetBrush()->SetColor(clRed);
    c->Rectangle(0, 0, 3, 3); // the brush covers the whole box
    c->GetPen()->SetStyle(psSolid);
    c->GetBrush()->SetStyle(bsClear);
    c->Rectangle(2, 2, 6, 6); // outline only, the red corner stays under the frame
    EXPECT_EQ(Picture(*b), "rrr...\n"
                           "rrr...\n"
                           "rr####\n"
                           "..#..#\n"
                           "..#..#\n"
                           "..####\n");
}

// Box (1, 1)-(6, 5) has an outline of 5 x 4 pixels, 2*5 + 2*4 - 4 = 14 of them. XOR with white
// turns white into black, so 14 black pixels show that each corner is touched once; a corner drawn
// twice would cancel and lower the count. The second draw must bring all of them back to white.
TEST(CanvasShapes, XorRectangleTouchesEachOutlinePixelOnceAndRestores) {
    auto b = NewBitmap(8, 7);
    TCanvas* c = b->GetCanvas();
    c->GetPen()->SetMode(pmXor);
    c->GetPen()->SetColor(clWhite);
    c->GetBrush()->SetStyle(bsClear);
    c->Rectangle(6, 5, 1, 1); // from the second corner to the first
    EXPECT_EQ(test::CountPixels(*b, clBlack), 14);
    c->Rectangle(6, 5, 1, 1);
    EXPECT_EQ(test::CountPixels(*b, clBlack), 0);
}

// The one-pixel outline would be columns and rows 2 and 7. Width 3 widens it by one pixel each
// side, to 1..3 and 6..8, which leaves only the 2 x 2 interior at 4..5 to the red brush.
TEST(CanvasShapes, WidePenRectangleIsABandAroundTheOutline) {
    auto b = NewBitmap(10, 10);
    TCanvas* c = b->GetCanvas();
    c->GetPen()->SetWidth(3);
    c->GetBrush()->SetColor(clRed);
    c->Rectangle(2, 2, 8, 8);
    EXPECT_EQ(Picture(*b), "..........\n"
                           ".########.\n"
                           ".########.\n"
                           ".########.\n"
                           ".###rr###.\n"
                           ".###rr###.\n"
                           ".########.\n"
                           ".########.\n"
                           ".########.\n"
                           "..........\n");
}

// The dot pattern alternates pen and gap, and its gaps show the blue brush. The phase carries on
// from one edge to the next: the top row ends on a gap at (5, 0), and the right edge starts with a
// dot at (5, 1).
TEST(CanvasShapes, StyledRectangleOutlineRunsAroundTheCorners) {
    auto b = NewBitmap(6, 5);
    TCanvas* c = b->GetCanvas();
    c->GetPen()->SetStyle(psDot);
    c->GetBrush()->SetColor(clBlue);
    c->Rectangle(0, 0, 6, 5);
    EXPECT_EQ(Picture(*b), "#b#b#b\n"
                           "bbbbb#\n"
                           "#bbbbb\n"
                           "bbbbb#\n"
                           "#b#b#b\n");
}

// FillRect, FrameRect and InvertRect ignore the blue pen. FillRect with corners (3, 3, 1, 1) draws
// nothing, unlike Rectangle, which normalises its corners. The black frame covers columns 3 to 7
// and rows 1 to 4. InvertRect turns the white pixels 5..6 x 2..3 inside it black.
TEST(CanvasShapes, FillFrameAndInvertRect) {
    auto b = NewBitmap(8, 6);
    TCanvas* c = b->GetCanvas();
    c->GetPen()->SetColor(clBlue); // not used by these
    c->GetBrush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 3, 2));
    c->FillRect(Rect(3, 3, 1, 1)); // inverted: nothing
    c->GetBrush()->SetColor(clBlack);
    c->FrameRect(Rect(3, 1, 8, 5));
    c->InvertRect(Rect(5, 2, 7, 4));
    EXPECT_EQ(Picture(*b), "rrr.....\n"
                           "rrr#####\n"
                           "...#.###\n"
                           "...#.###\n"
                           "...#####\n"
                           "........\n");
    // A clear brush makes FillRect paint nothing, so the bottom row stays white.
    c->GetBrush()->SetStyle(bsClear);
    c->FillRect(Rect(0, 5, 8, 6));
    EXPECT_EQ(c->GetPixels(0, 5), clWhite);
}

// Spans long enough for the string store, at odd places, in the formats that use it and one that
// does not: every pixel of the span set, none beside it.
TEST(CanvasShapes, LongFillsStopAtTheirEnds) {
    // Each span starts and ends at a different offset: 3..603, the whole width 0..700, 1..258 and
    // 5..517. In each format, the row above and the row below must stay white, and so must every
    // pixel before x0 and from x1 on.
    for (const TPixelFormat f : {pf32bit, pf16bit, pf15bit, pf24bit}) {
        for (const auto& [x0, x1] : {std::pair{3, 603}, std::pair{0, 700}, std::pair{1, 258}, std::pair{5, 517}}) {
            SCOPED_TRACE(testing::Message() << "format " << f << " span " << x0 << ".." << x1);
            auto b = NewBitmap(700, 3, f);
            TCanvas* c = b->GetCanvas();
            c->GetBrush()->SetColor(clRed);
            c->FillRect(Rect(x0, 1, x1, 2));
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 700; ++x) {
                    const bool in = y == 1 && x >= x0 && x < x1;
                    ASSERT_EQ(c->GetPixels(x, y), in ? clRed : clWhite) << x << "," << y;
                }
        }
        // Whole rows, which follow each other in memory, filled as one run: only rows 1 to 3.
        SCOPED_TRACE(testing::Message() << "format " << f << " whole rows");
        // Rect(-4, 1, 310, 4) is wider than the 300-pixel bitmap, so after clipping it covers rows
        // 1 to 3 completely.
        auto b = NewBitmap(300, 5, f);
        TCanvas* c = b->GetCanvas();
        c->GetBrush()->SetColor(clRed);
        c->FillRect(Rect(-4, 1, 310, 4));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 300; ++x)
                ASSERT_EQ(c->GetPixels(x, y), y >= 1 && y < 4 ? clRed : clWhite) << x << "," << y;
    }
}

// Size is the side of the square bitmap. It exceeds the box for 7 x 6, 8 x 2 and 2 x 6, so the
// rows and columns outside the box are checked to stay blank. With a clear brush only the outline
// shows; boxes of 2 x 2 and 8 x 2 are outline throughout.
TEST(CanvasShapes, SmallEllipsePatterns) {
    struct Case {
        TRect Box;
        int Size;
        const char* Picture;
    };
    const Case cases[] = {
        {Rect(0, 0, 5, 5), 5, ".###.\n#...#\n#...#\n#...#\n.###.\n"},
        {Rect(0, 0, 7, 7), 7, "..###..\n.#...#.\n#.....#\n#.....#\n#.....#\n.#...#.\n..###..\n"},
        {Rect(0, 0, 4, 4), 4, ".##.\n#..#\n#..#\n.##.\n"},
        {Rect(0, 0, 3, 3), 3, "###\n#.#\n###\n"},
        {Rect(0, 0, 2, 2), 2, "##\n##\n"},
        {Rect(0, 0, 7, 6), 7, "..###..\n##...##\n#.....#\n#.....#\n##...##\n..###..\n.......\n"},
        {Rect(0, 0, 8, 2), 8,
         "########\n########\n........\n........\n........\n........\n........\n........\n"},
        {Rect(0, 0, 2, 6), 6, "##....\n##....\n##....\n##....\n##....\n##....\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.Box.Right << "x" << k.Box.Bottom);
        auto b = NewBitmap(k.Size, k.Size);
        b->GetCanvas()->GetBrush()->SetStyle(bsClear);
        b->GetCanvas()->Ellipse(k.Box);
        EXPECT_EQ(Picture(*b), k.Picture);
    }
}

TEST(CanvasShapes, FilledEllipseAroundNegativeCoordinates) {
    // Ellipse(-2, -2, 3, 3) around a centre, as marks draw it: the 5 x 5 disc with its ring.
    auto b = NewBitmap(7, 7);
    TCanvas* c = b->GetCanvas();
    c->GetBrush()->SetColor(clRed);
    const int X = 3, Y = 3;
    // The box is (1, 1, 6, 6), so its outline covers columns and rows 1 to 5, and the red brush
    // fills the 3 x 3 square at 2..4.
    c->Ellipse(X - 2, Y - 2, X + 3, Y + 3);
    EXPECT_EQ(Picture(*b), ".......\n"
                           "..###..\n"
                           ".#rrr#.\n"
                           ".#rrr#.\n"
                           ".#rrr#.\n"
                           "..###..\n"
                           ".......\n");
}

// For every size from 1 x 1 to 14 x 14, the ellipse is drawn with a one-pixel margin. Each pixel
// must equal its left-right mirror (x to w + 1 - x) and its top-bottom mirror, and the margin must
// stay white. The outline must touch the middle of the top edge and of the left edge: for w = 5
// that is column 1 + 2 = 3.
TEST(CanvasShapes, EllipsesAreSymmetricAndTouchTheirBox) {
    for (int w = 1; w <= 14; ++w)
        for (int h = 1; h <= 14; ++h) {
            SCOPED_TRACE(testing::Message() << w << "x" << h);
            auto b = NewBitmap(w + 2, h + 2);
            TCanvas* c = b->GetCanvas();
            c->GetBrush()->SetColor(clRed);
            c->Ellipse(1, 1, 1 + w, 1 + h);
            for (int y = 0; y < h + 2; ++y)
                for (int x = 0; x < w + 2; ++x) {
                    const TColor p = c->GetPixels(x, y);
                    ASSERT_EQ(p, c->GetPixels(w + 1 - x, y)) << x << "," << y;
                    ASSERT_EQ(p, c->GetPixels(x, h + 1 - y)) << x << "," << y;
                    if (x == 0 || y == 0 || x == w + 1 || y == h + 1) {
                        ASSERT_EQ(p, clWhite);
                    }
                }
            EXPECT_EQ(c->GetPixels(1 + w / 2, 1), clBlack);
            EXPECT_EQ(c->GetPixels(1, 1 + h / 2), clBlack);
        }
}

// Each pass XORs the ellipse and the pie with pen width 2 and a blue brush. After two passes all
// 30 * 30 = 900 pixels must be white again, which requires each pixel the shapes reached, outline
// and fill alike, to be restored.
TEST(CanvasShapes, XorEllipseAndPieDrawnTwiceRestore) {
    auto b = NewBitmap(30, 30);
    TCanvas* c = b->GetCanvas();
    c->GetPen()->SetMode(pmXor);
    c->GetPen()->SetColor(clWhite);
    c->GetPen()->SetWidth(2);
    c->GetBrush()->SetColor(clBlue);
    for (int pass = 0; pass < 2; ++pass) {
        c->Ellipse(2, 3, 27, 20);
        c->Pie(5, 5, 25, 28, 25, 10, 3, 3);
    }
    EXPECT_EQ(test::CountPixels(*b, clWhite), 900);
}

// Polygon outlines include their vertices. The triangle's top edge runs from x = 1 to x = 5 on row
// 3, leaving only (3, 4) to the brush, and the diamond leaves only (1, 1).
TEST(CanvasShapes, PolygonFillAndOutline) {
    auto b = NewBitmap(7, 7);
    TCanvas* c = b->GetCanvas();
    c->GetBrush()->SetColor(clRed);
    const std::vector<TPoint> triangle = {{1, 3}, {3, 5}, {5, 3}};
    c->Polygon(triangle);
    const std::vector<TPoint> diamond = {{0, 1}, {1, 2}, {2, 1}, {1, 0}};
    c->Polygon(diamond);
    EXPECT_EQ(Picture(*b), ".#.....\n"
                           "#r#....\n"
                           ".#.....\n"
                           ".#####.\n"
                           "..#r#..\n"
                           "...#...\n"
                           ".......\n");
}

// The five points are joined in star order, so each edge crosses two others. By the even-odd rule
// the arms are filled and the centre is not, and (2, 12) lies outside the star altogether.
TEST(CanvasShapes, PolygonFillsByTheEvenOddRule) {
    auto b = NewBitmap(21, 20);
    TCanvas* c = b->GetCanvas();
    c->GetPen()->SetStyle(psClear);
    c->GetBrush()->SetColor(clRed);
    const std::vector<TPoint> star = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    c->Polygon(star);
    EXPECT_EQ(c->GetPixels(10, 10), clWhite); // the centre pentagon is crossed twice
    EXPECT_EQ(c->GetPixels(5, 10), clRed);
    EXPECT_EQ(c->GetPixels(15, 10), clRed);
    EXPECT_EQ(c->GetPixels(10, 3), clRed);
    EXPECT_EQ(c->GetPixels(2, 12), clWhite);
}

// With a clear pen the brush covers the vertices themselves. The square 1..4 is therefore a full 4
// x 4 red block, whereas Rectangle would stop before column and row 4.
TEST(CanvasShapes, PolygonWithClearPenCoversItsOutlineWithTheBrush) {
    auto b = NewBitmap(6, 6);
    TCanvas* c = b->GetCanvas();
    c->GetPen()->SetStyle(psClear);
    c->GetBrush()->SetColor(clRed);
    const std::vector<TPoint> square = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
    c->Polygon(square);
    EXPECT_EQ(Picture(*b), "......\n"
                           ".rrrr.\n"
                           ".rrrr.\n"
                           ".rrrr.\n"
                           ".rrrr.\n"
                           "......\n");
}

// The 11 x 11 box has its centre at (5, 5). Going counterclockwise from the ray toward (10, 5) to
// the ray toward (5, 0) sweeps the upper right quarter, and both radii are drawn in the pen
// colour. Swapping the rays sweeps the other three quarters instead. The arc runs from the right
// ray over the top to the left ray, which draws only the upper half of the 9 x 9 outline.
TEST(CanvasShapes, PieAndArcFollowTheRaysCounterclockwise) {
    auto b = NewBitmap(11, 11);
    TCanvas* c = b->GetCanvas();
    c->GetBrush()->SetColor(clRed);
    c->Pie(0, 0, 11, 11, 10, 5, 5, 0); // right to up: the upper right quarter
    EXPECT_EQ(c->GetPixels(7, 3), clRed);
    EXPECT_EQ(c->GetPixels(3, 7), clWhite);
    EXPECT_EQ(c->GetPixels(5, 5), clBlack); // radii meet at the centre
    EXPECT_EQ(c->GetPixels(8, 5), clBlack); // horizontal radius
    EXPECT_EQ(c->GetPixels(5, 2), clBlack); // vertical radius
    EXPECT_EQ(c->GetPixels(10, 5), clBlack);
    EXPECT_EQ(c->GetPixels(0, 5), clWhite);

    auto d = NewBitmap(11, 11);
    c = d->GetCanvas();
    c->GetBrush()->SetColor(clRed);
    c->Pie(0, 0, 11, 11, 5, 0, 10, 5); // up to right: three quarters
    EXPECT_EQ(c->GetPixels(7, 3), clWhite);
    EXPECT_EQ(c->GetPixels(3, 7), clRed);
    EXPECT_EQ(c->GetPixels(0, 5), clBlack);

    auto e = NewBitmap(9, 9);
    c = e->GetCanvas();
    c->Arc(0, 0, 9, 9, 8, 4, 0, 4); // upper half
    EXPECT_EQ(Picture(*e), "..#####..\n"
                           ".#.....#.\n"
                           "#.......#\n"
                           "#.......#\n"
                           "#.......#\n"
                           ".........\n"
                           ".........\n"
                           ".........\n"
                           ".........\n");
}

// When the start and end rays are equal, the arc goes all the way round, so it must match the
// outline of an ellipse drawn with a clear brush.
TEST(CanvasShapes, ArcWithEqualRaysIsTheFullOutline) {
    auto a = NewBitmap(12, 9);
    auto e = NewBitmap(12, 9);
    a->GetCanvas()->Arc(0, 0, 12, 9, 3, 3, 3, 3);
    e->GetCanvas()->GetBrush()->SetStyle(bsClear);
    e->GetCanvas()->Ellipse(0, 0, 12, 9);
    EXPECT_EQ(Picture(*a), Picture(*e));
}

// The vertical hatch on a 9-pixel width puts lines at columns 0 and 8 and leaves the white between
// them untouched.
TEST(CanvasShapes, HatchedBrushPaintsOnlyItsLines) {
    auto b = NewBitmap(9, 3);
    TCanvas* c = b->GetCanvas();
    c->GetBrush()->SetStyle(bsVertical);
    c->GetBrush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 9, 3));
    EXPECT_EQ(Picture(*b), "r.......r\n"
                           "r.......r\n"
                           "r.......r\n");
}

} // namespace
} // namespace qyx

namespace qyx {
namespace {

// Widths 1, 3 and 1000000 are tried. Boxes run from INT32_MIN to INT32_MAX, and their sizes do not
// fit in an int. The test passes by returning at all, so no pixels are checked.
TEST(CanvasShapes, ExtremeCoordinatesAndWidthsStayBounded) {
    // Every primitive on boxes far beyond the surface: clipped work only, no overflow.
    auto b = test::NewBitmap(16, 16);
    TCanvas* c = b->GetCanvas();
    const int lo = INT32_MIN, hi = INT32_MAX;
    for (int width : {1, 3, 1000000}) {
        SCOPED_TRACE(width);
        c->GetPen()->SetWidth(width);
        c->Rectangle(lo, lo, hi, hi);
        c->Ellipse(lo, lo, hi, hi);
        c->Ellipse(-1000000000, 5, 1000000000, 9);
        c->Arc(lo, lo, hi, hi, 0, 0, 5, 9);
        c->Pie(lo, lo, hi, hi, hi, 0, 0, lo);
        c->Pie(-5, -5, 20, 20, 20, 0, 0, 20);
        const std::vector<TPoint> poly = {{lo, lo}, {hi, 0}, {0, hi}, {lo, hi}};
        c->Polygon(poly);
        c->MoveTo(lo, hi);
        c->LineTo(hi, lo);
        c->Polyline(poly);
    }
    // The pen is set back to width 1 before the rectangle, text and bitmap calls.
    c->GetPen()->SetWidth(1);
    c->FillRect(Rect(lo, lo, hi, hi));
    c->FrameRect(Rect(lo, lo, hi, hi));
    c->InvertRect(Rect(lo, lo, hi, hi));
    c->TextOut(hi - 2, lo + 2, "Wide text far away");
    c->TextRect(Rect(lo, lo, hi, hi), lo, lo, "x");
    TBitmap small(3, 3);
    c->StretchDraw(Rect(lo, lo, hi, hi), &small);
    c->SetStretchMode(smHalftone);
    c->StretchDraw(Rect(lo, lo, hi, hi), &small);
    // The source rectangle spans the whole int range around a 3 x 3 bitmap, so nearly all of it
    // lies past the source edge.
    c->CopyRect(Rect(0, 0, 16, 16), small.GetCanvas(), Rect(lo, lo, hi, hi));
    c->Draw(hi, hi, &small);
    SUCCEED();
}

} // namespace
} // namespace qyx
