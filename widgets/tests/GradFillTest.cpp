// TGradFill: the colours in use and their exchange, band colours and band edges for every fill type,
// the grid, the frame, and repainting through invalidation.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <qyx/QYX_gradfl.h>
#include <qyx/platform/Arith.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

class GradFillTest : public ::testing::Test {
protected:
    TTestDriver Driver;
};

// The control's picture after the loop has repainted it.
void Picture(TTestDriver& D, TGradFill& G, TBitmap& Out) {
    D.ProcessMessages();
    D.Snapshot(&G, &Out);
}

// Runs of equal colour along a column (Vertical) or a row: start, length and colour of each run.
struct TRun {
    int Start, Length;
    TColor Color;
};
std::vector<TRun> Runs(TBitmap& B, bool Vertical, int At) {
    std::vector<TRun> runs;
    const int n = Vertical ? B.GetHeight() : B.GetWidth();
    for (int i = 0; i < n; ++i) {
        const TColor c = Vertical ? B.GetCanvas()->GetPixels(At, i) : B.GetCanvas()->GetPixels(i, At);
        if (runs.empty() || runs.back().Color != c)
            runs.push_back({i, 1, c});
        else
            ++runs.back().Length;
    }
    return runs;
}

} // namespace

TEST_F(GradFillTest, Defaults) {
    TGradFill g(nullptr);
    EXPECT_EQ(g.GetWidth(), 121);
    EXPECT_EQ(g.GetHeight(), 121);
    EXPECT_EQ(g.GetColorFirst(), clMaroon);
    EXPECT_EQ(g.GetColorLast(), clYellow);
    EXPECT_FALSE(g.GetColorFlipped());
    EXPECT_EQ(g.GetFillType(), gtHoriz);
    EXPECT_EQ(g.GetNrColors(), 16);
    EXPECT_EQ(g.GetFrameStyle(), fsNone);
    EXPECT_EQ(g.GetGridColor(), clNavy);
    EXPECT_EQ(g.GetGridMode(), gmNone);
}

TEST_F(GradFillTest, DefaultPictureHasSixteenBandsFromMaroonTowardsYellow) {
    TGradFill g(nullptr);
    TBitmap pic;
    Picture(Driver, g, pic);
    const std::vector<TRun> runs = Runs(pic, true, 60);
    ASSERT_EQ(runs.size(), 16u);
    EXPECT_EQ(runs[0].Color, clMaroon);
    // Band 15: green 0 + MulDiv(15, 255, 16) = 239, red 128 + MulDiv(15, 127, 16) = 247.
    EXPECT_EQ(runs[15].Color, RGB(247, 239, 0));
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        // Band edges at MulDiv(i, 121, 16): 7 or 8 pixels each.
        EXPECT_EQ(runs[i].Start, MulDiv(i, 121, 16));
        EXPECT_TRUE(runs[i].Length == 7 || runs[i].Length == 8);
        EXPECT_EQ(runs[i].Color, g.BandColor(i));
        // Every band spans the whole width.
        EXPECT_EQ(Runs(pic, false, runs[i].Start).size(), 1u);
    }
}

TEST_F(GradFillTest, BandColoursPerFillType) {
    TGradFill g(nullptr);
    g.SetColorFirst(RGB(0, 100, 200));
    g.SetColorLast(RGB(160, 20, 200));
    const struct {
        TGradType Type;
        int N, Band;
        TColor Want;
    } cases[] = {
        {gtHoriz, 16, 0, RGB(0, 100, 200)},
        {gtVert, 16, 8, RGB(80, 60, 200)},         // MulDiv(8, 160, 16), MulDiv(8, -80, 16)
        {gtHoriz, 3, 2, RGB(107, 47, 200)},        // MulDiv(2, 160, 3) = 106.67, MulDiv(2, -80, 3) = -53.33
        {gtMidBandVert, 16, 0, RGB(0, 100, 200)},  // first colour at both sides
        {gtMidBandVert, 16, 8, RGB(160, 20, 200)}, // exactly the last colour in the middle band
        {gtMidBandVert, 16, 15, RGB(0, 100, 200)},
        {gtMidBandHoriz, 16, 12, RGB(60, 70, 200)}, // MulDiv(3, 160, 8) = 60
        {gtMidBandHoriz, 2, 1, RGB(160, 20, 200)},  // h = 1: band 1 is the middle
        {gtMidBandHoriz, 5, 4, RGB(0, 100, 200)},   // h = 2: bands 0 ... 2 up, 3 and 4 down
        {gtMidBandHoriz, 5, 3, RGB(80, 60, 200)},
        {gtHoriz, 1, 0, RGB(0, 100, 200)},
        {gtMidBandVert, 1, 0, RGB(0, 100, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << int(c.Type) << ", " << c.N << " bands, band " << c.Band);
        g.SetFillType(c.Type);
        g.SetNrColors(c.N);
        EXPECT_EQ(g.BandColor(c.Band), c.Want);
    }
    EXPECT_EQ(g.BandColor(-1), clBlack);
    EXPECT_EQ(g.BandColor(1), clBlack); // only one band now
}

TEST_F(GradFillTest, BandsRunAcrossOrDownAsTheFillTypeSays) {
    TGradFill g(nullptr);
    g.SetBounds(0, 0, 100, 40);
    g.SetNrColors(5);
    const struct {
        TGradType Type;
        bool Stacked; // bands stacked from top to bottom
    } cases[] = {{gtHoriz, true}, {gtMidBandHoriz, true}, {gtVert, false}, {gtMidBandVert, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Type));
        g.SetFillType(c.Type);
        TBitmap pic;
        Picture(Driver, g, pic);
        const std::vector<TRun> along = Runs(pic, c.Stacked, c.Stacked ? 50 : 20);
        ASSERT_EQ(along.size(), 5u);
        const int size = c.Stacked ? 40 : 100;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(along[i].Start, MulDiv(i, size, 5));
            EXPECT_EQ(along[i].Color, g.BandColor(i));
        }
        EXPECT_EQ(Runs(pic, !c.Stacked, 0).size(), 1u); // one colour across each band
    }
}

TEST_F(GradFillTest, FlippingExchangesTheColoursInUse) {
    TGradFill g(nullptr);
    g.SetColorFirst(clRed);
    g.SetColorLast(clBlue);
    g.SetColorFlipped(true);
    EXPECT_EQ(g.GetColorFirst(), clBlue);
    EXPECT_EQ(g.GetColorLast(), clRed);
    g.SetColorFlipped(true); // no second exchange
    EXPECT_EQ(g.GetColorFirst(), clBlue);
    // While flipped, ColorFirst is the stored last colour.
    g.SetColorFirst(clLime);
    EXPECT_EQ(g.GetColorFirst(), clLime);
    g.SetColorFlipped(false);
    EXPECT_EQ(g.GetColorFirst(), clRed);
    EXPECT_EQ(g.GetColorLast(), clLime);
    // And ColorLast while flipped is the stored first colour.
    g.SetColorFlipped(true);
    g.SetColorLast(clAqua);
    g.SetColorFlipped(false);
    EXPECT_EQ(g.GetColorFirst(), clAqua);
    EXPECT_EQ(g.GetColorLast(), clLime);
}

TEST_F(GradFillTest, BandCountIsLimited) {
    TGradFill g(nullptr);
    const struct {
        int Value, Stored;
    } cases[] = {{0, 1}, {-7, 1}, {1, 1}, {255, 255}, {256, 255}, {1000, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        g.SetNrColors(c.Value);
        EXPECT_EQ(g.GetNrColors(), c.Stored);
    }
    // One band: the whole area in the first colour.
    g.SetNrColors(0);
    TBitmap pic;
    Picture(Driver, g, pic);
    EXPECT_EQ(Runs(pic, true, 0).size(), 1u);
    EXPECT_EQ(pic.GetCanvas()->GetPixels(120, 120), clMaroon);
    // More bands than rows: bands of no height are skipped. Band 0 ends at MulDiv(1, 121, 255) = 0, so
    // the first row shows band 1; band 254 would start at MulDiv(254, 121, 255) = 121, so the last row
    // shows band 253.
    g.SetNrColors(1000);
    Picture(Driver, g, pic);
    EXPECT_EQ(pic.GetCanvas()->GetPixels(5, 120), g.BandColor(253));
    EXPECT_EQ(pic.GetCanvas()->GetPixels(5, 0), g.BandColor(1));
}

TEST_F(GradFillTest, GridLinesLieOnTheBandEdges) {
    TGradFill g(nullptr);
    g.SetBounds(0, 0, 40, 20);
    g.SetNrColors(4);
    g.SetGridColor(clFuchsia);
    const struct {
        TGridMode Mode;
        bool Rows, Columns;
    } cases[] = {{gmNone, false, false}, {gmHoriz, true, false}, {gmVert, false, true}, {gmBoth, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Mode));
        g.SetGridMode(c.Mode);
        TBitmap pic;
        Picture(Driver, g, pic);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool row = c.Rows && (y == 5 || y == 10 || y == 15);
                const bool column = c.Columns && (x == 10 || x == 20 || x == 30);
                ASSERT_EQ(pic.GetCanvas()->GetPixels(x, y) == clFuchsia, row || column) << x << "," << y;
            }
    }
}

TEST_F(GradFillTest, FrameIsDrawnOverTheBands) {
    TGradFill g(nullptr);
    g.SetBounds(0, 0, 30, 30);
    g.SetFrameStyle(fsSimple);
    TBitmap pic;
    Picture(Driver, g, pic);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(pic.GetCanvas()->GetPixels(i, 0), clBlack);
        EXPECT_EQ(pic.GetCanvas()->GetPixels(29, i), clBlack);
    }
    EXPECT_EQ(pic.GetCanvas()->GetPixels(15, 1), g.BandColor(0));
    // Raised: highlight at the top-left, dark at the bottom-right.
    g.SetFrameStyle(fsRaised);
    Picture(Driver, g, pic);
    EXPECT_EQ(pic.GetCanvas()->GetPixels(15, 0), clWhite);
    EXPECT_EQ(pic.GetCanvas()->GetPixels(15, 29), clBlack);
}

TEST_F(GradFillTest, SettersInvalidateAndEveryPaintFiresOnPaint) {
    TGradFill g(nullptr);
    int painted = 0;
    TObject* sender = nullptr;
    g.OnPaint = [&](TObject* Sender) {
        ++painted;
        sender = Sender;
    };
    Driver.ProcessMessages();
    const auto paintsAfter = [&](auto Action) {
        painted = 0;
        Action();
        const int before = painted; // nothing is painted at once
        Driver.ProcessMessages();
        return before * 100 + painted;
    };
    EXPECT_EQ(paintsAfter([&] { g.SetColorFirst(clBlue); }), 1);
    EXPECT_EQ(paintsAfter([&] { g.SetColorLast(clBlue); }), 1);
    EXPECT_EQ(paintsAfter([&] { g.SetColorFlipped(true); }), 1);
    EXPECT_EQ(paintsAfter([&] { g.SetFillType(gtVert); }), 1);
    EXPECT_EQ(paintsAfter([&] { g.SetNrColors(3); }), 1);
    EXPECT_EQ(paintsAfter([&] { g.SetFrameStyle(fsRaised); }), 1);
    EXPECT_EQ(paintsAfter([&] { g.SetGridColor(clRed); }), 1);
    EXPECT_EQ(paintsAfter([&] { g.SetGridMode(gmBoth); }), 1);
    EXPECT_EQ(sender, &g);
}

TEST_F(GradFillTest, DrawGradientUsesTheBitmapsSizeAndSystemColoursResolve) {
    TGradFill g(nullptr);
    g.SetColorFirst(clBtnFace);
    g.SetColorLast(clBtnFace);
    TBitmap b(7, 300);
    g.DrawGradient(&b);
    EXPECT_EQ(b.GetCanvas()->GetPixels(6, 299), ColorToRGB(clBtnFace));
    const std::vector<TRun> runs = Runs(b, true, 3);
    EXPECT_EQ(runs.size(), 1u);
    g.DrawGradient(nullptr);
    // Empty and tiny bitmaps draw without harm, frames included.
    g.SetFrameStyle(fsEngraved);
    g.SetGridMode(gmBoth);
    for (int w : {0, 1, 2, 3})
        for (int h : {0, 1, 2}) {
            TBitmap t(w, h);
            g.DrawGradient(&t);
        }
}
