// TCustomGrid: properties, geometry, scrolling, current cell and selection.
#include <qyx/platform/Grids.h>
#include <qyx/platform/ScopeGuard.h>

#include <algorithm>

namespace qyx {

namespace {

constexpr int MaxCellSize = 1 << 24; // keeps every right edge within int

// No overlap gives the default empty TRect, so callers can test IsEmpty and Union can ignore it.
TRect Intersect(const TRect& A, const TRect& B) {
    TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom)};
    return r.IsEmpty() ? TRect{} : r;
}

// The bounding box of both rectangles. An empty operand is ignored; two disjoint rectangles yield
// a box that also covers the gap between them.
TRect Union(const TRect& A, const TRect& B) {
    if (A.IsEmpty()) return B;
    if (B.IsEmpty()) return A;
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
            std::max(A.Bottom, B.Bottom)};
}

int ClampInt(int64_t V) {
    // Limits 64-bit offsets to plus or minus 2^30 before narrowing to int.
    return static_cast<int>(std::clamp<int64_t>(V, -(int64_t{1} << 30), int64_t{1} << 30));
}

} // namespace

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
    // Starts with 5x5 cells at the default sizes. The two scroll bars are hidden child controls;
    // their logical state lives in FVBar and FHBar. Each OnScroll handler forwards to BarScrolled
    // with a flag telling the axis.
    FOptions = {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    FCols.SetCount(5, FDefaultColWidth);
    FRows.SetCount(5, FDefaultRowHeight);
    SetControlStyle(GetControlStyle() + TControlStyle{csOpaque});
    SetColor(clWindow);
    SetTabStop(true);
    FVScroll = new TScrollBar(this);
    FHScroll = new TScrollBar(this);
    for (TScrollBar* bar : {FVScroll, FHScroll}) {
        const bool vertical = bar == FVScroll;
        bar->SetKind(vertical ? sbVertical : sbHorizontal);
        bar->SetTabStop(false);
        bar->SetVisible(false);
        bar->SetParent(this);
        bar->OnScroll = [this, vertical](TObject*, TScrollCode Code, int& Pos) { BarScrolled(vertical, Code, Pos); };
    }
    SetBounds(0, 0, 320, 120);
    UpdateScrollBars();
}

TCustomGrid::~TCustomGrid() = default;

// ---- Properties -----------------------------------------------------------------------------------

void TCustomGrid::SetColCount(int Value) {
    // Negative counts become 0. The editor is hidden before the cells change. Fixed columns stay
    // below the count, so at least one scrollable column remains: a count of 1 forces FFixedCols
    // to 0.
    Value = std::max(Value, 0);
    if (Value == GetColCount()) return;
    HideEditor();
    FCols.SetCount(Value, FDefaultColWidth);
    FFixedCols = std::min(FFixedCols, std::max(Value - 1, 0));
    ClampPositions();
    SizesChanged();
}

void TCustomGrid::SetRowCount(int Value) {
    Value = std::max(Value, 0);
    if (Value == GetRowCount()) return;
    HideEditor();
    FRows.SetCount(Value, FDefaultRowHeight);
    FFixedRows = std::min(FFixedRows, std::max(Value - 1, 0));
    ClampPositions();
    SizesChanged();
}

void TCustomGrid::SetFixedCols(int Value) {
    // Limited to count minus one, or 0 for an empty grid.
    Value = std::clamp(Value, 0, std::max(GetColCount() - 1, 0));
    if (Value == FFixedCols) return;
    HideEditor();
    FFixedCols = Value;
    ClampPositions();
    SizesChanged();
}

void TCustomGrid::SetFixedRows(int Value) {
    Value = std::clamp(Value, 0, std::max(GetRowCount() - 1, 0));
    if (Value == FFixedRows) return;
    HideEditor();
    FFixedRows = Value;
    ClampPositions();
    SizesChanged();
}

int TCustomGrid::GetColWidths(int Index) const {
    // Indexes out of range read as 0 instead of failing.
    return Index >= 0 && Index < GetColCount() ? FCols.Size(Index) : 0;
}

void TCustomGrid::SetColWidths(int Index, int Value) {
    if (Index < 0 || Index >= GetColCount()) return;
    // Capped at MaxCellSize so summed offsets and cell rectangles stay within range.
    Value = std::clamp(Value, 0, MaxCellSize);
    if (Value == FCols.Size(Index)) return;
    FCols.SetSize(Index, Value);
    SizesChanged();
}

int TCustomGrid::GetRowHeights(int Index) const {
    return Index >= 0 && Index < GetRowCount() ? FRows.Size(Index) : 0;
}

void TCustomGrid::SetRowHeights(int Index, int Value) {
    if (Index < 0 || Index >= GetRowCount()) return;
    Value = std::clamp(Value, 0, MaxCellSize);
    if (Value == FRows.Size(Index)) return;
    FRows.SetSize(Index, Value);
    SizesChanged();
}

void TCustomGrid::SetDefaultColWidth(int Value) {
    FDefaultColWidth = std::clamp(Value, 0, MaxCellSize);
    // Resets every column to the new default, replacing widths set per column.
    FCols.Fill(FDefaultColWidth);
    SizesChanged();
}

void TCustomGrid::SetDefaultRowHeight(int Value) {
    FDefaultRowHeight = std::clamp(Value, 0, MaxCellSize);
    FRows.Fill(FDefaultRowHeight);
    SizesChanged();
}

void TCustomGrid::SetGridLineWidth(int Value) {
    // Capped at 1000 pixels.
    Value = std::clamp(Value, 0, 1000);
    if (Value == FGridLineWidth) return;
    FGridLineWidth = Value;
    SizesChanged();
}

void TCustomGrid::SetOptions(TGridOptions Value) {
    if (Value == FOptions) return;
    FOptions = Value;
    // Editing switched off (also from SelectCell while moving): what was typed is stored, not lost.
    if (FEditorShown && !CanEditShow()) HideEditor();
    if (HasCells()) {
        // The selection is rebuilt because goRangeSelect and goRowSelect change its shape.
        FSelection = FOptions.Contains(goRangeSelect) ? SpanSelection(FAnchor, FCurrent)
                                                       : SpanSelection(FCurrent, FCurrent);
    }
    SizesChanged();
    if (FOptions.Contains(goAlwaysShowEditor) && (Focused() || EditorFocused())) ShowEditor();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
    if (Value == FScrollBars) return;
    FScrollBars = Value;
    SizesChanged();
}

void TCustomGrid::SetFixedColor(TColor Value) {
    if (Value == FFixedColor) return;
    FFixedColor = Value;
    Invalidate();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
    if (Value == FDefaultDrawing) return;
    FDefaultDrawing = Value;
    Invalidate();
}

// ---- Geometry -------------------------------------------------------------------------------------

int TCustomGrid::LineV() const {
    // The grid line width counts as the gap after each column when either vertical line option is
    // on, and as 0 otherwise.
    return FOptions.Contains(goFixedVertLine) || FOptions.Contains(goVertLine) ? FGridLineWidth : 0;
}

int TCustomGrid::LineH() const {
    return FOptions.Contains(goFixedHorzLine) || FOptions.Contains(goHorzLine) ? FGridLineWidth : 0;
}

int TCustomGrid::FixedWidth() const {
    // The pixel offset where the first non-fixed column begins, gaps included.
    return ClampInt(FCols.Offset(FFixedCols, LineV()));
}

int TCustomGrid::FixedHeight() const {
    return ClampInt(FRows.Offset(FFixedRows, LineH()));
}

namespace {
constexpr int ScrollBarSize = 17;
}

int TCustomGrid::CellAreaWidth() const {
    // The cell area shrinks by ScrollBarSize while the vertical bar shows, and never goes below 0.
    return std::max(GetClientWidth() - (FVBar.Visible ? ScrollBarSize : 0), 0);
}

int TCustomGrid::CellAreaHeight() const {
    return std::max(GetClientHeight() - (FHBar.Visible ? ScrollBarSize : 0), 0);
}

TRect TCustomGrid::GetCellArea() const {
    return {0, 0, CellAreaWidth(), CellAreaHeight()};
}

int64_t TCustomGrid::ColX(int ACol) const {
    const int lv = LineV();
    // Fixed columns sit at their absolute offsets. Scrolled columns are shifted so that FTopLeft.X
    // starts right after the fixed part: ColX(FTopLeft.X) equals FixedWidth.
    if (ACol < FFixedCols) return FCols.Offset(ACol, lv);
    return FixedWidth() + FCols.Offset(ACol, lv) - FCols.Offset(FTopLeft.X, lv);
}

int64_t TCustomGrid::RowY(int ARow) const {
    const int lh = LineH();
    if (ARow < FFixedRows) return FRows.Offset(ARow, lh);
    return FixedHeight() + FRows.Offset(ARow, lh) - FRows.Offset(FTopLeft.Y, lh);
}

int TCustomGrid::FirstShowing(const TGridAxis& A, int Extra, int Fixed, int Last, int Avail) {
    // Returns the smallest start column that still lets entries up to Last show within Avail. With
    // no scrollable entries it returns Fixed. The clamp makes Last itself the start when Last
    // alone is wider than Avail.
    if (Last < Fixed) return Fixed;
    // The smallest start t with Offset(Last + 1) - Extra - Offset(t) <= Avail.
    const int64_t target = A.Offset(Last + 1, Extra) - Extra - Avail;
    if (target <= A.Offset(Fixed, Extra)) return Fixed;
    return std::clamp(A.Find(target - 1, Extra) + 1, Fixed, Last);
}

int TCustomGrid::CountShowing(const TGridAxis& A, int Extra, int Start, int Avail) {
    // Counts entries from Start that fit completely within Avail pixels. The entry at the boundary
    // counts only if it ends within the limit, and running past the last entry counts all that
    // remain. Zero for no space or a start past the end.
    if (Avail <= 0 || Start >= A.Count()) return 0;
    const int64_t target = A.Offset(Start, Extra) + Avail;
    const int j = A.Find(target, Extra);
    if (j >= A.Count()) return A.Count() - Start;
    return j - Start + (A.Offset(j, Extra) + A.Size(j) <= target ? 1 : 0);
}

int TCustomGrid::MaxLeftCol() const {
    // The largest left column: scrolling further would leave empty space after the last column.
    return FirstShowing(FCols, LineV(), FFixedCols, GetColCount() - 1, CellAreaWidth() - FixedWidth());
}

int TCustomGrid::MaxTopRow() const {
    return FirstShowing(FRows, LineH(), FFixedRows, GetRowCount() - 1, CellAreaHeight() - FixedHeight());
}

int TCustomGrid::GetVisibleColCount() const {
    return CountShowing(FCols, LineV(), FTopLeft.X, CellAreaWidth() - FixedWidth());
}

int TCustomGrid::GetVisibleRowCount() const {
    return CountShowing(FRows, LineH(), FTopLeft.Y, CellAreaHeight() - FixedHeight());
}

int TCustomGrid::GetGridWidth() const {
    // Only as wide as the cells reach, never wider than the cell area.
    return static_cast<int>(std::min<int64_t>(CellAreaWidth(), ColX(GetColCount())));
}

int TCustomGrid::GetGridHeight() const {
    return static_cast<int>(std::min<int64_t>(CellAreaHeight(), RowY(GetRowCount())));
}

TRect TCustomGrid::CellRect(int ACol, int ARow) const {
    // Out-of-range cells, cells scrolled off before the top-left, and cells starting beyond the
    // cell area all give an empty rectangle. The right and bottom edges may extend past the area.
    if (ACol < 0 || ARow < 0 || ACol >= GetColCount() || ARow >= GetRowCount()) return {};
    if ((ACol >= FFixedCols && ACol < FTopLeft.X) || (ARow >= FFixedRows && ARow < FTopLeft.Y)) return {};
    const int64_t x = ColX(ACol), y = RowY(ARow);
    if (x >= CellAreaWidth() || y >= CellAreaHeight()) return {};
    const TRect r{static_cast<int>(x), static_cast<int>(y), static_cast<int>(x) + FCols.Size(ACol),
                  static_cast<int>(y) + FRows.Size(ARow)};
    return r.IsEmpty() ? TRect{} : r;
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
    const TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const {
    // Gives -1 for a point outside the area or past the last entry. In the fixed part the pixel is
    // looked up directly; in the scrolled part it is shifted by the offset of the first shown
    // entry.
    const auto find = [](const TGridAxis& A, int Extra, int First, int FixedSize, int Area, int P) {
        if (P < 0 || P >= Area) return -1;
        const int i = P < FixedSize ? A.Find(P, Extra) : A.Find(P - FixedSize + A.Offset(First, Extra), Extra);
        return i < A.Count() ? i : -1;
    };
    return {find(FCols, LineV(), FTopLeft.X, FixedWidth(), CellAreaWidth(), X),
            find(FRows, LineH(), FTopLeft.Y, FixedHeight(), CellAreaHeight(), Y)};
}

// Each axis combines the pixels of the fixed entries in the range with the pixels of its scrolled
// entries that are shown. The scrolled part starts at the largest of Lo, First and Fixed, so
// entries scrolled out of view add nothing. With neither part present, the sentinels clamp to From
// = Area and To = 0, and the rectangle comes out empty.
TRect TCustomGrid::GridRectToPixels(const TGridRect& R) const {
    // One axis: the pixel span of entries Lo .. Hi that shows (fixed part and scrolled part).
    const auto span = [](const TGridAxis& A, int Extra, int Fixed, int First, int FixedSize, int Area, int Lo,
                         int Hi, int& From, int& To) {
        Lo = std::max(Lo, 0);
        Hi = std::min(Hi, A.Count() - 1);
        int64_t a = INT64_MAX, b = INT64_MIN;
        if (Lo < Fixed && Lo <= Hi) {
            a = A.Offset(Lo, Extra);
            b = A.Offset(std::min(Hi, Fixed - 1) + 1, Extra);
        }
        const int lo = std::max({Lo, First, Fixed});
        if (lo <= Hi) {
            const int64_t base = FixedSize - A.Offset(First, Extra);
            a = std::min(a, base + A.Offset(lo, Extra));
            b = std::max(b, base + A.Offset(Hi + 1, Extra));
        }
        From = static_cast<int>(std::clamp<int64_t>(a, 0, Area));
        To = static_cast<int>(std::clamp<int64_t>(b, 0, Area));
    };
    TRect r;
    span(FCols, LineV(), FFixedCols, FTopLeft.X, FixedWidth(), CellAreaWidth(), R.Left, R.Right, r.Left, r.Right);
    span(FRows, LineH(), FFixedRows, FTopLeft.Y, FixedHeight(), CellAreaHeight(), R.Top, R.Bottom, r.Top,
         r.Bottom);
    return r.IsEmpty() ? TRect{} : r;
}

// ---- Layout changes and scrolling -----------------------------------------------------------------

TGridRect TCustomGrid::SpanSelection(TGridCoord A, TGridCoord B) const {
    // Orders the corners. Row select widens the selection to every non-fixed column.
    TGridRect r{std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
    if (FOptions.Contains(goRowSelect)) {
        r.Left = FFixedCols;
        r.Right = GetColCount() - 1;
    }
    return r;
}

void TCustomGrid::ClampPositions() {
    // An empty grid marks current, anchor and selection with -1. Otherwise they are clamped into
    // the non-fixed range and the selection is rebuilt.
    if (!HasCells()) {
        FCurrent = FAnchor = {-1, -1};
        FSelection = {-1, -1, -1, -1};
        return;
    }
    const auto clamp = [this](TGridCoord C) {
        return TGridCoord{std::clamp(C.X, FFixedCols, GetColCount() - 1),
                          std::clamp(C.Y, FFixedRows, GetRowCount() - 1)};
    };
    FCurrent = clamp(FCurrent);
    FAnchor = clamp(FAnchor);
    FSelection = FOptions.Contains(goRangeSelect) ? SpanSelection(FAnchor, FCurrent) : SpanSelection(FCurrent, FCurrent);
}

void TCustomGrid::UpdateScrollBars() {
    const bool wantV = FScrollBars == ssVertical || FScrollBars == ssBoth;
    const bool wantH = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    // A bar shows when its axis does not fit; one bar narrows the other axis, so settle both.
    FVBar.Visible = FHBar.Visible = false;
    for (int pass = 0; pass < 2; ++pass) {
        FVBar.Visible = FVBar.Visible || (wantV && MaxTopRow() > FFixedRows);
        FHBar.Visible = FHBar.Visible || (wantH && MaxLeftCol() > FFixedCols);
    }
    if (HasCells()) {
        FTopLeft.X = std::clamp(FTopLeft.X, FFixedCols, MaxLeftCol());
        FTopLeft.Y = std::clamp(FTopLeft.Y, FFixedRows, MaxTopRow());
    } else {
        FTopLeft = {FFixedCols, FFixedRows};
    }
    // Bar ranges are counted from the first non-fixed entry, and Page is at least 1.
    FVBar.Max = MaxTopRow() - FFixedRows;
    FVBar.Pos = FTopLeft.Y - FFixedRows;
    FVBar.Page = std::max(GetVisibleRowCount(), 1);
    FHBar.Max = MaxLeftCol() - FFixedCols;
    FHBar.Pos = FTopLeft.X - FFixedCols;
    FHBar.Page = std::max(GetVisibleColCount(), 1);
    SyncScrollBars();
}

void TCustomGrid::SizesChanged() {
    const TGridCoord old = FTopLeft;
    UpdateScrollBars();
    UpdateEditor();
    Invalidate();
    // TopLeftChanged fires only when the update had to move the scroll origin.
    if (!(old == FTopLeft)) TopLeftChanged();
}

void TCustomGrid::BoundsChanged(const TRect& OldBounds) {
    TCustomControl::BoundsChanged(OldBounds);
    SizesChanged();
}

void TCustomGrid::SetLeftCol(int Value) {
    MoveTopLeft(Value, FTopLeft.Y);
}

void TCustomGrid::SetTopRow(int Value) {
    MoveTopLeft(FTopLeft.X, Value);
}

void TCustomGrid::MoveTopLeft(int ALeft, int ATop) {
    if (!HasCells()) return;
    // The target is clamped into range first. dx and dy are the pixel distances the content moves,
    // positive when scrolling back toward the start. The pixels are shifted instead of repainting
    // everything, and each scroll bar control is updated only for the axis that moved.
    ALeft = std::clamp(ALeft, FFixedCols, MaxLeftCol());
    ATop = std::clamp(ATop, FFixedRows, MaxTopRow());
    const TGridCoord old = FTopLeft;
    if (old == TGridCoord{ALeft, ATop}) return;
    const int64_t dx = FCols.Offset(old.X, LineV()) - FCols.Offset(ALeft, LineV());
    const int64_t dy = FRows.Offset(old.Y, LineH()) - FRows.Offset(ATop, LineH());
    FTopLeft = {ALeft, ATop};
    FVBar.Pos = ATop - FFixedRows;
    FHBar.Pos = ALeft - FFixedCols;
    ScrollPixels(dx, dy);
    if (FVBar.Visible && dy != 0) FVScroll->SetPosition(FVBar.Pos);
    if (FHBar.Visible && dx != 0) FHScroll->SetPosition(FHBar.Pos);
    UpdateEditor();
    TopLeftChanged();
}

void TCustomGrid::ScrollPixels(int64_t DX, int64_t DY) {
    if (!GetShowing()) {
        Invalidate();
        return;
    }
    // Pending invalid areas are painted first; otherwise stale pixels would be copied to their new
    // place.
    Update(); // what waits to be painted is painted before the pixels move
    const TRect area = GetCellArea();
    TCanvas* c = GetCanvas();
    // Moves the pixels of Region by D along one axis and paints the band it uncovers.
    const auto shift = [&](TRect Region, int64_t D, bool Vertical) {
        if (Region.IsEmpty() || D == 0) return;
        const int extent = Vertical ? Region.Height() : Region.Width();
        // A move as large as the region repaints all of it. For a smaller one, such as d = 10 in a
        // region 100 high, the top 90 rows are copied down 10 and the 10-pixel band uncovered at
        // the top is repainted.
        if (D >= extent || -D >= extent) {
            RepaintArea(Region);
            return;
        }
        const int d = static_cast<int>(D);
        TRect src = Region, dst = Region, band = Region;
        if (Vertical) {
            if (d < 0) src.Top -= d, dst.Bottom += d, band.Top = dst.Bottom;
            else src.Bottom -= d, dst.Top += d, band.Bottom = dst.Top;
        } else {
            if (d < 0) src.Left -= d, dst.Right += d, band.Left = dst.Right;
            else src.Right -= d, dst.Left += d, band.Right = dst.Left;
        }
        c->CopyRect(dst, c, src);
        RepaintArea(band);
    };
    // Rows scroll across the full width below the fixed rows; columns scroll over the full height
    // right of the fixed columns.
    shift({0, std::min(FixedHeight(), area.Bottom), area.Right, area.Bottom}, DY, true);
    shift({std::min(FixedWidth(), area.Right), 0, area.Right, area.Bottom}, DX, false);
}

void TCustomGrid::RepaintArea(const TRect& R) {
    if (R.IsEmpty()) return;
    if (!GetShowing()) {
        Invalidate();
        return;
    }
    TCanvas* c = GetCanvas();
    // Paints at once, clipped to R. The scope guard resets the clip even if Paint throws.
    c->SetClipRect(R);
    const TScopeExit unclip([c] { c->ResetClipRect(); });
    Paint();
}

void TCustomGrid::TopLeftChanged() {
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TCustomGrid::ScrollIntoView(int ACol, int ARow) {
    int left = FTopLeft.X, top = FTopLeft.Y;
    // A target before the top-left becomes the new top-left. Otherwise the origin advances only as
    // far as needed for the target to fit, and never moves back.
    if (ACol < left) left = ACol;
    else left = std::max(left, FirstShowing(FCols, LineV(), FFixedCols, ACol, CellAreaWidth() - FixedWidth()));
    if (ARow < top) top = ARow;
    else top = std::max(top, FirstShowing(FRows, LineH(), FFixedRows, ARow, CellAreaHeight() - FixedHeight()));
    MoveTopLeft(left, top);
}

// ---- Current cell and selection -------------------------------------------------------------------

void TCustomGrid::SetCol(int Value) {
    FocusCell(Value, FCurrent.Y, true);
}

void TCustomGrid::SetRow(int Value) {
    FocusCell(FCurrent.X, Value, true);
}

void TCustomGrid::SetSelection(TGridRect Value) {
    if (!HasCells()) return;
    if (Value.Left > Value.Right) std::swap(Value.Left, Value.Right);
    if (Value.Top > Value.Bottom) std::swap(Value.Top, Value.Bottom);
    // The Left/Top corner becomes the current cell and the Right/Bottom corner the anchor, each
    // clamped into the non-fixed range. The selection itself is stored as passed in, only
    // reordered.
    const TGridCoord cur{std::clamp(Value.Left, FFixedCols, GetColCount() - 1),
                         std::clamp(Value.Top, FFixedRows, GetRowCount() - 1)};
    const TGridCoord anchor{std::clamp(Value.Right, FFixedCols, GetColCount() - 1),
                            std::clamp(Value.Bottom, FFixedRows, GetRowCount() - 1)};
    if (!(cur == FCurrent)) HideEditor();
    ChangeSelection(cur, anchor, Value);
    if (FOptions.Contains(goAlwaysShowEditor) && (Focused() || EditorFocused())) ShowEditor();
}

void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor) {
    if (!HasCells()) return;
    const TGridCoord cell{std::clamp(ACol, FFixedCols, GetColCount() - 1),
                          std::clamp(ARow, FFixedRows, GetRowCount() - 1)};
    // OnSelectCell is asked only when the cell really changes; a veto leaves everything as it was.
    // Otherwise the editor is hidden before the move.
    const bool moves = !(cell == FCurrent);
    if (moves) {
        if (!SelectCell(cell.X, cell.Y)) return;
        HideEditor();
    }
    // The anchor stays put only when extending a range selection.
    const TGridCoord anchor = MoveAnchor || !FOptions.Contains(goRangeSelect) ? cell : FAnchor;
    ChangeSelection(cell, anchor, SpanSelection(anchor, cell));
    // Runs even when the cell did not move, so the current cell is brought back into view.
    ScrollIntoView(cell.X, cell.Y);
    if (moves && FOptions.Contains(goAlwaysShowEditor) && (Focused() || EditorFocused())) ShowEditor();
}

void TCustomGrid::ChangeSelection(TGridCoord NewCurrent, TGridCoord NewAnchor, TGridRect NewSelection) {
    const TGridRect oldSel = FSelection;
    const TGridCoord oldCur = FCurrent;
    // The new state is stored before repainting, so Paint draws it.
    FCurrent = NewCurrent;
    FAnchor = NewAnchor;
    FSelection = NewSelection;
    // Both old and new areas cover the selection and the current cell, since these may lie apart.
    if (oldSel == NewSelection && oldCur == NewCurrent) return;
    const TRect before = Union(GridRectToPixels(oldSel), GridRectToPixels({oldCur.X, oldCur.Y, oldCur.X, oldCur.Y}));
    const TRect after = Union(GridRectToPixels(NewSelection),
                              GridRectToPixels({NewCurrent.X, NewCurrent.Y, NewCurrent.X, NewCurrent.Y}));
    // Two separate areas repaint separately, so a small move does not repaint what lies between.
    if (Intersect(before, after).IsEmpty()) {
        RepaintArea(before);
        RepaintArea(after);
    } else {
        RepaintArea(Union(before, after));
    }
}

void TCustomGrid::InvalidateCell(int ACol, int ARow) {
    InvalidateGridRect({ACol, ARow, ACol, ARow});
}

void TCustomGrid::InvalidateGridRect(const TGridRect& R) {
    RepaintArea(GridRectToPixels(R));
}

bool TCustomGrid::SelectCell(int ACol, int ARow) {
    bool can = true;
    // Without a handler every cell can be selected.
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
    return can;
}

// ---- Focus ----------------------------------------------------------------------------------------

void TCustomGrid::DoEnter() {
    TCustomControl::DoEnter();
    // Focus changes how the selection and current cell are drawn, so both are repainted. The
    // editor shows on entry unless FRefocusing is set.
    InvalidateGridRect(FSelection);
    InvalidateCell(FCurrent.X, FCurrent.Y);
    if (FOptions.Contains(goAlwaysShowEditor) && !FRefocusing) ShowEditor();
}

void TCustomGrid::DoExit() {
    TCustomControl::DoExit();
    InvalidateGridRect(FSelection);
    InvalidateCell(FCurrent.X, FCurrent.Y);
}

// ---- Draw grid ------------------------------------------------------------------------------------

void TCustomGrid::DrawCell(int, int, TRect, TGridDrawState) {}

void TCustomDrawGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {
    // Drawing is left entirely to the OnDrawCell handler; without one, nothing is drawn for the
    // cell here.
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

} // namespace qyx
