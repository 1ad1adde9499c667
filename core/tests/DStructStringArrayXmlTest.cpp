// TStringArray in the XML envelope: the stored form, round trips through files and streams, finding
// one array among several, and damaged documents that must leave the array as it was.
#include <qyx/QYX_dstruct.h>
#include <qyx/QYX_streams.h>
#include <qyx/platform/Streams.h>
#include <qyx/platform/TextFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace qyx;

namespace {

// Joins Name onto the system temp directory. Name may carry a subdirectory that does not exist,
// such as "qyx_no_such_dir/none.xml", and that is how the tests make opening a file fail.
std::string TempPath(const std::string& Name) {
    return (std::filesystem::temp_directory_path() / Name).string();
}

/// A small array that uses every feature of the format.
void FillSample(TStringArray& A) {
    // Step 4 differs from the default of 10 that the writer emits, so ExpectSame shows the step
    // survives a round trip. The texts carry quotes, angle brackets, percent signs, control bytes,
    // bytes above 0x7F, the closing tag itself, edge blanks and attribute-like text. Row attribute
    // 0x81 has its high bit set, and the sort makes a sort order part of the state.
    A.SetAllocRowsBy(4);
    A.Resize(3, 5);
    A.SetString(0, 1, "row one");
    A.SetString(1, 1, "quote \" lt < gt > pct % amp &");
    A.SetString(1, 2, "line\r\nbreak\ttab \x01\x7F");
    A.SetString(2, 3, "\xE4\xF6\xFC \xDF caf\xE9");
    A.SetString(3, 5, "</stringarray>");
    A.SetString(2, 4, "  blanks  ");
    A.SetString(3, 4, "a=b c=\"d\" />");
    A.SetRowAttrib(2, 0x81);
    A.SetColAttrib(3, 200);
    A.Sort(1, false);
}

// Columns run 0 to GetNrOfColumns and rows 1 to GetNrOfRows. The sizes are ASSERTed first so the
// loops never index past the smaller array.
void ExpectSame(const TStringArray& A, const TStringArray& B) {
    ASSERT_EQ(A.GetNrOfColumns(), B.GetNrOfColumns());
    ASSERT_EQ(A.GetNrOfRows(), B.GetNrOfRows());
    EXPECT_EQ(A.GetAllocRowsBy(), B.GetAllocRowsBy());
    for (int c = 0; c <= A.GetNrOfColumns(); ++c) {
        EXPECT_EQ(A.GetColAttrib(c), B.GetColAttrib(c));
        for (int r = 1; r <= A.GetNrOfRows(); ++r) {
            SCOPED_TRACE(testing::Message() << "cell " << c << "," << r);
            EXPECT_EQ(A.GetString(c, r), B.GetString(c, r));
            // Row attribute and sort order sit inside the column loop, so each row's values are
            // compared once per column.
            EXPECT_EQ(A.GetRowAttrib(r), B.GetRowAttrib(r));
            EXPECT_EQ(A.GetSortOrder(r), B.GetSortOrder(r));
        }
    }
}

// Feeds a literal document to the stream reader. The default DataID is empty, which matches the
// id="" that Envelope writes.
bool ReadFromText(TStringArray& A, const std::string& Text, const std::string& DataID = "") {
    TStringStream s(Text);
    return A.ReadFromXMLStream(&s, DataID);
}

// Root tag with sig, vers and an empty id, then Elements, then the end tag, all with CRLF line
// ends like the writer's output.
std::string Envelope(const std::string& Elements) {
    return "<stringarray sig=\"QYXCSuite\" vers=\"1.0\" id=\"\">\r\n" + Elements + "</stringarray>\r\n";
}

} // namespace

TEST(DStructStringArrayXml, ReadsTheStoredForm) {
    TStringArray a(nullptr);
    int changes = 0;
    // Counts change notifications: a successful load must fire exactly one, whatever number of
    // cells it fills.
    a.OnChange = [&](TObject*) { ++changes; };
    // The id "towns" picks which stored array is loaded.
    EXPECT_TRUE(a.LoadFromXMLFile(std::string(QYX_TEST_DATA) + "/dstruct/stringarray.xml", "towns"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(a.GetNrOfColumns(), 2);
    EXPECT_EQ(a.GetNrOfRows(), 3);
    EXPECT_EQ(a.GetAllocRowsBy(), 5);
    // Shown in the stored order 3 1 2.
    EXPECT_EQ(a.GetString(1, 1), "Wien");
    EXPECT_EQ(a.GetString(1, 2), "Graz");
    // Quotes in stored text come back as plain characters after reading.
    EXPECT_EQ(a.GetString(2, 2), "\"Steiermark\"");
    EXPECT_EQ(a.GetString(0, 2), "#1");
    EXPECT_EQ(a.GetString(2, 1), "a<b>c% %ZZ");
    EXPECT_EQ(a.GetRowAttrib(1), 1);
    EXPECT_EQ(a.GetColAttrib(2), 128);
    // The file opens, but no array has the id "other", so the load fails.
    EXPECT_FALSE(a.LoadFromXMLFile(std::string(QYX_TEST_DATA) + "/dstruct/stringarray.xml", "other"));
    // A missing directory makes the load return false rather than throw.
    EXPECT_FALSE(a.LoadFromXMLFile(TempPath("qyx_no_such_dir/none.xml"), ""));
}

TEST(DStructStringArrayXml, WritesTheEnvelope) {
    TStringArray a(nullptr);
    a.Resize(1, 2);
    a.SetString(1, 2, "x\"y");
    TMemoryStream m;
    // Passing true writes the XML declaration and comment header. Only non-empty cells appear, so
    // one cell line follows the dimensions.
    a.WriteToXMLStream(&m, true, "T1");
    const std::string text(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.GetSize()));
    // The quote is stored as % followed by its two hex digits (0x22), and allocrowsby shows the
    // default step of 10.
    EXPECT_EQ(text, "<?xml version=\"1.0\"?>\r\n\r\n<!-- TStringArray / QYX Component Suite -->\r\n"
                    "<stringarray sig=\"QYXCSuite\" vers=\"1.0\" id=\"T1\">\r\n"
                    "  <dimensions cols=\"1\" rows=\"2\" allocrowsby=\"10\" />\r\n"
                    "  <cell col=\"1\" row=\"2\" text=\"x%22y\" />\r\n"
                    "</stringarray>\r\n");
}

TEST(DStructStringArrayXml, RoundTripsThroughFilesAndStreams) {
    TStringArray a(nullptr);
    FillSample(a);
    const std::string path = TempPath("qyx_dstruct_strarray.xml");
    a.SaveAsXMLFile(path, "sample");
    TStringArray b(nullptr);
    // "SAMPLE" finds the array saved as "sample", so ids match without regard to case.
    ASSERT_TRUE(b.LoadFromXMLFile(path, "SAMPLE"));
    ExpectSame(a, b);

    TMemoryStream m;
    // Passing false omits the header. Writing leaves the stream at its end, so SetPosition(0) is
    // needed before reading back.
    a.WriteToXMLStream(&m, false, "");
    m.SetPosition(0);
    TStringArray c(nullptr);
    ASSERT_TRUE(c.ReadFromXMLStream(&m, ""));
    ExpectSame(a, c);

    // A large array with every byte value in its texts.
    TStringArray big(nullptr);
    // Five columns (0..4) by 3000 rows. Each text length is (r*7+c2)%60, from 0 to 59. Bytes run
    // over all 256 values, zero included: for r=1 and c2=0 the length is 7 and the first byte is
    // 31.
    big.Resize(4, 3000);
    for (int c2 = 0; c2 <= 4; ++c2)
        for (int r = 1; r <= 3000; ++r) {
            std::string s;
            for (int k = 0; k < (r * 7 + c2) % 60; ++k) s += static_cast<char>((r * 31 + k * 17 + c2) % 256);
            big.SetString(c2, r, s);
        }
    // Sorting 3000 rows gives a long sort order that must be stored and read back intact.
    big.Sort(2, true);
    big.SaveAsXMLFile(path, "big");
    TStringArray d(nullptr);
    ASSERT_TRUE(d.LoadFromXMLFile(path, "big"));
    ExpectSame(big, d);
}

TEST(DStructStringArrayXml, SeveralArraysInOneFileAreReadForward) {
    TStringArray a(nullptr), b(nullptr);
    a.SetString(1, 1, "first");
    b.SetString(1, 1, "second");
    const std::string path = TempPath("qyx_dstruct_two_arrays.xml");
    // Both arrays go into one file through the callback. Only the first writes the header, so the
    // file has one declaration.
    SaveXMLFile(path, [&](TextFile& F) {
        a.WriteToOpenXMLFile(F, true, "a");
        b.WriteToOpenXMLFile(F, false, "b");
    });
    TStringArray r(nullptr);
    // Both reads share one open TextFile, so the second search starts where the first array ended.
    TextFile f;
    AssignFile(f, path);
    Reset(f);
    EXPECT_TRUE(r.ReadFromOpenXMLFile(f, "a"));
    EXPECT_EQ(r.GetString(1, 1), "first");
    // "B" finds the array written as "b", again without regard to case.
    EXPECT_TRUE(r.ReadFromOpenXMLFile(f, "B"));
    EXPECT_EQ(r.GetString(1, 1), "second");
    EXPECT_FALSE(r.ReadFromOpenXMLFile(f, "a")); // the search only goes forward
    // The failed search leaves the last successfully read content in place.
    EXPECT_EQ(r.GetString(1, 1), "second");
    CloseFile(f);
}

TEST(DStructStringArrayXml, DamagedDocumentsLeaveTheArrayUnchanged) {
    // No allocrowsby here; TolerableVariations shows a missing step becomes 10.
    const std::string dims = "  <dimensions cols=\"2\" rows=\"3\" />\r\n";
    const std::string cases[] = {
        "",                                                               // no root
        "<stringarray sig=\"QYXCSuite\" id=\"\">\r\n" + dims,             // no end tag
        Envelope(""),                                                     // no sizes
        Envelope("  <dimensions cols=\"0\" rows=\"3\" />\r\n"),           // sizes out of range
        Envelope("  <dimensions cols=\"2\" rows=\"x\" />\r\n"),           // not a number
        Envelope("  <dimensions cols=\"2\" rows=\"99999999999\" />\r\n"), // beyond an integer
        Envelope("  <dimensions cols=\"2\" rows=\"100000000\" />\r\n"),   // beyond MaxCells
        Envelope(dims + "  <cell col=\"3\" row=\"1\" text=\"a\" />\r\n"), // cell outside
        Envelope(dims + "  <cell col=\"1\" row=\"0\" text=\"a\" />\r\n"), // row 0
        Envelope(dims + "  <cell row=\"1\" text=\"a\" />\r\n"),           // no column
        Envelope(dims + "  <rowattrib row=\"4\" value=\"1\" />\r\n"),     // attribute outside
        Envelope(dims + "  <colattrib col=\"1\" value=\"256\" />\r\n"),   // not a byte
        Envelope(dims + "  <sortorder>1 2</sortorder>\r\n"),              // too short
        Envelope(dims + "  <sortorder>1 1 2</sortorder>\r\n"),            // no permutation
        Envelope(dims + "  <sortorder>1 2 x</sortorder>\r\n"),            // not numbers
        Envelope(dims + "  <unknown />\r\n"),                             // unknown element
        Envelope(dims + "  <!-- comment -->\r\n"),                        // no comments
    };
    // Each case starts from a filled array and an identical reference. A failing read must return
    // false, fire no OnChange and leave every cell, attribute, step and sort order as before. The
    // reader must therefore reject the document before it touches the array.
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        TStringArray a(nullptr);
        FillSample(a);
        TStringArray before(nullptr);
        FillSample(before);
        int changes = 0;
        a.OnChange = [&](TObject*) { ++changes; };
        EXPECT_FALSE(ReadFromText(a, text));
        EXPECT_EQ(changes, 0);
        ExpectSame(a, before);
    }
}

TEST(DStructStringArrayXml, TolerableVariations) {
    TStringArray a(nullptr);
    // Elements in any order, unquoted values, a repeated cell (the last counts), long texts cut.
    EXPECT_TRUE(ReadFromText(a, Envelope("  <cell col=1 row=2 text=\"x\" />\r\n"
                                         "  <cell col=\"1\" row=\"2\" text=\"y\" />\r\n"
                                         "  <cell col=\"0\" row=\"1\" text=\"" +
                                         std::string(300, 'L') +
                                         "\" />\r\n"
                                         "  <dimensions cols=\" 1 \" rows=2 />\r\n")));
    // The dimensions come last yet still size the array. The cells read before them are kept.
    EXPECT_EQ(a.GetNrOfRows(), 2);
    EXPECT_EQ(a.GetAllocRowsBy(), 10);
    // The two cells at 1,2 repeat, and the later one wins.
    EXPECT_EQ(a.GetString(1, 2), "y");
    // The 300-character text is cut to 255.
    EXPECT_EQ(a.GetString(0, 1), std::string(255, 'L'));
}

TEST(DStructStringArrayXml, AnAbsurdAllocationStepIsLimitedSoTheArrayCanGrow) {
    struct TCase {
        int Cols;
        const char* Step;
        int Expected;
    };
    // Steps above 65536 are capped at 65536, and small steps are kept. With 2000 columns there are
    // 2001 per row (column 0 included), so the cap is MaxCells / 2001 to keep one step of rows
    // within the cell limit.
    const TCase cases[] = {
        {1, "2147483647", 65536},
        {1, "65536", 65536},
        {1, "7", 7},
        {2000, "2147483647", static_cast<int>(TStringArray::MaxCells / 2001)}, // the cell limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Step);
        TStringArray a(nullptr);
        ASSERT_TRUE(ReadFromText(a, Envelope("  <dimensions cols=\"" + std::to_string(c.Cols) +
                                             "\" rows=\"1\" allocrowsby=\"" + c.Step + "\" />\r\n")));
        EXPECT_EQ(a.GetAllocRowsBy(), c.Expected);
        if (c.Cols > 1) continue; // growing that one would take a quarter gigabyte
        // AddRow returns the new row count, here 2.
        EXPECT_EQ(a.AddRow(), 2);
        EXPECT_TRUE(a.SetNrRows(11)); // beyond the first capacity of 10
        EXPECT_EQ(a.GetNrOfRows(), 11);
    }
}

// With the huge step stored, any growth past the first capacity fails. The results must report
// that failure rather than hide it.
TEST(DStructStringArrayXml, AFailedEnlargementShowsInTheResults) {
    TStringArray a(nullptr);
    a.SetAllocRowsBy(2147483647); // the setter stores what it is given
    EXPECT_TRUE(a.SetNrRows(10)); // the first capacity holds ten rows
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    EXPECT_FALSE(a.SetNrRows(11));
    EXPECT_FALSE(a.Resize(1, 11));
    EXPECT_FALSE(a.SetNrCols(2));
    // AddRow cannot grow the array, so it returns the unchanged count of 10 rather than 11.
    EXPECT_EQ(a.AddRow(), 10);
    EXPECT_EQ(a.GetNrOfRows(), 10);
    EXPECT_EQ(a.GetNrOfColumns(), 1);
    EXPECT_EQ(changes, 0);
    // InsertRow reports the same failure by throwing EQYXDStructError.
    EXPECT_THROW(a.InsertRow(1), EQYXDStructError);
}

TEST(DStructStringArrayXml, ReadersTellWhereAndWhyTheyFailed) {
    const std::string dims = "  <dimensions cols=\"2\" rows=\"3\" />\r\n";
    const std::pair<std::string, std::string> cases[] = {
        {"", "no <stringarray> with id \"\""},
        {Envelope(""), "no dimensions element"},
        {Envelope(dims + "  <cell col=\"3\" row=\"1\" text=\"a\" />\r\n"), "cell 3,1 outside 2 x 3"},
        {Envelope(dims + "  <rowattrib row=\"x\" value=\"1\" />\r\n"), "rowattrib needs row"},
        {Envelope(dims + "  <sortorder>1 1 2</sortorder>\r\n"), "sortorder does not list every row once"},
        {Envelope(dims + "  <unknown />\r\n"), "an unknown element"},
        {"<stringarray sig=\"QYXCSuite\" id=\"\">\r\n" + dims, "the end of the input before </stringarray>"},
    };
    // Each Reason must contain the given phrase, and the Offset must lie within the input text.
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        TStringArray a(nullptr);
        EXPECT_FALSE(ReadFromText(a, text));
        const TReadError& e = a.GetLastReadError();
        EXPECT_NE(e.Reason.find(reason), std::string::npos) << e.Reason;
        EXPECT_GE(e.Offset, 0);
        EXPECT_LE(e.Offset, static_cast<int64_t>(text.size()));
    }
    // The offset is where the reader stopped: just after the element at fault.
    TStringArray a(nullptr);
    // Two bad cells; the reader stops at the first one, the row="0" cell.
    const std::string bad = Envelope(dims + "  <cell col=\"1\" row=\"0\" text=\"a\" />\r\n  <cell />\r\n");
    EXPECT_FALSE(ReadFromText(a, bad));
    // The offset is the byte just past that cell's "/>": the position of "/>" after row="0", plus
    // 2.
    EXPECT_EQ(a.GetLastReadError().Offset, static_cast<int64_t>(bad.find("/>", bad.find("row=\"0\"")) + 2));
    // Text() joins the offset and the reason as "offset N: reason".
    EXPECT_EQ(a.GetLastReadError().Text(), "offset " + std::to_string(a.GetLastReadError().Offset) +
                                               ": cell needs col of at least 0 and row of at least 1");
    // A successful read clears the error; a file that cannot be opened is named.
    TStringArray good(nullptr);
    FillSample(good);
    TMemoryStream m;
    good.WriteToXMLStream(&m, true, "");
    m.SetPosition(0);
    EXPECT_TRUE(a.ReadFromXMLStream(&m, ""));
    EXPECT_TRUE(a.GetLastReadError().Empty());
    EXPECT_FALSE(a.LoadFromXMLFile(TempPath("qyx_missing_dir/none.xml"), ""));
    // An open failure names the path and carries no offset.
    EXPECT_EQ(a.GetLastReadError().Text(), "cannot open \"" + TempPath("qyx_missing_dir/none.xml") + "\"");
    // Through a text file the offset counts the same bytes.
    const std::string path = TempPath("qyx_strarray_error.xml");
    {
        // Writes the bad document byte for byte to a file, so LoadFromXMLFile sees exactly the
        // bytes the stream read saw.
        TMemoryStream f;
        f.WriteBuffer(bad.data(), static_cast<int>(bad.size()));
        f.SaveToFile(path);
    }
    EXPECT_FALSE(a.LoadFromXMLFile(path, ""));
    EXPECT_EQ(a.GetLastReadError().Offset, static_cast<int64_t>(bad.find("/>", bad.find("row=\"0\"")) + 2));
    // Removes the temporary file.
    std::filesystem::remove(path);
}
