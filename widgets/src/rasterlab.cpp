// TRasterLab: properties, character matrices, painting and scrolling.
#include <qyx/QYX_RasterLab.h>
#include <qyx/qyxbase/FrameRings.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <qyx/platform/Bitmap.h>
#include <qyx/platform/CodePage.h>
#include <qyx/platform/Timers.h>

namespace qyx {

// The control starts opaque at 400 by 68 pixels and keeps its position. The hidden window created
// here receives the scroll timer's messages and forwards WM_TIMER to DoTimer; the destructor frees
// it.
TRasterLab::TRasterLab(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(GetControlStyle() + TControlStyle{csOpaque});
    SetBounds(GetLeft(), GetTop(), 400, 68);
    FTimerWnd = AllocateHWnd([this](TMessage& M) {
        if (M.Msg == WM_TIMER) DoTimer();
    });
    FMatrix = BuiltInMatrix();
    SetText("Text");
    // CreateBitFont treats a font named "default", in any case, as the built-in matrix set just
    // above.
    GetFont()->SetName("default");
    GetFont()->SetSize(8);
    // From here on Changed repaints; while FBuilding is set it skips the repaint.
    FBuilding = false;
}

TRasterLab::~TRasterLab() {
    DeallocateHWnd(FTimerWnd);
}

// Every property change ends here: repaint.
void TRasterLab::Changed() {
    if (!FBuilding) Repaint();
}

// This is how many pixels the frame takes on each side: 1 for simple, lowered and raised frames, 2
// for embossed and engraved, 0 otherwise. AdjustAutoHeight and AdjustAutoCenter use it.
int TRasterLab::FrameWidth() const {
    switch (FFrameStyle) {
    case fsSimple:
    case fsLowered:
    case fsRaised: return 1;
    case fsEmbossed:
    case fsEngraved: return 2;
    default: return 0;
    }
}

void TRasterLab::SetDotSize(int Value) {
    // Dot size is kept between 1 and 32, so 40 stores 32. Auto height and centring are recomputed
    // before Changed, so the repaint uses the new layout.
    Value = std::clamp(Value, 1, 32);
    if (Value == FDotSize) return;
    FDotSize = Value;
    if (FAutoHeight) AdjustAutoHeight();
    if (FAutoCenter) AdjustAutoCenter();
    Changed();
}

void TRasterLab::SetDotSpacing(int Value) {
    Value = std::clamp(Value, 0, 3);
    if (Value == FDotSpacing) return;
    FDotSpacing = Value;
    if (FAutoHeight) AdjustAutoHeight();
    if (FAutoCenter) AdjustAutoCenter();
    Changed();
}

void TRasterLab::SetPosX(int Value) {
    if (Value == FPosX) return;
    FPosX = Value;
    Changed();
}

void TRasterLab::SetPosY(int Value) {
    if (Value == FPosY) return;
    FPosY = Value;
    Changed();
}

void TRasterLab::SetProportional(bool Value) {
    FProportional = Value;
    Changed();
}

void TRasterLab::SetCharBlockMode(TRDBlockMode Value) {
    FCharBlockMode = Value;
    Changed();
}

void TRasterLab::SetColorDotOn(TColor Value) {
    FColorDotOn = Value;
    Changed();
}

void TRasterLab::SetColorDotOff(TColor Value) {
    FColorDotOff = Value;
    Changed();
}

void TRasterLab::SetColorLabBakG(TColor Value) {
    FColorLabBakG = Value;
    Changed();
}

void TRasterLab::SetFrameStyle(TFrameStyle Value) {
    FFrameStyle = Value;
    Changed();
}

void TRasterLab::SetColorScheme(TColorScheme Value) {
    FColorScheme = Value;
    // Unchanged values are not skipped. csSystem takes the system button colours and any other
    // scheme fixed grey and white, while FColorDark keeps its value.
    FColorShadow = Value == csSystem ? clBtnShadow : TColor(0x808080);
    FColorHighlight = Value == csSystem ? clBtnHighlight : TColor(0xFFFFFF);
    Changed();
}

void TRasterLab::SetAutoHeight(bool Value) {
    FAutoHeight = Value;
    if (Value) AdjustAutoHeight();
    Changed();
}

void TRasterLab::SetAutoCenter(bool Value) {
    FAutoCenter = Value;
    // Switching on centres the text now; switching off puts it back at FPosX 1.
    if (Value)
        AdjustAutoCenter();
    else
        FPosX = 1;
    Changed();
}

void TRasterLab::TextChanged() {
    // New text has a new length, so a centred label recentres before repainting.
    if (FAutoCenter) AdjustAutoCenter();
    Changed();
}

void TRasterLab::FontChanged() {
    TGraphicControl::FontChanged();
    // The matrix is rebuilt first, because auto height depends on its row count and auto centring
    // on its glyph widths.
    CreateBitFont(GetFont(), FMatrix);
    if (FAutoHeight) AdjustAutoHeight();
    if (FAutoCenter) AdjustAutoCenter();
    Changed();
}

void TRasterLab::SetCharMatrix(const TRDCharMatrix& M) {
    FMatrix = M;
    Changed();
}

// ---- Scrolling -------------------------------------------------------------------------------------

void TRasterLab::UpdateTimer() {
    // Timer 1 is always stopped first, so a changed interval or a disabled scroll never leaves the
    // old timer running. It restarts only with a positive interval, a mode other than rdsmOff and
    // scrolling enabled; if SetTimer fails, EQYXRasterLabError is raised.
    KillTimer(FTimerWnd, 1);
    if (FScrollInterval > 0 && FScrollMode != rdsmOff && FScrollEnabled &&
        SetTimer(FTimerWnd, 1, static_cast<uint32_t>(FScrollInterval)) == 0)
        RaiseComponentError<EQYXRasterLabError>(this, "no timer available");
}

void TRasterLab::SetScrollMode(TRDScrollMode Value) {
    if (Value == FScrollMode) return;
    FScrollMode = Value;
    // At design time only the mode is stored: no timer starts and the offsets keep their values.
    if (IsDesigning()) return;
    FScrollEnabled = Value != rdsmOff;
    if (Value == rdsmOff) {
        FOffX = FOffY = 0;
        Changed();
    }
    UpdateTimer();
}

void TRasterLab::SetScrollInterval(int Value) {
    // Intervals below 10 are raised to 10, and the running timer is restarted with the new one.
    Value = std::max(Value, 10);
    if (Value == FScrollInterval) return;
    FScrollInterval = Value;
    UpdateTimer();
}

void TRasterLab::SetScrollIncrement(int Value) {
    // |INT_MIN| does not fit: the largest step serves.
    Value = Value == 0                                 ? 1
            : Value == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                       : std::abs(Value);
    // The stored step is always positive, so -5 gives 5 and 0 gives 1; the scroll mode decides the
    // direction.
    if (Value == FScrollIncrement) return;
    FScrollIncrement = Value;
    UpdateTimer();
}

void TRasterLab::SetScrollLoop(bool Value) {
    FScrollLoop = Value;
    Changed();
}

void TRasterLab::ScrollTimerEvent() {
    // Offsets move by the increment; with ScrollLoop the text restarts fully outside the opposite
    // edge once it has left the control. Without it the text moves on until it is out of sight and
    // then stays there, so the offsets cannot grow without bound.
    const int w = GetWidth(), h = GetHeight();
    // This is the text's height in pixels: 7 rows with DotSize 2 and DotSpacing 1 give 21.
    const int textH = FMatrix.NumRows * (FDotSize + FDotSpacing);
    const long long inc = FScrollIncrement;
    // The offset moves by Delta in 64-bit arithmetic and is clamped to ±2^30, so neither repeated
    // steps nor a huge increment can overflow int. When Gone is set and looping is on, the offset
    // jumps to Restart and the restart event fires.
    auto step = [&](int& Off, long long Delta, bool Gone, int Restart) {
        if (Gone) {
            if (!FScrollLoop) return;
            Off = Restart;
            DoScrLoopRestart();
            return;
        }
        Off = static_cast<int>(std::clamp<long long>(Off + Delta, -(1LL << 30), 1LL << 30));
    };
    switch (FScrollMode) {
    case rdsmOff:
        FScrollEnabled = false;
        FOffX = FOffY = 0;
        break;
    case rdsmRight:
        step(FOffX, inc, false, 0);
        // Once the offset passes the width, the text restarts at -FTextLength, wholly left of the
        // control. With width 400, increment 5 and text length 120, an offset of 398 becomes 403
        // and then -120.
        if (FOffX > w) step(FOffX, 0, true, -FTextLength);
        break;
    case rdsmLeft:
        step(FOffX, -inc, false, 0);
        if (FOffX < -FTextLength) step(FOffX, 0, true, w);
        break;
    case rdsmDown:
        step(FOffY, inc, false, 0);
        if (FOffY > h) step(FOffY, 0, true, -textH);
        break;
    case rdsmUp:
        step(FOffY, -inc, false, 0);
        if (FOffY < -textH) step(FOffY, 0, true, h);
        break;
    }
    if (!FScrollLoop) {
        // Out of sight: hold the offsets just beyond the edge.
        FOffX = std::clamp(FOffX, -FTextLength - 1, w + 1);
        FOffY = std::clamp(FOffY, -textH - 1, h + 1);
    }
    Changed();
}

void TRasterLab::DoTimer() {
    // The offsets move and the control repaints before OnScrollTimer runs, so the handler sees the
    // new position.
    ScrollTimerEvent();
    if (OnScrollTimer) OnScrollTimer(this);
}

void TRasterLab::DoScrLoopRestart() {
    if (OnScrollLoopRestart) OnScrollLoopRestart(this);
}

// ---- Matrices and sizes ----------------------------------------------------------------------------

void TRasterLab::CreateBitFont(const TFont* Font, TRDCharMatrix& M) {
    // A missing font, or one named "default" in any case, gives the built-in matrix instead of a
    // rasterised one.
    if (Font == nullptr || AnsiLowerCase(Font->GetName()) == "default") {
        M = BuiltInMatrix();
        return;
    }
    // The matrix is cleared first, so codes below 32, which are never rasterised, have no dots.
    M = TRDCharMatrix{};
    TBitmap b;
    // Each glyph is drawn at the top-left corner, and only its first 32 rows and 32 columns are
    // scanned; any dots beyond them are lost.
    b.SetSize(65, 65);
    TCanvas* c = b.GetCanvas();
    c->SetFont(Font);
    // Glyphs are found as the pixels that are not white, so they are written in black whatever the
    // font's colour.
    c->GetFont()->SetColor(clBlack);
    int maxWidth = 0, numRows = 0;
    for (int code = 32; code <= 255; ++code) {
        c->GetPen()->SetColor(clWhite);
        c->GetBrush()->SetColor(clWhite);
        c->GetBrush()->SetStyle(bsSolid);
        c->Rectangle(0, 0, 100, 100);
        c->GetBrush()->SetStyle(bsClear);
        c->TextOut(0, 0, std::string(1, static_cast<char>(code)));
        // Starting with first at 31 and last at 0 leaves a glyph without dots with its last column
        // before its first. PaintChar and CalcTextBitLength read that as zero width.
        int first = 31, last = 0;
        for (int r = 0; r < 32; ++r) {
            uint32_t bits = 0;
            for (int col = 0; col < 32; ++col)
                if (ColorToRGB(c->GetPixels(col, r)) != 0xFFFFFF) {
                    bits |= uint32_t(1) << col;
                    first = std::min(first, col);
                    last = std::max(last, col);
                }
            M.Bits[code][r] = bits;
            // NumRows ends as one more than the lowest row holding a dot in any glyph.
            if (bits != 0) numRows = std::max(numRows, r + 1);
        }
        M.FirstCol[code] = static_cast<uint8_t>(first);
        M.LastCol[code] = static_cast<uint8_t>(last);
        maxWidth = std::max(maxWidth, last - first + 1);
    }
    M.MaxWidth = maxWidth;
    M.NumRows = numRows;
    // The space gets columns 0 to MaxWidth / 2, whatever it rasterised to, so MaxWidth 9 gives 5
    // columns.
    M.FirstCol[32] = 0;
    M.LastCol[32] = static_cast<uint8_t>(maxWidth / 2);
}

int TRasterLab::CalcTextBitLength(const std::string& Text) const {
    // h is the pitch of one dot column. Each character costs its own columns plus one gap column
    // in proportional mode, or MaxWidth plus one in fixed pitch, which matches PaintString's
    // advance. With h 3, a 5-column glyph costs 18, and the sum is capped at INT_MAX.
    const int h = FDotSize + FDotSpacing;
    long long sum = 0;
    for (char ch : Text) {
        const auto c = static_cast<uint8_t>(ch);
        const int cols = std::max(FMatrix.LastCol[c] - FMatrix.FirstCol[c] + 1, 0);
        sum += FProportional ? (cols + 1) * h : (FMatrix.MaxWidth + 1) * h;
    }
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

void TRasterLab::AdjustAutoHeight() {
    // The height is the frame plus the text's rows: FrameWidth 2, DotSize 2, DotSpacing 1 and 7
    // rows give 23.
    SetHeight(FrameWidth() + (FDotSize + FDotSpacing) * FMatrix.NumRows);
}

void TRasterLab::AdjustAutoCenter() {
    // This is the left edge that centres the text: width 400, text 120 and FrameWidth 1 give 140 +
    // 1 + 1 = 142. Text wider than the control gives a smaller, possibly negative, position.
    FPosX = (GetWidth() - CalcTextBitLength(GetText())) / 2 + FrameWidth() + 1;
}

// ---- Painting --------------------------------------------------------------------------------------

int TRasterLab::PaintChar(TCanvas* Canvas, const TRDCharMatrix& M, int X, int Y, char Ch, int DotSize,
                          int DotSpacing, TColor ColorOn, TColor, TColor, bool FixedPitch) {
    // Proportional pitch draws the glyph's own columns, FirstCol to LastCol; fixed pitch draws
    // columns 0 to MaxWidth - 1 for every code. Column j lands at X + (j - a) * h, and only dots
    // that are on get drawn. The method returns the width taken, (b - a + 1) * h.
    const int h = DotSize + DotSpacing;
    const auto c = static_cast<uint8_t>(Ch);
    const int a = FixedPitch ? 0 : M.FirstCol[c];
    // A code without dots in a rasterised font has its last column before its first: no width.
    const int b = std::max(FixedPitch ? M.MaxWidth - 1 : M.LastCol[c], a - 1);
    Canvas->GetPen()->SetColor(ColorOn);
    Canvas->GetBrush()->SetColor(ColorOn);
    Canvas->GetBrush()->SetStyle(bsSolid);
    // Rows and columns are limited to the 32 by 32 bits that CreateBitFont fills per glyph,
    // whatever NumRows and the column bounds hold.
    const int rows = std::clamp(M.NumRows, 0, 32);
    for (int r = 0; r < rows; ++r) {
        const uint32_t bits = M.Bits[c][r];
        if (bits == 0) continue;
        for (int j = std::max(a, 0); j <= std::min(b, 31); ++j) {
            if ((bits >> j & 1) == 0) continue;
            const int x = X + (j - a) * h, y = Y + r * h;
            // A single-pixel dot is set directly; larger dots are squares DotSize wide, filled and
            // outlined in the on colour.
            if (DotSize == 1)
                Canvas->SetPixels(x, y, ColorOn);
            else
                Canvas->Rectangle(x, y, x + DotSize, y + DotSize);
        }
    }
    return (b - a + 1) * h;
}

void TRasterLab::PaintString(TCanvas* Canvas, const TRDCharMatrix& M, int X, int Y, const std::string& Text,
                             int DotSize, int DotSpacing, TColor ColorOn, TColor ColorOff, TColor ColorBkg,
                             TRDBlockMode BlockMode, bool Proportional, int& Length) {
    const int h = DotSize + DotSpacing;
    const int height = GetHeight();
    int x = X;
    // In block mode, a background-coloured bar of the control's full height fills the gap column
    // just left of x. It is drawn before the first character and after each one.
    auto gapBar = [&] {
        Canvas->GetPen()->SetColor(ColorBkg);
        Canvas->GetBrush()->SetColor(ColorBkg);
        Canvas->GetBrush()->SetStyle(bsSolid);
        Canvas->Rectangle(x - h, 0, x - 1, height);
    };
    if (BlockMode == rdbmOn) gapBar();
    for (char ch : Text) {
        const int w =
            PaintChar(Canvas, M, x, Y, ch, DotSize, DotSpacing, ColorOn, ColorOff, ColorBkg, !Proportional);
        x += Proportional ? w + h : (M.MaxWidth + 1) * h;
        if (BlockMode == rdbmOn) gapBar();
    }
    // This is the span painted, which Paint stores in FTextLength and ScrollTimerEvent uses as the
    // text's width. Two fixed-pitch characters with MaxWidth 5 and pitch 3 give 36 + 1 = 37.
    Length = x - X + 1;
}

void TRasterLab::Paint() {
    if (!GetVisible() && !IsDesigning()) return;
    const int w = GetWidth(), hgt = GetHeight();
    // A zero or negative size draws nothing, and FTextLength keeps its last value.
    if (w <= 0 || hgt <= 0) return;
    const int h = FDotSize + FDotSpacing;
    TBitmap b;
    b.SetSize(w, hgt);
    TCanvas* c = b.GetCanvas();
    c->SetFont(GetFont());
    c->GetPen()->SetStyle(psSolid);
    c->GetPen()->SetMode(pmCopy);
    c->GetBrush()->SetStyle(bsSolid);

    // In block mode the whole area takes the off colour and the gap lines below take the label
    // background, so unlit dots show as a grid. Otherwise the area is plain label background.
    const TColor back = FCharBlockMode != rdbmOff ? FColorDotOff : FColorLabBakG;
    c->GetPen()->SetColor(back);
    c->GetBrush()->SetColor(back);
    // With a frame, a one-pixel border is left free for the frame drawn at the end.
    if (FFrameStyle == fsNone)
        c->Rectangle(0, 0, w, hgt);
    else
        c->Rectangle(1, 1, w - 1, hgt - 1);

    if (FCharBlockMode != rdbmOff && FDotSpacing > 0) {
        // The gaps between dots, moving with the text.
        c->GetPen()->SetColor(FColorLabBakG);
        c->GetBrush()->SetColor(FColorLabBakG);
        // The gap lines take their phase from the text origin modulo the pitch, so they fall
        // between dot columns. Pitch 3, spacing 1, DotSize 2 and origin x 10 give x0 1 and lines
        // at 0, 3, ..., 12, beside dots at 10-11 and 13-14.
        const int y0 = (FPosY + FOffY) % h, x0 = (FPosX + FOffX) % h;
        for (int band = 0; band <= hgt / h + 1; ++band)
            for (int i = 1; i <= FDotSpacing; ++i) {
                const int y = y0 + band * h - FDotSpacing - 1 + i;
                c->MoveTo(0, y);
                c->LineTo(w, y);
            }
        for (int band = 0; band <= w / h + 1; ++band)
            for (int i = 1; i <= FDotSpacing; ++i) {
                const int x = x0 + band * h - FDotSpacing - 1 + i;
                c->MoveTo(x, 0);
                c->LineTo(x, hgt);
            }
    }

    PaintString(c, FMatrix, FPosX + FOffX, FPosY + FOffY, GetText(), FDotSize, FDotSpacing, FColorDotOn,
                FColorDotOff, FColorLabBakG, FCharBlockMode, FProportional, FTextLength);

    // 5. The frame, over the content. The lowered frame's bottom edge starts one pixel further right
    // and the raised frame's reaches the bottom-left corner, unlike the other boxes' frames.
    const int bt = hgt - 1;
    if (FFrameStyle == fsSimple) {
        const TPoint outline[] = {{0, 0}, {w - 1, 0}, {w - 1, bt}, {0, bt}, {0, 0}};
        c->GetPen()->SetColor(FColorShadow);
        c->Polyline(outline);
    } else {
        // This pixel is saved before the rings are drawn, so the lowered frame can put it back.
        const TColor beside = c->GetPixels(1, bt);
        TRect r{0, 0, w, hgt};
        DrawFrameRings(c, r, FFrameStyle, flBox,
                       {FColorHighlight, FColorHighlight, FColorShadow, FColorDark});
        if (FFrameStyle == fsLowered) c->SetPixels(1, bt, beside);
        if (FFrameStyle == fsRaised) c->SetPixels(0, bt, FColorDark);
    }
    // The composed bitmap goes to the control in one draw.
    GetCanvas()->Draw(0, 0, &b);
}

void TRasterLab::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TRasterLab*>(Source);
    if (src == nullptr) {
        TGraphicControl::Assign(Source);
        return;
    }
    // Assigning a label to itself changes nothing.
    if (src == this) return;
    // The frame style, colours and scheme are copied field by field and the text through SetText,
    // followed by one repaint.
    FFrameStyle = src->FFrameStyle;
    FColorLabBakG = src->FColorLabBakG;
    FColorDotOn = src->FColorDotOn;
    FColorShadow = src->FColorShadow;
    FColorHighlight = src->FColorHighlight;
    FColorDark = src->FColorDark;
    FColorScheme = src->FColorScheme;
    SetText(src->GetText());
    Changed();
}

} // namespace qyx
