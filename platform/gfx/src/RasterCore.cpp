// Raster core: view preparation, colour conversion per pixel format, raster operations and spans.
#include "RasterCore.h"

#include <qyx/platform/Color.h>

namespace qyx::gfx {

// Intersects the view's device clip with the surface bounds and shifts it by the origin into
// canvas coordinates. It then narrows the result by OwnClip. The 64-bit arithmetic keeps the shift
// from overflowing until ClampInt brings the bounds back into int range. Returns false for a
// surface with no bits or no area, or when the clip comes out empty.
bool MakeRaster(const TCanvasView& View, const TRect* OwnClip, TRaster& R) {
    const TPixelSurface& s = View.Surface;
    if (s.Bits == nullptr || s.Width <= 0 || s.Height <= 0) return false;
    R.Bits = s.Bits;
    R.Stride = s.Stride;
    // pfDevice and pfCustom surfaces are drawn as 32-bit pixels.
    R.Format = s.Format == pfDevice || s.Format == pfCustom ? pf32bit : s.Format;
    R.Palette = s.Palette;
    R.PaletteSize = s.PaletteSize;
    R.OX = View.Origin.x;
    R.OY = View.Origin.y;
    // Device clip within the surface, then into canvas coordinates.
    int64_t x0 = std::max(0, View.Clip.Left), y0 = std::max(0, View.Clip.Top);
    int64_t x1 = std::min(s.Width, View.Clip.Right), y1 = std::min(s.Height, View.Clip.Bottom);
    // Example: a clip left edge of 10 with origin x 4 gives canvas x0 6.
    x0 -= R.OX, x1 -= R.OX, y0 -= R.OY, y1 -= R.OY;
    if (OwnClip != nullptr) {
        x0 = std::max<int64_t>(x0, OwnClip->Left);
        y0 = std::max<int64_t>(y0, OwnClip->Top);
        x1 = std::min<int64_t>(x1, OwnClip->Right);
        y1 = std::min<int64_t>(y1, OwnClip->Bottom);
    }
    R.X0 = ClampInt(x0), R.Y0 = ClampInt(y0), R.X1 = ClampInt(x1), R.Y1 = ClampInt(y1);
    return !R.Empty();
}

int BitsPerPixel(TPixelFormat F) {
    switch (F) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    default: return 32;
    }
}

uint32_t FormatMask(TPixelFormat F) {
    return Dispatch(F, [](auto px) { return decltype(px)::Mask; });
}

bool IsPaletteFormat(TPixelFormat F) {
    return F == pf1bit || F == pf4bit || F == pf8bit;
}

// Linear scan over squared RGB distance. The strict < keeps the lowest index on ties, and an exact
// match stops the scan early. A Count of zero or less returns index 0.
int NearestPaletteIndex(const TColor* Palette, int Count, TColor C) {
    const int r = GetRValue(C), g = GetGValue(C), b = GetBValue(C);
    int best = 0;
    int bestDist = INT32_MAX;
    for (int i = 0; i < Count; ++i) {
        const int dr = GetRValue(Palette[i]) - r, dg = GetGValue(Palette[i]) - g,
                  db = GetBValue(Palette[i]) - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

uint32_t PackXRGB(TPixelFormat F, uint32_t V) {
    const uint32_t r = (V >> 16) & 0xFF, g = (V >> 8) & 0xFF, b = V & 0xFF;
    switch (F) {
    case pf15bit: return Pack15(V);
    // Keeps the high 5, 6 and 5 bits. Example: V 0x00FF8040 gives r 31, g 32, b 8, so
    // (31<<11)|(32<<5)|8 = 0xFC08.
    case pf16bit: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    default: return V & 0xFFFFFF;
    }
}

uint32_t UnpackXRGB(TPixelFormat F, uint32_t V) {
    switch (F) {
    case pf15bit: return Expand15(V);
    case pf16bit: {
        const uint32_t r = (V >> 11) & 31, g = (V >> 5) & 63, b = V & 31;
        // Repeating the high bits below each channel maps full scale to full scale, e.g. r 31
        // becomes (31<<3)|(31>>2) = 248|7 = 255.
        return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
    }
    default: return V & 0xFFFFFF;
    }
}

uint32_t NativeColor(const TRaster& R, TColor Color) {
    const TColor rgb = ColorToRGB(Color);
    if (IsPaletteFormat(R.Format)) {
        // A palette format with no palette gives index 0 for every colour.
        if (R.Palette == nullptr || R.PaletteSize <= 0) return 0;
        return static_cast<uint32_t>(NearestPaletteIndex(R.Palette, R.PaletteSize, rgb));
    }
    return PackXRGB(R.Format, ColorToXRGB(rgb));
}

TColor PixelColor(TPixelFormat F, const TColor* Palette, int PaletteSize, uint32_t V) {
    if (IsPaletteFormat(F)) {
        // A missing palette or an index at or past PaletteSize reads as clBlack.
        if (Palette == nullptr || static_cast<int>(V) >= PaletteSize) return clBlack;
        return ColorToRGB(Palette[V]);
    }
    return XRGBToColor(UnpackXRGB(F, V));
}

TRop2 PenModeRop(TPenMode Mode) {
    static constexpr uint8_t Tables[] = {0x0, 0xF, 0xA, 0x5, 0xC, 0x3, 0xD, 0x4,
                                         0xB, 0x2, 0xE, 0x1, 0x8, 0x7, 0x6, 0x9};
    TRop2 r;
    // Modes past the end of the table fall back to 0xC, the copy operation.
    r.T = Mode < sizeof(Tables) ? Tables[Mode] : 0xC;
    return r;
}

uint32_t Rop3(uint8_t T, uint32_t P, uint32_t S, uint32_t D) {
    switch (T) {
    case 0xCC: return S;
    case 0x88: return S & D;
    case 0xEE: return S | D;
    case 0x66: return S ^ D;
    case 0x33: return ~S;
    case 0x55: return ~D;
    case 0xAA: return D;
    case 0xF0: return P;
    case 0x00: return 0;
    case 0xFF: return ~0u;
    default: break;
    }
    // Each set bit k of T selects one combination of P (bit 2), S (bit 1) and D (bit 0), and the
    // matching minterm is ORed in for all 32 bits at once. Example: 0xCC sets bits 2, 3, 6 and 7,
    // all with bit 1 set, so the result is S.
    uint32_t r = 0;
    for (int k = 0; k < 8; ++k)
        if ((T >> k) & 1) r |= ((k & 4) ? P : ~P) & ((k & 2) ? S : ~S) & ((k & 1) ? D : ~D);
    return r;
}

// Clips in canvas coordinates, then adds the origin because the Px accessors index surface
// columns. HatchBit also gets surface coordinates, so the pattern stays fixed to the surface
// whatever the origin.
void FillSpan(const TRaster& R, int Y, int X0, int X1, const TPaint& P) {
    if (Y < R.Y0 || Y >= R.Y1) return;
    X0 = std::max(X0, R.X0);
    X1 = std::min(X1, R.X1);
    if (X0 >= X1) return;
    uint8_t* row = R.Row(Y);
    const int sx0 = X0 + R.OX, sx1 = X1 + R.OX, sy = Y + R.OY;
    Dispatch(R.Format, [&](auto px) {
        using Pix = decltype(px);
        // Masking keeps a value wider than the format from spilling into neighbouring pixels'
        // bits.
        const uint32_t v = P.Value & Pix::Mask;
        if (P.Hatch == bsSolid) {
            if (P.Rop.IsCopy()) {
                Pix::Fill(row, sx0, sx1, v);
            } else {
                // The result is masked because TRop2's complements set bits above the format's
                // width.
                for (int x = sx0; x < sx1; ++x) Pix::Put(row, x, P.Rop(v, Pix::Get(row, x)) & Pix::Mask);
            }
        } else {
            for (int x = sx0; x < sx1; ++x)
                if (HatchBit(P.Hatch, x, sy)) Pix::Put(row, x, P.Rop(v, Pix::Get(row, x)) & Pix::Mask);
        }
    });
}

void PlotPixel(const TRaster& R, int X, int Y, const TPaint& P) {
    if (!R.Inside(X, Y)) return;
    uint8_t* row = R.Row(Y);
    const int sx = X + R.OX;
    // The hatch is tested before dispatch, so pixels off the pattern are left untouched.
    if (P.Hatch != bsSolid && !HatchBit(P.Hatch, sx, Y + R.OY)) return;
    Dispatch(R.Format, [&](auto px) {
        using Pix = decltype(px);
        const uint32_t v = P.Value & Pix::Mask;
        Pix::Put(row, sx, P.Rop.IsCopy() ? v : P.Rop(v, Pix::Get(row, sx)) & Pix::Mask);
    });
}

void FillBox(const TRaster& R, int X0, int Y0, int X1, int Y1, const TPaint& P) {
    const int y0 = std::max(Y0, R.Y0), y1 = std::min(Y1, R.Y1);
    // Whole rows of a surface whose rows follow each other without a gap are one run in memory.
    const int x0 = std::max(X0, R.X0), x1 = std::min(X1, R.X1);
    const int bytes = R.Format == pf32bit ? 4 : R.Format == pf16bit || R.Format == pf15bit ? 2 : 0;
    // The single-run path needs more than one row, a solid copy, a 16- or 32-bit format, and a
    // clipped width that covers exactly one stride, so that consecutive rows are contiguous in
    // memory. All other cases go row by row.
    if (y1 - y0 > 1 && x1 > x0 && bytes != 0 && P.Hatch == bsSolid && P.Rop.IsCopy() &&
        static_cast<int64_t>(x1 - x0) * bytes == R.Stride) {
        uint8_t* first = R.Row(y0) + static_cast<ptrdiff_t>(x0 + R.OX) * bytes;
        const size_t n = static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0);
        if (bytes == 4)
            FillRun(reinterpret_cast<uint32_t*>(first), n, P.Value & Px<pf32bit>::Mask);
        else
            FillRun(reinterpret_cast<uint16_t*>(first), n,
                    static_cast<uint16_t>(P.Value & (R.Format == pf16bit ? 0xFFFF : 0x7FFF)));
        return;
    }
    // The unclipped X0 and X1 are passed on because FillSpan clips them itself.
    for (int y = y0; y < y1; ++y) FillSpan(R, y, X0, X1, P);
}

void InvertBox(const TRaster& R, int X0, int Y0, int X1, int Y1) {
    TPaint p;
    // With pen value 0, bits 0 and 2 give ~P&~D | P&~D = ~D. Since this is not a copy, FillBox
    // takes the per-row path, where each result is masked to the format's bits.
    p.Rop.T = 0x5; // not D
    FillBox(R, X0, Y0, X1, Y1, p);
}

} // namespace qyx::gfx
