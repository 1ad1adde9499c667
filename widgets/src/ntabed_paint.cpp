// TNTabEd: drawing of the cells (values with their marks, names, attributes, the corner cell) and the
// highlighting of the current cell's headers.
#include <qyx/QYX_ntabed.h>

#include "ntabed_internal.h"

namespace qyx {

namespace {

// Background of the corner cell while the comment editor is open.
constexpr TColor CommentBrush = 0x808000;

} // namespace

// Called for header cells only. Row 0 holds column names and column 0 holds row names. When
// ColOffset or RowOffset is 1, column 1 or row 1 holds attributes. With both offsets at 1: (1,0)
// gives "Attrib", (0,1) gives "Attribute", (1,5) gives the attribute of data row DataRow(5), and
// (4,1) gives that of data column DataCol(4).
std::string TNTabEd::HeaderText(int ACol, int ARow) const {
    const int c = ColOffset(), r = RowOffset();
    const int dc = DataCol(ACol), dr = DataRow(ARow);
    if (ACol == 0 && ARow == 0) return "";
    if (ARow == 0) return ACol == 1 && c == 1 ? "Attrib" : GetColName(dc);
    if (ACol == 0) return ARow == 1 && r == 1 ? "Attribute" : GetRowName(dr);
    // The attribute column and row (their crossing stays empty).
    if (c == 1 && ACol == 1 && r == 1 && ARow == 1) return "";
    if (c == 1 && ACol == 1) return ntabed::AttribText(GetRowAttrib(dr));
    return ntabed::AttribText(GetColAttrib(dc));
}

// The canvas is shared by all cells, so the font style and brush style changed for one cell are
// put back at the end. Without that, bold would carry over into the next cell.
void TNTabEd::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {
    TCanvas* cv = GetCanvas();
    // The text area is inset 3 pixels on both sides and 2 pixels at the top.
    const TRect inner{ARect.Left + 3, ARect.Top + 2, ARect.Right - 3, ARect.Bottom};
    const TFontStyles plain = GetFont()->GetStyle();
    if (ACol == 0 && ARow == 0) {
        // The corner: "Comment:" while the comment is edited, else the current position.
        std::string text;
        if (FCommentEdOpen) {
            cv->GetBrush()->SetColor(CommentBrush);
            cv->GetFont()->SetColor(clWhite);
            text = "Comment:";
        } else {
            cv->GetBrush()->SetColor(clWindow);
            cv->GetFont()->SetColor(FColorNormal);
            const TGridRect s = GetSelection();
            // Shows the data coordinates of the selection's top-left cell as "col:row", for
            // example "3:7". It stays empty when that cell is not a data cell.
            if (IsDataCell(s.Left, s.Top)) text = std::to_string(DataCol(s.Left)) + ":" + std::to_string(DataRow(s.Top));
        }
        cv->GetBrush()->SetStyle(bsSolid);
        // The corner fills its whole rectangle with a solid brush in its chosen colour. The other
        // cells draw with a clear brush.
        cv->TextRect(ARect, inner.Left, inner.Top, text);
        return;
    }
    cv->GetBrush()->SetStyle(bsClear);
    if (IsDataCell(ACol, ARow)) {
        const int dc = DataCol(ACol), dr = DataRow(ARow);
        const uint8_t st = GetCellState(dc, dr);
        std::string text;
        // If the low six state bits are all zero, the value is shown. If bit 0 is set, "NAN" is
        // shown. Any other non-zero state leaves the cell text empty.
        if ((st & 0x3F) == 0) text = ValueText(dc, GetElem(dc, dr));
        else if (st & 0x01) text = "NAN";
        const uint8_t marks = st & (MarkA | MarkB);
        if (marks != 0) {
            cv->GetFont()->SetColor(marks == MarkA ? FColorMarkedA : marks == MarkB ? FColorMarkedB : FColorMarkedBoth);
            if (FBoldMarks) cv->GetFont()->SetStyle(plain + TFontStyles{fsBold});
        } else if (!AState.Contains(gdSelected)) {
            cv->GetFont()->SetColor(FColorNormal);
        }
        cv->TextRect(inner, inner.Left, inner.Top, text);
    } else {
        // Header cells; those of the selection's left column and top row are highlighted.
        const TGridRect s = GetSelection();
        const bool dataCol = ACol > ColOffset(), dataRow = ARow > RowOffset();
        // With the selection's top-left at (4,6), every header cell above data column 4 and beside
        // data row 6 is drawn bold in FColorSelected.
        const bool current = (dataCol && ACol == s.Left) || (dataRow && ARow == s.Top);
        if (current) {
            cv->GetFont()->SetColor(FColorSelected);
            cv->GetFont()->SetStyle(plain + TFontStyles{fsBold});
        } else {
            cv->GetFont()->SetColor(FColorNormal);
        }
        cv->TextRect(inner, inner.Left, inner.Top, HeaderText(ACol, ARow));
    }
    cv->GetFont()->SetStyle(plain);
    cv->GetBrush()->SetStyle(bsSolid);
}

// Invalidates the header cells of Cell's column (rows 0..RowOffset) and of its row (columns
// 0..ColOffset), plus the corner, which shows the position. A column or row inside the headers or
// beyond the grid is skipped, so (-1,-1) invalidates only the corner.
void TNTabEd::InvalidateHeaders(TGridCoord Cell) {
    if (!PaintingAllowed()) return;
    if (Cell.X > ColOffset() && Cell.X < GetColCount())
        for (int r = 0; r <= RowOffset(); ++r) InvalidateCell(Cell.X, r);
    if (Cell.Y > RowOffset() && Cell.Y < GetRowCount())
        for (int c = 0; c <= ColOffset(); ++c) InvalidateCell(c, Cell.Y);
    InvalidateCell(0, 0);
}

void TNTabEd::HighLightSelCell(int ACol, int ARow) {
    // The header cells are drawn through DrawCell, which highlights those of the selection's corner.
    InvalidateHeaders({ACol, ARow});
}

// The headers of both the old and the new cell are invalidated. The highlight itself is decided
// from the selection when DrawCell draws them.
void TNTabEd::MoveCurrent(TGridCoord Cell) {
    const TGridCoord old = FCurrent;
    FCurrent = Cell;
    InvalidateHeaders(old);
    HighLightSelCell(Cell.X, Cell.Y);
}

// Inverts a 1-pixel frame as four non-overlapping strips. The side strips leave out the corner
// pixels already covered by the top and bottom strips. Calling the method twice therefore restores
// the cell exactly.
void TNTabEd::InvertOutline(int ACol, int ARow) {
    if (!PaintingAllowed()) return;
    const TRect r = CellRect(ACol, ARow);
    if (r.IsEmpty()) return;
    TCanvas* cv = GetCanvas();
    cv->InvertRect({r.Left, r.Top, r.Right, r.Top + 1});
    cv->InvertRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    cv->InvertRect({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1});
    cv->InvertRect({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1});
}

} // namespace qyx
