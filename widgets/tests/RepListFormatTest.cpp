// The column format language: parsing, integers inside formats, list items and default values.
#include <qyx/QYX_replist.h>

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <string>
#include <vector>

using namespace qyx;

// ParseColumnFormat reads a leading bracket group with an optional # for read-only, a type letter
// and its arguments. An optional numeric group for the width and then the rest follow. Without a
// closed leading group, the format is invalid and keeps width 200 and letter s.
TEST(RepListFormat, ParsesTypeWidthAndRest) {
    const struct {
        std::string Format;
        bool Valid, ReadOnly;
        char Letter;
        std::string Args;
        int Width, Lines;
        std::string Rest;
    } cases[] = {
        {"", false, false, 's', "", 200, 0, ""},
        {"s]x", false, false, 's', "", 200, 0, ""},
        {"[s", false, false, 's', "", 200, 0, ""},
        {"[s][120]$pwd$8", true, false, 's', "", 120, 0, "$pwd$8"},
        {"[#i]rix3", true, true, 'i', "", 200, 0, "rix3"},
        {"[l:5]red|green|blue", true, false, 'l', ":5", 200, 5, "red|green|blue"},
        {"[c: 7][0]a|b", true, false, 'c', ": 7", 200, 7, "a|b"},
        {"[dyyyy-MM-dd][150]2024-01-31", true, false, 'd', "yyyy-MM-dd", 150, 0, "2024-01-31"},
        {"[s][-5]x", true, false, 's', "", 200, 0, "x"},
        {"[s]a]b", true, false, 's', "", 200, 0, "a]b"}, // no second group: the rest stays whole
        {"[s][12", true, false, 's', "", 200, 0, "[12"}, // unclosed group is part of the rest
        {"[s][80][90]x", true, false, 's', "", 80, 0, "[90]x"},
        {"[]x", true, false, '\0', "", 200, 0, "x"},
        {"[#]", true, true, '\0', "", 200, 0, ""},
        {"[s:3]x", true, false, 's', ":3", 200, 0, "x"}, // list lines only for c and l
    };
    // A width of 0 or below keeps 200, and only one width group is read, so [90] stays in the
    // rest. A :n argument, blanks allowed, gives drop-down lines only for c and l.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Format);
        const TColFormat f = ParseColumnFormat(c.Format);
        EXPECT_EQ(f.Valid, c.Valid);
        EXPECT_EQ(f.ReadOnly, c.ReadOnly);
        EXPECT_EQ(f.TypeLetter, c.Letter);
        EXPECT_EQ(f.TypeArgs, c.Args);
        EXPECT_EQ(f.Width, c.Width);
        EXPECT_EQ(f.DropDownLines, c.Lines);
        EXPECT_EQ(f.Rest, c.Rest);
    }
}

// ReadFormatInt starts at a 1-based position, with 0 acting as the start. It skips blanks, takes a
// sign only directly before a digit, and saturates at INT_MAX or INT_MIN. No digits, or a position
// past the end, gives 0.
TEST(RepListFormat, ReadsIntegersTheSameWayEverywhere) {
    const struct {
        std::string S;
        int Pos, Value;
    } cases[] = {
        {"  -12abc", 1, -12},
        {"+7", 1, 7},
        {"abc", 1, 0},
        {"x42y", 2, 42},
        {"- 3", 1, 0},
        {"5", 0, 5},
        {"5", 9, 0},
        {"", 1, 0},
        {"99999999999", 1, INT_MAX},
        {"-99999999999", 1, INT_MIN},
        {"2147483647", 1, INT_MAX},
        {"-2147483648", 1, INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.S);
        EXPECT_EQ(ReadFormatInt(c.S, c.Pos), c.Value);
    }
}

// Items are split at |. A trailing empty item is dropped, a leading one is kept, and an empty rest
// gives no items.
TEST(RepListFormat, SplitsListItems) {
    EXPECT_EQ(ColumnFormatItems("a|b|c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ColumnFormatItems("a|b|"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ColumnFormatItems("|x"), (std::vector<std::string>{"", "x"}));
    EXPECT_TRUE(ColumnFormatItems("").empty());
}

// For i, rixN prints the row zero-padded to N digits and keeps only the last N, so 1234 with 2
// gives 34 and -5 with 3 gives -005. h does the same in upper-case hex, and e and f take N as
// decimals. c and l take the first item, while d and s take the rest as it is.
TEST(RepListFormat, DefaultValueOfAnEmptyCell) {
    const struct {
        std::string Format;
        int Row;
        std::string Value;
    } cases[] = {
        {"[i]rix3", 7, "007"},
        {"[#i]rix3", 7, "007"}, // read-only only concerns editing
        {"[#s]x", 1, "x"},
        {"[i]rix2", 1234, "34"},
        {"[i]rix0", 57, "7"},
        {"[i]rix3", -5, "-005"},
        {"[i]42", 9, "42"},
        {"[h]rix4", 255, "00FF"},
        {"[h]rix0", 255, "F"},
        {"[h]rix12", 305419896, "12345678"},
        {"[h]rix2", -1, "FF"},
        {"[e]rix2", 7, "7.00"},
        {"[f]RIX1", 3, "3.0"},
        {"[f]rix", 3, "3"},
        {"[e]1.5", 9, "1.5"},
        {"[c]alpha|beta", 1, "alpha"},
        {"[l:4][90]solo", 1, "solo"},
        {"[c]|b", 1, ""},
        {"[dyyyy-MM-dd]2024-01-01", 1, "2024-01-01"},
        {"[s][100]hello", 1, "hello"},
        {"[s]", 1, ""},
        {"[x]abc", 1, ""},
        {"[S]abc", 1, ""},
        {"", 1, ""},
        {"no brackets", 1, ""},
    };
    // Unknown or upper-case type letters and invalid formats give an empty default.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Format);
        EXPECT_EQ(ColumnFormatDefault(ParseColumnFormat(c.Format), c.Row), c.Value);
    }
}

// The $pwd$N marker, in any case, yields a random alphanumeric text N + 2 characters long, or 6
// when N is missing. Because the text is random, only its length and characters are checked.
TEST(RepListFormat, PasswordDefaultHasTheRequestedLetterCountAndTwoDigits) {
    for (const auto& [format, length] : std::vector<std::pair<std::string, size_t>>{
             {"[s][120]$pwd$8", 10}, {"[s]$PWD$6", 8}, {"[#s]$Pwd$12", 14}, {"[s]$pwd$", 6}}) {
        SCOPED_TRACE(format);
        const std::string p = ColumnFormatDefault(ParseColumnFormat(format), 1);
        ASSERT_EQ(p.size(), length);
        for (const char ch : p) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << p;
    }
}

// GetCellDefaultValue applies the parsed format of the given column, so row 12 under rix3 gives
// 012. Column 1 has no format and gives empty text.
TEST(RepListFormat, TableGivesTheDefaultOfItsColumn) {
    TRLData d(nullptr);
    d.SetNrCols(2);
    d.SetColumnFormat(2, "[i]rix3");
    EXPECT_EQ(d.GetCellDefaultValue(2, 12), "012");
    EXPECT_EQ(d.GetCellDefaultValue(1, 12), "");
    EXPECT_EQ(d.GetParsedColumnFormat(2).TypeLetter, 'i');
}
