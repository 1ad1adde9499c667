// Date/time texts of the row-editing dialog: reading a text by a picker format, writing one, and the
// same format for the date/time picker's display.
#include <qyx/QYX_replist.h>

#include <qyx/QYX_qyxbase.h>
#include <qyx/platform/DateTime.h>

#include <cctype>
#include <optional>

namespace qyx {

namespace {

/// One step of a picker format: a run of one repeated token letter, or literal text.
struct TToken {
    // Count is the length of the letter run. For "yyyy" it is 4.
    char Letter = 0; // 0 for literal text
    int Count = 0;
    std::string Text;
};

bool IsTokenLetter(char C) {
    return C == 'H' || C == 'M' || C == 'd' || C == 'h' || C == 'm' || C == 's' || C == 't' || C == 'y';
}

// Quoted text becomes a literal, and a doubled quote inside it gives one quote. A quote that is
// never closed runs to the end of the format. Unquoted other characters are collected up to the
// next quote or token letter. For example, "dd'.'MM" gives d×2, ".", M×2.
std::vector<TToken> Tokens(const std::string& F) {
    std::vector<TToken> out;
    size_t i = 0;
    while (i < F.size()) {
        TToken t;
        if (F[i] == '\'') {
            ++i;
            while (i < F.size()) {
                if (F[i] == '\'') {
                    if (i + 1 < F.size() && F[i + 1] == '\'') {
                        t.Text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.Text += F[i++];
            }
        } else if (IsTokenLetter(F[i])) {
            t.Letter = F[i];
            while (i < F.size() && F[i] == t.Letter) ++t.Count, ++i;
        } else {
            while (i < F.size() && F[i] != '\'' && !IsTokenLetter(F[i])) t.Text += F[i++];
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Case is folded byte by byte with std::tolower. Texts of different length are never equal.
bool SameNoCase(const std::string& A, const std::string& B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(A[i])) != std::tolower(static_cast<unsigned char>(B[i])))
            return false;
    return true;
}

/// A whole text of digits with an optional sign.
bool ConvertInt(const std::string& S, int& Value) {
    // The text is rejected when it is empty, a lone sign, or holds any non-digit. Value is written
    // only on success, so "-07" gives -7.
    size_t i = 0;
    bool neg = false;
    if (i < S.size() && (S[i] == '+' || S[i] == '-')) neg = S[i++] == '-';
    if (i == S.size()) return false;
    int v = 0;
    for (; i < S.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(S[i]))) return false;
        v = v * 10 + (S[i] - '0');
    }
    Value = neg ? -v : v;
    return true;
}

/// The reading state: what is left of the text and the fields found.
struct TReader {
    std::string Rest;
    int Year = 0, Month = 0, Day = 0, Hour = 0, Min = 0, Sec = 0;
    bool TwelveHour = false;
    std::optional<bool> Afternoon;

    // When less than N characters remain, the rest is returned. Take(2) on "5" gives "5", which
    // Fixed still accepts.
    std::string Take(size_t N) {
        std::string s = Rest.substr(0, N);
        Rest.erase(0, std::min(N, Rest.size()));
        return s;
    }
    bool Fixed(size_t N, int& Value) { return ConvertInt(Take(N), Value); }
    /// An integer of any length: blanks, a sign, digits; 0 without digits.
    int Free() {
        // Leading blanks are skipped. Digits stop being added once the value reaches 100000000,
        // and the digits that remain stay in Rest. For example, "  42:10" gives 42 and leaves
        // ":10".
        size_t i = 0;
        while (i < Rest.size() && Rest[i] == ' ') ++i;
        bool neg = false;
        if (i < Rest.size() && (Rest[i] == '+' || Rest[i] == '-')) neg = Rest[i++] == '-';
        int v = 0;
        while (i < Rest.size() && std::isdigit(static_cast<unsigned char>(Rest[i])) && v < 100000000)
            v = v * 10 + (Rest[i++] - '0');
        Rest.erase(0, i);
        return neg ? -v : v;
    }
    /// The index (1-based) of the name of Table at the front of the text, consumed; 0 for none.
    template <class Table> int Name(const Table& T, int Count) {
        // Only English names are tried, and the first match in table order wins. Each name is
        // compared with a prefix of the same length.
        for (int i = 1; i <= Count; ++i) {
            const std::string& n = T[lgEnglish][i];
            if (!n.empty() && SameNoCase(Rest.substr(0, n.size()), n)) {
                Rest.erase(0, n.size());
                return i;
            }
        }
        return 0;
    }
    bool Step(const TToken& T);
};

bool TReader::Step(const TToken& T) {
    if (T.Letter == 0) {
        // Literals must match exactly, with case. A literal longer than the rest does not compare
        // equal, so it fails.
        if (Rest.compare(0, T.Text.size(), T.Text) != 0) return false;
        Rest.erase(0, T.Text.size());
        return true;
    }
    const int n = T.Count;
    switch (T.Letter) {
    case 'y':
        if (n == 4) return Fixed(4, Year);
        if (n == 2) {
            // Not checked: a two-character text that is no number counts as 0.
            int yy = 0;
            if (!ConvertInt(Take(2), yy)) yy = 0;
            // The century follows from the window. With w = 50 and cy = 2030, the base is 1900.
            // Then yy = 75 gives 1975, which is below 1980 and becomes 2075, while yy = 85 stays
            // 1985. With w = 0 the current century is used as it is.
            const int w = TwoDigitYearCenturyWindow, cy = CurrentYear();
            Year = (cy - w) / 100 * 100 + yy;
            if (w != 0 && Year < cy - w) Year += 100;
            return true;
        }
        return false;
    case 'M':
        // A Month of 0 means no English long month name was found.
        if (n == 4) return (Month = Name(MonthLong, 12)) != 0;
        if (n == 3) {
            const std::string s = Take(3);
            for (int i = 1; i <= 12; ++i)
                if (SameNoCase(s, MonthShort[lgEnglish][i])) return (Month = i), true;
            return false;
        }
        if (n == 2) return Fixed(2, Month);
        if (n == 1) return (Month = Free()), true;
        return false;
    case 'd':
        // Weekday names are consumed and checked, but they never affect the result.
        if (n == 4) return Name(WeekDayLong, 7) != 0;
        if (n == 3) return Name(WeekDayShort, 7) != 0;
        if (n == 2) return Fixed(2, Day);
        if (n == 1) return (Day = Free()), true;
        return false;
    case 'H':
    case 'h':
        if (n > 2) return false;
        // The last hour token in the format decides whether 12-hour mode is on.
        TwelveHour = T.Letter == 'h';
        if (n == 2) return Fixed(2, Hour);
        return (Hour = Free()), true;
    case 'm':
        if (n == 2) return Fixed(2, Min);
        if (n == 1) return (Min = Free()), true;
        return false;
    case 's':
        if (n == 2) return Fixed(2, Sec);
        if (n == 1) return (Sec = Free()), true;
        return false;
    case 't':
        // Anything other than "a" or "am" counts as afternoon, so "p" and "x" both do.
        if (n == 1) return (Afternoon = !SameNoCase(Take(1), "a")), true;
        if (n == 2) return (Afternoon = !SameNoCase(Take(2), "am")), true;
        return false;
    default: return false;
    }
}

std::string Pad(int V, int Width) {
    // The magnitude is padded and then the sign is added: Pad(-5, 3) gives "-005". A width of 1
    // adds no zeros.
    std::string s = std::to_string(V < 0 ? -V : V);
    while (static_cast<int>(s.size()) < Width) s.insert(0, 1, '0');
    return V < 0 ? "-" + s : s;
}

} // namespace

bool ReadRLDateTime(const std::string& Text, const std::string& Format, TDateTime& Value) {
    // Value is 0 whenever reading fails.
    Value = 0;
    TReader r;
    r.Rest = Text;
    for (const TToken& t : Tokens(Format))
        if (!r.Step(t)) return false;
    // The conversion needs both an h token and a t token: 12 am becomes 0, 1 pm becomes 13, and 12
    // pm stays 12.
    if (r.TwelveHour && r.Afternoon.has_value()) {
        if (!*r.Afternoon && r.Hour == 12)
            r.Hour = 0;
        else if (*r.Afternoon && r.Hour != 12)
            r.Hour += 12;
    }
    TDateTime v = 0;
    // A date is encoded only when some date field was read. A text holding only a time gives a
    // value from 0 up to below 1.
    if (r.Year != 0 || r.Month != 0 || r.Day != 0) v = EncodeDate(r.Year, r.Month, r.Day);
    const TDateTime time = EncodeTime(r.Hour, r.Min, r.Sec, 0);
    // For a negative date the time is subtracted, which moves the value away from zero.
    // FormatRLDateTime reads this back through the absolute fraction.
    Value = v >= 0 ? v + time : v - time;
    return true;
}

std::string FormatRLDateTime(const std::string& Format, TDateTime Value) {
    uint16_t y = 0, mo = 0, d = 0;
    DecodeDate(Value, y, mo, d);
    // The magnitude of the fractional part is rounded to whole seconds. The result is capped at
    // 86399, so rounding near midnight cannot produce hour 24.
    double frac = std::abs(Value - static_cast<double>(static_cast<int64_t>(Value)));
    int secs = static_cast<int>(frac * 86400.0 + 0.5);
    if (secs >= 86400) secs = 86399;
    const int hour = secs / 3600, min = secs / 60 % 60, sec = secs % 60;
    // Hours 0 and 12 both show as 12.
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    // Weekday with Monday as day 1 (30 December 1899 was a Saturday).
    const int64_t days = static_cast<int64_t>(Value);
    // With days = 0 (Saturday): (0 + 7 + 5) % 7 + 1 = 6. The added 7 keeps negative days in range:
    // days = -1 gives 5, a Friday.
    const int wd = static_cast<int>(((days % 7) + 7 + 5) % 7) + 1;
    std::string out;
    for (const TToken& t : Tokens(Format)) {
        if (t.Letter == 0) {
            out += t.Text;
            continue;
        }
        const int n = t.Count;
        switch (t.Letter) {
        case 'y':
            // Year runs other than 2 or 4 letters are copied as letters.
            out += n == 2 ? Pad(y % 100, 2) : n == 4 ? Pad(y, 4) : std::string(static_cast<size_t>(n), 'y');
            break;
        case 'M':
            // Runs of 4 or more letters give the full name and 3 the short name. Shorter runs give
            // the zero-padded number.
            out += n >= 4 ? MonthLong[lgEnglish][mo] : n == 3 ? MonthShort[lgEnglish][mo] : Pad(mo, n);
            break;
        case 'd':
            out += n >= 4 ? WeekDayLong[lgEnglish][wd] : n == 3 ? WeekDayShort[lgEnglish][wd] : Pad(d, n);
            break;
        case 'H': out += Pad(hour, n); break;
        case 'h': out += Pad(h12, n); break;
        case 'm': out += Pad(min, n); break;
        case 's': out += Pad(sec, n); break;
        // The am/pm marker is taken from the 24-hour value, even when the format has no h.
        case 't': out += hour < 12 ? (n == 1 ? "a" : "am") : (n == 1 ? "p" : "pm"); break;
        default: break;
        }
    }
    return out;
}

// The format is translated into the picker's display notation: M becomes m, m (minutes) becomes n,
// and both H and h become h. Literal text is quoted with double quotes, or with single quotes when
// it already contains a double quote.
std::string RLDateTimeDisplayFormat(const std::string& Format) {
    std::string out;
    const auto literal = [&out](const std::string& S) {
        if (S.empty()) return;
        const char q = S.find('"') == std::string::npos ? '"' : '\'';
        out += q + S + q;
    };
    for (const TToken& t : Tokens(Format)) {
        if (t.Letter == 0) {
            literal(t.Text);
            continue;
        }
        const int n = t.Count;
        switch (t.Letter) {
        case 'y': out += n == 2 ? "yy" : "yyyy"; break;
        // Runs longer than 4 letters are cut to 4.
        case 'M': out += std::string(static_cast<size_t>(std::min(n, 4)), 'm'); break;
        case 'd': out += std::string(static_cast<size_t>(std::min(n, 4)), 'd'); break;
        case 'H':
        case 'h': out += n >= 2 ? "hh" : "h"; break;
        case 'm': out += n >= 2 ? "nn" : "n"; break;
        case 's': out += n >= 2 ? "ss" : "s"; break;
        case 't': out += n == 1 ? "a/p" : "am/pm"; break;
        default: break;
        }
    }
    return out;
}

} // namespace qyx
