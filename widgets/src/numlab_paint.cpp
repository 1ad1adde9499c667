// TNumLab: painting - captions, the framed value box and the number, composed off-screen and copied
// onto the control plainly or ANDed onto the parent when transparent.
#include <qyx/QYX_NumLab.h>
#include <qyx/qyxbase/FrameRings.h>

#include <qyx/platform/Bitmap.h>

namespace qyx {

namespace {

// x of a caption of width Tw in its area by its alignment; the margins keep captions clear of the box
// and of the control's edges.
int LeftCaptionX(TAlignment A, int Ls, int Tw) {
    return A == taLeftJustify ? 7 : A == taRightJustify ? Ls - Tw - 5 : (Ls - Tw) / 2;
}
int RightCaptionX(TAlignment A, int Ls, int Lw, int W, int Tw) {
    return A == taLeftJustify    ? Ls + Lw + 7
           : A == taRightJustify ? W - Tw - 6
                                 : (W - Ls - Lw - Tw) / 2 + Ls + Lw + 1;
}

} // namespace

void TNumLab::Paint() {
    if (!GetVisible() && !IsDesigning()) return;
    const int w = GetWidth(), h = GetHeight(), ls = FLeftSpace, lw = FLabelWidth;

    // 1. One baseline for every text, from a sample with ascenders and descenders.
    TCanvas* cc = GetCanvas();
    cc->SetFont(GetFont());
    const int y = (h - cc->TextHeight("(8g]}\xDC\xC4\xA7")) / 2;

    // 2. The background; white where the parent is to show through.
    TBitmap frame(w, h);
    TCanvas* c = frame.GetCanvas();
    c->SetFont(GetFont());
    const TColor outside = FTransparent ? clWhite : FColorOutBakG;
    c->GetPen()->SetColor(outside);
    c->GetBrush()->SetColor(outside);
    c->Rectangle(0, 0, w, h);

    // 3, 4. The captions.
    c->GetFont()->SetColor(FColorOutText);
    if (!FLeftText.empty())
        c->TextOut(LeftCaptionX(FLeftTextAlignment, ls, c->TextWidth(FLeftText)), y, FLeftText);
    if (!FRightText.empty())
        c->TextOut(RightCaptionX(FRightTextAlignment, ls, lw, w, c->TextWidth(FRightText)), y, FRightText);

    // 5. The value box with its frame: shadow S, highlight L, dark D.
    const TColor S = FColorShadow, L = FColorHilite, D = FColorDark;
    c->GetBrush()->SetColor(FColorLabBakG);
    const TFrameRings rings = FrameRings(FFrameStyle, flBox, {L, L, S, D});
    if (rings.Count > 0) {
        TRect box{ls, 0, ls + lw + 3, h};
        DrawBevelRings(c, box, rings.Rings());
        c->FillRect(box);
    } else {
        c->GetPen()->SetColor(FFrameStyle == fsSimple ? S : FColorLabBakG);
        c->Rectangle(ls, 0, ls + lw + 2, h);
    }

    // 6. The number, replaced by the overflow indicator when it is too wide (never the state text).
    if (!FEmpty) {
        std::string t = ValueText();
        if (OnBeforeDisplay) OnBeforeDisplay(this, t);
        int tw = c->TextWidth(t);
        if (tw > lw - 6 && FDisplayType != dtState) {
            t = FOverflowIndicator;
            tw = c->TextWidth(t);
        }
        c->GetFont()->SetColor(FColorLabText);
        const int x = FAlignment == taLeftJustify    ? ls + 4
                      : FAlignment == taRightJustify ? ls + lw - 2 - tw
                                                     : ls + 2 + (lw - tw) / 2;
        c->TextRect({ls + 3, 2, ls + lw - 1, h - 3}, x, y, t);
    }

    // 7. Onto the control. Transparent: the box's inside is whitened first, then everything ANDed
    // onto what lies below, so white areas let it show. Without a parent there is nothing below but
    // the control's own surface, which starts from white.
    if (FTransparent) {
        if (GetParent() == nullptr) {
            cc->GetBrush()->SetColor(clWhite);
            cc->FillRect({0, 0, w, h});
        }
        cc->GetPen()->SetColor(clWhite);
        cc->GetBrush()->SetColor(clWhite);
        cc->Rectangle(ls + 2, 2, ls + lw, h - 2);
        cc->SetCopyMode(cmSrcAnd);
        cc->Draw(0, 0, &frame);
        cc->SetCopyMode(cmSrcCopy);
    } else {
        cc->SetCopyMode(cmSrcCopy);
        cc->Draw(0, 0, &frame);
    }
}

} // namespace qyx
