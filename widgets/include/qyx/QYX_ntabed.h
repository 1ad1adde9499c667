// QYX_ntabed: TNTabEd, a grid that edits a table of doubles with named columns and rows.
//
// The editor owns a TDataTable (values, names, attribute bytes, a state byte per cell, the comment) and
// adds the display: grid column 0 shows the row names and grid row 0 the column names; with
// AttribRowVisible grid column 1 shows the row attributes, with AttribColVisible grid row 1 the column
// attributes. Data column i (1-based) is grid column i + c and data row j grid row j + r, where c and r
// are 1 while the attribute column / row is shown, else 0. Every operation taking column and row
// numbers uses data numbers unless it says grid.
//
// Cell state byte: bit 6 (0x40) is mark A, bit 7 (0x80) mark B; the low six bits belong to the table:
// all 0 shows the value, bit 0 shows "NAN", anything else shows nothing.
//
// Two built-in popup menus (replaced by an application's PopupMenu): the data menu "PopupDTAction"
// with items "DIt1" .. "DIt10" (marks, unmarking, clear, copy, paste, editing on/off, numbers from
// clipboard text) and the header menu "PopupHTAction" with "HIt1" (edit a name or attribute) and
// "HIt2" (step a column's decimal places). Names and attributes are edited in an overlay edit, the
// comment in an overlay memo (right click on the corner cell); Enter applies, Escape cancels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <qyx/QYX_datatable.h>
#include <qyx/QYX_matrix.h>
#include <qyx/QYX_qyxbase.h>
#include <qyx/platform/Export.h>
#include <qyx/platform/Grids.h>

namespace qyx {

class TEdit;
class TMemo;
class TMenuItem;
class TPopupMenu;

/// Errors of TNTabEd ("failed to initialize table editor (out of memory)", "not enough memory on
/// heap").
class QYX_WIDGETS_API EQYXNTabedError : public EQYXError {
public:
    using EQYXError::EQYXError;
};

/// The numeric table editor. 3 data columns and 4 data rows of zeros after construction, decimal
/// places 3, the attribute column shown and the attribute row hidden.
class QYX_WIDGETS_API TNTabEd : public TCustomGrid {
public:
    /// Cell state bits of the marks.
    static constexpr uint8_t MarkA = 0x40;
    static constexpr uint8_t MarkB = 0x80;

    explicit TNTabEd(TComponent* AOwner);
    ~TNTabEd() override;

    // ---- Properties --------------------------------------------------------------------------------
    /// Enter moves to the cell below (false).
    bool GetAutoAdvance() const { return FAutoAdvance; }
    void SetAutoAdvance(bool Value) { FAutoAdvance = Value; }
    /// Shows the attribute column (the row attributes; true).
    bool GetAttribRowVisible() const { return FAttribRowVisible; }
    void SetAttribRowVisible(bool Value) { SetRowAttVis(Value); }
    void SetRowAttVis(bool Value);
    /// Shows the attribute row (the column attributes; false).
    bool GetAttribColVisible() const { return FAttribColVisible; }
    void SetAttribColVisible(bool Value) { SetColAttVis(Value); }
    void SetColAttVis(bool Value);
    /// The table's comment; the setter removes every character below 32 and fires OnChange.
    std::string GetComment() const;
    void SetComment(const std::string& Value);
    /// Background of the data cells (the grid's Color) and of the fixed cells (the grid's FixedColor).
    TColor GetColorBackground() const { return GetColor(); }
    void SetColorBackground(TColor Value) { SetColor(Value); }
    TColor GetColorFixed() const { return GetFixedColor(); }
    void SetColorFixed(TColor Value) { SetFixedColor(Value); }
    /// Text colours: unmarked cells and headers (0x002000), headers of the current cell (0x0000FF,
    /// bold), mark A only (0x0000FF), mark B only (0xFF0000), both marks (0xCC00BB). Setting repaints
    /// and fires OnChangeSetup.
    TColor GetColorNormal() const { return FColorNormal; }
    void SetColorNormal(TColor Value) { SetColorField(FColorNormal, Value); }
    TColor GetColorSelected() const { return FColorSelected; }
    void SetColorSelected(TColor Value) { SetColorField(FColorSelected, Value); }
    TColor GetColorMarkedA() const { return FColorMarkedA; }
    void SetColorMarkedA(TColor Value) { SetColorField(FColorMarkedA, Value); }
    TColor GetColorMarkedB() const { return FColorMarkedB; }
    void SetColorMarkedB(TColor Value) { SetColorField(FColorMarkedB, Value); }
    TColor GetColorMarkedBoth() const { return FColorMarkedBoth; }
    void SetColorMarkedBoth(TColor Value) { SetColorField(FColorMarkedBoth, Value); }
    /// Gives every column this width, then column 0 width 80 and the attribute column its remembered
    /// width.
    void SetDefaultColWidth(int Value);
    /// Marked cells are drawn bold (true); a change fires OnChangeSetup.
    bool GetBoldMarks() const { return FBoldMarks; }
    void SetBoldMarks(bool Value);
    /// Copy writes values with full precision (true).
    bool GetClipboardUseFullPrec() const { return FClipboardUseFullPrec; }
    void SetClipboardUseFullPrec(bool Value) { FClipboardUseFullPrec = Value; }
    /// Numbers of data columns and rows.
    int GetNrOfColumns() const;
    void SetNrOfColumns(int Value) { SetNrCols(Value); }
    int GetNrOfRows() const;
    void SetNrOfRows(int Value) { SetNrRows(Value); }
    /// Field width of the value texts (1); values outside 1 .. 20 are ignored. Fires OnChangeSetup.
    int GetNumWidth() const { return FNumWidth; }
    void SetNumWidth(int Value);

    // ---- Values, states and marks ------------------------------------------------------------------
    double GetElem(int ACol, int ARow) const;
    /// Sets a value through the table (whose change notification repaints and fires OnChange).
    void SetElem(int ACol, int ARow, double Value);
    /// Sets every value directly in the table's value matrix (no notification).
    void Fill(double Value);
    uint8_t GetCellState(int ACol, int ARow) const;
    /// Stores a whole state byte and repaints (no event).
    void SetCellState(int ACol, int ARow, uint8_t State);
    bool GetElemMarkedA(int ACol, int ARow) const { return (GetCellState(ACol, ARow) & MarkA) != 0; }
    bool GetElemMarkedB(int ACol, int ARow) const { return (GetCellState(ACol, ARow) & MarkB) != 0; }
    /// Sets or clears a mark, then repaints and fires OnChangeSetup (also for numbers out of range).
    void SetElemMarkedA(int ACol, int ARow, bool Value) { SetMark(ACol, ARow, MarkA, Value); }
    void SetElemMarkedB(int ACol, int ARow, bool Value) { SetMark(ACol, ARow, MarkB, Value); }
    /// Whether any cell of the row / column / table has mark A or B.
    bool IfRowMarked(int ARow) const;
    bool IfColumnMarked(int ACol) const;
    bool IfAnyMarked() const;
    /// Numbers of cells with mark A / mark B.
    int NrOfMarkedDataA() const { return CountMarked(MarkA); }
    int NrOfMarkedDataB() const { return CountMarked(MarkB); }
    /// Set mark A / set mark B / clear both marks in every cell with painting held off, then fire
    /// OnChangeSetup.
    void MarkAllElemsA() { ChangeAllMarks(MarkA, true); }
    void MarkAllElemsB() { ChangeAllMarks(MarkB, true); }
    void UnMarkAllElems() { ChangeAllMarks(MarkA | MarkB, false); }

    // ---- Names, attributes, comment, decimal places ------------------------------------------------
    /// Names of up to 50 characters (longer ones are cut); setting fires OnChange and repaints.
    std::string GetColName(int ACol) const;
    void SetColName(int ACol, const std::string& Name);
    std::string GetRowName(int ARow) const;
    void SetRowName(int ARow, const std::string& Name);
    /// Attribute bytes; setting repaints and fires OnChange.
    uint8_t GetColAttrib(int ACol) const;
    void SetColAttrib(int ACol, uint8_t Attrib);
    uint8_t GetRowAttrib(int ARow) const;
    void SetRowAttrib(int ARow, uint8_t Attrib);
    /// Decimal places of a data column: -1 (exponential form) or 0 .. 8; setting makes negative values
    /// -1 and values above 8 into 8, repaints and fires OnChangeSetup. 0 outside the columns.
    int8_t GetDecPlaces(int ACol) const;
    void SetDecPlaces(int ACol, int8_t Value);
    /// The text a value of data column ACol is shown with.
    std::string ValueText(int ACol, double Value) const;

    // ---- Widths and sizes --------------------------------------------------------------------------
    /// Width of data column i (i > 0), of the row-name column (i = 0) or of the attribute column
    /// (i < 0: 0 while hidden; setting it also remembers the width). Setting fires OnChangeSetup.
    int GetColWidths(int I) const;
    void SetColWidths(int I, int Value);
    /// Fits a column to its texts in the control's font: i = -1 the attribute column ("Attrib" with
    /// names measured, else "255"), i = 0 the row names (at least "999:9999"), 1 .. NrOfColumns the
    /// column's values, attribute and (when measured) name. The width is the largest text + Extra + 8,
    /// at least 4.
    void AutoColWidth(int I, bool MeasureNames, int Extra);
    /// Resize the table and the grid (new columns take the former last column's width and decimal
    /// places, new rows the former last row's height); fire OnChangeSetup.
    void SetNrCols(int Value);
    void SetNrRows(int Value);
    void Redimension(int NrColumns, int NrRows);

    // ---- Menus -------------------------------------------------------------------------------------
    /// Bit k - 1 enables data item k (0x7FFFFF7F: "Paste" disabled); bits 0 and 1 the header items.
    /// Setting fires OnChangeSetup.
    int GetPopupDMask() const { return FPopupDMask; }
    void SetPopupDMask(int Value);
    int GetPopupHMask() const { return FPopupHMask; }
    void SetPopupHMask(int Value);
    /// The built-in menus ("PopupDTAction", "PopupHTAction"); they stay the editor's.
    TPopupMenu* GetDataMenu() const { return FDataMenu; }
    TPopupMenu* GetHeaderMenu() const { return FHeaderMenu; }

    // ---- Whole-table operations --------------------------------------------------------------------
    /// Column names "C-<n>", row names "R-<n>", decimal places 3, states 0, comment empty, values 0.
    void Clear();
    /// Marks or unmarks (Kind MarkA, MarkB or both) over Scope 0 the selected range, 1 the selected
    /// columns, 2 the selected rows, 3 all cells; repaints and fires OnChangeSetup.
    void MarkSelection(uint8_t Kind, bool Set, int Scope);
    /// Every selected value becomes 0 (one repaint, one OnChange).
    void ClearSelection();
    /// Copies the selected values into the copy buffer and, as text, to the clipboard.
    void CopySelection();
    /// Writes the copy buffer from the selection's top-left cell and selects the pasted block.
    void PasteSelection();
    /// Reads numbers from the clipboard text into rows and columns from the selection's top-left
    /// cell and selects the cells written; nothing without clipboard text.
    void ExtractFromClipboard();
    /// The same from a given text (what "Extract from Clipboard" does with the clipboard's text).
    void ExtractFromText(const std::string& Text);
    /// Whether something was copied (enables "Paste").
    bool GetCopied() const { return FCopied; }
    /// The values last copied.
    const TMatrix* GetCopyBuffer() const { return FCopyBuffer.get(); }
    /// Switches in-place editing (the "Edit on/off" item); fires OnChangeSetup.
    void ToggleEditing();

    /// Sorts columns ColLo .. ColHi by the values in row SortRow (rows RowLo .. RowHi move); the decimal
    /// places follow the columns when whole columns move. See TDataTable::SortCols.
    void SortCols(int SortRow, bool Ascending, int ColLo, int RowLo, int ColHi, int RowHi, bool MoveHeaders);
    /// Sorts rows RowLo .. RowHi by the values in column SortCol. See TDataTable::SortRows.
    void SortRows(int SortCol, bool Ascending, int ColLo, int RowLo, int ColHi, int RowHi, bool MoveHeaders);
    /// The first column / row with this name (compared up to 50 characters, exactly); 0 when none.
    int FindColIndex(const std::string& Name) const;
    int FindRowIndex(const std::string& Name) const;
    /// Shows Table (the caller's) instead of the owned one; nullptr returns to the owned table. The
    /// editor never frees a table given here; it must outlive the editor or be replaced before.
    void AssignAnotherDataMatrix(TDataTable* Table);
    /// Copies the table (size, values, states, names, attributes, comment) and the decimal places of
    /// another editor.
    void CopyContentsFrom(const TNTabEd* Source);
    /// The table shown.
    TDataTable* GetDataTable() const { return FTable; }

    // ---- Painting and notifications ----------------------------------------------------------------
    /// Holds painting off; switching it off repaints.
    bool GetSuppressPaint() const { return FSuppressPaint; }
    void SetSuppressPaint(bool Value);
    /// Fires OnChange.
    void Changed();
    /// Makes the selection's top-left cell the current cell and fires OnChangeSetup.
    void ChangedSetup();
    /// The table's notifications.
    void DataHasChanged(TObject* Sender);
    void DataHasBeenResized(TObject* Sender, int OldCols, int OldRows, int NewCols, int NewRows);
    void ExchangeDuringSort(TObject* Sender, uint8_t ExchgWhat, int index1, int index2, int first, int last);
    /// Redraws the header cells of grid column ACol and grid row ARow highlighted.
    void HighLightSelCell(int ACol, int ARow);
    void Paint() override;

    /// The current cell (grid numbers) whose headers are highlighted.
    TGridCoord GetCurrentCell() const { return FCurrent; }
    /// The grid cell of the last mouse press and the press position (client coordinates), shared by
    /// every editor.
    static TGridCoord GetClickedCell();
    static TPoint GetClickedPos();

    /// The overlay editors (nullptr while designing) and whether they are open.
    TEdit* GetNameEditor() const { return FNameEd; }
    TMemo* GetCommentEditor() const { return FCommentMemo; }
    bool GetNameEditorOpen() const { return FNameEdOpen; }
    bool GetCommentEditorOpen() const { return FCommentEdOpen; }
    /// Opens the name editor for a header cell (grid numbers); false for other cells.
    bool EditIdentifier(int ACol, int ARow);
    /// Opens the comment editor.
    void EditComment();

    /// Data number to grid number and back (the attribute column and row counted).
    int GridCol(int ACol) const { return ACol + ColOffset(); }
    int GridRow(int ARow) const { return ARow + RowOffset(); }
    int DataCol(int AGridCol) const { return AGridCol - ColOffset(); }
    int DataRow(int AGridRow) const { return AGridRow - RowOffset(); }
    /// Whether a grid cell shows a value (not a name, attribute or the corner).
    bool IsDataCell(int AGridCol, int AGridRow) const { return AGridCol > ColOffset() && AGridRow > RowOffset(); }

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeSetup;

protected:
    void Loaded() override;
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    std::string GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
    bool CanEditShow() const override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    // Menu and overlay editor handlers.
    void PopupMenuDLoadPopup(TObject* Sender);
    void PopupMenuClickEditIdentifier(TObject* Sender);
    void PopupMenuClickPrecision(TObject* Sender);
    void NameEdKeyPress(TObject* Sender, char& Key);
    void CommentMemoKeyPress(TObject* Sender, char& Key);

private:
    struct TPaintHold;
    int ColOffset() const { return FAttribRowVisible ? 1 : 0; }
    int RowOffset() const { return FAttribColVisible ? 1 : 0; }
    bool PaintingAllowed() const { return !FSuppressPaint && FUpdating == 0; }
    void RepaintNow();
    void SetColorField(TColor& Field, TColor Value);
    void SwitchAttributes(bool Column, bool Value);
    void SetMark(int ACol, int ARow, uint8_t Bit, bool Value);
    int CountMarked(uint8_t Bit) const;
    void ChangeAllMarks(uint8_t Bits, bool Set);
    void Connect(TDataTable* Table);
    void Disconnect(TDataTable* Table);
    void ResizeDecPlaces(int NewCols);
    void SelectDataBlock(int Col1, int Row1, int Col2, int Row2);
    TGridRect DataSelection() const;
    void RunBulk(const std::function<void()>& Write);
    void CreateMenus();
    void CreateEditors();
    void OpenDataMenu(int X, int Y);
    void OpenHeaderMenu(int ACol, int ARow);
    void InvertOutline(int ACol, int ARow);
    void InvalidateHeaders(TGridCoord Cell);
    void MoveCurrent(TGridCoord Cell);
    void CloseNameEditor(bool Apply);
    void CloseCommentEditor(bool Apply);
    std::string HeaderText(int ACol, int ARow) const;

    std::unique_ptr<TDataTable> FOwnTable;
    TDataTable* FTable = nullptr;
    std::vector<int8_t> FDecPlaces;
    std::unique_ptr<TMatrix> FCopyBuffer;
    bool FCopied = false;
    int FAttribWidth = 32;
    TGridCoord FCurrent{2, 1};
    bool FAutoAdvance = false;
    bool FAttribRowVisible = true;
    bool FAttribColVisible = false;
    TColor FColorNormal = 0x002000;
    TColor FColorSelected = 0x0000FF;
    TColor FColorMarkedA = 0x0000FF;
    TColor FColorMarkedB = 0xFF0000;
    TColor FColorMarkedBoth = 0xCC00BB;
    bool FBoldMarks = true;
    bool FClipboardUseFullPrec = true;
    int FNumWidth = 1;
    int FPopupDMask = 0x7FFFFF7F;
    int FPopupHMask = 0x7FFFFFFF;
    bool FSuppressPaint = false;
    int FUpdating = 0;
    bool FColumnSort = false;
    TPopupMenu* FDataMenu = nullptr; // owned through the component tree
    TPopupMenu* FHeaderMenu = nullptr;
    TMenuItem* FDataItems[11] = {};  // 1 .. 10
    TMenuItem* FHeaderItems[3] = {}; // 1 .. 2
    TEdit* FNameEd = nullptr;        // owned through the component tree
    TMemo* FCommentMemo = nullptr;
    bool FNameEdOpen = false;
    bool FCommentEdOpen = false;
    TGridCoord FNameEdCell{-1, -1};
};

} // namespace qyx
