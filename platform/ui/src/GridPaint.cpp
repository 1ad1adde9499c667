// TCustomGrid painting: the cells meeting the clip rectangle, their line bands, the area beyond the
// last cell, and the grid's scroll bars.
#include <qyx/platform/Bevel.h>
#include <qyx/platform/Grids.h>

#include <algorithm>
#include <vector>

namespace qyx {

namespace {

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

void TCustomGrid::SyncScrollBars() {
    if (FVScroll == nullptr) return;
    for (bool vertical : {true, false}) {
        const TScrollInfo& info = vertical ? FVBar : FHBar;
        TScrollBar* bar = vertical ? FVScroll : FHScroll;
        if (!info.Visible) {
            bar->SetVisible(false);
            continue;
        }
        // The largest position is Max - (PageSize - 1): the last top row (left column).
        bar->SetPageSize(0);
        bar->SetParams(info.Pos, 0, info.Max + info.Page - 1);
        bar->SetPageSize(info.Page);
        bar->SetLargeChange(info.Page);
        bar->SetBoundsRect(ScrollBarRect(vertical));
        bar->SetVisible(true);
    }
}

void TCustomGrid::BarScrolled(bool Vertical, TScrollCode Code, int& Pos) {
    if (Code == scEndScroll || (Code == scTrack && !FOptions.Contains(goThumbTracking))) return;
    if (Vertical) SetTopRow(FFixedRows + Pos);
    else SetLeftCol(FFixedCols + Pos);
    Pos = Vertical ? FVBar.Pos : FHBar.Pos;
}

} // namespace qyx
