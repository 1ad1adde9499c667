// TMeter's images: the background bitmap and the anchor cap with its transparency mask.
#include <qyx/QYX_Meter.h>

#include <qyx/platform/Bitmap.h>
#include <qyx/platform/FileSystem.h>

namespace qyx {

namespace {

// Whether the stored value of pixel X of a scan line is 0 (palette index 0, or black).
bool PixelIsZero(const uint8_t* Row, int X, TPixelFormat Format) {
    switch (Format) {
    case pf1bit: return (Row[X / 8] & (0x80 >> (X % 8))) == 0;
    case pf4bit: return ((X % 2 == 0 ? Row[X / 2] >> 4 : Row[X / 2]) & 0x0F) == 0;
    case pf8bit: return Row[X] == 0;
    case pf15bit:
    case pf16bit: return Row[2 * X] == 0 && Row[2 * X + 1] == 0;
    case pf24bit: return Row[3 * X] == 0 && Row[3 * X + 1] == 0 && Row[3 * X + 2] == 0;
    default: return Row[4 * X] == 0 && Row[4 * X + 1] == 0 && Row[4 * X + 2] == 0;
    }
}

} // namespace

void TMeter::SetBackGroundImg(const std::string& Value) {
    if (!FileExists(Value)) {
        FBackGroundImg.clear();
        Render();
        return;
    }
    // An unreadable file reaches the caller with the name kept and nothing rendered.
    FBackGroundImg = Value;
    FBkgImage->LoadFromFile(Value);
    Render();
}

void TMeter::SetAnchorImage(const std::string& Value) {
    if (FileExists(Value)) {
        FAnchorImage = Value;
        if (!LoadAnchor(Value)) FAnchorImage.clear();
    } else {
        FAnchorImage.clear();
    }
    Render();
}

bool TMeter::LoadAnchor(const std::string& FileName) {
    bool ok = true;
    try {
        FAnchorBmp->LoadFromFile(FileName);
    } catch (const Exception&) {
        ok = false;
    }
    BuildAnchorMask();
    return ok;
}

// The pixels of value 0 of the anchor image are transparent: the mask is white there and black
// elsewhere, so ANDing the mask and ORing the image keeps the picture under them. A palette image
// gets black as its entry 0, so that ORing those pixels changes nothing.
void TMeter::BuildAnchorMask() {
    const int w = FAnchorBmp->GetWidth(), h = FAnchorBmp->GetHeight();
    const TPixelFormat format = FAnchorBmp->GetPixelFormat();
    FAnchorMask->SetPixelFormat(pf32bit);
    FAnchorMask->SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = FAnchorBmp->GetScanLine(y);
        auto* dst = reinterpret_cast<uint32_t*>(FAnchorMask->GetScanLine(y));
        for (int x = 0; x < w; ++x) dst[x] = PixelIsZero(src, x, format) ? 0x00FFFFFFu : 0u;
    }
    if (!FAnchorBmp->GetPalette().empty()) FAnchorBmp->SetPalette({clBlack});
}

} // namespace qyx
