// TGrep: the backtracking search of a compiled pattern in a subject.
//
// The result of matching tokens k..last at subject position p depends only on (k, p), so a failed
// state is remembered in a bit table and never searched again. A repetition that fails at p also
// fails at every later start inside the run of elements it scanned (its choices there are a subset),
// so those states are marked at once. Each state is thus searched at most once per subject. The scan
// for start positions skips characters no match can start with.
#include <qyx/QYX_stringl.h>

#include "strings/grep_kernels.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace qyx {

namespace {

constexpr size_t NotFound = std::string_view::npos;

// Where W (M >= 1 bytes) first stands in S (N bytes): a loop over the positions holding W's first
// character with its last one in place, then the bytes between.
size_t FindShort(const char* S, size_t N, const char* W, size_t M) {
    if (M > N) return NotFound;
    const size_t last = N - M;
    const char first = W[0], end = W[M - 1];
    for (size_t i = 0; i <= last; ++i) {
        if (S[i] != first || S[i + M - 1] != end) continue;
        size_t k = 1;
        while (k + 1 < M && S[i + k] == W[k]) ++k;
        if (k + 1 >= M) return i;
    }
    return NotFound;
}

#if defined(__x86_64__)
// The same 32 positions at a time: a position is a candidate when its byte is W's first and the
// byte M - 1 further on W's last; only candidates compare the bytes between.
__attribute__((target("avx2"))) inline size_t FindLongAvx2(const char* S, size_t N, const char* W, size_t M) {
    const __m256i first = _mm256_set1_epi8(W[0]), end = _mm256_set1_epi8(W[M - 1]);
    size_t i = 0;
    for (; i + 32 + M - 1 <= N; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + i + M - 1));
        auto hits = static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, end))));
        while (hits != 0) {
            const size_t j = i + static_cast<size_t>(__builtin_ctz(hits));
            if (M <= 2 || std::memcmp(S + j + 1, W + 1, M - 2) == 0) return j;
            hits &= hits - 1;
        }
    }
    const size_t r = FindShort(S + i, N - i, W, M);
    return r == NotFound ? NotFound : i + r;
}

__attribute__((target("avx2"))) size_t FindLiteralAvx2(const char* S, size_t N, const char* W, size_t M) {
    return N < 32 + M - 1 ? FindShort(S, N, W, M) : FindLongAvx2(S, N, W, M);
}

// A subject of fewer than 32 + M - 1 bytes (a report cell) at once, its bytes read under a mask
// (which touches no byte past the subject) and the candidates compared as above; longer ones as
// above.
__attribute__((target("avx2,avx512bw,avx512vl,bmi2"))) size_t FindLiteralAvx512(const char* S, size_t N,
                                                                                const char* W, size_t M) {
    if (N >= 32 + M - 1) return FindLongAvx2(S, N, W, M);
    if (M > N) return NotFound;
    const auto places = static_cast<__mmask32>(_bzhi_u32(~0u, static_cast<unsigned>(N - M + 1)));
    const __m256i a = _mm256_maskz_loadu_epi8(places, S), b = _mm256_maskz_loadu_epi8(places, S + M - 1);
    uint32_t hits = _mm256_mask_cmpeq_epi8_mask(places, a, _mm256_set1_epi8(W[0])) &
                    _mm256_mask_cmpeq_epi8_mask(places, b, _mm256_set1_epi8(W[M - 1]));
    while (hits != 0) {
        const size_t j = static_cast<size_t>(__builtin_ctz(hits));
        size_t k = 1;
        while (k + 1 < M && S[j + k] == W[k]) ++k;
        if (k + 1 >= M) return j;
        hits &= hits - 1;
    }
    return NotFound;
}
#endif

// Elsewhere: the plain loop on short subjects, std::string_view::find on long ones.
size_t FindLiteralPlain(const char* S, size_t N, const char* W, size_t M) {
    return N < 32 + M - 1 ? FindShort(S, N, W, M) : std::string_view(S, N).find(std::string_view(W, M));
}

using TFindLiteral = size_t (*)(const char* S, size_t N, const char* W, size_t M);

grep_kernels::TLiteralPath DetectLiteralPath() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("avx2"))
        return grep_kernels::lpAvx512;
    if (__builtin_cpu_supports("avx2")) return grep_kernels::lpAvx2;
#endif
    return grep_kernels::lpPlain;
}

TFindLiteral LiteralFinder(grep_kernels::TLiteralPath Path) {
#if defined(__x86_64__)
    if (Path == grep_kernels::lpAvx512) return FindLiteralAvx512;
    if (Path == grep_kernels::lpAvx2) return FindLiteralAvx2;
#endif
    (void)Path;
    return FindLiteralPlain;
}

const grep_kernels::TLiteralPath BestPath = DetectLiteralPath();

// Where W (M >= 1 bytes) first stands in S (N bytes), by the version for this processor, chosen
// once when the library is loaded.
TFindLiteral FindLiteral = LiteralFinder(BestPath);

// How often a character stands in table cells and text lines, roughly: the rarest character a
// match must contain is the one looked for before a search.
int Commonness(unsigned char C) {
    constexpr std::string_view letters = "etaoinshrdlcumwfgypbvkjxqz"; // most frequent first
    if (C == ' ') return 100;
    if (C >= 'a' && C <= 'z') return 40 + 2 * static_cast<int>(26 - letters.find(static_cast<char>(C)));
    if (C >= '0' && C <= '9') return 60;
    if (C >= 'A' && C <= 'Z') return 20 + static_cast<int>(26 - letters.find(static_cast<char>(C + 32))) / 2;
    return 10;
}

} // namespace

grep_kernels::TLiteralPath grep_kernels::BestLiteralPath() {
    return BestPath;
}

bool grep_kernels::UseLiteralPath(TLiteralPath Path) {
    if (Path > BestPath) return false;
    FindLiteral = LiteralFinder(Path);
    return true;
}

bool TGrep::Failed(int k, int p) const {
    if (!FMemoClear) return false; // nothing marked for this subject yet
    const size_t bit = static_cast<size_t>(k - 1) * static_cast<size_t>(FLen + 2) + static_cast<size_t>(p);
    return (FMemo[bit >> 6] >> (bit & 63)) & 1;
}

void TGrep::MarkFailed(int k, int p) {
    MarkFailedRun(k, p, p);
}

// Marks the states (k, From) ... (k, To). The table is cleared for the subject at its first mark, so
// subjects that never mark a state cost nothing.
void TGrep::MarkFailedRun(int k, int From, int To) {
    if (From > To) return;
    if (!FMemoClear) {
        const size_t words = (static_cast<size_t>(FTokenCount) * static_cast<size_t>(FLen + 2) + 63) / 64;
        if (FMemo.size() < words) FMemo.resize(words);
        std::fill_n(FMemo.begin(), words, uint64_t{0});
        FMemoClear = true;
    }
    const size_t base = static_cast<size_t>(k - 1) * static_cast<size_t>(FLen + 2);
    size_t b = base + static_cast<size_t>(From);
    const size_t e = base + static_cast<size_t>(To) + 1; // one past the last
    for (; b < e && (b & 63) != 0; ++b) FMemo[b >> 6] |= uint64_t{1} << (b & 63);
    for (; b + 64 <= e; b += 64) FMemo[b >> 6] = ~uint64_t{0};
    for (; b < e; ++b) FMemo[b >> 6] |= uint64_t{1} << (b & 63);
}

// True when one element of the repetition T lies at position p.
bool TGrep::ElementAt(const TGrepToken& T, int p) const {
    if (T.Count == 0) return p <= FLen;
    if (T.Count < 0) return p <= FLen && T.Data[static_cast<unsigned char>(FSubj[p - 1])] == '*';
    return p + T.Count - 1 <= FLen &&
           std::memcmp(FSubj + p - 1, T.Data.data() + 1, static_cast<size_t>(T.Count)) == 0;
}

bool TGrep::MatchFrom(int k, int p, int& EndPos) {
    if (k > FTokenCount) {
        EndPos = p - 1;
        return true;
    }
    if (FUseMemo && Failed(k, p)) return false;
    TGrepToken& t = FTokens[k];
    bool ok = false;
    switch (t.Act) {
    case taNormal:
        ok = p + t.Count - 1 <= FLen &&
             std::memcmp(FSubj + p - 1, t.Data.data() + 1, static_cast<size_t>(t.Count)) == 0 &&
             MatchFrom(k + 1, p + t.Count, EndPos);
        break;
    case taAnyByte: ok = p <= FLen && MatchFrom(k + 1, p + 1, EndPos); break;
    case taSet:
        ok = p <= FLen && t.Data[static_cast<unsigned char>(FSubj[p - 1])] == '*' &&
             MatchFrom(k + 1, p + 1, EndPos);
        break;
    case taBol: ok = p == 1 && MatchFrom(k + 1, p, EndPos); break;
    case taEol:
        ok = p == FLen + 1 && k == FTokenCount;
        if (ok) EndPos = FLen;
        break;
    case taMult0:
    case taMult1:
    case taOpti: {
        const int minCount = t.Act == taMult1 ? 1 : 0;
        const int maxCount = t.Act == taOpti ? 1 : FLen + 1;
        const int len = ElementLength(t);
        int q = p;
        int n = 0;
        if (k == FTokenCount) {
            // Last token: as many elements as are present (a set's run scanned in place).
            if (t.Count < 0)
                while (n < maxCount && q <= FLen && t.Data[static_cast<unsigned char>(FSubj[q - 1])] == '*')
                    ++q, ++n;
            else
                while (n < maxCount && ElementAt(t, q)) q += len, ++n;
            ok = n >= minCount;
            if (ok) EndPos = q - 1;
            break;
        }
        // Fewest elements first, one more after each failure of the rest of the pattern.
        while (n < minCount && ElementAt(t, q)) q += len, ++n;
        if (n < minCount) break;
        // A literal next token can only follow where its first character stands.
        const TGrepToken& next = FTokens[k + 1];
        const bool nextLiteral = next.Act == taNormal && next.Count > 0;
        // Any characters without a limit before a literal: the next place worth a try is where the
        // literal's first character stands, found by memchr instead of one step at a time.
        const bool skipToLiteral = nextLiteral && t.Count == 0 && t.Act != taOpti;
        for (;;) {
            if (skipToLiteral && q <= FLen) {
                const void* hit = std::memchr(FSubj + q - 1, next.Data[1], static_cast<size_t>(FLen - q + 1));
                const int to =
                    hit != nullptr ? static_cast<int>(static_cast<const char*>(hit) - FSubj) + 1 : FLen + 1;
                n += to - q;
                q = to;
            }
            if ((!nextLiteral || (q <= FLen && FSubj[q - 1] == next.Data[1])) &&
                MatchFrom(k + 1, q, EndPos)) {
                ok = true;
                break;
            }
            if (n >= maxCount || !ElementAt(t, q)) break;
            q += len;
            ++n;
        }
        if (!ok && FUseMemo && t.Act != taOpti) {
            if (len == 1)
                MarkFailedRun(k, p + 1, q);
            else
                for (int r = p + len; r <= q; r += len) MarkFailed(k, r);
        }
        if (!ok && k == 1) FRunEnd = q;
        break;
    }
    }
    if (ok)
        t.Pos = p;
    else if (FUseMemo)
        MarkFailed(k, p);
    return ok;
}

// Which characters can start a match: the first character of the first token that must consume
// one, together with those of the optional repetitions before it. No filter when a match can start
// anywhere (any character first, an anchor, or a pattern that can match the empty string).
void TGrep::PrepareScan() {
    FFirst.fill(false);
    FFirstFilter = false;
    // Remember failures only when some repetition has further tokens after it: elsewhere no state
    // can be reached twice.
    FNeedMemo = false;
    for (int k = 1; k < FTokenCount; ++k)
        if (FTokens[k].Act >= taMult0) FNeedMemo = true;

    auto addElement = [this](const TGrepToken& t) {
        if (t.Count > 0) {
            FFirst[static_cast<unsigned char>(t.Data[1])] = true;
        } else {
            for (int c = 0; c < 256; ++c)
                if (t.Data[c] == '*') FFirst[c] = true;
        }
    };
    bool filter = false;
    // After an anchor at the start, the characters the match's first character can be.
    const int from = FTokenCount >= 1 && FTokens[1].Act == taBol ? 2 : 1;
    for (int k = from; k <= FTokenCount; ++k) {
        const TGrepToken& t = FTokens[k];
        if (t.Act == taNormal && t.Count == 0) continue; // an empty group matches the empty string
        if (t.Act == taNormal || t.Act == taSet || t.Act == taMult1) {
            if (t.Act == taMult1 && t.Count == 0) break;
            addElement(t);
            filter = true;
            break;
        }
        if ((t.Act == taMult0 || t.Act == taOpti) && t.Count != 0) {
            addElement(t);
            continue;
        }
        break; // any character, an anchor, or a repetition of any character
    }
    FFirstFilter = filter;

    // A leading zero-or-more or one-or-more of single characters as the only repetition with tokens
    // after it: a start that fails fails at every later start inside the run it scanned, and no
    // other state can be reached twice, so the scan moves past the run instead of remembering.
    const TGrepToken& first = FTokens[1];
    FSkipRuns = FTokenCount > 1 && (first.Act == taMult0 || first.Act == taMult1) && first.Count <= 1;
    for (int k = 2; k < FTokenCount; ++k)
        if (FTokens[k].Act >= taMult0) FSkipRuns = false;
    if (FSkipRuns) FNeedMemo = false;
    FFirstOnly = -1;
    if (filter && std::count(FFirst.begin(), FFirst.end(), true) == 1)
        FFirstOnly = static_cast<int>(std::find(FFirst.begin(), FFirst.end(), true) - FFirst.begin());

    // The rarest character of the literals every match contains (literal texts and one-or-more
    // repetitions of them): a subject without it is turned down by one memchr. Not for a pattern
    // anchored at the start, which is decided by its first character, nor when it is the one
    // character matches start with, which the scan looks for anyway.
    FRequired = -1;
    int best = 1 << 30;
    for (int k = from; k <= FTokenCount && from == 1; ++k) {
        const TGrepToken& t = FTokens[k];
        if ((t.Act != taNormal && t.Act != taMult1) || t.Count <= 0) continue;
        for (int i = 1; i <= t.Count; ++i) {
            const auto c = static_cast<unsigned char>(t.Data[i]);
            if (Commonness(c) <= best) {
                best = Commonness(c);
                FRequired = c;
            }
        }
    }
    if (FRequired == FFirstOnly) FRequired = -1;

    // One literal text: searched for directly. With case folding only when it holds no letter, so
    // that folding the subject cannot change where it stands.
    const TGrepToken& t1 = FTokens[1];
    bool literal = FTokenCount == 1 && t1.Act == taNormal && t1.Count > 0;
    for (int i = 1; literal && FIgnoreCase && i <= t1.Count; ++i)
        if ((t1.Data[i] >= 'a' && t1.Data[i] <= 'z') || (t1.Data[i] >= 'A' && t1.Data[i] <= 'Z'))
            literal = false;
    FLiteralLen = literal ? t1.Count : 0;

    FMinLength = 0;
    for (int k = 1; k <= FTokenCount; ++k) {
        const TGrepToken& t = FTokens[k];
        if (t.Act == taNormal) FMinLength += static_cast<size_t>(t.Count);
        if (t.Act == taAnyByte || t.Act == taSet) FMinLength += 1;
        if (t.Act == taMult1) FMinLength += static_cast<size_t>(ElementLength(t));
    }
}

// MatchString is inline; it is emitted here as well, so that the library keeps exporting it.
[[gnu::used]] constexpr bool (TGrep::*EmitMatchString)(const std::string&, int&) = &TGrep::MatchString;

// All that MatchString does not finish inline.
bool TGrep::Search(const std::string& S, int& MatchPos) {
    // A pattern that is one literal text: its first occurrence from the start position on. Handled
    // before anything else, as it is the common search in a table's cells.
    if (FLiteralLen > 0) {
        const auto m = static_cast<size_t>(FLiteralLen);
        const size_t L = std::min<size_t>(S.size(), 0x7FFFFFF0);
        const size_t skip = FSearchStartPos > 1 ? static_cast<size_t>(FSearchStartPos) - 1 : 0;
        if (L < skip + m) return false; // also a subject shorter than the pattern
        TGrepToken& t = FTokens[1];
        const size_t at = FindLiteral(S.data() + skip, L - skip, t.Data.data() + 1, m);
        if (at == NotFound) return false;
        t.Pos = static_cast<int>(skip + at) + 1;
        MatchPos = FMatchStart = t.Pos;
        FMatchEnd = t.Pos + FLiteralLen - 1;
        return true;
    }
    // Anchored at the start: a first character that cannot begin a match decides at once.
    if (FFirstFilter && FTokens[1].Act == taBol) {
        const size_t start = FSearchStartPos > 1 ? static_cast<size_t>(FSearchStartPos) : 1;
        if (start > S.size()) return false;
        auto c = static_cast<unsigned char>(S[start - 1]);
        if (FIgnoreCase && c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
        if (!FFirst[c]) return false;
    }
    return MatchGeneral(S, MatchPos);
}

// Every other pattern: the backtracking search from each possible start.
bool TGrep::MatchGeneral(const std::string& S, int& MatchPos) {
    const int L = static_cast<int>(std::min<size_t>(S.size(), 0x7FFFFFF0));
    if (FTokenCount == 1 && FTokens[1].Act == taMult0) {
        if (!S.empty() && L < FSearchStartPos) return false;
        MatchPos = FMatchStart = 1;
        FMatchEnd = L;
        return true;
    }
    const int start = std::max(1, FSearchStartPos);
    if (start > L + 1) return false;
    if (FIgnoreCase) {
        FWork.assign(S, 0, static_cast<size_t>(L));
        for (char& c : FWork)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        FSubj = FWork.data();
    } else {
        FSubj = S.data();
    }
    FLen = L;
    FUseMemo = FNeedMemo;
    FMemoClear = false;

    const bool anchored = FTokenCount > 0 && FTokens[1].Act == taBol;
    const auto* subj = reinterpret_cast<const unsigned char*>(FSubj);
    // A subject without a character every match contains.
    if (FRequired >= 0 &&
        std::memchr(subj + start - 1, FRequired, static_cast<size_t>(L - start + 1)) == nullptr) {
        FSubj = nullptr;
        return false;
    }
    int endPos = 0;
    bool found = false;
    // Anchored at the start: one try, and none when the first character cannot begin a match.
    if (anchored && FFirstFilter && (start > L || !FFirst[subj[start - 1]])) {
        FSubj = nullptr;
        return false;
    }
    for (int i = start; i <= L + 1; ++i) {
        if (FFirstFilter && !anchored) {
            // Only a position holding a character a match can start with (none past the end).
            if (FFirstOnly >= 0) {
                const void* hit =
                    i <= L ? std::memchr(subj + i - 1, FFirstOnly, static_cast<size_t>(L - i + 1)) : nullptr;
                if (hit == nullptr) break;
                i = static_cast<int>(static_cast<const unsigned char*>(hit) - subj) + 1;
            } else {
                while (i <= L && !FFirst[subj[i - 1]]) ++i;
                if (i > L) break;
            }
        }
        FRunEnd = i;
        // The anchor holds at position 1 only; the tokens after it are tried there directly.
        const bool ok = anchored ? i == 1 && MatchFrom(2, 1, endPos) : MatchFrom(1, i, endPos);
        if (anchored && ok) FTokens[1].Pos = 1;
        if (ok) {
            MatchPos = FMatchStart = FTokenCount > 0 ? FTokens[1].Pos : i;
            FMatchEnd = endPos;
            found = true;
            break;
        }
        if (anchored) break;
        if (FSkipRuns) i = std::max(i, FRunEnd);
    }
    FSubj = nullptr;
    return found;
}

} // namespace qyx
