// QYX_replist: the report list.
//
// Sections of this unit:
//   1. Error classes
//   2. Types, events and the element names of stored report lists
//   3. The column format language
//   4. Report-list data: TRLData
//   5. Free functions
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
#include <qyx/platform/ShortString.h>
#include <qyx/platform/TextFile.h>

namespace qyx {

class TStream;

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

} // namespace qyx
