// QYX_replist: TRLData to the clipboard and to HTML, and lines of a text file into the table.
#include <qyx/QYX_replist.h>

#include <qyx/QYX_htmlsupport.h>
#include <qyx/platform/Clipboard.h>
#include <qyx/platform/Convert.h>

#include <algorithm>
#include <climits>

namespace qyx {

namespace {

// A range limited to 1..Count; Last < First when nothing of it lies inside.
void LimitRange(int& First, int& Last, int Count) {
    // The range is clipped but never swapped; with Count 5, (0, 10) becomes (1, 5) and (7, 9)
    // becomes (7, 5), an empty range.
    First = std::max(First, 1);
    Last = std::min(Last, Count);
}

// S cut or padded with blanks to exactly Width characters.
std::string PadTo(const std::string& S, size_t Width) {
    // "abc" at width 5 gives "abc  "; "abcdef" at width 4 gives "abcd".
    std::string r = S.substr(0, Width);
    r.resize(Width, ' ');
    return r;
}

// Reports progress in whole percent, each value once.
class TProgress {
public:
    // Total is at least 1, so Step never divides by zero; 0 percent is reported at once.
    TProgress(const TOnPercentDoneEvent& Event, TObject* Sender, int64_t Total)
        : FEvent(Event), FSender(Sender), FTotal(std::max<int64_t>(Total, 1)) {
        Report(0);
    }
    void Step(int64_t Done) {
        // Steps are capped at 99, so 100 comes only from Finish; 3 of 7 done gives 42, and a
        // percent equal to the last one is not reported again.
        const int p = static_cast<int>(std::min<int64_t>(Done * 100 / FTotal, 99));
        if (p != FLast) Report(p);
    }
    void Finish() { Report(100); }

private:
    void Report(int P) {
        FLast = P;
        if (FEvent) FEvent(FSender, P);
    }
    // A reference to the caller's event, so a TProgress must not outlive the event object it was
    // given.
    const TOnPercentDoneEvent& FEvent;
    TObject* FSender;
    int64_t FTotal;
    int FLast = -1;
};

} // namespace

// ---- Clipboard ------------------------------------------------------------------------------------

std::string TRLData::ClipboardText(int FirstCol, int FirstRow, int LastCol, int LastRow, bool WithNames,
                                   bool Padded, const std::string& Separator) const {
    LimitRange(FirstCol, LastCol, FNrCols);
    LimitRange(FirstRow, LastRow, FNrRows);
    // An empty column range yields empty text; an empty row range with WithNames still yields the
    // name line.
    if (FirstCol > LastCol) return {};
    std::vector<size_t> width;
    if (Padded) {
        for (int c = FirstCol; c <= LastCol; ++c) {
            // A padded column is as wide as its longest name or cell plus one blank; name "Id" and
            // cells "7" and "12" give 3.
            size_t w = WithNames ? static_cast<size_t>(FColNames[static_cast<size_t>(c - 1)].Length()) : 0;
            for (int r = FirstRow; r <= LastRow; ++r) w = std::max(w, FData->GetString(c, r).size());
            width.push_back(w + 1);
        }
    }
    std::string text;
    // Writes one line: padded cells follow each other with no separator, otherwise Separator goes
    // between cells; every line ends in a newline.
    const auto line = [&](const auto& Cell) {
        for (int c = FirstCol; c <= LastCol; ++c) {
            if (Padded)
                text += PadTo(Cell(c), width[static_cast<size_t>(c - FirstCol)]);
            else {
                if (c > FirstCol) text += Separator;
                text += Cell(c);
            }
        }
        text += '\n';
    };
    if (WithNames) {
        line([&](int c) { return GetColName(c); });
        // The second newline leaves a blank line between the names and the data.
        text += '\n';
    }
    for (int r = FirstRow; r <= LastRow; ++r) line([&](int c) { return GetElem(c, r); });
    return text;
}

void TRLData::CopyToClipBoard(int FirstCol, int FirstRow, int LastCol, int LastRow, bool WithNames,
                              bool TabSeparated) {
    // TabSeparated false gives padded columns; the tab is used only when TabSeparated is true.
    Clipboard()->SetAsText(
        ClipboardText(FirstCol, FirstRow, LastCol, LastRow, WithNames, !TabSeparated, "\t"));
}

void TRLData::CopyToClipBoard(int FirstCol, int FirstRow, int LastCol, int LastRow, bool WithNames,
                              const std::string& Separator) {
    // Always unpadded, with the caller's separator between the cells.
    Clipboard()->SetAsText(ClipboardText(FirstCol, FirstRow, LastCol, LastRow, WithNames, false, Separator));
}

// ---- HTML -----------------------------------------------------------------------------------------

void TRLData::ExportHTMLTable(const std::string& FileName, int FirstCol, int FirstRow, int LastCol,
                              int LastRow, std::span<const int> ColWidths, int Border, int CellPadding,
                              int CellSpacing, int TableWidth, bool WithNames, const std::string& Title,
                              const std::string& Caption, const std::string& HeaderColor) {
    LimitRange(FirstCol, LastCol, FNrCols);
    LimitRange(FirstRow, LastRow, FNrRows);
    TextFile f;
    AssignFile(f, FileName);
    Rewrite(f);
    // Progress counts rows; an empty row range counts as zero and thus as a total of 1.
    TProgress progress(OnPercentDone, this, std::max(LastRow - FirstRow + 1, 0));
    Writeln(f, "<!DOCTYPE html>");
    Writeln(f, "<html>");
    Writeln(f, "<head>");
    Writeln(f, "<meta charset=\"windows-1252\">");
    Writeln(f, "<title>" + MakeStringHTMLCompatible(Title) + "</title>");
    Writeln(f, "</head>");
    Writeln(f, "<body>");
    std::string table = "<table border=\"" + IntToStr(Border) + "\" cellpadding=\"" + IntToStr(CellPadding) +
                        "\" cellspacing=\"" + IntToStr(CellSpacing) + "\"";
    // TableWidth is a percentage; 0 or less leaves the attribute out.
    if (TableWidth > 0) table += " width=\"" + IntToStr(TableWidth) + "%\"";
    Writeln(f, table + ">");
    if (!Caption.empty()) Writeln(f, "<caption>" + MakeStringHTMLCompatible(Caption) + "</caption>");
    // ColWidths[0] belongs to FirstCol; columns beyond the span or with a width of 0 or less get a
    // plain <col>.
    if (FirstCol <= LastCol && !ColWidths.empty()) {
        Writeln(f, "<colgroup>");
        for (int c = FirstCol; c <= LastCol; ++c) {
            const size_t i = static_cast<size_t>(c - FirstCol);
            const int w = i < ColWidths.size() ? ColWidths[i] : 0;
            Writeln(f, w > 0 ? "<col style=\"width:" + IntToStr(w) + "px\">" : std::string("<col>"));
        }
        Writeln(f, "</colgroup>");
    }
    // Empty cells become a non-breaking space, so the cell keeps its border in the table.
    const auto html = [](const std::string& S) {
        return S.empty() ? std::string("&nbsp;") : MakeStringHTMLCompatible(S);
    };
    if (WithNames && FirstCol <= LastCol) {
        const std::string th =
            HeaderColor.empty()
                ? "<th>"
                : "<th style=\"background-color:" + MakeStringHTMLCompatible(HeaderColor) + "\">";
        std::string row = "<tr>";
        for (int c = FirstCol; c <= LastCol; ++c) {
            std::string text = html(GetColName(c));
            // The handler gets the escaped text and may change it; row 0 marks the header line.
            BeforeHTMLExport(text, c, 0);
            row += th + text + "</th>";
        }
        Writeln(f, row + "</tr>");
    }
    for (int r = FirstRow; r <= LastRow && FirstCol <= LastCol; ++r) {
        std::string row = "<tr>";
        for (int c = FirstCol; c <= LastCol; ++c) {
            std::string text = html(GetElem(c, r));
            BeforeHTMLExport(text, c, r);
            row += "<td>";
            // Check-box columns put a disabled box in front of the text, checked as the cell is.
            if (GetCheckedCol(c))
                row += GetElemChecked(c, r) ? "<input type=\"checkbox\" disabled checked> "
                                            : "<input type=\"checkbox\" disabled> ";
            row += text + "</td>";
        }
        Writeln(f, row + "</tr>");
        progress.Step(r - FirstRow + 1);
    }
    Writeln(f, "</table>");
    Writeln(f, "</body>");
    Writeln(f, "</html>");
    CloseFile(f);
    // 100 percent is reported only after the file is closed.
    progress.Finish();
}

// ---- Lines of a text file -------------------------------------------------------------------------

int TRLData::LoadLinesFromFile(int Col, int FirstRow, const std::string& FileName) {
    // An invalid column reads nothing and returns 0.
    if (!InCols(Col)) return 0;
    std::vector<std::string> lines;
    {
        TextFile f;
        AssignFile(f, FileName);
        Reset(f);
        // The whole file is read before the table is touched.
        while (!Eof(f)) {
            std::string s;
            Readln(f, s);
            lines.push_back(std::move(s));
        }
        CloseFile(f);
    }
    // The first row is clamped to 1..FNrRows + 1, where FNrRows + 1 appends; with 10 rows,
    // FirstRow 50 becomes 11.
    const int first = std::clamp(FirstRow, 1, FNrRows + 1);
    const int64_t last = static_cast<int64_t>(first) + static_cast<int64_t>(lines.size()) - 1;
    // The last row is computed in 64 bits, so a file too long for an int row index raises instead
    // of wrapping.
    if (last > INT_MAX) RaiseHeapError();
    // The table only grows: 5 lines from row 9 in a table of 10 rows give 13 rows.
    if (last > FNrRows) SetNrRows(static_cast<int>(last));
    TProgress progress(OnPercentDone, this, static_cast<int64_t>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const int row = first + static_cast<int>(i);
        const std::string& s = lines[i];
        size_t start = 0;
        // Tab-separated fields fill Col and the following columns; "a\tb" at Col 2 sets column 2
        // to "a" and column 3 to "b", fields beyond the last column are dropped and columns after
        // the last field stay unchanged.
        for (int c = Col; c <= FNrCols; ++c) {
            const size_t tab = s.find('\t', start);
            SetElem(c, row, s.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        progress.Step(static_cast<int64_t>(i) + 1);
    }
    progress.Finish();
    // The count includes empty lines.
    return static_cast<int>(lines.size());
}

} // namespace qyx
