// FormatDateTime with its format language, and the readers StrToDate, StrToTime and StrToDateTime.
#include "DateTimeInternal.h"

#include <qyx/platform/DateTime.h>
#include <qyx/platform/Exceptions.h>

#include <algorithm>
#include <cmath>

namespace qyx {

namespace {

// Handles ASCII only; all other bytes pass through unchanged.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// An empty prefix never matches, and neither does one that would run past the end of S.
bool StartsWithNoCase(const std::string& S, size_t Pos, const std::string& Prefix) {
    if (Prefix.empty() || Pos + Prefix.size() > S.size()) return false;
    for (size_t k = 0; k < Prefix.size(); ++k)
        if (Lower(S[Pos + k]) != Lower(Prefix[k])) return false;
    return true;
}

std::string TwoDigits(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

std::string Padded(int v, size_t Digits) {
    std::string s = std::to_string(v);
    if (s.size() < Digits) s.insert(0, Digits - s.size(), '0');
    return s;
}

// Counts the characters from Pos that equal F[Pos] ignoring case, so 'Mm' is one run of two; the
// result is at least 1.
size_t RunLength(const std::string& F, size_t Pos) {
    size_t n = 1;
    while (Pos + n < F.size() && Lower(F[Pos + n]) == Lower(F[Pos])) ++n;
    return n;
}

// Walks a format string once and appends each token's text from the parts decoded at construction;
// c, ddddd, dddddd, t and tt expand the global formats through Nested.
class TDateFormatter {
public:
    explicit TDateFormatter(TDateTime DT) {
        Detail::DecodeAll(DT, P);
        int64_t day = 0;
        int ms = 0;
        // FMidnight drives c: when there is no time of day, or the value is invalid, only the date
        // part is written.
        FMidnight = !Detail::SplitDateTime(DT, day, ms) || ms == 0;
    }

    void Append(std::string& Out, const std::string& F, int Depth) {
        // Decided per format string, so a nested format checks its own text for an AM/PM token.
        const bool use12 = FormatUsesAmPm(F);
        bool afterHour = false; // the last token was h or hh: m and mm mean minutes
        size_t i = 0;
        while (i < F.size()) {
            const char c = F[i];
            const char lc = Lower(c);
            // Most tokens consume n characters, with a cap for each letter; the rest of a longer
            // run starts the next token, so 'sss' prints the seconds twice, two-digit then
            // unpadded.
            size_t n = RunLength(F, i);
            bool hourToken = false;
            switch (lc) {
            case '"':
            case '\'': {
                // An unmatched quote takes the rest of the format as literal text.
                const size_t close = F.find(c, i + 1);
                const size_t end = close == std::string::npos ? F.size() : close;
                Out.append(F, i + 1, end - i - 1);
                i = close == std::string::npos ? F.size() : close + 1;
                continue; // quoted text does not end an h token's influence
            }
            case 'c':
                // Each c is its own token, so 'cc' writes the date and time twice.
                n = 1;
                Nested(Out, ShortDateFormat, Depth);
                if (!FMidnight) {
                    Out += ' ';
                    Nested(Out, LongTimeFormat, Depth);
                }
                break;
            case 'd':
                // dddd is the weekday name, while ddddd and dddddd expand ShortDateFormat and
                // LongDateFormat.
                n = std::min<size_t>(n, 6);
                if (n == 1)
                    Out += std::to_string(P.Day);
                else if (n == 2)
                    Out += TwoDigits(P.Day);
                else if (n == 3)
                    Out += ShortDayNames[static_cast<size_t>(P.DayOfWeek)];
                else if (n == 4)
                    Out += LongDayNames[static_cast<size_t>(P.DayOfWeek)];
                else
                    Nested(Out, n == 5 ? ShortDateFormat : LongDateFormat, Depth);
                break;
            case 'm':
                n = std::min<size_t>(n, 4);
                // Directly after h or hh, one or two m are minutes; separators and quoted text in
                // between, as in 'hh:mm', keep afterHour set. mmm and mmmm are always month names.
                if (afterHour && n <= 2)
                    Out += n == 1 ? std::to_string(P.Min) : TwoDigits(P.Min);
                else if (n == 1)
                    Out += std::to_string(P.Month);
                else if (n == 2)
                    Out += TwoDigits(P.Month);
                else if (n == 3)
                    Out += ShortMonthNames[static_cast<size_t>(P.Month)];
                else
                    Out += LongMonthNames[static_cast<size_t>(P.Month)];
                break;
            // y or yy prints the last two digits; three or more y consume the whole run and print
            // at least four digits.
            case 'y': Out += n <= 2 ? TwoDigits(P.Year % 100) : Padded(P.Year, 4); break;
            case 'h': {
                n = std::min<size_t>(n, 2);
                int h = P.Hour;
                // When the format has an AM/PM token, hours 0 and 12 print as 12 and hours 13..23
                // as 1..11.
                if (use12) h = h % 12 == 0 ? 12 : h % 12;
                Out += n == 1 ? std::to_string(h) : TwoDigits(h);
                hourToken = true;
                break;
            }
            case 'n':
                n = std::min<size_t>(n, 2);
                Out += n == 1 ? std::to_string(P.Min) : TwoDigits(P.Min);
                break;
            case 's':
                n = std::min<size_t>(n, 2);
                Out += n == 1 ? std::to_string(P.Sec) : TwoDigits(P.Sec);
                break;
            case 'z':
                // Only three or more z pad to three digits; a run of two is taken as two single z
                // tokens, each unpadded.
                n = n >= 3 ? 3 : 1;
                Out += n == 1 ? std::to_string(P.MSec) : Padded(P.MSec, 3);
                break;
            case 't':
                n = std::min<size_t>(n, 2);
                Nested(Out, n == 1 ? ShortTimeFormat : LongTimeFormat, Depth);
                break;
            case 'a':
                // An 'a' that starts no AM/PM token is copied as a literal.
                n = AmPmTokenLength(F, i);
                if (n == 0) {
                    Out += c;
                    n = 1;
                    break;
                }
                AmPm(Out, F, i, n);
                break;
            case '/':
                Out += DateSeparator;
                n = 1;
                i += n;
                continue;
            case ':':
                Out += TimeSeparator;
                n = 1;
                i += n;
                continue;
            default:
                Out += c;
                i += 1;
                continue; // literals do not end an h token's influence
            }
            // Only h and hh set afterHour, and every other token clears it; separators, quotes and
            // literals skip this line and leave it as it was.
            afterHour = hourToken;
            i += n;
        }
    }

private:
    // Depth limits expansion to two nested levels, so a format that names itself stops instead of
    // recursing forever; deeper expansions write nothing.
    void Nested(std::string& Out, const std::string& F, int Depth) {
        if (Depth < 2) Append(Out, F, Depth + 1);
    }

    void AmPm(std::string& Out, const std::string& F, size_t Pos, size_t Len) {
        const bool pm = P.Hour >= 12;
        // am/pm and a/p copy the letters from the format and keep their case, so 'AM/pm' writes AM
        // before noon and pm after it; ampm writes the global strings.
        if (Len == 5)
            Out.append(F, Pos + (pm ? 3 : 0), 2);
        else if (Len == 3)
            Out += F[Pos + (pm ? 2 : 0)];
        else
            Out += pm ? TimePMString : TimeAMString;
    }

    Detail::TDateParts P;
    bool FMidnight = true;
};

// Trims only spaces; an all-space string becomes empty.
std::string Trimmed(const std::string& S) {
    const size_t b = S.find_first_not_of(' ');
    if (b == std::string::npos) return std::string();
    return S.substr(b, S.find_last_not_of(' ') - b + 1);
}

// Reads 1..9 digits at Pos; -1 when there is none.
int ReadNumber(const std::string& S, size_t& Pos, size_t& Digits) {
    Digits = 0;
    int v = 0;
    // Reads at most nine digits, so the value stays below 10^9 and fits an int; a tenth digit is
    // left for the caller, which rejects it as trailing text.
    while (Pos < S.size() && S[Pos] >= '0' && S[Pos] <= '9' && Digits < 9)
        v = v * 10 + (S[Pos++] - '0'), ++Digits;
    return Digits == 0 ? -1 : v;
}

// The order of day, month and year in ShortDateFormat, e.g. "ymd"; "ymd" when it names fewer than three.
std::string DateOrder() {
    std::string order;
    bool quoted = false;
    char quote = 0;
    for (char c : ShortDateFormat) {
        if (quoted) {
            // Skips everything up to the matching quote; an unclosed quote skips the rest.
            quoted = c != quote;
            continue;
        }
        if (c == '"' || c == '\'') {
            quoted = true;
            quote = c;
            continue;
        }
        const char lc = Lower(c);
        // Only the first d, m or y counts, so 'yyyy/mm/dd' gives 'ymd' and 'dd.mm.yy' gives 'dmy'.
        if ((lc == 'd' || lc == 'm' || lc == 'y') && order.find(lc) == std::string::npos) order += lc;
    }
    return order.size() == 3 ? order : "ymd";
}

bool ParseDate(const std::string& Text, TDateTime& DT) {
    const std::string S = Trimmed(Text);
    int nums[3] = {0, 0, 0};
    size_t digits[3] = {0, 0, 0};
    size_t pos = 0;
    int count = 0;
    // Reads two or three numbers separated by DateSeparator; any leftover text fails the parse.
    while (count < 3) {
        nums[count] = ReadNumber(S, pos, digits[count]);
        if (nums[count] < 0) return false;
        ++count;
        if (pos < S.size() && S[pos] == DateSeparator && count < 3)
            ++pos;
        else
            break;
    }
    if (pos != S.size() || count < 2) return false;
    std::string order = DateOrder();
    int y = 0, m = 0, d = 0;
    size_t yDigits = 4;
    // With two numbers the year is dropped from the order and the current year is used; for
    // example, order 'dmy' and '5-3' give day 5 and month 3.
    if (count == 2) {
        order.erase(order.find('y'), 1);
        y = CurrentYear();
    }
    for (int k = 0; k < count; ++k) {
        if (order[static_cast<size_t>(k)] == 'y')
            y = nums[k], yDigits = digits[k];
        else if (order[static_cast<size_t>(k)] == 'm')
            m = nums[k];
        else
            d = nums[k];
    }
    // A year typed with one or two digits goes through the century window; the default count of 4
    // leaves the current year unchanged.
    if (yDigits <= 2) y = ExpandTwoDigitYear(y);
    return TryEncodeDate(y, m, d, DT);
}

bool ParseTime(const std::string& Text, TDateTime& DT) {
    const std::string S = Trimmed(Text);
    size_t pos = 0, digits = 0;
    const int h = ReadNumber(S, pos, digits);
    if (h < 0) return false;
    int mi = 0, s = 0, ms = 0;
    bool hasMinutes = false;
    // Accepts h:m, h:m:s and h:m:s.f; a bare hour needs an AM/PM word.
    if (pos < S.size() && S[pos] == TimeSeparator) {
        ++pos;
        if ((mi = ReadNumber(S, pos, digits)) < 0) return false;
        hasMinutes = true;
        if (pos < S.size() && S[pos] == TimeSeparator) {
            ++pos;
            if ((s = ReadNumber(S, pos, digits)) < 0) return false;
            if (pos < S.size() && S[pos] == '.') {
                ++pos;
                const int f = ReadNumber(S, pos, digits);
                if (f < 0 || digits > 3) return false;
                // Scales the fraction by its digit count: '.5' is 500 ms and '.05' is 50 ms.
                ms = f * (digits == 1 ? 100 : digits == 2 ? 10 : 1);
            }
        }
    }
    while (pos < S.size() && S[pos] == ' ') ++pos;
    int hour = h;
    // Whatever follows must be exactly AM or PM (the fixed words or the global strings), ignoring
    // case; 12 AM becomes hour 0, 12 PM stays 12, and hours above 12 are rejected.
    if (pos < S.size()) {
        const std::string rest = S.substr(pos);
        auto is = [&](const std::string& Word) {
            return rest.size() == Word.size() && StartsWithNoCase(rest, 0, Word);
        };
        const bool am = is("AM") || is(TimeAMString);
        const bool pm = is("PM") || is(TimePMString);
        if (!am && !pm) return false;
        if (h > 12) return false;
        hour = h % 12 + (pm ? 12 : 0);
    } else if (!hasMinutes) {
        return false;
    }
    return TryEncodeTime(hour, mi, s, ms, DT);
}

} // namespace

size_t AmPmTokenLength(const std::string& Format, size_t Pos) {
    // Returns the length of the AM/PM token at Pos, matched ignoring case, or 0 when there is
    // none.
    if (StartsWithNoCase(Format, Pos, "am/pm")) return 5;
    if (StartsWithNoCase(Format, Pos, "ampm")) return 4;
    if (StartsWithNoCase(Format, Pos, "a/p")) return 3;
    return 0;
}

bool FormatUsesAmPm(const std::string& Format) {
    for (size_t i = 0; i < Format.size(); ++i) {
        if (Format[i] == '"' || Format[i] == '\'') {
            const size_t close = Format.find(Format[i], i + 1);
            // An unclosed quote makes the rest of the format literal, so no token can follow it.
            if (close == std::string::npos) return false;
            i = close;
        } else if (AmPmTokenLength(Format, i) != 0) {
            return true;
        }
    }
    return false;
}

std::string FormatDateTime(const std::string& Format, TDateTime DT) {
    std::string out;
    // Starting at depth 0 lets the formatter expand up to two levels of nested global formats.
    TDateFormatter(DT).Append(out, Format, 0);
    return out;
}

std::string DateTimeToStr(TDateTime DT) {
    return FormatDateTime("c", DT);
}
std::string DateToStr(TDateTime DT) {
    return FormatDateTime("ddddd", DT);
}
std::string TimeToStr(TDateTime DT) {
    return FormatDateTime("tt", DT);
}

bool TryStrToDate(const std::string& S, TDateTime& DT) {
    return ParseDate(S, DT);
}
bool TryStrToTime(const std::string& S, TDateTime& DT) {
    return ParseTime(S, DT);
}

bool TryStrToDateTime(const std::string& S, TDateTime& DT) {
    const std::string t = Trimmed(S);
    const size_t blank = t.find(' ');
    TDateTime date = 0, time = 0;
    // Splits at the first space, with the date before it and an optional time after it; without a
    // space the whole text must be a date.
    if (!ParseDate(t.substr(0, blank), date)) return false;
    if (blank != std::string::npos && !ParseTime(t.substr(blank + 1), time)) return false;
    DT = Detail::CombineDateTime(date, time);
    return true;
}

TDateTime StrToDate(const std::string& S) {
    TDateTime dt = 0;
    // The message quotes the rejected text.
    if (!TryStrToDate(S, dt)) throw EConvertError("'" + S + "' is not a valid date");
    return dt;
}

TDateTime StrToTime(const std::string& S) {
    TDateTime dt = 0;
    if (!TryStrToTime(S, dt)) throw EConvertError("'" + S + "' is not a valid time");
    return dt;
}

TDateTime StrToDateTime(const std::string& S) {
    TDateTime dt = 0;
    if (!TryStrToDateTime(S, dt)) throw EConvertError("'" + S + "' is not a valid date and time");
    return dt;
}

} // namespace qyx
