// Portable row kernels, the choice between them and the vector ones, and the row bands of large
// transfers on worker threads.
#include "RasterKernels.h"

#include "RasterCore.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qyx::gfx {

const TRowKernels* VectorRowKernels(); // RasterKernelsAvx2.cpp; nullptr without AVX2

namespace {

void Expand15To32(uint32_t* D, const uint16_t* S, size_t N) {
    for (size_t i = 0; i < N; ++i) D[i] = Expand15(S[i]);
}
void Pack32To15(uint16_t* D, const uint32_t* S, size_t N) {
    for (size_t i = 0; i < N; ++i) D[i] = Pack15(S[i]);
}
void Copy15(uint16_t* D, const uint16_t* S, size_t N) {
    for (size_t i = 0; i < N; ++i) D[i] = S[i] & 0x7FFF;
}
void Gather32(uint32_t* D, const uint32_t* S, const int* Cols, size_t N, size_t) {
    for (size_t i = 0; i < N; ++i) D[i] = S[Cols[i]];
}
void Gather32To15(uint16_t* D, const uint32_t* S, const int* Cols, size_t N, size_t) {
    for (size_t i = 0; i < N; ++i) D[i] = Pack15(S[Cols[i]]);
}
void Gather15To32(uint32_t* D, const uint16_t* S, const int* Cols, size_t N) {
    for (size_t i = 0; i < N; ++i) D[i] = Expand15(S[Cols[i]]);
}
void Gather15(uint16_t* D, const uint16_t* S, const int* Cols, size_t N) {
    for (size_t i = 0; i < N; ++i) D[i] = S[Cols[i]] & 0x7FFF;
}
void VerticalSums(uint16_t* Acc, const uint8_t* const* Rows, const uint16_t* W, int Count, size_t N, bool Add) {
    if (Add)
        for (size_t k = 0; k < N; ++k) Acc[k] = static_cast<uint16_t>(Acc[k] + Rows[0][k] * W[0]);
    else
        for (size_t k = 0; k < N; ++k) Acc[k] = static_cast<uint16_t>(Rows[0][k] * W[0]);
    for (int t = 1; t < Count; ++t) {
        const uint8_t* p = Rows[t];
        const uint16_t w = W[t];
        for (size_t k = 0; k < N; ++k) Acc[k] = static_cast<uint16_t>(Acc[k] + p[k] * w);
    }
}
// Widened in chunks that stay in the first-level cache, then summed as 32-bit rows.
void VerticalSums15(uint16_t* Acc, const uint16_t* const* Rows, const uint16_t* W, int Count, size_t N,
                    bool Add) {
    constexpr size_t Chunk = 256;
    uint32_t wide[MaxVerticalRows][Chunk];
    const uint8_t* rows[MaxVerticalRows];
    for (size_t k = 0; k < N; k += Chunk) {
        const size_t n = std::min(Chunk, N - k);
        for (int t = 0; t < Count; ++t) {
            Expand15To32(wide[t], Rows[t] + k, n);
            rows[t] = reinterpret_cast<const uint8_t*>(wide[t]);
        }
        VerticalSums(Acc + 4 * k, rows, W, Count, 4 * n, Add);
    }
}
void TapSums(uint32_t* D, const uint16_t* Mid, const uint32_t* Off, const uint32_t* W, int Pairs, int Shift,
             size_t N) {
    const uint32_t half = 1u << (Shift - 1);
    for (size_t i = 0; i < N; ++i) {
        const uint16_t* m = Mid + Off[i];
        const uint32_t* w = W + i * static_cast<size_t>(Pairs);
#if defined(__SSE2__)
        // A pair's channels interleaved and multiplied with its two weights in one step.
        __m128i acc = _mm_setzero_si128();
        for (int p = 0; p < Pairs; ++p, m += 8) {
            const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m));
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m + 4));
            acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), _mm_set1_epi32(static_cast<int>(w[p]))));
        }
        acc = _mm_srli_epi32(_mm_add_epi32(acc, _mm_set1_epi32(static_cast<int>(half))), Shift);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(acc, acc), _mm_setzero_si128());
        D[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(bytes)) & 0xFFFFFF;
#else
        uint32_t b = 0, g = 0, r = 0;
        for (int p = 0; p < Pairs; ++p, m += 8) {
            const uint32_t lo = w[p] & 0xFFFF, hi = w[p] >> 16;
            b += m[0] * lo + m[4] * hi;
            g += m[1] * lo + m[5] * hi;
            r += m[2] * lo + m[6] * hi;
        }
        D[i] = (((r + half) >> Shift) << 16) | (((g + half) >> Shift) << 8) | ((b + half) >> Shift);
#endif
    }
}

constexpr TRowKernels Portable{Expand15To32, Pack32To15, Copy15,       Gather32,       Gather32To15,
                               Gather15To32, Gather15,   VerticalSums, VerticalSums15, TapSums};

std::atomic<const TRowKernels*>& Active() {
    static std::atomic<const TRowKernels*> k{VectorRowKernels() ? VectorRowKernels() : &Portable};
    return k;
}

int DefaultThreads() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}
std::atomic<int> Threads{0}; // 0: the default

// Below this much work (output pixels times taps) a transfer stays on the calling thread.
constexpr int64_t ParallelWork = int64_t{1} << 20;
// Rows per band at least: a band is worth handing to another thread.
constexpr int MinBandRows = 8;

/// One transfer's bands. The caller and the workers claim bands by counting Next up; the caller
/// waits only for bands claimed and not yet done, so a worker that starts late (the other cores
/// busy) finds nothing left instead of holding the caller up.
struct TJob {
    const std::function<void(int, int)>* Fn = nullptr;
    int A = 0, Rows = 0, Bands = 0;
    std::atomic<int> Next{0};
    int Done = 0; // under the pool's mutex
    std::exception_ptr Error;

    /// Runs bands until none is left.
    void Work(std::mutex& M, std::condition_variable& Finished) {
        for (;;) {
            const int k = Next.fetch_add(1);
            if (k >= Bands) return;
            std::exception_ptr e;
            try {
                (*Fn)(A + static_cast<int>(int64_t{Rows} * k / Bands), A + static_cast<int>(int64_t{Rows} * (k + 1) / Bands));
            } catch (...) {
                e = std::current_exception();
            }
            const std::lock_guard<std::mutex> lock(M);
            if (e && !Error) Error = e;
            if (++Done == Bands) Finished.notify_all();
        }
    }
};

/// Worker threads that wait for jobs; started when first needed, kept for the life of the process.
class TPool {
public:
    /// Runs the job's bands here and on up to Workers threads (the job outlives late workers).
    void Run(const std::shared_ptr<TJob>& Job, int Workers) {
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            try {
                for (; static_cast<int>(FCount) < Workers; ++FCount) std::thread(&TPool::Loop, this).detach();
            } catch (...) { // no more threads to be had: those there are do the work
            }
            FJob = Job;
            ++FGeneration;
        }
        FWake.notify_all();
        Job->Work(FMutex, FFinished);
        std::unique_lock<std::mutex> lock(FMutex);
        FFinished.wait(lock, [&] { return Job->Done == Job->Bands; });
        FJob.reset();
        if (Job->Error) std::rethrow_exception(Job->Error);
    }

private:
    void Loop() {
        uint64_t seen = 0;
        for (;;) {
            std::shared_ptr<TJob> job;
            {
                std::unique_lock<std::mutex> lock(FMutex);
                FWake.wait(lock, [&] { return FGeneration != seen; });
                seen = FGeneration;
                job = FJob;
            }
            if (job) job->Work(FMutex, FFinished);
        }
    }

    std::mutex FMutex;
    std::condition_variable FWake, FFinished;
    std::shared_ptr<TJob> FJob;
    uint64_t FGeneration = 0;
    size_t FCount = 0;
};

TPool& Pool() {
    static TPool* p = new TPool; // never destroyed: its threads wait in it until the process ends
    return *p;
}

} // namespace

const TRowKernels& RowKernels() { return *Active().load(std::memory_order_relaxed); }
const TRowKernels& PortableRowKernels() { return Portable; }

bool HaveVectorKernels() { return VectorRowKernels() != nullptr; }

bool UseVectorKernels(bool On) {
    const TRowKernels* want = On && VectorRowKernels() ? VectorRowKernels() : &Portable;
    return Active().exchange(want) != &Portable;
}

int SetBlitThreads(int N) { return Threads.exchange(std::max(N, 0)); }

void ParallelRows(int A, int B, int64_t Work, const std::function<void(int, int)>& Fn) {
    const int set = Threads.load(std::memory_order_relaxed);
    const int t = set > 0 ? set : DefaultThreads();
    if (t <= 1 || Work < ParallelWork || B - A < 2 * MinBandRows) return Fn(A, B);
    auto job = std::make_shared<TJob>();
    job->Fn = &Fn;
    job->A = A;
    job->Rows = B - A;
    job->Bands = std::max(2, std::min(4 * t, job->Rows / MinBandRows));
    Pool().Run(job, t - 1);
}

} // namespace qyx::gfx
