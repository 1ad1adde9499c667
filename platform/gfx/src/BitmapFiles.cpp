// TBitmap: reading and writing image files through the codecs.
#include <qyx/platform/Bitmap.h>
#include <qyx/platform/Streams.h>

#include "ImageCodecs.h"
#include "RasterCore.h"

#include <cctype>
#include <cstring>

namespace qyx {

using namespace gfx;

/// Access to the bitmap's storage for the file routines.
struct TBitmapAccess {
    // Replaces the bitmap's size, format, palette and pixels with a decoded image, leaving the
    // bitmap untouched if it throws.
    static void FromRaw(TBitmap& B, const TRawImage& Raw);
    static TRawImage ToRaw(const TBitmap& B, TImageFileFormat Target);
};

namespace {

// Any bit depth other than 1, 4, 8, 15, 16, 24 or 32 is rejected as an invalid bitmap.
TPixelFormat FormatOfBits(int Bpp) {
    switch (Bpp) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 15: return pf15bit;
    case 16: return pf16bit;
    case 24: return pf24bit;
    case 32: return pf32bit;
    default: throw EInvalidGraphic("Bitmap image is not valid");
    }
}

// Returns an empty string when the last dot lies before the last slash or backslash: "dir.v2/pic"
// gives "", while "A.PNG" gives ".png".
std::string LowerExtension(const std::string& FileName) {
    const size_t slash = FileName.find_last_of("/\\");
    const size_t dot = FileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string e = FileName.substr(dot);
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

} // namespace

void TBitmapAccess::FromRaw(TBitmap& B, const TRawImage& Raw) {
    const TPixelFormat f = FormatOfBits(Raw.BitsPerPixel);
    if (Raw.Width < 0 || Raw.Height < 0) throw EInvalidGraphic("Bitmap image is not valid");
    // All work goes into tmp, so a failed check or copy leaves B as it was.
    TBitmap tmp(Raw.Width, Raw.Height, f);
    // Bytes of pixel data per row, rounded up. Example: width 10 at pf4bit gives (40 + 7) / 8 = 5.
    const size_t rowBytes = (static_cast<size_t>(Raw.Width) * BitsPerPixel(f) + 7) / 8;
    // Each row needs Stride bytes, except the last, which needs only rowBytes. With Height 3,
    // Stride 8 and rowBytes 5, at least 21 bytes are required.
    if (Raw.Height > 0 && (Raw.Stride < 0 || static_cast<size_t>(Raw.Stride) < rowBytes ||
                           Raw.Pixels.size() < static_cast<size_t>(Raw.Stride) * (Raw.Height - 1) + rowBytes))
        throw EInvalidGraphic("Bitmap image is not valid");
    for (int y = 0; y < Raw.Height; ++y)
        std::memcpy(tmp.GetScanLine(y), Raw.Pixels.data() + static_cast<size_t>(y) * Raw.Stride, rowBytes);
    // A palette format always gets 2^bpp entries (16 for pf4bit). Entries missing from the decoded
    // palette stay black, extra ones are dropped, and the high byte is masked off.
    if (IsPaletteFormat(f)) {
        std::vector<TColor> pal(static_cast<size_t>(1) << BitsPerPixel(f), clBlack);
        for (size_t i = 0; i < pal.size() && i < Raw.Palette.size(); ++i)
            pal[i] = static_cast<TColor>(Raw.Palette[i] & 0xFFFFFF);
        tmp.FPalette = std::move(pal);
    }
    // The fields are moved into B only after every check and copy has succeeded.
    B.FWidth = tmp.FWidth, B.FHeight = tmp.FHeight, B.FStride = tmp.FStride, B.FFormat = tmp.FFormat;
    B.FPalette = std::move(tmp.FPalette);
    B.FBits = std::move(tmp.FBits);
}

TRawImage TBitmapAccess::ToRaw(const TBitmap& B, TImageFileFormat Target) {
    // 16-bit (and, for PNG, 15-bit) pixels go out as 24-bit colour.
    if (B.FFormat == pf16bit || (B.FFormat == pf15bit && Target == iffPNG)) {
        TBitmap c;
        c.Assign(&B);
        c.SetPixelFormat(pf24bit);
        return ToRaw(c, Target);
    }
    TRawImage r;
    r.Width = B.FWidth;
    r.Height = B.FHeight;
    r.BitsPerPixel = B.FFormat == pf15bit ? 15 : BitsPerPixel(B.FFormat);
    for (TColor c : B.FPalette) r.Palette.push_back(static_cast<uint32_t>(c));
    r.Stride = B.FStride;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(B.FBits.data());
    // Copies whole strides, row padding included, matching r.Stride.
    r.Pixels.assign(bytes, bytes + static_cast<size_t>(B.FStride) * B.FHeight);
    return r;
}

void TBitmap::LoadFromMemory(const void* Data, size_t Size) {
    const uint8_t* p = static_cast<const uint8_t*>(Data);
    // A null pointer is treated as zero bytes, whatever Size says.
    if (p == nullptr) Size = 0;
    TRawImage raw;
    switch (DetectImageKind(p, Size)) {
    case TImageKind::BMP: raw = DecodeBMP(p, Size); break;
    case TImageKind::PNG: raw = DecodePNG(p, Size); break;
    // Only JPEG decoding reports progress: psStarting at 0, running percentages clamped to 0..100,
    // then psEnding at 100.
    case TImageKind::JPEG: {
        const TRect none{};
        if (OnProgress) OnProgress(this, psStarting, 0, false, none, "");
        raw = DecodeJPEG(p, Size, [&](int Percent) {
            if (OnProgress)
                OnProgress(this, psRunning, static_cast<uint8_t>(std::clamp(Percent, 0, 100)), false, none,
                           "");
        });
        if (OnProgress) OnProgress(this, psEnding, 100, false, none, "");
        break;
    }
    default: throw EInvalidGraphic("Bitmap image is not valid");
    }
    // Changed fires only after a successful decode and copy.
    TBitmapAccess::FromRaw(*this, raw);
    Changed();
}

void TBitmap::LoadFromStream(TStream* Stream) {
    if (Stream == nullptr) throw EInvalidArgument("Stream is nil");
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    // Reads 64 KiB chunks from the current position until Read returns 0 or less, then decodes
    // everything read.
    for (int n; (n = Stream->Read(chunk, sizeof chunk)) > 0;) data.insert(data.end(), chunk, chunk + n);
    LoadFromMemory(data.data(), data.size());
}

void TBitmap::LoadFromFile(const std::string& FileName) {
    TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
    // Only decode errors get the file name appended; errors from opening the file pass through
    // unchanged.
    try {
        LoadFromStream(&f);
    } catch (const EInvalidGraphic& e) {
        // The decoder's message, naming the file it came from.
        throw EInvalidGraphic(std::string(e.Message()) + ": \"" + FileName + "\"");
    }
}

void TBitmap::SaveToStream(TStream* Stream, TImageFileFormat Format) const {
    if (Stream == nullptr) throw EInvalidArgument("Stream is nil");
    const std::vector<uint8_t> data = SaveToMemory(Format);
    // WriteBuffer takes an int count, so the data goes out in pieces of at most 2^30 bytes.
    for (size_t done = 0; done < data.size();) {
        const int n = static_cast<int>(std::min<size_t>(data.size() - done, 1 << 30));
        Stream->WriteBuffer(data.data() + done, n);
        done += static_cast<size_t>(n);
    }
}

std::vector<uint8_t> TBitmap::SaveToMemory(TImageFileFormat Format) const {
    const TRawImage raw = TBitmapAccess::ToRaw(*this, Format);
    return Format == iffPNG ? EncodePNG(raw) : EncodeBMP(raw);
}

// ".png" selects PNG, the JPEG extensions are rejected, and any other or missing extension writes
// BMP. Encoding finishes before the file is created, so a failure there leaves an existing file
// untouched.
void TBitmap::SaveToFile(const std::string& FileName) const {
    const std::string ext = LowerExtension(FileName);
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe")
        throw EInvalidGraphic("JPEG images cannot be written");
    const std::vector<uint8_t> data = SaveToMemory(ext == ".png" ? iffPNG : iffBMP);
    TFileStream f(FileName, fmCreate);
    f.WriteBuffer(data.data(), static_cast<int>(data.size()));
}

} // namespace qyx
