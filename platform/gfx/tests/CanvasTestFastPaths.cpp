// Bitmap transfers on the vector kernels and split over threads give the pixels of the portable
// kernels on one thread: odd sizes, offsets, clips, mirroring, sources past the image edge, raster
// operations, and pictures large enough to be split.
#include "../src/RasterKernels.h"

#include <qyx/platform/Bitmap.h>
#include <qyx/platform/Canvas.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace qyx {
namespace {

/// Restores the kernel choice and thread count on leaving.
struct TKernelSetting {
    // The constructor keeps what UseVectorKernels and SetBlitThreads return and the destructor
    // passes those values back, so each Transfer leaves the kernel choice and thread count as it
    // found them, even when an expectation inside the scope fails.
    TKernelSetting(bool Vector, int Threads)
        : FVector(gfx::UseVectorKernels(Vector)), FThreads(gfx::SetBlitThreads(Threads)) {}
    ~TKernelSetting() {
        gfx::UseVectorKernels(FVector);
        gfx::SetBlitThreads(FThreads);
    }
    // The values returned when the setting was applied, handed back on destruction.
    bool FVector;
    int FThreads;
};

// Bytes of pixel data in one row, from the width and format alone: 2 for pf15bit and pf16bit, 3
// for pf24bit, 1 for pf8bit and 4 for any other format. For example, width 37 in pf24bit gives
// 111. Noise fills only these bytes and Bytes compares only these, so anything a scan line holds
// past its last pixel plays no part.
int RowBytes(const TBitmap& B) {
    switch (B.GetPixelFormat()) {
    case pf15bit:
    case pf16bit: return B.GetWidth() * 2;
    case pf24bit: return B.GetWidth() * 3;
    case pf8bit: return B.GetWidth();
    default: return B.GetWidth() * 4;
    }
}

/// A bitmap of random bytes (the unused top bits of 15- and 32-bit pixels included).
std::unique_ptr<TBitmap> Noise(int W, int H, TPixelFormat F, unsigned Seed) {
    // A fixed seed gives the same bytes on every call, so the portable run and each vector or
    // threaded run start from identical source and destination pictures.
    auto b = std::make_unique<TBitmap>(W, H, F);
    std::mt19937 rng(Seed);
    for (int y = 0; y < H; ++y) {
        uint8_t* row = b->GetScanLine(y);
        for (int i = 0; i < RowBytes(*b); ++i) row[i] = static_cast<uint8_t>(rng());
    }
    return b;
}

// Concatenates the rows top to bottom, Height times RowBytes in all. A 53 x 31 pf15bit destination
// gives 31 x 106 = 3286 bytes.
std::vector<uint8_t> Bytes(const TBitmap& B) {
    std::vector<uint8_t> v;
    for (int y = 0; y < B.GetHeight(); ++y) v.insert(v.end(), B.GetScanLine(y), B.GetScanLine(y) + RowBytes(B));
    return v;
}

// One transfer: source and destination formats (SF, DF) and sizes (SW x SH, DW x DH), the
// rectangles handed to CopyRect, the stretch mode, an optional clip and the copy mode. Reversed
// corners, such as Dest {50, 30, 3, 2} or Src {39, 29, 0, 0}, ask for mirroring, and a Src beyond
// the source size reaches past the image edge.
struct TCase {
    const char* Name;
    TPixelFormat SF, DF;
    int SW, SH, DW, DH;
    TRect Dest, Src;
    TStretchMode Mode;
    bool Clip = false;
    TRect ClipRect{};
    TCopyMode Copy = cmSrcCopy;
};

// The setting is applied before the bitmaps are made and lives until after Bytes returns, so the
// copy and the read-back both happen under the requested kernels and thread count. Source seed 7
// and destination seed 11 stay fixed for every call.
std::vector<uint8_t> Transfer(const TCase& K, bool Vector, int Threads) {
    const TKernelSetting setting(Vector, Threads);
    auto src = Noise(K.SW, K.SH, K.SF, 7);
    auto dst = Noise(K.DW, K.DH, K.DF, 11);
    TCanvas* c = dst->GetCanvas();
    c->SetStretchMode(K.Mode);
    c->SetCopyMode(K.Copy);
    if (K.Clip) c->SetClipRect(K.ClipRect);
    c->CopyRect(K.Dest, src->GetCanvas(), K.Src);
    return Bytes(*dst);
}

/// Index of the first byte where A and B differ, -1 when equal (keeps failure reports short).
ptrdiff_t FirstDifference(const std::vector<uint8_t>& A, const std::vector<uint8_t>& B) {
    // Different lengths report the length of the shorter vector, which is never -1, so a size
    // mismatch also fails the expectation.
    if (A.size() != B.size()) return static_cast<ptrdiff_t>(std::min(A.size(), B.size()));
    const auto d = std::mismatch(A.begin(), A.end(), B.begin());
    return d.first == A.end() ? -1 : d.first - A.begin();
}

// H picks the halftone stretch and N the colour-on-colour stretch; the case names say whether N is
// meant as a plain copy or as a nearest-pixel scale.
TEST(CanvasFastPaths, VectorKernelsAndThreadsGiveThePortablePixels) {
    constexpr TStretchMode H = smHalftone, N = smColorOnColor;
    const TCase cases[] = {
        {"halftone 32 to 32, up 1.3", pf32bit, pf32bit, 37, 23, 53, 31, {3, 2, 50, 30}, {1, 1, 36, 22}, H},
        {"halftone 32 to 15, up 1.3", pf32bit, pf15bit, 37, 23, 53, 31, {3, 2, 50, 30}, {1, 1, 36, 22}, H},
        {"halftone 15 to 15, down 2.3", pf15bit, pf15bit, 101, 67, 47, 33, {1, 0, 45, 31}, {0, 0, 101, 67}, H},
        {"halftone 15 to 32, down 3.7", pf15bit, pf32bit, 101, 67, 31, 21, {2, 1, 29, 19}, {0, 0, 100, 66}, H},
        {"halftone 24 to 32, mirrored", pf24bit, pf32bit, 40, 30, 53, 31, {50, 30, 3, 2}, {0, 0, 39, 29}, H},
        {"halftone 16 to 24, mirrored source", pf16bit, pf24bit, 40, 30, 53, 31, {3, 2, 50, 30}, {39, 29, 0, 0}, H},
        {"halftone 32 to 15, clipped", pf32bit, pf15bit, 37, 23, 53, 31, {3, 2, 50, 30}, {1, 1, 36, 22}, H, true,
         {5, 4, 41, 21}},
        {"halftone 32 to 32, source past the edges", pf32bit, pf32bit, 37, 23, 53, 31, {0, 0, 53, 31},
         {-5, -3, 40, 26}, H},
        {"halftone 32 to 32, xor", pf32bit, pf32bit, 37, 23, 53, 31, {3, 2, 50, 30}, {1, 1, 36, 22}, H, false, {},
         cmSrcInvert},
        {"halftone 32 to 8", pf32bit, pf8bit, 37, 23, 53, 31, {3, 2, 50, 30}, {1, 1, 36, 22}, H},
        {"halftone 32 to 15, large, up 1.25", pf32bit, pf15bit, 1001, 601, 1253, 753, {1, 1, 1252, 752},
         {0, 0, 1001, 601}, H},
        {"halftone 32 to 32, large, down 2.08", pf32bit, pf32bit, 2501, 1499, 1203, 721, {1, 0, 1202, 721},
         {0, 0, 2501, 1499}, H, true, {0, 3, 1203, 719}},
        {"halftone 15 to 32, large, down 1.6", pf15bit, pf32bit, 1601, 999, 1001, 625, {0, 0, 1001, 625},
         {0, 0, 1601, 999}, H},
        {"halftone 15 to 32, 41 rows and 27 columns per pixel", pf15bit, pf32bit, 81, 701, 7, 20, {1, 1, 4, 18},
         {0, 0, 81, 701}, H},
        // Downscales at 0.6, 0.5, 0.33 and 0.77 on odd sizes from 15- and 32-bit sources, wide enough
        // that a row is averaged in several pieces, with offsets, clips and mirroring.
        {"halftone 15 to 15, down 0.6", pf15bit, pf15bit, 2001, 151, 1203, 93, {1, 1, 1202, 92}, {0, 0, 2001, 151}, H},
        {"halftone 32 to 15, down 0.6", pf32bit, pf15bit, 2001, 151, 1203, 93, {1, 1, 1202, 92}, {0, 0, 2001, 151}, H},
        {"halftone 15 to 32, down 0.5", pf15bit, pf32bit, 1203, 67, 603, 35, {1, 1, 602, 34}, {1, 0, 1203, 66}, H},
        {"halftone 32 to 32, down 0.5, mirrored", pf32bit, pf32bit, 1203, 67, 603, 35, {602, 34, 1, 1},
         {1, 0, 1203, 66}, H},
        {"halftone 15 to 15, down 0.33", pf15bit, pf15bit, 1517, 97, 503, 33, {0, 1, 501, 33}, {3, 1, 1516, 97}, H},
        {"halftone 32 to 15, down 0.33, mirrored source", pf32bit, pf15bit, 1517, 97, 503, 33, {0, 1, 501, 33},
         {1516, 97, 3, 1}, H},
        {"halftone 15 to 32, down 0.77, clipped", pf15bit, pf32bit, 1301, 91, 1003, 71, {1, 1, 1002, 70},
         {0, 0, 1301, 91}, H, true, {37, 3, 911, 66}},
        {"halftone 15 to 15, down 0.77, source past the edges", pf15bit, pf15bit, 1301, 91, 1003, 71, {0, 0, 1003, 71},
         {-9, -5, 1299, 89}, H},
        {"halftone 15 to 15, down 0.6, xor", pf15bit, pf15bit, 701, 51, 421, 31, {1, 1, 421, 31}, {0, 0, 701, 51}, H,
         false, {}, cmSrcInvert},
        {"halftone 15 to 15, large, down 0.6", pf15bit, pf15bit, 2001, 1501, 1201, 901, {0, 0, 1201, 901},
         {0, 0, 2001, 1501}, H},
        // 19.5 rows per pixel, the source ending inside the second: rounding leaves one row weight
        // below zero (modulo 2^16) and the others in pairs of at most 128.
        {"halftone 32 to 24, 19.5 rows per pixel, source past the bottom", pf32bit, pf24bit, 225, 36, 22, 6,
         {18, 2, 0, 4}, {0, 0, 227, 39}, H},
        {"copy 15 to 32", pf15bit, pf32bit, 77, 41, 83, 47, {3, 5, 80, 46}, {0, 0, 77, 41}, N},
        {"copy 15 to 15", pf15bit, pf15bit, 77, 41, 83, 47, {5, 1, 82, 42}, {0, 0, 77, 41}, N},
        {"copy 32 to 15", pf32bit, pf15bit, 77, 41, 83, 47, {1, 3, 78, 44}, {0, 0, 77, 41}, N},
        {"copy 32 to 15, clipped", pf32bit, pf15bit, 77, 41, 83, 47, {1, 3, 78, 44}, {0, 0, 77, 41}, N, true,
         {4, 4, 70, 40}},
        {"nearest 32 to 32, up 1.25", pf32bit, pf32bit, 51, 37, 67, 49, {1, 1, 65, 47}, {0, 0, 51, 37}, N},
        {"nearest 32 to 15, up 1.25", pf32bit, pf15bit, 51, 37, 67, 49, {1, 1, 65, 47}, {0, 0, 51, 37}, N},
        {"nearest 15 to 32, down", pf15bit, pf32bit, 151, 97, 67, 49, {1, 1, 66, 47}, {0, 0, 151, 97}, N},
        {"nearest 15 to 15, mirrored", pf15bit, pf15bit, 51, 37, 67, 49, {65, 47, 1, 1}, {0, 0, 51, 37}, N},
    };
    // Each case is run once with the portable kernels on one thread as the reference. It is then
    // run on 3 threads, and, where vector kernels exist, with them on 1 and on 3 threads. Every
    // run must match the reference byte for byte.
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        const std::vector<uint8_t> portable = Transfer(k, false, 1);
        EXPECT_EQ(FirstDifference(Transfer(k, false, 3), portable), -1);
        // Without vector kernels only the threaded portable run is compared.
        if (gfx::HaveVectorKernels()) {
            EXPECT_EQ(FirstDifference(Transfer(k, true, 1), portable), -1);
            EXPECT_EQ(FirstDifference(Transfer(k, true, 3), portable), -1);
        }
    }
}

} // namespace
} // namespace qyx
