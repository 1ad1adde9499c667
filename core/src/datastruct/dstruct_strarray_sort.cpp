// QYX_dstruct: sorting the row order of TStringArray by a comb sort with shrink factor 1.3.
//
// Without an OnBeforeSortExchange handler every text of the column is folded (A..Z to a..z) once
// before sorting and each row gets the rank of its folded text among all of them; every entry of the
// sort order then carries its row's rank, and a comparison of the passes is one integer comparison
// with the outcome the comparison of the texts would have. The passes, the comparisons counted, the
// exchanges and the notifications are the same as with a handler, which sees both texts of every
// comparison.
#include <qyx/QYX_dstruct.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace qyx {

namespace {

constexpr long double kShrink = 1.3L;

int NextGap(int Gap) {
    const int g = static_cast<int>(std::trunc(Gap / kShrink));
    return g == 0 ? 1 : g;
}

// Byte order of the folded texts: negative, zero or positive.
int CompareFolded(std::string_view A, std::string_view B) {
    const size_t n = std::min(A.size(), B.size());
    if (n > 0)
        if (const int c = std::memcmp(A.data(), B.data(), n)) return c;
    return A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
}

constexpr auto MakeFoldTable() {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[static_cast<size_t>(i)] = static_cast<uint8_t>(i >= 'A' && i <= 'Z' ? i + 32 : i);
    return t;
}

constexpr auto kFold = MakeFoldTable();

void Fold(std::string& S) {
    for (char& c : S) c = static_cast<char>(kFold[static_cast<uint8_t>(c)]);
}

// A text's sort key from byte Offset on: Hi holds bytes Offset .. Offset + 7, Lo bytes Offset + 8 ..
// Offset + 14 and then the number of bytes left up to 15 (15: the text goes on), both big-endian
// and padded with zeros. For texts that agree before Offset, comparing (Hi, Lo) orders them as
// comparing the texts does, and equal keys mean equal texts unless the last byte is 15.
struct TSortItem {
    uint64_t Hi, Lo;
    uint32_t Row;
};
constexpr size_t kCovered = 15;

// A..Z to a..z in each byte of a word, other bytes unchanged.
uint64_t FoldWord(uint64_t X) {
    constexpr uint64_t ones = 0x0101010101010101u;
    const uint64_t low7 = X & (0x7F * ones);
    const uint64_t atLeastA = low7 + (0x80 - 'A') * ones;      // high bit: byte >= 'A'
    const uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * ones;    // high bit: byte > 'Z'
    const uint64_t upper = atLeastA & ~aboveZ & ~X & (0x80 * ones); // and below 0x80
    return X + (upper >> 2);
}

// A text to sort and where the memory that can be read after it ends (End: the text's own end when
// nothing more may be read).
struct TSortText {
    std::string_view Text;
    const char* End;
};

// The key of the folded text from byte Offset on (the text itself is not folded).
void SetKey(TSortItem& Item, TSortText T, size_t Offset) {
    const std::string_view Text = T.Text;
    const size_t left = Text.size() > Offset ? Text.size() - Offset : 0;
    const size_t m = std::min(kCovered, left);
    uint64_t hi, lo;
    if (std::endian::native == std::endian::little && m > 0 && T.End - (Text.data() + Offset) >= 16) {
        // Sixteen bytes read as two words whatever the text's length, the bytes past it cleared.
        std::memcpy(&hi, Text.data() + Offset, 8);
        std::memcpy(&lo, Text.data() + Offset + 8, 8);
        if (m < 8) {
            hi &= ~uint64_t{0} >> (64 - 8 * m);
            lo = 0;
        } else {
            lo = m == 8 ? 0 : lo & (~uint64_t{0} >> (64 - 8 * (m - 8)));
        }
        lo |= static_cast<uint64_t>(m) << 56;
    } else {
        uint8_t b[16] = {};
        if (m > 0) std::memcpy(b, Text.data() + Offset, m); // an empty cell may have no data
        b[15] = static_cast<uint8_t>(m);
        std::memcpy(&hi, b, 8);
        std::memcpy(&lo, b + 8, 8);
    }
    // Folded as words (the length byte, at most 15, stays as it is), then made big-endian.
    Item.Hi = __builtin_bswap64(FoldWord(hi));
    Item.Lo = __builtin_bswap64(FoldWord(lo));
}

bool SameKey(const TSortItem& X, const TSortItem& Y) {
    return X.Hi == Y.Hi && X.Lo == Y.Lo;
}

bool KeyLess(const TSortItem& X, const TSortItem& Y) {
    return X.Hi != Y.Hi ? X.Hi < Y.Hi : X.Lo < Y.Lo;
}

void InsertionSort(TSortItem* A, size_t N) {
    for (size_t i = 1; i < N; ++i) {
        const TSortItem x = A[i];
        size_t j = i;
        for (; j > 0 && KeyLess(x, A[j - 1]); --j) A[j] = A[j - 1];
        A[j] = x;
    }
}

// Sorts A[0, N) by their keys byte by byte from the most significant (0: the first of Hi, 15: the
// last of Lo), each byte distributing the items into Tmp (N items) and back, then each run of items
// with the same byte by the next ones. Bytes all keys of a run share are skipped at once; short runs
// are sorted by insertion.
void RadixSort(TSortItem* A, TSortItem* Tmp, size_t N) {
    if (N <= 32) {
        InsertionSort(A, N);
        return;
    }
    uint64_t diffHi = 0, diffLo = 0;
    const uint64_t hi0 = A[0].Hi, lo0 = A[0].Lo;
    for (size_t i = 0; i < N; ++i) {
        diffHi |= A[i].Hi ^ hi0;
        diffLo |= A[i].Lo ^ lo0;
    }
    if ((diffHi | diffLo) == 0) return; // all keys equal
    // The first byte where some keys differ.
    const int D = diffHi != 0 ? __builtin_clzll(diffHi) / 8 : 8 + __builtin_clzll(diffLo) / 8;
    const uint64_t TSortItem::*word = D < 8 ? &TSortItem::Hi : &TSortItem::Lo;
    const int shift = 56 - 8 * (D & 7);
    std::array<size_t, 256> count{};
    for (size_t i = 0; i < N; ++i) ++count[(A[i].*word >> shift) & 0xFF];
    std::array<size_t, 256> at;
    size_t sum = 0;
    for (size_t c = 0; c < 256; ++c) {
        at[c] = sum;
        sum += count[c];
    }
    for (size_t i = 0; i < N; ++i) Tmp[at[(A[i].*word >> shift) & 0xFF]++] = A[i];
    std::memcpy(static_cast<void*>(A), Tmp, N * sizeof(TSortItem));
    if (D == 15) return;
    size_t b = 0;
    for (size_t c = 0; c < 256; ++c) {
        if (count[c] > 1) RadixSort(A + b, Tmp + b, count[c]);
        b += count[c];
    }
}

// Sorts Items[B, E), whose texts agree before byte Offset, by their texts: by the keys from Offset
// on, then each group of equal keys of texts that go on by the keys 15 bytes further. A new group
// of equal texts starts at every k > B marked in Starts.
template <class TText>
void SortByKeys(std::vector<TSortItem>& Items, std::vector<TSortItem>& Tmp, size_t B, size_t E, size_t Offset,
                const TText& Text, std::vector<uint8_t>& Starts) {
    for (;;) {
        for (size_t k = B; k < E; ++k) SetKey(Items[k], Text(Items[k].Row), Offset);
        RadixSort(Items.data() + B, Tmp.data() + B, E - B);
        bool whole = false; // all of B .. E one group of texts that go on
        for (size_t s = B, t; s < E; s = t) {
            t = s + 1;
            while (t < E && SameKey(Items[t], Items[s])) ++t;
            if (s > B) Starts[s] = 1;
            if (t - s > 1 && (Items[s].Lo & 0xFF) == kCovered) {
                if (s == B && t == E)
                    whole = true;
                else
                    SortByKeys(Items, Tmp, s, t, Offset + kCovered, Text, Starts);
            }
        }
        if (!whole) return;
        Offset += kCovered;
    }
}

// Ranks the folded texts Text(p) of rows p = 1..n: rows with equal folded texts share a rank, and a
// lower rank means a smaller text. The ranks come from sorts on 15-byte pieces of the folded texts
// and their lengths kept beside the row, the first piece for all rows and each further piece only
// for the rows whose texts agree up to it.
template <class TText>
std::vector<uint32_t> RankTexts(const TText& text, int n) {
    std::vector<uint32_t> rank(static_cast<size_t>(n), 0);
    std::vector<TSortItem> items(static_cast<size_t>(n));
    for (uint32_t p = 1; p <= static_cast<uint32_t>(n); ++p) items[p - 1].Row = p;
    std::vector<uint8_t> starts(static_cast<size_t>(n), 0);
    std::vector<TSortItem> tmp(static_cast<size_t>(n));
    SortByKeys(items, tmp, 0, items.size(), 0, text, starts);
    uint32_t r = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        r += starts[k];
        rank[items[k].Row - 1] = r;
    }
    return rank;
}

// One comb-sort pass at Gap over the n entries (the rank in the upper half): each entry is compared
// with the one Gap further on, and the two are exchanged when out of order. True when any were.
bool CombPass(uint64_t* e, int n, int Gap, bool Ascending) {
    bool swapped = false;
    for (int i = 0; i + Gap < n; ++i) {
        const uint64_t a = e[i], b = e[i + Gap];
        const bool exchange = Ascending ? (a >> 32) > (b >> 32) : (a >> 32) < (b >> 32);
        // Written without a branch: the outcome of early passes is unpredictable.
        e[i] = exchange ? b : a;
        e[i + Gap] = exchange ? a : b;
        swapped |= exchange;
    }
    return swapped;
}

#if defined(__x86_64__)
// The same pass four steps at a time where Gap is at least 4: the entries of four neighbouring steps
// are then distinct, and each group sees what the steps before it wrote, as one step at a time does.
__attribute__((target("avx2"))) bool CombPassAvx2(uint64_t* e, int n, int Gap, bool Ascending) {
    __m256i any = _mm256_setzero_si256();
    int i = 0;
    if (Gap >= 4)
        for (; i + Gap + 4 <= n; i += 4) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e + i + Gap));
            // Ranks are below 2^31, so the signed comparison of the upper halves is exact.
            const __m256i ra = _mm256_srli_epi64(a, 32), rb = _mm256_srli_epi64(b, 32);
            const __m256i x = Ascending ? _mm256_cmpgt_epi64(ra, rb) : _mm256_cmpgt_epi64(rb, ra);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(e + i), _mm256_blendv_epi8(a, b, x));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(e + i + Gap), _mm256_blendv_epi8(b, a, x));
            any = _mm256_or_si256(any, x);
        }
    const bool tail = CombPass(e + i, n - i, Gap, Ascending);
    return tail || !_mm256_testz_si256(any, any);
}

// Eight steps at a time where Gap is at least 8, the rest as above.
__attribute__((target("avx2,avx512f"))) bool CombPassAvx512(uint64_t* e, int n, int Gap, bool Ascending) {
    __mmask8 any = 0;
    int i = 0;
    const __m512i ranks = _mm512_set1_epi64(static_cast<long long>(0xFFFFFFFF00000000u));
    if (Gap >= 8)
        for (; i + Gap + 8 <= n; i += 8) {
            const __m512i a = _mm512_loadu_si512(e + i), b = _mm512_loadu_si512(e + i + Gap);
            // The row numbers in the lower halves cleared, the words compare as their ranks.
            const __m512i ra = _mm512_and_si512(a, ranks), rb = _mm512_and_si512(b, ranks);
            const __mmask8 x = Ascending ? _mm512_cmpgt_epu64_mask(ra, rb) : _mm512_cmpgt_epu64_mask(rb, ra);
            _mm512_storeu_si512(e + i, _mm512_mask_blend_epi64(x, a, b));
            _mm512_storeu_si512(e + i + Gap, _mm512_mask_blend_epi64(x, b, a));
            any = static_cast<__mmask8>(any | x);
        }
    const bool tail = CombPassAvx2(e + i, n - i, Gap, Ascending);
    return tail || any != 0;
}
#endif

bool CombPassFast(uint64_t* e, int n, int Gap, bool Ascending) {
#if defined(__x86_64__)
    static const int level = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2") ? 2
                             : __builtin_cpu_supports("avx2")                                  ? 1
                                                                                               : 0;
    if (level == 2) return CombPassAvx512(e, n, Gap, Ascending);
    if (level == 1) return CombPassAvx2(e, n, Gap, Ascending);
#endif
    return CombPass(e, n, Gap, Ascending);
}

// The passes at the gaps Gaps[0] > Gaps[1] > ... run together, block by block: a pass at step i
// needs the pass before it done up to step i + its own gap, and the later steps of the pass before
// touch no entry below that, so each pass follows the one before at that distance with the outcome
// of one whole pass after the other, while the entries between them stay in the cache. True when
// the last pass exchanged any entries.
bool CombPassesTogether(uint64_t* e, int n, const std::vector<int>& Gaps, bool Ascending) {
    constexpr int kBlock = 4096; // steps the first pass goes ahead per round
    const size_t m = Gaps.size();
    std::vector<int> done(m, 0); // steps done by each pass
    bool swapped = false;
    const auto steps = [&](size_t t) { return std::max(0, n - Gaps[t]); };
    while (done[m - 1] < steps(m - 1)) {
        for (size_t t = 0; t < m; ++t) {
            int limit = t == 0 ? std::min(steps(0), done[0] + kBlock)
                        : done[t - 1] == steps(t - 1) ? steps(t)
                                                      : std::min(steps(t), done[t - 1] - Gaps[t]);
            if (limit <= done[t]) continue;
            const bool s = CombPassFast(e + done[t], limit - done[t] + Gaps[t], Gaps[t], Ascending);
            if (t == m - 1) swapped |= s;
            done[t] = limit;
        }
    }
    return swapped;
}

} // namespace

void TStringArray::BeforeSortExchange(const std::string& InString, std::string& OutString) {
    OutString = InString;
    if (OnBeforeSortExchange) OnBeforeSortExchange(this, InString, OutString);
}

void TStringArray::UnSort() {
    std::iota(FSortOrder.begin(), FSortOrder.end(), 1);
    ++FGeneration;
    Changed();
}

// Reports the progress of a finished pass; false when a handler has changed the array since
// Generation, which ends the sort.
bool TStringArray::PassDone(int64_t Count, int64_t Estimate, uint64_t Generation) {
    if (OnPercentDone)
        OnPercentDone(this,
                      static_cast<int>(std::nearbyint(static_cast<long double>(Count) / Estimate * 100)));
    return FGeneration == Generation;
}

void TStringArray::Sort(int ACol, bool Ascending) {
    if (OnPercentDone) OnPercentDone(this, 0);
    // The comparisons all passes will make, the last one at gap 1 counted once.
    int64_t estimate = 0;
    int g = FRows;
    do {
        g = NextGap(g);
        estimate += FRows - g;
    } while (g != 1);
    estimate += FRows;
    if (FRows > 1) {
        if (OnBeforeSortExchange)
            SortWithHandler(ACol, Ascending, estimate);
        else
            SortFolded(ACol, Ascending, estimate);
        // The order has changed: a sort running around this one (from a handler) ends after its pass.
        ++FGeneration;
        Changed();
    }
    if (OnPercentDone) OnPercentDone(this, 100);
}

void TStringArray::SortFolded(int ACol, bool Ascending, int64_t Estimate) {
    const int n = FRows;
    // Every row's rank by its folded text; a column out of range reads empty texts, all of rank 0.
    std::vector<uint32_t> rank(static_cast<size_t>(n), 0);
    if (ACol >= 0 && ACol <= FCols) {
        rank = RankTexts(
            [&](uint32_t p) {
                const uint32_t r = Ref(ACol, static_cast<int>(p));
                if (r == 0) return TSortText{{}, nullptr};
                // The cell's length byte and text inside its page, the rest of the page readable.
                const std::vector<uint8_t>& page = FPages[(r >> 16) - 1];
                const uint8_t* at = page.data() + ((r & 0xFFFF) - 1);
                return TSortText{std::string_view(reinterpret_cast<const char*>(at + 1), at[0]),
                                 reinterpret_cast<const char*>(page.data() + page.size())};
            },
            n);
    }
    // The order's entries with the rank of their row in the upper half, exchanged as one word.
    std::vector<uint64_t> entry(static_cast<size_t>(n));
    for (size_t i = 0; i < entry.size(); ++i) {
        const auto p = static_cast<uint32_t>(FSortOrder[i]);
        entry[i] = static_cast<uint64_t>(rank[p - 1]) << 32 | p;
    }
    const auto storeOrder = [&] {
        for (size_t i = 0; i < entry.size(); ++i)
            FSortOrder[i] = static_cast<int>(static_cast<uint32_t>(entry[i]));
    };

    const uint64_t generation = FGeneration;
    int64_t count = 0;
    int gap = n;
    bool swapped;
    if (!OnPercentDone) {
        // Nobody sees the passes one by one: the passes at small gaps and the first at gap 1 run
        // together while their entries stay in the cache, those at larger gaps one after another.
        constexpr int kTogether = 8192;
        std::vector<int> gaps;
        do {
            gap = NextGap(gap);
            if (gap > kTogether) {
                CombPassFast(entry.data(), n, gap, Ascending);
            } else {
                gaps.push_back(gap);
            }
        } while (gap != 1);
        swapped = CombPassesTogether(entry.data(), n, gaps, Ascending);
        while (swapped) swapped = CombPassFast(entry.data(), n, 1, Ascending);
        storeOrder();
        return;
    }
    do {
        gap = NextGap(gap);
        swapped = CombPassFast(entry.data(), n, gap, Ascending);
        count += n - gap;
        // A handler sees the order as it stands after the pass.
        if (OnPercentDone) storeOrder();
        if (!PassDone(count, Estimate, generation)) return;
    } while (gap != 1 || swapped);
    storeOrder();
}

void TStringArray::SortWithHandler(int ACol, bool Ascending, int64_t Estimate) {
    const uint64_t generation = FGeneration;
    int64_t count = 0;
    int gap = FRows;
    bool swapped;
    std::string a, b;
    do {
        gap = NextGap(gap);
        swapped = false;
        for (int i = 1; i + gap <= FRows; ++i) {
            BeforeSortExchange(GetString(ACol, i), a);
            BeforeSortExchange(GetString(ACol, i + gap), b);
            ++count;
            // A handler that changed the array may have moved, removed or emptied the rows just
            // read: nothing is exchanged on their texts and the pass ends here.
            if (FGeneration != generation) break;
            Fold(a);
            Fold(b);
            const int c = CompareFolded(a, b);
            if (Ascending ? c > 0 : c < 0) {
                std::swap(FSortOrder[static_cast<size_t>(i) - 1],
                          FSortOrder[static_cast<size_t>(i + gap) - 1]);
                swapped = true;
            }
        }
        if (!PassDone(count, Estimate, generation)) return;
    } while (gap != 1 || swapped);
}

} // namespace qyx
