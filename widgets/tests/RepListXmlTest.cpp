// Stored report lists: writing, reading back, damaged documents and the validity test.
#include <qyx/QYX_replist.h>

#include <qyx/platform/Streams.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace qyx;

namespace {

// Data file read by several tests: they expect it to hold a list with identifier "Alpha" followed
// by one with "Beta", and nothing after Beta.
const std::string kTwo = QYX_TEST_DATA "/replist_two.xml";

// Everything a stored report list carries, as one comparable text.
std::string Snapshot(const TRLData& D) {
    // Sizes come first, so two tables of different shape never compare equal by chance; the cells
    // are then read in row-major order with 1-based column and row numbers.
    std::string s = std::to_string(D.GetNrOfColumns()) + "x" + std::to_string(D.GetNrOfRows()) + "|" +
                    D.GetCommonHeader() + "|" + D.Comment + "|";
    for (int c = 1; c <= D.GetNrOfColumns(); ++c)
        s += D.GetColName(c) + "/" + D.GetColumnFormat(c) + "/" + (D.GetCheckedCol(c) ? "cb" : "-") + "|";
    for (int r = 1; r <= D.GetNrOfRows(); ++r)
        for (int c = 1; c <= D.GetNrOfColumns(); ++c) s += D.GetStringArray()->GetString(c, r) + "|";
    return s;
}

// A table using every feature, with texts that need escaping.
std::unique_ptr<TRLData> Rich() {
    // Three columns, four rows. Column 2 is the check-box column, and the text cells go into
    // columns 1 and 3 so they carry no marks.
    auto d = std::make_unique<TRLData>(nullptr);
    d->SetNrCols(3);
    d->SetNrRows(4);
    // Angle brackets, quotes, ampersands, CR LF, a tab and closing-tag text all have to be escaped
    // by the writer and restored exactly by the reader.
    d->SetCommonHeader("Header <with> \"quotes\" & more");
    d->Comment = "line 1\r\nline 2\ttab </comment>";
    d->SetColName(1, "Name & ID");
    d->SetColName(2, "Done");
    d->SetColumnFormat(1, "[s][120]$pwd$8");
    d->SetColumnFormat(3, "[l:5]a|b|</c>");
    d->SetCheckedCol(2, true);
    // Edge texts: blanks at both ends that must not be trimmed, markup, text that already looks
    // like entities (it must come back literally, not decoded a second time), 255 characters,
    // control and high bytes, quotes and an empty string.
    const std::string texts[] = {"plain",
                                 "  leading and trailing  ",
                                 "</cell><cell>",
                                 "&amp; &#65; &",
                                 std::string(255, 'q'),
                                 "\x01\x1F\x7F\xE4\xFF",
                                 "\"x\" > 'y'",
                                 ""};
    // Index i maps to column 1 + (i % 2) * 2 and row 1 + i / 2, so i = 0 goes to (1,1), i = 1 to
    // (3,1), i = 2 to (1,2), up to i = 7 at (3,4).
    for (int i = 0; i < 8; ++i) d->SetElem(1 + i % 2 * 2, 1 + i / 2, texts[i]);
    d->SetElem(2, 1, "checked");
    d->SetElemChecked(2, 1, true);
    // An empty cell in the check-box column. The first test expects a single blank as its stored
    // text after reading, and Snapshot equality means the source holds the same.
    d->SetElem(2, 3, "");
    return d;
}

} // namespace

TEST(RepListXml, StreamRoundTripKeepsEverything) {
    auto src = Rich();
    TMemoryStream m;
    src->WriteToXMLStream(&m, true, "T1");
    // Rewinds the stream before reading; otherwise the reader would start at the end of what was
    // just written.
    m.SetPosition(0);
    TRLData dst(nullptr);
    // Set to something other than -1 so the test can see that reading resets the sort column.
    dst.SortColumn = 2;
    // Written as "T1" but requested as "t1", so identifiers match without regard to case, while
    // DataID keeps the stored spelling.
    ASSERT_TRUE(dst.ReadFromXMLStream(&m, "t1"));
    EXPECT_EQ(Snapshot(dst), Snapshot(*src));
    EXPECT_EQ(dst.DataID, "T1");
    EXPECT_EQ(dst.SortColumn, -1);
    EXPECT_EQ(dst.GetStringArray()->GetString(2, 3), " "); // an unchecked empty check-box cell
}

TEST(RepListXml, WritesTheDisplayedRowOrderAndOneElementPerLine) {
    TRLData d(nullptr);
    d.SetNrRows(3);
    d.SetElem(1, 1, "c");
    d.SetElem(1, 2, "a");
    d.SetElem(1, 3, "b");
    // Ascending sort, so the displayed order becomes a, b, c while the cells were filled as c, a,
    // b.
    d.Sort(1, true);
    TStringStream s;
    // With false the output has no XML declaration. An empty identifier is written as id="".
    d.WriteToXMLStream(&s, false, "");
    const std::string& text = s.GetDataString();
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    EXPECT_NE(text.find("<replist sig=\"QYXCSuite\" vers=\"1.0\" id=\"\">"), std::string::npos) << text;
    // Each element starts a new line with CR LF and a two-space indent, and rows are written in
    // displayed order, so "a" is stored as row 1.
    EXPECT_NE(text.find("<cell col=\"1\" row=\"1\">a</cell>\r\n  <cell col=\"1\" row=\"2\">b</cell>"),
              std::string::npos)
        << text;
    TRLData back(nullptr);
    // An empty identifier accepts the list whatever its id; the tests below show the same.
    ASSERT_TRUE(back.ReadFromXMLString(text, ""));
    EXPECT_EQ(back.GetElem(1, 1), "a");
    EXPECT_EQ(back.GetElem(1, 3), "c");
}

TEST(RepListXml, FileRoundTripAndProgress) {
    auto src = Rich();
    std::vector<int> progress;
    src->OnPercentDone = [&](TObject*, int P) { progress.push_back(P); };
    // The process id is part of the name, so runs that happen at the same time do not share a
    // file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qyx_replist_" + std::to_string(getpid()) + ".xml"))
            .string();
    src->SaveAsXMLFile(path, "Run 7");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    // The identifier "Run 7" matches when given as "RUN 7" here and "run 7" below.
    EXPECT_TRUE(CheckIfValidReplist(path, "RUN 7"));
    TRLData dst(nullptr);
    ASSERT_TRUE(dst.LoadFromXMLFile(path, "run 7"));
    std::filesystem::remove(path);
    EXPECT_EQ(Snapshot(dst), Snapshot(*src));
    // With the file gone, loading returns false. CheckIfValidReplist throws EInOutError for a
    // missing file instead.
    EXPECT_FALSE(dst.LoadFromXMLFile(path, ""));
}

TEST(RepListXml, ReadsListsByIdentifierFromOneFile) {
    TextFile f;
    AssignFile(f, kTwo);
    Reset(f);
    TRLData beta(nullptr);
    // Reads on from the open file's position: it passes over Alpha and any unknown element to
    // reach the list named Beta.
    ASSERT_TRUE(beta.ReadFromOpenXMLFile(f, "BETA")); // skips the first list; an unknown element is skipped
    EXPECT_EQ(beta.DataID, "Beta");
    EXPECT_EQ(beta.GetCommonHeader(), "Second");
    EXPECT_EQ(beta.GetNrOfRows(), 2);
    EXPECT_EQ(beta.GetColName(1), "C-1");
    EXPECT_EQ(beta.GetElem(1, 2), "b2");
    // An empty identifier would accept any list, so false here means the file position is already
    // past both lists.
    EXPECT_FALSE(beta.ReadFromOpenXMLFile(f, "")); // nothing after it
    CloseFile(f);

    TRLData alpha(nullptr);
    ASSERT_TRUE(alpha.LoadFromXMLFile(kTwo, "alpha"));
    EXPECT_EQ(alpha.DataID, "Alpha");
    // The stored text holds an entity for the ampersand, which the reader decodes.
    EXPECT_EQ(alpha.GetElem(1, 1), "one & only");
    EXPECT_TRUE(alpha.GetCheckedCol(2));
    EXPECT_TRUE(alpha.GetElemChecked(2, 1));
    // GetElem returns the text without the check mark, which is reported separately by
    // GetElemChecked.
    EXPECT_EQ(alpha.GetElem(2, 1), "yes");
}

TEST(RepListXml, DamagedOrMissingListLeavesTheTableUnchanged) {
    // Every case is read with identifier "x", so only "other identifier" fails on the id. The rest
    // fail on the signature, the end tag, the sizes or out-of-range cells.
    const std::string head = "<replist sig=\"QYXCSuite\" vers=\"1.0\" id=\"x\">\n";
    const std::string sizes = "<numcols>2</numcols>\n<numrows>1</numrows>\n";
    const struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"empty input", ""},
        {"other identifier", "<replist sig=\"QYXCSuite\" id=\"y\">\n" + sizes + "</replist>\n"},
        {"no signature", "<replist id=\"x\">\n" + sizes + "</replist>\n"},
        {"no end tag", head + sizes + "<cell col=\"1\" row=\"1\">a</cell>\n"},
        {"no row count", head + "<numcols>2</numcols>\n</replist>\n"},
        {"no column count", head + "<numrows>2</numrows>\n</replist>\n"},
        {"zero columns", head + "<numcols>0</numcols>\n<numrows>1</numrows>\n</replist>\n"},
        {"negative rows", head + "<numcols>1</numcols>\n<numrows>-1</numrows>\n</replist>\n"},
        {"malformed number", head + "<numcols>2x</numcols>\n<numrows>1</numrows>\n</replist>\n"},
        {"number beyond 32 bits",
         head + "<numcols>99999999999</numcols>\n<numrows>1</numrows>\n</replist>\n"},
        {"too many cells", head + "<numcols>100000</numcols>\n<numrows>100000</numrows>\n</replist>\n"},
        {"cell beyond the rows", head + sizes + "<cell col=\"1\" row=\"2\">a</cell>\n</replist>\n"},
        {"cell beyond the columns", head + sizes + "<cell col=\"3\" row=\"1\">a</cell>\n</replist>\n"},
        {"cell without row", head + sizes + "<cell col=\"1\">a</cell>\n</replist>\n"},
        {"name of column 0", head + sizes + "<colname col=\"0\">a</colname>\n</replist>\n"},
        {"format beyond the columns",
         head + sizes + "<columnformat col=\"3\">[s]</columnformat>\n</replist>\n"},
        {"check box beyond the columns", head + sizes + "<checkedcolumn col=\"9\" />\n</replist>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto d = Rich();
        d->DataID = "kept";
        const std::string before = Snapshot(*d);
        // A failed read must leave the table and its DataID exactly as before, so the reader
        // cannot change the table until the whole list has been checked.
        EXPECT_FALSE(d->ReadFromXMLString(c.Text, "x"));
        EXPECT_EQ(Snapshot(*d), before);
        EXPECT_EQ(d->DataID, "kept");
    }
    TRLData d(nullptr);
    // Hex and decimal character references become "A" and "B". An unknown named entity, the
    // reference &#999; and a lone ampersand are kept as written.
    EXPECT_TRUE(d.ReadFromXMLString(
        head + sizes + "<cell col=\"2\" row=\"1\">&#x41;&#66;&bogus;&#999;&</cell>\n</replist>", "X"));
    EXPECT_EQ(d.GetElem(2, 1), "AB&bogus;&#999;&");
    // Reading from a null stream returns false, but writing to one throws EInvalidArgument.
    EXPECT_FALSE(d.ReadFromXMLStream(nullptr, ""));
    EXPECT_THROW(d.WriteToXMLStream(nullptr, true, ""), EInvalidArgument);
}

TEST(RepListXml, CheckIfValidReplist) {
    const struct {
        std::string ID;
        bool Valid;
    } cases[] = {{"", true},     {"alpha", true},  {" ALPHA ", true},
                 {"beta", true}, {"gamma", false}, {"alph", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ID);
        EXPECT_EQ(CheckIfValidReplist(kTwo, c.ID), c.Valid);
        TMemoryStream m;
        m.LoadFromFile(kTwo);
        EXPECT_EQ(CheckIfValidReplist(&m, c.ID), c.Valid);
    }
    // Carries the same signature but a different root element, so it is not a report list.
    TStringStream other("<stringarray sig=\"QYXCSuite\" vers=\"1.0\" id=\"\">\n</stringarray>\n");
    EXPECT_FALSE(CheckIfValidReplist(&other, ""));
    // The cast selects the stream overload; a null stream gives false rather than an exception.
    EXPECT_FALSE(CheckIfValidReplist(static_cast<TStream*>(nullptr), ""));
    // The name is a string literal, so the file-name overload is used; a missing file throws here.
    EXPECT_THROW(CheckIfValidReplist(QYX_TEST_DATA "/replist_missing.xml", ""), EInOutError);
}

TEST(RepListXml, ReadersTellWhereAndWhyTheyFailed) {
    const std::string head = "<replist sig=\"QYXCSuite\" vers=\"1.0\" id=\"T\">\r\n";
    // Each pair is an input and a phrase its failure reason must contain. Cell positions are
    // reported as column,row, and the size as columns x rows.
    const std::pair<std::string, std::string> cases[] = {
        {"nothing here", "no <replist> with id \"\""},
        {head + "<numcols>2</numcols>\r\n</replist>\r\n", "no numrows element"},
        {head + "<numcols>x</numcols>\r\n", "numcols is no number"},
        {head + "<numcols>2</numcols><numrows>1</numrows><cell col=\"3\" row=\"1\">a</cell></replist>",
         "cell 3,1 outside 2 x 1"},
        {head + "<numcols>2</numcols><numrows>1</numrows>", "the input ends before </replist>"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        TRLData d(nullptr);
        EXPECT_FALSE(d.ReadFromXMLString(text, ""));
        EXPECT_NE(d.GetLastReadError().Reason.find(reason), std::string::npos) << d.GetLastReadError().Reason;
        EXPECT_GE(d.GetLastReadError().Offset, 0);
    }
    TRLData d(nullptr);
    // A file that cannot be opened is reported as "cannot open" with the quoted path.
    EXPECT_FALSE(d.LoadFromXMLFile("/nonexistent/list.xml", ""));
    EXPECT_EQ(d.GetLastReadError().Text(), "cannot open \"/nonexistent/list.xml\"");
    // Zero rows are accepted, unlike zero columns. A successful read also clears the error left by
    // the failed load above.
    EXPECT_TRUE(d.ReadFromXMLString(head + "<numcols>1</numcols><numrows>0</numrows></replist>", "t"));
    EXPECT_TRUE(d.GetLastReadError().Empty());
}
