// The numeric input core: readers, validators, typed-text acceptance and writers of the formats.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <qyx/QYX_NumIO.h>
#include <qyx/platform/Convert.h>

using namespace qyx;

namespace {

// Tests call the numeric core's free functions directly, without a control. The readers scan a
// text from a 1-based position and report where they stopped. Validators check whole or half-typed
// texts per format and separator mode, conversion and range acceptance serve the edit-based
// control, and writers turn values back into text for both controls. Max is the limit the decimal
// reader clamps overflowing values to. TDecimalSeparatorScope swaps the global DecimalSeparator
// that dsSystem reads and restores it in its destructor, so a failed expectation cannot carry the
// change into later tests.
constexpr double Max = 1.7e308;

/// Sets the process-wide decimal separator for one test and restores it.
struct TDecimalSeparatorScope {
    // The old separator is saved in the initializer before it is overwritten.
    explicit TDecimalSeparatorScope(char C) : FOld(DecimalSeparator) { DecimalSeparator = C; }
    ~TDecimalSeparatorScope() { DecimalSeparator = FOld; }
    char FOld;
};

} // namespace

// Positions are 1-based, and End is one past the last character when the text runs out. For
// example, "  -3.25xyz" skips both spaces, reads -3.25 and stops at 'x', position 8. A failed read
// reports 0. Overflowing values are limited to plus or minus Max, and underflowing ones become 0.
// A very large exponent still consumes all its digits: "1e99999999999" ends at 14, its length 13
// plus 1.
TEST(NumIOCore, DecimalReaderStatesValuesAndEndPositions) {
    const struct {
        const char* Text;
        int Start;
        bool Exp;
        TNumSepMode Mode;
        double Value;
        bool Ok;
        int End; // position of the character that ended the number
    } cases[] = {
        {"12.5", 1, true, nsDot, 12.5, true, 5},
        {"  -3.25xyz", 1, true, nsDot, -3.25, true, 8},
        {"+.5", 1, false, nsDot, 0.5, true, 4},
        {"7.", 1, false, nsDot, 7, true, 3}, // a trailing point reads as ".0"
        {".", 1, false, nsDot, 0, true, 2},
        {"-.", 1, false, nsDot, 0, true, 3},
        {"1e3", 1, true, nsDot, 1000, true, 4},
        {"1E-2", 1, true, nsDot, 0.01, true, 5},
        {"1e3", 1, false, nsDot, 1, true, 2}, // no exponent: "e" ends the number
        {"2.5e+1", 1, true, nsDot, 25, true, 7},
        {"1e", 1, true, nsDot, 0, false, 3}, // exponent without digits
        {"1e-", 1, true, nsDot, 0, false, 4},
        {"-", 1, true, nsDot, 0, false, 2},
        {"", 1, true, nsDot, 0, false, 1},
        {"   ", 1, true, nsDot, 0, false, 4},
        {"--1", 1, true, nsDot, 0, false, 2},
        {"1..2", 1, true, nsDot, 0, false, 3},    // a second separator right after the first
        {"1.2.3", 1, true, nsDot, 0, false, 4},   // in dot mode a second point is an error
        {"1.2.3", 1, true, nsBoth, 1.2, true, 4}, // in both mode it ends the number
        {"1.2,3", 1, true, nsDot, 1.2, true, 4},  // a comma is "other" in dot mode
        {"2,5", 1, true, nsComma, 2.5, true, 4},
        {"2.5", 1, true, nsComma, 2, true, 2},
        {"2,5", 1, true, nsBoth, 2.5, true, 4},
        {"x12.5", 2, true, nsDot, 12.5, true, 6}, // a start position inside the text
        {"1 2", 1, true, nsDot, 1, true, 2},
        {"1e400", 1, true, nsDot, Max, true, 6}, // beyond the range: limited
        {"-1e400", 1, true, nsDot, -Max, true, 7},
        {"1.8e308", 1, true, nsDot, Max, true, 8},
        {"1e-400", 1, true, nsDot, 0, true, 7},
        {"1e99999999999", 1, true, nsDot, Max, true, 14}, // huge exponents stop counting
        {"0e99999999999", 1, true, nsDot, 0, true, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " mode " + std::to_string(c.Mode));
        int pos = c.Start;
        // pos is passed by reference and moved to where reading stopped.
        const TDecimalRead r = ReadDecimalNumber(c.Text, pos, c.Exp, c.Mode);
        EXPECT_EQ(r.Ok, c.Ok);
        EXPECT_DOUBLE_EQ(r.Value, c.Value);
        EXPECT_EQ(pos, c.End);
    }
}

// The integer reader saturates at the 32-bit limits and raises the overflow flag. The base readers
// instead keep the low 32 bits without a flag: "123456789" in hex gives 0x23456789, and "ffffffff"
// gives -1. Digits outside the base end the read, so octal "178" stops at '8', position 3. A lone
// " " is not skipped and stays at position 1, while a lone "-" is consumed, ending at 2 with value
// 0.
TEST(NumIOCore, IntegerAndBaseReaders) {
    const struct {
        const char* Text;
        int Base; // 10: the integer reader
        int Value;
        int End;
        bool Overflow;
    } cases[] = {
        {"123", 10, 123, 4, false},
        {"  -45x", 10, -45, 6, false},
        {"+7", 10, 7, 3, false},
        {"", 10, 0, 1, false},
        {" ", 10, 0, 1, false}, // the last character is not skipped
        {"-", 10, 0, 2, false},
        {"2147483647", 10, 2147483647, 11, false},
        {"-2147483648", 10, -2147483647 - 1, 12, false},
        {"2147483648", 10, 2147483647, 11, true},
        {"-99999999999999999999", 10, -2147483647 - 1, 22, true},
        {"1F", 16, 31, 3, false},
        {"$ff", 16, 255, 4, false},
        {"ffffffff", 16, -1, 9, false},
        {"123456789", 16, 0x23456789, 10, false}, // overflow wraps
        {"  aG", 16, 10, 4, false},
        {"17", 8, 15, 3, false},
        {"178", 8, 15, 3, false},
        {"101", 2, 5, 4, false},
        {"1012", 2, 5, 4, false},
        {"$1", 8, 0, 1, false}, // only the hexadecimal reader skips "$"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " base " + std::to_string(c.Base));
        int pos = 1;
        bool overflow = false;
        // Only the integer reader receives the flag, so it stays false for base readers.
        const int v =
            c.Base == 10 ? ReadIntegerNumber(c.Text, pos, overflow) : ReadBaseNumber(c.Text, pos, c.Base);
        EXPECT_EQ(v, c.Value);
        EXPECT_EQ(pos, c.End);
        EXPECT_EQ(overflow, c.Overflow);
    }
}

// itExp accepts any text that starts with a number, such as "12abc", while itFloat needs the whole
// text and allows the half-typed "-", "." and "-." but no exponent or leading space. Fixed point
// needs exactly Places decimals; without a point, the length must equal Places, so "12" passes and
// "123" fails with 2 places. Dynamic texts pick the base by their prefix ($ 16, % 2, & 8); an
// unprefixed text is decimal, so "1F" fails, and so does a bare prefix.
TEST(NumIOCore, ValidatorsOfEveryFormat) {
    const struct {
        TInFormat Format;
        TNumSepMode Mode;
        int Places;
        const char* Text;
        bool Valid;
    } cases[] = {
        {itExp, nsBoth, 2, "12abc", true}, // a number at the start is enough
        {itExp, nsBoth, 2, "-1.5e-3", true},    {itExp, nsBoth, 2, " 2", true},
        {itExp, nsBoth, 2, "", false},          {itExp, nsBoth, 2, "  ", false},
        {itExp, nsBoth, 2, "1e", false},        {itExp, nsBoth, 2, "-", false},
        {itExp, nsBoth, 2, "1e4200", true},     {itExp, nsBoth, 2, "1e4201", false},
        {itExp, nsBoth, 2, "1e-99999", false},  {itFloat, nsBoth, 2, "12abc", false},
        {itFloat, nsBoth, 2, "-", true},        {itFloat, nsBoth, 2, ".", true},
        {itFloat, nsBoth, 2, "-.", true},       {itFloat, nsBoth, 2, "+12.50", true},
        {itFloat, nsBoth, 2, "12,5", true},     {itFloat, nsDot, 2, "12,5", false},
        {itFloat, nsComma, 2, "12.5", false},   {itFloat, nsBoth, 2, "1.2.3", false},
        {itFloat, nsBoth, 2, "1e5", false},     {itFloat, nsBoth, 2, " 1", false},
        {itFloat, nsBoth, 2, "", false},        {itFixPoint, nsBoth, 2, "3.14", true},
        {itFixPoint, nsBoth, 2, "3.1", false},  {itFixPoint, nsBoth, 2, "3.141", false},
        {itFixPoint, nsBoth, 2, "12", true}, // no point: only when the length is the decimals
        {itFixPoint, nsBoth, 2, "123", false},  {itFixPoint, nsBoth, 3, "-0.125", true},
        {itFixPoint, nsComma, 2, "3,14", true}, {itFixPoint, nsBoth, 2, "3,14", true},
        {itInt, nsBoth, 2, "-42", true},        {itInt, nsBoth, 2, "+", true},
        {itInt, nsBoth, 2, "4-2", false},       {itInt, nsBoth, 2, "1.0", false},
        {itInt, nsBoth, 2, "", false},          {itHex, nsBoth, 2, "DeadBeef", true},
        {itHex, nsBoth, 2, "1G", false},        {itHex, nsBoth, 2, "$1F", false},
        {itOct, nsBoth, 2, "0777", true},       {itOct, nsBoth, 2, "8", false},
        {itBin, nsBoth, 2, "1010", true},       {itBin, nsBoth, 2, "102", false},
        {itBin, nsBoth, 2, "", false},          {itDynamic, nsBoth, 2, "$1F", true},
        {itDynamic, nsBoth, 2, "%101", true},   {itDynamic, nsBoth, 2, "&17", true},
        {itDynamic, nsBoth, 2, "42", true},     {itDynamic, nsBoth, 2, "-42", true},
        {itDynamic, nsBoth, 2, "$", false},     {itDynamic, nsBoth, 2, "%2", false},
        {itDynamic, nsBoth, 2, "&8", false},    {itDynamic, nsBoth, 2, "1F", false},
        {itDynamic, nsBoth, 2, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " format " + std::to_string(c.Format) + " mode " +
                     std::to_string(c.Mode));
        EXPECT_EQ(IsValidNumText(c.Text, c.Format, c.Mode, c.Places), c.Valid);
    }
}

// These are the intermediate texts a user passes through while typing: empty, a lone sign, a
// trailing "E" with or without its sign, or a bare dynamic prefix. A lone "E", a doubled sign, a
// space or a doubled prefix is refused.
TEST(NumIOCore, TypedTextsMayStopBeforeTheirDigits) {
    const struct {
        TInFormat Format;
        const char* Text;
        bool Accepted;
    } cases[] = {
        {itExp, "", true},      {itExp, "-", true},       {itExp, "+", true},      {itExp, "1E", true},
        {itExp, "1E-", true},   {itExp, "-2.5E+", true},  {itExp, "E", false},     {itExp, "1E-+", false},
        {itExp, " ", false},    {itExp, "--", false},     {itDynamic, "$", true},  {itDynamic, "%", true},
        {itDynamic, "&", true}, {itDynamic, "$$", false}, {itDynamic, "x", false}, {itHex, "", true},
        {itFloat, "E", false},  {itFixPoint, "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " format " + std::to_string(c.Format));
        EXPECT_EQ(IsAcceptableTypedText(c.Text, c.Format, nsBoth, 2), c.Accepted);
    }
}

// dsSystem follows DecimalSeparator: '.' gives dot mode and ',' gives comma mode for both uses.
// Any other character, such as ';', converts in dot mode but validates in comma mode.
TEST(NumIOCore, SeparatorModesOfDecPlaceSep) {
    EXPECT_EQ(ConversionSepMode(dsDot), nsDot);
    EXPECT_EQ(ConversionSepMode(dsComma), nsComma);
    EXPECT_EQ(ValidationSepMode(dsBoth), nsBoth);
    const struct {
        char System;
        TNumSepMode Conversion, Validation;
    } cases[] = {{'.', nsDot, nsDot}, {',', nsComma, nsComma}, {';', nsDot, nsComma}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.System));
        TDecimalSeparatorScope scope(c.System);
        EXPECT_EQ(ConversionSepMode(dsSystem), c.Conversion);
        EXPECT_EQ(ValidationSepMode(dsSystem), c.Validation);
    }
}

// The value is rounded half to even, and its low 32 bits are written as exactly Digits zero-padded
// digits, higher digits dropped. So 10.5 becomes 10, "0A", and 11.5 becomes 12, "0C". A count of 0
// or less gives one digit, hex is limited to 8 digits, and 1e300, NaN and infinity write zeros.
// Octal -1 needs 11 digits because 32 bits span eleven octal places.
TEST(NumIOCore, BaseDigitsWriteExactlyTheirCount) {
    const struct {
        double Value;
        int Base, Digits;
        const char* Text;
    } cases[] = {
        {255, 16, 8, "000000FF"},
        {-1, 16, 8, "FFFFFFFF"},
        {-1, 2, 32, "11111111111111111111111111111111"},
        {-1, 8, 11, "37777777777"},
        {4294967296.0 + 5, 16, 8, "00000005"}, // beyond 32 bits: the low bits
        {0x12345678, 16, 4, "5678"},           // higher digits dropped
        {10.5, 16, 2, "0A"},                   // halves to even
        {11.5, 16, 2, "0C"},
        {7, 8, 0, "7"}, // no digits asked: one digit
        {7, 2, -3, "1"},
        {1e300, 16, 8, "00000000"},
        {NAN, 16, 8, "00000000"},
        {INFINITY, 2, 4, "0000"},
        {5, 16, 99, "00000005"}, // at most eight hexadecimal digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(BaseDigitsText(c.Value, c.Base, c.Digits), c.Text);
    }
}

// The whole text must convert, apart from leading spaces. itExp also accepts a dangling "e", "e-"
// or "E+", reading "1e" as 1. An all-space text reads as 0, but an empty one fails. Even on
// failure the value read so far is stored: "1x" gives 1, comma-mode "2.5" gives 2, and hex "fg"
// gives 15. The start value -999 shows whether v was written at all.
TEST(NumIOCore, EditBasedConversionOfWholeTexts) {
    const struct {
        const char* Text;
        TInFormat Format;
        TNumSepMode Mode;
        bool Ok;
        double Value;
    } cases[] = {
        {"1e", itExp, nsDot, true, 1},
        {"1e-", itExp, nsDot, true, 1},
        {"1E+", itExp, nsDot, true, 1},
        {"1e5", itExp, nsDot, true, 1e5},
        {"1x", itExp, nsDot, false, 1},
        {"-", itExp, nsDot, true, 0},
        {"  2.5", itExp, nsDot, true, 2.5},
        {"2 .5", itExp, nsDot, false, 0},
        {"2.5  ", itExp, nsDot, false, 0},
        {"   ", itExp, nsDot, true, 0},
        {"", itExp, nsDot, false, 0},
        {"2,5", itExp, nsComma, true, 2.5},
        {"2.5", itExp, nsComma, false, 2},
        {"2,5", itFloat, nsBoth, true, 2.5},
        {"2.5", itFloat, nsBoth, true, 2.5},
        {"2.5e3", itFloat, nsDot, false, 2.5},
        {"3.14159", itFixPoint, nsDot, true, 3.14159},
        {"-17", itInt, nsDot, true, -17},
        {"17.0", itInt, nsDot, false, 17},
        {"99999999999", itInt, nsDot, false, 0}, // beyond 32 bits: refused
        {"FF", itHex, nsDot, true, 255},
        {"$ff", itHex, nsDot, true, 255},
        {"fg", itHex, nsDot, false, 15},
        {"777", itOct, nsDot, true, 511},
        {"110", itBin, nsDot, true, 6},
        {"$1F", itDynamic, nsDot, true, 31},
        {"%101", itDynamic, nsDot, true, 5},
        {"&17", itDynamic, nsDot, true, 15},
        {"42", itDynamic, nsDot, true, 42},
        {"4.2e1", itDynamic, nsDot, true, 42},
        {"$", itDynamic, nsDot, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " format " + std::to_string(c.Format));
        double v = -999;
        EXPECT_EQ(ConvertNumText(c.Text, c.Format, c.Mode, v), c.Ok);
        EXPECT_DOUBLE_EQ(v, c.Value);
    }
}

// A text passes if its value lies in [Low, High], bounds included, or is 0, and a lone "-" reads
// as 0. A refused text is left as it was. Fixed point rewrites an accepted text with exactly
// Places decimals: "3" becomes "3.00" and "3.14159" becomes "3.14".
TEST(NumIOCore, EditBasedAcceptanceByRange) {
    const struct {
        const char* Text;
        TInFormat Format;
        double Low, High;
        bool Accepted;
        const char* After;
    } cases[] = {
        {"5", itFloat, 1, 10, true, "5"},
        {"1", itFloat, 1, 10, true, "1"}, // the bounds belong to the range
        {"10", itFloat, 1, 10, true, "10"},
        {"11", itFloat, 1, 10, false, "11"},
        {"0", itFloat, 1, 10, true, "0"}, // 0 always passes
        {"-", itFloat, 1, 10, true, "-"}, // reads as 0
        {"x", itFloat, 1, 10, false, "x"},
        {"3.14159", itFixPoint, 0, 10, true, "3.14"},
        {"3", itFixPoint, 0, 10, true, "3.00"},
        {"2.005", itFixPoint, 0, 10, true, "2.00"},
        {"42", itInt, 0, 0, false, "42"}, // a range of 0..0 takes only 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        std::string t = c.Text;
        EXPECT_EQ(AcceptEditText(t, c.Format, nsDot, c.Low, c.High, 2), c.Accepted);
        EXPECT_EQ(t, c.After);
    }
}

// The self-drawn control's writer honours Places and the separator mode. It rounds dynamic values
// to whole numbers (-3.5 gives -4) and limits integers to 2147483647, and it writes octal with 11
// and binary with 32 digits. The edit-based writer ignores Places for floats, which always get 8
// decimals, and always uses a point. It writes dynamic values in exponent form, does not limit
// integers, and pads octal and binary to 8 digits. Both write NaN as zero.
TEST(NumIOCore, ValueTextsOfBothControls) {
    const struct {
        double Value;
        TInFormat Format;
        int Places;
        TNumSepMode Mode;
        const char* Num2; // written by the self-drawn control
        const char* Edit; // written by the edit-based control
    } cases[] = {
        {255, itFloat, 2, nsBoth, "255.00", "255.00000000"},
        {3.14159, itFixPoint, 3, nsBoth, "3.142", "3.142"},
        {2.5, itFloat, 1, nsComma, "2,5", "2.50000000"},
        {2.5, itInt, 2, nsBoth, "2", "2"},
        {-3.5, itDynamic, 2, nsBoth, "-4", "-3.50000E+00"},
        {1e10, itInt, 2, nsBoth, "2147483647", "10000000000"},
        {-1, itHex, 2, nsBoth, "FFFFFFFF", "FFFFFFFF"},
        {8, itOct, 2, nsBoth, "00000000010", "00000010"},
        {5, itBin, 2, nsBoth, "00000000000000000000000000000101", "00000101"},
        {NAN, itFloat, 2, nsBoth, "0.00", "0.00000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Value) + " format " + std::to_string(c.Format));
        EXPECT_EQ(Num2ValueText(c.Value, c.Format, c.Places, c.Mode), c.Num2);
        EXPECT_EQ(EditValueText(c.Value, c.Format, c.Places), c.Edit);
    }
}

// Values are compared by ratio, to within 0.1%, so the check holds for tiny and huge magnitudes
// alike, up to 1.6e308.
TEST(NumIOCore, ExponentTextsKeepEveryValue) {
    // Written in exponent notation and read back, values keep their magnitude, also where the
    // exponent needs three digits.
    for (double v : {1.5, -2.25e-7, 6.02e23, 1e150, -1e-200, 1.6e308}) {
        SCOPED_TRACE(v);
        const std::string t = Num2ValueText(v, itExp, 2, nsBoth);
        EXPECT_TRUE(IsValidNumText(t, itExp, nsBoth, 2)) << t;
        EXPECT_NEAR(NumText2Value(t, itExp) / v, 1.0, 1e-3) << t;
        double e = 0;
        EXPECT_TRUE(ConvertNumText(EditValueText(v, itExp, 2), itExp, nsDot, e));
        EXPECT_NEAR(e / v, 1.0, 1e-3);
    }
}

// NumText2Value reads the leading number and ignores the rest ("12.5abc" gives 12.5). It reads a
// comma in fixed point. An empty text, a lone sign or "1e" gives 0, unlike ConvertNumText, which
// reads "1e" as 1. Integers saturate at 2147483647, and 32-bit hex and binary patterns read as
// signed, so all ones give -1.
TEST(NumIOCore, SelfDrawnControlValuesOfTexts) {
    const struct {
        const char* Text;
        TInFormat Format;
        double Value;
    } cases[] = {
        {"12.5abc", itFloat, 12.5},
        {"1,5", itFixPoint, 1.5},
        {"2e3", itExp, 2000},
        {"1e", itExp, 0},
        {"", itInt, 0},
        {"-", itInt, 0},
        {"+", itDynamic, 0},
        {"99999999999", itInt, 2147483647},
        {"FFFFFFFF", itHex, -1},
        {"", itDynamic, 0},
        {"$1F", itDynamic, 31},
        {"%101", itDynamic, 5},
        {"&17", itDynamic, 15},
        {"42", itDynamic, 42},
        {"11111111111111111111111111111111", itBin, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_DOUBLE_EQ(NumText2Value(c.Text, c.Format), c.Value);
    }
}
