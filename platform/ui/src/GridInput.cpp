// TCustomGrid input: keyboard navigation, mouse selection, column sizing, the wheel and the scroll
// bars' presses.
#include <qyx/platform/Grids.h>

#include <algorithm>

namespace qyx {

// ---- Keyboard -------------------------------------------------------------------------------------

void TCustomGrid::WMGetDlgCode(TMessage& Message) {
    // A grid with goEditing also takes all keys, so Enter and Escape reach KeyDown and KeyPress
    // instead of the dialog.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (FOptions.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
    if (FOptions.Contains(goEditing)) Message.Result |= DLGC_WANTALLKEYS;
}

// A base-class handler can consume a key by setting it to 0, which ends the grid's handling here.
void TCustomGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0 || !HasCells()) return;
    switch (Key) {
    case VK_ESCAPE:
        // With goAlwaysShowEditor and a focused grid, CancelEditor reopens the editor with the
        // stored value.
        if (FEditorShown) CancelEditor();
        break;
    case VK_F1 + 1: // F2
        if (!FEditorShown) ShowEditor();
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
    case VK_TAB: MoveByKey(Key, Shift); break;
    default: break;
    }
}

// Works out a target cell and passes it to FocusCell; the target is not clamped here. The third
// argument is true unless Shift with goRangeSelect extends the selection.
void TCustomGrid::MoveByKey(uint16_t Key, TShiftState Shift) {
    int c = FCurrent.X, r = FCurrent.Y;
    const int firstCol = FFixedCols, lastCol = GetColCount() - 1;
    const int firstRow = FFixedRows, lastRow = GetRowCount() - 1;
    const bool ctrl = Shift.Contains(ssCtrl);
    const bool rowSelect = FOptions.Contains(goRowSelect);
    bool extend = Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
    // The page step is the visible row count, but at least 1 even when no whole row fits.
    const int page = std::max(GetVisibleRowCount(), 1);
    switch (Key) {
    case VK_UP: --r; break;
    case VK_DOWN: ++r; break;
    case VK_LEFT:
    case VK_RIGHT:
        // Whole rows are selected: the columns scroll instead.
        if (rowSelect) {
            SetLeftCol(FTopLeft.X + (Key == VK_LEFT ? -1 : 1));
            return;
        }
        c += Key == VK_LEFT ? -1 : 1;
        break;
    case VK_PRIOR:
        // The view and the current row move by the same step. For example, with 10 visible rows,
        // top row 5 and current row 8, PageDown asks for top row 15 and row 18.
        SetTopRow(FTopLeft.Y - page);
        r -= page;
        break;
    case VK_NEXT:
        SetTopRow(FTopLeft.Y + page);
        r += page;
        break;
    case VK_HOME:
        if (ctrl) c = firstCol, r = firstRow;
        else if (rowSelect) r = firstRow;
        else c = firstCol;
        break;
    case VK_END:
        if (ctrl) c = lastCol, r = lastRow;
        else if (rowSelect) r = lastRow;
        else c = lastCol;
        break;
    case VK_TAB:
        // Tab never extends a selection. Ctrl+Tab, or Tab without goTabs, leaves the cell
        // unchanged.
        if (!FOptions.Contains(goTabs) || ctrl) return;
        extend = false;
        if (Shift.Contains(ssShift)) {
            // Shift+Tab wraps from the first scrollable column to the last column of the row
            // above, and stops at the start of the first row. Tab wraps the other way and stops at
            // the last cell.
            if (--c < firstCol) {
                if (r == firstRow) return;
                c = lastCol, --r;
            }
        } else if (++c > lastCol) {
            if (r == lastRow) return;
            c = firstCol, ++r;
        }
        break;
    default: return;
    }
    FocusCell(c, r, !extend);
}

void TCustomGrid::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    if (Key == 0 || !HasCells()) return;
    if (Key == '\r') {
        if (!CanEditShow()) return;
        if (FEditorShown) {
            // Under goAlwaysShowEditor, Enter commits but keeps the editor open. Otherwise it
            // commits and closes.
            if (FOptions.Contains(goAlwaysShowEditor)) CommitEditor();
            else HideEditor();
        } else {
            ShowEditor();
            // If ShowEditor declined, Key is left untouched for other handlers.
            if (!FEditorShown) return;
        }
        Key = 0;
        return;
    }
    // A printable character (code 32 to 255, except 127) opens the editor and replaces its text
    // with that one character, with the caret after it. Typing therefore starts a fresh value
    // instead of appending to the old one.
    if (static_cast<uint8_t>(Key) >= 32 && Key != 127 && !FEditorShown && CanEditShow()) {
        ShowEditor();
        if (!FEditorShown) return;
        FEditor->SetText(std::string(1, Key));
        FEditor->SetSelStart(1);
        Key = 0;
    }
}

// ---- Mouse ----------------------------------------------------------------------------------------

int TCustomGrid::SizingColumnAt(int X, int Y) const {
    // Sizing is possible only in the header strip, meaning the fixed rows' height clipped to the
    // cell area, and only under goColSizing.
    if (!FOptions.Contains(goColSizing) || Y < 0 || Y >= std::min(FixedHeight(), CellAreaHeight())) return -1;
    if (X < 0 || X >= CellAreaWidth() || GetColCount() == 0) return -1;
    const int lv = LineV();
    int c = MouseCoord(X, Y).X;
    // A negative column from MouseCoord is treated as the last column, so that column's right edge
    // can still be grabbed.
    if (c < 0) c = GetColCount() - 1;
    // The column before c on the screen: the previous one, or the last fixed one before LeftCol.
    const int prev = c == FTopLeft.X ? FFixedCols - 1 : c - 1;
    // Tests the right edges of c and of the column shown before it, skipping columns scrolled out
    // of view. The band runs from 2 pixels before the edge to 2 pixels past the grid line. For
    // example, with the edge at 100 and LineV 1, X from 98 to 102 grabs.
    for (int i : {c, prev}) {
        if (i < 0 || (i >= FFixedCols && i < FTopLeft.X)) continue;
        const int64_t edge = ColX(i) + FCols.Size(i);
        if (X >= edge - 2 && X < edge + lv + 2) return i;
    }
    return -1;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && !Shift.Contains(ssDouble)) {
        if (!Focused() && !EditorFocused() && CanFocus()) SetFocus();
        const int sizing = SizingColumnAt(X, Y);
        if (sizing >= 0) {
            FState = gsColSizing;
            FSizingCol = sizing;
            // FSizingGrab keeps the pointer's offset from the edge, so the edge does not jump to
            // the pointer when the drag starts.
            FSizingGrab = X - static_cast<int>(ColX(sizing) + FCols.Size(sizing));
        } else {
            const TGridCoord cell = MouseCoord(X, Y);
            if (cell.X >= FFixedCols && cell.Y >= FFixedRows && HasCells()) {
                // Clicking the current cell again without Shift opens the editor, but only if
                // FocusCell left that cell current.
                const bool again = cell == FCurrent && !Shift.Contains(ssShift);
                const bool extend = Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
                FocusCell(cell.X, cell.Y, !extend);
                if (FOptions.Contains(goRangeSelect)) FState = gsSelecting;
                if (again && !FEditorShown && FCurrent == cell) ShowEditor();
            }
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
    if (FState == gsSelecting && Shift.Contains(ssLeft) && HasCells()) {
        // The cell under the pointer; beyond an edge of the cell area the next cell out, so dragging
        // past the edge scrolls one cell per move.
        const auto along = [](int P, int FixedSize, int Area, int Hit, int First, int Showing, int Fixed, int Last) {
            // Before the fixed part, the result is one before the first shown cell, not below
            // Fixed. Past the area, it is one after the last shown cell, not past Last; for
            // example, with First 5 and Showing 10 it gives 15. Inside the area, a miss counts as
            // Last and a fixed cell counts as the first scrollable one.
            if (P < FixedSize) return std::max(First - 1, Fixed);
            if (P >= Area) return std::min(First + Showing, Last);
            return Hit < 0 ? Last : std::max(Hit, Fixed);
        };
        const TGridCoord hit = MouseCoord(X, Y);
        const int c = along(X, FixedWidth(), CellAreaWidth(), hit.X, FTopLeft.X, GetVisibleColCount(), FFixedCols,
                            GetColCount() - 1);
        const int r = along(Y, FixedHeight(), CellAreaHeight(), hit.Y, FTopLeft.Y, GetVisibleRowCount(), FFixedRows,
                            GetRowCount() - 1);
        if (!(TGridCoord{c, r} == FCurrent)) FocusCell(c, r, false);
    } else if (FState == gsColSizing) {
        // The new width is the pointer minus the grab offset minus the column's left edge. For
        // example, with the column at 40, a grab of 1 and X at 121, the width is 80.
        SetColWidths(FSizingCol, static_cast<int>(X - FSizingGrab - ColX(FSizingCol)));
    } else if (FState == gsNormal) {
        const bool onEdge = SizingColumnAt(X, Y) >= 0;
        if (onEdge != FSizingCursor) {
            // The cursor in use before the split cursor is saved, and restored once the pointer
            // leaves the edge.
            if (onEdge) FSavedCursor = GetCursor();
            FSizingCursor = onEdge;
            SetCursor(onEdge ? crHSplit : FSavedCursor);
        }
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        // The state is reset before ColWidthsChanged, so that call runs with the grid in gsNormal.
        const TGridState state = FState;
        FState = gsNormal;
        if (state == gsColSizing) ColWidthsChanged();
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TCustomGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    if (WheelDelta == 0 || !HasCells()) return false;
    // 120 counts as one notch, and any smaller nonzero delta still scrolls one; for example, 60
    // gives 1 and -240 gives -2. A positive delta moves toward the top, three rows per notch, or
    // one column per notch with Shift.
    int notches = WheelDelta / 120;
    if (notches == 0) notches = WheelDelta > 0 ? 1 : -1;
    if (Shift.Contains(ssShift)) SetLeftCol(FTopLeft.X - notches);
    else SetTopRow(FTopLeft.Y - 3 * notches);
    return true;
}

} // namespace qyx
