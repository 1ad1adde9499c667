// Row kernels of the bitmap transfers: 15 <-> 32-bit conversion, nearest-neighbour gathers and the two
// passes of area averaging. Each has a portable version and, on processors with AVX2, a vector version
// chosen at run time that gives the same values. Large transfers are split into bands of rows over
// worker threads; every row is computed as on one thread.
#pragma once

#include <qyx/platform/Export.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace qyx::gfx {

/// Source rows one vertical-sum call takes at most.
constexpr int MaxVerticalRows = 16;

struct TRowKernels {
    /// 15-bit values (bit 15 ignored) widened to XRGB by repeating each channel's high bits.
    void (*Expand15To32)(uint32_t* D, const uint16_t* S, size_t N);
    /// XRGB values to 15 bits by dropping each channel's low three bits.
    void (*Pack32To15)(uint16_t* D, const uint32_t* S, size_t N);
    /// 15-bit copy with bit 15 cleared.
    void (*Copy15)(uint16_t* D, const uint16_t* S, size_t N);
    /// D[i] = S[Cols[i]] for 32 bits, 32 to 15, 15 to 32 and 15 bits (conversions as above). Cols rise
    /// or fall monotonically; the 32-bit kernels may read any of the SLen pixels from S.
    void (*Gather32)(uint32_t* D, const uint32_t* S, const int* Cols, size_t N, size_t SLen);
    void (*Gather32To15)(uint16_t* D, const uint32_t* S, const int* Cols, size_t N, size_t SLen);
    void (*Gather15To32)(uint32_t* D, const uint16_t* S, const int* Cols, size_t N);
    void (*Gather15)(uint16_t* D, const uint16_t* S, const int* Cols, size_t N);
    /// Vertical area average: Acc[k] = (Add ? Acc[k] : 0) + sum over t < Count of Rows[t][k] * W[t], modulo
    /// 2^16; Count from 1 to MaxVerticalRows.
    void (*VerticalSums)(uint16_t* Acc, const uint8_t* const* Rows, const uint16_t* W, int Count, size_t N, bool Add);
    /// The same over rows of N 15-bit pixels, each widened as by Expand15To32: Acc holds 4 * N sums (B, G,
    /// R and a zero X per pixel), as VerticalSums gives them over the widened rows.
    void (*VerticalSums15)(uint16_t* Acc, const uint16_t* const* Rows, const uint16_t* W, int Count, size_t N,
                           bool Add);
    /// Horizontal area average: output i sums Pairs pairs of consecutive 4-channel entries of Mid from
    /// Mid + Off[i], pair p weighted by the low and high halves of W[i * Pairs + p], rounded to 8 bits per
    /// channel with Shift (the sums stay below 2^31) and returned as XRGB.
    void (*TapSums)(uint32_t* D, const uint16_t* Mid, const uint32_t* Off, const uint32_t* W, int Pairs,
                    int Shift, size_t N);
};

/// The kernels in use: the vector ones where the processor has AVX2, unless switched off.
const TRowKernels& RowKernels();
/// The portable kernels.
const TRowKernels& PortableRowKernels();

/// Whether the processor has the AVX2 kernels.
QYX_GFX_API bool HaveVectorKernels();
/// Switches the vector kernels on (where the processor has them) or off; returns the former setting.
QYX_GFX_API bool UseVectorKernels(bool On);
/// Threads that share a large transfer, the calling one included (1: the caller alone); 0 restores the
/// default (the machine's cores, at most 8). Returns the former setting (0: the default).
QYX_GFX_API int SetBlitThreads(int N);

/// Runs Fn over rows [A, B): in one call for Work (output pixels, times taps for averaging) below about
/// a million, else over consecutive bands on the blit threads. Fn must write only its own rows.
void ParallelRows(int A, int B, int64_t Work, const std::function<void(int, int)>& Fn);

} // namespace qyx::gfx
