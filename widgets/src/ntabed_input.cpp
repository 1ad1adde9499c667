// TNTabEd: in-place editing of values, keyboard and mouse, and the overlay editors for names,
// attributes and the comment.
#include <qyx/QYX_ntabed.h>

#include <algorithm>
#include <cmath>

#include <qyx/platform/Convert.h>
#include <qyx/platform/Edit.h>
#include <qyx/platform/Memo.h>
#include <qyx/platform/Menus.h>

#include "ntabed_internal.h"

namespace qyx {

// ---- In-place editing --------------------------------------------------------------------------------

std::string TNTabEd::GetEditText(int ACol, int ARow) {
    // Grid coordinates are converted to data coordinates. OnGetEditText may replace the formatted
    // text before the editor shows it.
    const int dc = DataCol(ACol);
    std::string text = ValueText(dc, GetElem(dc, DataRow(ARow)));
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, text);
    return text;
}

void TNTabEd::SetEditText(int ACol, int ARow, const std::string& Value) {
    std::string t = Value;
    // Commas become points, so "1,5" reads as 1.5. Unparsable text leaves the value unchanged, but
    // OnSetEditText still receives the text as typed.
    std::replace(t.begin(), t.end(), ',', '.');
    double v = 0;
    if (TryStrToFloat(t, v)) SetElem(DataCol(ACol), DataRow(ARow), v);
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

bool TNTabEd::CanEditShow() const {
    // The in-place editor appears only over data cells and never while an overlay editor is open.
    return !FNameEdOpen && !FCommentEdOpen && IsDataCell(GetCol(), GetRow()) && TCustomGrid::CanEditShow();
}

// ---- Keyboard ----------------------------------------------------------------------------------------

void TNTabEd::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomGrid::KeyDown(Key, Shift);
    const TGridRect s = GetSelection();
    // After the base class moves the selection, its top-left corner becomes the current cell.
    if (s.Left >= 0) MoveCurrent({s.Left, s.Top});
}

void TNTabEd::KeyPress(char& Key) {
    // Enter is read before the base call, which may change Key. The move down goes through KeyDown
    // so the current cell follows.
    const bool enter = Key == '\r';
    TCustomGrid::KeyPress(Key);
    // Only Enter advances: a typed character that opened the editor was consumed too.
    if (FAutoAdvance && enter && (Key == '\r' || Key == 0)) {
        uint16_t down = VK_DOWN;
        KeyDown(down, {});
    }
}

// ---- Mouse -------------------------------------------------------------------------------------------

void TNTabEd::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FNameEdOpen) return; // the open name editor takes no presses of the grid
    TCustomGrid::MouseDown(Button, Shift, X, Y);
    int gc = -1, gr = -1;
    MouseToCell(X, Y, gc, gr);
    // While the comment editor is open, a press on the corner cell closes it without applying. Any
    // other press is left to the base class alone.
    if (FCommentEdOpen) {
        if (gc == 0 && gr == 0) CloseCommentEditor(false);
        return;
    }
    if (gc < 0 || gr < 0 || X >= GetGridWidth() || Y >= GetGridHeight()) return;
    // Recorded only for presses inside the grid's cells.
    ntabed::Clicked() = {{gc, gr}, {X, Y}};
    const bool dataCell = IsDataCell(gc, gr);
    if (dataCell) {
        // The built-in menus open only when no PopupMenu is assigned.
        if (Button == mbRight && GetPopupMenu() == nullptr) OpenDataMenu(X, Y);
        else if (Button == mbLeft) MoveCurrent({GetSelection().Left, GetSelection().Top});
        return;
    }
    if (gc == 0 && gr == 0) {
        if (Button == mbRight) EditComment();
        return;
    }
    // A column or row header (not the fixed corner area).
    const bool header = (gr <= RowOffset() && gc > ColOffset()) || (gc <= ColOffset() && gr > RowOffset());
    if (header && Button == mbRight && GetPopupMenu() == nullptr) OpenHeaderMenu(gc, gr);
}

// ---- Name and attribute editor -------------------------------------------------------------------------

bool TNTabEd::EditIdentifier(int ACol, int ARow) {
    // Returns false when the editor is absent, an overlay is already open, or the cell is not a
    // header. Row 0 and column 0 edit names; the other fixed row or column edits attributes.
    if (FNameEd == nullptr || FNameEdOpen || FCommentEdOpen) return false;
    const bool colHeader = ARow >= 0 && ARow <= RowOffset() && ACol > ColOffset() && ACol < GetColCount();
    const bool rowHeader = ACol >= 0 && ACol <= ColOffset() && ARow > RowOffset() && ARow < GetRowCount();
    if (!colHeader && !rowHeader) return false;
    SetEditorMode(false);
    std::string text;
    if (colHeader) text = ARow == 0 ? GetColName(DataCol(ACol)) : ntabed::AttribText(GetColAttrib(DataCol(ACol)));
    else text = ACol == 0 ? GetRowName(DataRow(ARow)) : ntabed::AttribText(GetRowAttrib(DataRow(ARow)));
    const TRect r = CellRect(ACol, ARow);
    InvertOutline(ACol, ARow);
    FNameEdCell = {ACol, ARow};
    FNameEdOpen = true;
    FNameEd->SetLeft(r.Left + 30);
    FNameEd->SetTop(r.Bottom + 5);
    FNameEd->SetText(text);
    FNameEd->SetVisible(true);
    FNameEd->BringToFront();
    if (CanFocus()) FNameEd->SetFocus();
    FNameEd->SelectAll();
    return true;
}

void TNTabEd::CloseNameEditor(bool Apply) {
    if (!FNameEdOpen) return;
    // The open flag is cleared first, so a second close returns at once. Focus goes back to the
    // grid before the editor hides.
    FNameEdOpen = false;
    const TGridCoord cell = FNameEdCell;
    FNameEdCell = {-1, -1};
    const std::string text = FNameEd->GetText();
    if (CanFocus()) SetFocus();
    FNameEd->SetVisible(false);
    if (PaintingAllowed()) InvalidateCell(cell.X, cell.Y); // removes the outline
    if (!Apply) return;
    // Column or row header is told from the cell's row alone.
    const bool colHeader = cell.Y <= RowOffset();
    const bool name = colHeader ? cell.Y == 0 : cell.X == 0;
    if (name) {
        if (colHeader) SetColName(DataCol(cell.X), text);
        else SetRowName(DataRow(cell.Y), text);
        return;
    }
    std::string t = text;
    std::replace(t.begin(), t.end(), ',', '.');
    double v = 0;
    // Text that is not numeric, or is infinite or NaN, leaves the attribute unchanged.
    if (!TryStrToFloat(t, v) || !std::isfinite(v)) return;
    // Rounded, then its low eight bits.
    const double m = std::fmod(std::nearbyint(v), 256.0);
    const auto attrib = static_cast<uint8_t>(static_cast<int>(m < 0 ? m + 256.0 : m));
    if (colHeader) SetColAttrib(DataCol(cell.X), attrib);
    else SetRowAttrib(DataRow(cell.Y), attrib);
}

void TNTabEd::NameEdKeyPress(TObject*, char& Key) {
    // Enter applies and Esc (27) cancels. Zeroing Key marks it as handled; other keys reach the
    // edit control.
    if (Key != '\r' && Key != 27) return;
    const bool apply = Key == '\r';
    Key = 0;
    CloseNameEditor(apply);
}

// ---- Comment editor ----------------------------------------------------------------------------------

void TNTabEd::EditComment() {
    if (FCommentMemo == nullptr || FNameEdOpen || FCommentEdOpen) return;
    SetEditorMode(false);
    FCommentEdOpen = true;
    if (PaintingAllowed()) InvalidateCell(0, 0);
    const int left = TCustomGrid::GetColWidths(0);
    // The memo sits right of the name column, at the top of the grid, 80 high and at least 20
    // wide. The caret starts at the end of the text.
    FCommentMemo->SetBounds(left, 0, std::max(GetWidth() - left - 20, 20), 80);
    FCommentMemo->SetText(GetComment());
    FCommentMemo->SetSelStart(static_cast<int>(GetComment().size()));
    FCommentMemo->SetVisible(true);
    FCommentMemo->BringToFront();
    if (CanFocus()) FCommentMemo->SetFocus();
}

void TNTabEd::CloseCommentEditor(bool Apply) {
    if (!FCommentEdOpen) return;
    FCommentEdOpen = false;
    const std::string text = FCommentMemo->GetText();
    if (CanFocus()) SetFocus();
    FCommentMemo->SetVisible(false);
    if (PaintingAllowed()) InvalidateCell(0, 0);
    // Unlike SetComment, this keeps control characters.
    if (Apply) FTable->SetFComment(text); // as typed; the table's notification fires OnChange
}

void TNTabEd::CommentMemoKeyPress(TObject*, char& Key) {
    // Enter closes and applies, so an Enter key press never inserts a line break into the comment.
    if (Key != '\r' && Key != 27) return;
    const bool apply = Key == '\r';
    Key = 0;
    CloseCommentEditor(apply);
}

} // namespace qyx
