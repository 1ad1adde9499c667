// TProgBar: defaults, the colour table, limits of the text settings, when setters repaint, the
// background picture file and copying between bars.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <qyx/QYX_ProgBar.h>
#include <qyx/QYX_qyxcolors.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

class TCountingBar : public TProgBar {
public:
    using TProgBar::TProgBar;
    int Paints = 0;
    void Paint() override {
        ++Paints;
        TProgBar::Paint();
    }
};

class ProgBarTest : public ::testing::Test {
protected:
    TTestDriver Driver;
};

} // namespace

// Checks every setting of a freshly built bar. The value text "10" follows from the default value
// 10 with 0 decimal places. The four margins summing to 16 matches the inner area starting at (4,
// 4) that other tests use.
TEST_F(ProgBarTest, Defaults) {
    TProgBar b(nullptr);
    EXPECT_EQ(b.GetWidth(), 300);
    EXPECT_EQ(b.GetHeight(), 28);
    EXPECT_EQ(b.GetValue(), 10.0);
    EXPECT_EQ(b.GetMin(), 0.0);
    EXPECT_EQ(b.GetMax(), 100.0);
    EXPECT_EQ(b.GetDirection(), dirRightward);
    EXPECT_EQ(b.GetColorMin(), clBlue);
    EXPECT_EQ(b.GetColorMax(), clRed);
    EXPECT_FALSE(b.GetShowColorGradient());
    EXPECT_EQ(b.GetColorMapMode(), cgmStretch);
    EXPECT_EQ(b.GetColorBackGnd(), clSilver);
    EXPECT_EQ(b.GetColorMargin(), clSilver);
    EXPECT_EQ(b.GetColorGrid(), clBlack);
    EXPECT_EQ(b.GetGridDist(), 0);
    EXPECT_EQ(b.GetMarginLeft() + b.GetMarginRight() + b.GetMarginTop() + b.GetMarginBottom(), 16);
    EXPECT_EQ(b.GetFrameStyleOuter(), fsRaised);
    EXPECT_EQ(b.GetFrameStyleInner(), fsLowered);
    EXPECT_EQ(b.GetColorScheme(), csBWG);
    EXPECT_EQ(b.GetBackGroundImg(), "");
    // A 10-pixel-wide background bitmap already exists although no picture name is set, so the bar
    // never starts without a bitmap to stretch.
    EXPECT_EQ(b.GetBackGroundBitmap()->GetWidth(), 10);
    EXPECT_TRUE(b.GetTextVisible());
    EXPECT_EQ(b.GetTextPosX(), 14);
    EXPECT_EQ(b.GetTextPosY(), 14);
    EXPECT_EQ(b.GetTextAlignment(), taCenter);
    EXPECT_EQ(b.GetTextDecPlaces(), 0);
    EXPECT_EQ(b.GetTextAngle(), 0);
    EXPECT_EQ(b.ValueText(), "10");
}

// Entry i of the 1024-entry table is the blend at i / 1023, so entry 0 is exactly ColorMin and
// entry 1023 exactly ColorMax; the middle entries 511 and 512 straddle the halfway point.
TEST_F(ProgBarTest, ColourTableBlendsBetweenItsEnds) {
    TProgBar b(nullptr);
    for (int i : {0, 1, 511, 512, 1022, 1023}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.GetBarColorElem(i), InterpolateColor(clBlue, clRed, i / 1023.0));
    }
    // Setting an end recomputes the entries between the ends, the other end included as it is.
    b.SetBarColorElem(1023, clLime);
    // This write is undone when SetColorMin recomputes the entries between the ends, which the
    // check of entry 500 below confirms. The earlier write to entry 1023 survives and becomes
    // ColorMax.
    b.SetBarColorElem(500, clAqua);
    b.SetColorMin(clBlack);
    EXPECT_EQ(b.GetColorMin(), clBlack);
    EXPECT_EQ(b.GetColorMax(), clLime);
    EXPECT_EQ(b.GetBarColorElem(500), InterpolateColor(clBlack, clLime, 500 / 1023.0));
    b.SetColorMax(clWhite);
    EXPECT_EQ(b.GetBarColorElem(1022), InterpolateColor(clBlack, clWhite, 1022 / 1023.0));
    // Indices outside the table are ignored on writing and read as black.
    b.SetBarColorElem(-1, clRed);
    b.SetBarColorElem(1024, clRed);
    // Reads at -1 and 1024 give black, and the writes just before them left entry 1023 unchanged.
    EXPECT_EQ(b.GetBarColorElem(-1), clBlack);
    EXPECT_EQ(b.GetBarColorElem(1024), clBlack);
    EXPECT_EQ(b.GetBarColorElem(1023), clWhite);
}

// Each setter clamps its argument. Decimal places go into -2 ... 10 and the angle into 0 ... 360.
// PosX goes into 0 ... 300 and PosY into 0 ... 28, the default width and height; for example, 29
// is stored as 28 and 27 stays 27.
TEST_F(ProgBarTest, TextSettingsAreLimited) {
    TProgBar b(nullptr);
    const struct {
        void (TProgBar::*Set)(int);
        int (TProgBar::*Get)() const;
        int Value, Stored;
    } cases[] = {
        {&TProgBar::SetTextDecPlaces, &TProgBar::GetTextDecPlaces, 20, 10},
        {&TProgBar::SetTextDecPlaces, &TProgBar::GetTextDecPlaces, -5, -2},
        {&TProgBar::SetTextDecPlaces, &TProgBar::GetTextDecPlaces, -1, -1},
        {&TProgBar::SetTextAngle, &TProgBar::GetTextAngle, 400, 360},
        {&TProgBar::SetTextAngle, &TProgBar::GetTextAngle, -10, 0},
        {&TProgBar::SetTextAngle, &TProgBar::GetTextAngle, 90, 90},
        {&TProgBar::SetTextPosX, &TProgBar::GetTextPosX, 500, 300},
        {&TProgBar::SetTextPosX, &TProgBar::GetTextPosX, -3, 0},
        {&TProgBar::SetTextPosY, &TProgBar::GetTextPosY, 29, 28},
        {&TProgBar::SetTextPosY, &TProgBar::GetTextPosY, 27, 27},
    };
    // The cases run in order on one bar, and each setter is read back at once, so earlier cases do
    // not affect the checked value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        (b.*c.Set)(c.Value);
        EXPECT_EQ((b.*c.Get)(), c.Stored);
    }
}

// With 0 places, 2.5 gives "2" but 3.5 gives "4", so halves go to the even neighbour. Places -1
// and -2 give the exponent forms shown, with a leading space. NaN and infinity produce the words
// "Nan" and "-Inf" whatever the places.
TEST_F(ProgBarTest, ValueTextFollowsTheDecimalPlaces) {
    TProgBar b(nullptr);
    const struct {
        double Value;
        int Places;
        const char* Text;
    } cases[] = {
        {10, 0, "10"},           {2.5, 0, "2"},
        {3.5, 0, "4"},           {-7.25, 1, "-7.2"},
        {33.3333, 3, "33.333"},  {1234.5, -1, " 1.2E+03"},
        {0.5, -2, " 5.0E-0001"}, {std::nan(""), 0, "Nan"},
        {-INFINITY, 2, "-Inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        b.SetValue(c.Value);
        b.SetTextDecPlaces(c.Places);
        EXPECT_EQ(b.ValueText(), c.Text);
    }
}

TEST_F(ProgBarTest, SettersRepaintWhenTheValueChangesTextSettersAlways) {
    TCountingBar b(nullptr);
    // Resets the counter, runs the action and returns how many Paint calls it caused. The
    // expectations depend on the order of the actions, because each one starts from the state the
    // previous one left.
    const auto paints = [&](auto Action) {
        b.Paints = 0;
        Action();
        return b.Paints;
    };
    // The default value is 10, so this call changes nothing and must not repaint.
    EXPECT_EQ(paints([&] { b.SetValue(10); }), 0);
    EXPECT_EQ(paints([&] { b.SetValue(11); }), 1);
    EXPECT_EQ(paints([&] { b.SetMax(100); }), 0);
    EXPECT_EQ(paints([&] { b.SetDirection(dirRightward); }), 0);
    EXPECT_EQ(paints([&] { b.SetDirection(dirUpward); }), 1);
    EXPECT_EQ(paints([&] { b.SetGridDist(5); }), 1);
    EXPECT_EQ(paints([&] { b.SetColorScheme(csBWG); }), 0);
    // The range 0 ... 100 is unchanged here, yet SetRange repaints once, unlike SetMax two steps
    // earlier.
    EXPECT_EQ(paints([&] { b.SetRange(0, 100); }), 1);
    EXPECT_EQ(paints([&] { b.SetColorMin(clBlue); }), 1);
    EXPECT_EQ(paints([&] { b.SetTextVisible(true); }), 1);
    EXPECT_EQ(paints([&] { b.SetTextAngle(0); }), 1);
    EXPECT_EQ(paints([&] { b.SetTextPosX(14); }), 1);
    EXPECT_EQ(paints([&] { b.SetTextDecPlaces(0); }), 1);
    // A single table entry changes without a repaint; it appears only on the next Paint.
    EXPECT_EQ(paints([&] { b.SetBarColorElem(5, clRed); }), 0);
}

TEST_F(ProgBarTest, SetRangeOrdersItsEnds) {
    TProgBar b(nullptr);
    // Reversed ends are swapped: (5, 1) is stored as Min 1, Max 5.
    b.SetRange(5, 1);
    EXPECT_EQ(b.GetMin(), 1.0);
    EXPECT_EQ(b.GetMax(), 5.0);
    b.SetRange(-2, 7);
    EXPECT_EQ(b.GetMin(), -2.0);
    EXPECT_EQ(b.GetMax(), 7.0);
}

TEST_F(ProgBarTest, BackgroundPictureLoadsOnlyFromAReadableFile) {
    const std::string dir = testing::TempDir();
    const std::string good = dir + "/progbar_back.bmp", bad = dir + "/progbar_bad.bmp";
    {
        // A 2 x 1 picture whose left pixel is lime and right pixel fuchsia, so stretching can be
        // told apart by halves.
        TBitmap pic(2, 1);
        pic.GetCanvas()->SetPixels(0, 0, clLime);
        pic.GetCanvas()->SetPixels(1, 0, clFuchsia);
        pic.SaveToFile(good);
        // A file that exists but holds no picture, to test the refused load.
        std::FILE* f = std::fopen(bad.c_str(), "wb");
        std::fputs("not a picture", f);
        std::fclose(f);
    }
    TProgBar b(nullptr);
    b.SetFrameStyleInner(fsNone);
    b.SetTextVisible(false);
    b.SetValue(0);
    b.SetBakGndFile(good);
    EXPECT_EQ(b.GetBackGroundImg(), good);
    // Stretched over the inner area (4, 4)-(296, 24): left half lime, right half fuchsia.
    EXPECT_EQ(Driver.Pixel(&b, 10, 14), clLime);
    EXPECT_EQ(Driver.Pixel(&b, 290, 14), clFuchsia);
    EXPECT_EQ(Driver.Pixel(&b, 2, 14), clSilver);

    // Neither an unreadable file nor a missing one replaces the name or the picture loaded before.
    for (const std::string& name : {bad, dir + "/no_such_file.bmp"}) {
        SCOPED_TRACE(name);
        b.SetBakGndFile(name);
        EXPECT_EQ(b.GetBackGroundImg(), good);
        EXPECT_EQ(Driver.Pixel(&b, 290, 14), clFuchsia);
    }
    // An empty name stops drawing the picture but keeps it.
    b.SetBackGroundImg("");
    EXPECT_EQ(b.GetBackGroundImg(), "");
    EXPECT_EQ(Driver.Pixel(&b, 290, 14), clSilver);
    // The 2-pixel bitmap is still held after the name is cleared.
    EXPECT_EQ(b.GetBackGroundBitmap()->GetWidth(), 2);
    // Removes the temporary files so repeated runs start clean.
    std::filesystem::remove(good);
    std::filesystem::remove(bad);
}

TEST_F(ProgBarTest, AssignCopiesTheWholeBar) {
    TProgBar a(nullptr), b(nullptr);
    a.SetRange(-50, 50);
    a.SetValue(20);
    a.SetDirection(dirLeftward);
    a.SetColorMin(clNavy);
    a.SetBarColorElem(700, clLime);
    a.SetShowColorGradient(true);
    a.SetColorMapMode(cgmMove);
    a.SetColorBackGnd(clCream);
    a.SetColorMargin(clTeal);
    a.SetColorGrid(clWhite);
    a.SetGridDist(7);
    a.SetMarginLeft(6);
    a.SetMarginBottom(2);
    a.SetFrameStyleOuter(fsEngraved);
    a.SetFrameStyleInner(fsSimple);
    a.SetColorScheme(csSystem);
    a.SetTextPosX(200);
    a.SetTextPosY(3);
    a.SetTextDecPlaces(2);
    a.SetTextAngle(45);
    a.SetTextAlignment(taRightJustify);
    // Counts calls of a handler that is set on a only. A positive count after Assign proves the
    // handler was copied and fired when b repainted.
    int shown = 0;
    a.OnShowValue = [&](TObject*, std::string&) { ++shown; };
    b.Assign(&a);
    EXPECT_EQ(b.GetMin(), -50.0);
    EXPECT_EQ(b.GetValue(), 20.0);
    EXPECT_EQ(b.GetDirection(), dirLeftward);
    EXPECT_EQ(b.GetBarColorElem(700), clLime);
    EXPECT_EQ(b.GetColorMapMode(), cgmMove);
    EXPECT_EQ(b.GetGridDist(), 7);
    EXPECT_EQ(b.GetMarginLeft(), 6);
    EXPECT_EQ(b.GetFrameStyleOuter(), fsEngraved);
    EXPECT_EQ(b.GetColorScheme(), csSystem);
    EXPECT_EQ(b.GetTextAngle(), 45);
    EXPECT_EQ(b.GetTextAlignment(), taRightJustify);
    EXPECT_GT(shown, 0); // the event came along and fired on b's repaint
    // The same picture, pixel for pixel.
    TBitmap pa, pb;
    // Repaints a so both surfaces show the finished state before the snapshots.
    a.Paint();
    Driver.Snapshot(&a, &pa);
    Driver.Snapshot(&b, &pb);
    ASSERT_EQ(pa.GetWidth(), pb.GetWidth());
    int differ = 0;
    for (int y = 0; y < pa.GetHeight(); ++y)
        for (int x = 0; x < pa.GetWidth(); ++x)
            differ += pa.GetCanvas()->GetPixels(x, y) != pb.GetCanvas()->GetPixels(x, y);
    EXPECT_EQ(differ, 0);
    // AssignTo goes the other way; other sources are refused by the inherited assignment.
    TProgBar c(nullptr);
    // Copies a into c, the reverse direction of Assign.
    a.AssignTo(&c);
    EXPECT_EQ(c.GetGridDist(), 7);
    TBitmap other;
    // A bitmap is not a bar, so Assign falls through to the inherited handling, which throws
    // EConvertError.
    EXPECT_THROW(b.Assign(&other), EConvertError);
}
