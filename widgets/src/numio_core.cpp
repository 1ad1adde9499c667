// Numeric input core: the readers, validators and writers of the eight input formats.
#include <qyx/QYX_NumIO.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <qyx/QYX_stringl.h>
#include <qyx/QYX_univconst.h>
#include <qyx/platform/Convert.h>

namespace qyx {

namespace {

// Bound used by Limit, so every value read or written stays within ±uc_MaxDouble.
constexpr double MaxValue = static_cast<double>(uc_MaxDouble);
// Once the accumulated exponent passes this, RunMachine stops copying exponent digits and sets
// ExpTooLarge; the exponent's sign plays no part, so "1E-5000" is flagged too.
constexpr int MaxExponent = 4200;

bool IsDecDigit(char c) {
    return c >= '0' && c <= '9';
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsSep(char c, TNumSepMode Mode) {
    return (c == '.' && Mode != nsComma) || (c == ',' && Mode != nsDot);
}

// Yields 0 to 15 for hexadecimal digits in either case and 99 otherwise, so DigitOf(c) < Base
// tests for a digit of any base up to 16.
int DigitOf(char c) {
    c = Upper(c);
    if (IsDecDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// NaN becomes 0; infinities and larger magnitudes clamp to ±MaxValue.
double Limit(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -MaxValue, MaxValue);
}

// ---- The decimal state machine ---------------------------------------------------------------------

enum TCharClass { ccSep, ccSign, ccBlank, ccDigit, ccE, ccOther };

// States: 1 start, 2 after sign, 3 integer digits, 4 after separator, 5 decimals, 6 after E,
// 7 after exponent sign, 8 exponent digits; 9 end of number, -1 error.
int NextState(int State, TCharClass C, bool AllowExp, TNumSepMode Mode) {
    // Without AllowExp an "E" ends the number instead of opening an exponent, so "12E3" reads 12
    // and stops on the "E".
    const int afterE = AllowExp ? 6 : 9;
    switch (State) {
    // Only leading blanks are skipped, and the end of the text in the start state is an error, so
    // empty or blank-only text never reaches state 9.
    case 1: return C == ccSep ? 4 : C == ccSign ? 2 : C == ccBlank ? 1 : C == ccDigit ? 3 : -1;
    case 2: return C == ccSep ? 4 : C == ccDigit ? 3 : -1;
    // Any other character after integer digits ends the number successfully: "12x" reads 12 and
    // stops on the "x".
    case 3: return C == ccSep ? 4 : C == ccDigit ? 3 : C == ccE ? afterE : 9;
    // A separator may end the number, so "5." and even "." alone reach state 9; two separators in
    // a row are an error.
    case 4: return C == ccSep ? -1 : C == ccDigit ? 5 : C == ccE ? afterE : 9;
    case 5:
        // With both separators allowed a second one ends the number, so "1.5,3" reads 1.5 and
        // stops on the ","; with a single separator it is an error.
        if (C == ccSep) return Mode == nsBoth ? 9 : -1;
        return C == ccDigit ? 5 : C == ccE ? afterE : 9;
    // An "E" must be followed by a sign or digit; reaching the end here gives -1 with LastState 6,
    // which IsAcceptableTypedText tolerates while typing.
    case 6: return C == ccSign ? 7 : C == ccDigit ? 8 : -1;
    case 7: return C == ccDigit ? 8 : -1;
    default: return C == ccDigit ? 8 : 9;
    }
}

struct TMachineRun {
    int State = 1;      ///< 9 or -1
    int LastState = 1;  ///< the state the final character was seen in
    bool AtEnd = false; ///< the final character lay past the end of the text
    bool ExpTooLarge = false;
    std::string Number; ///< the number text with "." as the separator
};

// Pos is 1-based and ends on the character that stopped the machine, so Pos == size + 1 means the
// whole text was consumed.
TMachineRun RunMachine(const std::string& Text, int& Pos, bool AllowExp, TNumSepMode Mode) {
    TMachineRun r;
    const int len = static_cast<int>(Text.size());
    Pos = std::max(Pos, 1);
    int exponent = 0;
    while (r.State != 9 && r.State != -1) {
        const bool past = Pos > len;
        // Past the end the sentinel "Z" classes as ccOther, which ends or fails every state.
        const char c = past ? 'Z' : Upper(Text[Pos - 1]);
        ++Pos;
        const TCharClass cls = IsSep(c, Mode)         ? ccSep
                               : c == '+' || c == '-' ? ccSign
                               : c == ' '             ? ccBlank
                               : IsDecDigit(c)        ? ccDigit
                               : c == 'E'             ? ccE
                                                      : ccOther;
        const int next = NextState(r.State, cls, AllowExp, Mode);
        r.LastState = r.State;
        r.AtEnd = past;
        // Only characters that keep the machine running are copied, so leading blanks and the
        // stopping character stay out of Number.
        if (next != 9 && next != -1 && cls != ccBlank) {
            if (next == 8) {
                // Exponent digits stop counting once the exponent is beyond any double's range.
                if (exponent <= MaxExponent) {
                    r.Number += c;
                    exponent = exponent * 10 + (c - '0');
                }
            } else {
                // The separator becomes "." so Val sees one form in every mode; signs and "E" are
                // copied unchanged.
                r.Number += cls == ccSep ? '.' : c;
            }
        }
        r.State = next;
    }
    // The loop advanced past the stopping character; stepping back leaves Pos on it.
    --Pos;
    // Example: "1E99999" accumulates 9, 99, 999, 9999; the fifth digit is dropped, so Number is
    // "1E9999" and the flag is set.
    r.ExpTooLarge = exponent > MaxExponent;
    return r;
}

// The decimal validator: sign, digits, one separator, digits; no exponent and no blanks.
bool IsDecimalText(const std::string& Text, TNumSepMode Mode) {
    if (Text.empty()) return false;
    // States: 0 start, 1 after sign, 3 integer digits, 2 after separator, 4 decimals, 5 rejected;
    // any text ending outside state 5 passes, so "-" or "." alone are accepted.
    int state = 0;
    for (char c : Text) {
        const bool sep = IsSep(c, Mode), digit = IsDecDigit(c);
        switch (state) {
        case 0: state = c == '+' || c == '-' ? 1 : sep ? 2 : digit ? 3 : 5; break;
        case 1:
        case 3: state = sep ? 2 : digit ? 3 : 5; break;
        // After a separator only digits may follow, so a second separator, a sign, a blank or an
        // exponent rejects.
        default: state = digit ? 4 : 5; break;
        }
        if (state == 5) return false;
    }
    return true;
}

bool IsIntText(const std::string& Text) {
    if (Text.empty()) return false;
    // A sign or digit first, then digits only; the length is not limited here.
    if (!(Text[0] == '+' || Text[0] == '-' || IsDecDigit(Text[0]))) return false;
    return std::all_of(Text.begin() + 1, Text.end(), IsDecDigit);
}

bool IsBaseText(const std::string& Text, int Base) {
    return !Text.empty() &&
           std::all_of(Text.begin(), Text.end(), [Base](char c) { return DigitOf(c) < Base; });
}

int PrefixBase(char c) {
    return c == '$' ? 16 : c == '%' ? 2 : c == '&' ? 8 : 0;
}

int FormatBase(TInFormat Format) {
    return Format == itHex ? 16 : Format == itOct ? 8 : 2;
}

// Example: -1 leaves the remainder -1, shifted to 4294967295, whose pattern is -1; 2^32 + 5 gives
// 5. r must be finite.
int32_t Wrap32(double r) {
    // The integer's residue modulo 2^32 (fmod is exact), as a two's-complement pattern.
    double m = std::fmod(r, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

// Rounds to the nearest integer and saturates, so 3e9 gives INT32_MAX and NaN gives 0.
int32_t Round32Saturated(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::nearbyint(x);
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(r);
}

} // namespace

// For any other DecSep the global DecimalSeparator decides: comma only when it is ",", dot
// otherwise.
TNumSepMode ConversionSepMode(TDecPSep DecSep) {
    switch (DecSep) {
    case dsDot: return nsDot;
    case dsComma: return nsComma;
    case dsBoth: return nsBoth;
    default: return DecimalSeparator == ',' ? nsComma : nsDot;
    }
}

// Here the fallback is dot only when DecimalSeparator is ".", comma otherwise, so it matches
// ConversionSepMode whenever the separator is "." or ",".
TNumSepMode ValidationSepMode(TDecPSep DecSep) {
    switch (DecSep) {
    case dsDot: return nsDot;
    case dsComma: return nsComma;
    case dsBoth: return nsBoth;
    default: return DecimalSeparator == '.' ? nsDot : nsComma;
    }
}

// Ok reports that the machine reached state 9; ExpTooLarge is passed on either way, and Value
// stays 0 on failure.
TDecimalRead ReadDecimalNumber(const std::string& Text, int& Pos, bool AllowExp, TNumSepMode Mode) {
    TDecimalRead res;
    TMachineRun r = RunMachine(Text, Pos, AllowExp, Mode);
    res.ExpTooLarge = r.ExpTooLarge;
    if (r.State != 9) return res;
    res.Ok = true;
    // A trailing separator gets a "0", so "5." becomes "5.0" and "." alone ".0" before Val.
    if (!r.Number.empty() && r.Number.back() == '.') r.Number += '0';
    double v = 0;
    int code = 0;
    Val(r.Number, v, code);
    // A Val error code gives 0; a good result is still clamped by Limit.
    res.Value = code == 0 ? Limit(v) : 0;
    return res;
}

// Skips blanks, takes one optional sign and then digits, leaving Pos on the first non-digit; no
// digits give 0.
int ReadIntegerNumber(const std::string& Text, int& Pos, bool& Overflow) {
    const int len = static_cast<int>(Text.size());
    Overflow = false;
    Pos = std::max(Pos, 1);
    while (Pos < len && Text[Pos - 1] == ' ') ++Pos;
    bool negative = false;
    if (Pos <= len && (Text[Pos - 1] == '-' || Text[Pos - 1] == '+')) {
        negative = Text[Pos - 1] == '-';
        ++Pos;
    }
    int64_t v = 0;
    // Negatives may reach one more, so INT32_MIN can be read.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    while (Pos <= len && IsDecDigit(Text[Pos - 1])) {
        v = v * 10 + (Text[Pos - 1] - '0');
        // Saturates at every digit: "-2147483649" yields -2147483648 with Overflow set.
        if (v > limit) {
            v = limit;
            Overflow = true;
        }
        ++Pos;
    }
    return static_cast<int>(negative ? -v : v);
}

// The value wraps modulo 2^32 and returns as its two's-complement pattern, so "FFFFFFFF" in base
// 16 reads -1.
int ReadBaseNumber(const std::string& Text, int& Pos, int Base) {
    const int len = static_cast<int>(Text.size());
    Pos = std::max(Pos, 1);
    // A "$" is skipped only in base 16 and only as the first character of the text.
    if (Base == 16 && Pos == 1 && len > 0 && Text[0] == '$') Pos = 2;
    while (Pos < len && Text[Pos - 1] == ' ') ++Pos;
    uint32_t v = 0;
    while (Pos <= len && DigitOf(Text[Pos - 1]) < Base) {
        v = v * static_cast<uint32_t>(Base) + static_cast<uint32_t>(DigitOf(Text[Pos - 1]));
        ++Pos;
    }
    return static_cast<int32_t>(v);
}

bool IsValidNumText(const std::string& Text, TInFormat Format, TNumSepMode Mode, int FixPointDecPlaces) {
    switch (Format) {
    case itExp: {
        int pos = 1;
        const TMachineRun r = RunMachine(Text, pos, true, Mode);
        // A text whose exponent exceeds MaxExponent is refused although it would read.
        return r.State == 9 && !r.ExpTooLarge;
    }
    case itFloat: return IsDecimalText(Text, Mode);
    case itFixPoint: {
        if (!IsDecimalText(Text, Mode)) return false;
        // The first separator must leave exactly FixPointDecPlaces characters behind it.
        const auto it = std::find_if(Text.begin(), Text.end(), [Mode](char c) { return IsSep(c, Mode); });
        // sepPos is 1-based; example: "12.50" with 2 places has sepPos 3, which equals 5 - 2.
        const int sepPos = it == Text.end() ? 0 : static_cast<int>(it - Text.begin()) + 1;
        return sepPos == static_cast<int>(Text.size()) - FixPointDecPlaces;
    }
    case itInt: return IsIntText(Text);
    case itHex:
    case itOct:
    case itBin: return IsBaseText(Text, FormatBase(Format));
    default:
        if (Text.empty()) return false;
        // With a prefix the rest must be digits of that base, so "$" alone fails here; without one
        // the text must be an integer.
        if (const int base = PrefixBase(Text[0]); base != 0) return IsBaseText(Text.substr(1), base);
        return IsIntText(Text);
    }
}

bool IsAcceptableTypedText(const std::string& Text, TInFormat Format, TNumSepMode Mode,
                           int FixPointDecPlaces) {
    // Empty text is acceptable, so the box can be cleared while typing.
    if (Text.empty() || IsValidNumText(Text, Format, Mode, FixPointDecPlaces)) return true;
    if (Format == itExp) {
        // A sign, "E" or exponent sign at the end still waits for its digits.
        int pos = 1;
        const TMachineRun r = RunMachine(Text, pos, true, Mode);
        // Example: "1E-" runs through states 1, 3, 6, 7 and fails at the end in state 7, so it is
        // accepted; "-" alone likewise fails at the end in state 2.
        return r.State == -1 && r.AtEnd && (r.LastState == 2 || r.LastState == 6 || r.LastState == 7);
    }
    // A lone prefix is accepted so "$", "%" or "&" can be typed before its digits.
    if (Format == itDynamic) return Text.size() == 1 && PrefixBase(Text[0]) != 0;
    return false;
}

// Writes the low digits of the value's 32-bit pattern, zero-padded to Digits; the caps 8, 11 and
// 32 are the digit counts covering 32 bits in bases 16, 8 and 2. Example: -1 in base 16 with 8
// digits is "FFFFFFFF".
std::string BaseDigitsText(double x, int Base, int Digits) {
    const int maxDigits = Base == 16 ? 8 : Base == 8 ? 11 : 32;
    const int n = std::clamp(Digits, 1, maxDigits);
    const double r = std::isfinite(x) ? std::nearbyint(x) : 0.0;
    uint32_t v = static_cast<uint32_t>(Wrap32(r));
    std::string s(static_cast<size_t>(n), '0');
    for (int i = n - 1; i >= 0; --i) {
        s[static_cast<size_t>(i)] = "0123456789ABCDEF"[v % static_cast<uint32_t>(Base)];
        v /= static_cast<uint32_t>(Base);
    }
    return s;
}

// Returns true only when the whole text after leading blanks was read; Value is 0 on failure.
bool ConvertNumText(const std::string& Text, TInFormat Format, TNumSepMode Mode, double& Value) {
    Value = 0;
    if (Text.empty()) return false;
    // All-blank text leaves t empty, which converts to 0 with success.
    std::string t = Text.substr(std::min(Text.find_first_not_of(' '), Text.size()));
    // A blank anywhere after the leading ones fails the conversion.
    if (t.find(' ') != std::string::npos) return false;
    for (char& c : t) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (t.empty()) return true;
    int pos = 1;
    if (Format == itDynamic) {
        const int base = PrefixBase(t[0]);
        // Without a prefix the text is read as a decimal with exponent.
        Format = base == 16 ? itHex : base == 2 ? itBin : base == 8 ? itOct : itExp;
        if (base != 0) pos = 2;
    }
    switch (Format) {
    case itExp: {
        // An "e" with nothing or only a sign behind it is not yet an exponent.
        const size_t e = t.find('e');
        // Example: "1e" and "1e-" both become "1"; left as they were, they end in state -1 and
        // read as 0.
        if (e != std::string::npos &&
            (e + 1 == t.size() || (e + 2 == t.size() && (t.back() == '-' || t.back() == '+'))))
            t.erase(e);
        Value = ReadDecimalNumber(t, pos, true, Mode).Value;
        break;
    }
    case itFloat:
    // Without an exponent "1e3" stops on the "e", so the final position check fails.
    case itFixPoint: Value = ReadDecimalNumber(t, pos, false, Mode).Value; break;
    case itInt: {
        bool overflow = false;
        Value = ReadIntegerNumber(t, pos, overflow);
        // Overflow fails the conversion instead of keeping the saturated value.
        if (overflow) {
            Value = 0;
            return false;
        }
        break;
    }
    default: Value = ReadBaseNumber(t, pos, FormatBase(Format)); break;
    }
    // Example: "12x" leaves pos 3, not 4, so it fails.
    return pos == static_cast<int>(t.size()) + 1;
}

namespace {

// Decimal texts of the edit-based input carry "," in comma mode, so that they read back.
std::string WithSep(std::string s, TNumSepMode Mode) {
    if (Mode == nsComma) std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

} // namespace

std::string EditValueText(double x, TInFormat Format, int DecPlaces, TNumSepMode Mode) {
    x = Limit(x);
    switch (Format) {
    case itFloat: return WithSep(strff(x, 1, 8), Mode);
    case itFixPoint: return WithSep(strff(x, 1, DecPlaces), Mode);
    case itInt: return strff(x, 1, 0);
    case itHex:
    case itOct:
    // Eight digits in every base, so octal and binary keep only the low eight digits: 511 in
    // binary shows "11111111".
    case itBin: return BaseDigitsText(x, FormatBase(Format), 8);
    default: {
        std::string s = strff(x, 12, -2);
        // Exponents of three digits do not fit the short form; the long form keeps the value.
        if (s.find('*') != std::string::npos) s = strff(x, 14, -1);
        return WithSep(s, Mode);
    }
    }
}

bool AcceptEditText(std::string& Text, TInFormat Format, TNumSepMode Mode, double Low, double High,
                    int DecPlaces) {
    double v = 0;
    // Empty text fails conversion and is refused, while blank-only text converts to 0.
    if (!ConvertNumText(Text, Format, Mode, v)) return false;
    // 0 passes outside the range too, so a zero text is never refused for its value.
    if (!((v >= Low && v <= High) || v == 0)) return false;
    // Text is in/out: a fixed-point entry is rewritten with DecPlaces decimals.
    if (Format == itFixPoint) Text = WithSep(strff(v, 1, DecPlaces), Mode);
    return true;
}

double EditTextValue(const std::string& Text, TInFormat Format, TNumSepMode Mode) {
    std::string t = Text;
    // A "," typed for "." reads as one, but not where "," is the only separator the mode knows.
    if (Mode != nsComma)
        if (const size_t c = t.find(','); c != std::string::npos) t[c] = '.';
    // Example: in nsComma "3," becomes "3,0"; in nsDot "3," was turned into "3." above and becomes
    // "3.0".
    if (!t.empty() && (t.back() == '.' || (t.back() == ',' && Mode != nsDot))) t += '0';
    double v = 0;
    return ConvertNumText(t, Format, Mode, v) ? v : 0;
}

// Reads a leading number without checking that the text ends there; the decimal formats always
// take both separators and an exponent.
double NumText2Value(const std::string& Text, TInFormat Format) {
    int pos = 1;
    bool overflow = false;
    switch (Format) {
    case itExp:
    case itFloat:
    case itFixPoint: return ReadDecimalNumber(Text, pos, true, nsBoth).Value;
    // Empty text gives 0; an overflow saturates rather than failing.
    case itInt: return Text.empty() ? 0 : ReadIntegerNumber(Text, pos, overflow);
    case itHex:
    case itOct:
    case itBin: return ReadBaseNumber(Text, pos, FormatBase(Format));
    default:
        if (Text.empty()) return 0;
        if (const int base = PrefixBase(Text[0]); base != 0) {
            pos = 2;
            return ReadBaseNumber(Text, pos, base);
        }
        return ReadIntegerNumber(Text, pos, overflow);
    }
}

// Unlike EditValueText, base formats are padded to the full 32-bit width (8, 11 or 32 digits), and
// itInt and itDynamic are rounded and saturated, so 3e9 writes "2147483647".
std::string Num2ValueText(double x, TInFormat Format, int DecPlaces, TNumSepMode Mode) {
    x = Limit(x);
    switch (Format) {
    case itExp: {
        std::string s = strff(x, 10, -2);
        if (s.find('*') != std::string::npos) s = strff(x, 12, -1);
        if (Mode == nsComma) std::replace(s.begin(), s.end(), '.', ',');
        return s;
    }
    case itFloat:
    case itFixPoint: {
        std::string s = strff(x, 1, DecPlaces);
        if (Mode == nsComma) std::replace(s.begin(), s.end(), '.', ',');
        return s;
    }
    case itHex: return BaseDigitsText(x, 16, 8);
    case itOct: return BaseDigitsText(x, 8, 11);
    case itBin: return BaseDigitsText(x, 2, 32);
    default: return std::to_string(Round32Saturated(x));
    }
}

} // namespace qyx
