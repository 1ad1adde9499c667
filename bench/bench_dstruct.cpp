// Checksums, codecs and the string array, each beside its baseline in the same run:
//   CRC-32 (dispatched path and portable path) against zlib's crc32, on 1 MiB and 64 bytes, with
//   the physical limit beside them (a plain AVX2 sum of the same bytes);
//   SHA-1 (dispatched and portable) against OpenSSL's EVP_Digest; run once more with
//   OPENSSL_ia32cap=":~0x20000000" to compare the portable path with OpenSSL without its SHA
//   extensions;
//   CRC-16 in both modes, ASCII85 encoding and decoding and the run-length coder on 1 MiB of mixed
//   data (random bytes, zero runs, repeated bytes and text);
//   TStringArray: filling 10^6 cells against a std::vector<std::string> table (with the heap bytes
//   per cell of both), and Sort of 10^4, 10^5 and 10^6 rows of short cell texts and of texts with
//   long shared prefixes (file paths, sample names of one stem) against std::sort over prefix keys:
//   the first 15 folded bytes and the length packed into two integers beside the row, ties broken
//   by comparing the folded texts in full (folded while comparing, or folded once into one buffer
//   beforehand and compared by memcmp). All results are checked to be in order.
#include <qyx/QYX_dstruct.h>
#include <qyx/platform/Streams.h>

#include "../core/src/datastruct/dstruct_kernels.h"

#include <benchmark/benchmark.h>
#include <immintrin.h>
#include <malloc.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace qyx;
namespace dk = qyx::dstruct_kernels;

namespace {

constexpr size_t kMiB = 1 << 20;

/// 1 MiB of mixed data: 64-byte pieces of random bytes, zeros, one repeated byte or text.
const TBytes& MixedData() {
    static const TBytes data = [] {
        std::mt19937 g(2024);
        TBytes d(kMiB);
        static const char text[] = "The quick brown fox jumps over the lazy dog; 0123456789. ";
        for (size_t at = 0; at < d.size(); at += 64) {
            const unsigned kind = g() % 4;
            const uint8_t rep = static_cast<uint8_t>(g());
            for (size_t i = at; i < at + 64; ++i)
                d[i] = kind == 0   ? static_cast<uint8_t>(g())
                       : kind == 1 ? 0
                       : kind == 2 ? rep
                                   : static_cast<uint8_t>(text[(i * 7) % (sizeof(text) - 1)]);
        }
        return d;
    }();
    return data;
}

TBytes RandomBytes(size_t N) {
    std::mt19937 g(static_cast<uint32_t>(N));
    TBytes b(N);
    for (auto& x : b) x = static_cast<uint8_t>(g());
    return b;
}

void SetBytes(benchmark::State& State, size_t PerIteration) {
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(PerIteration));
}

// ---- CRC-32 ------------------------------------------------------------------------------------------

void BM_CRC32_Qyx(benchmark::State& State) {
    const TBytes b = RandomBytes(static_cast<size_t>(State.range(0)));
    for (auto _ : State) benchmark::DoNotOptimize(CRC32ofBuffer(b, static_cast<int>(b.size())));
    SetBytes(State, b.size());
}
BENCHMARK(BM_CRC32_Qyx)->Arg(kMiB)->Arg(64);

// Carry-less multiplication in 128-bit registers, the path of processors without 512-bit multiplication.
void BM_CRC32_QyxPclmul128(benchmark::State& State) {
    const TBytes b = RandomBytes(static_cast<size_t>(State.range(0)));
    if (!dk::HavePclmul()) {
        State.SkipWithError("no PCLMULQDQ");
        return;
    }
    for (auto _ : State) benchmark::DoNotOptimize(~dk::Crc32Pclmul(0xFFFFFFFFu, b.data(), b.size()));
    SetBytes(State, b.size());
}
BENCHMARK(BM_CRC32_QyxPclmul128)->Arg(kMiB)->Arg(64);

void BM_CRC32_QyxPortable(benchmark::State& State) {
    const TBytes b = RandomBytes(static_cast<size_t>(State.range(0)));
    for (auto _ : State) benchmark::DoNotOptimize(~dk::Crc32Portable(0xFFFFFFFFu, b.data(), b.size()));
    SetBytes(State, b.size());
}
BENCHMARK(BM_CRC32_QyxPortable)->Arg(kMiB)->Arg(64);

void BM_CRC32_Zlib(benchmark::State& State) {
    const TBytes b = RandomBytes(static_cast<size_t>(State.range(0)));
    for (auto _ : State) benchmark::DoNotOptimize(crc32_z(0, b.data(), b.size()));
    SetBytes(State, b.size());
}
BENCHMARK(BM_CRC32_Zlib)->Arg(kMiB)->Arg(64);

// The physical limit for a pass over the buffer: a plain AVX2 sum of its bytes (four independent
// accumulators, so the loads alone bound it).
__attribute__((target("avx2"))) uint64_t ByteSumAvx2(const uint8_t* P, size_t N) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i acc[4] = {zero, zero, zero, zero};
    size_t i = 0;
    for (; i + 128 <= N; i += 128)
        for (int k = 0; k < 4; ++k)
            acc[k] = _mm256_add_epi64(
                acc[k], _mm256_sad_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(P + i + 32 * k)), zero));
    const __m256i s = _mm256_add_epi64(_mm256_add_epi64(acc[0], acc[1]), _mm256_add_epi64(acc[2], acc[3]));
    uint64_t sum = static_cast<uint64_t>(_mm256_extract_epi64(s, 0) + _mm256_extract_epi64(s, 1) +
                                         _mm256_extract_epi64(s, 2) + _mm256_extract_epi64(s, 3));
    for (; i < N; ++i) sum += P[i];
    return sum;
}

void BM_ByteSum_Avx2_Limit(benchmark::State& State) {
    const TBytes b = RandomBytes(static_cast<size_t>(State.range(0)));
    if (!__builtin_cpu_supports("avx2")) {
        State.SkipWithError("no AVX2");
        return;
    }
    for (auto _ : State) benchmark::DoNotOptimize(ByteSumAvx2(b.data(), b.size()));
    SetBytes(State, b.size());
}
BENCHMARK(BM_ByteSum_Avx2_Limit)->Arg(kMiB)->Arg(64);

// ---- SHA-1 -------------------------------------------------------------------------------------------

void BM_SHA1_Qyx(benchmark::State& State) {
    const TBytes b = RandomBytes(kMiB);
    const std::string s(b.begin(), b.end());
    for (auto _ : State) benchmark::DoNotOptimize(SHA1FromString(s));
    SetBytes(State, s.size());
}
BENCHMARK(BM_SHA1_Qyx);

void BM_SHA1_QyxPortable(benchmark::State& State) {
    const TBytes b = RandomBytes(kMiB);
    for (auto _ : State) {
        dk::TSha1 sha(dk::Sha1BlocksPortable);
        sha.Update(b.data(), b.size());
        uint8_t d[20];
        sha.Final(d);
        benchmark::DoNotOptimize(d);
    }
    SetBytes(State, b.size());
}
BENCHMARK(BM_SHA1_QyxPortable);

void BM_SHA1_OpenSSL(benchmark::State& State) {
    const TBytes b = RandomBytes(kMiB);
    for (auto _ : State) {
        uint8_t d[EVP_MAX_MD_SIZE];
        unsigned len = 0;
        EVP_Digest(b.data(), b.size(), d, &len, EVP_sha1(), nullptr);
        benchmark::DoNotOptimize(d);
    }
    SetBytes(State, b.size());
}
BENCHMARK(BM_SHA1_OpenSSL);

// ---- CRC-16, ASCII85 and run-length coding -------------------------------------------------------------

void BM_CRC16(benchmark::State& State) {
    const TBytes& b = MixedData();
    const auto mode = static_cast<TCRC16Mode>(State.range(0));
    for (auto _ : State) benchmark::DoNotOptimize(CRC16ofBuffer(b, static_cast<int>(b.size()), mode));
    SetBytes(State, b.size());
}
BENCHMARK(BM_CRC16)->Arg(crcZModem)->Arg(crcCCITT);

void BM_ASCII85_Encode(benchmark::State& State) {
    const TBytes& b = MixedData();
    TMemoryStream src, dst;
    src.WriteBuffer(b.data(), static_cast<int>(b.size()));
    for (auto _ : State) {
        src.SetPosition(0);
        dst.SetPosition(0);
        EncodeASCII85(&src, &dst);
    }
    SetBytes(State, b.size());
}
BENCHMARK(BM_ASCII85_Encode);

void BM_ASCII85_Decode(benchmark::State& State) {
    const TBytes& b = MixedData();
    TMemoryStream src, text, dst;
    src.WriteBuffer(b.data(), static_cast<int>(b.size()));
    src.SetPosition(0);
    EncodeASCII85(&src, &text);
    for (auto _ : State) {
        text.SetPosition(0);
        dst.SetPosition(0);
        benchmark::DoNotOptimize(DecodeASCII85(&text, &dst));
    }
    SetBytes(State, b.size());
}
BENCHMARK(BM_ASCII85_Decode);

// Encodes in blocks of BufLeng and fetches every block that is ready, as a caller does.
void BM_RLE_Encode(benchmark::State& State) {
    const TBytes& b = MixedData();
    TRLEncoder e(nullptr);
    e.SetBufLeng(65536);
    std::vector<uint8_t> block(65536);
    for (auto _ : State) {
        e.Reset();
        for (size_t at = 0; at < b.size(); at += block.size()) {
            e.Encode(std::span(b).subspan(at), static_cast<int>(block.size()));
            while (e.GetFillCount() >= e.GetBufLeng()) e.GetResult(block);
        }
        e.Finish(block);
        while (e.FetchRest(block) > 0) {
        }
    }
    SetBytes(State, b.size());
}
BENCHMARK(BM_RLE_Encode);

void BM_RLE_Decode(benchmark::State& State) {
    const TBytes& b = MixedData();
    TRLEncoder e(nullptr);
    e.SetBufLeng(65536);
    std::vector<uint8_t> block(65536), coded;
    e.Encode(b, static_cast<int>(b.size()));
    int n = e.Finish(block);
    do coded.insert(coded.end(), block.begin(), block.begin() + n);
    while ((n = e.FetchRest(block)) > 0);
    for (auto _ : State) {
        e.Reset();
        for (size_t at = 0; at < coded.size(); at += block.size()) {
            e.Decode(std::span(coded).subspan(at, std::min(block.size(), coded.size() - at)));
            while (e.GetFillCount() >= e.GetBufLeng()) e.GetResult(block);
        }
        while (e.FetchRest(block) > 0) {
        }
    }
    SetBytes(State, b.size());
    State.counters["coded_ratio"] = static_cast<double>(coded.size()) / static_cast<double>(b.size());
}
BENCHMARK(BM_RLE_Decode);

// ---- TStringArray ------------------------------------------------------------------------------------

/// Cell texts like those of a report: words, names and numbers of 2 to 24 characters.
std::vector<std::string> CellTexts(size_t N, uint32_t Seed) {
    static const char* const words[] = {"Graz", "linz",     "Wien",  "Salzburg",  "Innsbruck", "villach",
                                        "Wels", "Dornbirn", "Steyr", "Feldkirch", "Bregenz",   "leoben"};
    std::mt19937 g(Seed);
    std::vector<std::string> t(N);
    for (auto& s : t) {
        switch (g() % 3) {
        case 0: s = words[g() % 12]; break;
        case 1: s = std::string(words[g() % 12]) + " " + std::to_string(g() % 100000); break;
        default: s = std::to_string(g() % 10000000) + "." + std::to_string(g() % 100); break;
        }
    }
    return t;
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

constexpr int kFillCols = 10, kFillRows = 100000; // columns 0..9

void BM_StringArray_Fill(benchmark::State& State) {
    const auto texts = CellTexts(static_cast<size_t>(kFillCols) * kFillRows, 1);
    double bytesPerCell = 0;
    for (auto _ : State) {
        const size_t heap = HeapInUse();
        TStringArray a(nullptr);
        a.SetAllocRowsBy(kFillRows);
        a.Resize(kFillCols - 1, kFillRows);
        size_t i = 0;
        for (int c = 0; c < kFillCols; ++c)
            for (int r = 1; r <= kFillRows; ++r) a.SetString(c, r, texts[i++]);
        bytesPerCell = static_cast<double>(HeapInUse() - heap) / static_cast<double>(texts.size());
        benchmark::DoNotOptimize(a.GetPageCount());
    }
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(texts.size()));
    State.counters["bytes_per_cell"] = bytesPerCell;
}
BENCHMARK(BM_StringArray_Fill)->Unit(benchmark::kMillisecond);

void BM_StringTable_Fill_Baseline(benchmark::State& State) {
    const auto texts = CellTexts(static_cast<size_t>(kFillCols) * kFillRows, 1);
    double bytesPerCell = 0;
    for (auto _ : State) {
        const size_t heap = HeapInUse();
        std::vector<std::vector<std::string>> table(kFillCols, std::vector<std::string>(kFillRows));
        size_t i = 0;
        for (int c = 0; c < kFillCols; ++c)
            for (int r = 0; r < kFillRows; ++r)
                table[static_cast<size_t>(c)][static_cast<size_t>(r)] = texts[i++];
        bytesPerCell = static_cast<double>(HeapInUse() - heap) / static_cast<double>(texts.size());
        benchmark::DoNotOptimize(table.data());
    }
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(texts.size()));
    State.counters["bytes_per_cell"] = bytesPerCell;
}
BENCHMARK(BM_StringTable_Fill_Baseline)->Unit(benchmark::kMillisecond);

/// Texts with long shared prefixes: file paths of one project tree and sample names of one stem.
std::vector<std::string> LongPrefixTexts(size_t N, uint32_t Seed) {
    std::mt19937 g(Seed);
    std::vector<std::string> t(N);
    char buf[128];
    for (auto& s : t) {
        if (g() % 2)
            std::snprintf(buf, sizeof buf, "/home/lab/Projects/Spectra/2024/Run_%05u/sample_%04u.csv",
                          g() % 20000, g() % 10000);
        else
            std::snprintf(buf, sizeof buf, "Sample-Batch-Alpha-%06u-%c", g() % 1000000,
                          static_cast<char>('A' + g() % 26));
        s = buf;
    }
    return t;
}

std::vector<std::string> SortTexts(benchmark::State& State) {
    const auto n = static_cast<size_t>(State.range(0));
    return State.range(1) ? LongPrefixTexts(n, 2) : CellTexts(n, 2);
}

constexpr auto MakeFold() {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = static_cast<uint8_t>(i >= 'A' && i <= 'Z' ? i + 32 : i);
    return t;
}
constexpr auto kFold = MakeFold();

// Folded byte order of two texts: negative, zero or positive.
int CompareFolded(std::string_view A, std::string_view B) {
    const size_t n = std::min(A.size(), B.size());
    for (size_t i = 0; i < n; ++i) {
        const int a = kFold[static_cast<uint8_t>(A[i])], b = kFold[static_cast<uint8_t>(B[i])];
        if (a != b) return a - b;
    }
    return A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
}

void CheckOrder(benchmark::State& State, const std::vector<std::string_view>& Sorted) {
    for (size_t i = 1; i < Sorted.size(); ++i)
        if (CompareFolded(Sorted[i - 1], Sorted[i]) > 0) {
            State.SkipWithError("rows out of order");
            return;
        }
}

void BM_StringArray_Sort(benchmark::State& State) {
    const auto texts = SortTexts(State);
    const int n = static_cast<int>(texts.size());
    TStringArray a(nullptr);
    a.Resize(1, n);
    for (int r = 1; r <= n; ++r) a.SetString(1, r, texts[static_cast<size_t>(r - 1)]);
    for (auto _ : State) {
        State.PauseTiming();
        a.UnSort();
        State.ResumeTiming();
        a.Sort(1, true);
    }
    std::vector<std::string> rows;
    for (int r = 1; r <= n; ++r) rows.push_back(a.GetString(1, r));
    CheckOrder(State, std::vector<std::string_view>(rows.begin(), rows.end()));
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * n);
}

// The row order by std::sort over 16-byte prefix keys (first 15 folded bytes, then the length up to
// 15, big-endian in two integers) beside the row number; equal keys of texts longer than 14 bytes
// are told apart by the folded texts in full.
void BM_PrefixKeySort_Baseline(benchmark::State& State) {
    const auto texts = SortTexts(State);
    const size_t n = texts.size();
    struct TItem {
        uint64_t Hi, Lo;
        uint32_t Row;
    };
    std::vector<TItem> items(n);
    for (auto _ : State) {
        for (size_t r = 0; r < n; ++r) {
            const std::string& t = texts[r];
            uint8_t b[16] = {};
            const size_t m = std::min<size_t>(15, t.size());
            for (size_t k = 0; k < m; ++k) b[k] = kFold[static_cast<uint8_t>(t[k])];
            b[15] = static_cast<uint8_t>(m);
            uint64_t hi = 0, lo = 0;
            for (size_t k = 0; k < 8; ++k) {
                hi = (hi << 8) | b[k];
                lo = (lo << 8) | b[8 + k];
            }
            items[r] = {hi, lo, static_cast<uint32_t>(r)};
        }
        std::sort(items.begin(), items.end(), [&](const TItem& X, const TItem& Y) {
            if (X.Hi != Y.Hi) return X.Hi < Y.Hi;
            if (X.Lo != Y.Lo) return X.Lo < Y.Lo;
            return (X.Lo & 0xFF) == 15 && CompareFolded(texts[X.Row], texts[Y.Row]) < 0;
        });
        benchmark::DoNotOptimize(items.data());
    }
    std::vector<std::string_view> sorted;
    for (const TItem& i : items) sorted.emplace_back(texts[i.Row]);
    CheckOrder(State, sorted);
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(n));
}

// The same with the texts first folded into one buffer (one copy, no allocation per text), so that
// ties are broken by memcmp past the first 15 bytes: faster where many texts share long prefixes.
void BM_PrefixKeySortFoldedCopy_Baseline(benchmark::State& State) {
    const auto texts = SortTexts(State);
    const size_t n = texts.size();
    struct TItem {
        uint64_t Hi, Lo;
        uint32_t Row;
    };
    std::vector<TItem> items(n);
    std::vector<uint32_t> start(n + 1);
    std::string folded;
    for (auto _ : State) {
        folded.clear();
        for (size_t r = 0; r < n; ++r) {
            start[r] = static_cast<uint32_t>(folded.size());
            for (char c : texts[r]) folded += static_cast<char>(kFold[static_cast<uint8_t>(c)]);
        }
        start[n] = static_cast<uint32_t>(folded.size());
        const auto text = [&](uint32_t r) {
            return std::string_view(folded.data() + start[r], start[r + 1] - start[r]);
        };
        for (uint32_t r = 0; r < n; ++r) {
            const std::string_view t = text(r);
            uint8_t b[16] = {};
            std::memcpy(b, t.data(), std::min<size_t>(15, t.size()));
            b[15] = static_cast<uint8_t>(std::min<size_t>(15, t.size()));
            uint64_t hi = 0, lo = 0;
            for (size_t k = 0; k < 8; ++k) {
                hi = (hi << 8) | b[k];
                lo = (lo << 8) | b[8 + k];
            }
            items[r] = {hi, lo, r};
        }
        std::sort(items.begin(), items.end(), [&](const TItem& X, const TItem& Y) {
            if (X.Hi != Y.Hi) return X.Hi < Y.Hi;
            if (X.Lo != Y.Lo) return X.Lo < Y.Lo;
            return (X.Lo & 0xFF) == 15 && text(X.Row).substr(15) < text(Y.Row).substr(15);
        });
        benchmark::DoNotOptimize(items.data());
    }
    std::vector<std::string_view> sorted;
    for (const TItem& i : items) sorted.emplace_back(texts[i.Row]);
    CheckOrder(State, sorted);
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(n));
}

// The former baseline: a row index sorted by comparing copies of the folded texts.
void BM_IndexSort_Baseline(benchmark::State& State) {
    const auto texts = SortTexts(State);
    const int n = static_cast<int>(texts.size());
    std::vector<int> index(static_cast<size_t>(n));
    for (auto _ : State) {
        std::vector<std::string> keys(texts);
        for (auto& k : keys)
            for (char& c : k)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        std::iota(index.begin(), index.end(), 0);
        std::sort(index.begin(), index.end(),
                  [&](int x, int y) { return keys[static_cast<size_t>(x)] < keys[static_cast<size_t>(y)]; });
        benchmark::DoNotOptimize(index.data());
    }
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * n);
}

// range(0): rows; range(1): 0 for short cell texts, 1 for long shared prefixes.
#define SORT_SIZES ArgsProduct({{10000, 100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_StringArray_Sort)->SORT_SIZES;
BENCHMARK(BM_PrefixKeySort_Baseline)->SORT_SIZES;
BENCHMARK(BM_PrefixKeySortFoldedCopy_Baseline)->SORT_SIZES;
BENCHMARK(BM_IndexSort_Baseline)->SORT_SIZES;

} // namespace

BENCHMARK_MAIN();
