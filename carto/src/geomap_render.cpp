// TGeoMap: rendering. The picture is composed in the internal image (background, map from the cache
// or stretched from the map image, graticule and markers, landmarks, frame) and copied to the
// control in one step.
#include <algorithm>
#include <cmath>

#include <qyx/QYX_qyxbase.h>
#include <qyx/platform/Canvas.h>

#include "geomap_internal.h"

namespace qyx {

using geomap::SafeRound;

namespace {

/// The frame colours passed to DrawFrame.
constexpr TColor FrameDark = 0x000000;
constexpr TColor FrameShadow = 0x808080;
constexpr TColor FrameLit = 0xFFFFFF;

} // namespace

void TGeoMap::Paint() {
    if (FSuppressPaint) return;
    const int w = GetWidth(), h = GetHeight();
    if (FImage->GetWidth() < w || FImage->GetHeight() < h)
        FImage->SetSize(std::max(FImage->GetWidth(), w), std::max(FImage->GetHeight(), h));
    TCanvas* C = FImage->GetCanvas();
    C->GetPen()->SetStyle(psSolid);
    C->GetPen()->SetMode(pmCopy);
    C->SetCopyMode(cmSrcCopy);
    auto FillBackground = [&] {
        C->GetBrush()->SetStyle(bsSolid);
        C->GetBrush()->SetColor(FColorBackGnd);
        C->GetPen()->SetColor(FColorBackGnd);
        C->FillRect(TRect{0, 0, w, h});
    };
    if (IsDesigning() || FMapImgName.empty()) {
        FillBackground();
        C->SetFont(GetFont());
        C->GetFont()->SetColor(FColorFrame);
        C->TextOut(10, 10, FEmptyMsg);
    } else if (GetVisible()) {
        FillBackground();
        RenderMap(C, w, h);
        DrawOverlays(C, w, h);
    }
    DrawFrame(C, FFrameStyle, 0, 0, w - 1, h - 1, FrameLit, 0xC0C0C0, FrameShadow, FrameDark, 0x000000);
    TCanvas* Screen = GetCanvas();
    Screen->SetCopyMode(cmSrcCopy);
    Screen->CopyRect(TRect{0, 0, w, h}, C, TRect{0, 0, w, h});
}

void TGeoMap::RenderMap(TCanvas* C, int Width, int Height) {
    const TStretchMode Mode = FAntiAlias ? smHalftone : smColorOnColor;
    // The whole map scaled once for a magnification below the limit; panning then only copies.
    if ((FCacheMag != FMag || FCacheAntiAlias != FAntiAlias) && FMag < FCacheMagLimit) {
        FCache->SetSize(SafeRound(FW * FMag), SafeRound(FH * FMag));
        TCanvas* K = FCache->GetCanvas();
        K->SetCopyMode(cmSrcCopy);
        K->SetStretchMode(Mode);
        K->StretchDraw(TRect{0, 0, FCache->GetWidth(), FCache->GetHeight()}, FMapImage.get());
        FCacheMag = FMag;
        FCacheAntiAlias = FAntiAlias;
        ++FCacheBuilds;
    }
    // The cache serves only below the limit: one made before the limit was lowered is not used.
    if (FCacheMag != FMag || !(FMag < FCacheMagLimit)) {
        const TRect Src{FTopLeft.x, FTopLeft.y, SafeRound(Width / FMag + FTopLeft.x),
                        SafeRound(Height / FMag + FTopLeft.y)};
        if (Src.Right <= Src.Left || Src.Bottom <= Src.Top) return; // less than one map pixel in view
        C->SetStretchMode(Mode);
        C->CopyRect(TRect{0, 0, Width, Height}, FMapImage->GetCanvas(), Src);
    } else {
        const int x = SafeRound(FMag * FTopLeft.x), y = SafeRound(FMag * FTopLeft.y);
        C->CopyRect(TRect{0, 0, Width, Height}, FCache->GetCanvas(), TRect{x, y, x + Width, y + Height});
    }
}

void TGeoMap::DrawOverlays(TCanvas* C, int Width, int Height) {
    DrawGraticule(C);
    DrawLandMarks(C, Width, Height);
}

void TGeoMap::RenderView(TCanvas* C, int Width, int Height, TPoint TopLeft, double Mag) {
    // The drawing routines work in the control's view; it is swapped for the output's meanwhile.
    struct TViewSwap {
        TGeoMap& M;
        TPoint TL;
        double Mag;
        ~TViewSwap() {
            M.FTopLeft = TL;
            M.FMag = Mag;
            M.FViewW = M.FViewH = -1;
        }
    } Restore{*this, FTopLeft, FMag};
    FTopLeft = TopLeft;
    FMag = Mag;
    FViewW = Width;
    FViewH = Height;
    C->GetPen()->SetStyle(psSolid);
    C->GetPen()->SetMode(pmCopy);
    C->SetCopyMode(cmSrcCopy);
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(FColorBackGnd);
    C->FillRect(TRect{0, 0, Width, Height});
    if (FMapImgName.empty()) return;
    const TRect Src{TopLeft.x, TopLeft.y, SafeRound(Width / Mag + TopLeft.x), SafeRound(Height / Mag + TopLeft.y)};
    if (Src.Right > Src.Left && Src.Bottom > Src.Top) {
        C->SetStretchMode(FAntiAlias ? smHalftone : smColorOnColor);
        C->CopyRect(TRect{0, 0, Width, Height}, FMapImage->GetCanvas(), Src);
    }
    DrawOverlays(C, Width, Height);
}

} // namespace qyx
