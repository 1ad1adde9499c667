// TMonthCalendar: the month grid of the date picker's drop-down (and a control of its own).
#include "StdDraw.h"
#include "UiInternal.h"

#include <qyx/platform/Bevel.h>
#include <qyx/platform/ComCtrls.h>
#include <qyx/platform/DateTime.h>

#include <cmath>

namespace qyx {

namespace {

// Refuses NaN and infinities before comparing; the upper bound is one past MaxDateTimeDays, so any
// time of day on the last allowed day still passes.
bool InRange(TDateTime D) {
    return std::isfinite(D) && D >= MinDateTimeDays && D < MaxDateTimeDays + 1.0;
}

/// The same day of another month, clamped to that month's last day; D unchanged outside the range.
TDateTime AddMonths(TDateTime D, int Months) {
    uint16_t y = 0, m = 0, d = 0;
    DecodeDate(D, y, m, d);
    // Months become one running index from year 0, so carries across years fall out of the
    // division: 31 January 2024 plus 1 gives total 24289, year 2024, month 2, and the day is
    // clamped to 29.
    const int total = y * 12 + (m - 1) + Months;
    const int ny = total / 12, nm = total % 12 + 1;
    TDateTime out = D;
    // A year outside 1 to 9999 keeps D, so Page Down in December 9999 leaves the date alone and
    // UserSetDate then raises no change.
    if (ny < 1 || ny > 9999) return D;
    (void)TryEncodeDate(ny, nm, std::min<int>(d, DaysInAMonth(ny, nm)), out); // year checked, day clamped
    return out;
}

} // namespace

TMonthCalendar::TMonthCalendar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(GetControlStyle() - TControlStyle{csSetCaption});
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    // Starts on today's date, which also puts the view on today's month.
    SetDate(Date());
    const TPoint size = GetPreferredSize();
    SetBounds(0, 0, size.x, size.y);
}

TMonthCalendar::~TMonthCalendar() = default;

void TMonthCalendar::SetDate(TDateTime Value) {
    // Out-of-range values are ignored silently, and no OnChange is raised here; only UserSetDate
    // raises it.
    if (!InRange(Value)) return;
    // The time part is dropped so FDate compares exactly with the whole-day values FirstShown() +
    // k that Paint and MouseUp test against it.
    FDate = DateOf(Value);
    uint16_t y = 0, m = 0, d = 0;
    DecodeDate(FDate, y, m, d);
    FViewYear = y;
    FViewMonth = m;
    Invalidate();
}

void TMonthCalendar::SetViewMonth(int Year, int Month) {
    // Only the shown month changes; FDate stays and may lie outside the visible grid.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12) return;
    FViewYear = Year;
    FViewMonth = Month;
    Invalidate();
}

void TMonthCalendar::UserSetDate(TDateTime Value) {
    if (!InRange(Value)) return;
    // The old date is kept so OnChange fires only on a real change, not when a click lands on the
    // chosen day or a key meets the end of the range.
    const TDateTime old = FDate;
    SetDate(Value);
    if (FDate != old) Change();
}

void TMonthCalendar::Change() {
    if (OnChange) OnChange(this);
}

void TMonthCalendar::DayClick() {
    if (OnDayClick) OnDayClick(this);
}

// ---- Layout -------------------------------------------------------------------------------------

TMonthCalendar::TMetrics TMonthCalendar::Metrics() const {
    // Measures on a 1x1 scratch bitmap rather than the control's canvas, so this also works from
    // the constructor through GetPreferredSize.
    TBitmap scratch(1, 1);
    TCanvas* c = scratch.GetCanvas();
    c->SetFont(GetFont());
    // A cell is as wide as the widest of a two-digit day and the short day names, whose index 0 is
    // skipped because Paint reads names 1 to 7.
    int cell = c->TextWidth("00");
    for (size_t i = 1; i < ShortDayNames.size(); ++i) cell = std::max(cell, c->TextWidth(ShortDayNames[i]));
    const int row = c->TextHeight("0") + 4;
    // Example: "00" 14 px wide, widest name 20 px and text height 13 give cells 28 px wide, rows
    // 17 px high and a 25 px title band.
    return {cell + 8, row, row + 8};
}

TPoint TMonthCalendar::GetPreferredSize() const {
    const TMetrics m = Metrics();
    // Seven columns plus 4 px margins; the title, a row of day names, six week rows and 8 px. With
    // the example metrics: 204 by 152 pixels.
    return {7 * m.Cell + 8, m.Title + 7 * m.Row + 8};
}

void TMonthCalendar::FontChanged() {
    TCustomControl::FontChanged();
    const TPoint size = GetPreferredSize();
    SetBounds(GetLeft(), GetTop(), size.x, size.y);
}

TDateTime TMonthCalendar::FirstShown() const {
    const TDateTime first = EncodeDate(FViewYear, FViewMonth, 1);
    // Steps back DayOfWeek(first) - 1 days, so column 0 is the weekday for which DayOfWeek gives
    // 1, matching ShortDayNames[1..7]; if the 1st has DayOfWeek 4, the grid starts three days
    // earlier.
    return first - (DayOfWeek(first) - 1);
}

TRect TMonthCalendar::DayRect(TDateTime Day) const {
    const TMetrics m = Metrics();
    // Rounding to the nearest whole day absorbs floating-point error; k is the cell index, 0 to
    // 41, filled row by row, and cells outside the six weeks get an empty rectangle.
    const int k = static_cast<int>(std::floor(DateOf(Day) - FirstShown() + 0.5));
    if (k < 0 || k >= 42) return {};
    const int x = 4 + (k % 7) * m.Cell, y = m.Title + m.Row + 6 + (k / 7) * m.Row;
    return {x, y, x + m.Cell, y + m.Row};
}

TDateTime TMonthCalendar::DayAt(int X, int Y) const {
    const TMetrics m = Metrics();
    const int top = m.Title + m.Row + 6;
    // 0 means no day here, and callers test for it; the area matches the six rows of DayRect.
    if (X < 4 || X >= 4 + 7 * m.Cell || Y < top || Y >= top + 6 * m.Row) return 0;
    // With the example metrics top is 48, so X = 70, Y = 70 gives row 1, column 2: FirstShown() +
    // 9.
    const TDateTime day = FirstShown() + (Y - top) / m.Row * 7 + (X - 4) / m.Cell;
    return InRange(day) ? day : 0;
}

TRect TMonthCalendar::PrevButtonRect() const {
    const int s = Metrics().Title - 6;
    return {3, 3, 3 + s + 4, 3 + s};
}

TRect TMonthCalendar::NextButtonRect() const {
    const int s = Metrics().Title - 6;
    return {GetClientWidth() - 3 - s - 4, 3, GetClientWidth() - 3, 3 + s};
}

// ---- Input --------------------------------------------------------------------------------------

bool TMonthCalendar::NavigateKey(uint16_t Key) {
    uint16_t y = 0, m = 0, d = 0;
    DecodeDate(FDate, y, m, d);
    switch (Key) {
    case VK_LEFT: UserSetDate(FDate - 1); return true;
    case VK_RIGHT: UserSetDate(FDate + 1); return true;
    case VK_UP: UserSetDate(FDate - 7); return true;
    case VK_DOWN: UserSetDate(FDate + 7); return true;
    case VK_PRIOR: UserSetDate(AddMonths(FDate, -1)); return true;
    case VK_NEXT: UserSetDate(AddMonths(FDate, 1)); return true;
    // Home goes back d - 1 days to the 1st; End goes to the month's last day: 10 February 2024
    // plus 19 is the 29th.
    case VK_HOME: UserSetDate(FDate - (d - 1)); return true;
    case VK_END: UserSetDate(FDate + (DaysInAMonth(y, m) - d)); return true;
    // Navigation keys report true even when the date cannot move, so they are consumed either way.
    default: return false;
    }
}

void TMonthCalendar::KeyDown(uint16_t& Key, TShiftState Shift) {
    // The inherited call runs first; zeroing Key there stops navigation, and a navigation key is
    // zeroed afterwards.
    TCustomControl::KeyDown(Key, Shift);
    if (Key != 0 && NavigateKey(Key)) Key = 0;
}

void TMonthCalendar::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_WANTARROWS;
}

void TMonthCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !GetEnabled()) return;
    if (GetTabStop() && CanFocus() && !Focused()) SetFocus();
    const int step = PrevButtonRect().Contains({X, Y}) ? -1 : NextButtonRect().Contains({X, Y}) ? 1 : 0;
    if (step != 0) {
        // The same running month index as AddMonths: January 2024 back one gives 24287, December
        // 2023; going back from January of year 1 gives year 0, which SetViewMonth rejects.
        const int total = FViewYear * 12 + FViewMonth - 1 + step;
        SetViewMonth(total / 12, total % 12 + 1);
    } else if (const TDateTime day = DayAt(X, Y); day != 0) {
        UserSetDate(day);
        // Marks that the press began on a day, which MouseUp needs before raising DayClick.
        FDayPressed = true;
    }
}

void TMonthCalendar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !FDayPressed) return;
    FDayPressed = false;
    // Chosen on the release, so that a drop-down closing for it does not leave the mouse captured.
    if (const TDateTime day = DayAt(X, Y); day != 0 && day == FDate) DayClick();
}

// ---- Painting -----------------------------------------------------------------------------------

void TMonthCalendar::Paint() {
    TCanvas* c = GetCanvas();
    const TMetrics m = Metrics();
    const int w = GetClientWidth();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(GetClientRect());
    // The title: month and year between the arrows, on a band in the highlight colour.
    c->GetBrush()->SetColor(clHighlight);
    c->FillRect({0, 0, w, m.Title});
    for (const auto& [r, dir] : {std::pair{PrevButtonRect(), adLeft}, std::pair{NextButtonRect(), adRight}}) {
        c->GetBrush()->SetColor(clBtnFace);
        c->FillRect(r);
        // DrawEdge gets a copy, so whatever it does with its rectangle, DrawArrow still gets the
        // full button.
        TRect edge = r;
        DrawEdge(c, edge, ekRaised);
        DrawArrow(c, r, dir, 0, GetEnabled());
    }
    const std::string title = LongMonthNames[static_cast<size_t>(FViewMonth)] + " " + std::to_string(FViewYear);
    DrawStateText(c, (w - c->TextWidth(title)) / 2, (m.Title - c->TextHeight(title)) / 2, title, clHighlightText,
                  GetEnabled());
    // The day names over a line.
    const int namesTop = m.Title + 2;
    for (int k = 0; k < 7; ++k) {
        // Index k + 1 pairs column k with the weekday order FirstShown uses.
        const std::string& name = ShortDayNames[static_cast<size_t>(k + 1)];
        DrawStateText(c, 4 + k * m.Cell + (m.Cell - c->TextWidth(name)) / 2, namesTop + 2, name, clHighlight,
                      GetEnabled());
    }
    c->GetBrush()->SetColor(clBtnShadow);
    c->FillRect({4, namesTop + m.Row + 1, w - 4, namesTop + m.Row + 2});
    // Six weeks of days.
    const TDateTime first = FirstShown();
    for (int k = 0; k < 42; ++k) {
        const TDateTime day = first + k;
        // Near the ends of the date range some cells have no valid day and stay empty.
        if (!InRange(day)) continue;
        uint16_t y = 0, mo = 0, d = 0;
        DecodeDate(day, y, mo, d);
        const TRect r = DayRect(day);
        const bool chosen = day == FDate;
        if (chosen) {
            c->GetBrush()->SetColor(GetEnabled() ? clHighlight : clBtnShadow);
            c->FillRect({r.Left + 1, r.Top, r.Right - 1, r.Bottom});
        }
        // The chosen day uses highlight text, days of the shown month the font colour, and all
        // other days, or every unchosen day when disabled, grey text.
        const TColor ink = chosen ? clHighlightText : mo == FViewMonth && GetEnabled() ? GetFont()->GetColor() : clGrayText;
        const std::string text = std::to_string(d);
        DrawStateText(c, r.Right - 4 - c->TextWidth(text), r.Top + (r.Height() - c->TextHeight(text)) / 2, text, ink,
                      true);
    }
}

} // namespace qyx
