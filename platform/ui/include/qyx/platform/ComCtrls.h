// Common controls: TMonthCalendar (one month of days to pick from) and TDateTimePicker (a date or a
// time edited field by field, with a drop-down month calendar for dates).
//
// TDateTimePicker
// - Value: DateTime (a TDateTime); Date and Time read and replace its date or its time-of-day part.
//   A new picker holds the current date and time (Now, to the second). Assigning DateTime, Date or
//   Time in code fires nothing; OnChange fires once for every change the user makes (a digit that
//   changes a field, Up/Down, a day chosen in the calendar) and not when the value stays the same.
// - Display: Kind dtkDate or dtkTime; Format is a display format of FormatDateTime (DateTime.h). An
//   empty Format shows ShortDateFormat (dtkDate) or LongTimeFormat (dtkTime). The text shown is
//   always FormatDateTime(Format, DateTime), except that "c" shows its time also at midnight.
// - Fields: every date or time token of Format (year, month, day, weekday, hour, minute, second,
//   millisecond, am/pm) is a field; the rest is fixed text. The selected field is highlighted while
//   the picker has the focus. Left/Right select the previous/next field, Home/End the first/last; a
//   click selects the field under the pointer; after digits, typing the fixed text that follows the
//   field (a separator) moves on, so "3.4.2025" fills "dd.mm.yyyy".
// - Editing: Up/Down add or subtract one in the selected field, wrapping within the field's range
//   (December + 1 is January of the same year; 23 h + 1 is 0 h of the same day); a weekday field
//   steps the day. Digits typed into a field build a number that is applied at once when valid;
//   when no further digit could keep it in range (or the field's width is reached) the next field
//   is selected. A day beyond the end of the month after a change of month or year becomes the
//   month's last day. 'a'/'p' (the first letters of the am and pm texts) set an am/pm field.
//   OnKeyPress sees every typed character first and may change it or swallow it (set it to 0).
// - Calendar (dtkDate): a button drawn like the combo box's opens a TMonthCalendar in a drop-down
//   window (DropDown.h); so do Alt+Down and F4. In it a click on a day chooses that day and closes;
//   the arrows move its highlighted day, Page Up/Page Down its month, Enter chooses the highlighted
//   day, Escape (or F4, Alt+Up, a press outside) closes without choosing. Choosing keeps the time.
// - Look: sunken frame, Color behind the text, Font for it, the selected field in clHighlight /
//   clHighlightText while focused; disabled pickers draw their text in clGrayText.
// - Keys: the picker keeps the arrows; Enter and Escape go to the dialog unless the calendar is open
//   or OnKeyPress swallows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <qyx/platform/Controls.h>
#include <qyx/platform/DropDown.h>
#include <qyx/platform/Export.h>
#include <qyx/platform/Types.h>

namespace qyx {

/// One month as a grid of 6 weeks of 7 days from Sunday, under a title with the month and year
/// between two arrows that show the previous and next month. Date (a day, at midnight) is drawn in
/// clHighlight; days of the neighbouring months in clGrayText. Assigning Date in code shows its
/// month and fires nothing. A user change of Date (a click on a day, the arrow keys, Page Up/Page Down,
/// Home/End) fires OnChange; a press on a day sets Date, and its release on the same day then fires
/// OnDayClick. The size fits the font
/// (GetPreferredSize) and is set when the font changes.
class QYX_UI_API TMonthCalendar : public TCustomControl {
public:
    explicit TMonthCalendar(TComponent* AOwner);
    ~TMonthCalendar() override;

    TDateTime GetDate() const { return FDate; }
    /// Takes the date part; values outside the valid range are ignored.
    void SetDate(TDateTime Value);
    /// The month shown (1..12) and its year.
    int GetViewYear() const { return FViewYear; }
    int GetViewMonth() const { return FViewMonth; }
    /// Shows another month (by the title arrows); Date stays.
    void SetViewMonth(int Year, int Month);
    /// The size that fits the title, the day names and six weeks in the current font.
    TPoint GetPreferredSize() const;
    /// Client rectangle of a day shown in the grid (empty when it is not in the six weeks shown), and
    /// the day at a client point (0 when none).
    TRect DayRect(TDateTime Day) const;
    TDateTime DayAt(int X, int Y) const;
    /// Client rectangles of the title arrows.
    TRect PrevButtonRect() const;
    TRect NextButtonRect() const;

    TNotifyEvent OnChange;
    TNotifyEvent OnDayClick;

protected:
    /// The user changed Date: fires OnChange.
    virtual void Change();
    /// The user clicked a day (after Date changed to it): fires OnDayClick.
    virtual void DayClick();
    /// Moves Date by a key (arrows, Page Up/Down, Home/End); true when the key was used.
    bool NavigateKey(uint16_t Key);

    void Paint() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMGetDlgCode(TMessage& Message) override;
    void FontChanged() override;

private:
    friend class TDateTimePicker;
    struct TMetrics {
        int Cell, Row, Title;
    };
    TMetrics Metrics() const;
    /// The first day shown (the Sunday on or before the first of the view month).
    TDateTime FirstShown() const;
    void UserSetDate(TDateTime Value);

    TDateTime FDate = 0;
    int FViewYear = 1899;
    int FViewMonth = 12;
    bool FDayPressed = false;
};

enum TDateTimeKind : uint8_t { dtkDate, dtkTime };

/// A date or a time edited field by field, with a drop-down month calendar for dates (see above).
class QYX_UI_API TDateTimePicker : public TCustomControl {
public:
    /// A date picker 186 x 21 showing the current date and time, white, tab stop.
    explicit TDateTimePicker(TComponent* AOwner);
    ~TDateTimePicker() override;

    TDateTimeKind GetKind() const { return FKind; }
    void SetKind(TDateTimeKind Value);
    const std::string& GetFormat() const { return FFormat; }
    void SetFormat(const std::string& Value);

    TDateTime GetDateTime() const { return FDateTime; }
    /// Fires nothing. A value outside the valid date range is ignored.
    void SetDateTime(TDateTime Value);
    /// The date part (midnight) and the time part (fraction of a day) of DateTime.
    TDateTime GetDate() const;
    void SetDate(TDateTime Value);
    TDateTime GetTime() const;
    void SetTime(TDateTime Value);

    /// The text shown (FormatDateTime of the effective format).
    std::string GetDisplayText() const;
    /// The number of fields, the selected one (0-based) and the character range [first, last) of a
    /// field in the text shown.
    int GetFieldCount() const;
    int GetSelectedField() const { return FField; }
    void SetSelectedField(int Value);
    std::pair<int, int> GetFieldRange(int Field) const;
    /// The client rectangle of a field as drawn.
    TRect GetFieldRect(int Field) const;

    /// Whether the calendar is open; setting it opens (dtkDate only) or closes it.
    bool GetDroppedDown() const;
    void SetDroppedDown(bool Value);
    /// The calendar and its drop-down window (they exist for the picker's life).
    TMonthCalendar* GetCalendar() const;
    TDropDownWindow* GetCalendarWindow() const;
    /// The drop-down button (empty for dtkTime).
    TRect ButtonRect() const;

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    /// The user changed the value: fires OnChange.
    virtual void Change();

    void Paint() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMGetDlgCode(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;
    void EnabledChanged() override;

private:
    class TDropCalendar;
    class TCalendarWindow;
    friend class TDropCalendar;
    enum TFieldKind : uint8_t { fkText, fkYear, fkMonth, fkDay, fkWeekday, fkHour, fkMinute, fkSecond, fkMSec, fkAmPm };
    struct TToken {
        std::string Format; ///< the format piece that FormatDateTime turns into this token's text
        TFieldKind Kind;
    };

    void Parse();
    /// The text of each token for the current value.
    std::vector<std::string> TokenTexts() const;
    const TToken* FieldToken(int Field) const;
    /// Sets the value as the user did: fires Change when it differs.
    void UserSetDateTime(TDateTime Value);
    void StepField(int Delta);
    void TypeDigit(int Digit);
    void CalendarChosen();
    TRect TextRect() const;

    TDateTimeKind FKind = dtkDate;
    std::string FFormat;
    TDateTime FDateTime = 0;
    std::vector<TToken> FTokens;
    bool FTwelveHour = false;
    int FField = 0;
    std::string FTyped; ///< digits typed into the selected field so far
    bool FEatChar = false; ///< the Enter or Escape character of a key the calendar used
    TCalendarWindow* FWindow = nullptr;
    TDropCalendar* FCalendar = nullptr;
};

} // namespace qyx
