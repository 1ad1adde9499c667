// QYX_dstruct: TStringArray in the XML envelope.
//
//     <stringarray sig="QYXCSuite" vers="1.0" id="...">
//       <dimensions cols="3" rows="5" allocrowsby="10" />
//       <colattrib col="2" value="128" />            attributes other than 0
//       <rowattrib row="4" value="1" />              (physical rows)
//       <sortorder>3 1 2 4 5</sortorder>             only when rows are not shown in physical order
//       <cell col="0" row="1" text="Alpha%22" />     non-empty cells, column by column
//     </stringarray>
//
// Cell texts are escaped as dstruct_xmltext.h describes. A reader takes the array only when the
// document is complete and consistent (sizes given, every cell and attribute inside them, the order
// a permutation); otherwise the array stays as it was. The allocation step is only a growth hint: a
// larger one than kMaxAllocRowsBy, or than the cell limit allows for the document's columns, is
// limited to that, so that the array read can still grow in sensible steps.
#include <qyx/QYX_dstruct.h>

#include "datastruct/dstruct_xmltext.h"

#include <qyx/QYX_streams.h>
#include <qyx/platform/Convert.h>
#include <qyx/platform/Streams.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <numeric>

namespace qyx {

namespace {

// Writes a TStringArray as XML elements and reads it back from a file or stream. On writing,
// WriteElements emits the sizes, the non-zero attributes, the sort order unless it is the
// identity, and the non-empty cells, through a line sink that is either a TextFile or a TStream.
// On reading, ReadXml has TXmlContent collect every element and check it against the sizes before
// ApplyXml builds a fresh array and swaps it in. FLastReadError records each failure with the
// input offset where reading stopped, and is cleared at the start of every read.
const std::string kRoot = "stringarray";
const std::string kDescription = "TStringArray";
// The order must match the tg enumeration, since Next returns an index into this list; "dummy" has
// no enumerator, so it falls to the default case of Read like any other unrecognised result.
const std::vector<std::string> kTags = {"dimensions", "colattrib",    "rowattrib", "sortorder",
                                        "cell",       "/stringarray", "dummy"};
enum { tgDimensions, tgColAttrib, tgRowAttrib, tgSortOrder, tgCell, tgEnd };
/// The largest allocation step a document may ask for.
constexpr int64_t kMaxAllocRowsBy = 65536;

using TLineSink = std::function<void(const std::string&)>;
using TTagSource = std::function<int(std::string& Attributes, std::string& Content)>;

std::string Quoted(const std::string& Name, int Value) {
    return Name + "=\"" + IntToStr(Value) + "\"";
}

/// The blank-separated numbers of a sort order text; false when anything else is found.
bool ParseOrder(const std::string& Text, std::vector<int>& Order) {
    // Empty or blank-only text succeeds with nothing added, which Consistent treats as "no sort
    // order".
    size_t i = 0;
    while (i < Text.size()) {
        const char c = Text[i];
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t') {
            ++i;
            continue;
        }
        if (c < '0' || c > '9') return false;
        int64_t v = 0;
        while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9') {
            v = v * 10 + (Text[i++] - '0');
            // Checked after each digit, so v never grows past INT_MAX times 10 plus 9 and the
            // int64_t cannot overflow; "2147483648" fails here.
            if (v > INT_MAX) return false;
        }
        Order.push_back(static_cast<int>(v));
    }
    return true;
}

} // namespace

/// What a document holds, gathered before anything of the array is changed.
struct TStringArray::TXmlContent {
    // Col is 0-based and Row 1-based, as the writer numbers them.
    struct TCell {
        int Col;
        int Row;
        std::string Text;
    };
    bool HaveSize = false;
    int Cols = 0;
    int Rows = 0;
    // Kept when the dimensions element has no allocrowsby attribute, but still limited like a
    // given value.
    int AllocRowsBy = 10;
    std::vector<std::pair<int, uint8_t>> ColAttribs;
    std::vector<std::pair<int, uint8_t>> RowAttribs;
    std::vector<int> Order;
    std::vector<TCell> Cells;

    std::string Why; ///< what made Read or Consistent fail

    /// Reads the elements up to the root end tag; false, with Why, at the end of the input or at an
    /// element that is unknown or malformed.
    bool Read(const TTagSource& Next) {
        using dstruct_xml::ParseInt;
        std::string attrs, content;
        for (;;) {
            const int tag = Next(attrs, content);
            // An absent attribute gives text that ParseInt rejects, so a missing required
            // attribute fails like a malformed one.
            const auto attr = [&](const char* Name) { return ScanForXMLAttrib(attrs, Name); };
            int a = 0, b = 0;
            switch (tag) {
            case tgDimensions:
                // A repeated dimensions element overwrites the sizes, so the last one counts.
                if (!ParseInt(attr("cols"), 1, INT_MAX, Cols) || !ParseInt(attr("rows"), 1, INT_MAX, Rows))
                    return Fail("dimensions need cols and rows of at least 1");
                if (!attr("allocrowsby").empty() && !ParseInt(attr("allocrowsby"), 1, INT_MAX, AllocRowsBy))
                    return Fail("allocrowsby is no number of at least 1");
                // The result is min(AllocRowsBy, max(1, limit)), with limit the smaller of
                // kMaxAllocRowsBy and MaxCells / (Cols + 1); Cols + 1 counts column 0, which also
                // holds cells. For example, allocrowsby="100000" gives at most 65536, and a limit
                // below 1 still gives 1.
                AllocRowsBy = static_cast<int>(std::clamp<int64_t>(
                    std::min<int64_t>(kMaxAllocRowsBy, MaxCells / (int64_t{Cols} + 1)), 1, AllocRowsBy));
                HaveSize = true;
                break;
            case tgColAttrib:
            case tgRowAttrib:
                // Lower bounds are checked here, the upper ones only in Consistent, once the final
                // sizes are known.
                if (!ParseInt(attr(tag == tgColAttrib ? "col" : "row"), 1, INT_MAX, a) ||
                    !ParseInt(attr("value"), 0, 255, b))
                    return Fail(kTags[static_cast<size_t>(tag)] + " needs " +
                                (tag == tgColAttrib ? "col" : "row") + " of at least 1 and value 0..255");
                (tag == tgColAttrib ? ColAttribs : RowAttribs).push_back({a, static_cast<uint8_t>(b)});
                break;
            case tgSortOrder:
                // A later sortorder element replaces an earlier one instead of appending to it.
                Order.clear();
                if (!ParseOrder(content, Order)) return Fail("sortorder holds something else than numbers");
                break;
            case tgCell:
                if (!ParseInt(attr("col"), 0, INT_MAX, a) || !ParseInt(attr("row"), 1, INT_MAX, b))
                    return Fail("cell needs col of at least 0 and row of at least 1");
                Cells.push_back({a, b, dstruct_xml::UnescapeText(attr("text"))});
                break;
            // Fail runs only when no dimensions element was seen; otherwise true is returned
            // without touching Why.
            case tgEnd: return HaveSize || Fail("no dimensions element");
            default: return Fail("an unknown element, or the end of the input before </" + kRoot + ">");
            }
        }
    }

    /// Everything lies inside the sizes and the order is a permutation of the rows (or absent);
    /// otherwise false with Why.
    bool Consistent() {
        const std::string size = std::to_string(Cols) + " x " + std::to_string(Rows);
        for (const auto& [col, value] : ColAttribs)
            if (col > Cols) return Fail("colattrib of column " + std::to_string(col) + " outside " + size);
        for (const auto& [row, value] : RowAttribs)
            if (row > Rows) return Fail("rowattrib of row " + std::to_string(row) + " outside " + size);
        for (const auto& c : Cells)
            if (c.Col > Cols || c.Row > Rows)
                return Fail("cell " + std::to_string(c.Col) + "," + std::to_string(c.Row) + " outside " +
                            size);
        // No order means rows in physical order.
        if (Order.empty()) return true;
        // The length check comes first, so "1 2" for 3 rows fails before any value is examined.
        if (Order.size() != static_cast<size_t>(Rows)) return Fail("sortorder does not list every row once");
        // Indexed by row number, so entry 0 stays unused; with 3 rows "1 1 3" fails at the second
        // 1.
        std::vector<bool> seen(static_cast<size_t>(Rows) + 1, false);
        for (int p : Order) {
            if (p < 1 || p > Rows || seen[static_cast<size_t>(p)])
                return Fail("sortorder does not list every row once");
            seen[static_cast<size_t>(p)] = true;
        }
        return true;
    }

    bool Fail(std::string Reason) {
        Why = std::move(Reason);
        return false;
    }
};

// ---- Writing ---------------------------------------------------------------------------------------

namespace {

void WriteElements(const TLineSink& Line, int Cols, int Rows, int AllocRowsBy,
                   const std::function<uint8_t(int)>& ColAttrib, const std::function<uint8_t(int)>& RowAttrib,
                   const std::function<int(int)>& Order,
                   const std::function<std::string_view(int, int)>& Text) {
    // allocrowsby is always written, so a reader gets the step back even when it is the default.
    Line("  " + XMLEmptyElement("dimensions", Quoted("cols", Cols) + " " + Quoted("rows", Rows) + " " +
                                                  Quoted("allocrowsby", AllocRowsBy)));
    // Attributes are 1-based here but stored 0-based, hence the c - 1 and r - 1 in the callers'
    // lambdas.
    for (int c = 1; c <= Cols; ++c)
        if (const uint8_t v = ColAttrib(c))
            Line("  " + XMLEmptyElement("colattrib", Quoted("col", c) + " " + Quoted("value", v)));
    for (int r = 1; r <= Rows; ++r)
        if (const uint8_t v = RowAttrib(r))
            Line("  " + XMLEmptyElement("rowattrib", Quoted("row", r) + " " + Quoted("value", v)));
    bool identity = true;
    // Stops at the first row whose Order differs from its own number; only then is the sortorder
    // element written.
    for (int r = 1; r <= Rows && identity; ++r) identity = Order(r) == r;
    if (!identity) {
        std::string order;
        for (int r = 1; r <= Rows; ++r) {
            if (r > 1) order += ' ';
            order += IntToStr(Order(r));
        }
        Line("  " + XMLTextElement("sortorder", order));
    }
    // Column 0 is included; empty texts are skipped, so on reading any cell not listed stays
    // empty.
    for (int c = 0; c <= Cols; ++c)
        for (int r = 1; r <= Rows; ++r) {
            const std::string_view t = Text(c, r);
            if (t.empty()) continue;
            Line("  " + XMLEmptyElement("cell", Quoted("col", c) + " " + Quoted("row", r) + " text=\"" +
                                                    dstruct_xml::EscapeText(t) + "\""));
        }
}

} // namespace

// Phys maps a shown row to its physical row, which is what the sortorder element lists.
void TStringArray::WriteToOpenXMLFile(TextFile& F, bool CreateHeader, const std::string& DataID) {
    WriteXMLEnvelopeHead(F, CreateHeader, kRoot, kDescription, DataID);
    WriteElements([&](const std::string& L) { Writeln(F, L); }, FCols, FRows, FAllocRowsBy,
                  [&](int c) { return FColAttr[static_cast<size_t>(c - 1)]; },
                  [&](int r) { return FRowAttr[static_cast<size_t>(r - 1)]; }, [&](int r) { return Phys(r); },
                  [&](int c, int r) { return CellText(c, r); });
    WriteXMLEnvelopeTail(F, kRoot);
}

// Differs from WriteToOpenXMLFile only in the envelope target and the line sink.
void TStringArray::WriteToXMLStream(TStream* Stream, bool CreateHeader, const std::string& DataID) {
    WriteXMLEnvelopeHead(Stream, CreateHeader, kRoot, kDescription, DataID);
    WriteElements([&](const std::string& L) { WriteLnStream(Stream, L); }, FCols, FRows, FAllocRowsBy,
                  [&](int c) { return FColAttr[static_cast<size_t>(c - 1)]; },
                  [&](int r) { return FRowAttr[static_cast<size_t>(r - 1)]; }, [&](int r) { return Phys(r); },
                  [&](int c, int r) { return CellText(c, r); });
    WriteXMLEnvelopeTail(Stream, kRoot);
}

void TStringArray::SaveAsXMLFile(const std::string& FileName, const std::string& DataID) {
    // Always writes the XML header, since the file holds this array alone.
    SaveXMLFile(FileName, [&](TextFile& F) { WriteToOpenXMLFile(F, true, DataID); });
}

// ---- Reading ---------------------------------------------------------------------------------------

void TStringArray::SwapContent(TStringArray& Other) {
    // Exchanges sizes, allocation state and all storage, but not FGeneration or FLastReadError,
    // which stay with this object.
    std::swap(FCols, Other.FCols);
    std::swap(FRows, Other.FRows);
    std::swap(FAllocRowsBy, Other.FAllocRowsBy);
    std::swap(FCapacity, Other.FCapacity);
    FRefs.swap(Other.FRefs);
    FSortOrder.swap(Other.FSortOrder);
    FRowAttr.swap(Other.FRowAttr);
    FColAttr.swap(Other.FColAttr);
    FPages.swap(Other.FPages);
    FUsage.swap(Other.FUsage);
    FFreeTree.swap(Other.FFreeTree);
}

bool TStringArray::ApplyXml(const TXmlContent& X) {
    try {
        // Everything is built in a separate array, so an exception or a failed Resize leaves this
        // one as it was.
        TStringArray a(nullptr);
        a.FAllocRowsBy = X.AllocRowsBy;
        if (!a.Resize(X.Cols, X.Rows)) return false;
        // Texts longer than 255 characters are cut to their first 255 before being stored.
        for (const auto& c : X.Cells) a.Ref(c.Col, c.Row) = a.Store(std::string_view(c.Text).substr(0, 255));
        for (const auto& [col, value] : X.ColAttribs) a.FColAttr[static_cast<size_t>(col - 1)] = value;
        for (const auto& [row, value] : X.RowAttribs) a.FRowAttr[static_cast<size_t>(row - 1)] = value;
        if (!X.Order.empty()) std::copy(X.Order.begin(), X.Order.end(), a.FSortOrder.begin());
        // After the swap, a holds the old content and is destroyed on leaving the try block.
        SwapContent(a);
    } catch (const EQYXDStructError&) {
        return false; // the texts do not fit the pages
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Reached only on success, so observers are told of a change only when the content was
    // replaced.
    ++FGeneration;
    Changed();
    return true;
}

bool TStringArray::ReadXml(bool RootFound, const std::string& DataID, const TTagSource& Next,
                           const std::function<int64_t()>& Offset) {
    // Cleared first, so a successful read leaves no error from an earlier call.
    FLastReadError.Clear();
    const auto fail = [&](std::string Reason) {
        // The offset is taken when the failure is recorded, which is where reading stopped.
        FLastReadError = {Offset(), std::move(Reason)};
        return false;
    };
    if (!RootFound) return fail("no <" + kRoot + "> with id \"" + DataID + "\"");
    TXmlContent x;
    // Consistent runs only after Read succeeded, so it always sees a complete document.
    if (!x.Read(Next) || !x.Consistent()) return fail(x.Why);
    if (!ApplyXml(x))
        return fail("the array cannot hold " + std::to_string(x.Cols) + " x " + std::to_string(x.Rows) +
                    " cells with these texts");
    return true;
}

bool TStringArray::ReadFromOpenXMLFile(TextFile& F, const std::string& DataID) {
    const bool found = FindXMLRoot(F, kRoot, DataID);
    return ReadXml(
        found, DataID, [&](std::string& A, std::string& C) { return ReadNextTagInTextFile(F, kTags, A, C); },
        [&] { return ReadOffset(F); });
}

bool TStringArray::ReadFromXMLStream(TStream* Stream, const std::string& DataID) {
    // A null stream is reported as a missing root rather than being searched.
    const bool found = Stream && FindXMLRoot(Stream, kRoot, DataID);
    return ReadXml(
        found, DataID,
        [&](std::string& A, std::string& C) { return ReadNextTagInStream(Stream, kTags, A, C); },
        [&] { return ReadOffset(Stream); });
}

bool TStringArray::LoadFromXMLFile(const std::string& FileName, const std::string& DataID) {
    // Set in advance, so this message remains if LoadXMLFile never calls the reader; when the
    // reader runs, ReadXml clears or replaces it.
    FLastReadError = {-1, "cannot open \"" + FileName + "\""};
    return LoadXMLFile(FileName, [&](TextFile& F) { return ReadFromOpenXMLFile(F, DataID); });
}

} // namespace qyx
