// TGeoMap: the picture to the clipboard, into bitmaps and onto the printer.
#include <algorithm>
#include <cmath>

#include <qyx/platform/Clipboard.h>
#include <qyx/platform/Printer.h>

#include "geomap_internal.h"

namespace qyx {

using geomap::SafeRound;

namespace {

/// The largest picture rendered for output (an A4 page at 600 dpi has 34.8 million pixels).
constexpr double MaxOutputPixels = 50e6;

} // namespace

void TGeoMap::CopyToClipboard() {
    // Only the interior, inset by 2 pixels, is copied from the internal image; a black frame is
    // then drawn one pixel inside the edge.
    const int w = GetWidth(), h = GetHeight();
    TBitmap B(w, h, pf24bit);
    TCanvas* C = B.GetCanvas();
    C->CopyRect(TRect{2, 2, w - 2, h - 2}, FImage->GetCanvas(), TRect{2, 2, w - 2, h - 2});
    C->GetPen()->SetColor(0x000000);
    C->MoveTo(1, 1);
    C->LineTo(w - 2, 1);
    C->LineTo(w - 2, h - 2);
    C->LineTo(1, h - 2);
    C->LineTo(1, 1);
    Clipboard()->Assign(&B);
}

void TGeoMap::CopyEntireMapToClipboard() {
    // The bitmap starts empty and CopyToBMP grows it to FW x FH. A map larger than MaxOutputPixels
    // leaves it empty.
    if (FMapImgName.empty() || FW < 1 || FH < 1) return;
    TBitmap B(0, 0, pf24bit);
    CopyToBMP(&B, TPoint{0, 0}, 1.0, 0, 0, FW, FH);
    Clipboard()->Assign(&B);
}

void TGeoMap::CopyToBMP(TBitmap* Bitmap, const TPoint& DestOrigin, double Scale, int SrcLeft, int SrcTop,
                        int SrcRight, int SrcBottom) {
    // Scale must be positive and finite; a NaN fails the first test.
    if (Bitmap == nullptr || !(Scale > 0) || !std::isfinite(Scale)) return;
    const double sw = static_cast<double>(SrcRight) - SrcLeft, sh = static_cast<double>(SrcBottom) - SrcTop;
    if (sw <= 0 || sh <= 0) return;
    // The output size is the source size times Scale, rounded. A source of 800 x 400 at Scale 0.5
    // gives 400 x 200.
    const double dw = std::nearbyint(sw * Scale), dh = std::nearbyint(sh * Scale);
    if (dw < 1 || dh < 1 || dw * dh > MaxOutputPixels) return;
    // This keeps the int sizes computed below from overflowing.
    if (DestOrigin.x + dw > 1e9 || DestOrigin.y + dh > 1e9) return;
    TBitmap Part(static_cast<int>(dw), static_cast<int>(dh), pf24bit);
    // RenderView draws the source rectangle's top-left at Scale into a temporary bitmap, restoring
    // the control's own view afterwards.
    RenderView(Part.GetCanvas(), Part.GetWidth(), Part.GetHeight(), TPoint{SrcLeft, SrcTop}, Scale);
    // The target only grows, never shrinks, so repeated calls with different origins can tile
    // parts into one bitmap.
    const int NeedW = std::max(Bitmap->GetWidth(), DestOrigin.x + Part.GetWidth());
    const int NeedH = std::max(Bitmap->GetHeight(), DestOrigin.y + Part.GetHeight());
    if (NeedW != Bitmap->GetWidth() || NeedH != Bitmap->GetHeight()) Bitmap->SetSize(NeedW, NeedH);
    Bitmap->GetCanvas()->SetCopyMode(cmSrcCopy);
    Bitmap->GetCanvas()->Draw(DestOrigin.x, DestOrigin.y, &Part);
}

void TGeoMap::CalcExtentsOfPrint(const TRect& Dest, int Border, int& PrintWidth, int& PrintHeight) const {
    // Border is taken off each side, and the result fits the control's aspect into what remains.
    // For Dest 1000 x 1000, Border 50 and a 500 x 400 control: the inner area is 900 x 900, and 1
    // is not above 1.25, so the print is 900 x 720.
    const double iw = std::max(0.0, static_cast<double>(Dest.Right) - Dest.Left - 2.0 * Border);
    const double ih = std::max(0.0, static_cast<double>(Dest.Bottom) - Dest.Top - 2.0 * Border);
    PrintWidth = PrintHeight = 0;
    if (iw < 1 || ih < 1 || GetWidth() < 1 || GetHeight() < 1) return;
    const double aspect = static_cast<double>(GetWidth()) / GetHeight();
    if (iw / ih > aspect) {
        PrintHeight = SafeRound(ih);
        PrintWidth = SafeRound(ih * aspect);
    } else {
        PrintWidth = SafeRound(iw);
        PrintHeight = SafeRound(iw / aspect);
    }
}

void TGeoMap::CopyToOpenPrinter(const TRect& Dest, int Border, int FrameWidth, int Flags) {
    int pw = 0, ph = 0;
    CalcExtentsOfPrint(Dest, Border, pw, ph);
    if (pw < 1 || ph < 1 || static_cast<double>(pw) * ph > MaxOutputPixels) return;
    // The picture is centred in the whole of Dest, which is the same as centring it in the area
    // inside the border.
    const int x = Dest.Left + (Dest.Right - Dest.Left - pw) / 2, y = Dest.Top + (Dest.Bottom - Dest.Top - ph) / 2;
    TBitmap Part(pw, ph, pf24bit);
    // Bit 0 of Flags skips landmarks for this render only; the flag is cleared on both the normal
    // and the exceptional way out.
    FSkipLandmarks = (Flags & 1) != 0;
    try {
        // The magnification is scaled so the control's view fills pw. A 500-wide control at FMag 2
        // printed 2000 wide renders at 8, showing the same map area as on screen.
        RenderView(Part.GetCanvas(), pw, ph, FTopLeft, FMag * pw / GetWidth());
    } catch (...) {
        FSkipLandmarks = false;
        throw;
    }
    FSkipLandmarks = false;
    TCanvas* P = Printer()->GetCanvas();
    P->SetCopyMode(cmSrcCopy);
    P->Draw(x, y, &Part);
    if (FrameWidth > 0) {
        P->GetPen()->SetColor(0x000000);
        P->GetPen()->SetStyle(psSolid);
        P->GetPen()->SetMode(pmCopy);
        P->GetPen()->SetWidth(1);
        P->GetBrush()->SetStyle(bsClear);
        // The frame is drawn as FrameWidth one-pixel rectangles growing outward from the picture,
        // capped at 1000.
        for (int k = 1; k <= std::min(FrameWidth, 1000); ++k) P->Rectangle(x - k, y - k, x + pw + k, y + ph + k);
        P->GetBrush()->SetStyle(bsSolid);
    }
}

void TGeoMap::CopyToOpenPrinter(int& X, int& Y, double WidthMM) {
    TPrinter* Pr = Printer();
    // The width is in printer pixels: WidthMM at the printer's resolution, or else the rest of the
    // page right of X. 100 mm at 600 dpi gives 2362.2, rounded to 2362. The height keeps the
    // control's aspect.
    double pw = WidthMM > 0 ? WidthMM / 25.4 * Pr->GetPixelsPerInch() : Pr->GetPageWidth() - X;
    if (!(pw >= 1) || GetWidth() < 1 || GetHeight() < 1) return;
    pw = std::min(pw, 1e6);
    const int w = SafeRound(pw), h = SafeRound(pw * GetHeight() / GetWidth());
    CopyToOpenPrinter(TRect{X, Y, X + w, Y + h}, 0, 0, 0);
    // X and Y move past the printed picture, so a caller can place the next item.
    X += w;
    Y += h;
}

void TGeoMap::CopyToOpenPrinter(const TPoint& Origin, int SrcLeft, int SrcTop, int SrcRight, int SrcBottom,
                                int Percent) {
    if (Percent < 1) return;
    TBitmap Part(0, 0, pf24bit);
    CopyToBMP(&Part, TPoint{0, 0}, Percent / 100.0, SrcLeft, SrcTop, SrcRight, SrcBottom);
    // An empty Part means CopyToBMP refused the scale or the size.
    if (Part.GetEmpty()) return;
    Printer()->GetCanvas()->SetCopyMode(cmSrcCopy);
    Printer()->GetCanvas()->Draw(Origin.x, Origin.y, &Part);
}

void TGeoMap::PrintIt(double Scale) {
    // Any Scale outside (0, 1] becomes 1, a full page.
    if (!(Scale > 0) || Scale > 1) Scale = 1;
    TPrinter* Pr = Printer();
    Pr->SetTitle(FMapImgName.empty() ? "Map" : FMapImgName);
    Pr->BeginDoc();
    try {
        const int pw = Pr->GetPageWidth(), ph = Pr->GetPageHeight();
        const int w = SafeRound(pw * Scale), h = SafeRound(ph * Scale);
        const int x = (pw - w) / 2, y = (ph - h) / 2;
        // The border is a twentieth of the smaller side, and the frame is one pixel wide.
        CopyToOpenPrinter(TRect{x, y, x + w, y + h}, std::min(w, h) / 20, 1, 0);
    } catch (...) {
        // The document is aborted and the exception passed on; EndDoc runs only on success.
        Pr->Abort();
        throw;
    }
    Pr->EndDoc();
}

} // namespace qyx
