// TGrep: compilation, errors, matching order, anchors, case folding, start positions and listing.
#include <qyx/QYX_stringl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>

#include <qyx/platform/Exceptions.h>
#include <qyx/platform/Random.h>

#include "../src/strings/grep_kernels.h"

using namespace qyx;

namespace {

struct GrepCase {
    const char* Pattern;
    std::string Subject;
    int Error; // expected compile error; the match fields count only when it is 0
    bool Match;
    int Pos; // expected MatchPos / match start
    int End; // expected match end
    bool IgnoreCase = false;
    int StartPos = 1;
};

const GrepCase Cases[] = {
    // literals and any character
    {"abc", "xxabc", 0, true, 3, 5},
    {"a.c", "abc", 0, true, 1, 3},
    {"a.c", "ac", 0, false, 0, 0},
    {"a.", "a", 0, false, 0, 0},
    // anchored at the start: the first character decides at once whether a match can begin
    {"^[A-Z][a-z]+", "Sample 42", 0, true, 1, 6},
    {"^[A-Z][a-z]+", "xSample", 0, false, 0, 0},
    {"^[A-Z][a-z]+", "", 0, false, 0, 0},
    {"^a*b", "b", 0, true, 1, 1},
    {"^a*b", "aab", 0, true, 1, 3},
    {"^a*b", "cb", 0, false, 0, 0},
    {"^abc", "ABCd", 0, true, 1, 3, true},
    {"^x?", "", 0, true, 1, 0},
    {"^abc", "abcabc", 0, false, 0, 0, false, 2},
    // a pattern that is one literal text: its first occurrence from the start position on
    {"aab", "aaab", 0, true, 2, 4},
    {"abc", "ab", 0, false, 0, 0},
    {"abc", "", 0, false, 0, 0},
    {"abc", "abcxabc", 0, true, 5, 7, false, 2},
    {"abc", "abcxabc", 0, false, 0, 0, false, 6},
    {"abc", "xABc", 0, true, 2, 4, true},
    // repetitions of a character: last one greedy, inner ones fewest first
    {"ab*", "a", 0, true, 1, 1},
    {"ab*", "abbb", 0, true, 1, 4},
    {"ab+", "a", 0, false, 0, 0},
    {"ab+", "abbx", 0, true, 1, 3},
    {"ab?", "a", 0, true, 1, 1},
    {"ab?", "abb", 0, true, 1, 2},
    {"a*b", "aaab", 0, true, 1, 4},
    {"a+b", "b", 0, false, 0, 0},
    {"a+b", "xaab", 0, true, 2, 4},
    {"a?b", "ab", 0, true, 1, 2},
    {"a?b", "cb", 0, true, 2, 2},
    {"xa*a", "xaaa", 0, true, 1, 2},
    {"xa*", "xaaa", 0, true, 1, 4},
    // any character and sets repeated
    {".*c", "abcc", 0, true, 1, 3},
    {".+", "abc", 0, true, 1, 3},
    {".?x", "yx", 0, true, 1, 2},
    {"[ab]+c", "xbac", 0, true, 2, 4},
    {"x[0-9]*$", "x12", 0, true, 1, 3},
    {"x[0-9]*$", "x", 0, true, 1, 1},
    {"x[0-9]*$", "x1y", 0, false, 0, 0},
    {"[0-9]?x", "5x", 0, true, 1, 2},
    // the scan for starts: leading optional tokens widen the first characters, a failed leading
    // run is skipped but the start right after it is still tried
    {"[0-9]*x", "12a3x", 0, true, 4, 5},
    {"[0-9]+\\.[0-9]", "1.a 22.5", 0, true, 5, 8},
    {"[0-9]+\\.[0-9]", "12.x", 0, false, 0, 0},
    {"a*b*c", "xbbc", 0, true, 2, 4},
    {"x?y", "zzy", 0, true, 3, 3},
    {".*x", "abxcx", 0, true, 1, 3},
    {"a+b", "aacaab", 0, true, 4, 6},
    {"(ab)*ac", "abaabac", 0, true, 4, 7},
    // sets: ranges, reversed ranges, negation, quoting inside
    {"[^a-c]", "d", 0, true, 1, 1},
    {"[^a-c]", "b", 0, false, 0, 0},
    {"[z-a]", "m", 0, true, 1, 1},
    {"[a\\^]", "x^", 0, true, 2, 2},
    {"[a\\]]", "]", 0, true, 1, 1},
    {"[ac-", "b", 0, false, 0, 0}, // unterminated set keeps its members
    {"[^a", "b", 0, false, 0, 0},  // pending negation is not applied
    // groups
    {"(ab)*c", "ababc", 0, true, 1, 5},
    {"(ab)(cd)", "xabcd", 0, true, 2, 5},
    {"(ab)+", "xabab", 0, true, 2, 5},
    {"(ab)?c", "abc", 0, true, 1, 3},
    {"(ab)?c", "c", 0, true, 1, 1},
    {"a($*)", "a$*", 0, true, 1, 3},
    {"(ab", "ab", 0, true, 1, 2}, // unterminated group keeps its characters
    // anchors
    {"^abc", "abcx", 0, true, 1, 3},
    {"^abc", "xabc", 0, false, 0, 0},
    {"a$", "aba", 0, true, 3, 3},
    {"^$", "", 0, true, 1, 0},
    {"^$", "a", 0, false, 0, 0},
    {"x*$", "ab", 0, true, 3, 2}, // an empty match at the end of the subject
    // quoting and hexadecimal escapes
    {"a\\.c", "abc", 0, false, 0, 0},
    {"a\\.c", "a.c", 0, true, 1, 3},
    {"\\*a", "x*a", 0, true, 2, 3},
    {"\\#41", "xA", 0, true, 2, 2},
    {"\\\\#41", "\\#41", 0, true, 1, 4},
    {"a\\#2a", "ba", 0, true, 1, 2}, // the escape gives "a*", a lone zero-or-more
    // case folding
    {"ABC", "xabcx", 0, true, 2, 4, true},
    {"abc", "XABCX", 0, true, 2, 4, true},
    {"ABC", "xabcx", 0, false, 0, 0, false},
    {"[A-C]+", "xBCa", 0, true, 2, 4, true},
    // start positions
    {"b", "abab", 0, true, 4, 4, false, 3},
    {"^a", "aa", 0, false, 0, 0, false, 2},
    {"", "xyz", 0, true, 2, 1, false, 2},
    {"a", "a", 0, false, 0, 0, false, 5},
    {"ab", "abab", 0, true, 1, 2, false, 0}, // below 1 counts as 1
    // an empty match at the end of the subject starts at length + 1, the last start tried
    {"a?$", "b", 0, true, 2, 1},
    {"x*$", "b", 0, true, 2, 1},
    {"[xy]*$", "abc", 0, true, 4, 3},
    {"x?$", "", 0, true, 1, 0},
    {"a?$", "ba", 0, true, 2, 2}, // the one-character match comes first
    {"a?$", "b", 0, true, 2, 1, false, 2},
    {"a?$", "b", 0, false, 0, 0, false, 3},
    // a lone zero-or-more matches every subject from position 1
    {"a*", "", 0, true, 1, 0},
    {"a*", "bbb", 0, true, 1, 3},
    {"a*", "bbb", 0, false, 0, 0, false, 4},
    // compile errors
    {"*a", "", 1, false, 0, 0},
    {"$", "", 1, false, 0, 0},
    {"+a", "", 1, false, 0, 0},
    {"?a", "", 1, false, 0, 0},
    {"a^", "", 2, false, 0, 0},
    {"[a]^", "", 2, false, 0, 0},
    {"(a)^", "", 2, false, 0, 0},
    {"(a^)", "", 2, false, 0, 0},
    {"a$b", "", 3, false, 0, 0},
    {"a$$", "", 3, false, 0, 0},
    {"[]", "", 4, false, 0, 0},
    {"[a^]", "", 5, false, 0, 0},
    {"a]", "", 6, false, 0, 0},
    {"]", "", 6, false, 0, 0},
    {"[a]]", "", 6, false, 0, 0},
    {"(a)]", "", 6, false, 0, 0},
    {"[-a]", "", 7, false, 0, 0},
    {"[a]-", "", 7, false, 0, 0},
    {"a)", "", 8, false, 0, 0},
    {")", "", 8, false, 0, 0},
    {"[a])", "", 8, false, 0, 0},
    {"(a))", "", 8, false, 0, 0},
    {"a**", "", 9, false, 0, 0},
    {"^*", "", 9, false, 0, 0},
    {".*?", "", 9, false, 0, 0},
    {"[a]*+", "", 9, false, 0, 0},
    {"(a)*?", "", 9, false, 0, 0},
};

TEST(GrepTest, TableOfPatterns) {
    for (const GrepCase& c : Cases) {
        SCOPED_TRACE(std::string("pattern '") + c.Pattern + "' subject '" + c.Subject + "'");
        TGrep g(nullptr);
        g.SetIgnoreCase(c.IgnoreCase);
        g.SetSearchStartPos(c.StartPos);
        EXPECT_EQ(g.CompileRegExp(c.Pattern), c.Error);
        if (c.Error != 0) continue;
        int pos = -1;
        ASSERT_EQ(g.MatchString(c.Subject, pos), c.Match);
        if (!c.Match) continue;
        EXPECT_EQ(pos, c.Pos);
        EXPECT_EQ(g.GetMatchStart(), c.Pos);
        EXPECT_EQ(g.GetMatchEnd(), c.End);
    }
}

TEST(GrepTest, TokensOfCompiledPatterns) {
    TGrep g(nullptr);
    ASSERT_EQ(g.CompileRegExp("abc*"), 0);
    ASSERT_EQ(g.GetTokenCount(), 2);
    EXPECT_EQ(g.GetRegExpToken(1).Act, taNormal);
    EXPECT_EQ(g.GetRegExpToken(1).Count, 2);
    EXPECT_EQ(std::string(g.GetRegExpToken(1).Data.data() + 1, 2), "ab");
    EXPECT_EQ(g.GetRegExpToken(2).Act, taMult0);
    EXPECT_EQ(g.GetRegExpToken(2).Count, 1);
    EXPECT_EQ(g.GetRegExpToken(2).Data[1], 'c');
    EXPECT_EQ(g.GetRegExpToken(99).Act, taMult0); // index limited to the token count

    ASSERT_EQ(g.CompileRegExp("(ab)(cd)"), 0);
    ASSERT_EQ(g.GetTokenCount(), 2);
    EXPECT_EQ(g.GetRegExpToken(2).Act, taNormal);
    EXPECT_EQ(std::string(g.GetRegExpToken(2).Data.data() + 1, 2), "cd");

    ASSERT_EQ(g.CompileRegExp("[z-a]"), 0);
    const TGrepToken reversed = g.GetRegExpToken(1);
    ASSERT_EQ(g.CompileRegExp("[a-z]"), 0);
    EXPECT_EQ(reversed.Data, g.GetRegExpToken(1).Data);
    EXPECT_EQ(g.GetRegExpToken(1).Count, -1);
    EXPECT_EQ(g.GetRegExpToken(1).Data['m'], '*');
    EXPECT_EQ(g.GetRegExpToken(1).Data['A'], ' ');

    ASSERT_EQ(g.CompileRegExp(""), 0);
    EXPECT_EQ(g.GetTokenCount(), 0);
    EXPECT_EQ(g.GetRegExpToken(5).Act, taNormal); // token 1, all zero
    EXPECT_EQ(g.GetRegExpToken(5).Count, 0);
}

TEST(GrepTest, LongPatternsStayWithinTheTokenArray) {
    TGrep g(nullptr);
    EXPECT_EQ(g.CompileRegExp(std::string(64, '.')), 0);
    EXPECT_EQ(g.CompileRegExp(std::string(65, '.')), GrepErrTooLong);
    EXPECT_EQ(g.CompileRegExp("(" + std::string(255, 'a') + ")"), 0);
    EXPECT_EQ(g.CompileRegExp("(" + std::string(256, 'a') + ")"), GrepErrTooLong);
    // A long literal continues in further tokens and still matches as a whole.
    const std::string lit(600, 'q');
    ASSERT_EQ(g.CompileRegExp(lit + "r"), 0);
    EXPECT_EQ(g.GetTokenCount(), 3);
    int pos = 0;
    EXPECT_TRUE(g.MatchString("x" + lit + "r", pos));
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(g.GetMatchEnd(), 602);
    EXPECT_FALSE(g.MatchString(lit, pos));
    EXPECT_EQ(GrepErrorText(GrepErrTooLong), "reg.exp. too long");
}

TEST(GrepTest, SetRegExpRaisesOnlyWithStopOnError) {
    TGrep g(nullptr);
    g.SetName("Grep1");
    try {
        g.SetRegExp("[]");
        FAIL() << "no exception";
    } catch (const EQYXStringlError& e) {
        EXPECT_EQ(e.Message(), ComponentMsg(&g, "error in regular expression - empty set"));
    }
    EXPECT_EQ(g.GetRegExp(), "[]");
    EXPECT_EQ(g.GetErrorCode(), 4);
    EXPECT_EQ(g.GetTokenCount(), 1); // the partial set token stays

    g.SetStopOnError(false);
    EXPECT_NO_THROW(g.SetRegExp("a**"));
    EXPECT_EQ(g.GetErrorCode(), 9);
    g.SetStopOnError(true);
    EXPECT_NO_THROW(g.SetIgnoreCase(true)); // recompiles the failing pattern without raising
    EXPECT_EQ(g.GetErrorCode(), 9);
}

TEST(GrepTest, ChangingIgnoreCaseRecompiles) {
    TGrep g(nullptr);
    g.SetRegExp("ABC");
    int pos = 0;
    EXPECT_FALSE(g.MatchString("xabcx", pos));
    g.SetIgnoreCase(true);
    EXPECT_TRUE(g.MatchString("xABcx", pos));
    EXPECT_EQ(pos, 2);
    g.SetIgnoreCase(false);
    EXPECT_FALSE(g.MatchString("xabcx", pos));
}

// Patterns of many repetitions against long subjects: every (token, position) state is searched at
// most once, so these finish although a plain backtracking search would need exponential time.
TEST(GrepTest, ManyRepetitionsOnLongSubjects) {
    TGrep g(nullptr);
    const std::string as(20000, 'a');
    g.SetRegExp("a*a*a*a*a*a*a*a*a*a*b");
    int pos = 0;
    EXPECT_FALSE(g.MatchString(as, pos));
    EXPECT_TRUE(g.MatchString(as + "b", pos));
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(g.GetMatchEnd(), 20001);

    g.SetRegExp(".*.*.*.*.*.*.*.*x$");
    EXPECT_FALSE(g.MatchString(as, pos));
    g.SetRegExp("(aa)*(aa)*(aa)*(aa)*(aa)*c");
    EXPECT_FALSE(g.MatchString(as, pos));
    EXPECT_TRUE(g.MatchString(as + "c", pos));
    EXPECT_EQ(pos, 1);
}

// Our syntax written for the standard library (groups become non-capturing).
std::string ToEcma(const std::string& P) {
    std::string r;
    for (char c : P) r += c == '(' ? std::string("(?:") : std::string(1, c);
    return r;
}

// Random patterns over a small alphabet: whether and where a match starts agrees with std::regex,
// and the reported span really matches the pattern there.
TEST(GrepTest, AgreesWithStdRegexOnRandomPatterns) {
    const char* atoms[] = {"a", "b", "c", ".", "[ab]", "[^a]", "(ab)", "(ca)"};
    const char* ops[] = {"", "", "*", "+", "?"};
    RandSeed = 4711;
    TGrep g(nullptr);
    for (int round = 0; round < 3000; ++round) {
        std::string p = Random(4) == 0 ? "^" : "";
        const int n = 1 + Random(5);
        for (int i = 0; i < n; ++i) p += std::string(atoms[Random(8)]) + ops[Random(5)];
        if (Random(4) == 0) p += "$";
        std::string s;
        const int len = Random(12);
        for (int i = 0; i < len; ++i) s += static_cast<char>('a' + Random(3));
        if (g.CompileRegExp(p) != 0) continue;
        if (g.GetTokenCount() == 1 && g.GetRegExpToken(1).Act == taMult0) continue; // matches at 1 by rule
        SCOPED_TRACE("pattern '" + p + "' subject '" + s + "'");
        std::smatch m;
        const bool expected = std::regex_search(s, m, std::regex(ToEcma(p)));
        int pos = 0;
        ASSERT_EQ(g.MatchString(s, pos), expected);
        if (!expected) continue;
        EXPECT_EQ(pos, m.position(0) + 1);
        const std::string span = s.substr(pos - 1, static_cast<size_t>(g.GetMatchEnd() - pos + 1));
        if (p.front() != '^' && p.back() != '$') {
            EXPECT_TRUE(std::regex_match(span, std::regex(ToEcma(p))));
        }
    }
}

TEST(GrepTest, PrintRegExpListsTokensAndErrorState) {
    const std::string name = ::testing::TempDir() + "grep_listing.txt";
    auto lines = [&] {
        std::ifstream f(name, std::ios::binary);
        std::vector<std::string> r;
        for (std::string l; std::getline(f, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            r.push_back(l);
        }
        return r;
    };
    TGrep g(nullptr);
    ASSERT_EQ(g.CompileRegExp("^a.[xy]b*(cd)+[0-2]?.*$"), 0);
    g.PrintRegExp(name);
    EXPECT_EQ(lines(), (std::vector<std::string>{"    taBol: ", " taNormal: a",
                                                 "taAnyByte: ", "    taSet: xy", "  taMult0: (string) b",
                                                 "  taMult1: (string) cd", "   taOpti: (set) 012",
                                                 "  taMult0: (anychar) ", "    taEol: ", "no errors"}));
    EXPECT_EQ(g.CompileRegExp("[]"), 4);
    g.PrintRegExp(name);
    EXPECT_EQ(lines(), (std::vector<std::string>{"    taSet: ", "empty set"}));
    std::remove(name.c_str());
    EXPECT_THROW(g.PrintRegExp("/nonexistent-dir/x/listing.txt"), EInOutError);
}

} // namespace

// The direct search of a literal text and the shortcuts of the general search against what the
// pattern means: literals at the start and end, overlapping prefixes, first and last character in
// place with a different middle, subjects shorter than the pattern, case folding, a required
// character before or after the start position, any characters up to a literal.
TEST(GrepTest, LiteralsAndShortcutsMatchWhereThePatternSays) {
    const GrepCase cases[] = {
        {"ab", "abc", 0, true, 1, 2},
        {"bc", "abc", 0, true, 2, 3},
        {"abc", "abc", 0, true, 1, 3},
        {"c", "abc", 0, true, 3, 3},
        {"abab", "abaabab", 0, true, 4, 7},
        {"aaab", "aaaaaab", 0, true, 4, 7},
        {"axxb", "axyb axxb", 0, true, 6, 9},
        {"ab", "", 0, false, 0, 0},
        {"abc", "bc", 0, false, 0, 0},
        {"abc", "abc", 0, false, 0, 0, false, 2},
        {"bc", "abc", 0, true, 2, 3, false, 2},
        {"12.5", "x12.5", 0, true, 2, 5, true}, // no letter: folding changes nothing
        {"-A", "x-a", 0, true, 2, 3, true},     // a letter: searched in the folded subject
        {"-a", "x-A", 0, false, 0, 0, false},
        {"a.*z", "zzza", 0, false, 0, 0},           // the required z only before the a
        {"a.*z", "azab", 0, false, 0, 0, false, 3}, // the only z before the start position
        {"[xy]z", "xz", 0, true, 1, 2},             // the required z the last character
        {"b[xy]z", "abxz", 0, true, 2, 4, false, 2},
        {"a.*z", "xaaz", 0, true, 2, 4},
        {"a.*z", "a..z..z", 0, true, 1, 4}, // fewest characters first
        {"A.*Z", "xaZz", 0, true, 2, 3, true},
        {"a.+z", "az", 0, false, 0, 0},
        {"a.+z", "azz", 0, true, 1, 3},
        {"a.*zq", "a z zzq", 0, true, 1, 7},
        {"(ab).*(cd)", "ab c cdcd", 0, true, 1, 7},
        {"[0-9]+\\.[0-9]", "12.5", 0, true, 1, 4},
        {"[0-9]+\\.[0-9]", "1.", 0, false, 0, 0},
        {"(ab)+c", "abababc", 0, true, 1, 7},
        {"(ab)+c", "ababa", 0, false, 0, 0},
    };
    for (const GrepCase& c : cases) {
        SCOPED_TRACE(std::string("pattern '") + c.Pattern + "' subject '" + c.Subject + "'");
        TGrep g(nullptr);
        g.SetIgnoreCase(c.IgnoreCase);
        g.SetSearchStartPos(c.StartPos);
        ASSERT_EQ(g.CompileRegExp(c.Pattern), 0);
        int pos = -1;
        ASSERT_EQ(g.MatchString(c.Subject, pos), c.Match);
        if (!c.Match) continue;
        EXPECT_EQ(pos, c.Pos);
        EXPECT_EQ(g.GetMatchEnd(), c.End);
        EXPECT_EQ(g.GetRegExpToken(1).Pos, c.Pos);
    }
}

// Literal patterns of several lengths at every place of subjects up to 100 characters (short ones
// and those searched 32 positions at a time, with the tail after the last full block), with near
// misses before them, from several start positions: the same place as std::string::find.
// Every processor path this machine has is checked, the fastest last (it stays in use).
TEST(GrepTest, LiteralAgreesWithFindAtEveryPlace) {
    namespace gk = grep_kernels;
    const std::string needles[] = {"q", "qz", "qzq", "qzzzq", "qabcdefghijklmnoq"};
    TGrep g(nullptr);
    for (const gk::TLiteralPath path : {gk::lpPlain, gk::lpAvx2, gk::lpAvx512}) {
        if (!gk::UseLiteralPath(path)) continue;
        SCOPED_TRACE("path " + std::to_string(path));
        for (const std::string& w : needles) {
            g.SetRegExp(w);
            // A near miss: first and last character in place, the middle different.
            std::string miss = w;
            if (miss.size() > 2) miss[1] = 'y';
            for (size_t len = 0; len <= 100; ++len) {
                for (size_t at = 0; at + w.size() <= len || at == 0; ++at) {
                    std::string s(len, 'z');
                    for (size_t k = 0; k < len; k += 7)
                        if (k + miss.size() <= len) s.replace(k, miss.size(), miss);
                    if (at + w.size() <= len) s.replace(at, w.size(), w);
                    for (int start : {1, 2, 33}) {
                        SCOPED_TRACE("needle '" + w + "' subject '" + s + "' start " + std::to_string(start));
                        g.SetSearchStartPos(start);
                        const size_t expected = s.find(w, static_cast<size_t>(start - 1));
                        int pos = 0;
                        ASSERT_EQ(g.MatchString(s, pos), expected != std::string::npos);
                        if (expected == std::string::npos) continue;
                        ASSERT_EQ(pos, static_cast<int>(expected) + 1);
                        ASSERT_EQ(g.GetMatchEnd(), pos + static_cast<int>(w.size()) - 1);
                    }
                    if (at + w.size() > len) break;
                }
            }
        }
    }
    gk::UseLiteralPath(gk::BestLiteralPath());
}

// Random patterns on subjects up to 150 characters: where a match starts and ends agrees with
// std::regex once the repetitions followed by further tokens try the fewest elements first there
// too ("*?", "+?", "??"), as ours do; the last one takes all it can in both.
TEST(GrepTest, StartAndEndAgreeWithStdRegexOnLongSubjects) {
    const char* atoms[] = {"a", "b", "z", ".", "[ab]", "[^a]", "(ab)", "q"};
    const char* ops[] = {"", "", "*", "+", "?"};
    RandSeed = 815;
    TGrep g(nullptr);
    for (int round = 0; round < 1500; ++round) {
        std::string ours, ecma;
        const int n = 1 + Random(4);
        for (int i = 0; i < n; ++i) {
            const std::string atom = atoms[Random(8)];
            const std::string op = ops[Random(5)];
            ours += atom + op;
            ecma += (atom == "(ab)" ? std::string("(?:ab)") : atom) + op;
            if (!op.empty() && i + 1 < n) ecma += '?';
        }
        if (g.CompileRegExp(ours) != 0) continue;
        if (g.GetTokenCount() == 1 && g.GetRegExpToken(1).Act == taMult0) continue; // matches at 1 by rule
        std::string s;
        const int len = Random(150);
        for (int i = 0; i < len; ++i) s += "abzq"[Random(4) == 0 ? 2 + Random(2) : Random(2)];
        SCOPED_TRACE("pattern '" + ours + "' subject '" + s + "'");
        std::smatch m;
        const bool expected = std::regex_search(s, m, std::regex(ecma));
        int pos = 0;
        ASSERT_EQ(g.MatchString(s, pos), expected);
        if (!expected) continue;
        EXPECT_EQ(pos, m.position(0) + 1);
        EXPECT_EQ(g.GetMatchEnd(), m.position(0) + m.length(0));
    }
}
