// Bevels and edges: ring placement, corner ownership, shrinking, and the focus rectangle.
#include "CanvasTestSupport.h"

#include <qyx/platform/Bevel.h>
#include <qyx/platform/Canvas.h>

#include <gtest/gtest.h>

using namespace qyx;
using namespace qyx::test;


// Frame3D paints the top row and left column in the first colour and the bottom row and right
// column in the second. The second colour owns the top-right and bottom-left corners, and the
// rectangle shrinks by one on every side, so {0,0,6,5} becomes {1,1,5,4}.
TEST(BevelTest, Frame3DOwnsCornersAndShrinks) {
    auto b = NewBitmap(6, 5);
    TRect r{0, 0, 6, 5};
    Frame3D(b->GetCanvas(), r, clRed, clBlue);
    EXPECT_EQ(r, (TRect{1, 1, 5, 4}));
    EXPECT_EQ(Picture(*b),
              "rrrrrb\n"
              "r....b\n"
              "r....b\n"
              "r....b\n"
              "bbbbbb\n");
}

TEST(BevelTest, RingCornersFollowTheirRule) {
    // Top-right and bottom-left corner: bottom-right colour, top-left colour or left open; a hatched
    // or clear brush on the canvas does not thin the ring.
    struct Case {
        TBevelCorner TopRight, BottomLeft;
        const char* Picture;
    };
    // Each corner is set to bcTopLeft (red), bcBottomRight (blue) or bcOpen, which leaves that
    // corner pixel unpainted ('.').
    const Case cases[] = {
        {bcTopLeft, bcBottomRight, "rrrr\nr..b\nbbbb\n"},
        {bcBottomRight, bcTopLeft, "rrrb\nr..b\nrbbb\n"},
        {bcOpen, bcOpen, "rrr.\nr..b\n.bbb\n"},
    };
    for (const Case& c : cases) {
        auto b = NewBitmap(4, 3);
        // A clear brush is set first, so the ring must still be drawn whole, and the brush style
        // must be bsClear again after the call.
        b->GetCanvas()->GetBrush()->SetStyle(bsClear);
        TRect r{0, 0, 4, 3};
        DrawBevelRing(b->GetCanvas(), r, {clRed, clBlue, c.TopRight, c.BottomLeft});
        EXPECT_EQ(r, (TRect{1, 1, 3, 2}));
        EXPECT_EQ(Picture(*b), c.Picture);
        EXPECT_EQ(b->GetCanvas()->GetBrush()->GetStyle(), bsClear);
    }
}

TEST(BevelTest, WideFramesAndEdgeKinds) {
    auto b = NewBitmap(6, 6);
    TRect r{0, 0, 6, 6};
    // Width 2 draws two nested rings and shrinks by 2. The picture of the inner 4x4 area shows the
    // second ring with the same corner ownership.
    Frame3D(b->GetCanvas(), r, clRed, clBlue, 2);
    EXPECT_EQ(r, (TRect{2, 2, 4, 4}));
    EXPECT_EQ(Picture(*b, 1, 1, 5, 5), "rrrb\nr..b\nr..b\nbbbb\n");

    struct Case {
        TEdgeKind Kind;
        TColor OuterTL, OuterBR, InnerTL, InnerBR;
    };
    // Each edge kind draws two rings: the outer one is checked at (0,0) and (7,7), the inner one
    // at (1,1) and (6,6). The interior at (2,2) stays white.
    const Case cases[] = {
        {ekRaised, clBtnHighlight, cl3DDkShadow, cl3DLight, clBtnShadow},
        {ekPressed, cl3DDkShadow, clBtnHighlight, clBtnShadow, cl3DLight},
        {ekSunken, clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight},
        {ekEtched, clBtnShadow, clBtnHighlight, clBtnHighlight, clBtnShadow},
        {ekBump, cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Kind));
        auto e = NewBitmap(8, 8);
        TRect er{0, 0, 8, 8};
        DrawEdge(e->GetCanvas(), er, c.Kind);
        EXPECT_EQ(er, (TRect{2, 2, 6, 6}));
        TCanvas* cv = e->GetCanvas();
        EXPECT_EQ(cv->GetPixels(0, 0), ColorToRGB(c.OuterTL));
        EXPECT_EQ(cv->GetPixels(7, 7), ColorToRGB(c.OuterBR));
        EXPECT_EQ(cv->GetPixels(1, 1), ColorToRGB(c.InnerTL));
        EXPECT_EQ(cv->GetPixels(6, 6), ColorToRGB(c.InnerBR));
        EXPECT_EQ(cv->GetPixels(2, 2), clWhite);
    }
    auto one = NewBitmap(4, 4);
    TRect or1{0, 0, 4, 4};
    // A single-ring kind shrinks the rectangle by one only.
    DrawEdge(one->GetCanvas(), or1, ekSunkenOuter);
    EXPECT_EQ(or1, (TRect{1, 1, 3, 3}));
}

TEST(BevelTest, EmptyRectanglesAndNullCanvasDrawNothing) {
    auto b = NewBitmap(4, 4);
    // Left equals right, so the rectangle has zero width and all 16 pixels stay white.
    TRect r{2, 2, 2, 4};
    Frame3D(b->GetCanvas(), r, clRed, clBlue);
    EXPECT_EQ(CountPixels(*b, clWhite), 16);
    TRect r2{0, 0, 4, 4};
    // Both calls with a null canvas must return without drawing.
    Frame3D(nullptr, r2, clRed, clBlue);
    DrawFocusRect(nullptr, r2);
}

TEST(BevelTest, FocusRectangleDotsAndUndoes) {
    auto b = NewBitmap(5, 4);
    // Dots fall where x + y is even along the border: (4,2) has a sum of 6 and is set, while (0,1)
    // has a sum of 1 and stays clear.
    DrawFocusRect(b->GetCanvas(), {0, 0, 5, 4});
    EXPECT_EQ(Picture(*b),
              "#.#.#\n"
              ".....\n"
              "#...#\n"
              ".#.#.\n");
    // Drawing the same rectangle a second time undoes the first, leaving all 20 pixels white.
    DrawFocusRect(b->GetCanvas(), {0, 0, 5, 4});
    EXPECT_EQ(CountPixels(*b, clWhite), 20);
}
