// Bitmap transfers: same-size and nearest-neighbour (colour-on-colour) copies and area-averaging
// (halftone) stretching, with ternary raster operations, format conversion and transparency.
#include "RasterDraw.h"
#include "RasterKernels.h"

#include <array>
#include <cmath>
#include <tuple>
#include <type_traits>
#include <utility>


namespace qyx::gfx {

namespace {

// Halftone weights: columns in 1/16384, rows in 1/128, so that the vertical sums (at most
// 255 * 128) fit signed 16 bits and a column sum (at most 255 * 128 * 16384) fits 31 bits.
constexpr uint32_t ColumnWeightOne = 1u << 14;
// Column and row weights multiply to 2^21, which ResultShift divides out.
constexpr uint32_t RowWeightOne = 1u << 7;
constexpr int ResultShift = 21;

/// Whether a raster operation ignores the source.
bool IgnoresSource(uint8_t T) {
    // A ternary rop's bit k holds the result for pattern bit k>>2, source bit (k>>1)&1 and
    // destination bit k&1. Flipping bit 1 of k flips only the source, so equal results for all
    // eight pairs mean the source is irrelevant. For example, 0x55 passes and 0xCC fails at k 0
    // against k 2.
    for (int k = 0; k < 8; ++k)
        if (((T >> k) & 1) != ((T >> (k ^ 2)) & 1)) return false;
    return true;
}

// Y is in canvas coordinates, and OY shifts it to a row of Bits. OY is negative for a snapshot.
const uint8_t* SourceRow(const TBlitSource& S, int64_t Y) {
    return S.Bits + static_cast<ptrdiff_t>(Y + S.OY) * S.Stride;
}

/// Nearest palette index with a small direct-mapped cache.
class TNearest {
public:
    TNearest(const TColor* Palette, int Count) : FPalette(Palette), FCount(Count) { FKeys.fill(~0u); }
    uint32_t operator()(uint32_t XRGB) {
        // Multiplies by 2654435761 and keeps the top 10 bits of the 32-bit product, giving a slot
        // from 0 to 1023. A colour that hashes to a filled slot replaces its entry. Without a
        // palette every colour maps to index 0.
        const size_t slot = (XRGB * 2654435761u) >> 22;
        if (FKeys[slot] != XRGB) {
            FKeys[slot] = XRGB;
            FValues[slot] =
                FPalette && FCount > 0
                    ? static_cast<uint32_t>(NearestPaletteIndex(FPalette, FCount, XRGBToColor(XRGB)))
                    : 0;
        }
        return FValues[slot];
    }

private:
    const TColor* FPalette;
    int FCount;
    std::array<uint32_t, 1024> FKeys{};
    std::array<uint32_t, 1024> FValues{};
};

/// Converts pixel values of the source format into XRGB colours and destination pixel values.
class TConverter {
public:
    TConverter(const TBlitSource& S, const TRaster& D)
        : FSrc(S.Format), FDst(D.Format), FNearest(D.Palette, D.PaletteSize) {
        const bool srcPal = IsPaletteFormat(S.Format), dstPal = IsPaletteFormat(D.Format);
        // Identity means source values are copied unchanged: the formats match and, for palette
        // formats, so do the palettes entry by entry.
        FIdentity = S.Format == D.Format &&
                    (!srcPal || (S.PaletteSize == D.PaletteSize &&
                                 std::equal(S.Palette, S.Palette + S.PaletteSize, D.Palette)));
        if (srcPal) {
            // A palette source gets tables over all 2^bpp indices, so each value costs one lookup
            // for its colour and one for its destination value.
            const int n = 1 << BitsPerPixel(S.Format);
            FXrgbLut.resize(n);
            FLut.resize(n);
            for (int i = 0; i < n; ++i) {
                FXrgbLut[i] = ColorToXRGB(PixelColor(S.Format, S.Palette, S.PaletteSize, i));
                FLut[i] = dstPal ? FNearest(FXrgbLut[i]) : PackXRGB(D.Format, FXrgbLut[i]);
            }
        }
        FDstPal = dstPal;
    }
    bool Identity() const { return FIdentity; }
    uint32_t ToXRGB(uint32_t Raw) const { return FXrgbLut.empty() ? UnpackXRGB(FSrc, Raw) : FXrgbLut[Raw]; }
    uint32_t ToDest(uint32_t Raw) {
        if (FIdentity) return Raw;
        if (!FLut.empty()) return FLut[Raw];
        // Non-palette sources are unpacked to XRGB and repacked, or matched to the nearest
        // destination palette entry.
        return FromXRGB(UnpackXRGB(FSrc, Raw));
    }
    uint32_t FromXRGB(uint32_t XRGB) { return FDstPal ? FNearest(XRGB) : PackXRGB(FDst, XRGB); }

private:
    TPixelFormat FSrc, FDst;
    bool FIdentity = false, FDstPal = false;
    std::vector<uint32_t> FXrgbLut, FLut;
    TNearest FNearest;
};

/// Writes destination pixel values Vals to row Y from column X (canvas coordinates), with the raster
/// operation; pixels with Skip[i] set are left alone.
void WriteRow(const TRaster& D, int Y, int X, int N, const uint32_t* Vals, const uint8_t* Skip,
              const TBlitOptions& O) {
    uint8_t* row = D.Row(Y);
    const int sx = X + D.OX;
    Dispatch(D.Format, [&](auto px) {
        using Pix = decltype(px);
        // Plain source copy without skipping writes the values directly, using memcpy for 32-bit
        // rows. Otherwise each pixel combines pattern, source value and the existing pixel through
        // Rop3, masked to the pixel width.
        if (O.Rop == 0xCC && Skip == nullptr) {
            if constexpr (std::is_same_v<Pix, Px<pf32bit>>) {
                std::memcpy(reinterpret_cast<uint32_t*>(row) + sx, Vals, static_cast<size_t>(N) * 4);
            } else {
                for (int i = 0; i < N; ++i) Pix::Put(row, sx + i, Vals[i]);
            }
            return;
        }
        for (int i = 0; i < N; ++i) {
            if (Skip != nullptr && Skip[i]) continue;
            Pix::Put(row, sx + i, Rop3(O.Rop, O.Pattern, Vals[i], Pix::Get(row, sx + i)) & Pix::Mask);
        }
    });
}

/// Destination-only operations (blackness, whiteness, pattern copy, destination inversion).
void RopOnly(const TRaster& D, int X0, int Y0, int X1, int Y1, const TBlitOptions& O) {
    // The rop ignores the source, so zeros serve as source values.
    std::vector<uint32_t> zeros(static_cast<size_t>(X1 - X0), 0);
    for (int y = Y0; y < Y1; ++y) WriteRow(D, y, X0, X1 - X0, zeros.data(), nullptr, O);
}

/// Source index of each destination position for nearest-neighbour mapping (INT64_MIN: outside the
/// readable source). Position i of the destination extent maps to floor((2i + 1) * SW / (2 * DW)).
std::vector<int64_t> NearestMap(int64_t D0, int64_t DW, int64_t From, int64_t To, int64_t S0, int64_t SW,
                                bool Flip, int64_t Lo, int64_t Hi) {
    std::vector<int64_t> map(static_cast<size_t>(To - From));
    for (int64_t d = From; d < To; ++d) {
        const int64_t i = d - D0;
        // The __int128 keeps (2i + 1) * SW from overflowing for 64-bit extents. For example, SW 3
        // and DW 6 map i = 0 to 5 onto 0, 0, 1, 1, 2, 2. With Flip the index is mirrored inside
        // the source extent.
        const int64_t s = static_cast<int64_t>((static_cast<__int128>(2 * i + 1) * SW) / (2 * DW));
        const int64_t c = Flip ? S0 + SW - 1 - s : S0 + s;
        map[static_cast<size_t>(d - From)] = c >= Lo && c < Hi ? c : INT64_MIN;
    }
    return map;
}

void NearestBlit(const TRaster& D, int64_t DX, int64_t DY, int64_t DW, int64_t DH, const TBlitSource& S,
                 int64_t SX, int64_t SY, int64_t SW, int64_t SH, bool FlipX, bool FlipY, int CA, int CB,
                 int RA, int RB, const TBlitOptions& O) {
    const std::vector<int64_t> xmap = NearestMap(DX, DW, CA, CB, SX, SW, FlipX, S.X0, S.X1);
    const std::vector<int64_t> ymap = NearestMap(DY, DH, RA, RB, SY, SH, FlipY, S.Y0, S.Y1);
    // The valid columns are contiguous because the mapping is monotonic.
    size_t va = 0, vb = xmap.size();
    while (va < vb && xmap[va] == INT64_MIN) ++va;
    while (vb > va && xmap[vb - 1] == INT64_MIN) --vb;
    // No destination column reaches a readable source column, so nothing is drawn.
    if (va >= vb) return;
    const int n = static_cast<int>(vb - va);
    std::vector<int> cols(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        cols[static_cast<size_t>(i)] = static_cast<int>(xmap[va + static_cast<size_t>(i)] + S.OX);
    // With no flip and equal widths, floor((2i + 1) * W / (2W)) is i, so the columns are
    // consecutive and rows copy as one run from c[0].
    const bool identityCols = !FlipX && SW == DW;

    TConverter conv(S, D);
    const bool plain = O.Rop == 0xCC && !O.Transparent;
    const bool fast = S.Format == pf32bit && D.Format == pf32bit && plain;
    // Plain copies between the 15-bit and 32-bit formats and within 15 bits, without per-pixel calls.
    const bool fast15to32 = S.Format == pf15bit && D.Format == pf32bit && plain;
    const bool fast32to15 = S.Format == pf32bit && D.Format == pf15bit && plain;
    const bool fast15 = S.Format == pf15bit && D.Format == pf15bit && plain;
    const TRowKernels& K = RowKernels();
    const int dx = CA + static_cast<int>(va);
    // The kernel paths need a plain source copy without transparency between 32-bit and 15-bit
    // formats. Rows are independent, so bands of rows can be split over threads.
    if (fast || fast15to32 || fast32to15 || fast15) {
        // Row kernels; large copies split over the blit threads (they are bound by memory speed).
        const int* c = cols.data();
        const size_t m = static_cast<size_t>(n), to = static_cast<size_t>(dx + D.OX);
        const size_t slen = static_cast<size_t>(S.Stride / 4);
        ParallelRows(RA, RB, static_cast<int64_t>(n) * (RB - RA), [&](int Y0, int Y1) {
            for (int y = Y0; y < Y1; ++y) {
                const int64_t sy = ymap[static_cast<size_t>(y - RA)];
                // Rows whose source lies outside the readable area are left untouched.
                if (sy == INT64_MIN) continue;
                const uint8_t* srow = SourceRow(S, sy);
                uint8_t* drow = D.Row(y);
                if (fast) {
                    uint32_t* d = reinterpret_cast<uint32_t*>(drow) + to;
                    const uint32_t* s = reinterpret_cast<const uint32_t*>(srow);
                    if (identityCols) std::memcpy(d, s + c[0], m * 4);
                    else K.Gather32(d, s, c, m, slen);
                } else if (fast15to32) {
                    uint32_t* d = reinterpret_cast<uint32_t*>(drow) + to;
                    const uint16_t* s = reinterpret_cast<const uint16_t*>(srow);
                    if (identityCols) K.Expand15To32(d, s + c[0], m);
                    else K.Gather15To32(d, s, c, m);
                } else if (fast32to15) {
                    uint16_t* d = reinterpret_cast<uint16_t*>(drow) + to;
                    const uint32_t* s = reinterpret_cast<const uint32_t*>(srow);
                    if (identityCols) K.Pack32To15(d, s + c[0], m);
                    else K.Gather32To15(d, s, c, m, slen);
                } else {
                    uint16_t* d = reinterpret_cast<uint16_t*>(drow) + to;
                    const uint16_t* s = reinterpret_cast<const uint16_t*>(srow);
                    if (identityCols) K.Copy15(d, s + c[0], m);
                    else K.Gather15(d, s, c, m);
                }
            }
        });
        return;
    }
    std::vector<uint32_t> raw(static_cast<size_t>(n)), vals(static_cast<size_t>(n));
    std::vector<uint8_t> skip(O.Transparent ? static_cast<size_t>(n) : 0);
    for (int y = RA; y < RB; ++y) {
        const int64_t sy = ymap[static_cast<size_t>(y - RA)];
        if (sy == INT64_MIN) continue;
        const uint8_t* srow = SourceRow(S, sy);
        // In the general path, raw source values are read first. Transparency is tested on the
        // source colour before conversion, so a palette destination's nearest match does not
        // affect which pixels are skipped.
        Dispatch(S.Format, [&](auto px) {
            using Pix = decltype(px);
            for (int i = 0; i < n; ++i)
                raw[static_cast<size_t>(i)] = Pix::Get(srow, cols[static_cast<size_t>(i)]);
        });
        for (int i = 0; i < n; ++i) {
            const size_t k = static_cast<size_t>(i);
            if (O.Transparent) skip[k] = conv.ToXRGB(raw[k]) == O.TransparentXRGB;
            vals[k] = conv.ToDest(raw[k]);
        }
        WriteRow(D, y, dx, n, vals.data(), O.Transparent ? skip.data() : nullptr, O);
    }
}

/// Area-average taps of one axis: for each destination position, the source indices its area covers
/// with weights summing to WeightOne (Count 0: no readable source under it).
struct TTaps {
    std::vector<int> Start, Count;
    std::vector<int64_t> Index;
    std::vector<uint32_t> Weight;
    int64_t Min = INT64_MAX, Max = INT64_MIN;

    TTaps(int64_t D0, int64_t DW, int64_t From, int64_t To, int64_t S0, int64_t SW, bool Flip, int64_t Lo,
          int64_t Hi, uint32_t WeightOne) {
        const double scale = static_cast<double>(SW) / static_cast<double>(DW);
        std::vector<double> cover;
        for (int64_t d = From; d < To; ++d) {
            const int64_t i = d - D0;
            double a = static_cast<double>(i) * scale, b = static_cast<double>(i + 1) * scale;
            // Flipping mirrors the covered interval inside the source width before it is shifted
            // by S0 and clipped to Lo and Hi.
            if (Flip) std::tie(a, b) = std::pair(static_cast<double>(SW) - b, static_cast<double>(SW) - a);
            a = std::max(a + static_cast<double>(S0), static_cast<double>(Lo));
            b = std::min(b + static_cast<double>(S0), static_cast<double>(Hi));
            Start.push_back(static_cast<int>(Index.size()));
            const size_t first = Index.size();
            double total = 0;
            cover.clear();
            // For example, SW 3 and DW 2 give a scale of 1.5. Position 0 then covers source 0
            // fully and source 1 by half, which at WeightOne 128 gives weights 85 and 43.
            for (int64_t k = static_cast<int64_t>(std::floor(a)); static_cast<double>(k) < b; ++k) {
                const double c =
                    std::min(b, static_cast<double>(k + 1)) - std::max(a, static_cast<double>(k));
                // Slivers left by rounding are skipped so they get no tap.
                if (c <= 1e-9) continue;
                Index.push_back(k);
                cover.push_back(c);
                total += c;
            }
            Count.push_back(static_cast<int>(Index.size() - first));
            if (Index.size() == first) continue;
            uint32_t sum = 0;
            size_t big = 0;
            for (size_t j = 0; j < cover.size(); ++j) {
                const uint32_t w = static_cast<uint32_t>(std::lround(cover[j] / total * WeightOne));
                Weight.push_back(w);
                sum += w;
                if (cover[j] > cover[big]) big = j;
            }
            // The rounding error goes to the tap with the largest cover, so the sum is exact. For
            // example, three equal covers at 128 round to 43 each, and the first drops to 42.
            // Unsigned wraparound makes a negative correction work.
            Weight[first + big] += WeightOne - sum; // exact sum
            // Min and Max span the taps of all positions and bound the source columns the vertical
            // sums must cover.
            Min = std::min(Min, Index[first]);
            Max = std::max(Max, Index.back());
        }
    }
};

void HalftoneBlit(const TRaster& D, int64_t DX, int64_t DY, int64_t DW, int64_t DH, const TBlitSource& S,
                  int64_t SX, int64_t SY, int64_t SW, int64_t SH, bool FlipX, bool FlipY, int CA, int CB,
                  int RA, int RB, const TBlitOptions& O) {
    const TTaps tx(DX, DW, CA, CB, SX, SW, FlipX, S.X0, S.X1, ColumnWeightOne);
    const TTaps ty(DY, DH, RA, RB, SY, SH, FlipY, S.Y0, S.Y1, RowWeightOne);
    // Either axis has no readable source under the clipped destination.
    if (tx.Index.empty() || ty.Index.empty()) return;
    const int64_t c0 = tx.Min;
    const size_t span = static_cast<size_t>(tx.Max - c0 + 1);
    const int n = CB - CA;
    const size_t un = static_cast<size_t>(n);
    std::vector<uint8_t> skip(un);
    bool anySkip = false;
    int maxTaps = 0;
    // A column with no taps keeps its destination pixel. Any such column sends the whole blit
    // through WriteRow with a skip mask.
    for (size_t i = 0; i < un; ++i) {
        anySkip |= (skip[i] = tx.Count[i] == 0) != 0;
        maxTaps = std::max(maxTaps, tx.Count[i]);
    }

    // Column taps in pairs of consecutive source columns: the offset of the first in the vertical
    // sums and the two weights in one word (the second 0 where a column has an odd number of taps;
    // the sums carry zeros beyond their end for these).
    const int pairs = std::max(1, (maxTaps + 1) / 2);
    // Each pair packs two 16-bit weights, even taps low and odd taps high. Column weights of at
    // most 16384 fit.
    const size_t up = static_cast<size_t>(pairs);
    std::vector<uint32_t> tapOffset(un, 0), tapWeight(un * up, 0);
    for (size_t i = 0; i < un; ++i) {
        const size_t first = static_cast<size_t>(tx.Start[i]);
        // The offset counts 16-bit elements of the vertical sums, four per source column from c0.
        if (tx.Count[i] > 0) tapOffset[i] = static_cast<uint32_t>((tx.Index[first] - c0) * 4);
        for (int t = 0; t < tx.Count[i]; ++t)
            tapWeight[i * up + static_cast<size_t>(t / 2)] |= tx.Weight[first + static_cast<size_t>(t)] << (16 * (t & 1));
    }
    // The extra elements past the span give the tap pairs that reach beyond the last column
    // something to read.
    const size_t midSize = span * 4 + up * 8 + 8;
    // Only a plain copy with every column covered can write sums straight into 32-bit rows or pack
    // them to 15 bits.
    const bool plain = O.Rop == 0xCC && !anySkip;
    const bool to32 = plain && D.Format == pf32bit, to15 = plain && D.Format == pf15bit;
    // 32-bit and 24-bit destinations take XRGB values unchanged. Other formats go through
    // FromXRGB, and non-32-bit, non-15-bit sources are converted into converted one row per tap.
    const bool directDest = D.Format == pf32bit || D.Format == pf24bit;
    const bool wide = S.Format == pf32bit, narrow = S.Format == pf15bit;
    const TRowKernels& K = RowKernels();

    auto bandRows = [&](int Y0, int Y1) {
        // Each band has its own converter and buffers because the nearest-colour cache changes on
        // every lookup.
        TConverter conv(S, D);
        std::vector<uint16_t> mid(midSize);
        // Source rows of formats other than 32 and 15 bits converted, one per tap of a vertical-sum call.
        std::vector<uint32_t> converted(wide || narrow ? 0 : span * MaxVerticalRows);
        // A vertical-sum call takes at most MaxVerticalRows taps. Rows with more taps are summed
        // in chunks, with t0 > 0 passed for every chunk after the first.
        const uint8_t* rows[MaxVerticalRows];
        const uint16_t* rows15[MaxVerticalRows]; // 15-bit sources are widened within the sums
        uint16_t weights[MaxVerticalRows];
        std::vector<uint32_t> vals(un);
        // Source row bytes B, G, R, X for columns c0 ... c0 + span - 1 (sources other than 15 bits).
        auto rowBytes = [&](int64_t Y, size_t Tap) -> const uint8_t* {
            const uint8_t* srow = SourceRow(S, Y);
            const int64_t from = c0 + S.OX;
            // 32-bit source rows are read in place; other formats are converted into this tap's
            // own slot of converted.
            if (wide) return srow + from * 4;
            uint32_t* out = converted.data() + Tap * span;
            Dispatch(S.Format, [&](auto px) {
                using Pix = decltype(px);
                for (size_t k = 0; k < span; ++k)
                    out[k] = conv.ToXRGB(Pix::Get(srow, static_cast<int>(from + static_cast<int64_t>(k))));
            });
            return reinterpret_cast<const uint8_t*>(out);
        };
        for (int y = Y0; y < Y1; ++y) {
            const size_t jy = static_cast<size_t>(y - RA);
            // A row with no readable source under it is left untouched.
            const int cnt = ty.Count[jy];
            if (cnt == 0) continue;
            // Vertical pass: weighted sum of the covered source rows, 8.7 fixed point per channel.
            for (int t0 = 0; t0 < cnt; t0 += MaxVerticalRows) {
                const int m = std::min(cnt - t0, MaxVerticalRows);
                for (int t = 0; t < m; ++t) {
                    const size_t tap = static_cast<size_t>(ty.Start[jy] + t0 + t);
                    weights[t] = static_cast<uint16_t>(ty.Weight[tap]);
                    // 15-bit rows are passed as they are, because VerticalSums15 widens the pixels
                    // itself.
                    if (narrow)
                        rows15[t] =
                            reinterpret_cast<const uint16_t*>(SourceRow(S, ty.Index[tap])) + (c0 + S.OX);
                    else
                        rows[t] = rowBytes(ty.Index[tap], static_cast<size_t>(t));
                }
                if (narrow)
                    K.VerticalSums15(mid.data(), rows15, weights, m, span, t0 > 0);
                else
                    K.VerticalSums(mid.data(), rows, weights, m, span * 4, t0 > 0);
            }
            // The first kilobyte of the next row's source rows is fetched while this row's columns are
            // averaged; the vertical sums fetch ahead from there.
            if (y + 1 < Y1 && (wide || narrow))
                for (int t = 0, c = std::min(ty.Count[jy + 1], MaxVerticalRows); t < c; ++t) {
                    // Fetches 16 lines of 64 bytes from each of the next row's first source rows.
                    const uint8_t* p = SourceRow(S, ty.Index[static_cast<size_t>(ty.Start[jy + 1] + t)]) +
                                       (c0 + S.OX) * (wide ? 4 : 2);
                    for (int b = 0; b < 1024; b += 64) __builtin_prefetch(p + b);
                }
            // Horizontal pass, straight into 32-bit rows.
            uint32_t* out = to32 ? reinterpret_cast<uint32_t*>(D.Row(y)) + (CA + D.OX) : vals.data();
            // For example, a flat area of 200 gives vertical sums of 200 * 128 = 25600 and column
            // sums of 25600 * 16384, and shifting by 21 returns 200.
            K.TapSums(out, mid.data(), tapOffset.data(), tapWeight.data(), pairs, ResultShift, un);
            if (to32) continue;
            // 15-bit destinations get the 32-bit results packed with one kernel call per row.
            if (to15) {
                K.Pack32To15(reinterpret_cast<uint16_t*>(D.Row(y)) + (CA + D.OX), vals.data(), un);
                continue;
            }
            // Palette and 16-bit destinations need per-pixel conversion before WriteRow applies
            // the rop and the skip mask.
            if (!directDest)
                for (size_t i = 0; i < un; ++i) vals[i] = conv.FromXRGB(vals[i]);
            WriteRow(D, y, CA, n, vals.data(), anySkip ? skip.data() : nullptr, O);
        }
    };
    // The work estimate counts tap pairs per pixel, so fewer rows per thread are needed as
    // shrinking grows stronger.
    ParallelRows(RA, RB, static_cast<int64_t>(n) * (RB - RA) * (pairs + 1), bandRows);
}

} // namespace

void StretchBlit(const TRaster& Dst, int64_t DX, int64_t DY, int64_t DW, int64_t DH, const TBlitSource& Src,
                 int64_t SX, int64_t SY, int64_t SW, int64_t SH, const TBlitOptions& O) {
    bool flipX = false, flipY = false;
    // Negative extents are made positive and toggle the flip, so a negative source width and a
    // negative destination width cancel. For example, DX 10 and DW -4 become DX 6, DW 4, flipped.
    if (DW < 0) DX += DW, DW = -DW, flipX = !flipX;
    if (DH < 0) DY += DH, DH = -DH, flipY = !flipY;
    if (SW < 0) SX += SW, SW = -SW, flipX = !flipX;
    if (SH < 0) SY += SH, SH = -SH, flipY = !flipY;
    if (DW == 0 || DH == 0) return;
    // The destination extent is clipped to the raster bounds and clamped into int range.
    const int ca = ClampInt(std::max<int64_t>(DX, Dst.X0)), cb = ClampInt(std::min<int64_t>(DX + DW, Dst.X1));
    const int ra = ClampInt(std::max<int64_t>(DY, Dst.Y0)), rb = ClampInt(std::min<int64_t>(DY + DH, Dst.Y1));
    if (ca >= cb || ra >= rb) return;
    // Operations that ignore the source run even when there is no source bitmap.
    if (IgnoresSource(O.Rop)) return RopOnly(Dst, ca, ra, cb, rb, O);
    if (SW == 0 || SH == 0 || Src.Bits == nullptr || Src.X0 >= Src.X1 || Src.Y0 >= Src.Y1) return;

    // Copying within one surface: read from a snapshot of the source rows.
    TBlitSource src = Src;
    std::vector<uint32_t> snapshot;
    // When source and destination share the buffer, the source rows in range are copied first so
    // overlapping writes cannot change pixels still to be read. Words keep the rows 4-byte aligned
    // for the 32-bit kernels.
    if (Src.Bits == Dst.Bits) {
        const int64_t r0 = std::max<int64_t>(Src.Y0, SY), r1 = std::min<int64_t>(Src.Y1, SY + SH);
        if (r0 >= r1) return;
        const size_t bytes = static_cast<size_t>(r1 - r0) * static_cast<size_t>(Src.Stride);
        snapshot.resize((bytes + 3) / 4);
        std::memcpy(snapshot.data(), SourceRow(Src, r0), bytes);
        src.Bits = reinterpret_cast<const uint8_t*>(snapshot.data());
        // With OY = -r0, SourceRow(src, r0) is snapshot row 0. For example, with r0 = 5, row 7 is
        // snapshot row 2.
        src.OY = static_cast<int>(-r0);
        src.Y0 = static_cast<int>(r0), src.Y1 = static_cast<int>(r1);
    }
    // Area averaging is used only when halftoning is requested, the size changes and there is no
    // transparency. Everything else takes the nearest-neighbour copy.
    if (O.Halftone && !O.Transparent && (SW != DW || SH != DH))
        HalftoneBlit(Dst, DX, DY, DW, DH, src, SX, SY, SW, SH, flipX, flipY, ca, cb, ra, rb, O);
    else
        NearestBlit(Dst, DX, DY, DW, DH, src, SX, SY, SW, SH, flipX, flipY, ca, cb, ra, rb, O);
}

} // namespace qyx::gfx
