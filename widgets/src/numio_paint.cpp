// TNumIO2: painting - labels, the framed text box in normal or warning colours, text, caret and
// selection, composed off-screen - and the mapping between character positions and x coordinates.
#include <qyx/QYX_NumIO.h>
#include <qyx/qyxbase/FrameRings.h>

#include <algorithm>

#include <qyx/platform/Bitmap.h>

namespace qyx {

namespace {

constexpr TColor Grey = 0x808080;
constexpr TColor DisabledBox = 0xC0C0C0;

// x of a label of width Tw: left of the box (Left) or right of it (Right), by its alignment; Shift 1
// gives the place of the white copy that engraves a disabled label.
int LeftLabelX(TAlignment A, int L, int Tw, int Shift) {
    return A == taLeftJustify ? 7 + Shift : A == taRightJustify ? L - Tw - 5 + Shift : (L - Tw) / 2 + Shift;
}
int RightLabelX(TAlignment A, int L, int B, int W, int Tw, int Shift) {
    return A == taLeftJustify    ? L + B + 7 + Shift
           : A == taRightJustify ? W - Tw - 6 + Shift
                                 : (W - L - B - Tw) / 2 + L + B + 1 + Shift;
}

void DrawLabel(TCanvas* C, bool Enabled, TColor Color, int X, int XEngraved, int Y, const std::string& Text) {
    if (Text.empty()) return;
    if (Enabled) {
        C->GetFont()->SetColor(Color);
        C->TextOut(X, Y, Text);
        return;
    }
    C->GetBrush()->SetStyle(bsClear);
    C->GetFont()->SetColor(clWhite);
    C->TextOut(XEngraved, Y + 1, Text);
    C->GetFont()->SetColor(Grey);
    C->TextOut(X, Y, Text);
    C->GetBrush()->SetStyle(bsSolid);
}

} // namespace

int TNumIO2::CharPosToXCoords(int Pos) {
    TCanvas* c = GetCanvas();
    c->SetFont(GetFont());
    const std::string& t = GetText();
    Pos = std::clamp(Pos, 0, static_cast<int>(t.size()));
    const int w = c->TextWidth(t), wi = c->TextWidth(t.substr(0, static_cast<size_t>(Pos)));
    const int L = FLeftSpace, B = FTextBoxWidth;
    switch (FAlignment) {
    case taLeftJustify: return wi + L + 4;
    case taRightJustify: return wi + L + B - w - 2;
    default: return wi + L + (B - w) / 2 + 2;
    }
}

int TNumIO2::XCoordsToCharPos(int X) {
    const std::string& t = GetText();
    if (t.empty()) return 0;
    TCanvas* c = GetCanvas();
    c->SetFont(GetFont());
    const int n = static_cast<int>(t.size()), w = c->TextWidth(t);
    const int a = std::max(w / n, 1); // the average character width
    const int L = FLeftSpace, B = FTextBoxWidth;
    int x = FAlignment == taLeftJustify    ? X - L - 3
            : FAlignment == taRightJustify ? X + w - L - B + 3
                                           : X - L - (B - w) / 2 - 1;
    x = std::clamp(x, 0, std::max(w, 0));
    return std::min((x + a / 2) / a, n);
}

void TNumIO2::Paint() {
    if (!GetVisible() && !IsDesigning()) return;
    TCanvas* cc = GetCanvas();
    cc->SetFont(GetFont());
    // 1. AutoSize: the height follows the font.
    if (FAutoSize) {
        const int h = cc->TextHeight("E0") + 6;
        if (h != GetHeight()) SetHeight(h);
    }
    const int W = GetWidth(), H = GetHeight(), L = FLeftSpace, B = FTextBoxWidth, q = H - 4;
    if (W <= 0 || H <= 0) return;
    const int y = (H - cc->TextHeight("(8g]}\xDC\xC4\xA7")) / 2;
    const std::string& text = GetText();

    // 2. The background.
    TBitmap frame(W, H);
    TCanvas* c = frame.GetCanvas();
    c->SetFont(GetFont());
    c->GetPen()->SetColor(FColorOutBG);
    c->GetBrush()->SetColor(FColorOutBG);
    c->Rectangle(0, 0, W, H);

    // 3, 4. The labels, engraved when disabled.
    if (!FLeftText.empty()) {
        const int lw = c->TextWidth(FLeftText);
        DrawLabel(c, FEnabled, FColorOutText, LeftLabelX(FLeftTextAlignment, L, lw, 0),
                  LeftLabelX(FLeftTextAlignment, L, lw, 1), y, FLeftText);
    }
    if (!FRightText.empty()) {
        const int rw = c->TextWidth(FRightText);
        DrawLabel(c, FEnabled, FColorOutText, RightLabelX(FRightTextAlignment, L, B, W, rw, 0),
                  RightLabelX(FRightTextAlignment, L, B, W, rw, 1), y, FRightText);
    }

    // 5. Box colours: shadow S, highlight Hl, dark D; warning colours while out of range.
    const TColor S = FColorScheme == csSystem ? clBtnShadow : Grey;
    const TColor Hl = FColorScheme == csSystem ? clBtnHighlight : clWhite;
    const TColor D = clBlack;
    const bool warn = OutOfRange();
    TColor pen = FFrameStyle == fsNone ? (FEnabled ? FColorBoxBG : DisabledBox) : S;
    TColor brush = FColorBoxBG;
    if (warn) {
        brush = FColorWarnBG;
        if (FFrameStyle == fsNone && FEnabled) pen = FColorWarnBG;
    }
    if (!FEnabled) brush = DisabledBox;
    c->GetPen()->SetColor(pen);
    c->GetBrush()->SetColor(brush);

    // 6. Box and frame.
    if (FFrameStyle == fsNone || FFrameStyle == fsSimple) {
        c->Rectangle(L, 0, L + B + 2, H);
    } else {
        TRect box{L, 0, L + B + 3, H};
        DrawFrameRings(c, box, FFrameStyle, flBox, {Hl, Hl, S, D});
        c->FillRect(box);
    }

    // 7. The text, clipped to the inside of the box.
    const int w = c->TextWidth(text);
    c->GetFont()->SetColor(!FEnabled ? Grey : warn ? FColorWarnText : FColorBoxText);
    const int x = FAlignment == taLeftJustify    ? L + 4
                  : FAlignment == taRightJustify ? L + B - w - 2
                                                 : L + (B - w) / 2 + 2;
    c->TextRect({L + 3, 2, L + B - 1, q + 1}, x, y, text);

    // 8. The caret.
    const int caret = std::clamp(FCaretPos, 0, static_cast<int>(text.size()));
    const int wc = c->TextWidth(text.substr(0, static_cast<size_t>(caret)));
    const int s = FAlignment == taLeftJustify    ? wc + 3
                  : FAlignment == taRightJustify ? B + wc - w - 3
                                                 : wc + (B - w) / 2 + 1;
    if (FCaretVisible && s > 0 && s < B) {
        c->GetPen()->SetColor(clBlack);
        c->MoveTo(L + s, 3);
        c->LineTo(L + s, H - 3);
    }

    // 9. The selection, inverted, hidden without the focus when HideSelection is on.
    if (FSelBegin < FSelEnd && (Focused() || !FHideSelection)) {
        const int x1 = std::clamp(CharPosToXCoords(FSelBegin), L, L + B);
        const int x2 = std::clamp(CharPosToXCoords(FSelEnd), L, L + B);
        c->InvertRect({x1, 3, x2, H - 3});
    }

    // 10. Onto the control in one step.
    cc->SetCopyMode(cmSrcCopy);
    cc->Draw(0, 0, &frame);
}

} // namespace qyx
