// AVX2 row kernels, compiled for that instruction set with target attributes and used only when the
// processor reports it. Each gives the values of its portable counterpart in RasterKernels.cpp.
#include "RasterKernels.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QYX_GFX_AVX2 1
#endif

namespace qyx::gfx {

#ifdef QYX_GFX_AVX2

namespace {

#define QYX_AVX2 __attribute__((target("avx2")))

QYX_AVX2 inline __m256i Load(const void* P) { return _mm256_loadu_si256(static_cast<const __m256i*>(P)); }
QYX_AVX2 inline void Store(void* P, __m256i V) { _mm256_storeu_si256(static_cast<__m256i*>(P), V); }

/// Eight XRGB values to 15 bits in 32-bit lanes.
QYX_AVX2 inline __m256i Pack8(__m256i V) {
    const __m256i r = _mm256_and_si256(_mm256_srli_epi32(V, 9), _mm256_set1_epi32(0x7C00));
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(V, 6), _mm256_set1_epi32(0x03E0));
    const __m256i b = _mm256_and_si256(_mm256_srli_epi32(V, 3), _mm256_set1_epi32(0x001F));
    return _mm256_or_si256(_mm256_or_si256(r, g), b);
}

/// Sixteen 15-bit values in 32-bit lanes (two vectors) stored as 16-bit values in order.
QYX_AVX2 inline void Store16(uint16_t* D, __m256i A, __m256i B) {
    Store(D, _mm256_permute4x64_epi64(_mm256_packus_epi32(A, B), 0xD8));
}

/// Sixteen 15-bit values (one per 16-bit lane) widened: each channel moved to bits 11 to 15, then
/// c * 8.25 (its high bits repeated below it) from the high half of a multiplication by 264; B and G
/// joined in the low halves of the results, R in the high halves. Stores pixels 0-7 and 8-15 to D.
QYX_AVX2 inline void Expand16(uint32_t* D, __m256i V) {
    const __m256i top = _mm256_set1_epi16(static_cast<short>(0xF800)), scale = _mm256_set1_epi16(264);
    const __m256i b = _mm256_mulhi_epu16(_mm256_slli_epi16(V, 11), scale);
    const __m256i g = _mm256_mulhi_epu16(_mm256_and_si256(_mm256_slli_epi16(V, 6), top), scale);
    const __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(_mm256_slli_epi16(V, 1), top), scale);
    const __m256i bg = _mm256_or_si256(b, _mm256_slli_epi16(g, 8));
    const __m256i lo = _mm256_unpacklo_epi16(bg, r), hi = _mm256_unpackhi_epi16(bg, r);
    Store(D, _mm256_permute2x128_si256(lo, hi, 0x20));
    Store(D + 8, _mm256_permute2x128_si256(lo, hi, 0x31));
}

QYX_AVX2 void Expand15To32(uint32_t* D, const uint16_t* S, size_t N) {
    size_t i = 0;
    for (; i + 16 <= N; i += 16) Expand16(D + i, Load(S + i));
    PortableRowKernels().Expand15To32(D + i, S + i, N - i);
}

QYX_AVX2 void Pack32To15(uint16_t* D, const uint32_t* S, size_t N) {
    size_t i = 0;
    for (; i + 16 <= N; i += 16) Store16(D + i, Pack8(Load(S + i)), Pack8(Load(S + i + 8)));
    PortableRowKernels().Pack32To15(D + i, S + i, N - i);
}

QYX_AVX2 void Copy15(uint16_t* D, const uint16_t* S, size_t N) {
    const __m256i m = _mm256_set1_epi16(0x7FFF);
    size_t i = 0;
    for (; i + 16 <= N; i += 16) Store(D + i, _mm256_and_si256(Load(S + i), m));
    PortableRowKernels().Copy15(D + i, S + i, N - i);
}

/// Whether Cols[0 ... 7] lie within eight consecutive pixels (magnifications from about 7/8 up);
/// then Base is where to load them from.
inline bool Near(const int* Cols, size_t SLen, int& Base) {
    const int lo = std::min(Cols[0], Cols[7]), hi = std::max(Cols[0], Cols[7]);
    Base = std::min(lo, static_cast<int>(SLen) - 8);
    return hi - lo < 8 && SLen >= 8;
}

/// S[Cols[0 ... 7]] from one load and a permutation.
QYX_AVX2 inline __m256i Permuted8(const uint32_t* S, const int* Cols, int Base) {
    return _mm256_permutevar8x32_epi32(Load(S + Base), _mm256_sub_epi32(Load(Cols), _mm256_set1_epi32(Base)));
}

// Columns further apart are read one by one: the processor's gather instruction is slower than
// single loads on some processors.
QYX_AVX2 void Gather32(uint32_t* D, const uint32_t* S, const int* Cols, size_t N, size_t SLen) {
    size_t i = 0;
    for (int base = 0; i + 8 <= N; i += 8) {
        if (Near(Cols + i, SLen, base)) Store(D + i, Permuted8(S, Cols + i, base));
        else
            for (size_t k = i; k < i + 8; ++k) D[k] = S[Cols[k]];
    }
    PortableRowKernels().Gather32(D + i, S, Cols + i, N - i, SLen);
}

QYX_AVX2 void Gather32To15(uint16_t* D, const uint32_t* S, const int* Cols, size_t N, size_t SLen) {
    size_t i = 0;
    for (int b0 = 0, b1 = 0; i + 16 <= N; i += 16) {
        if (Near(Cols + i, SLen, b0) && Near(Cols + i + 8, SLen, b1))
            Store16(D + i, Pack8(Permuted8(S, Cols + i, b0)), Pack8(Permuted8(S, Cols + i + 8, b1)));
        else
            PortableRowKernels().Gather32To15(D + i, S, Cols + i, 16, SLen);
    }
    PortableRowKernels().Gather32To15(D + i, S, Cols + i, N - i, SLen);
}

// 16-bit sources are gathered one by one (a 32-bit gather could read past the end of the last row);
// the compiler vectorises the conversion.
QYX_AVX2 void Gather15To32(uint32_t* D, const uint16_t* S, const int* Cols, size_t N) {
    alignas(32) uint16_t tmp[64];
    for (size_t i = 0; i < N; i += 64) {
        const size_t n = std::min<size_t>(64, N - i);
        for (size_t k = 0; k < n; ++k) tmp[k] = S[Cols[i + k]];
        Expand15To32(D + i, tmp, n);
    }
}

QYX_AVX2 void Gather15(uint16_t* D, const uint16_t* S, const int* Cols, size_t N) {
    for (size_t i = 0; i < N; ++i) D[i] = S[Cols[i]] & 0x7FFF;
}

// Two rows per multiply-add: the bytes of the two rows interleaved and multiplied with their two
// weights as signed bytes, 32 bytes per step, the sums kept in the interleaved order (positions 0-7
// and 16-23, 8-15 and 24-31) until stored. Two rows go together where their weights sum to at most
// 128, so that no pair sum saturates; a row alone goes with itself, its weight halved. A weight above
// 128 (a rounding correction below zero, taken modulo 2^16) is multiplied in 16 bits. The source rows
// are fetched a kilobyte ahead (the processor's own prefetch falls behind on several rows at once).
QYX_AVX2 void VerticalSums(uint16_t* Acc, const uint8_t* const* Rows, const uint16_t* W, int Count, size_t N,
                           bool Add) {
    struct TPair {
        const uint8_t *A, *B;
        __m256i W;
    };
    TPair pairs[MaxVerticalRows], singles[MaxVerticalRows];
    int np = 0, ns = 0;
    for (int t = 0; t < Count;) {
        if (W[t] > 128) {
            singles[ns++] = {Rows[t], Rows[t], _mm256_set1_epi16(static_cast<short>(W[t]))};
            t += 1;
            continue;
        }
        const bool two = t + 1 < Count && W[t] < 128 && W[t + 1] < 128 && W[t] + W[t + 1] <= 128;
        const int a = two ? W[t] : W[t] / 2, b = two ? W[t + 1] : W[t] - W[t] / 2;
        pairs[np++] = {Rows[t], Rows[two ? t + 1 : t], _mm256_set1_epi16(static_cast<short>(a | (b << 8)))};
        t += two ? 2 : 1;
    }
    size_t k = 0;
    for (; k + 32 <= N; k += 32) {
        __m256i lo = _mm256_setzero_si256(), hi = lo;
        if (Add) {
            const __m256i a0 = Load(Acc + k), a1 = Load(Acc + k + 16);
            lo = _mm256_permute2x128_si256(a0, a1, 0x20);
            hi = _mm256_permute2x128_si256(a0, a1, 0x31);
        }
        for (int p = 0; p < np; ++p) {
            _mm_prefetch(reinterpret_cast<const char*>(pairs[p].A + k + 1024), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(pairs[p].B + k + 1024), _MM_HINT_T0);
            const __m256i x = Load(pairs[p].A + k), y = Load(pairs[p].B + k);
            lo = _mm256_add_epi16(lo, _mm256_maddubs_epi16(_mm256_unpacklo_epi8(x, y), pairs[p].W));
            hi = _mm256_add_epi16(hi, _mm256_maddubs_epi16(_mm256_unpackhi_epi8(x, y), pairs[p].W));
        }
        for (int p = 0; p < ns; ++p) {
            const __m256i x = Load(singles[p].A + k), z = _mm256_setzero_si256();
            lo = _mm256_add_epi16(lo, _mm256_mullo_epi16(_mm256_unpacklo_epi8(x, z), singles[p].W));
            hi = _mm256_add_epi16(hi, _mm256_mullo_epi16(_mm256_unpackhi_epi8(x, z), singles[p].W));
        }
        Store(Acc + k, _mm256_permute2x128_si256(lo, hi, 0x20));
        Store(Acc + k + 16, _mm256_permute2x128_si256(lo, hi, 0x31));
    }
    if (k < N) {
        const uint8_t* rest[MaxVerticalRows];
        for (int t = 0; t < Count; ++t) rest[t] = Rows[t] + k;
        PortableRowKernels().VerticalSums(Acc + k, rest, W, Count, N - k, Add);
    }
}

// Eight pixels per step, widened in registers: each pixel's value repeated into its four 16-bit
// lanes, each channel moved to bits 10 to 14 by a multiplication and masked, then c * 8.25 (the
// channel's high bits repeated below it) taken from the high half of a multiplication by 528. The
// source rows are fetched a kilobyte ahead.
QYX_AVX2 void VerticalSums15(uint16_t* Acc, const uint16_t* const* Rows, const uint16_t* W, int Count,
                             size_t N, bool Add) {
    const __m256i lo = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3, //
                                        4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7);
    const __m256i hi = _mm256_add_epi8(lo, _mm256_set1_epi8(8));
    const __m256i place = _mm256_setr_epi16(1024, 32, 1, 0, 1024, 32, 1, 0, 1024, 32, 1, 0, 1024, 32, 1, 0);
    const __m256i mask = _mm256_set1_epi16(0x7C00), scale = _mm256_set1_epi16(528);
    __m256i w[MaxVerticalRows];
    for (int t = 0; t < Count; ++t) w[t] = _mm256_set1_epi16(static_cast<short>(W[t]));
    auto widen = [&](__m256i V, __m256i Order) QYX_AVX2 {
        return _mm256_mulhi_epu16(
            _mm256_and_si256(_mm256_mullo_epi16(_mm256_shuffle_epi8(V, Order), place), mask), scale);
    };
    size_t k = 0;
    for (; k + 8 <= N; k += 8) {
        __m256i a = Add ? Load(Acc + 4 * k) : _mm256_setzero_si256();
        __m256i b = Add ? Load(Acc + 4 * k + 16) : _mm256_setzero_si256();
        for (int t = 0; t < Count; ++t) {
            if ((k & 31) == 0) _mm_prefetch(reinterpret_cast<const char*>(Rows[t] + k + 512), _MM_HINT_T0);
            const __m256i v =
                _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Rows[t] + k)));
            a = _mm256_add_epi16(a, _mm256_mullo_epi16(widen(v, lo), w[t]));
            b = _mm256_add_epi16(b, _mm256_mullo_epi16(widen(v, hi), w[t]));
        }
        Store(Acc + 4 * k, a);
        Store(Acc + 4 * k + 16, b);
    }
    if (k < N) {
        const uint16_t* rest[MaxVerticalRows];
        for (int t = 0; t < Count; ++t) rest[t] = Rows[t] + k;
        PortableRowKernels().VerticalSums15(Acc + 4 * k, rest, W, Count, N - k, Add);
    }
}

/// Outputs I and I + 1 of TapSums in the two lanes of one vector, as 32-bit channel sums (the X
/// channel 0).
QYX_AVX2 inline __m256i TwoTapSums(const uint16_t* Mid, const uint32_t* Off, const uint32_t* W, size_t P, size_t I,
                                   __m256i Inter) {
    __m256i acc = _mm256_setzero_si256();
    const uint16_t* a = Mid + Off[I];
    const uint16_t* b = Mid + Off[I + 1];
    const uint32_t* wa = W + I * P;
    for (size_t p = 0; p < P; ++p) {
        const __m256i v = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 8 * p))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 8 * p)), 1);
        const __m256i w = _mm256_inserti128_si256(_mm256_set1_epi32(static_cast<int>(wa[p])),
                                                  _mm_set1_epi32(static_cast<int>(wa[P + p])), 1);
        acc = _mm256_add_epi32(acc, _mm256_madd_epi16(_mm256_shuffle_epi8(v, Inter), w));
    }
    return acc;
}

QYX_AVX2 void TapSums(uint32_t* D, const uint16_t* Mid, const uint32_t* Off, const uint32_t* W, int Pairs,
                      int Shift, size_t N) {
    // Within each 128-bit lane: the channels of a pair's two entries side by side, for madd; the X
    // channel's words zeroed.
    const __m256i inter = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, -1, -1, -1, -1, //
                                           0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, -1, -1, -1, -1);
    const __m256i round = _mm256_set1_epi32(1 << (Shift - 1));
    const __m128i shift = _mm_cvtsi32_si128(Shift);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 0, 4, 1, 5);
    const size_t P = static_cast<size_t>(Pairs);
    size_t i = 0;
    auto store4 = [&](size_t k, __m256i s01, __m256i s23) QYX_AVX2 {
        s01 = _mm256_srl_epi32(_mm256_add_epi32(s01, round), shift);
        s23 = _mm256_srl_epi32(_mm256_add_epi32(s23, round), shift);
        const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(s01, s23), _mm256_setzero_si256());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(D + k),
                         _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(bytes, order)));
    };
    if (P == 1) {
        // One pair per output: the weights of four outputs from one load.
        const __m256i i01 = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1), i23 = _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3);
        auto entries = [&](size_t k) QYX_AVX2 {
            return _mm256_shuffle_epi8(
                _mm256_inserti128_si256(
                    _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Mid + Off[k]))),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(Mid + Off[k + 1])), 1),
                inter);
        };
        for (; i + 4 <= N; i += 4) {
            const __m256i w = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(W + i)));
            store4(i, _mm256_madd_epi16(entries(i), _mm256_permutevar8x32_epi32(w, i01)),
                   _mm256_madd_epi16(entries(i + 2), _mm256_permutevar8x32_epi32(w, i23)));
        }
    }
    if (P == 2) {
        // Two pairs per output (up to four taps): each output's four entries from one load, the
        // weights of four outputs from one load.
        const __m256i p0 = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2),
                      p1 = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
        const __m256i four = _mm256_set1_epi32(4);
        auto sums = [&](size_t k, __m256i w0, __m256i w1) QYX_AVX2 {
            const __m256i a = Load(Mid + Off[k]), b = Load(Mid + Off[k + 1]);
            const __m256i lo = _mm256_shuffle_epi8(_mm256_permute2x128_si256(a, b, 0x20), inter);
            const __m256i hi = _mm256_shuffle_epi8(_mm256_permute2x128_si256(a, b, 0x31), inter);
            return _mm256_add_epi32(_mm256_madd_epi16(lo, w0), _mm256_madd_epi16(hi, w1));
        };
        for (; i + 4 <= N; i += 4) {
            const __m256i w = Load(W + 2 * i);
            store4(i, sums(i, _mm256_permutevar8x32_epi32(w, p0), _mm256_permutevar8x32_epi32(w, p1)),
                   sums(i + 2, _mm256_permutevar8x32_epi32(w, _mm256_add_epi32(p0, four)),
                        _mm256_permutevar8x32_epi32(w, _mm256_add_epi32(p1, four))));
        }
    }
    for (; i + 4 <= N; i += 4) store4(i, TwoTapSums(Mid, Off, W, P, i, inter), TwoTapSums(Mid, Off, W, P, i + 2, inter));
    PortableRowKernels().TapSums(D + i, Mid, Off + i, W + i * P, Pairs, Shift, N - i);
}

#undef QYX_AVX2

constexpr TRowKernels Avx2{Expand15To32, Pack32To15, Copy15,       Gather32,       Gather32To15,
                           Gather15To32, Gather15,   VerticalSums, VerticalSums15, TapSums};

} // namespace

const TRowKernels* VectorRowKernels() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have ? &Avx2 : nullptr;
}

#else

const TRowKernels* VectorRowKernels() { return nullptr; }

#endif

} // namespace qyx::gfx
