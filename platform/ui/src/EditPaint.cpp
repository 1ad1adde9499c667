// TCustomEdit: measuring the text (per-character advances of the font; the text engine adds integer
// advances without kerning, so sums of them are exact) and painting the frame, the visible part of
// the visible lines, the selection and the caret.
#include "EditEngine.h"
#include "UiInternal.h"

#include <qyx/platform/Bevel.h>
#include <qyx/platform/Edit.h>

namespace qyx {

// Measures the font once and caches the result until FMeasured is cleared. It uses a 1x1 scratch
// bitmap's canvas, so measuring needs no window handle. The advance is stored for every one of the
// 256 byte values. Line height comes from "Wg", which reaches both above and below the baseline.
// It is kept at least 1 so that VisibleLines and PosAt never divide by zero.
void TCustomEdit::MeasureFont() const {
    if (FMeasured) return;
    TBitmap scratch(1, 1);
    TCanvas* c = scratch.GetCanvas();
    c->SetFont(GetFont());
    for (int i = 0; i < 256; ++i) FAdvance[i] = c->TextWidth(std::string(1, static_cast<char>(i)));
    FLineHeight = std::max(1, c->TextHeight("Wg"));
    FMeasured = true;
}

// In a single-line edit with a password character, every byte measures as that character, matching
// what DisplayLine draws. Caret and selection positions therefore line up with the mask rather
// than the hidden text.
int TCustomEdit::Advance(unsigned char C) const {
    MeasureFont();
    return FAdvance[FPasswordChar != 0 && !FEngine->MultiLine ? static_cast<unsigned char>(FPasswordChar) : C];
}

int TCustomEdit::LineHeight() const {
    MeasureFont();
    return FLineHeight;
}

// The text area is inset by the frame width plus one pixel on each side. The max keeps the right
// and bottom edges from falling before the left and top, so a control too small for its frame gets
// an empty rectangle instead of an inverted one.
TRect TCustomEdit::GetTextRect() const {
    const int f = FrameWidth() + 1;
    return {f, f, std::max(f, GetClientWidth() - f), std::max(f, GetClientHeight() - f)};
}

// At least 1, even when the text area is shorter than one line, so page scrolling always moves.
int TCustomEdit::VisibleLines() const {
    return std::max(1, GetTextRect().Height() / LineHeight());
}

// A single-line edit centres its line vertically: text height 20 and line height 14 give an offset
// of 3. A multi-line edit starts at the top and shifts every line by FTopLine rows.
int TCustomEdit::LineTop(int Line) const {
    const TRect t = GetTextRect();
    const int centre = FEngine->MultiLine ? 0 : std::max(0, (t.Height() - LineHeight()) / 2);
    return t.Top + centre + (Line - FTopLine) * LineHeight();
}

// Sums character advances from the line start. Line and column are clamped, so a column past the
// end gives the full line width.
int TCustomEdit::XOf(int Line, int Col) const {
    const std::string& l = FEngine->Line(std::clamp(Line, 0, FEngine->LineCount() - 1));
    Col = std::clamp(Col, 0, static_cast<int>(l.size()));
    int x = 0;
    for (int i = 0; i < Col; ++i) x += Advance(static_cast<unsigned char>(l[static_cast<size_t>(i)]));
    return x;
}

// Walks every character of every line on each call.
int TCustomEdit::MaxLineWidth() const {
    int w = 0;
    for (int i = 0; i < FEngine->LineCount(); ++i) w = std::max(w, XOf(i, static_cast<int>(FEngine->Line(i).size())));
    return w;
}

// The line uses floor division so points above the top line land on earlier lines: dy = -1 with lh
// = 14 gives (-1-13)/14 = -1. The column is placed before the first character whose midpoint lies
// right of x. With advance 7 the midpoint is (7+1)/2 = 4, so x = 3 gives column 0 and x = 4 gives
// column 1.
TTextPos TCustomEdit::PosAt(int X, int Y) const {
    const TRect t = GetTextRect();
    const int lh = LineHeight();
    const int dy = Y - LineTop(FTopLine);
    const int line = std::clamp(FTopLine + (dy < 0 ? (dy - lh + 1) / lh : dy / lh), 0, FEngine->LineCount() - 1);
    const std::string& l = FEngine->Line(line);
    const int x = X - t.Left + FScrollX;
    int acc = 0, col = 0;
    for (; col < static_cast<int>(l.size()); ++col) {
        const int a = Advance(static_cast<unsigned char>(l[static_cast<size_t>(col)]));
        if (x < acc + (a + 1) / 2) break;
        acc += a;
    }
    return {line, col};
}

// The returned reference may point into Buffer, so Buffer must outlive its use.
const std::string& TCustomEdit::DisplayLine(int Line, std::string& Buffer) const {
    const std::string& l = FEngine->Line(Line);
    if (FPasswordChar == 0 || FEngine->MultiLine) return l;
    Buffer.assign(l.size(), FPasswordChar);
    return Buffer;
}

void TCustomEdit::Paint() {
    TCanvas* c = GetCanvas();
    const TRect clip = c->GetClipRect();
    TRect inner = GetClientRect();
    if (FBorderStyle != bsNone) DrawEdge(c, inner, ekSunken);
    TColor back = GetColor();
    TColor textColor = GetEnabled() ? GetFont()->GetColor() : clGrayText;
    PaintColors(back, textColor);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(back);
    c->FillRect(Intersect(inner, clip));

    c->SetFont(GetFont());
    const TRect t = GetTextRect();
    const int lh = LineHeight();
    // The selection is drawn while focused, or always when FHideSelection is off.
    const bool showSel = FEngine->HasSelection() && (Focused() || !FHideSelection);
    const TTextPos sb = FEngine->SelBegin(), se = FEngine->SelEnd();
    // Includes one line past the visible count, so a partly shown bottom line is painted.
    const int last = std::min(FEngine->LineCount() - 1, FTopLine + VisibleLines());
    std::string buffer;
    for (int line = FTopLine; line <= last; ++line) {
        const int y = LineTop(line);
        const TRect lineRect = Intersect({t.Left, y, t.Right, y + lh}, t);
        // Lines outside the current clip rectangle are skipped entirely.
        if (Intersect(lineRect, clip).IsEmpty()) continue;
        // Only the characters that show: from the first one reaching into the area to the last.
        const std::string& text = DisplayLine(line, buffer);
        const int n = static_cast<int>(text.size());
        int first = 0, x0 = 0;
        // Skips characters whose right edge is at or before FScrollX; x0 ends as the pixel start
        // of the first shown character.
        while (first < n && x0 + Advance(static_cast<unsigned char>(text[static_cast<size_t>(first)])) <= FScrollX)
            x0 += Advance(static_cast<unsigned char>(text[static_cast<size_t>(first++)]));
        int end = first, x1 = x0;
        // Takes characters until their summed width passes the right edge of the area, so a partly
        // visible last character is included.
        while (end < n && x1 < FScrollX + t.Width())
            x1 += Advance(static_cast<unsigned char>(text[static_cast<size_t>(end++)]));
        const std::string shown = text.substr(static_cast<size_t>(first), static_cast<size_t>(end - first));
        const int tx = t.Left + x0 - FScrollX;
        c->GetBrush()->SetColor(back);
        c->GetFont()->SetColor(textColor);
        c->TextRect(lineRect, tx, y, shown);
        if (showSel && line >= sb.Line && line <= se.Line) {
            const int from = line == sb.Line ? sb.Col : 0, to = line == se.Line ? se.Col : n;
            // A selected line break shows as a small selected area after the line.
            const int extra = line < se.Line ? Advance(' ') : 0;
            // The selection is painted by drawing the same text again in highlight colours,
            // clipped to the selected span. Glyphs cut by the selection edge therefore show in two
            // colours.
            const TRect sel = Intersect(
                {t.Left + XOf(line, from) - FScrollX, y, t.Left + XOf(line, to) + extra - FScrollX, y + lh}, lineRect);
            if (!sel.IsEmpty()) {
                c->GetBrush()->SetColor(clHighlight);
                c->GetFont()->SetColor(clHighlightText);
                c->TextRect(sel, tx, y, shown);
            }
        }
    }
    // The caret is a filled rectangle in the font colour, drawn after the text so it stays on top.
    if (GetCaretShown()) {
        c->GetBrush()->SetColor(GetFont()->GetColor());
        c->FillRect(GetCaretRect());
    }
    PaintExtras();
}

} // namespace qyx
