// TDateTimePicker: the format split into fields, editing by field, painting, and the drop-down
// calendar.
#include "StdDraw.h"
#include "UiInternal.h"

#include <qyx/platform/Bevel.h>
#include <qyx/platform/ComCtrls.h>
#include <qyx/platform/DateTime.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace qyx {

namespace {

// Implements a date/time picker that is edited one field at a time. Parse splits the format into
// tokens, each either fixed text or a field with its own small format. TokenTexts formats every
// token against FDateTime, so the display text, field ranges and pixel positions all come from
// that one list. Keys and clicks select a field, step it with wrap-around, or type digits gathered
// in FTyped. Each edit goes through Join, which rebuilds the value, and then UserSetDateTime,
// which fires OnChange. For the date kind, a drop-down calendar writes a clicked day back and
// keeps the time of day.
constexpr int ButtonWidth = 16;

char Lower(char C) {
    // Only ASCII capitals change; all other bytes are returned as they are.
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C + 32) : C;
}

bool InRange(TDateTime D) {
    // The upper bound is exclusive past the last day, so any time on that day passes; NaN and
    // infinities fail.
    return std::isfinite(D) && D >= MinDateTimeDays && D < MaxDateTimeDays + 1.0;
}

struct TParts {
    int Year, Month, Day, Hour, Min, Sec, MSec;
};

TParts Split(TDateTime DT) {
    uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDate(DT, y, mo, d);
    DecodeTime(DT, h, mi, s, ms);
    return {y, mo, d, h, mi, s, ms};
}

/// The value of P with the day clamped to its month; false when the date is outside the valid range.
bool Join(TParts P, TDateTime& Out) {
    if (P.Year < 1 || P.Year > 9999) return false;
    // The day is clamped rather than rejected: 31 with the month stepped to a 30-day month becomes
    // 30.
    P.Day = std::min(P.Day, DaysInAMonth(P.Year, P.Month));
    TDateTime d = 0, t = 0;
    if (!TryEncodeDate(P.Year, P.Month, P.Day, d) || !TryEncodeTime(P.Hour, P.Min, P.Sec, P.MSec, t)) return false;
    // The time is added away from zero, so its fraction keeps its size on negative dates: date -1
    // with time 0.25 gives -1.25.
    Out = d < 0 ? d - t : d + t;
    return true;
}

int Wrap(int V, int Lo, int Hi) {
    const int n = Hi - Lo + 1;
    // The double modulo keeps negative offsets in range. Example: Wrap(0,1,12) = 1 + ((-1 % 12) +
    // 12) % 12 = 12, and Wrap(13,1,12) = 1.
    return Lo + ((V - Lo) % n + n) % n;
}

} // namespace

/// The calendar inside the drop-down: a click on a day chooses it for the picker.
class TDateTimePicker::TDropCalendar : public TMonthCalendar {
public:
    TDropCalendar(TComponent* AOwner, TDateTimePicker& Picker) : TMonthCalendar(AOwner), FPicker(Picker) {
        SetTabStop(false);
    }
    using TMonthCalendar::NavigateKey;

protected:
    void DayClick() override {
        // The base runs first, so the calendar's date is already updated when CalendarChosen reads
        // it.
        TMonthCalendar::DayClick();
        FPicker.CalendarChosen();
    }

private:
    TDateTimePicker& FPicker;
};

/// The drop-down window: a black one-pixel border around the calendar.
class TDateTimePicker::TCalendarWindow : public TDropDownWindow {
public:
    using TDropDownWindow::TDropDownWindow;
    void Paint() override {
        TCanvas* c = GetCanvas();
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(clWindowFrame);
        // Only a frame is drawn; the calendar placed at (1,1) fills the rest, because the window
        // is opened 2 pixels larger than it.
        c->FrameRect(GetClientRect());
    }
};

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(GetControlStyle() - TControlStyle{csSetCaption});
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    const TDateTime now = Now();
    // The current time is rounded to whole seconds: the day fraction is scaled to seconds,
    // rounded, and scaled back.
    FDateTime = DateOf(now) + std::round(TimeOf(now) * SecsPerDay) / SecsPerDay;
    if (!InRange(FDateTime)) FDateTime = 0;
    FWindow = new TCalendarWindow(this);
    // Invalidate redraws the drop-down button in its raised state once the window closes.
    FWindow->OnCloseUp = [this](TObject*) {
        Invalidate();
        if (OnCloseUp) OnCloseUp(this);
    };
    FCalendar = new TDropCalendar(FWindow, *this);
    FCalendar->SetParent(FWindow);
    FCalendar->SetLeft(1);
    FCalendar->SetTop(1);
    SetBounds(0, 0, 186, 21);
    // With an empty format, Parse uses the default format for the kind.
    Parse();
}

TDateTimePicker::~TDateTimePicker() {
    // The handler captures this; clearing it keeps a close-up during teardown from calling into
    // the picker.
    if (FWindow != nullptr) FWindow->OnCloseUp = nullptr;
}

TMonthCalendar* TDateTimePicker::GetCalendar() const {
    return FCalendar;
}

TDropDownWindow* TDateTimePicker::GetCalendarWindow() const {
    return FWindow;
}

// ---- Format and fields --------------------------------------------------------------------------

void TDateTimePicker::SetKind(TDateTimeKind Value) {
    if (FKind == Value) return;
    // The calendar is closed first, because only the date kind has the button and the drop-down.
    SetDroppedDown(false);
    FKind = Value;
    Parse();
}

void TDateTimePicker::SetFormat(const std::string& Value) {
    FFormat = Value;
    Parse();
}

void TDateTimePicker::Parse() {
    // Splits the format the way FormatDateTime reads it: each token becomes a piece that formats on
    // its own to the same text (minutes written as n, 12-hour hours marked), nested formats expanded.
    FTokens.clear();
    // Adjacent text is merged into one text token.
    const auto text = [this](const std::string& F) {
        if (!FTokens.empty() && FTokens.back().Kind == fkText)
            FTokens.back().Format += F;
        else
            FTokens.push_back({F, fkText});
    };
    // Runs parallel to FTokens and marks hour fields that need a 12-hour clock.
    std::vector<bool> twelve;
    const std::function<void(const std::string&, int)> parse = [&](const std::string& F, int Depth) {
        // The 12-hour choice is made separately for each nested format.
        const bool use12 = FormatUsesAmPm(F);
        bool afterHour = false;
        size_t i = 0;
        while (i < F.size()) {
            const char c = F[i], lc = Lower(c);
            size_t n = 1;
            while (i + n < F.size() && Lower(F[i + n]) == lc) ++n;
            const auto field = [&](const std::string& Piece, TFieldKind Kind) {
                FTokens.push_back({Piece, Kind});
                twelve.resize(FTokens.size(), false);
                twelve.back() = Kind == fkHour && use12;
            };
            const auto nested = [&](const std::string& Sub) {
                // Nesting stops at two levels, so a format that refers to itself cannot recurse
                // without end.
                if (Depth < 2) parse(Sub, Depth + 1);
            };
            bool hourToken = false;
            switch (lc) {
            case '"':
            case '\'': {
                const size_t close = F.find(c, i + 1);
                const size_t end = close == std::string::npos ? F.size() : close + 1;
                std::string piece = F.substr(i, end - i);
                // An unclosed quote gets its closing quote appended, so the piece formats as a
                // closed literal.
                if (close == std::string::npos) piece += c;
                text(piece);
                i = end;
                continue;
            }
            case '/':
            case ':':
                // Separators take the continue path, which skips the afterHour update at the
                // loop's end, so in "hh:mm" the m run still follows the hour and becomes a minute.
                text(std::string(1, c));
                ++i;
                continue;
            case 'c':
                // Each c expands separately, even in a run.
                n = 1;
                nested(ShortDateFormat);
                text(" ");
                nested(LongTimeFormat);
                break;
            case 'd':
                // A run longer than six is cut: seven d's give dddddd (long date) and then a
                // single d (day).
                n = std::min<size_t>(n, 6);
                if (n <= 2)
                    field(std::string(n, 'd'), fkDay);
                else if (n <= 4)
                    field(std::string(n, 'd'), fkWeekday);
                else
                    nested(n == 5 ? ShortDateFormat : LongDateFormat);
                break;
            case 'm':
                n = std::min<size_t>(n, 4);
                // m right after an hour, text tokens in between allowed, is a minute and is
                // written as n, so FormatDateTime cannot take it for a month.
                if (afterHour && n <= 2)
                    field(std::string(n, 'n'), fkMinute);
                else
                    field(std::string(n, 'm'), fkMonth);
                break;
            // "y" and "yy" give yy; three or more give yyyy.
            case 'y': field(n <= 2 ? "yy" : "yyyy", fkYear); break;
            case 'h':
                n = std::min<size_t>(n, 2);
                field(std::string(n, 'h'), fkHour);
                hourToken = true;
                break;
            case 'n':
                n = std::min<size_t>(n, 2);
                field(std::string(n, 'n'), fkMinute);
                break;
            case 's':
                n = std::min<size_t>(n, 2);
                field(std::string(n, 's'), fkSecond);
                break;
            case 'z':
                // A run of three or more gives zzz and consumes three characters.
                n = n >= 3 ? 3 : 1;
                field(std::string(n, 'z'), fkMSec);
                break;
            case 't':
                n = std::min<size_t>(n, 2);
                nested(n == 1 ? ShortTimeFormat : LongTimeFormat);
                break;
            case 'a':
                n = AmPmTokenLength(F, i);
                // When no am/pm token starts here, the lone a is kept as quoted text.
                if (n == 0) {
                    n = 1;
                    text("\"a\"");
                    break;
                }
                field(F.substr(i, n), fkAmPm);
                break;
            default:
                // Any other character is quoted, so it prints literally.
                text(std::string("\"") + c + "\"");
                ++i;
                continue;
            }
            afterHour = hourToken;
            i += n;
        }
    };
    const std::string& f = !FFormat.empty() ? FFormat : FKind == dtkDate ? ShortDateFormat : LongTimeFormat;
    parse(f, 0);
    // A 12-hour hour is formatted with an am/pm token after it and cut before that.
    for (size_t k = 0; k < FTokens.size(); ++k)
        if (k < twelve.size() && twelve[k]) FTokens[k].Format += "\"\x01\"ampm";
    FTyped.clear();
    // With no fields, FField becomes 0.
    FField = std::clamp(FField, 0, std::max(0, GetFieldCount() - 1));
    Invalidate();
}

std::vector<std::string> TDateTimePicker::TokenTexts() const {
    std::vector<std::string> out;
    out.reserve(FTokens.size());
    for (const TToken& t : FTokens) {
        std::string s = FormatDateTime(t.Format, FDateTime);
        if (const size_t cut = s.find('\x01'); cut != std::string::npos) s.resize(cut);
        out.push_back(std::move(s));
    }
    return out;
}

std::string TDateTimePicker::GetDisplayText() const {
    std::string s;
    for (const std::string& t : TokenTexts()) s += t;
    return s;
}

int TDateTimePicker::GetFieldCount() const {
    return static_cast<int>(std::count_if(FTokens.begin(), FTokens.end(), [](const TToken& t) { return t.Kind != fkText; }));
}

const TDateTimePicker::TToken* TDateTimePicker::FieldToken(int Field) const {
    // Field counts down through the field tokens only, so this returns the Field-th one or null
    // when there are too few.
    for (const TToken& t : FTokens)
        if (t.Kind != fkText && Field-- == 0) return &t;
    return nullptr;
}

void TDateTimePicker::SetSelectedField(int Value) {
    Value = std::clamp(Value, 0, std::max(0, GetFieldCount() - 1));
    FTyped.clear();
    if (Value == FField) return;
    FField = Value;
    Invalidate();
}

std::pair<int, int> TDateTimePicker::GetFieldRange(int Field) const {
    const std::vector<std::string> texts = TokenTexts();
    int pos = 0;
    for (size_t k = 0; k < FTokens.size(); ++k) {
        const int len = static_cast<int>(texts[k].size());
        // The range is in characters of the display text; for a field past the end it is {length,
        // length}.
        if (FTokens[k].Kind != fkText && Field-- == 0) return {pos, pos + len};
        pos += len;
    }
    return {pos, pos};
}

// ---- Value --------------------------------------------------------------------------------------

void TDateTimePicker::SetDateTime(TDateTime Value) {
    // Out-of-range values are ignored silently. Unlike UserSetDateTime, this fires no OnChange.
    if (!InRange(Value)) return;
    FTyped.clear();
    FDateTime = Value;
    Invalidate();
}

TDateTime TDateTimePicker::GetDate() const {
    return DateOf(FDateTime);
}

void TDateTimePicker::SetDate(TDateTime Value) {
    if (!InRange(Value)) return;
    const TDateTime d = DateOf(Value), t = TimeOf(FDateTime);
    SetDateTime(d < 0 ? d - t : d + t);
}

TDateTime TDateTimePicker::GetTime() const {
    return TimeOf(FDateTime);
}

void TDateTimePicker::SetTime(TDateTime Value) {
    // Only finiteness is checked here; SetDateTime checks the range of the combined value.
    if (!std::isfinite(Value)) return;
    const TDateTime d = DateOf(FDateTime), t = TimeOf(Value);
    SetDateTime(d < 0 ? d - t : d + t);
}

void TDateTimePicker::UserSetDateTime(TDateTime Value) {
    // An unchanged value fires no OnChange.
    if (!InRange(Value) || Value == FDateTime) return;
    FDateTime = Value;
    Invalidate();
    Change();
}

void TDateTimePicker::Change() {
    if (OnChange) OnChange(this);
}

// ---- Editing ------------------------------------------------------------------------------------

void TDateTimePicker::StepField(int Delta) {
    const TToken* t = FieldToken(FField);
    if (t == nullptr) return;
    FTyped.clear();
    TParts p = Split(FDateTime);
    switch (t->Kind) {
    // Years wrap from 9999 to 1 and back.
    case fkYear: p.Year = Wrap(p.Year + Delta, 1, 9999); break;
    case fkMonth: p.Month = Wrap(p.Month + Delta, 1, 12); break;
    // The day wraps within its own month: 31 plus one in a 31-day month gives 1.
    case fkDay: p.Day = Wrap(p.Day + Delta, 1, DaysInAMonth(p.Year, p.Month)); break;
    case fkWeekday: {
        // The weekday steps the day within its month, as the day field does.
        const int days = DaysInAMonth(p.Year, p.Month);
        p.Day = Wrap(p.Day + Delta, 1, days);
        break;
    }
    case fkHour: p.Hour = Wrap(p.Hour + Delta, 0, 23); break;
    case fkMinute: p.Min = Wrap(p.Min + Delta, 0, 59); break;
    case fkSecond: p.Sec = Wrap(p.Sec + Delta, 0, 59); break;
    case fkMSec: p.MSec = Wrap(p.MSec + Delta, 0, 999); break;
    // Am/pm flips the hour by 12 either way.
    case fkAmPm: p.Hour = (p.Hour + 12) % 24; break;
    case fkText: return;
    }
    TDateTime v = FDateTime;
    // When Join fails, the value stays as it was.
    if (Join(p, v)) UserSetDateTime(v);
}

void TDateTimePicker::TypeDigit(int Digit) {
    const TToken* t = FieldToken(FField);
    if (t == nullptr) return;
    TParts p = Split(FDateTime);
    const bool twelve = t->Kind == fkHour && t->Format.find('\x01') != std::string::npos;
    int lo = 0, hi = 0, width = 2;
    switch (t->Kind) {
    case fkYear:
        lo = 0;
        // The digit width follows the token's format, yy or yyyy.
        hi = t->Format.size() == 2 ? 99 : 9999;
        width = t->Format.size() == 2 ? 2 : 4;
        break;
    case fkMonth: lo = 1, hi = 12; break;
    case fkDay: lo = 1, hi = DaysInAMonth(p.Year, p.Month); break;
    case fkHour: lo = twelve ? 1 : 0, hi = twelve ? 12 : 23; break;
    case fkMinute:
    case fkSecond: lo = 0, hi = 59; break;
    case fkMSec: lo = 0, hi = 999, width = 3; break;
    default: return; // weekday and am/pm take no digits
    }
    FTyped += static_cast<char>('0' + Digit);
    const int v = std::stoi(FTyped);
    // Input is complete at full width, or when another digit would exceed hi. For a month, "1"
    // waits, since 10 is not above 12, and a following "2" completes it as 12; "3" completes at
    // once, since 30 is above 12.
    const bool complete = static_cast<int>(FTyped.size()) >= width || v * 10 > hi;
    // An out-of-range value such as "0" for a month changes nothing but stays typed, so "05" still
    // gives May.
    if (v >= lo && v <= hi) {
        switch (t->Kind) {
        case fkYear: p.Year = width == 2 ? ExpandTwoDigitYear(v) : v; break;
        case fkMonth: p.Month = v; break;
        case fkDay: p.Day = v; break;
        // The hour stays in its half of the day: typing 12 gives 0 in the morning and 12 in the
        // afternoon.
        case fkHour: p.Hour = twelve ? v % 12 + (p.Hour >= 12 ? 12 : 0) : v; break;
        case fkMinute: p.Min = v; break;
        case fkSecond: p.Sec = v; break;
        case fkMSec: p.MSec = v; break;
        default: break;
        }
        TDateTime value = FDateTime;
        // Each accepted digit updates the value at once, before the field is complete.
        if (Join(p, value)) UserSetDateTime(value);
    }
    if (complete) {
        FTyped.clear();
        if (FField + 1 < GetFieldCount()) SetSelectedField(FField + 1);
    }
    Invalidate();
}

// ---- The calendar -------------------------------------------------------------------------------

bool TDateTimePicker::GetDroppedDown() const {
    return FWindow->GetIsOpen();
}

void TDateTimePicker::SetDroppedDown(bool Value) {
    if (Value == GetDroppedDown()) return;
    if (!Value) {
        FWindow->CloseUp();
        return;
    }
    if (FKind != dtkDate) return;
    // OnDropDown runs before the showing and enabled check, so it fires even when the calendar
    // then does not open.
    if (OnDropDown) OnDropDown(this);
    if (!GetShowing() || !GetEnabled()) return;
    FTyped.clear();
    FCalendar->SetFont(GetFont());
    FCalendar->SetDate(FDateTime);
    const TPoint size = FCalendar->GetPreferredSize();
    // The extra 2 pixels each way leave room for the window's border.
    FWindow->Open(this, TDropDownWindow::PlaceBelow(this, size.x + 2, size.y + 2));
    Invalidate();
}

void TDateTimePicker::CalendarChosen() {
    // The date is read before closing, and the current time of day is kept.
    const TDateTime chosen = FCalendar->GetDate();
    SetDroppedDown(false);
    const TDateTime t = TimeOf(FDateTime);
    UserSetDateTime(chosen < 0 ? chosen - t : chosen + t);
}

// ---- Keys, mouse, focus -------------------------------------------------------------------------

void TDateTimePicker::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // While the calendar is open, Enter and Escape come to the picker instead of pressing a dialog
    // button.
    if (GetDroppedDown()) Message.Result |= DLGC_WANTALLKEYS;
}

void TDateTimePicker::KeyDown(uint16_t& Key, TShiftState Shift) {
    FEatChar = false;
    TCustomControl::KeyDown(Key, Shift);
    // If the inherited handling cleared the key, nothing more is done.
    if (Key == 0) return;
    if (TDropDownWindow::IsToggleKey(Key, Shift)) {
        SetDroppedDown(!GetDroppedDown());
        Key = 0;
        return;
    }
    if (GetDroppedDown()) {
        if (Key == VK_RETURN || Key == VK_ESCAPE) {
            // Their characters follow; they must neither reach OnKeyPress nor press a dialog button.
            FEatChar = true;
            if (Key == VK_RETURN)
                CalendarChosen();
            else
                SetDroppedDown(false);
        } else if (!FCalendar->NavigateKey(Key)) {
            return;
        }
        Key = 0;
        return;
    }
    switch (Key) {
    case VK_LEFT: SetSelectedField(FField - 1); break;
    case VK_RIGHT: SetSelectedField(FField + 1); break;
    case VK_HOME: SetSelectedField(0); break;
    case VK_END: SetSelectedField(GetFieldCount() - 1); break;
    case VK_UP: StepField(1); break;
    case VK_DOWN: StepField(-1); break;
    default: return;
    }
    Key = 0;
}

void TDateTimePicker::KeyPress(char& Key) {
    // 13 and 27 are the characters that follow Enter and Escape.
    if (FEatChar && (Key == 13 || Key == 27)) {
        FEatChar = false;
        Key = 0;
        return;
    }
    TCustomControl::KeyPress(Key);
    // While the calendar is open, characters do not edit fields.
    if (Key == 0 || GetDroppedDown()) return;
    if (Key >= '0' && Key <= '9') {
        TypeDigit(Key - '0');
        return;
    }
    const TToken* t = FieldToken(FField);
    if (t == nullptr || static_cast<unsigned char>(Key) < 32) return;
    if (t->Kind == fkAmPm) {
        const char lk = Lower(Key);
        TParts p = Split(FDateTime);
        // A four-letter token (ampm) matches the first letters of the locale strings; a shorter
        // one matches a or p.
        const std::string am = t->Format.size() == 4 ? TimeAMString : "a", pm = t->Format.size() == 4 ? TimePMString : "p";
        if (!am.empty() && lk == Lower(am[0]) && p.Hour >= 12) p.Hour -= 12;
        if (!pm.empty() && lk == Lower(pm[0]) && p.Hour < 12) p.Hour += 12;
        TDateTime v = FDateTime;
        if (!Join(p, v)) return;
        UserSetDateTime(v);
        return;
    }
    // The fixed text after the field (a separator) moves on to the next field.
    const std::vector<std::string> texts = TokenTexts();
    // field is the index of the last field seen, so a text token is checked only when it follows
    // the selected field.
    int field = -1;
    for (size_t k = 0; k < FTokens.size(); ++k) {
        if (FTokens[k].Kind != fkText) {
            ++field;
            continue;
        }
        // The jump happens only after digits were typed: in m/d/yyyy, typing 5 then / moves from
        // the month to the day.
        if (field == FField && !FTyped.empty() && texts[k].find(Key) != std::string::npos) {
            if (FField + 1 < GetFieldCount()) SetSelectedField(FField + 1);
            return;
        }
    }
}

void TDateTimePicker::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && GetEnabled()) {
        if (!Focused() && CanFocus()) SetFocus();
        if (ButtonRect().Contains({X, Y})) {
            SetDroppedDown(!GetDroppedDown());
        } else {
            for (int f = 0; f < GetFieldCount(); ++f) {
                const TRect r = GetFieldRect(f);
                // The first field whose right edge lies past X is chosen; the last field also
                // takes clicks past the end of the text.
                if (X < r.Right || f == GetFieldCount() - 1) {
                    SetSelectedField(f);
                    break;
                }
            }
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TDateTimePicker::DoEnter() {
    FTyped.clear();
    Invalidate();
    TCustomControl::DoEnter();
}

void TDateTimePicker::DoExit() {
    SetDroppedDown(false);
    FTyped.clear();
    Invalidate();
    TCustomControl::DoExit();
}

void TDateTimePicker::EnabledChanged() {
    TCustomControl::EnabledChanged();
    if (!GetEnabled()) SetDroppedDown(false);
}

// ---- Painting -----------------------------------------------------------------------------------

TRect TDateTimePicker::ButtonRect() const {
    // The time kind has no button and gets an empty rectangle.
    if (FKind != dtkDate) return {};
    return {GetClientWidth() - 2 - ButtonWidth, 2, GetClientWidth() - 2, GetClientHeight() - 2};
}

TRect TDateTimePicker::TextRect() const {
    const int right = FKind == dtkDate ? GetClientWidth() - 3 - ButtonWidth : GetClientWidth() - 3;
    // The max calls keep the rectangle from turning inside out when the control is very small.
    return {3, 3, std::max(3, right), std::max(3, GetClientHeight() - 3)};
}

TRect TDateTimePicker::GetFieldRect(int Field) const {
    // A scratch bitmap measures text with the picker's font without touching its surface.
    TBitmap scratch(1, 1);
    TCanvas* c = scratch.GetCanvas();
    c->SetFont(GetFont());
    const std::string text = GetDisplayText();
    const auto [first, last] = GetFieldRange(Field);
    const TRect t = TextRect();
    // The extra pixel matches the x start that Paint uses, so field rectangles line up with the
    // drawn text.
    const int x0 = t.Left + 1 + c->TextWidth(text.substr(0, static_cast<size_t>(first)));
    const int x1 = t.Left + 1 + c->TextWidth(text.substr(0, static_cast<size_t>(last)));
    return {x0, t.Top, x1, t.Bottom};
}

void TDateTimePicker::Paint() {
    TCanvas* c = GetCanvas();
    TRect r = GetClientRect();
    DrawEdge(c, r, ekSunken);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(r);
    if (FKind == dtkDate) DrawDropDownButton(c, ButtonRect(), GetDroppedDown(), GetEnabled());
    const TRect t = TextRect();
    c->SetFont(GetFont());
    const std::vector<std::string> texts = TokenTexts();
    const int y = t.Top + (t.Height() - c->TextHeight("0")) / 2;
    // The selection is highlighted only with focus, the calendar closed and the control enabled.
    const bool focused = Focused() && !GetDroppedDown() && GetEnabled();
    const TColor ink = GetEnabled() ? GetFont()->GetColor() : clGrayText;
    int x = t.Left + 1, field = -1;
    for (size_t k = 0; k < FTokens.size(); ++k) {
        // ++field runs only for field tokens because of the short-circuit, so it stays in step
        // with FField.
        const bool selected = FTokens[k].Kind != fkText && ++field == FField && focused;
        const int w = c->TextWidth(texts[k]);
        if (selected) {
            c->GetBrush()->SetColor(clHighlight);
            c->FillRect({x, t.Top, std::min(x + w, t.Right), t.Bottom});
        }
        // A clear brush keeps the text from erasing the highlight; solid is restored for the next
        // fill.
        c->GetBrush()->SetStyle(bsClear);
        c->GetFont()->SetColor(selected ? clHighlightText : ink);
        c->TextRect(t, x, y, texts[k]);
        c->GetBrush()->SetStyle(bsSolid);
        x += w;
    }
}

} // namespace qyx
