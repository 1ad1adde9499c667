// TRLData to the clipboard and to HTML, and lines of a text file into the table.
#include <qyx/QYX_replist.h>

#include <qyx/platform/Clipboard.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace qyx;

namespace {

// Two columns named A and B; B is a check-box column. Rows: ("1", checked "2"), ("long text", "").
std::unique_ptr<TRLData> Sample() {
    // B is a check-box column, so its row 1 is stored as X2 and its row 2 as empty text.
    auto d = std::make_unique<TRLData>(nullptr);
    d->SetNrCols(2);
    d->SetNrRows(2);
    d->SetColName(1, "A");
    d->SetColName(2, "B");
    d->SetCheckedCol(2, true);
    d->SetElem(1, 1, "1");
    d->SetElem(2, 1, "2");
    d->SetElemChecked(2, 1, true);
    d->SetElem(1, 2, "long text");
    return d;
}

// The process id in the name keeps concurrent test processes from sharing a file.
std::string TempPath(const std::string& Name) {
    return (std::filesystem::temp_directory_path() / ("qyx_replist_" + std::to_string(getpid()) + "_" + Name))
        .string();
}

// Binary mode keeps the CRLF line ends of the export for the comparisons.
std::string ReadAll(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// CopyToClipBoard takes the first column, first row, last column and last row, a flag for column
// names, and then true for tabs, false for padded columns, or a separator text. Names are followed
// by an empty line. The tab and separator forms drop the check-state character.
TEST(RepListExport, ClipboardForms) {
    auto d = Sample();
    const struct {
        const char* Name;
        std::function<void()> Copy;
        std::string Text;
    } cases[] = {
        {"tab with names", [&] { d->CopyToClipBoard(1, 1, 2, 1, true, true); }, "A\tB\n\n1\t2\n"},
        {"tab", [&] { d->CopyToClipBoard(1, 1, 2, 2, false, true); }, "1\t2\nlong text\t\n"},
        {"separator literal", [&] { d->CopyToClipBoard(1, 1, 2, 2, true, "; "); },
         "A; B\n\n1; 2\nlong text; \n"},
        {"separator string", [&] { d->CopyToClipBoard(2, 1, 2, 2, false, std::string("|")); }, "2\n\n"},
        // Widths: column A 9 ("long text"), column B 2 (stored "X2"), plus one each.
        {"padded", [&] { d->CopyToClipBoard(1, 1, 2, 2, false, false); }, "1         2  \nlong text    \n"},
        {"padded with names", [&] { d->CopyToClipBoard(1, 2, 1, 2, true, false); },
         "A" + std::string(9, ' ') + "\n\nlong text \n"},
        {"range limited to the table", [&] { d->CopyToClipBoard(-5, 2, 9, 99, false, true); },
         "long text\t\n"},
        {"empty column range", [&] { d->CopyToClipBoard(2, 1, 1, 2, true, true); }, ""},
        {"empty row range", [&] { d->CopyToClipBoard(1, 3, 2, 9, true, true); }, "A\tB\n\n"},
    };
    // Presetting the clipboard shows that each copy replaces it, down to the empty text of an
    // empty column range. Ranges are clamped to the table, so columns -5 to 9 and rows 2 to 99
    // give row 2 only.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Clipboard()->SetAsText("before");
        c.Copy();
        EXPECT_EQ(Clipboard()->GetAsText(), c.Text);
    }
}

// ClipboardText builds the same text without touching the clipboard. A 255-character cell gets a
// width of its length plus one blank.
TEST(RepListExport, PaddedFormHandlesFullLengthTexts) {
    TRLData d(nullptr);
    d.SetNrRows(1);
    d.SetElem(1, 1, std::string(255, 'w'));
    EXPECT_EQ(d.ClipboardText(1, 1, 1, 1, false, true, ""), std::string(255, 'w') + " \n");
}

// ExportHTMLTable passes each HTML-escaped cell to OnBeforeHTMLExport, using row 0 for the names.
// It writes whatever text the handler leaves, so raw markup can be set. Empty cells become &nbsp;,
// and check-box cells become a disabled input.
TEST(RepListExport, HTMLTableWithEventsAndProgress) {
    auto d = Sample();
    d->SetElem(1, 2, "<b>&\xE4");
    std::vector<std::string> seen;
    d->OnBeforeHTMLExport = [&](TObject* Sender, std::string& Text, int Col, int Row) {
        EXPECT_EQ(Sender, d.get());
        seen.push_back(std::to_string(Col) + "," + std::to_string(Row) + ":" + Text);
        if (Col == 1 && Row == 1) Text = "<i>one</i>";
    };
    std::vector<int> progress;
    d->OnPercentDone = [&](TObject*, int P) { progress.push_back(P); };
    const std::string path = TempPath("table.html");
    const std::vector<int> widths{120};
    // After the range come the pixel widths for the leading columns, then border, cell padding,
    // cell spacing, table width in percent, the names flag, title, caption and header background.
    d->ExportHTMLTable(path, 1, 1, 2, 2, widths, 1, 2, 0, 80, true, "Samples & more", "Run 3", "#E0E0E0");
    const std::string html = ReadAll(path);
    std::filesystem::remove(path);

    EXPECT_EQ(seen, (std::vector<std::string>{"1,0:A", "2,0:B", "1,1:1", "2,1:2", "1,2:&lt;b&gt;&amp;&auml;",
                                              "2,2:&nbsp;"}));
    for (const char* part :
         {"<title>Samples &amp; more</title>",
          "<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\" width=\"80%\">",
          "<caption>Run 3</caption>", "<col style=\"width:120px\">\r\n<col>\r\n</colgroup>",
          "<th style=\"background-color:#E0E0E0\">A</th>",
          "<tr><td><i>one</i></td><td><input type=\"checkbox\" disabled checked> 2</td></tr>",
          "<td><input type=\"checkbox\" disabled> &nbsp;</td>", "</table>\r\n</body>\r\n</html>"})
        EXPECT_NE(html.find(part), std::string::npos) << part << "\n" << html;
    // Progress runs from 0 to 100 and rises with every report.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
}

TEST(RepListExport, HTMLWithoutNamesOrOptionalParts) {
    auto d = Sample();
    const std::string path = TempPath("plain.html");
    // Zero numbers and empty texts leave out the width, caption and colgroup. Without names, no
    // header cells are written.
    d->ExportHTMLTable(path, 1, 2, 1, 2, {}, 0, 0, 0, 0, false, "", "", "");
    const std::string html = ReadAll(path);
    std::filesystem::remove(path);
    for (const char* absent : {"<th", "<caption>", "<colgroup>", "width="})
        EXPECT_EQ(html.find(absent), std::string::npos) << absent;
    EXPECT_NE(html.find("<tr><td>long text</td></tr>"), std::string::npos) << html;
}

TEST(RepListExport, HTMLToAnUnwritablePathRaises) {
    auto d = Sample();
    // A target that cannot be written raises EInOutError.
    EXPECT_THROW(d->ExportHTMLTable("/nonexistent-dir/x.html", 1, 1, 2, 2, {}, 0, 0, 0, 0, true, "", "", ""),
                 EInOutError);
}

TEST(RepListExport, LoadLinesSplitsAtTabsAndAddsRows) {
    TRLData d(nullptr);
    d.SetNrCols(3);
    d.SetNrRows(1);
    d.SetElem(1, 1, "kept");
    d.SetCheckedCol(3, true);
    std::vector<int> progress;
    d.OnPercentDone = [&](TObject*, int P) { progress.push_back(P); };
    // Loading at column 2 from row 2 returns the 3 lines read. Each line is split at tabs, fields
    // beyond the last column are dropped, and rows are added as needed. The table grows to 4 rows
    // while row 1 stays.
    EXPECT_EQ(d.LoadLinesFromFile(2, 2, QYX_TEST_DATA "/replist_lines.txt"), 3);
    EXPECT_EQ(d.GetNrOfRows(), 4);
    EXPECT_EQ(d.GetElem(1, 1), "kept");
    EXPECT_EQ(d.GetElem(2, 2), "alpha");
    EXPECT_EQ(d.GetElem(3, 2), "beta"); // the third field has no column left
    // Text loaded into the check-box column is stored unchecked.
    EXPECT_FALSE(d.GetElemChecked(3, 2));
    EXPECT_EQ(d.GetElem(2, 3), "one");
    EXPECT_EQ(d.GetElem(2, 4), "");
    EXPECT_EQ(d.GetElem(3, 4), "two");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);

    // A first row beyond the end appends; one before the start overwrites from row 1.
    EXPECT_EQ(d.LoadLinesFromFile(2, 99, QYX_TEST_DATA "/replist_lines.txt"), 3);
    // Appended from row 5, the three lines bring the table to 7 rows.
    EXPECT_EQ(d.GetNrOfRows(), 7);
    EXPECT_EQ(d.GetElem(2, 5), "alpha");
    // Starting at row 1 overwrites rows 1 to 3 without adding rows.
    EXPECT_EQ(d.LoadLinesFromFile(1, -4, QYX_TEST_DATA "/replist_lines.txt"), 3);
    EXPECT_EQ(d.GetElem(1, 1), "alpha");
    EXPECT_EQ(d.GetNrOfRows(), 7);

    // A first column beyond the three existing columns loads nothing. A missing file raises
    // EInOutError and leaves the row count unchanged.
    EXPECT_EQ(d.LoadLinesFromFile(4, 1, QYX_TEST_DATA "/replist_lines.txt"), 0);
    EXPECT_THROW(d.LoadLinesFromFile(1, 1, QYX_TEST_DATA "/replist_missing.txt"), EInOutError);
    EXPECT_EQ(d.GetNrOfRows(), 7);
}
