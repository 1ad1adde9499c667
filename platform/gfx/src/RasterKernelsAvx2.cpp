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

/// Eight 15-bit values (in 32-bit lanes) widened to XRGB.
QYX_AVX2 inline __m256i Expand8(__m256i V) {
    const __m256i m5 = _mm256_set1_epi32(31);
    const __m256i r = _mm256_and_si256(_mm256_srli_epi32(V, 10), m5);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(V, 5), m5);
    const __m256i b = _mm256_and_si256(V, m5);
    const __m256i r8 = _mm256_or_si256(_mm256_slli_epi32(r, 3), _mm256_srli_epi32(r, 2));
    const __m256i g8 = _mm256_or_si256(_mm256_slli_epi32(g, 3), _mm256_srli_epi32(g, 2));
    const __m256i b8 = _mm256_or_si256(_mm256_slli_epi32(b, 3), _mm256_srli_epi32(b, 2));
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(r8, 16), _mm256_slli_epi32(g8, 8)), b8);
}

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

QYX_AVX2 void Expand15To32(uint32_t* D, const uint16_t* S, size_t N) {
    size_t i = 0;
    for (; i + 16 <= N; i += 16) {
        const __m256i v = Load(S + i);
        Store(D + i, Expand8(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(v))));
        Store(D + i + 8, Expand8(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(v, 1))));
    }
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

// Two rows per step, so that the sums are read and written once for all the rows.
QYX_AVX2 void VerticalSums(uint16_t* Acc, const uint8_t* const* Rows, const uint16_t* W, int Count, size_t N,
                           bool Add) {
    auto row = [&](int T, size_t K) QYX_AVX2 {
        const __m256i p = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Rows[T] + K)));
        return _mm256_mullo_epi16(p, _mm256_set1_epi16(static_cast<short>(W[T])));
    };
    size_t k = 0;
    for (; k + 16 <= N; k += 16) {
        __m256i a = row(0, k);
        if (Add) a = _mm256_add_epi16(a, Load(Acc + k));
        int t = 1;
        for (; t + 1 < Count; t += 2) a = _mm256_add_epi16(a, _mm256_add_epi16(row(t, k), row(t + 1, k)));
        if (t < Count) a = _mm256_add_epi16(a, row(t, k));
        Store(Acc + k, a);
    }
    if (k < N) {
        const uint8_t* rest[MaxVerticalRows];
        for (int t = 0; t < Count; ++t) rest[t] = Rows[t] + k;
        PortableRowKernels().VerticalSums(Acc + k, rest, W, Count, N - k, Add);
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
    for (; i + 4 <= N; i += 4) store4(i, TwoTapSums(Mid, Off, W, P, i, inter), TwoTapSums(Mid, Off, W, P, i + 2, inter));
    PortableRowKernels().TapSums(D + i, Mid, Off + i, W + i * P, Pairs, Shift, N - i);
}

#undef QYX_AVX2

constexpr TRowKernels Avx2{Expand15To32, Pack32To15, Copy15,      Gather32, Gather32To15,
                           Gather15To32, Gather15,   VerticalSums, TapSums};

} // namespace

const TRowKernels* VectorRowKernels() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have ? &Avx2 : nullptr;
}

#else

const TRowKernels* VectorRowKernels() { return nullptr; }

#endif

} // namespace qyx::gfx
