// TProgBar painting: where the bar ends in each direction, how the colour table maps onto it, the
// grid, the frames, the value text and what stays safe at odd sizes and values.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <qyx/QYX_ProgBar.h>
#include <qyx/QYX_qyxcolors.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

class ProgBarPaintTest : public ::testing::Test {
protected:
    TTestDriver Driver;
};

// A bar without frames and text, so that the inner area shows only background and bar.
void Plain(TProgBar& B) {
    B.SetFrameStyleOuter(fsNone);
    B.SetFrameStyleInner(fsNone);
    B.SetTextVisible(false);
}

// Each table entry its own colour: index i is red i mod 256, green i div 256, blue 0x55.
void NumberTable(TProgBar& B) {
    for (int i = 0; i < TProgBar::BarColorCount; ++i) B.SetBarColorElem(i, RGB(i % 256, i / 256, 0x55));
}
int EntryOf(TColor C) {
    return GetBValue(C) == 0x55 ? GetRValue(C) + 256 * GetGValue(C) : -1;
}

// The smallest rectangle holding every pixel of colour Color (empty when there is none).
TRect BoxOf(TTestDriver& D, TProgBar& B, TColor Color) {
    TRect r{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < B.GetHeight(); ++y)
        for (int x = 0; x < B.GetWidth(); ++x)
            if (D.Pixel(&B, x, y) == Color) {
                r.Left = std::min(r.Left, x), r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1), r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r.Right < 0 ? TRect{} : r;
}

std::string Str(const TRect& R) {
    return "(" + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom) + ")";
}

} // namespace

TEST_F(ProgBarPaintTest, DefaultBarReachesTenPercentOfTheInnerWidth) {
    TProgBar b(nullptr);
    b.SetTextVisible(false);
    // x1 = 4 + round(292 * 0.1) = 33; the lowered inner frame takes rows and columns 4 and 5.
    for (int y : {8, 20}) {
        EXPECT_EQ(Driver.Pixel(&b, 6, y), clBlue);
        EXPECT_EQ(Driver.Pixel(&b, 32, y), clBlue);
        EXPECT_EQ(Driver.Pixel(&b, 33, y), clSilver);
    }
    EXPECT_EQ(Driver.Pixel(&b, 2, 14), clSilver); // margin
}

TEST_F(ProgBarPaintTest, BarGrowsFromItsBaseInEveryDirection) {
    // 208 x 108 with margins 4: inner area (4, 4)-(204, 104), 200 x 100 pixels.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        TDirection Dir;
        double Value;
        TRect Bar; // empty: no bar pixel
    } cases[] = {
        {dirRightward, 25, {4, 4, 54, 104}},
        {dirLeftward, 25, {154, 4, 204, 104}},
        {dirUpward, 25, {4, 79, 204, 104}},
        {dirDownward, 25, {4, 4, 204, 29}},
        {dirRightward, 100, {4, 4, 204, 104}},
        {dirUpward, 100, {4, 4, 204, 104}},
        {dirRightward, 0, {}},
        {dirUpward, 0, {}},
        // Outside the range the bar stays in the inner area: full above Max, empty below Min.
        {dirRightward, 250, {4, 4, 204, 104}},
        {dirLeftward, 1e300, {4, 4, 204, 104}},
        {dirDownward, inf, {4, 4, 204, 104}},
        {dirRightward, -30, {}},
        {dirLeftward, -inf, {}},
        {dirUpward, std::nan(""), {}},
        {dirRightward, 0.25, {}}, // round(200 * 0.0025) = round(0.5) = 0, halves to even
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << int(c.Dir) << ", value " << c.Value);
        for (bool gradient : {false, true}) {
            SCOPED_TRACE(gradient ? "gradient" : "plain");
            TProgBar b(nullptr);
            b.SetBounds(0, 0, 208, 108);
            Plain(b);
            b.SetColorMargin(clYellow);
            b.SetColorBackGnd(clWhite);
            b.SetShowColorGradient(gradient);
            b.SetColorMin(clBlue);
            b.SetColorMax(clBlue);
            b.SetDirection(c.Dir);
            b.SetValue(c.Value);
            const TRect expected = c.Bar;
            EXPECT_EQ(Str(BoxOf(Driver, b, clBlue)), Str(expected));
            EXPECT_EQ(Str(BoxOf(Driver, b, clYellow)), Str(TRect{0, 0, 208, 108})); // margins untouched
            if (!expected.IsEmpty()) {
                // The bar is solid: its corners are bar pixels.
                EXPECT_EQ(Driver.Pixel(&b, expected.Left, expected.Top), clBlue);
                EXPECT_EQ(Driver.Pixel(&b, expected.Right - 1, expected.Bottom - 1), clBlue);
            }
        }
    }
}

TEST_F(ProgBarPaintTest, EqualMinAndMaxShowsEmptyBelowAndFullFromTheMaximum) {
    TProgBar b(nullptr);
    Plain(b);
    b.SetRange(50, 50);
    const struct {
        double Value;
        bool Full;
    } cases[] = {{49.9, false}, {50, true}, {80, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        b.SetValue(c.Value);
        EXPECT_EQ(Driver.Pixel(&b, 4, 14), c.Full ? clBlue : clSilver);
        EXPECT_EQ(Driver.Pixel(&b, 295, 14), c.Full ? clBlue : clSilver);
    }
}

TEST_F(ProgBarPaintTest, ColourTableMapsOntoTheBarByMode) {
    // Inner width 200; value 50 gives a bar of L = 100 lines at x = 4 ... 103.
    TProgBar b(nullptr);
    b.SetBounds(0, 0, 208, 28);
    Plain(b);
    NumberTable(b);
    b.SetShowColorGradient(true);
    const auto entries = [&] {
        std::vector<int> e;
        for (int x = 4; x < 204; ++x) e.push_back(EntryOf(Driver.Pixel(&b, x, 14)));
        return e;
    };
    const struct {
        TColorMapping Mode;
        double Value;
        int First, Last; // entries of the first and last bar line
    } cases[] = {
        {cgmStretch, 50, 0, 1013},  // round(1023 * 99 / 100)
        {cgmStretch, 3, 0, 852},    // L = 6: round(1023 * 5 / 6) = round(852.5), halves to even
        {cgmCover, 50, 0, 506},     // round(1023 * 99 / 200) = 506.385
        {cgmCover, 100, 0, 1018},   // round(1023 * 199 / 200) = 1017.885
        {cgmMove, 50, 517, 1023},   // 0 - round(1023 * 99 / 200) + 1023
        {cgmMove, 100, 5, 1023},    // -round(1017.885) + 1023 = 5
        {cgmMove, 0.5, 1023, 1023}, // a single line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.Mode) << ", value " << c.Value);
        b.SetColorMapMode(c.Mode);
        b.SetValue(c.Value);
        const std::vector<int> e = entries();
        const int len = static_cast<int>(std::nearbyint(200 * c.Value / 100));
        ASSERT_GT(len, 0);
        for (int i = 0; i < 200; ++i) {
            if (i < len)
                ASSERT_GE(e[i], 0) << "line " << i;
            else
                ASSERT_EQ(e[i], -1) << "background at " << i;
        }
        EXPECT_EQ(e[0], c.First);
        EXPECT_EQ(e[len - 1], c.Last);
        for (int i = 1; i < len; ++i) EXPECT_GE(e[i], e[i - 1]) << "entries rise along the bar, line " << i;
    }
}

TEST_F(ProgBarPaintTest, CoverModeShowsTheSameColoursAtTheSamePlaceWhateverTheValue) {
    TProgBar b(nullptr);
    b.SetBounds(0, 0, 208, 28);
    Plain(b);
    NumberTable(b);
    b.SetShowColorGradient(true);
    b.SetColorMapMode(cgmCover);
    b.SetValue(100);
    std::vector<int> full;
    for (int x = 4; x < 204; ++x) full.push_back(EntryOf(Driver.Pixel(&b, x, 14)));
    b.SetValue(37);
    for (int x = 4; x < 4 + 74; ++x) EXPECT_EQ(EntryOf(Driver.Pixel(&b, x, 14)), full[x - 4]) << x;
    // Upward: the same entries from the bottom line up.
    b.SetBounds(0, 0, 28, 208);
    b.SetDirection(dirUpward);
    b.SetValue(100);
    for (int e = 0; e < 200; ++e) EXPECT_EQ(EntryOf(Driver.Pixel(&b, 14, 203 - e)), full[e]) << e;
}

TEST_F(ProgBarPaintTest, NewTableEntriesShowOnTheNextPaint) {
    TProgBar b(nullptr);
    Plain(b);
    b.SetShowColorGradient(true);
    b.SetColorMapMode(cgmStretch);
    b.SetValue(100);
    const TColor before = Driver.Pixel(&b, 4, 14);
    EXPECT_EQ(before, b.GetBarColorElem(0));
    b.SetBarColorElem(0, clLime);
    EXPECT_EQ(Driver.Pixel(&b, 4, 14), before); // no repaint yet
    b.Paint();
    EXPECT_EQ(Driver.Pixel(&b, 4, 14), clLime);
}

TEST_F(ProgBarPaintTest, GridLinesRunAlongTheBar) {
    // Rightward: lines at x = 4, 14, ... while x <= x1 = 104, the column after the bar included.
    TProgBar b(nullptr);
    b.SetBounds(0, 0, 208, 28);
    Plain(b);
    b.SetColorGrid(clRed);
    b.SetGridDist(10);
    b.SetValue(50);
    for (int x = 4; x < 204; ++x) {
        const bool line = x <= 104 && (x - 4) % 10 == 0;
        const TColor want = line ? clRed : x < 104 ? clBlue : clSilver;
        ASSERT_EQ(Driver.Pixel(&b, x, 14), want) << x;
        ASSERT_EQ(Driver.Pixel(&b, x, 4), want) << x;
        ASSERT_EQ(Driver.Pixel(&b, x, 23), want) << x;
    }
    // Upward: from the bottom line y = 103 every 10 lines while inside the bar (y >= y0 = 54).
    b.SetBounds(0, 0, 28, 108);
    b.SetDirection(dirUpward);
    for (int y = 4; y < 104; ++y) {
        const bool line = y >= 54 && (103 - y) % 10 == 0;
        ASSERT_EQ(Driver.Pixel(&b, 14, y), line ? clRed : y >= 54 ? clBlue : clSilver) << y;
    }
    // A distance of 1 draws no grid.
    b.SetGridDist(1);
    EXPECT_EQ(Driver.Pixel(&b, 14, 103), clBlue);
}

TEST_F(ProgBarPaintTest, FramesAtTheControlEdge) {
    // Outer frame only; no bar. Points: A (0,0), B (1,1), C (299,14), D (150,27), E (0,27) (corner),
    // F (150,26), G (1,14).
    const TColor S = clGray, L = clWhite, K = clBlack, M = clSilver;
    const struct {
        TFrameStyle Style;
        TColor A, B, C, D, E, F, G;
    } cases[] = {
        {fsNone, M, M, M, M, M, M, M},   {fsSimple, S, M, S, S, S, M, M},   {fsLowered, S, K, L, L, M, S, K},
        {fsRaised, S, L, K, K, M, S, L}, {fsEmbossed, L, S, S, S, M, L, S}, {fsEngraved, S, L, L, L, M, S, L},
    };
    TProgBar b(nullptr);
    Plain(b);
    b.SetValue(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.Style));
        b.SetFrameStyleOuter(c.Style);
        EXPECT_EQ(Driver.Pixel(&b, 0, 0), c.A);
        EXPECT_EQ(Driver.Pixel(&b, 1, 1), c.B);
        EXPECT_EQ(Driver.Pixel(&b, 299, 14), c.C);
        EXPECT_EQ(Driver.Pixel(&b, 150, 27), c.D);
        EXPECT_EQ(Driver.Pixel(&b, 0, 27), c.E);
        EXPECT_EQ(Driver.Pixel(&b, 150, 26), c.F);
        EXPECT_EQ(Driver.Pixel(&b, 1, 14), c.G);
        EXPECT_EQ(Driver.Pixel(&b, 299, 0), c.Style <= fsSimple ? c.A : M); // the other corner
    }
}

TEST_F(ProgBarPaintTest, InnerFrameLiesOnTheInnerAreaAndOverTheBar) {
    TProgBar b(nullptr);
    Plain(b);
    b.SetFrameStyleInner(fsLowered);
    b.SetValue(100);
    // Inner area (4, 4)-(296, 24): shadow rectangle on its first row and column, dark line inside it,
    // highlight on its last row and column.
    EXPECT_EQ(Driver.Pixel(&b, 100, 4), clGray);
    EXPECT_EQ(Driver.Pixel(&b, 100, 5), clBlack);
    EXPECT_EQ(Driver.Pixel(&b, 100, 6), clBlue);
    EXPECT_EQ(Driver.Pixel(&b, 100, 23), clWhite);
    EXPECT_EQ(Driver.Pixel(&b, 295, 14), clWhite);
    EXPECT_EQ(Driver.Pixel(&b, 4, 23), clSilver); // corner in the margin colour
}

TEST_F(ProgBarPaintTest, SystemSchemeFollowsTheSystemColours) {
    SetSysColor(16, RGB(10, 20, 30)); // button shadow
    SetSysColor(20, RGB(40, 50, 60)); // button highlight
    TProgBar b(nullptr);
    Plain(b);
    b.SetValue(0);
    b.SetFrameStyleOuter(fsLowered);
    EXPECT_EQ(Driver.Pixel(&b, 0, 0), clGray);
    b.SetColorScheme(csSystem);
    EXPECT_EQ(Driver.Pixel(&b, 0, 0), RGB(10, 20, 30));
    EXPECT_EQ(Driver.Pixel(&b, 299, 14), RGB(40, 50, 60));
    EXPECT_EQ(Driver.Pixel(&b, 1, 1), clBlack);
    ResetSysColors();
}

namespace {

// The bounding box of the pixels that differ between the bar with and without its text.
TRect TextInk(TTestDriver& D, TProgBar& B) {
    TBitmap with, without;
    B.SetTextVisible(true);
    D.Snapshot(&B, &with);
    B.SetTextVisible(false);
    D.Snapshot(&B, &without);
    TRect r{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < with.GetHeight(); ++y)
        for (int x = 0; x < with.GetWidth(); ++x)
            if (with.GetCanvas()->GetPixels(x, y) != without.GetCanvas()->GetPixels(x, y)) {
                r.Left = std::min(r.Left, x), r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1), r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r.Right < 0 ? TRect{} : r;
}

// The ink box of Text drawn alone with the bar's font turned by Angle degrees at (X, Y).
TRect ReferenceInk(const TFont* Font, int Angle, const std::string& Text, int X, int Y, int W, int H) {
    TBitmap ref(W, H);
    TCanvas* c = ref.GetCanvas();
    c->SetFont(Font);
    c->GetFont()->SetOrientation(Angle * 10);
    c->GetBrush()->SetStyle(bsClear);
    c->TextOut(X, Y, Text);
    TRect r{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (c->GetPixels(x, y) != clWhite) {
                r.Left = std::min(r.Left, x), r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1), r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r.Right < 0 ? TRect{} : r;
}

} // namespace

TEST_F(ProgBarPaintTest, ValueTextSitsWithTheChosenPointOnTheAnchor) {
    TProgBar b(nullptr);
    b.SetBounds(0, 0, 200, 120);
    b.SetFrameStyleOuter(fsNone);
    b.SetFrameStyleInner(fsNone);
    b.SetValue(0); // no bar under the text
    b.GetFont()->SetSize(14);
    b.GetFont()->SetColor(clBlack);
    b.SetTextPosX(100);
    b.SetTextPosY(60);
    const std::string text = "0";
    TBitmap m;
    m.GetCanvas()->SetFont(b.GetFont());
    const int hw = m.GetCanvas()->TextWidth(text) / 2, hh = m.GetCanvas()->TextHeight(text) / 2;
    // The top-left corner of the text cell relative to the anchor, for 0 and 90 degrees.
    const struct {
        TAlignment Align;
        int Angle;
        int Dx, Dy;
    } cases[] = {
        {taLeftJustify, 0, 0, -hh},  {taCenter, 0, -hw, -hh}, {taRightJustify, 0, -2 * hw, -hh},
        {taLeftJustify, 90, -hh, 0}, {taCenter, 90, -hh, hw}, {taRightJustify, 90, -hh, 2 * hw},
        {taCenter, 180, hw, hh},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << int(c.Align) << ", angle " << c.Angle);
        b.SetTextAlignment(c.Align);
        b.SetTextAngle(c.Angle);
        const TRect got = TextInk(Driver, b);
        ASSERT_FALSE(got.IsEmpty());
        EXPECT_EQ(Str(got), Str(ReferenceInk(b.GetFont(), c.Angle, text, 100 + c.Dx, 60 + c.Dy, 200, 120)));
    }
}

TEST_F(ProgBarPaintTest, OnShowValueRewritesTheText) {
    TProgBar b(nullptr);
    b.SetValue(0);
    std::vector<std::string> seen;
    TObject* sender = nullptr;
    b.OnShowValue = [&](TObject* Sender, std::string& Text) {
        sender = Sender;
        seen.push_back(Text);
        Text = "";
    };
    EXPECT_TRUE(TextInk(Driver, b).IsEmpty()); // an emptied text draws nothing
    EXPECT_EQ(sender, &b);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "0");
}

TEST_F(ProgBarPaintTest, NothingIsPaintedWhileHiddenUnlessDesigning) {
    TProgBar b(nullptr);
    b.SetVisible(false);
    b.SetColorMargin(clRed);
    EXPECT_NE(b.GetCanvas()->GetPixels(2, 14), clRed);
    b.SetDesigning(true);
    b.Paint();
    EXPECT_EQ(b.GetCanvas()->GetPixels(2, 14), clRed);
}

TEST_F(ProgBarPaintTest, OddSizesValuesAndMarginsKeepTheBarInTheInnerArea) {
    const struct {
        int W, H, Margin;
    } sizes[] = {{0, 0, 4}, {1, 1, 4},   {5, 3, 4},    {8, 8, 4},
                 {9, 9, 4}, {40, 20, 0}, {40, 20, 30}, {40, 20, -3}};
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {-inf, -1e300, -5, 0, 50, 100, 1e300, inf, std::nan("")};
    for (const auto& s : sizes)
        for (int dir = dirUpward; dir <= dirRightward; ++dir)
            for (int mode = cgmCover; mode <= cgmMove + 1; ++mode)
                for (double v : values) {
                    SCOPED_TRACE(testing::Message() << s.W << "x" << s.H << " margin " << s.Margin << " dir "
                                                    << dir << " mode " << mode << " value " << v);
                    TProgBar b(nullptr);
                    b.SetBounds(0, 0, s.W, s.H);
                    Plain(b);
                    for (auto set : {&TProgBar::SetMarginLeft, &TProgBar::SetMarginRight,
                                     &TProgBar::SetMarginTop, &TProgBar::SetMarginBottom})
                        (b.*set)(s.Margin);
                    b.SetColorMax(clBlue);
                    b.SetDirection(TDirection(dir));
                    // One more than the last mode: the plain bar.
                    b.SetShowColorGradient(mode <= cgmMove);
                    if (mode <= cgmMove) b.SetColorMapMode(TColorMapping(mode));
                    b.SetGridDist(2);
                    b.SetValue(v);
                    const TRect inner{s.Margin, s.Margin, s.W - s.Margin, s.H - s.Margin};
                    for (int y = 0; y < s.H; ++y)
                        for (int x = 0; x < s.W; ++x)
                            if (Driver.Pixel(&b, x, y) == clBlue) {
                                ASSERT_TRUE(inner.Contains({x, y})) << x << "," << y;
                            }
                }
}

TEST_F(ProgBarPaintTest, BarOnAParentPaintsAtItsPlace) {
    class TBack : public TCustomControl {
    public:
        TBack() : TCustomControl(nullptr) { SetBounds(0, 0, 340, 60); }
        void Paint() override {
            GetCanvas()->GetBrush()->SetColor(clLime);
            GetCanvas()->FillRect(GetClientRect());
        }
    } back;
    auto* b = new TProgBar(&back);
    b->SetParent(&back);
    b->SetBounds(20, 10, 300, 28);
    b->SetTextVisible(false);
    back.Repaint();
    EXPECT_EQ(Driver.Pixel(&back, 10, 20), clLime);
    EXPECT_EQ(Driver.Pixel(&back, 20 + 10, 10 + 14), clBlue);
    EXPECT_EQ(Driver.Pixel(&back, 20 + 40, 10 + 14), clSilver);
    b->SetValue(50); // paints at once on the parent's surface
    EXPECT_EQ(Driver.Pixel(&back, 20 + 40, 10 + 14), clBlue);
    EXPECT_EQ(Driver.Pixel(&back, 20 + 160, 10 + 14), clSilver);
}
