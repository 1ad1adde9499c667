// QYX_replist: the column format language and the default values of empty cells.
#include <qyx/QYX_replist.h>

#include <qyx/QYX_filesys.h>
#include <qyx/QYX_stringl.h>
#include <qyx/platform/CodePage.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace qyx {

namespace {

// 1-based position of Marker in S, letter case ignored; 0 when absent.
int FindNoCase(const std::string& S, const std::string& Marker) {
    // Only S is lowered, so Marker must be given in lower case; "rix" is found in "5 RIX 3" at
    // position 3.
    const size_t p = LowerCase(S).find(Marker);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// The lowest Digits hexadecimal digits (1..8) of the two's complement of Value.
std::string HexDigits(int Value, int Digits) {
    static const char kHex[] = "0123456789ABCDEF";
    uint32_t v = static_cast<uint32_t>(Value);
    std::string s(static_cast<size_t>(Digits), '0');
    // Builds the digits from the right, four bits at a time; -1 with 4 digits gives "FFFF", and
    // 255 with 1 digit gives "F".
    for (int i = Digits - 1; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = kHex[v & 15];
    return s;
}

// Exactly Digits decimal digits (the lowest ones, zero-padded) of |Value|, "-" in front when negative.
std::string DecimalDigits(int Value, int Digits) {
    // The magnitude is taken in 64 bits, so INT_MIN negates without overflow; -42 with 5 digits
    // gives "-00042", 12345 with 3 gives "345".
    uint64_t v =
        Value < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(Value)) : static_cast<uint64_t>(Value);
    std::string s(static_cast<size_t>(Digits), '0');
    for (int i = Digits - 1; i >= 0 && v > 0; --i, v /= 10)
        s[static_cast<size_t>(i)] = static_cast<char>('0' + v % 10);
    return Value < 0 ? "-" + s : s;
}

} // namespace

// Pos is 1-based; blanks and one sign are skipped and digits are read up to the first non-digit,
// giving 0 when there are none; values beyond the int range end at INT_MIN or INT_MAX.
int ReadFormatInt(const std::string& S, int Pos) {
    size_t i = Pos < 1 ? 0 : static_cast<size_t>(Pos) - 1;
    while (i < S.size() && S[i] == ' ') ++i;
    bool negative = false;
    if (i < S.size() && (S[i] == '-' || S[i] == '+')) negative = S[i++] == '-';
    int64_t v = 0;
    for (; i < S.size() && S[i] >= '0' && S[i] <= '9'; ++i)
        v = std::min<int64_t>(v * 10 + (S[i] - '0'), int64_t(INT_MAX) + 1);
    if (negative) v = -v;
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// "[#c:5][120]a|b" parses as read-only, letter 'c', TypeArgs ":5", 5 drop-down lines, Width 120
// and Rest "a|b"; text without a leading '[' or a ']' returns the defaults with Valid false.
TColFormat ParseColumnFormat(const std::string& Format) {
    TColFormat f;
    if (Format.empty() || Format[0] != '[') return f;
    const size_t close = Format.find(']');
    if (close == std::string::npos) return f;
    f.Valid = true;
    std::string type = Format.substr(1, close - 1);
    if (!type.empty() && type[0] == '#') {
        f.ReadOnly = true;
        type.erase(0, 1);
    }
    f.TypeLetter = type.empty() ? '\0' : type[0];
    if (!type.empty()) f.TypeArgs = type.substr(1);
    if (f.TypeLetter == 'c' || f.TypeLetter == 'l') {
        const size_t colon = f.TypeArgs.find(':');
        if (colon != std::string::npos)
            f.DropDownLines = ReadFormatInt(f.TypeArgs, static_cast<int>(colon) + 2);
    }
    f.Rest = Format.substr(close + 1);
    if (!f.Rest.empty() && f.Rest[0] == '[') {
        const size_t wclose = f.Rest.find(']');
        if (wclose != std::string::npos) {
            const int w = ReadFormatInt(f.Rest.substr(1, wclose - 1), 1);
            // A width below 1 or without digits becomes 200; without a width bracket, Width keeps
            // TColFormat's own value.
            f.Width = w < 1 ? 200 : w;
            f.Rest.erase(0, wclose + 1);
        }
    }
    return f;
}

// "a||b" gives "a", "" and "b"; a trailing bar adds no empty item, and an empty Rest gives none.
std::vector<std::string> ColumnFormatItems(const std::string& Rest) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start < Rest.size()) {
        size_t bar = Rest.find('|', start);
        if (bar == std::string::npos) bar = Rest.size();
        items.push_back(Rest.substr(start, bar - start));
        start = bar + 1;
    }
    return items;
}

// Invalid formats and unknown letters give "". 's' with "$pwd$n" gives InventPassword(n); 'c' and
// 'l' give the first item; number types with "rix n" give the row: 'h', row 26, n 4 gives "001A";
// 'i', row 7, n 3 gives "007"; 'e' and 'f' give strff with n places.
std::string ColumnFormatDefault(const TColFormat& Fmt, int Row) {
    if (!Fmt.Valid) return {};
    const std::string& rest = Fmt.Rest;
    switch (Fmt.TypeLetter) {
    case 's': {
        const int p = FindNoCase(rest, "$pwd$");
        return p == 0 ? rest : InventPassword(ReadFormatInt(rest, p + 5));
    }
    case 'c':
    case 'l': return rest.substr(0, rest.find('|'));
    case 'd': return rest;
    case 'e':
    case 'f':
    case 'h':
    case 'i': {
        const int p = FindNoCase(rest, "rix");
        if (p == 0) return rest;
        const int n = ReadFormatInt(rest, p + 3);
        if (Fmt.TypeLetter == 'h') return HexDigits(Row, std::clamp(n, 1, 8));
        if (Fmt.TypeLetter == 'i') return DecimalDigits(Row, std::clamp(n, 1, 250));
        return strff(Row, 1, std::clamp(n, 0, 200));
    }
    default: return {};
    }
}

} // namespace qyx
