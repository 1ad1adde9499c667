// Searching, counting and character classes of QYX_stringl.
#include <qyx/QYX_stringl.h>

#include <qyx/platform/CodePage.h>

#include <algorithm>

namespace qyx {

// Finds the Count-th occurrence of SubStr and returns its 1-based position, or 0 when there is no
// such occurrence. Each search resumes after the previous hit, so occurrences never overlap. For
// example, "aa" in "aaaa" with Count 2 hits offsets 0 and 2 and returns 3. A StartPos below 1
// counts as 1.
int NumberedPos(const std::string& SubStr, const std::string& S, int StartPos, int Count, bool IgnoreCase) {
    if (Count <= 0 || SubStr.empty()) return 0;
    if (StartPos < 1) StartPos = 1;
    if (static_cast<size_t>(StartPos) > S.size()) return 0;
    std::string lowerS, lowerSub;
    std::string_view text = S, sub = SubStr;
    // With IgnoreCase, lowercased copies of both strings are searched, and the views are pointed
    // at those copies.
    if (IgnoreCase) {
        lowerS = LowerCase(S);
        lowerSub = LowerCase(SubStr);
        text = lowerS;
        sub = lowerSub;
    }
    size_t from = static_cast<size_t>(StartPos - 1);
    for (int k = 1;; ++k) {
        const size_t hit = text.find(sub, from);
        if (hit == std::string::npos) return 0;
        if (k == Count) return static_cast<int>(hit + 1);
        from = hit + sub.size();
    }
}

// Returns the 1-based index of the first element equal to S, compared case-sensitively, or 0 when
// none is equal; with duplicates the first one wins.
int StringIx(const std::string& S, std::span<const std::string> List) {
    const auto it = std::find(List.begin(), List.end(), S);
    return it == List.end() ? 0 : static_cast<int>(it - List.begin()) + 1;
}

// Scans hits from the left and resumes after each one, so the last non-overlapping hit is
// returned: "aa" in "aaa" gives 1, not 2.
int PosLast(const std::string& SubStr, const std::string& S) {
    if (SubStr.empty()) return 0;
    size_t last = std::string::npos;
    for (size_t hit = S.find(SubStr); hit != std::string::npos; hit = S.find(SubStr, hit + SubStr.size()))
        last = hit;
    return last == std::string::npos ? 0 : static_cast<int>(last + 1);
}

int CountCharInString(char c, const std::string& S, bool CaseSensitive) {
    // When the count is not case-sensitive, only ASCII lowercase letters are folded to uppercase,
    // on both the target and each character.
    auto fold = [CaseSensitive](char x) { return !CaseSensitive && x >= 'a' && x <= 'z' ? char(x - 32) : x; };
    const char target = fold(c);
    return static_cast<int>(std::count_if(S.begin(), S.end(), [&](char x) { return fold(x) == target; }));
}

// A word is counted when a separator ends a run of at least two non-separator characters.
int CountWords(const std::string& S) {
    int words = 0;
    int run = 0;
    for (char c : S) {
        if (WordSeps.Contains(c)) {
            if (run > 1) ++words;
            run = 0;
        } else {
            ++run;
        }
    }
    return words;
}

bool TestAllChar(const std::string& S, char c) {
    // An empty string gives false.
    return !S.empty() && S.find_first_not_of(c) == std::string::npos;
}

int FindFirstNonBlank(const std::string& S) {
    // Only the space counts as blank; an empty or all-space string gives 0.
    const size_t p = S.find_first_not_of(' ');
    return p == std::string::npos ? 0 : static_cast<int>(p + 1);
}

// True when the longest run of uppercase letters has at least two letters and is longer than the
// number of lowercase letters and digits. For example, "USAf1" has a run of 3 against 2 others, so
// it is true.
bool IsAbbreviation(const std::string& S) {
    int longestRun = 0;
    int run = 0;
    int others = 0;
    for (char c : S) {
        if (c >= 'A' && c <= 'Z') {
            longestRun = std::max(longestRun, ++run);
        } else {
            run = 0;
            if ((c >= 'a' && c <= 'z') || IsDigit(c)) ++others;
        }
    }
    return longestRun >= 2 && longestRun > others;
}

bool EqualAnsiStrings(const std::string& S1, const std::string& S2) {
    return AnsiSameText(S1, S2);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigitLetter(char c) {
    return IsDigit(c) || IsLetter(c);
}

bool IsHexChar(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace qyx
