// Portable row kernels, the choice between them and the vector ones, and the row bands of large
// transfers on worker threads.
#include "RasterKernels.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace qyx::gfx {

const TRowKernels* VectorRowKernels(); // RasterKernelsAvx2.cpp; nullptr without AVX2

namespace {

inline uint32_t Expand(uint32_t V) {
    const uint32_t r = (V >> 10) & 31, g = (V >> 5) & 31, b = V & 31;
    return (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
}
inline uint16_t Pack(uint32_t V) {
    return static_cast<uint16_t>((((V >> 19) & 31) << 10) | (((V >> 11) & 31) << 5) | ((V >> 3) & 31));
}

void Expand15To32(uint32_t* D, const uint16_t* S, size_t N) {
    for (size_t i = 0; i < N; ++i) D[i] = Expand(S[i]);
}
void Pack32To15(uint16_t* D, const uint32_t* S, size_t N) {
    for (size_t i = 0; i < N; ++i) D[i] = Pack(S[i]);
}
void Copy15(uint16_t* D, const uint16_t* S, size_t N) {
    for (size_t i = 0; i < N; ++i) D[i] = S[i] & 0x7FFF;
}
void Gather32(uint32_t* D, const uint32_t* S, const int* Cols, size_t N, size_t) {
    for (size_t i = 0; i < N; ++i) D[i] = S[Cols[i]];
}
void Gather32To15(uint16_t* D, const uint32_t* S, const int* Cols, size_t N, size_t) {
    for (size_t i = 0; i < N; ++i) D[i] = Pack(S[Cols[i]]);
}
void Gather15To32(uint32_t* D, const uint16_t* S, const int* Cols, size_t N) {
    for (size_t i = 0; i < N; ++i) D[i] = Expand(S[Cols[i]]);
}
void Gather15(uint16_t* D, const uint16_t* S, const int* Cols, size_t N) {
    for (size_t i = 0; i < N; ++i) D[i] = S[Cols[i]] & 0x7FFF;
}
void VerticalTap(uint16_t* Acc, const uint8_t* P, uint16_t W, size_t N, bool First) {
    if (First)
        for (size_t k = 0; k < N; ++k) Acc[k] = static_cast<uint16_t>(P[k] * W);
    else
        for (size_t k = 0; k < N; ++k) Acc[k] = static_cast<uint16_t>(Acc[k] + P[k] * W);
}
void TapSums(uint32_t* D, const uint16_t* Mid, const uint32_t* Off, const uint32_t* W, int Pairs, int Shift,
             size_t N) {
    const uint32_t half = 1u << (Shift - 1);
    for (size_t i = 0; i < N; ++i) {
        const uint16_t* m = Mid + Off[i];
        const uint32_t* w = W + i * static_cast<size_t>(Pairs);
        uint32_t b = 0, g = 0, r = 0;
        for (int p = 0; p < Pairs; ++p, m += 8) {
            const uint32_t lo = w[p] & 0xFFFF, hi = w[p] >> 16;
            b += m[0] * lo + m[4] * hi;
            g += m[1] * lo + m[5] * hi;
            r += m[2] * lo + m[6] * hi;
        }
        D[i] = (((r + half) >> Shift) << 16) | (((g + half) >> Shift) << 8) | ((b + half) >> Shift);
    }
}

constexpr TRowKernels Portable{Expand15To32, Pack32To15, Copy15,      Gather32, Gather32To15,
                               Gather15To32, Gather15,   VerticalTap, TapSums};

std::atomic<const TRowKernels*>& Active() {
    static std::atomic<const TRowKernels*> k{VectorRowKernels() ? VectorRowKernels() : &Portable};
    return k;
}

int DefaultThreads() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}
std::atomic<int> Threads{0}; // 0: the default

// Below this much work (output pixels times taps) a transfer stays on the calling thread: starting
// threads costs tens of microseconds.
constexpr int64_t ParallelWork = int64_t{1} << 20;
// Rows per band at least, so that bands do not share cache lines of small pictures.
constexpr int MinBandRows = 16;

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
    const int t = std::min((set > 0 ? set : DefaultThreads()), std::max(1, (B - A) / MinBandRows));
    if (t <= 1 || Work < ParallelWork) return Fn(A, B);
    std::vector<std::thread> workers;
    std::vector<std::exception_ptr> errors(static_cast<size_t>(t));
    auto band = [&](int k) {
        try {
            Fn(A + static_cast<int>(int64_t{B - A} * k / t), A + static_cast<int>(int64_t{B - A} * (k + 1) / t));
        } catch (...) {
            errors[static_cast<size_t>(k)] = std::current_exception();
        }
    };
    workers.reserve(static_cast<size_t>(t - 1));
    try {
        for (int k = 1; k < t; ++k) workers.emplace_back(band, k);
    } catch (...) { // no thread to be had: the remaining bands run here
        for (int k = static_cast<int>(workers.size()) + 1; k < t; ++k) band(k);
    }
    band(0);
    for (std::thread& w : workers) w.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

} // namespace qyx::gfx
