// The date/time picker: the text shown for display formats, editing by field with digits and
// Up/Down, OnChange counts, the look, and the month calendar in its drop-down window opened, used and
// closed by keys and mouse.
#include "StdTestSupport.h"

#include <qyx/platform/Buttons.h>
#include <qyx/platform/ComCtrls.h>
#include <qyx/platform/ComboBox.h>
#include <qyx/platform/DateTime.h>

using namespace qyx;
using namespace qyx::test;

namespace {

constexpr uint16_t VK_F4 = VK_F1 + 3;

std::string Iso(TDateTime DT) {
    return FormatDateTime("yyyy-mm-dd hh:nn:ss", DT);
}

class PickerTest : public UiTest {
protected:
    void SetUp() override {
        form = ShownForm(400, 300);
        picker = new TDateTimePicker(form.get());
        picker->SetParent(form.get());
        picker->SetBounds(10, 10, 160, 21);
        picker->SetDateTime(EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
        picker->OnChange = [this](TObject*) { log.push_back(Iso(picker->GetDateTime())); };
        picker->SetFocus();
    }
    void Type(const std::string& Keys) {
        for (char c : Keys) Driver.TypeChar(c);
    }
    TDropDownWindow* Window() const { return picker->GetCalendarWindow(); }
    TMonthCalendar* Calendar() const { return picker->GetCalendar(); }
    /// Clicks the middle of a day's cell in the open calendar.
    void ClickDay(TDateTime Day) {
        const TRect r = Calendar()->DayRect(Day);
        ASSERT_FALSE(r.IsEmpty());
        Driver.Click(Calendar(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    std::unique_ptr<TForm> form;
    TDateTimePicker* picker = nullptr;
    TLog log;
};

TEST_F(PickerTest, DisplayIsTheFormattersTextForEachFormat) {
    const TDateTime v = EncodeDateTime(2024, 2, 29, 15, 7, 9, 250);
    picker->SetDateTime(v);
    struct Case {
        TDateTimeKind Kind;
        const char* Format;
        int Fields;
    };
    const Case cases[] = {
        {dtkDate, "", 3},                        // ShortDateFormat
        {dtkTime, "", 3},                        // LongTimeFormat
        {dtkDate, "dd.mm.yyyy", 3},
        {dtkDate, "d mmm yy", 3},
        {dtkDate, "dddd, mmmm d, yyyy", 4},
        {dtkTime, "h:mm am/pm", 3},              // m after h is minutes; 12-hour clock
        {dtkTime, "hh:nn:ss.zzz", 4},
        {dtkDate, "c", 6},                       // short date and long time
        {dtkDate, "'Day' d 'of' mmmm, \"yy\"", 2}, // quoted text is fixed
        {dtkDate, "ddddd t", 5},                 // nested formats
        {dtkDate, "yyyy/mm/dd hh:mm a/p", 6},
        {dtkDate, "'Q'q-e y", 1},                 // plain characters are copied
    };
    for (const Case& c : cases) {
        picker->SetKind(c.Kind);
        picker->SetFormat(c.Format);
        const std::string effective = *c.Format != 0 ? c.Format : c.Kind == dtkDate ? ShortDateFormat : LongTimeFormat;
        EXPECT_EQ(picker->GetDisplayText(), FormatDateTime(effective, v)) << c.Format;
        EXPECT_EQ(picker->GetFieldCount(), c.Fields) << c.Format;
    }
    // Field ranges cover the fields' texts in the text shown.
    picker->SetFormat("d mmm yyyy");
    EXPECT_EQ(picker->GetDisplayText(), "29 Feb 2024");
    EXPECT_EQ(picker->GetFieldRange(0), (std::pair{0, 2}));
    EXPECT_EQ(picker->GetFieldRange(1), (std::pair{3, 6}));
    EXPECT_EQ(picker->GetFieldRange(2), (std::pair{7, 11}));
    // Values in code fire nothing; impossible values are ignored.
    picker->SetDate(EncodeDate(2001, 1, 2));
    picker->SetTime(EncodeTime(3, 4, 5, 0));
    picker->SetDateTime(1e12);
    EXPECT_EQ(Iso(picker->GetDateTime()), "2001-01-02 03:04:05");
    EXPECT_TRUE(log.empty());
}

TEST_F(PickerTest, DigitsFillTheFieldAndMoveOn) {
    picker->SetFormat("dd.mm.yyyy");
    ASSERT_EQ(picker->GetSelectedField(), 0);
    Type("17");
    EXPECT_EQ(picker->GetSelectedField(), 1); // two digits fill a day
    Type("3");                                 // no month 3x: done at once
    EXPECT_EQ(picker->GetSelectedField(), 2);
    Type("2025");
    EXPECT_EQ(picker->GetDisplayText(), "17.03.2025");
    EXPECT_EQ(Iso(picker->GetDateTime()), "2025-03-17 14:07:09"); // the time is kept
    // One change per digit that changed the value (the month was already 3; the year is the number
    // typed so far).
    EXPECT_EQ(log, (TLog{"2024-03-01 14:07:09", "2024-03-17 14:07:09", "0002-03-17 14:07:09", "0020-03-17 14:07:09",
                         "0202-03-17 14:07:09", "2025-03-17 14:07:09"}));
    log.clear();
    // A separator moves on; a zero waits for the next digit; a day beyond the month's end is clamped.
    picker->SetSelectedField(0);
    Type("31.0");
    EXPECT_EQ(picker->GetSelectedField(), 1);
    EXPECT_TRUE(log.size() == 2u); // 3, 31
    Type("2");
    EXPECT_EQ(picker->GetDisplayText(), "28.02.2025");
    // OnKeyPress sees the characters first: it may change one or swallow it.
    picker->OnKeyPress = [](TObject*, char& Key) {
        if (Key == '1') Key = '0';
        if (Key == '9') Key = 0;
    };
    picker->SetSelectedField(1);
    Type("9"); // swallowed
    Type("1"); // typed as 0
    Type("4");
    EXPECT_EQ(picker->GetDisplayText(), "28.04.2025");
    picker->OnKeyPress = nullptr;
    picker->SetSelectedField(0);
    Type("1.3.");
    EXPECT_EQ(picker->GetSelectedField(), 2); // the second separator came after a completed field
    EXPECT_EQ(picker->GetDisplayText(), "01.03.2025");
}

TEST_F(PickerTest, UpDownStepTheSelectedFieldWithinItsRange) {
    picker->SetFormat("yyyy-mm-dd hh:nn am/pm");
    picker->SetDateTime(EncodeDateTime(2024, 12, 31, 23, 59, 0, 0));
    struct Step {
        int Field;
        uint16_t Key;
        const char* After;
    };
    const Step steps[] = {
        {1, VK_UP, "2024-01-31 23:59:00"},   // December + 1: January of the same year
        {1, VK_UP, "2024-02-29 23:59:00"},   // the day is clamped to the month
        {0, VK_UP, "2025-02-28 23:59:00"},   // 29 February into a common year
        {2, VK_UP, "2025-02-01 23:59:00"},   // the last day + 1: the first of the same month
        {2, VK_DOWN, "2025-02-28 23:59:00"},
        {3, VK_UP, "2025-02-28 00:59:00"},   // 23 h + 1: 0 h of the same day
        {4, VK_UP, "2025-02-28 00:00:00"},
        {5, VK_UP, "2025-02-28 12:00:00"},   // am/pm toggles
        {0, VK_DOWN, "2024-02-28 12:00:00"},
    };
    for (const Step& s : steps) {
        picker->SetSelectedField(s.Field);
        Driver.PressKey(s.Key);
        EXPECT_EQ(Iso(picker->GetDateTime()), s.After) << s.Field;
    }
    EXPECT_EQ(log.size(), std::size(steps));
    // Left/Right move between fields and stop at the ends; 'a' and 'p' set the am/pm field.
    picker->SetSelectedField(0);
    Driver.PressKey(VK_LEFT);
    EXPECT_EQ(picker->GetSelectedField(), 0);
    for (int i = 0; i < 9; ++i) Driver.PressKey(VK_RIGHT);
    EXPECT_EQ(picker->GetSelectedField(), 5);
    Type("a");
    EXPECT_EQ(Iso(picker->GetDateTime()), "2024-02-28 00:00:00");
    Type("a");
    EXPECT_EQ(log.size(), std::size(steps) + 1);
    // 12-hour digits: 12 is noon or midnight within the current half.
    Driver.PressKey(VK_HOME);
    Driver.PressKey(VK_RIGHT);
    Driver.PressKey(VK_RIGHT);
    Driver.PressKey(VK_RIGHT);
    Type("12");
    EXPECT_EQ(Iso(picker->GetDateTime()), "2024-02-28 00:00:00");
    Driver.PressKey(VK_END);
    Type("p");
    EXPECT_EQ(picker->GetDisplayText(), "2024-02-28 12:00 pm");
}

TEST_F(PickerTest, LookFrameFieldHighlightColourAndButton) {
    auto* combo = new TComboBox(form.get());
    combo->SetParent(form.get());
    combo->SetBounds(10, 60, 160, 21);
    picker->SetHeight(combo->GetHeight());
    picker->SetFormat("dd.mm.yyyy");
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(picker, 0, 0), ColorToRGB(clBtnShadow)); // sunken frame
    EXPECT_EQ(Driver.Pixel(picker, 159, picker->GetHeight() - 1), ColorToRGB(clBtnHighlight));
    const TRect day = picker->GetFieldRect(0), month = picker->GetFieldRect(1);
    EXPECT_GT(CountPixels(Driver, picker, day, clHighlight), day.Width() * day.Height() / 2);
    EXPECT_EQ(CountPixels(Driver, picker, month, clHighlight), 0);
    Driver.PressKey(VK_RIGHT);
    Driver.ProcessMessages();
    EXPECT_EQ(CountPixels(Driver, picker, day, clHighlight), 0);
    EXPECT_GT(CountPixels(Driver, picker, month, clHighlight), 0);
    // The button matches a combo box's of the same size, pixel for pixel.
    const TRect b = picker->ButtonRect();
    for (int y = b.Top; y < b.Bottom; ++y)
        for (int x = b.Left; x < b.Right; ++x) ASSERT_EQ(Driver.Pixel(picker, x, y), Driver.Pixel(combo, x, y)) << x << "," << y;
    // Disabled (read-only cells): given colours, grey text, no highlight; keys and clicks do nothing.
    picker->SetEnabled(false);
    picker->SetColor(TColor(0xE0E0E0));
    picker->GetFont()->SetColor(TColor(0x808080));
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(picker, picker->GetFieldRect(2).Right + 4, 10), 0xE0E0E0);
    EXPECT_EQ(CountPixels(Driver, picker, picker->GetFieldRect(1), clHighlight), 0);
    EXPECT_GT(CountPixels(Driver, picker, picker->GetFieldRect(0), clGrayText), 0);
    Driver.Click(picker, b.Left + 4, 10);
    EXPECT_FALSE(picker->GetDroppedDown());
    // Enabled again with a font colour: the text takes it.
    picker->SetEnabled(true);
    Driver.ProcessMessages();
    EXPECT_GT(CountPixels(Driver, picker, picker->GetFieldRect(2), TColor(0x808080)), 0);
}

TEST_F(PickerTest, CalendarByKeyboardChoosesWithEnterAndClosesWithEscape) {
    Driver.PressKey(VK_F4);
    ASSERT_TRUE(picker->GetDroppedDown());
    EXPECT_EQ(TDropDownWindow::OpenWindow(), Window());
    EXPECT_EQ(Window()->GetParent(), nullptr);
    EXPECT_EQ(Window()->GetLeft(), picker->ClientToScreen({0, 0}).x);
    EXPECT_EQ(Window()->GetTop(), picker->ClientToScreen({0, picker->GetHeight()}).y);
    EXPECT_TRUE(picker->Focused());
    EXPECT_EQ(Calendar()->GetDate(), EncodeDate(2024, 3, 5));
    Driver.ProcessMessages();
    const TRect cell = Calendar()->DayRect(EncodeDate(2024, 3, 5));
    EXPECT_EQ(Driver.Pixel(Calendar(), cell.Left + 2, cell.Top + 1), ColorToRGB(clHighlight));
    EXPECT_EQ(Driver.Pixel(Window(), 0, 0), 0); // black border
    // Arrows move the calendar's day only; Enter chooses it, keeping the time, and closes.
    Driver.PressKey(VK_RIGHT);
    Driver.PressKey(VK_DOWN);
    Driver.PressKey(VK_NEXT); // a month on
    EXPECT_EQ(Calendar()->GetDate(), EncodeDate(2024, 4, 13));
    EXPECT_EQ(Calendar()->GetViewMonth(), 4);
    EXPECT_TRUE(log.empty());
    Driver.PressKey(VK_RETURN);
    EXPECT_FALSE(picker->GetDroppedDown());
    EXPECT_FALSE(Window()->GetVisible());
    EXPECT_EQ(log, (TLog{"2024-04-13 14:07:09"}));
    // Alt+Down opens, Escape closes without a choice; Enter on the day already chosen fires nothing.
    Driver.PressKey(VK_DOWN, {ssAlt});
    ASSERT_TRUE(picker->GetDroppedDown());
    Driver.PressKey(VK_LEFT);
    Driver.PressKey(VK_ESCAPE);
    EXPECT_FALSE(picker->GetDroppedDown());
    Driver.PressKey(VK_F4);
    Driver.PressKey(VK_RETURN);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(picker->GetDate(), EncodeDate(2024, 4, 13));
    // Month ends: End, then a day on, crosses into the next month and year.
    picker->SetDate(EncodeDate(2024, 12, 20));
    Driver.PressKey(VK_F4);
    Driver.PressKey(VK_END);
    Driver.PressKey(VK_RIGHT);
    EXPECT_EQ(Calendar()->GetDate(), EncodeDate(2025, 1, 1));
    EXPECT_EQ(Calendar()->GetViewYear(), 2025);
    Driver.PressKey(VK_F4); // closes without choosing
    EXPECT_EQ(picker->GetDate(), EncodeDate(2024, 12, 20));
    // A time picker has no calendar.
    picker->SetKind(dtkTime);
    Driver.PressKey(VK_F4);
    EXPECT_FALSE(picker->GetDroppedDown());
}

TEST_F(PickerTest, CalendarByMouseChoosesADayAndClosesOnAPressOutside) {
    const TRect b = picker->ButtonRect();
    Driver.Click(picker, b.Left + 8, 10);
    ASSERT_TRUE(picker->GetDroppedDown());
    // The title arrows change the month shown, not the date.
    const TRect next = Calendar()->NextButtonRect();
    Driver.Click(Calendar(), next.Left + 3, next.Top + 3);
    EXPECT_EQ(Calendar()->GetViewMonth(), 4);
    EXPECT_EQ(Calendar()->GetDate(), EncodeDate(2024, 3, 5));
    ASSERT_TRUE(picker->GetDroppedDown());
    Driver.ProcessMessages();
    // Dates of the neighbouring months are grey.
    const TRect lastOfMarch = Calendar()->DayRect(EncodeDate(2024, 3, 31));
    EXPECT_GT(CountPixels(Driver, Calendar(), lastOfMarch, clGrayText), 0);
    ClickDay(EncodeDate(2024, 4, 18));
    EXPECT_FALSE(picker->GetDroppedDown());
    EXPECT_EQ(log, (TLog{"2024-04-18 14:07:09"}));
    EXPECT_EQ(picker->GetDisplayText(), FormatDateTime(ShortDateFormat, picker->GetDateTime()));
    // A press elsewhere closes the calendar and is used up; the picker's button toggles it.
    TLog padLog;
    auto* pad = new TPad(form.get(), &padLog, "pad");
    pad->SetParent(form.get());
    pad->SetBounds(200, 200, 50, 50);
    Driver.Click(picker, b.Left + 8, 10);
    ASSERT_TRUE(picker->GetDroppedDown());
    Driver.Click(pad, 5, 5);
    EXPECT_FALSE(picker->GetDroppedDown());
    EXPECT_EQ(log.size(), 1u);
    Driver.Click(picker, b.Left + 8, 10);
    EXPECT_TRUE(picker->GetDroppedDown());
    // A click on a field selects it (and closes the calendar).
    Driver.Click(picker, picker->GetFieldRect(2).Left + 1, 10);
    EXPECT_FALSE(picker->GetDroppedDown());
    Driver.Click(picker, picker->GetFieldRect(2).Left + 1, 10);
    EXPECT_EQ(picker->GetSelectedField(), 2);
    // Freeing the picker while the calendar is open leaves no drop-down behind.
    Driver.PressKey(VK_F4);
    delete picker;
    EXPECT_EQ(TDropDownWindow::OpenWindow(), nullptr);
}

TEST_F(PickerTest, EnterAndEscapeReachOnKeyPressThenTheDialog) {
    TLog keys;
    auto* cancel = new TButton(form.get());
    cancel->SetParent(form.get());
    cancel->SetBounds(200, 10, 81, 29);
    cancel->SetCancel(true);
    cancel->OnClick = [&](TObject*) { keys.push_back("cancel"); };
    picker->OnKeyPress = [&](TObject*, char& Key) { keys.push_back(std::to_string(static_cast<int>(Key))); };
    Driver.PressKey(VK_RETURN);
    Driver.PressKey(VK_ESCAPE);
    EXPECT_EQ(keys, (TLog{"13", "27", "cancel"}));
    keys.clear();
    // While the calendar is open they belong to it: neither OnKeyPress nor the dialog sees them.
    Driver.PressKey(VK_F4);
    Driver.PressKey(VK_ESCAPE);
    EXPECT_FALSE(picker->GetDroppedDown());
    Driver.PressKey(VK_F4);
    Driver.PressKey(VK_RETURN);
    EXPECT_FALSE(picker->GetDroppedDown());
    EXPECT_TRUE(keys.empty());
    // OnKeyPress may swallow Escape, as a row dialog's handler does with Enter.
    picker->OnKeyPress = [&](TObject*, char& Key) { Key = 0; };
    Driver.PressKey(VK_ESCAPE);
    EXPECT_TRUE(keys.empty());
}

} // namespace
