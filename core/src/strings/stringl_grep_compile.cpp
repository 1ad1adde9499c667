// TGrep: construction, the pattern compiler and the token listing.
#include <qyx/QYX_stringl.h>

#include <algorithm>

#include <qyx/platform/TextFile.h>

namespace qyx {

namespace {

// Indexed by the codes Run returns: 1 bad start, 2 circumflex, 3 text after end, 4 empty set, 5
// circumflex in set, 6 set bracket, 7 minus, 8 group bracket and 9 misplaced repetition. The order
// must stay in step with those numbers.
constexpr const char* GrepErrorTexts[] = {
    "no errors",
    "reg.exp. must not start with $, *, ?, or +",
    "circumflex not allowed here",
    "no character allowed after end of line",
    "empty set",
    "circumflex has to be quoted in set",
    "mismatch of set brackets",
    "minus not allowed here",
    "mismatch of group brackets",
    "*, ?, + have to be applied to groups or sets only",
    "reg.exp. too long",
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // -1 marks a non-hex character, which ends the value in ReplaceHexEscapes.
    return -1;
}

// Replaces each "\#hh" not preceded by a backslash with the character of code hh; the value stops
// at the first character that is no hex digit.
std::string ReplaceHexEscapes(const std::string& P) {
    std::string r;
    r.reserve(P.size());
    const size_t n = P.size();
    size_t i = 0;
    while (i < n) {
        if (P[i] == '\\' && i + 1 < n && P[i + 1] == '#') {
            // A backslash just before "\#" keeps the escape as text. "\\#41" passes through
            // unchanged, and Run later reads "\\" as a quoted backslash.
            if (i > 0 && P[i - 1] == '\\') {
                r += "\\#";
                i += 2;
                continue;
            }
            int code = 0;
            bool digits = true;
            // As in ProcessHexChars, up to two characters are consumed even when they are not hex.
            // "\#7z" gives code 7 and drops the 'z'.
            const size_t end = std::min(n, i + 4);
            for (size_t k = i + 2; k < end; ++k) {
                const int d = HexDigit(P[k]);
                digits = digits && d >= 0;
                if (digits) code = code * 16 + d;
            }
            r += static_cast<char>(code);
            i = end;
        } else {
            r += P[i++];
        }
    }
    return r;
}

enum TState : uint8_t { stStart, stAtom, stSetStart, stSetBody, stSetDone, stGroup, stGroupDone, stEnd };

// The compiler's working state over the token array of one TGrep.
class TCompiler {
public:
    TCompiler(TFixedArray<TGrepToken, 1, GrepMaxTokens>& Tokens, int& Count) : T(Tokens), N(Count) {}

    int Run(const std::string& P);

private:
    TGrepToken& Last() { return T[N]; }
    // Fails once GrepMaxTokens tokens exist; every caller turns false into GrepErrTooLong.
    bool NewToken(TGrepTokenAct Act, int Count) {
        if (N >= GrepMaxTokens) return false;
        ++N;
        T[N].Act = Act;
        T[N].Count = Count;
        return true;
    }
    // A literal token keeps its characters in Data[1..Count].
    bool NewLiteral(char c) {
        if (!NewToken(taNormal, 1)) return false;
        T[N].Data[1] = c;
        return true;
    }
    // Appends c to a literal last token (a full one is continued in a new token).
    bool Literal(char c) {
        // Literal characters are packed up to 255 per token, so the 256th starts a new token.
        // After a literal "x", further text "ab" extends it to "xab".
        if (N > 0 && Last().Act == taNormal && Last().Count < 255) {
            Last().Data[++Last().Count] = c;
            return true;
        }
        return NewLiteral(c);
    }
    // A set token has Count -1 and Data indexed by byte value. '*' marks a member and ' ' a
    // non-member.
    bool NewSet() {
        if (!NewToken(taSet, -1)) return false;
        T[N].Data.fill(' ');
        return true;
    }
    void AddMember(char c) { Last().Data[static_cast<unsigned char>(c)] = '*'; }
    int RepeatInAtom(char Op);
    int RepeatAfterGroupOrSet(char Op);

    TFixedArray<TGrepToken, 1, GrepMaxTokens>& T;
    int& N;
};

TGrepTokenAct RepetitionAct(char Op) {
    return Op == '*' ? taMult0 : Op == '+' ? taMult1 : taOpti;
}

// A repetition binds only to the last character: "abc*" splits into literal "ab" and a
// one-character taMult0 "c". Any-byte gets Count 0 and a set Count -1, which ElementText uses to
// tell them apart. After taBol, "^*" gives 9.
int TCompiler::RepeatInAtom(char Op) {
    TGrepToken& L = Last();
    switch (L.Act) {
    case taNormal:
        if (L.Count == 1) {
            L.Act = RepetitionAct(Op);
        } else {
            const char c = L.Data[L.Count];
            L.Data[L.Count--] = 0;
            if (!NewLiteral(c)) return GrepErrTooLong;
            Last().Act = RepetitionAct(Op);
        }
        return 0;
    case taAnyByte:
        L.Act = RepetitionAct(Op);
        L.Count = 0;
        return 0;
    case taSet:
        L.Act = RepetitionAct(Op);
        L.Count = -1;
        return 0;
    default: return 9;
    }
}

// A group is a taNormal token holding its whole text, so "(ab)+" repeats "ab" as a unit. A second
// operator, as in "[a]**", finds a repetition token and gives 9.
int TCompiler::RepeatAfterGroupOrSet(char Op) {
    TGrepToken& L = Last();
    if (L.Act == taSet || L.Act == taNormal) {
        L.Act = RepetitionAct(Op);
        return 0;
    }
    return 9;
}

// Returns 0 or an error code. On error, the tokens built so far stay in place and are counted.
int TCompiler::Run(const std::string& P) {
    TState st = stStart;
    bool negate = false;
    unsigned char lastMember = 0;
    const size_t n = P.size();
    for (size_t i = 0; i < n; ++i) {
        char c = P[i];
        bool quoted = false;
        // Outside sets, a backslash quotes the next character, and a lone trailing backslash is
        // literal. k = 'a' sends a quoted character down the literal path, or into the group text.
        if (c == '\\' && st != stSetStart && st != stSetBody && i + 1 < n) {
            c = P[++i];
            quoted = true;
        }
        const char k = quoted ? 'a' : c; // the character class that decides the transition
        bool ok = true;
        switch (st) {
        case stStart:
        case stAtom:
        case stSetDone:
        case stGroupDone:
            // '$' needs something before it. It adds taEol and moves to stEnd, where any further
            // character gives 3.
            if (k == '$' && st != stStart) {
                ok = NewToken(taEol, 0);
                st = stEnd;
            } else if (k == '$' || ((k == '*' || k == '+' || k == '?') && st == stStart)) {
                return 1;
            } else if (k == '*' || k == '+' || k == '?') {
                const int e = st == stAtom ? RepeatInAtom(k) : RepeatAfterGroupOrSet(k);
                if (e != 0) return e;
            } else if (k == '(') {
                // A group opens an empty literal token. stGroup copies its characters verbatim,
                // with only ')' and '^' treated specially.
                ok = NewToken(taNormal, 0);
                st = stGroup;
            } else if (k == ')') {
                return 8;
            } else if (k == ']') {
                return 6;
            } else if (k == '^') {
                if (st != stStart) return 2;
                ok = NewToken(taBol, 0);
                st = stAtom;
            } else if (k == '.') {
                ok = NewToken(taAnyByte, 0);
                st = stAtom;
            } else if (k == '[') {
                ok = NewSet();
                negate = false;
                lastMember = 0;
                st = stSetStart;
            } else if (k == '-' && st == stSetDone) {
                return 7;
            } else {
                // Only in stAtom can a character join the last literal. After a set, a group or at
                // the start, it opens a new token, so group text is never extended.
                ok = st == stAtom ? Literal(c) : NewLiteral(c);
                st = stAtom;
            }
            break;
        case stSetStart:
        case stSetBody:
            // Inside sets, a backslash quotes the next character, which becomes a member.
            if (c == '\\' && i + 1 < n) {
                c = P[++i];
            } else if (st == stSetStart && c == '-') {
                return 7;
            } else if (st == stSetStart && c == ']') {
                return 4;
            } else if (st == stSetStart && c == '^') {
                negate = true;
                st = stSetBody;
                continue;
            } else if (c == '^') {
                return 5;
            } else if (c == '-' && i + 1 < n) {
                const unsigned char to = static_cast<unsigned char>(P[++i]);
                const unsigned lo = std::min(lastMember, to), hi = std::max(lastMember, to);
                for (unsigned m = lo; m <= hi; ++m) AddMember(static_cast<char>(m));
                continue;
            } else if (c == ']') {
                // Negation flips all 256 entries, so every byte not named becomes a member.
                if (negate)
                    for (char& m : Last().Data) m = m == '*' ? ' ' : '*';
                negate = false;
                st = stSetDone;
                continue;
            }
            AddMember(c);
            lastMember = static_cast<unsigned char>(c);
            st = stSetBody;
            break;
        case stGroup:
            if (k == ')') {
                st = stGroupDone;
            } else if (k == '^') {
                return 2;
            } else if (Last().Count >= 255) {
                return GrepErrTooLong;
            } else {
                Last().Data[++Last().Count] = c;
            }
            break;
        case stEnd: return 3;
        }
        if (!ok) return GrepErrTooLong;
    }
    return 0;
}

} // namespace

std::string GrepErrorText(int ErrorCode) {
    // Codes outside 0..GrepErrTooLong give "unknown error".
    if (ErrorCode < 0 || ErrorCode > GrepErrTooLong) return "unknown error";
    return GrepErrorTexts[ErrorCode];
}

TGrep::TGrep(TComponent* AOwner) : TComponent(AOwner) {}

// With FIgnoreCase, only ASCII A to Z is lowered, and this happens before hex escapes are
// replaced. So "\#41" still yields 'A'. All tokens are cleared first so no data from a longer
// pattern remains, and PrepareScan runs even when compiling failed.
int TGrep::CompileRegExp(const std::string& Pattern) {
    std::string p = Pattern;
    if (FIgnoreCase)
        for (char& c : p)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    p = ReplaceHexEscapes(p);
    FTokenCount = 0;
    for (TGrepToken& t : FTokens) t = TGrepToken{};
    FErrorCode = TCompiler(FTokens, FTokenCount).Run(p);
    PrepareScan();
    return FErrorCode;
}

void TGrep::SetRegExp(const std::string& Value) {
    FRegExp = Value;
    // The pattern is stored even when it fails to compile. An error is raised only when
    // FStopOnError is set.
    if (CompileRegExp(Value) != 0 && FStopOnError)
        RaiseComponentError<EQYXStringlError>(this,
                                              "error in regular expression - " + GrepErrorText(FErrorCode));
}

void TGrep::SetIgnoreCase(bool Value) {
    FIgnoreCase = Value;
    // Recompiles the stored pattern; an error here only sets FErrorCode and never raises.
    CompileRegExp(FRegExp);
}

TGrepToken TGrep::GetRegExpToken(int Index) const {
    // With no tokens, token 1 is returned, which the last compile left cleared. Other indices are
    // clamped to 1..FTokenCount.
    if (FTokenCount == 0) return FTokens[1];
    return FTokens[std::clamp(Index, 1, FTokenCount)];
}

namespace {

// For repetition tokens, Count tells the repeated element: 0 any byte, above 0 a literal of Count
// characters, below 0 a set.
std::string ElementText(const TGrepToken& T) {
    if (T.Count == 0) return "(anychar) ";
    if (T.Count > 0) return "(string) " + std::string(T.Data.data() + 1, static_cast<size_t>(T.Count));
    std::string s = "(set) ";
    for (int c = 0; c < 256; ++c)
        if (T.Data[c] == '*') s += static_cast<char>(c);
    return s;
}

} // namespace

void TGrep::PrintRegExp(const std::string& FileName) const {
    TextFile F;
    AssignFile(F, FileName);
    Rewrite(F);
    // Writes one line per token, then a final line with the error text or "no errors".
    for (int k = 1; k <= FTokenCount; ++k) {
        const TGrepToken& t = FTokens[k];
        switch (t.Act) {
        case taNormal:
            Writeln(F, " taNormal: " + std::string(t.Data.data() + 1, static_cast<size_t>(t.Count)));
            break;
        case taAnyByte: Writeln(F, "taAnyByte: "); break;
        case taEol: Writeln(F, "    taEol: "); break;
        case taBol: Writeln(F, "    taBol: "); break;
        case taSet: {
            std::string s = "    taSet: ";
            for (int c = 0; c < 256; ++c)
                if (t.Data[c] == '*') s += static_cast<char>(c);
            Writeln(F, s);
            break;
        }
        case taMult0: Writeln(F, "  taMult0: " + ElementText(t)); break;
        case taMult1: Writeln(F, "  taMult1: " + ElementText(t)); break;
        case taOpti: Writeln(F, "   taOpti: " + ElementText(t)); break;
        }
    }
    Writeln(F, FErrorCode == 0 ? std::string("no errors") : GrepErrorText(FErrorCode));
    CloseFile(F);
}

} // namespace qyx
