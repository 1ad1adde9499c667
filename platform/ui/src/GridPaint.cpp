// TCustomGrid painting: the cells meeting the clip rectangle, their line bands, the area beyond the
// last cell, and the grid's scroll bars.
#include <qyx/platform/Bevel.h>
#include <qyx/platform/Grids.h>

#include <algorithm>
#include <vector>

namespace qyx {

namespace {

constexpr int ScrollBarSize = 17;
constexpr TColor FixedLineColor = clBlack;
constexpr TColor DataLineColor = clSilver;

/// A visible column or row: its index and its start in client coordinates.
struct TSpan {
    int Index;
    int Start;
    int Size;
};

/// The entries of one axis that show in [0, Area): the fixed ones, then the scrolled ones from First.
void VisibleSpans(const TGridAxis& A, int Extra, int Fixed, int First, int Area, std::vector<TSpan>& Out) {
    Out.clear();
    int64_t pos = 0;
    for (int i = 0; i < Fixed && pos < Area; ++i) {
        Out.push_back({i, static_cast<int>(pos), A.Size(i)});
        pos += A.Size(i) + Extra;
    }
    for (int i = First; i < A.Count() && pos < Area; ++i) {
        Out.push_back({i, static_cast<int>(pos), A.Size(i)});
        pos += A.Size(i) + Extra;
    }
}

int SpanEnd(const std::vector<TSpan>& S, int Extra) {
    return S.empty() ? 0 : S.back().Start + S.back().Size + Extra;
}

bool Meets(int A0, int A1, int B0, int B1) {
    return A0 < B1 && B0 < A1 && A0 < A1;
}

} // namespace

/// The drawing steps of one paint.
struct TGridPainter {
    TCustomGrid& G;
    TCanvas* C;
    TRect Clip;
    int Lv, Lh;
    std::vector<TSpan> Cols, Rows;

    void Fill(const TRect& R, TColor Color) {
        const TRect r{std::max(R.Left, Clip.Left), std::max(R.Top, Clip.Top), std::min(R.Right, Clip.Right),
                      std::min(R.Bottom, Clip.Bottom)};
        if (r.IsEmpty()) return;
        C->GetBrush()->SetColor(Color);
        C->FillRect(r);
    }

    void Cells() {
        const bool focused = G.Focused() || G.EditorFocused();
        const bool bevel = G.FDefaultDrawing && G.FOptions.Contains(goFixedVertLine) &&
                           G.FOptions.Contains(goFixedHorzLine);
        const TGridRect sel = G.FSelection;
        const TGridCoord cur = G.FCurrent;
        const bool focusSelected = G.FOptions.Contains(goDrawFocusSelected) || G.FOptions.Contains(goRowSelect);
        for (const TSpan& r : Rows) {
            if (!Meets(r.Start, r.Start + r.Size, Clip.Top, Clip.Bottom)) continue;
            for (const TSpan& c : Cols) {
                if (!Meets(c.Start, c.Start + c.Size, Clip.Left, Clip.Right)) continue;
                const TRect rect{c.Start, r.Start, c.Start + c.Size, r.Start + r.Size};
                TGridDrawState state;
                const bool fixed = c.Index < G.FFixedCols || r.Index < G.FFixedRows;
                if (fixed) state.Include(gdFixed);
                const bool isCurrent = c.Index == cur.X && r.Index == cur.Y;
                if (isCurrent && focused) state.Include(gdFocused);
                if (!fixed && c.Index >= sel.Left && c.Index <= sel.Right && r.Index >= sel.Top &&
                    r.Index <= sel.Bottom && !(isCurrent && focused && !focusSelected))
                    state.Include(gdSelected);
                C->SetFont(G.GetFont());
                C->GetBrush()->SetStyle(bsSolid);
                C->GetBrush()->SetColor(fixed                            ? G.FFixedColor
                                        : state.Contains(gdSelected) ? clHighlight
                                                                     : G.GetColor());
                if (state.Contains(gdSelected)) C->GetFont()->SetColor(clHighlightText);
                if (G.FDefaultDrawing) C->FillRect(rect);
                G.DrawCell(c.Index, r.Index, rect, state);
                if (fixed && bevel) {
                    TRect b = rect;
                    Frame3D(C, b, clBtnHighlight, clBtnShadow);
                }
                if (G.FDefaultDrawing && state.Contains(gdFocused) && !G.FOptions.Contains(goRowSelect))
                    DrawFocusRect(C, rect);
            }
        }
    }

    /// The line bands: those without a line first (in Color), then data lines, then fixed lines, so a
    /// line wins over a band without one where they cross.
    void Lines() {
        const int gridRight = SpanEnd(Cols, Lv), gridBottom = SpanEnd(Rows, Lh);
        // Split points between fixed and scrolled entries.
        int fixedRight = 0, fixedBottom = 0;
        for (const TSpan& c : Cols)
            if (c.Index < G.FFixedCols) fixedRight = c.Start + c.Size + Lv;
        for (const TSpan& r : Rows)
            if (r.Index < G.FFixedRows) fixedBottom = r.Start + r.Size + Lh;
        const bool fv = G.FOptions.Contains(goFixedVertLine), dv = G.FOptions.Contains(goVertLine);
        const bool fh = G.FOptions.Contains(goFixedHorzLine), dh = G.FOptions.Contains(goHorzLine);
        for (int pass = 0; pass < 3; ++pass) {
            // pass 0: bands without a line; 1: data lines; 2: fixed lines.
            const auto wanted = [&](bool fixedBand, bool on) {
                if (pass == 0) return !on;
                return on && (pass == 2) == fixedBand;
            };
            const TColor color = pass == 0 ? G.GetColor() : pass == 1 ? DataLineColor : FixedLineColor;
            if (Lv > 0) {
                for (const TSpan& c : Cols) {
                    const int x = c.Start + c.Size;
                    if (!Meets(x, x + Lv, Clip.Left, Clip.Right)) continue;
                    const bool fixedCol = c.Index < G.FFixedCols;
                    // Beside fixed rows the band is a fixed one; beside data rows it is the column's.
                    if (wanted(true, fv)) Fill({x, 0, x + Lv, fixedBottom}, color);
                    if (wanted(fixedCol, fixedCol ? fv : dv)) Fill({x, fixedBottom, x + Lv, gridBottom}, color);
                }
            }
            if (Lh > 0) {
                for (const TSpan& r : Rows) {
                    const int y = r.Start + r.Size;
                    if (!Meets(y, y + Lh, Clip.Top, Clip.Bottom)) continue;
                    const bool fixedRow = r.Index < G.FFixedRows;
                    if (wanted(true, fh)) Fill({0, y, fixedRight, y + Lh}, color);
                    if (wanted(fixedRow, fixedRow ? fh : dh)) Fill({fixedRight, y, gridRight, y + Lh}, color);
                }
            }
        }
        // Beyond the last cell.
        const TRect area = G.GetCellArea();
        Fill({gridRight, 0, area.Right, area.Bottom}, G.GetColor());
        Fill({0, gridBottom, std::min(gridRight, area.Right), area.Bottom}, G.GetColor());
    }
};

void TCustomGrid::Paint() {
    TCanvas* c = GetCanvas();
    const TRect clip = c->GetClipRect();
    const TRect area = GetCellArea();
    const TRect cells{std::max(clip.Left, 0), std::max(clip.Top, 0), std::min(clip.Right, area.Right),
                      std::min(clip.Bottom, area.Bottom)};
    if (!cells.IsEmpty()) {
        TGridPainter p{*this, c, cells, LineV(), LineH(), {}, {}};
        VisibleSpans(FCols, p.Lv, FFixedCols, FTopLeft.X, area.Right, p.Cols);
        VisibleSpans(FRows, p.Lh, FFixedRows, FTopLeft.Y, area.Bottom, p.Rows);
        // Text running over a cell's edge is covered by what paints later (line bands, the area
        // beyond the last cell, the scroll bars).
        p.Cells();
        p.Lines();
    }
    if (FVBar.Visible) PaintScrollBar(true);
    if (FHBar.Visible) PaintScrollBar(false);
    if (FVBar.Visible && FHBar.Visible) {
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(clBtnFace);
        c->FillRect({area.Right, area.Bottom, GetClientWidth(), GetClientHeight()});
    }
}

// ---- Scroll bars ----------------------------------------------------------------------------------

TRect TCustomGrid::ScrollBarRect(bool Vertical) const {
    if (Vertical) return FVBar.Visible ? TRect{CellAreaWidth(), 0, GetClientWidth(), CellAreaHeight()} : TRect{};
    return FHBar.Visible ? TRect{0, CellAreaHeight(), CellAreaWidth(), GetClientHeight()} : TRect{};
}

void TCustomGrid::ThumbSpan(bool Vertical, int& Start, int& Length) const {
    const TScrollInfo& bar = Vertical ? FVBar : FHBar;
    const TRect r = ScrollBarRect(Vertical);
    const int track = (Vertical ? r.Height() : r.Width()) - 2 * ScrollBarSize;
    const int pos = (FState == gsThumbV && Vertical) || (FState == gsThumbH && !Vertical) ? FThumbPos : bar.Pos;
    Start = Length = 0;
    if (bar.Max <= 0 || track <= 0) return;
    Length = static_cast<int>(std::max<int64_t>(8, int64_t{track} * bar.Page / (int64_t{bar.Max} + bar.Page)));
    if (Length > track) {
        Length = 0;
        return;
    }
    Start = ScrollBarSize + static_cast<int>(int64_t{track - Length} * std::clamp(pos, 0, bar.Max) / bar.Max);
}

void TCustomGrid::PaintScrollBar(bool Vertical) {
    const TRect r = ScrollBarRect(Vertical);
    if (r.IsEmpty()) return;
    TCanvas* c = GetCanvas();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(clScrollBar);
    c->FillRect(r);
    const int length = Vertical ? r.Height() : r.Width();
    // A raised button face at offset A of the bar, Size long.
    const auto button = [&](int A, int Size) {
        TRect b = Vertical ? TRect{r.Left, r.Top + A, r.Right, r.Top + A + Size}
                           : TRect{r.Left + A, r.Top, r.Left + A + Size, r.Bottom};
        c->GetBrush()->SetColor(clBtnFace);
        c->FillRect(b);
        DrawEdge(c, b, ekRaised);
        return b;
    };
    // The arrow glyphs: small solid triangles pointing away from the track.
    const auto arrow = [&](const TRect& b, bool Forward) {
        const int cx = (b.Left + b.Right) / 2, cy = (b.Top + b.Bottom) / 2;
        c->GetBrush()->SetColor(clBlack);
        for (int i = 0; i < 4; ++i) {
            const int d = Forward ? i - 2 : 1 - i; // rows of 1, 3, 5, 7 pixels from the tip
            const int half = Forward ? 3 - i : i;
            if (Vertical) c->FillRect({cx - half, cy + d, cx + half + 1, cy + d + 1});
            else c->FillRect({cx + d, cy - half, cx + d + 1, cy + half + 1});
        }
    };
    const int size = std::min(ScrollBarSize, length / 2);
    arrow(button(0, size), false);
    arrow(button(length - size, size), true);
    int start = 0, len = 0;
    ThumbSpan(Vertical, start, len);
    if (len > 0) button(start, len);
}

void TCustomGrid::ScrollBarSet(bool Vertical, int Pos) {
    if (Vertical) SetTopRow(FFixedRows + Pos);
    else SetLeftCol(FFixedCols + Pos);
}

void TCustomGrid::ScrollBarPress(bool Vertical, TPoint P) {
    const TRect r = ScrollBarRect(Vertical);
    const TScrollInfo& bar = Vertical ? FVBar : FHBar;
    const int along = Vertical ? P.y - r.Top : P.x - r.Left;
    const int length = Vertical ? r.Height() : r.Width();
    int start = 0, len = 0;
    ThumbSpan(Vertical, start, len);
    FState = gsBarPress;
    if (along < ScrollBarSize) ScrollBarSet(Vertical, bar.Pos - 1);
    else if (along >= length - ScrollBarSize) ScrollBarSet(Vertical, bar.Pos + 1);
    else if (len == 0) return;
    else if (along < start) ScrollBarSet(Vertical, bar.Pos - bar.Page);
    else if (along >= start + len) ScrollBarSet(Vertical, bar.Pos + bar.Page);
    else {
        FState = Vertical ? gsThumbV : gsThumbH;
        FThumbGrab = along - start;
        FThumbPos = bar.Pos;
    }
}

void TCustomGrid::ScrollBarDrag(TPoint P) {
    const bool vertical = FState == gsThumbV;
    const TRect r = ScrollBarRect(vertical);
    const TScrollInfo& bar = vertical ? FVBar : FHBar;
    int start = 0, len = 0;
    ThumbSpan(vertical, start, len);
    const int track = (vertical ? r.Height() : r.Width()) - 2 * ScrollBarSize;
    if (len == 0 || track <= len) return;
    const int along = (vertical ? P.y - r.Top : P.x - r.Left) - FThumbGrab - ScrollBarSize;
    const int pos = static_cast<int>(
        std::clamp<int64_t>((int64_t{along} * bar.Max * 2 + (track - len)) / (2 * int64_t{track - len}), 0, bar.Max));
    if (pos == FThumbPos) return;
    FThumbPos = pos;
    if (FOptions.Contains(goThumbTracking)) ScrollBarSet(vertical, pos);
    RepaintArea(r);
}

} // namespace qyx
