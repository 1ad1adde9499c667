// TReportListView input and selection: row and column selection bits, header-click sorting, check
// boxes, the mouse and keyboard rules, and in-place editing.
#include "replist_view_hold.h"

#include <qyx/QYX_replist.h>
#include <qyx/platform/Screen.h>

#include <algorithm>

namespace qyx {

namespace {

// The high bit of a row's or column's attribute byte marks the selection. The other bits are kept
// as they are.
constexpr uint8_t SelectedBit = 0x80;

} // namespace

// ---- Selection bits -------------------------------------------------------------------------------

void TReportListView::SetRowBit(int Row, bool Value) {
    const uint8_t a = Strings()->GetRowAttrib(Row);
    // For example, a = 0x05 with Value true gives 0x85, and a = 0x85 with Value false gives 0x05
    // again.
    const uint8_t n = Value ? (a | SelectedBit) : (a & ~SelectedBit);
    // An unchanged byte returns before the flag is raised or anything is written, so the array is
    // not notified.
    if (n == a) return;
    // A selection is no content change: the array's notification is not passed on as OnChange.
    const auto quiet = RaiseFlag(FSelecting);
    Strings()->SetRowAttrib(Row, n);
}

void TReportListView::SetColBit(int Col, bool Value) {
    const uint8_t a = Strings()->GetColAttrib(Col);
    const uint8_t n = Value ? (a | SelectedBit) : (a & ~SelectedBit);
    if (n == a) return;
    // A selection is no content change: the array's notification is not passed on as OnChange.
    const auto quiet = RaiseFlag(FSelecting);
    Strings()->SetColAttrib(Col, n);
}

void TReportListView::ClearRowBits() {
    // Data rows are numbered from 1 to GetNrRows.
    for (int r = 1; r <= GetNrRows(); ++r) SetRowBit(r, false);
}

bool TReportListView::GetRowSelect(int Row) const {
    // Rows outside the table report as not selected instead of reading the array.
    return InRows(Row) && (Strings()->GetRowAttrib(Row) & SelectedBit) != 0;
}

void TReportListView::SetRowSelect(int Row, bool Value) {
    // An out-of-range row is ignored: no selection event and no repaint.
    if (!InRows(Row)) return;
    SetRowBit(Row, Value);
    ChangedSelection();
    Invalidate();
}

bool TReportListView::GetColSelect(int Col) const {
    return InCols(Col) && (Strings()->GetColAttrib(Col) & SelectedBit) != 0;
}

void TReportListView::SetColSelect(int Col, bool Value) {
    if (!InCols(Col)) return;
    SetColBit(Col, Value);
    ChangedSelection();
    Invalidate();
}

int TReportListView::FirstSelectedRow() const {
    for (int r = 1; r <= GetNrRows(); ++r)
        if (GetRowSelect(r)) return r;
    // 0 means no row is selected, because data rows start at 1.
    return 0;
}

int TReportListView::FirstSelectedColumn() const {
    for (int c = 1; c <= GetNrCols(); ++c)
        if (GetColSelect(c)) return c;
    return 0;
}

int TReportListView::NumSelectedRows() const {
    int n = 0;
    for (int r = 1; r <= GetNrRows(); ++r) n += GetRowSelect(r) ? 1 : 0;
    return n;
}

int TReportListView::NumSelectedColumns() const {
    int n = 0;
    for (int c = 1; c <= GetNrCols(); ++c) n += GetColSelect(c) ? 1 : 0;
    return n;
}

void TReportListView::SelectAllRows() {
    {
        // Painting is held while the bits change. ChangedSelection fires once, after the guard has
        // given painting back.
        const auto hold = HoldPaint(this);
        for (int r = 1; r <= GetNrRows(); ++r) SetRowBit(r, true);
    }
    ChangedSelection();
}

void TReportListView::DeselectAllRows() {
    {
        const auto hold = HoldPaint(this);
        ClearRowBits();
    }
    ChangedSelection();
}

void TReportListView::SelectAllColumns() {
    {
        const auto hold = HoldPaint(this);
        for (int c = 1; c <= GetNrCols(); ++c) SetColBit(c, true);
    }
    ChangedSelection();
}

void TReportListView::DeselectAllColumns() {
    {
        const auto hold = HoldPaint(this);
        for (int c = 1; c <= GetNrCols(); ++c) SetColBit(c, false);
    }
    ChangedSelection();
}

// ---- Sorting by a header click ------------------------------------------------------------------

void TReportListView::HeaderClickSort(int Col) {
    // The hourglass cursor stays up for the sort, and the guard restores the former cursor however
    // the method leaves.
    const TCursor saved = Screen()->GetCursor();
    Screen()->SetCursor(crHourGlass);
    const TScopeExit restore([saved] { Screen()->SetCursor(saved); });
    {
        // Each header click flips the direction kept in the table, so repeated clicks alternate
        // between the two orders.
        FData->HeaderClickAscending = !FData->HeaderClickAscending;
        // The record shown in the current row, found again after the sort by its stored position.
        const int h = CountHeadRows();
        // This converts the grid row into a 1-based data row: with 2 head rows, grid row 2 is data
        // row 1.
        const int current = GetRow() - h + 1;
        const int selected = FirstSelectedRow();
        // The first selected row wins over the current row. GetSortOrder gives the record's stored
        // position, which the sort does not change, so the record can be found again afterwards.
        const int phys = Strings()->GetSortOrder(selected > 0 ? selected : current);
        Sort(Col, FData->HeaderClickAscending);
        if (phys > 0) {
            for (int r = 1; r <= GetNrRows(); ++r)
                if (Strings()->GetSortOrder(r) == phys) {
                    if (selected > 0) SetRowBit(r, true);
                    // The focus stays in the same column; r + h - 1 turns the data row back into a
                    // grid row.
                    FocusCell(GetCol(), r + h - 1, true);
                    break;
                }
        }
    }
}

// ---- Mouse --------------------------------------------------------------------------------------

void TReportListView::MouseMove(TShiftState Shift, int X, int Y) {
    // The position is kept for DblClick, which receives no coordinates.
    FLastMouseX = X;
    FLastMouseY = Y;
    TCustomDrawGrid::MouseMove(Shift, X, Y);
}

void TReportListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomDrawGrid::MouseDown(Button, Shift, X, Y);
    const TRect area = GetCellArea();
    // Only a plain single left click with positive coordinates inside the cell area goes on. The
    // base grid has already handled every click.
    if (Button != mbLeft || Shift.Contains(ssDouble) || X <= 0 || Y <= 0 || X >= area.Right ||
        Y >= area.Bottom)
        return;
    int gc = -1, gr = -1;
    MouseToCell(X, Y, gc, gr);
    if (gc < 0 || gr < 0) return;
    const int h = CountHeadRows();
    // The column header row is the last head row, and only when column headers are shown.
    const bool headerRow = FColumnHeadersVisible && gr == h - 1;
    if (headerRow) {
        const TRect cr = CellRect(gc, gr);
        // A sort starts only when the click lands more than 4 pixels inside both edges. Those edge
        // strips are the ones DblClick uses to size a column.
        if (FSortEnabled && X > cr.Left + 4 && X < cr.Right - 4) HeaderClickSort(gc + 1);
        return;
    }
    // Head rows above the column header, namely the common header, take no clicks.
    if (gr < h) return; // the common header
    bool toggled = false, state = false;
    const int col = gc + 1, row = gr - h + 1;
    {
        const auto hold = HoldPaint(this);
        // The in-place editor is switched on or off by the clicked column's editable flag.
        SetEditing(GetColumnEditable(col));
        if (FData->GetCheckedCol(col) && InRows(row)) {
            const TRect cr = CellRect(gc, gr);
            const std::string stored = Strings()->GetString(col, row);
            // The check box takes the first 18 pixels of the cell. An empty cell has a box only
            // when FShowEmptyCheckBoxes is set.
            if (X - cr.Left < 18 && (!stored.empty() || FShowEmptyCheckBoxes)) {
                // The first character is the state: "Xabc" becomes " abc", " abc" becomes "Xabc",
                // and "" becomes "X". state is the new checked value.
                state = stored.empty() || stored[0] == ' ';
                Strings()->SetString(
                    col, row, stored.empty() ? std::string("X") : (state ? "X" : " ") + stored.substr(1));
                toggled = true;
            }
        }
        if (toggled) CheckStateHasChanged(this, state, col, row);
        // r comes from the grid's current row, which the base MouseDown has already moved to the
        // clicked cell.
        const int r = GetRow() - h + 1;
        // In mode 1 only the current row is selected. In mode 2, shift selects from the anchor
        // (anchor 3, shift-click on row 6 selects rows 3 to 6 only), ctrl toggles one row and sets
        // the anchor, and a plain click selects just that row. Other modes change no bits.
        if (FRowSelectMode == 1) {
            ClearRowBits();
            SetRowBit(r, true);
            ChangedSelection();
        } else if (FRowSelectMode == 2) {
            if (Shift.Contains(ssShift)) {
                ClearRowBits();
                for (int i = std::min(FRangeAnchor, r); i <= std::max(FRangeAnchor, r); ++i)
                    SetRowBit(i, true);
            } else {
                FRangeAnchor = r;
                if (Shift.Contains(ssCtrl))
                    SetRowBit(r, !GetRowSelect(r));
                else {
                    ClearRowBits();
                    SetRowBit(r, true);
                }
            }
            ChangedSelection();
        }
    }
}

void TReportListView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The grid's handling (which ends a column drag) runs while its selection lies in the data
    // cells; the one empty row of a table without rows counts as data.
    const TGridRect s = GetSelection();
    const int h = CountHeadRows();
    // For example, with h = 2 and no rows, s.Bottom may be at most 2, which is the one empty data
    // row.
    if (s.Left >= GetFixedCols() && s.Right <= GetNrCols() - 1 && s.Top >= 0 &&
        s.Bottom <= std::max(GetNrRows(), 1) + h - 1)
        TCustomDrawGrid::MouseUp(Button, Shift, X, Y);
    // In mode 2, a click right of the grid, or a left click below its last row, clears every row
    // selection.
    if (FRowSelectMode != 2) return;
    const int gw = GetGridWidth(), gh = GetGridHeight();
    if (X > gw || (Y > gh && Button == mbLeft)) {
        {
            const auto hold = HoldPaint(this);
            ClearRowBits();
        }
        ChangedSelection();
    }
}

void TReportListView::DblClick() {
    const int h = CountHeadRows();
    // A double-click near an edge of a column header fits the column width to its contents; it
    // needs the position stored by MouseMove.
    if (FLastMouseY < GetGridHeight() && FColumnHeadersVisible) {
        int gc = -1, gr = -1;
        MouseToCell(FLastMouseX, FLastMouseY, gc, gr);
        if (gr == h - 1 && gc >= 0) {
            const TRect cr = CellRect(gc, gr);
            if (FLastMouseX <= cr.Left + 4 || FLastMouseX >= cr.Right - 4) {
                // The right half of the cell means this column and the left half the one before;
                // zero-width columns are skipped leftwards. For example, near the left edge of
                // grid column 3, column 2 is sized.
                int c = FLastMouseX >= (cr.Left + cr.Right) / 2 ? gc : gc - 1;
                while (c > 0 && TCustomGrid::GetColWidths(c) == 0) --c;
                if (c >= 0) AutoColWidth(c + 1, true, 0);
            }
            // Every header-row double-click ends here, so the base grid never sees it.
            return;
        }
    }
    TCustomDrawGrid::DblClick();
}

// ---- Keyboard -----------------------------------------------------------------------------------

void TReportListView::KeyDown(uint16_t& Key, TShiftState Shift) {
    // The base grid moves the current cell first. After a navigation key the selection is cleared
    // and only the new current row is selected, whatever the select mode.
    TCustomDrawGrid::KeyDown(Key, Shift);
    switch (Key) {
    case VK_DOWN:
    case VK_UP:
    case VK_RIGHT:
    case VK_LEFT:
    case VK_END:
    case VK_HOME:
    case VK_NEXT:
    case VK_PRIOR: {
        {
            const auto hold = HoldPaint(this);
            ClearRowBits();
            SetRowBit(GetRow() - CountHeadRows() + 1, true);
        }
        ChangedSelection();
        break;
    }
    default: break;
    }
}

void TReportListView::KeyPress(char& Key) {
    // Only Enter advances: the grid also uses up a typed character that opens the editor.
    const bool enter = Key == '\r';
    TCustomDrawGrid::KeyPress(Key);
    // Key is 0 when the base grid consumed Enter. The simulated down key moves on one row and
    // selects it.
    if (FAutoAdvance && enter && (Key == '\r' || Key == 0)) {
        uint16_t down = VK_DOWN;
        KeyDown(down, {});
    }
}

void TReportListView::TopLeftChanged() {
    // The common header and the header edges are drawn across all visible columns, so any scroll
    // redraws the whole control.
    Invalidate();
    TCustomDrawGrid::TopLeftChanged();
}

// ---- In-place editing ---------------------------------------------------------------------------

void TReportListView::SetEditing(bool On) {
    TGridOptions o = GetOptions();
    // SetOptions is called only when the editing state really changes.
    if (On == o.Contains(goEditing)) return;
    if (On)
        o.Include(goEditing);
    else
        o.Exclude(goEditing);
    SetOptions(o);
}

bool TReportListView::CanEditShow() const {
    return GetOptions().Contains(goEditing);
}

bool TReportListView::SelectCell(int ACol, int ARow) {
    // Grid row 0 is never editable. Otherwise the 1-based column's editable flag decides.
    SetEditing(ARow != 0 && GetColumnEditable(ACol + 1));
    return TCustomDrawGrid::SelectCell(ACol, ARow);
}

std::string TReportListView::GetEditText(int ACol, int ARow) {
    const int col = ACol + 1, row = ARow - CountHeadRows() + 1;
    std::string value = Strings()->GetString(col, row);
    // The check-box state character is cut off, so the editor sees only the text. The handler gets
    // the grid column and the data row.
    if (FData->GetCheckedCol(col) && !value.empty()) value.erase(0, 1);
    if (OnGetEditText) OnGetEditText(this, ACol, row, value);
    return value;
}

void TReportListView::SetEditText(int ACol, int ARow, const std::string& Value) {
    const int col = ACol + 1, row = ARow - CountHeadRows() + 1;
    if (InCols(col) && InRows(row)) {
        // Checked columns are written through the table. Other cells are written straight to the
        // array, cut to 255 characters. OnSetEditText is called even for cells outside the table.
        if (FData->GetCheckedCol(col))
            FData->SetElem(col, row, Value);
        else
            Strings()->SetString(col, row, Value.substr(0, 255));
    }
    if (OnSetEditText) OnSetEditText(this, ACol, row, Value);
}

} // namespace qyx
