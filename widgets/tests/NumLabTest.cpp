// TNumLab: defaults, the number's text for every display type, limits of the settings, when setters
// repaint, the mouse area and copying between labels.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <qyx/QYX_NumLab.h>
#include <qyx/platform/Convert.h>
#include <qyx/platform/DateTime.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

// Counts each call of Paint before handing on to the base class, so a test can tell whether a
// setter repainted at once. The test zeroes Paints before each action.
class TCountingLab : public TNumLab {
public:
    using TNumLab::TNumLab;
    int Paints = 0;
    void Paint() override {
        ++Paints;
        TNumLab::Paint();
    }
};

// The driver supplies ProcessMessages for posted repaints and MouseMove for synthetic mouse input.
class NumLabTest : public ::testing::Test {
protected:
    TTestDriver Driver;
};

} // namespace

// A fresh label is 160 by 28 with the value box at LeftSpace 35 and LabelWidth 80; the value 0 in
// dtFixP with precision 2 gives the text "0.00".
TEST_F(NumLabTest, Defaults) {
    TNumLab n(nullptr);
    EXPECT_EQ(n.GetWidth(), 160);
    EXPECT_EQ(n.GetHeight(), 28);
    EXPECT_EQ(n.GetValue(), 0.0);
    EXPECT_EQ(n.GetDisplayType(), dtFixP);
    EXPECT_EQ(n.GetPrecision(), 2);
    EXPECT_FALSE(n.GetComma());
    EXPECT_FALSE(n.GetForcePlusSign());
    EXPECT_FALSE(n.GetEmpty());
    EXPECT_EQ(n.GetDTFormat(), "mmm-dd, yyyy");
    EXPECT_EQ(n.GetStateText(), "undefined");
    EXPECT_EQ(n.GetOverflowIndicator(), "*********");
    EXPECT_EQ(n.GetLeftText(), "");
    EXPECT_EQ(n.GetRightText(), "");
    EXPECT_EQ(n.GetLeftSpace(), 35);
    EXPECT_EQ(n.GetLabelWidth(), 80);
    EXPECT_EQ(n.GetAlignment(), taCenter);
    EXPECT_EQ(n.GetLeftTextAlignment(), taRightJustify);
    EXPECT_EQ(n.GetRightTextAlignment(), taLeftJustify);
    EXPECT_EQ(n.GetColorLabBakG(), clBtnFace);
    EXPECT_EQ(n.GetColorLabText(), clBlack);
    EXPECT_EQ(n.GetColorOutBakG(), clBtnFace);
    EXPECT_EQ(n.GetColorOutText(), clBlack);
    EXPECT_EQ(n.GetFrameStyle(), fsLowered);
    EXPECT_EQ(n.GetColorScheme(), csBWG);
    EXPECT_FALSE(n.GetTransparent());
    EXPECT_EQ(n.GetMouseArea(), -1);
    EXPECT_EQ(n.ValueText(), "0.00");
}

TEST_F(NumLabTest, TextOfEveryDisplayType) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const std::string deg = "\xB0";
    const struct {
        TDisplay Type;
        double Value;
        int Precision;
        bool Comma, Plus;
        std::string Text;
    } cases[] = {
        {dtFixP, 12.5, 2, false, false, "12.50"},
        {dtFixP, 12.5, 2, true, false, "12,50"},
        {dtFixP, 0, 2, false, true, "0.00"}, // no sign for zero
        {dtFixP, -1.005, 1, false, true, "-1.0"},
        {dtFloat, 1234.5678, 6, false, false, "1234.57"},
        {dtFloat, 1234.5678, 3, true, false, "1,23E+003"},
        {dtFloat, 0.5, 0, false, true, "+0.5"},
        {dtExp, 12.5, 2, false, false, "1.2E+001"},
        {dtInt, 3, 2, false, true, "+3"},
        {dtInt, 2.5, 2, false, false, "2"},
        {dtInt, 3.5, 2, false, false, "4"},
        {dtInt, -2.5, 2, false, false, "-2"},
        {dtInt, 0, 2, false, false, "0"},
        {dtInt, 1e300, 0, false, false, "9223372036854775807"},
        {dtInt, nan, 0, false, false, "NAN"},
        {dtZeroInt, 42, 5, false, false, "00042"},
        {dtZeroInt, -42, 5, false, true, "-00042"},
        {dtHex, 255, 0, false, true, "FF"}, // no plus sign for hexadecimal
        {dtHex, 255, 4, false, false, "00FF"},
        {dtHex, -255.4, 0, false, false, "-FF"},
        {dtHex, inf, 0, false, false, "INF"},
        {dtBin, 5, 8, false, true, "00000101"},
        {dtOct, 8, 0, false, true, "+10"},
        {dtDeg, 12.5, 2, true, false, "12,50" + deg},
        {dtDegMin, 12.5, 2, false, false, "12" + deg + "30.00'"},
        {dtDegMin, -0.9999999, 2, false, false, "-1" + deg + "00.00'"}, // the carry reaches the degrees
        {dtDegMin, -0.0000001, 0, false, false, "0" + deg + "00'"},
        {dtDegMinSec, 12 + 30 / 60.0 + 15 / 3600.0, 0, false, true, "+12" + deg + "30'15\""},
        {dtDegMinSec, 48.8583, 1, true, false, "48" + deg + "51'29,9\""},
        {dtDegMinSec, -inf, 1, false, false, "-INF"},
        {dtDegMin, 1e300, 15, false, false, Format("%.0f", {1e300}) + deg},
        {dtState, 3.5, 2, true, true, "undefined"},
    };
    // One label serves every case. Each pass sets all five settings, so no case inherits a setting
    // from the one before it.
    TNumLab n(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << int(c.Type) << ", value " << c.Value << " -> " << c.Text);
        n.SetDisplayType(c.Type);
        n.SetValue(c.Value);
        n.SetPrecision(c.Precision);
        n.SetComma(c.Comma);
        n.SetForcePlusSign(c.Plus);
        EXPECT_EQ(n.ValueText(), c.Text);
    }
}

// Only Comma chooses the separator shown. The global DecimalSeparator is set both ways and
// restored afterwards. Because EXPECT failures do not end the test, the restore still runs.
TEST_F(NumLabTest, ShownSeparatorDoesNotDependOnTheProcessSetting) {
    TNumLab n(nullptr);
    n.SetValue(12.5);
    const char saved = DecimalSeparator;
    for (char sep : {'.', ','}) {
        SCOPED_TRACE(sep);
        DecimalSeparator = sep;
        n.SetComma(false);
        EXPECT_EQ(n.ValueText(), "12.50");
        n.SetComma(true);
        EXPECT_EQ(n.ValueText(), "12,50");
    }
    DecimalSeparator = saved;
}

// EncodeDate plus 0.5 is noon, so "hh:nn" prints 12:00. Comma is on, yet the comma inside "mmm-dd,
// yyyy" stays as written. For NaN and ±1e300 the test checks only that no exception escapes, not
// the text.
TEST_F(NumLabTest, DateTimeUsesItsFormatAndKeepsItsPunctuation) {
    TNumLab n(nullptr);
    n.SetDisplayType(dtDateTime);
    n.SetValue(EncodeDate(2024, 3, 5) + 0.5);
    n.SetComma(true);
    EXPECT_EQ(n.ValueText(), "Mar-05, 2024");
    n.SetDTFormat("yyyy-mm-dd hh:nn");
    EXPECT_EQ(n.ValueText(), "2024-03-05 12:00");
    for (double v : {std::nan(""), 1e300, -1e300}) {
        SCOPED_TRACE(v);
        n.SetValue(v);
        EXPECT_NO_THROW(n.ValueText());
    }
}

// A precision above 15 clamps to 15, and a negative one is ignored and keeps the last value.
// LeftSpace clamps to the width of 160, and a negative value is ignored. A negative LabelWidth
// keeps 80, and an unknown display type keeps dtFixP.
TEST_F(NumLabTest, SettingsAreLimitedOrIgnored) {
    TNumLab n(nullptr);
    n.SetPrecision(20);
    EXPECT_EQ(n.GetPrecision(), 15);
    n.SetPrecision(-1);
    EXPECT_EQ(n.GetPrecision(), 15);
    n.SetPrecision(0);
    EXPECT_EQ(n.GetPrecision(), 0);
    n.SetLeftSpace(500);
    EXPECT_EQ(n.GetLeftSpace(), 160);
    n.SetLeftSpace(-4);
    EXPECT_EQ(n.GetLeftSpace(), 160);
    n.SetLeftSpace(0);
    EXPECT_EQ(n.GetLeftSpace(), 0);
    n.SetLabelWidth(-10);
    EXPECT_EQ(n.GetLabelWidth(), 80);
    n.SetDisplayType(TDisplay(40));
    EXPECT_EQ(n.GetDisplayType(), dtFixP);
}

// The calls are made in sequence, so each expected count depends on the state the earlier calls
// left. SetPrecision(30) clamps to 15 and repaints once. SetPrecision(99) clamps to 15 again,
// which is no change and no paint. LeftSpace 35 and fsLowered equal the current values, so they
// paint nothing.
TEST_F(NumLabTest, SettersRepaintOnlyOnAChange) {
    TCountingLab n(nullptr);
    const auto paints = [&](auto Action) {
        n.Paints = 0;
        Action();
        return n.Paints;
    };
    EXPECT_EQ(paints([&] { n.SetValue(0.0); }), 0);
    EXPECT_EQ(paints([&] { n.SetValue(1.0); }), 1);
    EXPECT_EQ(paints([&] { n.SetPrecision(2); }), 0);
    EXPECT_EQ(paints([&] { n.SetPrecision(30); }), 1);
    EXPECT_EQ(paints([&] { n.SetPrecision(99); }), 0); // 15 again
    EXPECT_EQ(paints([&] { n.SetLeftSpace(35); }), 0);
    EXPECT_EQ(paints([&] { n.SetLeftText("U"); }), 1);
    EXPECT_EQ(paints([&] { n.SetLeftText("U"); }), 0);
    EXPECT_EQ(paints([&] { n.SetLeftText("u"); }), 1); // texts compare case-sensitively
    EXPECT_EQ(paints([&] { n.SetColorScheme(csSystem); }), 1);
    EXPECT_EQ(paints([&] { n.SetFrameStyle(fsLowered); }), 0);
    // While transparent, changes go through the loop so that the parent is painted below.
    n.SetTransparent(true);
    // While the label is transparent, the setter does not paint at once. The one paint arrives
    // only when the queued messages are processed.
    EXPECT_EQ(paints([&] { n.SetValue(2.0); }), 0);
    Driver.ProcessMessages();
    EXPECT_EQ(n.Paints, 1);
}

// seen starts at -5, so a handler that never ran would show. With LeftSpace 35 and LabelWidth 80,
// x 0 to 35 is area 0, 36 to 115 (35 + 80) is the box, area 1, and 116 onward is area 2. Because
// the handler reads GetMouseArea, the test proves the area is stored before OnMouseMove is called.
TEST_F(NumLabTest, MouseMovesRecordTheAreaBeforeOnMouseMove) {
    TNumLab n(nullptr);
    int seen = -5;
    n.OnMouseMove = [&](TObject*, TShiftState, int, int) { seen = n.GetMouseArea(); };
    const struct { int X, Area; } cases[] = {{0, 0}, {35, 0}, {36, 1}, {115, 1}, {116, 2}, {159, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.X);
        Driver.MouseMove(&n, c.X, 10);
        EXPECT_EQ(n.GetMouseArea(), c.Area);
        EXPECT_EQ(seen, c.Area);
    }
}

// Every setting on a differs from b's defaults, so a copied value can be told apart from an
// untouched one.
TEST_F(NumLabTest, AssignCopiesTheLabelButNotTheNumberFormatDetails) {
    TNumLab a(nullptr), b(nullptr);
    a.SetLeftSpace(20);
    a.SetLabelWidth(60);
    a.SetEmpty(true);
    a.SetPrecision(4);
    a.SetLeftText("T");
    a.SetRightText("K");
    a.SetFrameStyle(fsEngraved);
    a.SetAlignment(taLeftJustify);
    a.SetLeftTextAlignment(taCenter);
    a.SetRightTextAlignment(taRightJustify);
    a.SetOverflowIndicator("#");
    a.SetValue(273.15);
    a.SetStateText("off");
    a.SetColorLabBakG(clCream);
    a.SetColorLabText(clNavy);
    a.SetColorOutBakG(clWhite);
    a.SetColorOutText(clGray);
    a.SetColorScheme(csSystem);
    a.SetDisplayType(dtExp);
    a.SetTransparent(true);
    a.SetComma(true);
    a.SetForcePlusSign(true);
    a.SetDTFormat("yyyy");
    a.OnBeforeDisplay = [](TObject*, std::string&) {};
    b.Assign(&a);
    EXPECT_EQ(b.GetLeftSpace(), 20);
    EXPECT_EQ(b.GetLabelWidth(), 60);
    EXPECT_TRUE(b.GetEmpty());
    EXPECT_EQ(b.GetPrecision(), 4);
    EXPECT_EQ(b.GetLeftText(), "T");
    EXPECT_EQ(b.GetRightText(), "K");
    EXPECT_EQ(b.GetFrameStyle(), fsEngraved);
    EXPECT_EQ(b.GetAlignment(), taLeftJustify);
    EXPECT_EQ(b.GetLeftTextAlignment(), taCenter);
    EXPECT_EQ(b.GetRightTextAlignment(), taRightJustify);
    EXPECT_EQ(b.GetOverflowIndicator(), "#");
    EXPECT_EQ(b.GetValue(), 273.15);
    EXPECT_EQ(b.GetStateText(), "off");
    EXPECT_EQ(b.GetColorLabBakG(), clCream);
    EXPECT_EQ(b.GetColorLabText(), clNavy);
    EXPECT_EQ(b.GetColorOutBakG(), clWhite);
    EXPECT_EQ(b.GetColorOutText(), clGray);
    EXPECT_EQ(b.GetColorScheme(), csSystem);
    EXPECT_EQ(b.GetDisplayType(), dtExp);
    // Copying Transparent also clears csOpaque on b, the same as calling SetTransparent.
    EXPECT_TRUE(b.GetTransparent());
    EXPECT_FALSE(b.GetControlStyle().Contains(csOpaque));
    // Not copied.
    EXPECT_FALSE(b.GetComma());
    EXPECT_FALSE(b.GetForcePlusSign());
    EXPECT_EQ(b.GetDTFormat(), "mmm-dd, yyyy");
    EXPECT_FALSE(bool(b.OnBeforeDisplay));
    // AssignTo goes the other way; other sources are refused by the inherited assignment.
    TNumLab c(nullptr);
    // AssignTo copies from a into c, the reverse direction of Assign, so c's LabelWidth becomes
    // 60.
    a.AssignTo(&c);
    EXPECT_EQ(c.GetLabelWidth(), 60);
    TBitmap other;
    // A TBitmap is not a TNumLab, so Assign falls through to the inherited assignment, which
    // throws EConvertError.
    EXPECT_THROW(b.Assign(&other), EConvertError);
}
