// The grid base: TCustomGrid (geometry, scrolling, current cell and selection, keyboard, mouse, column
// sizing, the in-place editor), TCustomDrawGrid (cells drawn through OnDrawCell) and TDrawGrid.
//
// Numbering. Columns and rows count from 0; the first FixedCols columns and FixedRows rows are fixed
// (they do not scroll and cannot become current). Fixed counts are kept below the counts (at most
// ColCount - 1 and RowCount - 1, never negative); lowering a count lowers the fixed count with it.
//
// Geometry (fixed rules, pixel exact). Let lv = GridLineWidth when goFixedVertLine or goVertLine is
// set, else 0, and lh likewise with goFixedHorzLine / goHorzLine. Every column occupies its width plus
// lv, every row its height plus lh: the cell comes first and its line band follows it on the right
// (below). The fixed columns start at x = 0, the fixed rows at y = 0; the scrolling columns follow the
// fixed ones, starting with LeftCol (TopRow). So cell (c, r) with c >= LeftCol starts at
// x = sum over fixed columns of (width + lv) + sum over columns LeftCol .. c - 1 of (width + lv).
// CellRect is the cell without its line band. A line band is drawn only where the options say: in
// fixed cells (fixed row or fixed column) for goFixedVertLine / goFixedHorzLine in clBlack, in data
// cells for goVertLine / goHorzLine in clSilver; a band whose line is off shows the grid's Color.
// The cell area is the client area less the visible scroll bars (TScrollBar children 17 pixels
// thick at the right and bottom edges, shown only while their axis does not fit; the corner between
// two bars shows clBtnFace); cells are clipped to it and the part beyond the last cell shows Color.
// The vertical bar's position is TopRow - FixedRows, its largest position the last TopRow (the one
// that shows the last row wholly), its page VisibleRowCount; likewise horizontally. A thumb drag
// scrolls while dragging with goThumbTracking, else when the thumb is released.
//
// Queries cost O(log n) at any size: each axis keeps its sizes in a Fenwick tree, so the offset of a
// column or row and the cell under a point never walk the columns or rows.
//
// Current cell and selection. Col and Row name the current cell, always a non-fixed cell; a grid
// without columns or rows has no cell: Col = Row = -1 and Selection = (-1, -1, -1, -1). Selection is a
// normalised rectangle of cells (inclusive bounds): the current cell alone, or with goRangeSelect
// the rectangle from the anchor (where the range started) to the current cell; goRowSelect widens it
// to all non-fixed columns. Writing Selection stores any normalised rectangle as given, also one
// outside the data such as (ColCount, RowCount, ColCount, RowCount); the current cell moves to its
// top-left corner clamped into the non-fixed cells. Changing the counts or fixed counts clamps the
// current cell and the anchor and makes the selection span them again.
//
// Painting. Paint draws the cells that meet the canvas's clip rectangle, each through
// DrawCell(c, r, rect, state). With DefaultDrawing the grid first fills the cell (fixed cells in
// FixedColor, selected cells in clHighlight, others in Color), sets the canvas font to Font with the
// colour clHighlightText for selected cells, and after DrawCell gives fixed cells a raised bevel
// (clBtnHighlight / clBtnShadow, one ring) when both fixed line options are set and draws the focus
// rectangle on the focused cell (not with goRowSelect). Without DefaultDrawing nothing is filled;
// the canvas still gets the font and the brush colour. State: gdFixed for fixed cells; gdFocused
// for the current cell while the grid (or its editor) has the focus; gdSelected for cells inside
// the selection, except the focused cell unless goDrawFocusSelected or goRowSelect is set.
// Scrolling copies the pixels that stay visible and paints only the uncovered band; selection
// changes repaint only the cells involved. Both call Paint with the canvas clipped to the area.
//
// Keyboard (KeyDown: OnKeyDown first; the grid then acts unless the key became 0). Arrows move by
// one cell, Home/End to the first/last column (with goRowSelect: row), Ctrl+Home/Ctrl+End to the
// first/last cell, Page Up/Down by VisibleRowCount rows (at least one) and scroll as far, Tab and
// Shift+Tab (with goTabs) to the next/previous column, wrapping to the next/previous row. Shift with
// goRangeSelect extends the selection from the anchor. F2 opens the editor (goEditing), Escape closes
// it without storing. The grid leaves navigation keys unchanged, so overrides see them afterwards.
// Enter (KeyPress: OnKeyPress first): with goEditing on a cell that may be edited, Enter opens the
// editor when it is closed, or stores its text (SetEditText) and closes it when it is open (with
// goAlwaysShowEditor the editor stays open); the key then becomes 0 (consumed). Otherwise the grid
// leaves Enter as 13 and does nothing with it. So after the grid's KeyPress, Enter is always either
// 13 or 0. A printable character with goEditing opens the editor with that character as its text.
// The grid keeps the arrows from dialog navigation, Tab with goTabs, and Enter and Escape with
// goEditing (without it an Enter the grid leaves at 13 goes on to the dialog's default button).
//
// Mouse. MouseDown: the grid's own handling, then OnMouseDown. A left press takes the focus, starts
// column sizing on a column's right edge inside the fixed rows (goColSizing, within 2 pixels of the
// line band), or makes the cell under the pointer current (Shift with goRangeSelect extends the
// range); pressing the current cell again with goEditing opens the editor. MouseMove: while the left
// button is held, drags the range (goRangeSelect) or the column width; then OnMouseMove. MouseUp: ends
// the drag (column sizing calls ColWidthsChanged), then OnMouseUp. DblClick fires OnDblClick. An
// override runs the grid's handling by calling the base method, before or after its own work, or
// skips it (and the event with it). Presses on the scroll bars go to the bars (child controls), not
// to the grid's mouse events. The wheel (OnMouseWheel... first; unhandled) scrolls three rows per notch, with
// Shift one column per notch; the current cell stays.
//
// In-place editor. EditorMode opens (SelectCell has accepted the cell, CanEditShow) or closes it. It
// opens over CellRect(Col, Row) with GetEditText and GetEditMask of the cell and the focus (when the
// grid has it), follows scrolling (hidden while its cell is scrolled out), and stores its text with
// SetEditText once when it commits: Enter, moving to another cell, closing it through EditorMode or
// the grid losing its cells. Escape closes it without storing. With goAlwaysShowEditor (and
// goEditing) it reopens on every current cell. Up, Down, Page Up, Page Down, Tab (goTabs), Enter and
// Escape typed into the editor go to the grid's KeyDown/KeyPress.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <qyx/platform/Controls.h>
#include <qyx/platform/Edit.h>
#include <qyx/platform/Export.h>
#include <qyx/platform/ScrollBar.h>

namespace qyx {

enum TGridOption : uint8_t {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

// TGridDrawState (gdSelected, gdFocused, gdFixed) comes with the platform's types.

/// A cell position (column X, row Y).
struct TGridCoord {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

/// A rectangle of cells, bounds included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

using TDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TGetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, std::string& Value)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)>;

/// The sizes of one axis (columns or rows) with their prefix sums in a Fenwick tree: offsets and the
/// index at an offset in O(log n); a count change rebuilds it in O(n).
class QYX_UI_API TGridAxis {
public:
    int Count() const { return static_cast<int>(FSizes.size()); }
    int Size(int I) const { return FSizes[static_cast<size_t>(I)]; }
    /// Resizes to Count entries; new ones take Default.
    void SetCount(int Count, int Default);
    /// Every entry becomes Size.
    void Fill(int Size);
    void SetSize(int I, int Size);
    /// Sum of the sizes of entries 0 .. I - 1 plus I * Extra.
    int64_t Offset(int I, int Extra) const;
    /// The largest I (0 .. Count) with Offset(I, Extra) <= Pos; -1 for Pos < 0.
    int Find(int64_t Pos, int Extra) const;

private:
    void Rebuild();
    std::vector<int> FSizes;
    std::vector<int64_t> FTree; // 1-based Fenwick tree over FSizes
};

class TInplaceEdit;

/// The grid base.
class QYX_UI_API TCustomGrid : public TCustomControl {
public:
    explicit TCustomGrid(TComponent* AOwner);
    ~TCustomGrid() override;

    int GetColCount() const { return FCols.Count(); }
    void SetColCount(int Value);
    int GetRowCount() const { return FRows.Count(); }
    void SetRowCount(int Value);
    int GetFixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    int GetFixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value);
    /// Width of column Index (0 outside the columns); setting ignores indices outside, negative widths
    /// count as 0.
    int GetColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int GetRowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);
    int GetDefaultColWidth() const { return FDefaultColWidth; }
    /// Stores the default and gives it to every column.
    void SetDefaultColWidth(int Value);
    int GetDefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    int GetGridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    TGridOptions GetOptions() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    TColor GetFixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value);
    bool GetDefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value);

    int GetCol() const { return FCurrent.X; }
    void SetCol(int Value);
    int GetRow() const { return FCurrent.Y; }
    void SetRow(int Value);
    TGridRect GetSelection() const { return FSelection; }
    void SetSelection(TGridRect Value);
    int GetLeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int Value);
    int GetTopRow() const { return FTopLeft.Y; }
    void SetTopRow(int Value);
    /// Non-fixed columns (rows) from LeftCol (TopRow) whose cells lie wholly inside the cell area.
    int GetVisibleColCount() const;
    int GetVisibleRowCount() const;
    /// Right (bottom) edge of the last visible cell with its line band, at most the cell area's width.
    int GetGridWidth() const;
    int GetGridHeight() const;
    /// The client area less the visible scroll bars.
    TRect GetCellArea() const;

    /// The cell's rectangle (without its line band) in client coordinates when any part of it lies in
    /// the cell area; an empty rectangle for cells scrolled out or outside the grid.
    TRect CellRect(int ACol, int ARow) const;
    /// The cell under a client point; -1 for a coordinate outside the cells (or on a scroll bar).
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    TGridCoord MouseCoord(int X, int Y) const;

    bool GetEditorMode() const;
    void SetEditorMode(bool Value);
    /// The in-place editor (created on first use; nullptr before).
    TInplaceEdit* GetInplaceEditor() const { return FEditor; }

    /// Overridable reactions; each fires its event when assigned.
    TSelectCellEvent OnSelectCell;
    TNotifyEvent OnTopLeftChanged;
    TGetEditEvent OnGetEditMask;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;

    void Paint() override;

protected:
    /// Draws one cell; nothing here.
    virtual void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState);
    /// Whether the cell may become current: OnSelectCell's answer (true when not assigned).
    virtual bool SelectCell(int ACol, int ARow);
    virtual std::string GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const std::string& Value);
    virtual std::string GetEditMask(int ACol, int ARow);
    /// Whether the editor may open on the current cell: goEditing and not goRowSelect.
    virtual bool CanEditShow() const;
    /// After LeftCol or TopRow changed (pixels already moved): OnTopLeftChanged.
    virtual void TopLeftChanged();
    /// After the user sized a column by dragging.
    virtual void ColWidthsChanged() {}

    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void DoEnter() override;
    void DoExit() override;
    void BoundsChanged(const TRect& OldBounds) override;
    void WMGetDlgCode(TMessage& Message) override;

    /// Moves the current cell (clamped into the non-fixed cells) after SelectCell agrees; with
    /// MoveAnchor the range starts anew there, else it extends from the anchor. Scrolls it into view.
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    /// Repaints the cells of a rectangle of cells (clipped to what is visible) at once.
    void InvalidateCell(int ACol, int ARow);
    void InvalidateGridRect(const TGridRect& R);
    /// Closes the editor, storing its text.
    void HideEditor();
    /// Opens the editor on the current cell when allowed.
    void ShowEditor();

private:
    friend class TInplaceEdit;
    friend struct TGridPainter;
    enum TGridState : uint8_t { gsNormal, gsSelecting, gsColSizing };
    struct TScrollInfo {
        bool Visible = false;
        int Pos = 0, Max = 0, Page = 1;
    };

    int LineV() const;
    int LineH() const;
    int64_t ColX(int ACol) const; // left edge in client coordinates, scrolling taken into account
    int64_t RowY(int ARow) const;
    int FixedWidth() const;
    int FixedHeight() const;
    int CellAreaWidth() const;
    int CellAreaHeight() const;
    int MaxLeftCol() const;
    int MaxTopRow() const;
    /// The first start index that shows Last wholly (extent through its cell) in Avail pixels.
    static int FirstShowing(const TGridAxis& A, int Extra, int Fixed, int Last, int Avail);
    static int CountShowing(const TGridAxis& A, int Extra, int Start, int Avail);
    bool HasCells() const { return GetColCount() > 0 && GetRowCount() > 0; }
    TGridRect SpanSelection(TGridCoord A, TGridCoord B) const;
    void ClampPositions();
    void SizesChanged();
    void UpdateScrollBars();
    void MoveTopLeft(int ALeft, int ATop);
    void ScrollPixels(int64_t DX, int64_t DY);
    void RepaintArea(const TRect& R);
    TRect GridRectToPixels(const TGridRect& R) const;
    void ChangeSelection(TGridCoord NewCurrent, TGridCoord NewAnchor, TGridRect NewSelection);
    void ScrollIntoView(int ACol, int ARow);
    void MoveByKey(uint16_t Key, TShiftState Shift);
    int SizingColumnAt(int X, int Y) const;
    void UpdateEditor();
    void CommitEditor();
    void CancelEditor();
    void CloseEditor();
    bool EditorFocused() const;
    // The scroll bars: two TScrollBar children at the right and bottom edges.
    TRect ScrollBarRect(bool Vertical) const;
    void SyncScrollBars();
    void BarScrolled(bool Vertical, TScrollCode Code, int& Pos);

    TGridAxis FCols, FRows;
    int FFixedCols = 1, FFixedRows = 1;
    int FDefaultColWidth = 64, FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    TGridOptions FOptions;
    TScrollStyle FScrollBars = ssBoth;
    TColor FFixedColor = clBtnFace;
    bool FDefaultDrawing = true;
    TGridCoord FCurrent{1, 1};
    TGridCoord FAnchor{1, 1};
    TGridRect FSelection{1, 1, 1, 1};
    TGridCoord FTopLeft{1, 1};
    TScrollInfo FVBar, FHBar;
    TGridState FState = gsNormal;
    int FSizingCol = -1;
    int FSizingGrab = 0;
    TScrollBar* FVScroll = nullptr; // owned through the component tree
    TScrollBar* FHScroll = nullptr;
    TInplaceEdit* FEditor = nullptr; // owned through the component tree
    bool FEditorShown = false;
    bool FRefocusing = false;
    TCursor FSavedCursor = crDefault;
    bool FSizingCursor = false;
};

/// A grid whose cells are drawn by OnDrawCell.
class QYX_UI_API TCustomDrawGrid : public TCustomGrid {
public:
    using TCustomGrid::TCustomGrid;
    TDrawCellEvent OnDrawCell;

protected:
    /// Fires OnDrawCell.
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
};

/// The published draw grid.
class QYX_UI_API TDrawGrid : public TCustomDrawGrid {
public:
    using TCustomDrawGrid::TCustomDrawGrid;
};

/// The single-line edit the grid places over the current cell (borderless). Its keys Up, Down,
/// Page Up, Page Down, Tab (with goTabs) and Escape go to the grid's KeyDown, Enter to the grid's
/// KeyPress; everything else edits as in TCustomEdit.
class QYX_UI_API TInplaceEdit : public TCustomEdit {
public:
    explicit TInplaceEdit(TCustomGrid* AGrid);
    /// The mask the grid asked for with GetEditMask (kept for masked editors; not applied here).
    const std::string& GetEditMask() const { return FEditMask; }
    void SetEditMask(const std::string& Value) { FEditMask = Value; }

protected:
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void WMGetDlgCode(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;

private:
    TCustomGrid* FGrid;
    std::string FEditMask;
};

} // namespace qyx
