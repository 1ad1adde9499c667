// Standard controls tile: an instrument's settings dialog made of the control layer's edit, combo box,
// date/time pickers, memo, labels, panel and buttons, filled in by the keyboard.
#include "Gallery.h"
#include "Sheet.h"

#include <qyx/platform/ExtCtrls.h>
#include <qyx/platform/StdCtrls.h>

#include <qyx/platform/DateTime.h>

namespace qyxgallery {

namespace {

using namespace qyx;

/// The dialog's client area on a sheet: what a TForm made in code holds, shown without a window.
class TSettingsSheet : public TSheet {
public:
    // A panel holds every control. Each field on it has a right-aligned label in the 88-pixel
    // column to its left.
    TSettingsSheet() : TSheet(424, 334) {
        auto* body = new TPanel(this);
        body->SetParent(this);
        body->SetBounds(12, 34, 400, 262);
        body->SetCaption("");
        // Labels end at x 96, 8 pixels before the fields at 104. They sit 4 pixels below the row
        // top, so the 16-pixel text lies near the middle of a 21-pixel field.
        const auto label = [&](const char* Caption, int Top) {
            auto* l = new TLabel(this);
            l->SetParent(body);
            l->SetAutoSize(false);
            l->SetAlignment(taRightJustify);
            l->SetCaption(Caption);
            l->SetBounds(8, Top + 4, 88, 16);
        };
        label("Instrument:", 14);
        Name = new TEdit(this);
        Name->SetParent(body);
        Name->SetBounds(104, 14, 282, 21);

        label("Sample rate:", 46);
        Rate = new TComboBox(this);
        Rate->SetParent(body);
        Rate->SetStyle(csDropDownList);
        Rate->SetBounds(104, 46, 120, 21);
        // The usual rates of audio and data-acquisition converters.
        for (const char* r : {"8000 Hz", "11025 Hz", "16000 Hz", "22050 Hz", "32000 Hz", "44100 Hz", "48000 Hz",
                              "88200 Hz", "96000 Hz", "192000 Hz"})
            Rate->GetItems()->Add(r);
        // Index 5 is the sixth item, "44100 Hz"; index 0 is "8000 Hz".
        Rate->SetItemIndex(5);
        // The drop-down shows six of the ten rates at a time.
        Rate->SetDropDownCount(6);

        label("Start:", 78);
        StartDate = new TDateTimePicker(this);
        StartDate->SetParent(body);
        StartDate->SetFormat("ddd d mmm yyyy");
        StartDate->SetBounds(104, 78, 150, 21);
        StartTime = new TDateTimePicker(this);
        StartTime->SetParent(body);
        StartTime->SetKind(dtkTime);
        // In this format nn stands for minutes, so the picker shows hours and minutes.
        StartTime->SetFormat("hh:nn");
        StartTime->SetBounds(262, 78, 60, 21);
        StartDate->SetDateTime(EncodeDateTime(2025, 1, 1, 0, 0, 0, 0));
        // The time picker starts at the date picker's value, so both hold the same moment.
        StartTime->SetDateTime(StartDate->GetDateTime());

        label("Comment:", 110);
        Comment = new TMemo(this);
        Comment->SetParent(body);
        Comment->SetBounds(104, 110, 282, 96);

        auto* ok = new TButton(this);
        ok->SetParent(body);
        ok->SetCaption("OK");
        ok->SetDefault(true);
        ok->SetBounds(218, 220, 81, 29);
        auto* cancel = new TButton(this);
        cancel->SetParent(body);
        cancel->SetCaption("Cancel");
        cancel->SetCancel(true);
        cancel->SetBounds(305, 220, 81, 29);
    }
    // Null until the constructor sets them. FillIn reaches them through the cast sheet.
    TEdit* Name = nullptr;
    TComboBox* Rate = nullptr;
    TDateTimePicker* StartDate = nullptr;
    TDateTimePicker* StartTime = nullptr;
    TMemo* Comment = nullptr;

protected:
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "Instrument settings dialog (standard controls)", 10, clNavy, true);
        Text(C, 12, GetHeight() - 30, "Filled in by the keyboard: the name typed, the rate moved on by Down,", 8,
             clDkGray);
        Text(C, 12, GetHeight() - 17, "the date and the time typed as digits into their fields, a two-line comment.", 8,
             clDkGray);
    }
};

// Each control gets focus before keys are sent, because the driver types into the focused control.
// The order of the calls decides which control gets each key.
void FillIn(TControl* C, TTestDriver& D) {
    auto* s = static_cast<TSettingsSheet*>(C);
    s->Name->SetFocus();
    D.TypeText("Vibration logger, pump P2");
    s->Rate->SetFocus();
    D.PressKey(VK_DOWN); // 44100 Hz -> 48000 Hz
    s->StartTime->SetFocus();
    // Four digits fill the hh and nn fields, giving 06:30.
    D.TypeText("0630");
    s->Comment->SetFocus();
    D.TypeText("Accelerometer on the bearing housing.");
    // Return inside the memo starts its second line.
    D.PressKey(VK_RETURN);
    D.TypeText("Gain 10, AC coupled.");
    s->StartDate->SetFocus();
    D.PressKey(VK_RIGHT); // from the weekday to the day field
    D.TypeText("15");     // moves on to the month
    D.TypeText("3");      // no month 3x: moves on to the year
    D.TypeText("2025");
    // Focus ends on the name edit, away from the date picker.
    s->Name->SetFocus();
}

const TRegistration settings{
    {"Standard controls", "stdctrls_instrument_dialog",
     "An instrument's settings dialog: name in an edit, sample rate from a drop-down list of the usual "
     "converter rates, start date and time in date/time pickers, a comment in a memo, OK and Cancel",
     [] { return static_cast<TControl*>(new TSettingsSheet()); }, FillIn,
     "open the rate list or the calendar (Alt+Down, F4 or the button), type digits into a date field, "
     "Up/Down to step it, Left/Right between fields"}};

// The calendar gets its starting date in code and is wrapped in a titled sheet, which exposes it
// as Inner.
TControl* MakeCalendar() {
    auto* calendar = new TMonthCalendar(nullptr);
    calendar->SetDate(EncodeDate(2025, 3, 3));
    return new TTitledSheet<TMonthCalendar>(calendar, "TMonthCalendar: the date picker's drop-down",
                                            "15 March 2025 chosen by a click; February and April in grey");
}

const TRegistration calendar{
    {"Standard controls", "stdctrls_month_calendar",
     "The month calendar that the date picker drops down, as a control of its own: a click chose "
     "15 March 2025; the days of the neighbouring months are grey",
     MakeCalendar,
     [](TControl* C, TTestDriver& D) {
         auto* cal = static_cast<TTitledSheet<TMonthCalendar>*>(C)->Inner;
         const TRect r = cal->DayRect(EncodeDate(2025, 3, 15));
         // Clicks the centre of the day's rectangle: the midpoint of its left and right, and of
         // its top and bottom.
         D.Click(cal, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
     },
     "click a day, the arrows in the title for other months; arrow keys, Page Up/Down"}};

} // namespace

} // namespace qyxgallery
