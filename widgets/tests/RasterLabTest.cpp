// TRasterLab: defaults and corrected settings, the built-in and rasterised matrices, text widths,
// automatic height and centring, what the painting shows, scrolling under the timer and copying.
#include <string>

#include <gtest/gtest.h>

#include <qyx/QYX_RasterLab.h>
#include <qyx/platform/Bitmap.h>
#include <qyx/platform/TestDriver.h>
#include <qyx/platform/Timers.h>

using namespace qyx;

namespace {

class RasterLabTest : public ::testing::Test {
protected:
    TTestDriver Driver;
    TRasterLab Lab{nullptr};
};

TEST_F(RasterLabTest, DefaultsAndCorrectedSettings) {
    EXPECT_EQ(Lab.GetWidth(), 400);
    EXPECT_EQ(Lab.GetHeight(), 68);
    EXPECT_EQ(Lab.GetText(), "Text");
    EXPECT_EQ(Lab.GetDotSize(), 3);
    EXPECT_EQ(Lab.GetDotSpacing(), 1);
    EXPECT_EQ(Lab.GetPosX(), 1);
    EXPECT_EQ(Lab.GetPosY(), 1);
    EXPECT_TRUE(Lab.GetProportional());
    EXPECT_EQ(Lab.GetCharBlockMode(), rdbmOn);
    EXPECT_EQ(Lab.GetColorDotOn(), 0x00FF00);
    EXPECT_EQ(Lab.GetColorDotOff(), 0x404040);
    EXPECT_EQ(Lab.GetColorLabBakG(), 0x000000);
    EXPECT_EQ(Lab.GetFrameStyle(), fsLowered);
    EXPECT_EQ(Lab.GetScrollMode(), rdsmOff);
    EXPECT_EQ(Lab.GetScrollInterval(), 100);
    EXPECT_EQ(Lab.GetScrollIncrement(), 1);
    EXPECT_TRUE(Lab.GetScrollLoop());
    EXPECT_EQ(Lab.GetFont()->GetName(), "default");
    EXPECT_EQ(Lab.GetFont()->GetSize(), 8);

    struct Case {
        void (TRasterLab::*Set)(int);
        int (TRasterLab::*Get)() const;
        int Value, Stored;
    };
    const Case cases[] = {
        {&TRasterLab::SetDotSize, &TRasterLab::GetDotSize, 50, 32},
        {&TRasterLab::SetDotSize, &TRasterLab::GetDotSize, 0, 1},
        {&TRasterLab::SetDotSize, &TRasterLab::GetDotSize, -7, 1},
        {&TRasterLab::SetDotSpacing, &TRasterLab::GetDotSpacing, 5, 3},
        {&TRasterLab::SetDotSpacing, &TRasterLab::GetDotSpacing, -1, 0},
        {&TRasterLab::SetScrollInterval, &TRasterLab::GetScrollInterval, 5, 10},
        {&TRasterLab::SetScrollIncrement, &TRasterLab::GetScrollIncrement, -3, 3},
        {&TRasterLab::SetScrollIncrement, &TRasterLab::GetScrollIncrement, 0, 1},
        {&TRasterLab::SetScrollIncrement, &TRasterLab::GetScrollIncrement, INT32_MIN, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        (Lab.*c.Set)(c.Value);
        EXPECT_EQ((Lab.*c.Get)(), c.Stored);
    }
}

TEST_F(RasterLabTest, BuiltInMatrixAndTextWidths) {
    const TRDCharMatrix& m = Lab.GetCharMatrix();
    EXPECT_EQ(m.MaxWidth, 7);
    EXPECT_EQ(m.NumRows, 12);
    const uint32_t a[12] = {0x00, 0x08, 0x08, 0x14, 0x14, 0x22, 0x3E, 0x22, 0x22, 0x77, 0x00, 0x00};
    const uint32_t zero[12] = {0x00, 0x1C, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x1C, 0x00, 0x00};
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(m.Bits['A'][r], a[r]) << r;
        EXPECT_EQ(m.Bits['0'][r], zero[r]) << r;
        EXPECT_EQ(m.Bits[' '][r], 0u);
        EXPECT_EQ(m.Bits[10][r], 0u);
    }
    EXPECT_EQ(m.FirstCol['A'], 0);
    EXPECT_EQ(m.LastCol['A'], 6);
    EXPECT_EQ(m.FirstCol['0'], 1);
    EXPECT_EQ(m.LastCol['0'], 5);
    EXPECT_EQ(m.LastCol[' '], 6);
    // Every glyph lies within its columns and the 7 x 12 cell.
    for (int c = 33; c <= 255; ++c)
        for (int r = 0; r < 32; ++r) {
            const uint32_t inCols = ((1u << (m.LastCol[c] + 1)) - 1) & ~((1u << m.FirstCol[c]) - 1);
            EXPECT_EQ(m.Bits[c][r] & ~inCols, 0u) << c;
            if (r >= 12) {
                EXPECT_EQ(m.Bits[c][r], 0u) << c;
            }
        }

    EXPECT_EQ(Lab.CalcTextBitLength("A"), 32);
    EXPECT_EQ(Lab.CalcTextBitLength("0"), 24);
    EXPECT_EQ(Lab.CalcTextBitLength(""), 0);
    Lab.SetProportional(false);
    EXPECT_EQ(Lab.CalcTextBitLength("A"), 32);
    EXPECT_EQ(Lab.CalcTextBitLength("0"), 32);

    // A code without dots in a loaded matrix counts as one blank column, never as a negative width.
    TRDCharMatrix custom = m;
    custom.FirstCol['~'] = 31;
    custom.LastCol['~'] = 0;
    Lab.SetProportional(true);
    Lab.SetCharMatrix(custom);
    EXPECT_EQ(Lab.CalcTextBitLength("~"), 4);
    EXPECT_EQ(Lab.CalcTextBitLength("A~A"), 68);
}

TEST_F(RasterLabTest, AutoHeightAndAutoCenter) {
    Lab.SetAutoHeight(true);
    EXPECT_EQ(Lab.GetHeight(), 49);
    const std::pair<TFrameStyle, int> frames[] = {
        {fsNone, 48}, {fsSimple, 49}, {fsEngraved, 50}, {fsEmbossed, 50}};
    for (auto [style, height] : frames) {
        Lab.SetFrameStyle(style);
        Lab.AdjustAutoHeight();
        EXPECT_EQ(Lab.GetHeight(), height) << int(style);
    }
    Lab.SetDotSize(2); // re-heights: 2 + 3 x 12
    EXPECT_EQ(Lab.GetHeight(), 38);

    Lab.SetFrameStyle(fsLowered);
    Lab.SetAutoCenter(true);
    EXPECT_EQ(Lab.GetPosX(), (400 - Lab.CalcTextBitLength("Text")) / 2 + 2);
    Lab.SetText("A much longer text");
    EXPECT_EQ(Lab.GetPosX(), (400 - Lab.CalcTextBitLength("A much longer text")) / 2 + 2);
    Lab.SetAutoCenter(false);
    EXPECT_EQ(Lab.GetPosX(), 1);
}

TEST_F(RasterLabTest, PaintingShowsDotsRasterGapsAndFrame) {
    Lab.Repaint();
    const TRDCharMatrix& m = Lab.GetCharMatrix();
    // The first lit and the first unlit dot of "T"'s top stroke, 4 pixels apart per column.
    int row = 0;
    while (m.Bits['T'][row] == 0) ++row;
    int lit = m.FirstCol['T'];
    while ((m.Bits['T'][row] >> lit & 1) == 0) ++lit;
    const int x = 1 + (lit - m.FirstCol['T']) * 4, y = 1 + row * 4;
    // Column 1 is the frame's dark inner line, drawn over the text.
    EXPECT_EQ(Driver.Pixel(&Lab, x, y), x == 1 ? 0x000000 : 0x00FF00);
    EXPECT_EQ(Driver.Pixel(&Lab, x + 1, y + 1), 0x00FF00);
    EXPECT_EQ(Driver.Pixel(&Lab, x + 2, y + 2), 0x00FF00);
    EXPECT_EQ(Driver.Pixel(&Lab, x + 3, y), 0x000000) << "gap after a dot";
    EXPECT_EQ(Driver.Pixel(&Lab, x, y + 3), 0x000000) << "gap under a dot";
    // Unlit dots far right of the text show the raster; the blank column after the last character
    // is a background bar.
    EXPECT_EQ(Driver.Pixel(&Lab, 301, 41), 0x404040);
    const int end = 1 + Lab.CalcTextBitLength("Text");
    EXPECT_EQ(Driver.Pixel(&Lab, end - 4, 41), 0x000000);
    // The lowered frame: shadow outside at the top left, highlight at the bottom right, dark inside.
    EXPECT_EQ(Driver.Pixel(&Lab, 0, 0), 0x808080);
    EXPECT_EQ(Driver.Pixel(&Lab, 399, 67), 0xFFFFFF);
    EXPECT_EQ(Driver.Pixel(&Lab, 1, 20), 0x000000);
    EXPECT_EQ(Lab.GetTextLength(), Lab.CalcTextBitLength("Text") + 1);

    // Without a block mode the background is plain.
    Lab.SetCharBlockMode(rdbmOff);
    EXPECT_EQ(Driver.Pixel(&Lab, 301, 41), 0x000000);
    // Dots of size 1 are single pixels.
    Lab.SetDotSize(1);
    Lab.SetDotSpacing(0);
    Lab.SetPosX(5);
    EXPECT_EQ(Driver.Pixel(&Lab, 5 + (lit - m.FirstCol['T']), 1 + row), 0x00FF00);
    EXPECT_EQ(Driver.Pixel(&Lab, 5 + (lit - m.FirstCol['T']) + 1, 2 + row), 0x000000);
}

TEST_F(RasterLabTest, ScrollingRestartsAndStops) {
    int restarts = 0, ticks = 0;
    Lab.OnScrollLoopRestart = [&](TObject*) { ++restarts; };
    Lab.OnScrollTimer = [&](TObject*) { ++ticks; };
    Lab.SetScrollIncrement(50);
    Lab.Repaint();
    const int length = Lab.GetTextLength();
    Lab.SetScrollMode(rdsmRight);
    Driver.AdvanceTime(800); // 8 steps: 50 ... 400, still inside
    EXPECT_EQ(ticks, 8);
    EXPECT_EQ(Lab.GetScrollOffsetX(), 400);
    EXPECT_EQ(restarts, 0);
    Driver.AdvanceTime(100); // 450 > 400: the text restarts fully left of the control
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(Lab.GetScrollOffsetX(), -length);
    Driver.AdvanceTime(1000);
    EXPECT_EQ(restarts, 1);
    Driver.AdvanceTime(1000);
    EXPECT_EQ(restarts, 2);

    // Left, down and up restart at the opposite edge.
    const struct {
        TRDScrollMode Mode;
        bool Horizontal;
    } modes[] = {{rdsmLeft, true}, {rdsmDown, false}, {rdsmUp, false}};
    for (auto [mode, horizontal] : modes) {
        SCOPED_TRACE(int(mode));
        Lab.SetScrollMode(rdsmOff);
        EXPECT_EQ(Lab.GetScrollOffsetX(), 0);
        EXPECT_EQ(Lab.GetScrollOffsetY(), 0);
        restarts = 0;
        Lab.SetScrollMode(mode);
        Driver.AdvanceTime(3000);
        EXPECT_GE(restarts, 1);
        const int off = horizontal ? Lab.GetScrollOffsetX() : Lab.GetScrollOffsetY();
        EXPECT_GE(off, horizontal ? -length - 50 : -48 - 50);
        EXPECT_LE(off, horizontal ? 400 + 50 : 68 + 50);
    }

    // Without the loop the text leaves and stays away; no restart, offsets stay bounded.
    Lab.SetScrollMode(rdsmOff);
    Lab.SetScrollLoop(false);
    Lab.SetScrollIncrement(INT32_MAX);
    restarts = 0;
    Lab.SetScrollMode(rdsmRight);
    Driver.AdvanceTime(1000);
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(Lab.GetScrollOffsetX(), 401);

    // Stopping: no more ticks.
    Lab.SetScrollMode(rdsmOff);
    ticks = 0;
    Driver.AdvanceTime(1000);
    EXPECT_EQ(ticks, 0);
}

TEST_F(RasterLabTest, RefusedTimerRaises) {
    Lab.SetName("Display");
    SetTimerRequestHook([](HWND, uintptr_t, uint32_t) { return false; });
    try {
        Lab.SetScrollMode(rdsmLeft);
        ADD_FAILURE() << "no error";
    } catch (const EQYXRasterLabError& e) {
        EXPECT_STREQ(e.what(), "Component \"Display\": no timer available");
    }
    SetTimerRequestHook(nullptr);
}

TEST_F(RasterLabTest, FontsGiveTheirMatrix) {
    TRDCharMatrix m;
    TFont f;
    f.SetName("DeFault");
    TRasterLab::CreateBitFont(&f, m);
    EXPECT_EQ(m.Bits['A'][9], 0x77u);
    TRasterLab::CreateBitFont(nullptr, m);
    EXPECT_EQ(m.NumRows, 12);

    // A real face, written in white: still found, as black pixels on the white work bitmap.
    f.SetName("DejaVu Sans Mono");
    f.SetSize(14);
    f.SetColor(clWhite);
    TRasterLab::CreateBitFont(&f, m);
    EXPECT_GT(m.NumRows, 12);
    EXPECT_GT(m.MaxWidth, 7);
    EXPECT_EQ(m.LastCol[' '], m.MaxWidth / 2);
    EXPECT_EQ(m.FirstCol[' '], 0);
    int inkA = 0;
    for (int r = 0; r < 32; ++r) inkA += __builtin_popcount(m.Bits['A'][r]);
    EXPECT_GT(inkA, 20);

    // The control rebuilds its matrix when its font changes.
    Lab.GetFont()->SetName("DejaVu Sans Mono");
    Lab.GetFont()->SetSize(14);
    EXPECT_EQ(Lab.GetCharMatrix().NumRows, m.NumRows);
    Lab.GetFont()->SetName("default");
    EXPECT_EQ(Lab.GetCharMatrix().NumRows, 12);
}

TEST_F(RasterLabTest, AssignCopiesTheLookNotTheDots) {
    TRasterLab other(nullptr);
    other.SetText("12:30");
    other.SetFrameStyle(fsEngraved);
    other.SetColorLabBakG(0x102030);
    other.SetColorDotOn(0x0000FF);
    other.SetColorDotOff(0x111111);
    other.SetColorScheme(csSystem);
    other.SetDotSize(5);
    Lab.Assign(&other);
    EXPECT_EQ(Lab.GetText(), "12:30");
    EXPECT_EQ(Lab.GetFrameStyle(), fsEngraved);
    EXPECT_EQ(Lab.GetColorLabBakG(), 0x102030);
    EXPECT_EQ(Lab.GetColorDotOn(), 0x0000FF);
    EXPECT_EQ(Lab.GetColorScheme(), csSystem);
    EXPECT_EQ(Lab.GetColorDotOff(), 0x404040);
    EXPECT_EQ(Lab.GetDotSize(), 3);
}

} // namespace
