// TNumIO driven as a user would: typed keys accepted or taken back per format, range and separator
// mode, programmatic texts, the value accessors and the warning colours.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <qyx/QYX_NumIO.h>
#include <qyx/platform/Convert.h>
#include <qyx/platform/Forms.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

struct TSepScope {
    explicit TSepScope(char C) : FOld(DecimalSeparator) { DecimalSeparator = C; }
    ~TSepScope() { DecimalSeparator = FOld; }
    char FOld;
};

/// A shown form holding one focused TNumIO, counting OnChange.
class NumIOEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 100);
        nio = new TNumIO(form.get());
        nio->SetParent(form.get());
        nio->SetBounds(0, 0, 150, 21);
        form->Show();
        nio->SetFocus();
        nio->OnChange = [this](TObject*) { ++changes; };
        Driver.ProcessMessages();
    }
    /// Sets up format and range, empties the box and types Keys; returns the text.
    std::string Type(TInFormat F, double Low, double High, const std::string& Keys) {
        nio->SetInputFormat(F);
        nio->SetRangeLow(Low);
        nio->SetRangeHigh(High);
        nio->SetText("");
        changes = 0;
        Driver.TypeText(Keys);
        return nio->GetText();
    }

    TTestDriver Driver;
    std::unique_ptr<TForm> form;
    TNumIO* nio = nullptr;
    int changes = 0;
};

} // namespace

TEST_F(NumIOEditTest, DefaultsAndTheStartRangeOfZero) {
    TNumIO fresh(nullptr);
    EXPECT_EQ(fresh.GetInputFormat(), itDynamic);
    EXPECT_EQ(fresh.GetFixPointDecPlaces(), 2);
    EXPECT_EQ(fresh.GetDecPlaceSep(), dsSystem);
    EXPECT_EQ(fresh.GetRangeLow(), 0);
    EXPECT_EQ(fresh.GetRangeHigh(), 0);
    EXPECT_FALSE(fresh.GetBeep());
    EXPECT_EQ(fresh.GetText(), "");
    // Created in code only a typed 0 passes until the range is set.
    EXPECT_EQ(Type(itInt, 0, 0, "70"), "0");
    EXPECT_EQ(changes, 1);
}

TEST_F(NumIOEditTest, TypedTextsAreAcceptedOrTakenBackPerFormat) {
    struct Case {
        TInFormat Format;
        double Low, High;
        const char* Keys;
        const char* Text;
        int Changes;
    };
    const Case cases[] = {
        {itFloat, -100, 100, "12.5", "12.5", 4},
        {itFloat, -100, 100, "1x2", "12", 2},       // x does not read
        {itFloat, -100, 100, "1e5", "15", 2},       // no exponent in itFloat
        {itFloat, 0, 10, "12", "1", 1},             // 12 lies above the range
        {itFloat, 5, 10, "0", "0", 1},              // 0 passes outside the range
        {itExp, -1e9, 1e9, "1e-3", "1e-3", 4},      // "1e" and "1e-" read as 1
        {itExp, -1e9, 1e9, "1e99", "1e9", 3},       // 1e99 lies beyond the range
        {itInt, -1000, 1000, "-42.", "-42", 3},     // a lone "-" reads as 0
        {itHex, 0, 1e9, "1fg", "1f", 2},
        {itOct, 0, 1e9, "178", "17", 2},
        {itBin, 0, 1e9, "1021", "101", 3},
        {itDynamic, 0, 1e9, "$ff", "$ff", 3},
        {itDynamic, 0, 1e9, "%12", "%1", 2},
        {itDynamic, -100, 100, "12 ", "12", 2},     // no inner blank
        {itFixPoint, 0, 100, "3", "3.00", 1},       // rewritten with two decimals
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Type(c.Format, c.Low, c.High, c.Keys), c.Text) << c.Keys;
        EXPECT_EQ(changes, c.Changes) << c.Keys;
    }
}

TEST_F(NumIOEditTest, ATakenBackKeyRestoresTextAndCaretAndBeeps) {
    nio->SetBeep(true);
    EXPECT_EQ(Type(itFloat, -100, 100, "12.5"), "12.5");
    Driver.PressKey(VK_LEFT);
    Driver.PressKey(VK_LEFT); // caret between 2 and .
    const int beeps = Driver.BeepCount();
    Driver.TypeText("7"); // 127.5 lies above 100
    EXPECT_EQ(nio->GetText(), "12.5");
    EXPECT_EQ(nio->GetSelStart(), 2);
    EXPECT_EQ(Driver.BeepCount(), beeps + 1);
    EXPECT_EQ(changes, 4);
    // A refused deletion puts the caret back on its place too.
    Driver.PressKey(VK_BACK); // 1.5
    EXPECT_EQ(nio->GetText(), "1.5");
    nio->SetRangeLow(1);
    Driver.PressKey(VK_BACK); // ".5" reads 0.5, below 1 and not 0
    EXPECT_EQ(nio->GetText(), "1.5");
    EXPECT_EQ(nio->GetSelStart(), 1);
    EXPECT_EQ(Driver.BeepCount(), beeps + 2);
    // Without Beep nothing sounds.
    nio->SetBeep(false);
    Driver.TypeText("x");
    EXPECT_EQ(Driver.BeepCount(), beeps + 2);
}

TEST_F(NumIOEditTest, FixPointTypingRoundsAwaySurplusDecimals) {
    EXPECT_EQ(Type(itFixPoint, 0, 100, "12"), "12.00");
    // Past the point a typed digit makes three decimals, rounded back to two.
    Driver.PressKey(VK_RIGHT);
    Driver.TypeText("7");
    EXPECT_EQ(nio->GetText(), "12.70");
    Driver.TypeText("5");
    EXPECT_EQ(nio->GetText(), "12.75");
    EXPECT_DOUBLE_EQ(nio->GetLabValue(), 12.75);
}

TEST_F(NumIOEditTest, ProgrammaticTextIsNotCheckedAndBecomesTheFallback) {
    nio->SetInputFormat(itInt);
    nio->SetRangeLow(0);
    nio->SetRangeHigh(10);
    changes = 0;
    nio->SetText("500"); // outside the range, still taken as set
    EXPECT_EQ(nio->GetText(), "500");
    EXPECT_EQ(changes, 1);
    nio->SetSelStart(3);
    Driver.TypeText("1");
    EXPECT_EQ(nio->GetText(), "500");
    EXPECT_EQ(changes, 1);
    // Value accessors write in the format without checking.
    nio->SetLabValue(255);
    EXPECT_EQ(nio->GetText(), "255");
    nio->SetInputFormat(itFloat); // checks again: 255 is refused and nothing is left to return to
    EXPECT_EQ(nio->GetText(), "");
    nio->SetRangeHigh(1000);
    nio->SetLabValue(2.5);
    EXPECT_EQ(nio->GetText(), "2.50000000");
    EXPECT_DOUBLE_EQ(nio->GetLabValue(), 2.5);
    nio->SetInputFormat(itHex);
    nio->SetLabValue(255);
    EXPECT_EQ(nio->GetText(), "000000FF");
    EXPECT_DOUBLE_EQ(nio->GetLabValue(), 255);
}

TEST_F(NumIOEditTest, RangeSettersSwapBoundsGivenOnTheWrongSide) {
    nio->SetRangeLow(-5);
    nio->SetRangeHigh(5);
    nio->SetRangeLow(8); // not below 5: the old high becomes the low
    EXPECT_EQ(nio->GetRangeLow(), 5);
    EXPECT_EQ(nio->GetRangeHigh(), 8);
    nio->SetRangeHigh(2); // not above 5: the old low becomes the high
    EXPECT_EQ(nio->GetRangeLow(), 2);
    EXPECT_EQ(nio->GetRangeHigh(), 5);
    nio->SetFixPointDecPlaces(0);
    EXPECT_EQ(nio->GetFixPointDecPlaces(), 1);
    nio->SetFixPointDecPlaces(12);
    EXPECT_EQ(nio->GetFixPointDecPlaces(), 8);
}

TEST_F(NumIOEditTest, SeparatorModesWithACommaSystemSeparator) {
    TSepScope comma(',');
    nio->SetDecPlaceSep(dsSystem);
    EXPECT_EQ(Type(itFloat, -100, 100, "2,5"), "2,5");
    EXPECT_DOUBLE_EQ(nio->GetLabValue(), 2.5); // a comma value reads as such, not as 0
    EXPECT_EQ(Type(itFloat, -100, 100, "2.5"), "25");
    nio->SetText("3,");
    EXPECT_DOUBLE_EQ(nio->GetLabValue(), 3);
    // Texts the field writes itself carry the comma, so that they read back and typing goes on.
    EXPECT_EQ(Type(itFixPoint, 0, 100, "9"), "9,00");
    nio->SetLabValue(2.5);
    EXPECT_EQ(nio->GetText(), "2,50");
    EXPECT_DOUBLE_EQ(nio->GetLabValue(), 2.5);
    nio->SetInputFormat(itFloat);
    nio->SetDecPlaceSep(dsDot);
    EXPECT_EQ(Type(itFloat, -100, 100, "2,5"), "25");
    // In dot mode a "," set in code stands for the point.
    nio->SetText("2,25");
    EXPECT_DOUBLE_EQ(nio->GetLabValue(), 2.25);
    nio->SetDecPlaceSep(dsBoth);
    EXPECT_EQ(Type(itFloat, -100, 100, "1,5"), "1,5");
    EXPECT_EQ(Type(itFloat, -100, 100, "1.5"), "1.5");
    EXPECT_DOUBLE_EQ(nio->GetLabValue(), 1.5);
    // The self-drawn field's validators read dsSystem the other way round: with ";" as the system
    // separator conversions of this field use dot mode, the validators comma mode.
    TSepScope odd(';');
    EXPECT_EQ(ConversionSepMode(dsSystem), nsDot);
    EXPECT_EQ(ValidationSepMode(dsSystem), nsComma);
}

TEST_F(NumIOEditTest, ValuesOutsideTheRangeShowTheWarningColours) {
    nio->SetInputFormat(itFloat);
    nio->SetRangeLow(0);
    nio->SetRangeHigh(10);
    nio->SetText("5");
    nio->Repaint();
    EXPECT_FALSE(nio->GetOutOfRange());
    EXPECT_EQ(Driver.Pixel(nio, 140, 10), clWhite);
    nio->SetLabValue(50);
    nio->Repaint();
    EXPECT_TRUE(nio->GetOutOfRange());
    EXPECT_EQ(Driver.Pixel(nio, 140, 10), TColor(0x88FFF0));
    int warnText = 0;
    for (int x = 2; x < 60; ++x)
        for (int y = 2; y < 19; ++y) warnText += Driver.Pixel(nio, x, y) == clRed ? 1 : 0;
    EXPECT_GT(warnText, 5);
    nio->SetEnabled(false);
    nio->Repaint();
    EXPECT_NE(Driver.Pixel(nio, 140, 10), TColor(0x88FFF0));
}

TEST_F(NumIOEditTest, AssignCopiesFormatRangeSeparatorAndBeep) {
    TNumIO other(nullptr);
    other.SetInputFormat(itHex);
    other.SetRangeHigh(99);
    other.SetRangeLow(1);
    other.SetDecPlaceSep(dsComma);
    other.SetBeep(true);
    nio->Assign(&other);
    EXPECT_EQ(nio->GetInputFormat(), itHex);
    EXPECT_EQ(nio->GetRangeLow(), 1);
    EXPECT_EQ(nio->GetRangeHigh(), 99);
    EXPECT_EQ(nio->GetDecPlaceSep(), dsComma);
    EXPECT_TRUE(nio->GetBeep());
}
