// QYX_replist: stored report lists in the XML envelope, and the test whether a file holds one.
//
//     <replist sig="QYXCSuite" vers="1.0" id="...">
//       <numcols>3</numcols>
//       <numrows>2</numrows>
//       <commonheader>Samples</commonheader>
//       <comment>...</comment>
//       <colname col="1">Name</colname>                 every column
//       <columnformat col="3">[i]rix3</columnformat>     columns with a format
//       <checkedcolumn col="2" />                        check-box columns
//       <cell col="1" row="1">Alpha</cell>              stored texts of non-empty cells
//     </replist>
//
// Texts are element contents escaped with XMLEscape, so any byte survives and every element stays on
// one line. Rows are written in the
// displayed order. A reader gathers the whole document first and takes it only when it is complete
// and consistent; unknown elements are skipped.
#include <qyx/QYX_replist.h>

#include <qyx/QYX_streams.h>
#include <qyx/QYX_stringl.h>
#include <qyx/platform/CodePage.h>
#include <qyx/platform/Convert.h>
#include <qyx/platform/Streams.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <new>
#include <string_view>

namespace qyx {

namespace {

// Root element name, used by FindXMLRoot to find the list and by the envelope head and tail to
// write it; kDescription is passed only to the envelope head.
const std::string kRoot = "replist";
const std::string kDescription = "TRLData";

using TLineSink = std::function<void(const std::string&)>;
using TTagSource = std::function<int(std::string& Attributes, std::string& Content)>;

// A decimal integer with optional blanks around it and nothing else, inside Low..High.
bool ParseInt(const std::string& Text, int Low, int High, int& Value) {
    // Blanks around the number are removed first, so " 12 " parses as 12, while "1 2" fails on the
    // inner blank.
    const std::string t = StripLTBlanks(Text);
    size_t i = 0;
    bool negative = false;
    // A sign alone, like an empty text, leaves i at the end of the text and is refused by the next
    // check.
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) negative = t[i++] == '-';
    if (i >= t.size()) return false;
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        // The value saturates at INT_MAX + 1, so a long run of digits cannot overflow int64_t.
        // After negation this still reaches INT_MIN exactly, and any larger magnitude fails every
        // int range. Example: "-2147483648" accumulates 2147483648 and becomes INT_MIN.
        v = std::min<int64_t>(v * 10 + (t[i] - '0'), int64_t(INT_MAX) + 1);
    }
    if (negative) v = -v;
    if (v < Low || v > High) return false;
    // Value is written only on success; after a failure the caller's variable keeps what it held.
    Value = static_cast<int>(v);
    return true;
}

// The identifier of a root line as written: after `id="` up to the next quote, unescaped, blanks
// around it removed.
std::string RootLineID(const std::string& Line) {
    // The attribute is searched for in a lowercased copy so that ID=" also matches. The position
    // found is then used on the original line, so the identifier keeps its case.
    const size_t p = LowerCase(Line).find("id=\"");
    if (p == std::string::npos) return {};
    // p + 4 skips the four characters id=". A missing closing quote gives an empty identifier
    // rather than the rest of the line.
    const size_t q = Line.find('"', p + 4);
    return q == std::string::npos ? std::string() : StripLTBlanks(XMLUnescape(Line.substr(p + 4, q - p - 4)));
}

// Gives, for example, col="3"; every column and cell element the writer emits uses it.
std::string ColAttr(int Col) {
    return "col=\"" + IntToStr(Col) + "\"";
}

} // namespace

// ---- The document as read --------------------------------------------------------------------------

struct TRLData::TContent {
    // One stored cell. Col and Row are 1-based as in the file, and Consistent checks them against
    // Cols and Rows only after the whole document is read.
    struct TCell {
        int Col;
        int Row;
        std::string Text;
    };
    // Filled by ReadContent from the root line before Read runs.
    std::string ID;
    // These flags record that numcols and numrows appeared. Both are required at the end tag,
    // because the initial zeros of the counts cannot tell a missing element from a written one.
    bool HaveCols = false;
    bool HaveRows = false;
    int Cols = 0;
    int Rows = 0;
    // This default header stays when the document has no commonheader element.
    std::string Header = "QYX Report Listview";
    std::string Comment;
    // Names, formats and checked columns are kept in document order, and repeats are allowed.
    // TakeContent applies them in that order, so a later entry for the same column wins.
    std::vector<std::pair<int, std::string>> Names;
    std::vector<std::pair<int, std::string>> Formats;
    std::vector<int> Checked;
    // Cells may also repeat a position; TakeContent stores them in order, so the last one read
    // remains.
    std::vector<TCell> Cells;

    std::string Why; ///< what made Read or Consistent fail

    /// Reads elements up to the root end tag; false, with Why, at the end of the input or at a
    /// malformed element.
    bool Read(const TTagSource& Next, const std::function<bool()>& AtEnd) {
        // attrs and content are reused for every element; Next fills them anew each time.
        std::string attrs, content;
        for (;;) {
            const int tag = Next(attrs, content);
            // col and row are reset for each element, so a value from an earlier element never
            // carries over.
            int col = 0, row = 0;
            // Parses the current element's col attribute into col and refuses anything below 1 or
            // anything that is not a plain number.
            const auto colAttr = [&] { return ParseInt(ScanForXMLAttrib(attrs, "col"), 1, INT_MAX, col); };
            switch (tag) {
            case xmlNumCols:
                // A repeated numcols is allowed and the last valid one is kept; an invalid one
                // stops the whole read.
                if (!ParseInt(content, 1, INT_MAX, Cols)) return Fail("numcols is no number of at least 1");
                HaveCols = true;
                break;
            case xmlNumRows:
                if (!ParseInt(content, 0, INT_MAX, Rows)) return Fail("numrows is no number of at least 0");
                HaveRows = true;
                break;
            // Header and comment are unescaped here, matching XMLEscape on the writing side.
            case xmlCommonHd: Header = XMLUnescape(content); break;
            case xmlComment: Comment = XMLUnescape(content); break;
            case xmlColName:
            case xmlColumnFormat:
                // The message takes the element's name from the tag table, so it reads colname or
                // columnformat.
                if (!colAttr()) return Fail(RepListXmlTagNames[tag] + " needs col of at least 1");
                (tag == xmlColName ? Names : Formats).push_back({col, XMLUnescape(content)});
                break;
            case xmlCheckedColumn:
                if (!colAttr()) return Fail("checkedcolumn needs col of at least 1");
                Checked.push_back(col);
                break;
            case xmlCell:
                if (!colAttr() || !ParseInt(ScanForXMLAttrib(attrs, "row"), 1, INT_MAX, row))
                    return Fail("cell needs col and row of at least 1");
                Cells.push_back({col, row, XMLUnescape(content)});
                break;
            case xmlEndReplist:
                if (!HaveCols) return Fail("no numcols element");
                // Fail returns false, so this yields true only when numrows was also seen.
                return HaveRows || Fail("no numrows element");
            default:
                // Any other value from Next is skipped, unless the input is exhausted; then the
                // document is incomplete.
                if (AtEnd()) return Fail("the input ends before </replist>");
                break; // an element this reader does not know
            }
        }
    }

    /// Sizes the string array can hold, and every column and cell inside them; otherwise false with
    /// Why.
    bool Consistent() {
        // Text such as "3 x 2", used in every message below.
        const std::string size = std::to_string(Cols) + " x " + std::to_string(Rows);
        // The product is formed in 64 bits, and a list with 0 rows counts as one row, matching the
        // size TakeContent requests. Example: 3 columns and 0 rows give 4 x 1 = 4 cells.
        if (static_cast<int64_t>(Cols + 1) * std::max(Rows, 1) > TStringArray::MaxCells)
            return Fail(size + " cells are more than a report list holds");
        // Read has already checked the lower bounds, so only the upper bound remains; it keeps the
        // col - 1 indexing in TakeContent inside the vectors.
        for (const auto& [col, text] : Names)
            if (col > Cols) return Fail("colname of column " + std::to_string(col) + " outside " + size);
        for (const auto& [col, text] : Formats)
            if (col > Cols) return Fail("columnformat of column " + std::to_string(col) + " outside " + size);
        for (const int col : Checked)
            if (col > Cols) return Fail("checkedcolumn " + std::to_string(col) + " outside " + size);
        for (const auto& c : Cells)
            if (c.Col > Cols || c.Row > Rows)
                return Fail("cell " + std::to_string(c.Col) + "," + std::to_string(c.Row) + " outside " +
                            size);
        return true;
    }

    // Stores the reason and returns false, so callers can write return Fail(...).
    bool Fail(std::string Reason) {
        Why = std::move(Reason);
        return false;
    }
};

// Builds the new array and column vectors in locals first. The object's state is replaced only
// after every step has succeeded, so a failed read leaves the old list as it was.
bool TRLData::TakeContent(TContent& C) {
    std::unique_ptr<TStringArray> a;
    std::vector<TNameStrType> names;
    std::vector<TColFmtString> formats;
    std::vector<bool> checked;
    try {
        a = std::make_unique<TStringArray>(nullptr);
        a->SetAllocRowsBy(10);
        // A list without rows still gets one row of storage. A failing Resize returns before
        // anything is replaced.
        if (!a->Resize(C.Cols, std::max(C.Rows, 1))) return false;
        for (const auto& cell : C.Cells) a->SetString(cell.Col, cell.Row, cell.Text);
        names.resize(static_cast<size_t>(C.Cols));
        // Columns without a colname element get default names, for example "C-3" for column 3.
        for (int c = 1; c <= C.Cols; ++c) names[static_cast<size_t>(c - 1)] = "C-" + IntToStr(c);
        for (const auto& [col, text] : C.Names) names[static_cast<size_t>(col - 1)] = text;
        formats.resize(static_cast<size_t>(C.Cols));
        // Columns without a columnformat element keep an empty format, which the writer leaves out
        // again.
        for (const auto& [col, text] : C.Formats) formats[static_cast<size_t>(col - 1)] = text;
        checked.assign(static_cast<size_t>(C.Cols), false);
        for (const int col : C.Checked) checked[static_cast<size_t>(col - 1)] = true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const EQYXDStructError&) {
        return false; // the texts do not fit the string array's storage
    }
    FNrCols = C.Cols;
    FNrRows = C.Rows;
    FCommonHeader = std::move(C.Header);
    Comment = std::move(C.Comment);
    DataID = std::move(C.ID);
    // Any earlier sort column does not apply to the new rows, so it is reset to -1.
    SortColumn = -1;
    // swap moves the new vectors in; the old contents end up in the locals and are released on
    // return.
    FColNames.swap(names);
    FColFormats.swap(formats);
    FCheckedCols.swap(checked);
    ReplaceStringArray(std::move(a));
    FData->Changed();
    return true;
}

// ---- Reading -------------------------------------------------------------------------------------

bool TRLData::ReadContent(bool RootFound, const std::string& RootLine, const std::string& ADataID,
                          const TTagSource& Next, const std::function<bool()>& AtEnd,
                          const std::function<int64_t()>& Offset) {
    // The error of an earlier read is cleared, so a success leaves no error behind.
    FLastReadError.Clear();
    // Every failure records the input offset where it was found and still drives the progress to
    // 100.
    const auto fail = [&](std::string Reason) {
        FLastReadError = {Offset(), std::move(Reason)};
        PercentDone(100);
        return false;
    };
    // Without a matching root nothing is read, and the message names the requested identifier.
    if (!RootFound) return fail("no <" + kRoot + "> with id \"" + ADataID + "\"");
    TContent c;
    c.ID = RootLineID(RootLine);
    // Sizes are checked only after </replist>, so element order in the file does not matter; for
    // example, cells may come before numrows.
    if (!c.Read(Next, AtEnd) || !c.Consistent()) return fail(c.Why);
    if (!TakeContent(c)) return fail("the string array cannot hold these cells");
    PercentDone(100);
    return true;
}

bool TRLData::ReadFromOpenXMLFile(TextFile& F, const std::string& ADataID) {
    PercentDone(0);
    std::string rootLine;
    // FindXMLRoot looks for the root carrying ADataID and returns its line, from which the
    // identifier is taken.
    const bool found = FindXMLRoot(F, kRoot, ADataID, rootLine);
    // The three callbacks bind the shared reader to a text file: the next element, the end test
    // and the current offset.
    return ReadContent(
        found, rootLine, ADataID,
        [&](std::string& A, std::string& T) { return ReadNextTagInTextFile(F, RepListXmlTagNames, A, T); },
        [&] { return Eof(F); }, [&] { return ReadOffset(F); });
}

bool TRLData::ReadFromXMLStream(TStream* Stream, const std::string& ADataID) {
    // A null stream is reported with offset -1, and the progress is not touched.
    if (!Stream) {
        FLastReadError = {-1, "no stream to read from"};
        return false;
    }
    PercentDone(0);
    std::string rootLine;
    const bool found = FindXMLRoot(Stream, kRoot, ADataID, rootLine);
    // Same reader as for files; the input counts as ended once the position reaches the stream
    // size.
    return ReadContent(
        found, rootLine, ADataID,
        [&](std::string& A, std::string& T) { return ReadNextTagInStream(Stream, RepListXmlTagNames, A, T); },
        [&] { return Stream->GetPosition() >= Stream->GetSize(); }, [&] { return ReadOffset(Stream); });
}

bool TRLData::ReadFromXMLString(const std::string& XML, const std::string& ADataID) {
    // Wraps the text in a stream so that the stream reader does all the work.
    TStringStream s(XML);
    return ReadFromXMLStream(&s, ADataID);
}

bool TRLData::LoadFromXMLFile(const std::string& FileName, const std::string& ADataID) {
    // The error is set before opening. If the reader never runs, this message remains; if it runs,
    // ReadContent clears it first.
    FLastReadError = {-1, "cannot open \"" + FileName + "\""};
    return LoadXMLFile(FileName, [&](TextFile& F) { return ReadFromOpenXMLFile(F, ADataID); });
}

// ---- Writing -------------------------------------------------------------------------------------

namespace {

// Writes the elements in a fixed order: counts, header, comment, names, formats, checked columns,
// then cells row by row. RowDone is called after each row for the progress.
void WriteElements(const TLineSink& Line, const TRLData& D, const std::function<void(int)>& RowDone) {
    const std::string in = "  ";
    Line(in + XMLTextElement("numcols", IntToStr(D.GetNrOfColumns())));
    Line(in + XMLTextElement("numrows", IntToStr(D.GetNrOfRows())));
    Line(in + XMLTextElement("commonheader", XMLEscape(D.GetCommonHeader())));
    Line(in + XMLTextElement("comment", XMLEscape(D.Comment)));
    // Every column gets a colname element, even one holding a default name, so a reread list keeps
    // all names as written.
    for (int c = 1; c <= D.GetNrOfColumns(); ++c)
        Line(in + "<colname " + ColAttr(c) + ">" + XMLEscape(D.GetColName(c)) + "</colname>");
    // Only non-empty formats are written; absent formats come back empty when read.
    for (int c = 1; c <= D.GetNrOfColumns(); ++c)
        if (const std::string f = D.GetColumnFormat(c); !f.empty())
            Line(in + "<columnformat " + ColAttr(c) + ">" + XMLEscape(f) + "</columnformat>");
    for (int c = 1; c <= D.GetNrOfColumns(); ++c)
        if (D.GetCheckedCol(c)) Line(in + XMLEmptyElement("checkedcolumn", ColAttr(c)));
    const TStringArray* a = D.GetStringArray();
    // Empty cells are skipped; on reading, cells not listed stay empty in the fresh array.
    for (int r = 1; r <= D.GetNrOfRows(); ++r) {
        for (int c = 1; c <= D.GetNrOfColumns(); ++c) {
            const std::string t = a->GetString(c, r);
            if (!t.empty())
                Line(in + "<cell " + ColAttr(c) + " row=\"" + IntToStr(r) + "\">" + XMLEscape(t) + "</cell>");
        }
        RowDone(r);
    }
}

} // namespace

void TRLData::WriteToOpenXMLFile(TextFile& F, bool CreateHeader, const std::string& ADataID) {
    PercentDone(0);
    // With CreateHeader the envelope head also writes the file header; the identifier goes into
    // the root element.
    WriteXMLEnvelopeHead(F, CreateHeader, kRoot, kDescription, ADataID);
    int last = 0;
    WriteElements([&](const std::string& L) { Writeln(F, L); }, *this,
                  [&](int r) {
                      // Row progress runs up to 99, and 100 is reported only after the tail. The
                      // divisor of at least 1 covers an empty list. Example: with 200 rows, row
                      // 101 gives 101 * 99 / 200 = 49. PercentDone is called only when the value
                      // changes.
                      const int p = static_cast<int>(int64_t(r) * 99 / std::max(FNrRows, 1));
                      if (p != last) PercentDone(last = p);
                  });
    WriteXMLEnvelopeTail(F, kRoot);
    PercentDone(100);
}

void TRLData::WriteToXMLStream(TStream* Stream, bool CreateHeader, const std::string& ADataID) {
    // Unlike the reader, which returns false, the writer throws on a null stream.
    if (!Stream) throw EInvalidArgument(ComponentMsg(this, "no stream to write to"));
    PercentDone(0);
    WriteXMLEnvelopeHead(Stream, CreateHeader, kRoot, kDescription, ADataID);
    int last = 0;
    WriteElements([&](const std::string& L) { WriteLnStream(Stream, L); }, *this,
                  [&](int r) {
                      const int p = static_cast<int>(int64_t(r) * 99 / std::max(FNrRows, 1));
                      if (p != last) PercentDone(last = p);
                  });
    WriteXMLEnvelopeTail(Stream, kRoot);
    PercentDone(100);
}

void TRLData::SaveAsXMLFile(const std::string& FileName, const std::string& ADataID) {
    // Always writes the file header, since this call creates a whole file.
    SaveXMLFile(FileName, [&](TextFile& F) { WriteToOpenXMLFile(F, true, ADataID); });
}

// ---- Validity test -------------------------------------------------------------------------------

bool CheckIfValidReplist(const std::string& FileName, const std::string& DataID) {
    // The result says only whether a root with DataID exists; no content is read or checked.
    TextFile f;
    AssignFile(f, FileName);
    Reset(f);
    const bool found = FindXMLRoot(f, kRoot, DataID);
    CloseFile(f);
    return found;
}

bool CheckIfValidReplist(TStream* Stream, const std::string& DataID) {
    // A null stream gives false without searching.
    return Stream && FindXMLRoot(Stream, kRoot, DataID);
}

} // namespace qyx
