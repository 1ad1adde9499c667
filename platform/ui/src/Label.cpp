// TLabel: line breaking, automatic size and the picture.
#include <qyx/platform/Label.h>

#include "StdDraw.h"

#include <algorithm>

namespace qyx {

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 65, 17);
    // The label starts opaque; SetTransparent later includes or excludes csOpaque to match.
    SetControlStyle(GetControlStyle().Include(csOpaque));
}

TLabel::~TLabel() = default;

void TLabel::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Invalidate();
}

void TLabel::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    // Turning AutoSize off keeps the current bounds; only turning it on resizes.
    if (FAutoSize) AdjustBounds();
}

void TLabel::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    TControlStyle style = GetControlStyle();
    if (FTransparent)
        style.Exclude(csOpaque);
    else
        style.Include(csOpaque);
    SetControlStyle(style);
    Invalidate();
}

void TLabel::SetLayout(TTextLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    Invalidate();
}

void TLabel::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    // Wrapping changes the line count, so an auto-sized label is measured again before repainting.
    if (FAutoSize) AdjustBounds();
    Invalidate();
}

std::vector<std::string> TLabel::GetLines() const {
    // A throwaway 1x1 bitmap supplies a canvas for measuring with the label's font, so lines can
    // be computed without the label's own canvas.
    TBitmap probe(1, 1);
    TCanvas* c = probe.GetCanvas();
    c->SetFont(GetFont());
    const int width = GetClientWidth();
    std::vector<std::string> lines;
    const std::string& text = GetCaption();
    size_t start = 0;
    while (true) {
        // Each paragraph ends at a CR or LF, and a CR directly followed by LF counts as one break,
        // so "a\r\nb" gives two lines; a trailing break gives a final empty line.
        size_t end = text.find_first_of("\r\n", start);
        const std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!FWordWrap) {
            lines.push_back(para);
        } else {
            // Greedy: words joined while the line fits; a word that does not fit starts a new line.
            std::string line;
            bool first = true;
            size_t p = 0;
            // p runs up to para.size() inclusive so the word after the last space is handled; an
            // empty paragraph yields one empty line, and consecutive spaces give empty words that
            // keep the spacing.
            while (p <= para.size()) {
                size_t q = para.find(' ', p);
                if (q == std::string::npos) q = para.size();
                const std::string word = para.substr(p, q - p);
                const std::string joined = first ? word : line + " " + word;
                // The first word, and any word met while the line is still empty, is taken even
                // when too wide, so an over-long word stands alone on its line and is never split.
                if (first || line.empty() || c->TextWidth(joined) <= width) {
                    line = joined;
                } else {
                    lines.push_back(line);
                    line = word;
                }
                first = false;
                p = q + 1;
            }
            lines.push_back(line);
        }
        if (end == std::string::npos) break;
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

void TLabel::AdjustBounds() {
    const std::vector<std::string> lines = GetLines();
    TBitmap probe(1, 1);
    TCanvas* c = probe.GetCanvas();
    c->SetFont(GetFont());
    int w = 0;
    for (const std::string& l : lines) w = std::max(w, c->TextWidth(l));
    const int h = static_cast<int>(lines.size()) * c->TextHeight("Ag");
    // With word wrap the width stays and only the height follows the lines; without it the width
    // becomes the widest line's. Height is the line count times the height of "Ag": 3 lines of 13
    // pixels give 39.
    SetBounds(GetLeft(), GetTop(), FWordWrap ? GetWidth() : w, h);
}

void TLabel::TextChanged() {
    if (FAutoSize) AdjustBounds();
    TGraphicControl::TextChanged();
}

void TLabel::FontChanged() {
    if (FAutoSize) AdjustBounds();
    TGraphicControl::FontChanged();
}

void TLabel::Paint() {
    TCanvas* c = GetCanvas();
    const int w = GetClientWidth(), h = GetClientHeight();
    if (w <= 0 || h <= 0) return;
    if (!FTransparent) {
        c->GetBrush()->SetColor(GetColor());
        c->FillRect(GetClientRect());
    }
    c->SetFont(GetFont());
    const std::vector<std::string> lines = GetLines();
    const int lh = c->TextHeight("Ag");
    const int block = static_cast<int>(lines.size()) * lh;
    // The whole block is placed at once: with h 40 and two 13-pixel lines (block 26), tlCenter
    // starts at y 7 and tlBottom at 14; a block taller than the client starts above 0.
    int y = FLayout == tlTop ? 0 : FLayout == tlCenter ? (h - block) / 2 : h - block;
    for (const std::string& l : lines) {
        const int tw = c->TextWidth(l);
        // Any alignment other than left or center right-aligns each line separately against the
        // client width.
        const int x = FAlignment == taLeftJustify ? 0 : FAlignment == taCenter ? (w - tw) / 2 : w - tw;
        DrawStateText(c, x, y, l, GetFont()->GetColor(), GetEnabled());
        y += lh;
    }
}

} // namespace qyx
