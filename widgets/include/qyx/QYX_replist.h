// QYX_replist: the report list.
//
// Sections of this unit:
//   1. Error classes
//   2. Types, events and the element names of stored report lists
//   3. The column format language
//   4. Report-list data: TRLData
//   5. Free functions
//   6. Report-list view: TReportListView and its row-editing dialog
//   7. Date/time texts of the row-editing dialog
//
// TRLData is the non-visual part: a table of short text cells (at most 255 characters) addressed as
// (column, row), both counted from 1, with a name and a format for every column, optional check-box
// columns, a common header, a comment and a data identifier. Its cells live in an owned TStringArray.
//
// Check-box columns: every non-empty stored text begins with one state character, a blank for
// unchecked and any other character (written as "X") for checked. The visible text is the stored
// text without it; an empty stored text is an unchecked cell with empty visible text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <qyx/QYX_dstruct.h>
#include <qyx/QYX_qyxenums.h>
#include <qyx/QYX_qyxerrors.h>
#include <qyx/platform/Export.h>
#include <qyx/platform/Grids.h>
#include <qyx/platform/ShortString.h>
#include <qyx/platform/TextFile.h>

namespace qyx {

class TStream;
class TCustomForm;
class TButton;

// ================================================================================================
// 1. Error classes
// ================================================================================================

/// Errors raised by the report-list data (TRLData).
class QYX_WIDGETS_API EQYXRLDataError : public EQYXError {
public:
    using EQYXError::EQYXError;
};

/// Errors raised by the report-list view.
class QYX_WIDGETS_API EQYXRepListError : public EQYXError {
public:
    using EQYXError::EQYXError;
};

// ================================================================================================
// 2. Types, events and element names
// ================================================================================================

/// A column name: at most 50 characters.
using TNameStrType = TShortString<50>;
/// A column format: at most 80 characters.
using TColFmtString = TShortString<80>;

/// The elements of a stored report list; xmlInvalid stands for any other element.
enum TRepListXmlTag : uint8_t {
    xmlNumCols,
    xmlNumRows,
    xmlColName,
    xmlCheckedColumn,
    xmlCommonHd,
    xmlColumnFormat,
    xmlCell,
    xmlComment,
    xmlEndReplist,
    xmlInvalid
};

/// Element names by TRepListXmlTag: "numcols", "numrows", "colname", "checkedcolumn", "commonheader",
/// "columnformat", "cell", "comment", "/replist", "invalidtag" (the last never occurs in a file).
extern QYX_WIDGETS_API const TXmlNameTable<xmlInvalid> RepListXmlTagNames;

/// Lets the application change the HTML text of a cell before it is exported (Row 0: a name cell).
using TBeforeHTMLExportEvent = std::function<void(TObject* Sender, std::string& Text, int Col, int Row)>;

// ================================================================================================
// 3. The column format language
// ================================================================================================
// A column format reads "[" type part "]", optionally "[" width "]", then the rest. The type part
// is an optional "#" (read-only in the row dialog), a type letter and, for some letters, more:
//   s  text field            rest: default text; "$pwd$n" asks for a password of n letters
//                            (4..14) and two digits (InventPassword)
//   c  editable combo box    rest: items separated by "|"; type part "c:n" shows n list lines
//   l  pick list             as c
//   d  date/time picker      type part "d" + picker format; rest: default date/time text
//   e  number, dynamic       rest: default number; "rixn" asks for the row index with n decimals
//   f  number, floating      as e
//   h  number, hexadecimal   "rixn": the row index as n hexadecimal digits
//   i  number, integer       "rixn": the row index as exactly n decimal digits
// Examples: "[s][120]$pwd$8", "[#i]rix3", "[l:5]red|green|blue".

/// A column format taken apart.
struct TColFormat {
    /// The format begins with a bracketed type part; otherwise it acts as no format at all.
    bool Valid = false;
    /// A "#" led the type part.
    bool ReadOnly = false;
    /// The type letter as written ('s' for an invalid format, '\0' for an empty type part).
    char TypeLetter = 's';
    /// The type part after the letter: the picker's date/time format for d, ":n" for c and l.
    std::string TypeArgs;
    /// Width in pixels of the editing control: the width group, 200 when missing or below 1.
    int Width = 200;
    /// Lines of the drop-down list of c and l (the number after ":"); 0 when none is given.
    int DropDownLines = 0;
    /// What follows the type part and the width group.
    std::string Rest;
};

/// Takes Format apart. An empty format or one that does not begin with "[...]" gives the defaults
/// (type s, width 200, empty rest, Valid false). A width group is a bracketed group directly after
/// the type part.
QYX_WIDGETS_API TColFormat ParseColumnFormat(const std::string& Format);
/// The integer starting at the 1-based position Pos of S: leading blanks skipped, then one optional
/// "+" or "-", then decimal digits up to the first other character; 0 without digits. Values beyond
/// 32 bits are limited to the int range.
QYX_WIDGETS_API int ReadFormatInt(const std::string& S, int Pos);
/// The default value of an empty cell in row Row of a column with format Fmt: the rest (s, d, e, f,
/// h, i), the first item (c, l), a new password (s with "$pwd$"), or the row index formatted (e, f, h,
/// i with "rix"). Empty for an invalid format or another letter.
QYX_WIDGETS_API std::string ColumnFormatDefault(const TColFormat& Fmt, int Row);
/// The items of a list rest: the parts between "|" separators (a final "|" ends the last item).
QYX_WIDGETS_API std::vector<std::string> ColumnFormatItems(const std::string& Rest);

// ================================================================================================
// 4. Report-list data
// ================================================================================================

/// The data of a report list. Out-of-range columns and rows are never errors: getters give empty,
/// false or 0, setters do nothing. Cell texts are cut to 255 characters, names to 50 and formats to
/// 80. Changes of cells reach the string array's OnChange.
class QYX_WIDGETS_API TRLData : public TComponent {
public:
    /// One column named "C-1", no rows, header "QYX Report Listview", unsorted. Raises
    /// EQYXRLDataError "failed to initialize (out of memory)" (component form) when storage fails.
    explicit TRLData(TComponent* AOwner);
    ~TRLData() override;

    /// NrOfColumns (at least 1) and NrOfRows (at least 0). A larger count keeps every column's name,
    /// format and check-box flag and gives new columns the defaults; a smaller one drops the last
    /// columns or rows. When the storage cannot be had the count stays and EQYXRLDataError "not
    /// enough memory on heap" is raised.
    int GetNrOfColumns() const { return FNrCols; }
    void SetNrCols(int Value);
    void SetNrOfColumns(int Value) { SetNrCols(Value); }
    int GetNrOfRows() const { return FNrRows; }
    void SetNrRows(int Value);
    void SetNrOfRows(int Value) { SetNrRows(Value); }
    /// The common header text, "QYX Report Listview" at first.
    const std::string& GetCommonHeader() const { return FCommonHeader; }
    void SetCommonHeader(const std::string& Value);

    /// The cell store (owned): texts as stored, row order, row and column attribute bytes. It holds
    /// max(NrOfRows, 1) rows; with no rows its single row is kept empty.
    TStringArray* GetStringArray() const { return FData.get(); }

    /// Index of a column by name, searched from the last column down, letter case ignored: a name
    /// equal to Name or, with Partial, containing it. -1 when none matches.
    int ColumnIndex(const std::string& Name, bool Partial) const;
    std::string GetColName(int Col) const;
    void SetColName(int Col, const std::string& Name);
    std::string GetColumnFormat(int Col) const;
    void SetColumnFormat(int Col, const std::string& Format);
    /// The column's format taken apart (the defaults outside the range).
    TColFormat GetParsedColumnFormat(int Col) const;

    bool GetCheckedCol(int Col) const;
    /// Makes a column a check-box column or a plain one. Switching on puts a blank (unchecked) in
    /// front of every non-empty cell, switching off removes the first character; empty cells stay
    /// empty. The string array's OnChange does not fire for this conversion.
    void SetCheckedCol(int Col, bool Flag);

    /// The visible text of a cell.
    std::string GetElem(int Col, int Row) const;
    /// Stores the visible text; a check-box cell keeps its state (an empty cell becomes unchecked).
    void SetElem(int Col, int Row, const std::string& Text);
    /// True for a check-box cell whose stored text is non-empty and does not begin with a blank.
    bool GetElemChecked(int Col, int Row) const;
    /// Sets the state of a check-box cell ("X" or a blank as first character); other columns ignore it.
    void SetElemChecked(int Col, int Row, bool Flag);
    int CountCheckedElemsInCol(int Col) const;
    int CountCheckedElemsInRow(int Row) const;
    /// The stored text as a number (TStringArray::GetAsNumber; a check-box cell's state character is
    /// part of the text). 0 outside the range.
    double GetAsNumber(int Col, int Row) const;
    /// The default value the column format gives an empty cell of row Row (ColumnFormatDefault).
    std::string GetCellDefaultValue(int Col, int Row) const;

    /// Sorts the row order by the stored texts of a column (SortColumn and SortOrder remember it).
    /// Ignored for a column outside 1..NrOfColumns.
    void Sort(int Col, bool Ascending);
    /// Back to the stored order; SortColumn becomes -1.
    void UnSort();
    /// Every cell of rows 1..NrOfRows gets Text as visible text (check-box cells keep their state);
    /// the string array's OnChange fires once.
    void Fill(const std::string& Text);
    /// Empties every cell and attribute and the row order; names back to "C-n", formats empty, no
    /// check-box columns. Sizes, header, comment, identifier and sort state stay.
    void Clear();

    /// Puts the visible texts of columns FirstCol..LastCol and rows FirstRow..LastRow on the
    /// clipboard, each line ended by a line feed; WithNames adds a line of column names and an empty
    /// line. Cells are joined by Separator (tab-separated form: a tab). Padded form (TabSeparated
    /// false): each text cut or padded with blanks to the longest stored text of its column (and its
    /// name, with names) plus one. The range is limited to the table.
    void CopyToClipBoard(int FirstCol, int FirstRow, int LastCol, int LastRow, bool WithNames,
                         bool TabSeparated);
    void CopyToClipBoard(int FirstCol, int FirstRow, int LastCol, int LastRow, bool WithNames,
                         const std::string& Separator);
    void CopyToClipBoard(int FirstCol, int FirstRow, int LastCol, int LastRow, bool WithNames,
                         const char* Separator) {
        CopyToClipBoard(FirstCol, FirstRow, LastCol, LastRow, WithNames,
                        std::string(Separator ? Separator : ""));
    }
    /// The text CopyToClipBoard puts on the clipboard (Separator is ignored when Padded).
    std::string ClipboardText(int FirstCol, int FirstRow, int LastCol, int LastRow, bool WithNames,
                              bool Padded, const std::string& Separator) const;

    /// From another TRLData: an exact copy (sizes, cells in the same row order with their attribute
    /// bytes, names, formats, check-box flags, header, comment, identifier, sort state,
    /// header-click direction and OnBeforeSortExchange) in a new string array, which takes over the
    /// old array's event handlers. Other sources as TComponent.
    void Assign(const TPersistent* Source) override;

    /// The string array's sort-exchange handler: fires OnBeforeSortExchange with this object.
    void BeforeSortExchange(TObject* Sender, const std::string& InString, std::string& OutString);
    /// Fires OnBeforeHTMLExport with this object, when assigned.
    void BeforeHTMLExport(std::string& Text, int Col, int Row);

    /// Reads the lines of a text file into rows FirstRow, FirstRow + 1, ... (FirstRow limited to
    /// 1..NrOfRows + 1; rows are added as needed). Each line is split at tabs into the columns from Col
    /// on; fields beyond the last column are dropped. Returns the number of lines read (0 for a Col
    /// outside the table). File errors raise EInOutError.
    int LoadLinesFromFile(int Col, int FirstRow, const std::string& FileName);

    /// Reads the report list ADataID (any when empty; compared without regard to case) forward from
    /// the current position. True when it was complete: the table then holds it, unsorted, DataID is
    /// the identifier found and the string array's OnChange fires. False, the table unchanged, when it
    /// was not found or is damaged.
    bool ReadFromXMLString(const std::string& XML, const std::string& ADataID);
    bool ReadFromXMLStream(TStream* Stream, const std::string& ADataID);
    bool ReadFromOpenXMLFile(TextFile& F, const std::string& ADataID);
    /// False, without raising, when the file cannot be opened.
    bool LoadFromXMLFile(const std::string& FileName, const std::string& ADataID);
    /// Why the last of the four readers above returned false (empty after a successful read).
    const TReadError& GetLastReadError() const { return FLastReadError; }
    /// Writes the table as an envelope with root "replist" and identifier ADataID (header line only
    /// when CreateHeader): sizes, header, comment, names, formats, check-box columns and the stored
    /// texts of non-empty cells in the displayed row order. Text-file errors raise EInOutError; a null
    /// stream raises EInvalidArgument.
    void WriteToOpenXMLFile(TextFile& F, bool CreateHeader, const std::string& ADataID);
    void WriteToXMLStream(TStream* Stream, bool CreateHeader, const std::string& ADataID);
    /// Creates or overwrites FileName with the table, header included.
    void SaveAsXMLFile(const std::string& FileName, const std::string& ADataID);

    /// Writes columns FirstCol..LastCol, rows FirstRow..LastRow (limited to the table) as an HTML
    /// page holding one table. ColWidths: widths in pixels of the columns of the range in order (0 or
    /// missing: none). Border, CellPadding, CellSpacing: the table's attributes; TableWidth: width in
    /// percent of the page (0 or less: none). WithNames: a header row of column names. Title: the
    /// page title; Caption: the table caption (none when empty); HeaderColor: background colour of
    /// the header cells as an HTML colour (none when empty). Each cell's text is passed to
    /// OnBeforeHTMLExport as HTML (reserved characters as entities, "&nbsp;" for empty) and written
    /// as the handler leaves it; check-box cells get a disabled check box in front. File errors raise
    /// EInOutError.
    void ExportHTMLTable(const std::string& FileName, int FirstCol, int FirstRow, int LastCol, int LastRow,
                         std::span<const int> ColWidths, int Border, int CellPadding, int CellSpacing,
                         int TableWidth, bool WithNames, const std::string& Title, const std::string& Caption,
                         const std::string& HeaderColor);

    /// Free comment text of the table.
    std::string Comment;
    /// Identifier of the table in stored files.
    std::string DataID;
    /// Column of the last sort, -1 when unsorted.
    int SortColumn = -1;
    /// Direction of the last sort, true = ascending.
    bool SortOrder = true;
    /// Direction of the next sort started by a click on a column header (inverted before each).
    bool HeaderClickAscending = true;

    TBeforeSortExchgEvent OnBeforeSortExchange;
    TBeforeHTMLExportEvent OnBeforeHTMLExport;
    /// Progress of reading, writing, exporting and loading lines: 0 first, 100 last.
    TOnPercentDoneEvent OnPercentDone;

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    struct TContent;
    bool InCols(int Col) const { return Col >= 1 && Col <= FNrCols; }
    bool InRows(int Row) const { return Row >= 1 && Row <= FNrRows; }
    void CopyFrom(const TRLData& Source);
    bool TakeContent(TContent& C);
    bool ReadContent(bool RootFound, const std::string& RootLine, const std::string& ADataID,
                     const std::function<int(std::string&, std::string&)>& Next,
                     const std::function<bool()>& AtEnd, const std::function<int64_t()>& Offset);
    void ReplaceStringArray(std::unique_ptr<TStringArray> NewArray);
    void PercentDone(int Percent);
    [[noreturn]] void RaiseHeapError() const;

    std::string FCommonHeader = "QYX Report Listview";
    int FNrCols = 1;
    int FNrRows = 0;
    std::vector<TNameStrType> FColNames;
    std::vector<TColFmtString> FColFormats;
    std::vector<bool> FCheckedCols;
    std::unique_ptr<TStringArray> FData;
    TReadError FLastReadError;
};

// ================================================================================================
// 5. Free functions
// ================================================================================================

/// True when the text file holds a report list whose root line carries the identifier DataID
/// (letter case and blanks around it ignored; an empty DataID accepts any). File errors raise
/// EInOutError.
QYX_WIDGETS_API bool CheckIfValidReplist(const std::string& FileName, const std::string& DataID);
/// The same test on a stream from its current position (false for a null stream); the stream ends
/// behind the line that matched, or at its end.
QYX_WIDGETS_API bool CheckIfValidReplist(TStream* Stream, const std::string& DataID);

// ================================================================================================
// 6. Report-list view
// ================================================================================================
// TReportListView shows a TRLData in an owner-drawn grid. Data column c is grid column c - 1; data
// row r is grid row r + h - 1, where h = CountHeadRows() is 0, 1 or 2 (a visible common header row
// above a visible column header row). The grid's fixed rows always equal h and it has
// max(h + NrOfRows, h + 1) rows, so an empty table still shows one empty data row.
//
// Row and column selection is bit 7 of the string array's row and column attribute bytes; the row
// attributes travel with the rows, so a selected record stays selected through a sort. The other
// bits are left alone. Changing the selection fires OnSelectedChange (not OnChange).
//
// Painting is held off by SetSuppressPaint(true); bulk operations set it for their duration and
// repaint once at the end. Setters of colours and layout values store, repaint and fire
// OnChangeSetup; content changes (cells, names, formats, flags, headers) fire OnChange.

/// The user toggled a check box: the new state and the data column and row of the cell.
using TCheckStateChangeEvent = std::function<void(TObject* Sender, bool State, int Col, int Row)>;
/// The row-editing dialog asks for the format of a column for this row; Format may be replaced.
using TRequestEditFormatEvent = std::function<void(TObject* Sender, int Col, int Row, std::string& Format)>;
/// Before a data cell is drawn (data column and row): every colour, the font style and the text may
/// be changed.
using TRenderCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TColor& PenColor, TColor& BrushColor,
                       TColor& FontColor, TFontStyles& FontStyles, std::string& Text)>;

/// A grid showing a report table: optional common header and column header rows, shading bands,
/// row and column selection, highlight, check boxes, password columns, per-column alignment, sorting
/// by a click on a column header, automatic column widths, an inter-row indicator line, in-place
/// editing of editable columns and a modal dialog that edits a whole row.
class QYX_WIDGETS_API TReportListView : public TCustomDrawGrid {
public:
    /// Five columns, four rows, a column header row, no common header. Raises EQYXRepListError
    /// "failed to initialize table editor (out of memory)" (component form) when storage fails.
    explicit TReportListView(TComponent* AOwner);
    ~TReportListView() override;

    /// The table shown (owned).
    TRLData* GetData() const { return FData.get(); }

    // ---- Sizes -------------------------------------------------------------------------------
    int GetNrCols() const { return FData->GetNrOfColumns(); }
    int GetNrRows() const { return FData->GetNrOfRows(); }
    int GetNrOfColumns() const { return GetNrCols(); }
    int GetNrOfRows() const { return GetNrRows(); }
    /// New column count (at least 1); new columns take the width of the former last one and are
    /// left-aligned, not editable, not password columns. OnChangeSetup.
    void SetNrCols(int Value);
    void SetNrOfColumns(int Value) { SetNrCols(Value); }
    /// New row count (at least 0); the grid's selection goes back to its first cell. OnChangeSetup.
    void SetNrRows(int Value);
    void SetNrOfRows(int Value) { SetNrRows(Value); }
    /// The number of head rows h (0, 1 or 2).
    int CountHeadRows() const { return (FCommonHeaderVisible ? 1 : 0) + (FColumnHeadersVisible ? 1 : 0); }

    // ---- Layout and colours (store, repaint, OnChangeSetup) ---------------------------------
    bool GetAutoAdvance() const { return FAutoAdvance; }
    void SetAutoAdvance(bool Value) { FAutoAdvance = Value; }
    TColor GetColorText() const { return FColorText; }
    void SetColorText(TColor Value) { SetLayout(FColorText, Value); }
    TColor GetColorBkgdNormal() const { return FColorBkgdNormal; }
    void SetColorBkgdNormal(TColor Value) { SetLayout(FColorBkgdNormal, Value); }
    TColor GetColorBkgdShaded() const { return FColorBkgdShaded; }
    void SetColorBkgdShaded(TColor Value) { SetLayout(FColorBkgdShaded, Value); }
    /// Rows per shading band; 0 or less: no shading.
    int GetRowColPattern() const { return FRowColPattern; }
    void SetRowColPattern(int Value) { SetLayout(FRowColPattern, Value); }
    TColor GetColorHigh() const { return FColorHigh; }
    void SetColorHigh(TColor Value) { SetLayout(FColorHigh, Value); }
    TColor GetColorHighText() const { return FColorHighText; }
    void SetColorHighText(TColor Value) { SetLayout(FColorHighText, Value); }
    bool GetHighLightBold() const { return FHighLightBold; }
    void SetHighLightBold(bool Value) { SetLayout(FHighLightBold, Value); }
    /// Data row and data column drawn in the highlight colours; 0 for none.
    int GetHighLightRow() const { return FHighLightRow; }
    void SetHighLightRow(int Value) { SetLayout(FHighLightRow, Value); }
    int GetHighLightColumn() const { return FHighLightColumn; }
    void SetHighLightColumn(int Value) { SetLayout(FHighLightColumn, Value); }
    TColor GetColorSelectedRow() const { return FColorSelectedRow; }
    void SetColorSelectedRow(TColor Value) { SetLayout(FColorSelectedRow, Value); }
    TColor GetColorSelectedRowText() const { return FColorSelectedRowText; }
    void SetColorSelectedRowText(TColor Value) { SetLayout(FColorSelectedRowText, Value); }
    TColor GetColorSelectedCol() const { return FColorSelectedCol; }
    void SetColorSelectedCol(TColor Value) { SetLayout(FColorSelectedCol, Value); }
    TColor GetColorSelectedColText() const { return FColorSelectedColText; }
    void SetColorSelectedColText(TColor Value) { SetLayout(FColorSelectedColText, Value); }
    TColor GetColorSelectedBoth() const { return FColorSelectedBoth; }
    void SetColorSelectedBoth(TColor Value) { SetLayout(FColorSelectedBoth, Value); }
    TColor GetColorSelectedBothText() const { return FColorSelectedBothText; }
    void SetColorSelectedBothText(TColor Value) { SetLayout(FColorSelectedBothText, Value); }
    TColor GetColorCommonHd() const { return FColorCommonHd; }
    void SetColorCommonHd(TColor Value) { SetLayout(FColorCommonHd, Value); }
    TColor GetColorCommonHdText() const { return FColorCommonHdText; }
    void SetColorCommonHdText(TColor Value) { SetLayout(FColorCommonHdText, Value); }
    /// The column header colour is the grid's FixedColor.
    TColor GetColorColumnHd() const { return TCustomGrid::GetFixedColor(); }
    void SetColorColumnHd(TColor Value);
    void SetFixedColor(TColor Value) { SetColorColumnHd(Value); }
    TColor GetColorColumnHdText() const { return FColorColumnHdText; }
    void SetColorColumnHdText(TColor Value) { SetLayout(FColorColumnHdText, Value); }
    TColor GetInterRowIndicatorColor() const { return FInterRowIndicatorColor; }
    void SetInterRowIndicatorColor(TColor Value) { SetLayout(FInterRowIndicatorColor, Value); }
    int GetInterRowIndicatorWidth() const { return FInterRowIndicatorWidth; }
    void SetInterRowIndicatorWidth(int Value) { SetLayout(FInterRowIndicatorWidth, Value); }
    /// The data row above which the indicator line is drawn; 0 for none. Repaints when changed.
    int GetInterRowIndi() const { return FInterRowIndi; }
    void SetInterRowIndi(int Value);
    /// Default sizes of the grid; head rows keep the height of their font.
    int GetDefColWidth() const { return GetDefaultColWidth(); }
    int GetDefRowHeight() const { return GetDefaultRowHeight(); }
    void SetDefaultColWidth(int Value);
    void SetDefaultRowHeight(int Value);
    void SetDefRowHeight(int Value) { SetDefaultRowHeight(Value); }

    // ---- Head rows (OnChange) ------------------------------------------------------------------
    std::string GetCommonHeader() const { return FData->GetCommonHeader(); }
    void SetCommonHeader(const std::string& Value);
    TAlignment GetCommonHeaderAlignment() const { return FCommonHeaderAlignment; }
    void SetCommonHeaderAlignment(TAlignment Value);
    bool GetCommonHeaderVisible() const { return FCommonHeaderVisible; }
    void SetCommonHeaderVisible(bool Value);
    bool GetColumnHeadersVisible() const { return FColumnHeadersVisible; }
    void SetColumnHeadersVisible(bool Value);

    // ---- Behaviour -----------------------------------------------------------------------------
    /// 0: the mouse selects no rows; 1: a click selects one row; 2: Shift- and Ctrl-clicks select
    /// several. Limited to 0..2; modes 0 and 1 clear the row selection.
    int GetRowSelectMode() const { return FRowSelectMode; }
    void SetRowSelectMode(int Value);
    bool GetSortEnabled() const { return FSortEnabled; }
    void SetSortEnabled(bool Value) { FSortEnabled = Value; }
    bool GetShowEmptyCheckBoxes() const { return FShowEmptyCheckBoxes; }
    void SetShowEmptyCheckBoxes(bool Value);
    /// Data column 1 does not scroll. OnChange.
    bool GetFixedFirstColumn() const { return FFixedFirstColumn; }
    void SetFixedFirstColumn(bool Value);
    void SetEnabled(bool Value) override;
    /// The first data column shown (data numbering).
    int GetLeftCol() const { return TCustomGrid::GetLeftCol() + 1; }
    void SetLeftCol(int Value);
    /// The first grid row shown, limited to h .. h + NrOfRows.
    void SetTopRow(int Value);

    // ---- Cells and columns -----------------------------------------------------------------------
    std::string GetElem(int Col, int Row) const { return FData->GetElem(Col, Row); }
    void SetElem(int Col, int Row, const std::string& Text) { FData->SetElem(Col, Row, Text); }
    std::string GetCellDefaultValue(int Col, int Row) const { return FData->GetCellDefaultValue(Col, Row); }
    int ColumnIndex(const std::string& Name, bool Partial) const { return FData->ColumnIndex(Name, Partial); }
    int CountCheckedElemsInCol(int Col) const { return FData->CountCheckedElemsInCol(Col); }
    int CountCheckedElemsInRow(int Row) const { return FData->CountCheckedElemsInRow(Row); }
    bool GetCheckedCol(int Col) const { return FData->GetCheckedCol(Col); }
    std::string GetColName(int Col) const { return FData->GetColName(Col); }
    std::string GetColumnFormat(int Col) const { return FData->GetColumnFormat(Col); }
    double GetAsNumber(int Col, int Row) const { return FData->GetAsNumber(Col, Row); }
    /// Check state of a cell as in TRLData; no repaint, no event.
    bool GetElemChecked(int Col, int Row) const { return FData->GetElemChecked(Col, Row); }
    void SetElemChecked(int Col, int Row, bool Flag);
    /// Ignored outside 1..NrOfColumns; otherwise store (50 / 80 characters), OnChange, repaint.
    void SetColName(int Col, const std::string& Name);
    void SetColumnFormat(int Col, const std::string& Format);
    /// The table's SetCheckedCol, then OnChange and repaint.
    void SetCheckedCol(int Col, bool Flag);
    /// Left outside the range; setting ignores columns out of range and unchanged values.
    TAlignment GetColAlignment(int Col) const;
    void SetColAlignment(int Col, TAlignment Value);
    /// Editable columns open the in-place editor; setting stores only.
    bool GetColumnEditable(int Col) const;
    void SetColumnEditable(int Col, bool Value);
    /// Password columns show "******".
    bool GetColumnIsPwd(int Col) const;
    void SetColumnIsPwd(int Col, bool Value);
    /// Width of a data column (0 for columns out of range); setting fires OnChangeSetup always.
    int GetColWidths(int Col) const;
    void SetColWidths(int Col, int Width);
    std::string GetComment() const { return FData->Comment; }
    void SetComment(const std::string& Value) { FData->Comment = Value; }
    std::string GetDataID() const { return FData->DataID; }
    void SetDataID(const std::string& Value) { FData->DataID = Value; }
    int GetSortColumn() const { return FData->SortColumn; }
    bool GetSortOrder() const { return FData->SortOrder; }

    // ---- Operations ----------------------------------------------------------------------------
    /// Sorts by a data column (ignored out of range) and repaints.
    void Sort(int Col, bool Ascending);
    void UnSort();
    /// Inserts an empty row before data row Row (appends one when Row > NrOfRows; nothing for
    /// Row <= 0); the table becomes unsorted. Returns the row inserted (Row for Row <= 0).
    int InsertRow(int Row);
    /// Appends a row; returns the new NrOfRows.
    int AddRow();
    /// Removes a data row; the only row is emptied and NrOfRows becomes 0.
    void RemoveRow(int Row);
    /// Removes every row whose visible texts are all empty.
    void RemoveEmptyRows();
    void Fill(const std::string& Text);
    /// The table's Clear; every column back to left-aligned, not editable, not password.
    void Clear();
    /// Sizes a column to its widest text (and name when UseHeader) plus Extra.
    void AutoColWidth(int Col, bool UseHeader, int Extra);
    /// Gives a column the room the others leave (less Margin), at least 16 pixels.
    void ExpandColWidth(int Col, int Margin);
    void CopyToClipBoard(int FirstCol, int FirstRow, int LastCol, int LastRow, bool WithNames,
                         bool TabSeparated) {
        FData->CopyToClipBoard(FirstCol, FirstRow, LastCol, LastRow, WithNames, TabSeparated);
    }
    void CopyToClipBoard(int FirstCol, int FirstRow, int LastCol, int LastRow, bool WithNames,
                         const std::string& Separator) {
        FData->CopyToClipBoard(FirstCol, FirstRow, LastCol, LastRow, WithNames, Separator);
    }
    /// The cell under a client point: Col is the data column (0 outside), Row the data row, 0 outside
    /// the rows, -2 in the common header row and -1 in the column header row.
    void MouseCell(int X, int Y, int& Col, int& Row) const;

    // ---- Selection -----------------------------------------------------------------------------
    bool GetRowSelect(int Row) const;
    void SetRowSelect(int Row, bool Value);
    bool GetColSelect(int Col) const;
    void SetColSelect(int Col, bool Value);
    int FirstSelectedRow() const;
    int FirstSelectedColumn() const;
    int NumSelectedRows() const;
    int NumSelectedColumns() const;
    void SelectAllRows();
    void DeselectAllRows();
    void SelectAllColumns();
    void DeselectAllColumns();

    /// Holds painting off (true) or releases it and repaints (false); nothing when unchanged.
    void SetSuppressPaint(bool Value);
    bool GetSuppressPaint() const { return FSuppressPaint; }

    // ---- Row-editing dialog --------------------------------------------------------------------
    /// Edits data row Row in a dialog window of its own at screen position (Left, Top), captioned
    /// "Editing Row " and the row number, with buttons "OK" and "Cancel"; returns the modal result
    /// (mrOk: the controls' texts were written into the row).
    int EditRowEntries(int Row, int Left, int Top);
    int EditRowEntries(int Row, int Left, int Top, const std::string& Caption, const std::string& OKText,
                       const std::string& CancelText);
    /// Places the dialog's controls on the caller's form at (Left, Top) of its client area (the form
    /// grows to fit, it gets no buttons) and shows it modally.
    int EditRowEntries(int Row, TCustomForm* Form, int Left, int Top);
    int EditRowEntriesIntern(int Row, TCustomForm* Form, int Left, int Top, const std::string& Caption,
                             const std::string& OKText, const std::string& CancelText);
    /// The dialog's handlers: close with mrOk, with mrCancel, and with mrOk on Enter.
    void EdRowOKClick(TObject* Sender);
    void EdRowCancelClick(TObject* Sender);
    void EdRowKeyPress(TObject* Sender, char& Key);

    // ---- Notifications -------------------------------------------------------------------------
    void Changed();
    void ChangedSetup();
    void ChangedSelection();
    /// The string array's change handler: OnChange, then repaint.
    void StringsHasChanged(TObject* Sender);
    void RepListPercDone(TObject* Sender, int Percent);
    void BeforeSortExchange(TObject* Sender, const std::string& InString, std::string& OutString);
    void BeforeHTMLExport(TObject* Sender, std::string& Text, int Col, int Row);
    void CheckStateHasChanged(TObject* Sender, bool State, int Col, int Row);

    /// From another TReportListView: its properties, events, table and per-column flags. Raises
    /// EQYXRepListError "not enough memory on heap" when storage fails.
    void Assign(const TPersistent* Source) override;

    // ---- Files (the table's operations) --------------------------------------------------------
    int LoadLinesFromFile(int Col, int FirstRow, const std::string& FileName);
    bool ReadFromXMLString(const std::string& XML, const std::string& ADataID);
    bool ReadFromXMLStream(TStream* Stream, const std::string& ADataID);
    bool ReadFromOpenXMLFile(TextFile& F, const std::string& ADataID);
    bool LoadFromXMLFile(const std::string& FileName, const std::string& ADataID);
    void WriteToOpenXMLFile(TextFile& F, bool CreateHeader, const std::string& ADataID);
    void WriteToXMLStream(TStream* Stream, bool CreateHeader, const std::string& ADataID);
    void SaveAsXMLFile(const std::string& FileName, const std::string& ADataID);
    void ExportHTMLTable(const std::string& FileName, int FirstCol, int FirstRow, int LastCol, int LastRow,
                         std::span<const int> ColWidths, int Border, int CellPadding, int CellSpacing,
                         int TableWidth, bool WithNames, const std::string& Title, const std::string& Caption,
                         const std::string& HeaderColor);

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeSetup;
    TNotifyEvent OnSelectedChange;
    TCheckStateChangeEvent OnCheckedChange;
    TRequestEditFormatEvent OnRequestEditFormat;
    TRenderCellEvent OnBeforeRenderCell;
    TOnPercentDoneEvent OnPercentDone;
    TBeforeSortExchgEvent OnBeforeSortExchange;
    TBeforeHTMLExportEvent OnBeforeHTMLExport;

    void Paint() override;

protected:
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    bool SelectCell(int ACol, int ARow) override;
    std::string GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
    /// The editor opens on editable columns also while whole rows are selected.
    bool CanEditShow() const override;
    void TopLeftChanged() override;
    void AssignTo(TPersistent* Dest) const override;
    /// The head rows take the height of the new font's text.
    void FontChanged() override;

private:
    template <class T> void SetLayout(T& Field, T Value) {
        Field = Value;
        Invalidate();
        ChangedSetup();
    }
    bool InCols(int Col) const { return Col >= 1 && Col <= GetNrCols(); }
    bool InRows(int Row) const { return Row >= 1 && Row <= GetNrRows(); }
    TStringArray* Strings() const { return FData->GetStringArray(); }
    void ConnectData();
    void HookSortExchange();
    void CopyViewFrom(const TReportListView& Src);
    void ApplyHeadRows();
    void ResizeColumnFlags(int Count);
    void SetEditing(bool On);
    void SetRowBit(int Row, bool Value);
    void SetColBit(int Col, bool Value);
    void ClearRowBits();
    void HeaderClickSort(int Col);
    int HeadRowHeight();
    void DrawHeadCell(int GCol, int GRow, const TRect& R, const TRect& T);
    void DrawDataCell(int GCol, int GRow, TRect R, TRect T);
    void DrawAligned(const TRect& T, int Y, const std::string& Text, TAlignment Align);

    std::unique_ptr<TRLData> FData;
    std::vector<TAlignment> FColAlign;
    std::vector<bool> FColEditable;
    std::vector<bool> FColPwd;
    bool FAutoAdvance = false;
    int FLastMouseX = 0, FLastMouseY = 0;
    TAlignment FCommonHeaderAlignment = taCenter;
    bool FCommonHeaderVisible = false;
    bool FColumnHeadersVisible = true;
    TColor FColorCommonHd = clBtnFace;
    TColor FColorCommonHdText = 0;
    TColor FColorColumnHdText = 0;
    bool FEnabled = true;
    int FRangeAnchor = 1;
    int FRowSelectMode = 1;
    bool FSortEnabled = true;
    TColor FColorSelectedRow = 0x94BAED;
    TColor FColorSelectedRowText = 0x800000;
    TColor FColorSelectedCol = 0, FColorSelectedColText = 0;
    TColor FColorSelectedBoth = 0, FColorSelectedBothText = 0;
    bool FShowEmptyCheckBoxes = true;
    TColor FColorHigh = 0xCC9966;
    TColor FColorHighText = 0xFFFFFF;
    bool FHighLightBold = false;
    int FHighLightRow = 0, FHighLightColumn = 0;
    bool FSuppressPaint = false;
    TColor FColorText = 0x002000;
    TColor FColorBkgdNormal = 0xFFFFFF;
    TColor FColorBkgdShaded = 0xF0E0D0;
    int FRowColPattern = 1;
    int FInterRowIndi = 0;
    TColor FInterRowIndicatorColor = 0x0000FF;
    int FInterRowIndicatorWidth = 3;
    bool FFixedFirstColumn = false;
    // Selection changes write attribute bytes; the string array's change notification is not a
    // content change then.
    bool FSelecting = false;
    // Whether the string array's sort-exchange handler is the view's.
    bool FExchangeHooked = false;
    // The one-pixel line bands a data cell covers, re-filled after the grid has drawn its lines.
    struct TBand {
        TRect R;
        TColor Color;
    };
    std::vector<TBand> FBands;
    bool FPainting = false;
    // The row-editing dialog while it is open.
    TCustomForm* FDialogForm = nullptr;
    TButton* FDialogCancel = nullptr;
};

// ================================================================================================
// 7. Date/time texts of the row-editing dialog
// ================================================================================================
// The date/time columns of the row dialog use a picker display format of these tokens: yyyy, yy
// (year), MMMM, MMM (English month names), MM, M (month), dd, d (day), dddd, ddd (weekday names),
// HH, H (hour 0..23), hh, h (hour 1..12), mm, m (minutes), ss, s (seconds), tt, t (am/pm), text in
// single quotes ('' is one quote) and any other characters as they stand.

/// Reads Text by Format from the left. Returns false, Value 0, when the text does not fit the
/// format (a missing literal, a 2- or 4-character number that does not convert, an unknown letter
/// run). Raises EConvertError when the fields name an impossible date or time.
QYX_WIDGETS_API bool ReadRLDateTime(const std::string& Text, const std::string& Format, TDateTime& Value);
/// Writes Value by Format; ReadRLDateTime reads the result back.
QYX_WIDGETS_API std::string FormatRLDateTime(const std::string& Format, TDateTime Value);
/// The same format in the language of FormatDateTime, for the date/time picker's display.
QYX_WIDGETS_API std::string RLDateTimeDisplayFormat(const std::string& Format);

} // namespace qyx
