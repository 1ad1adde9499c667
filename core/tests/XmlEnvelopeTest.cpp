// The XML envelope: its lines, finding an object's root by tag and identifier, and the file patterns.
#include <qyx/QYX_streams.h>
#include <qyx/platform/CodePage.h>
#include <qyx/platform/Exceptions.h>
#include <qyx/platform/Streams.h>
#include <qyx/platform/TextFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace qyx;

namespace {

// Two text labels in one file, identifiers "a" and "b", the second written without header, indent 0.
const std::string kTwoLabels = std::string(QYX_TEST_DATA) + "/envelope_two_labels.xml";

// Tags handed to ReadNextTagInTextFile and ReadNextTagInStream; the tests read the returned number
// as an index into this list, so 0 is a caption, 1 the closing root tag and 2 the "dummy" tag.
const std::vector<std::string> kLabelTags = {"caption", "/custtextlbl", "dummy"};

// Copies the whole file through a memory stream into a string, so comparisons see every byte,
// including the CR LF line ends.
std::string FileBytes(const std::string& Path) {
    TMemoryStream m;
    m.LoadFromFile(Path);
    return std::string(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.GetSize()));
}

// A Name with a subdirectory that does not exist gives a path that cannot be opened, which the
// load and save tests use to force failures.
std::string TempPath(const std::string& Name) {
    return (std::filesystem::temp_directory_path() / Name).string();
}

// Writes one label-like object as a writer with an indentation count does.
void WriteLabel(TextFile& F, bool CreateHeader, const std::string& DataID, int Indent,
                const std::string& Caption) {
    // XMLIndentation never returns fewer than one blank, so Indent 0 still indents the root line
    // by one blank, as the stream test's " <custtextlbl" root line shows.
    const std::string prefix = XMLIndentation(Indent);
    // No class attributes are added, so the root line ends right after the id attribute.
    WriteXMLEnvelopeHead(F, CreateHeader, "custtextlbl", "TCustomTextLabel", DataID, {}, prefix);
    // The caption sits two blanks deeper than the root line.
    Writeln(F, prefix + "  " + XMLTextElement("caption", Caption));
    // Closes the same root tag at the same indentation as the head.
    WriteXMLEnvelopeTail(F, "custtextlbl", prefix);
}

// Reads the caption of the label DataID from the open file; false when its root is not found.
bool ReadLabel(TextFile& F, const std::string& DataID, std::string& Caption) {
    // On success the file stands just past the matching root line, so the tag loop below reads
    // only this object's elements.
    if (!FindXMLRoot(F, "custtextlbl", DataID)) return false;
    std::string attrs, content;
    // Ends only on the closing tag (true) or the dummy tag (false); a missing caption leaves
    // Caption unchanged while still returning true.
    for (;;) {
        const int i = ReadNextTagInTextFile(F, kLabelTags, attrs, content);
        if (i == 0) Caption = content;
        if (i == 1) return true;
        if (i == 2) return false;
    }
}

} // namespace

// ---- writing ---------------------------------------------------------------------------------------

TEST(XmlEnvelope, LineTexts) {
    EXPECT_EQ(XMLCommentLine("TCustomTextLabel"), "<!-- TCustomTextLabel / QYX Component Suite -->");
    // The signature and version always come before the id, and the id attribute is written even
    // when empty, as the next check shows.
    EXPECT_EQ(XMLRootStartTag("custtextlbl", "x"), "<custtextlbl sig=\"QYXCSuite\" vers=\"1.0\" id=\"x\">");
    EXPECT_EQ(XMLRootStartTag("replist", ""), "<replist sig=\"QYXCSuite\" vers=\"1.0\" id=\"\">");
    // Class attributes follow the id after one blank, exactly as given.
    EXPECT_EQ(XMLRootStartTag("geomap", "m", "model=\"cmConicConformal\" map=\"a.jpg\" caption=\"C\""),
              "<geomap sig=\"QYXCSuite\" vers=\"1.0\" id=\"m\" model=\"cmConicConformal\" map=\"a.jpg\" "
              "caption=\"C\">");
    EXPECT_EQ(XMLRootEndTag("lmsymbols"), "</lmsymbols>");
    // Attributes are inserted as given, with no quoting added; with none, only one blank stays
    // before "/>".
    EXPECT_EQ(XMLEmptyElement("posxy", "x=1 y=2"), "<posxy x=1 y=2 />");
    EXPECT_EQ(XMLEmptyElement("br", ""), "<br />");
    EXPECT_EQ(XMLTextElement("caption", "Hi"), "<caption>Hi</caption>");
}

TEST(XmlEnvelope, IndentationIsLimitedTo1To255) {
    // Each pair is an indent and the expected number of blanks: values below 1 give 1 and values
    // above 255 give 255, so -5 gives 1 and 1000 gives 255.
    const std::pair<int, size_t> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {3, 3}, {255, 255}, {1000, 255}};
    for (const auto& [indent, blanks] : cases) {
        SCOPED_TRACE(indent);
        EXPECT_EQ(XMLIndentation(indent), std::string(blanks, ' '));
    }
}

TEST(XmlEnvelope, WritersProduceTheSharedLayout) {
    // Text file: two objects in one file, the second without header.
    const std::string path = TempPath("qyx_envelope_write.xml");
    // SaveXMLFile opens the path for writing and runs the lambda on the open file.
    SaveXMLFile(path, [](TextFile& F) {
        // Only the first object writes the XML header, so the file carries one header for both
        // labels, and the result must equal the stored data file byte for byte.
        WriteLabel(F, true, "a", 0, "First");
        WriteLabel(F, false, "b", 0, "Second");
    });
    EXPECT_EQ(FileBytes(path), FileBytes(kTwoLabels));
    std::filesystem::remove(path);

    // Stream, without indentation and with a class attribute after the id.
    TStringStream s;
    // The stream overloads take no indentation, so the root line starts in column 0; with a header
    // the output begins with the XML declaration and a blank line, and each head then writes a
    // blank line and the comment line.
    WriteXMLEnvelopeHead(&s, true, "geomap", "TGeoMap Calibration", "Map 1", "model=\"x\"");
    WriteLnStream(&s, "<resolution>1.000</resolution>");
    WriteXMLEnvelopeTail(&s, "geomap");
    // Without a header the head still writes the blank line and comment line, and an empty
    // identifier is written as id="".
    WriteXMLEnvelopeHead(&s, false, "lmsymbols", "TGeoMap Landmark Repository", "");
    EXPECT_EQ(s.GetDataString(), "<?xml version=\"1.0\"?>\r\n"
                                 "\r\n"
                                 "<!-- TGeoMap Calibration / QYX Component Suite -->\r\n"
                                 "<geomap sig=\"QYXCSuite\" vers=\"1.0\" id=\"Map 1\" model=\"x\">\r\n"
                                 "<resolution>1.000</resolution>\r\n"
                                 "</geomap>\r\n"
                                 "\r\n"
                                 "<!-- TGeoMap Landmark Repository / QYX Component Suite -->\r\n"
                                 "<lmsymbols sig=\"QYXCSuite\" vers=\"1.0\" id=\"\">\r\n");
}

// ---- the root line -----------------------------------------------------------------------------------

TEST(XmlEnvelope, RootLineMatching) {
    struct TCase {
        const char* Name;
        std::string Line;
        std::string Tag;
        std::string DataID;
        bool Match;
    };
    // The root line as XMLRootStartTag writes it for identifier "a".
    const std::string a = "<custtextlbl sig=\"QYXCSuite\" vers=\"1.0\" id=\"a\">";
    // Together the cases fix the rule: the tag must follow "<", a sig attribute equal to the
    // signature without regard to case is required, the id is trimmed and compared without regard
    // to case, and an empty DataID matches any id, including a missing or unterminated one.
    const TCase cases[] = {
        {"same id", a, "custtextlbl", "a", true},
        {"id compared without regard to case", a, "custtextlbl", "A", true},
        {"other id", a, "custtextlbl", "b", false},
        {"empty DataID matches any id", a, "custtextlbl", "", true},
        {"other root tag", a, "geomap", "", false},
        {"no signature", "<custtextlbl vers=\"1.0\" id=\"a\">", "custtextlbl", "a", false},
        {"line without id matches only an empty DataID", "<custtextlbl sig=\"QYXCSuite\">", "custtextlbl", "",
         true},
        {"line without id, DataID given", "<custtextlbl sig=\"QYXCSuite\">", "custtextlbl", "a", false},
        {"empty id written", "<replist sig=\"QYXCSuite\" id=\"\">", "replist", "x", false},
        {"attribute order does not matter", "  <replist id=\"Q\" vers=\"1.0\" sig=\"qyxcsuite\">", "replist",
         "q", true},
        {"capitals everywhere", "<CUSTTEXTLBL SIG=\"QYXCSUITE\" ID=\"A\">", "custtextlbl", "a", true},
        {"blanks around the id are ignored", "<geomap sig=\"QYXCSuite\" id=\"  My Map \">", "geomap",
         "my map", true},
        {"...on both sides", "<geomap sig=\"QYXCSuite\" id=\"  My Map \">", "geomap", " MY MAP ", true},
        {"inner blanks count", "<geomap sig=\"QYXCSuite\" id=\"My  Map\">", "geomap", "my map", false},
        {"unterminated id reads as empty", "<geomap sig=\"QYXCSuite\" id=\"abc", "geomap", "abc", false},
        {"unterminated id, empty DataID", "<geomap sig=\"QYXCSuite\" id=\"abc", "geomap", "", true},
        {"start tag must follow <", "custtextlbl sig=\"QYXCSuite\"", "custtextlbl", "", false},
        {"empty line", "", "custtextlbl", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(IsXMLRootLine(c.Line, c.Tag, c.DataID), c.Match);
    }
    // XMLRootLineID trims and lower-cases the id, so " Ab " gives "ab"; a line with no id gives
    // "".
    EXPECT_EQ(XMLRootLineID("<x sig=\"QYXCSuite\" id=\" Ab \" model=\"m\">"), "ab");
    EXPECT_EQ(XMLRootLineID("<x sig=\"QYXCSuite\">"), "");
}

TEST(XmlEnvelope, FindingObjectsInOneFileGoesForwardOnly) {
    struct TCase {
        const char* Name;
        std::vector<std::string> Reads;    // identifiers read one after another from one open file
        std::vector<std::string> Captions; // "" where the reader returns false
    };
    const TCase cases[] = {
        {"second object, identifier in capitals", {"B"}, {"Second"}},
        {"a then b", {"a", "b"}, {"First", "Second"}},
        {"b then a: the search only goes forward", {"b", "a"}, {"Second", ""}},
        {"empty identifier takes the next object", {"", ""}, {"First", "Second"}},
        {"unknown identifier", {"c"}, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case opens the file anew, so every sequence starts from the first line.
        TextFile f;
        AssignFile(f, kTwoLabels);
        Reset(f);
        // In "b then a", finding b has already passed a's root line, so the second search runs to
        // the end of the file and fails.
        for (size_t i = 0; i < c.Reads.size(); ++i) {
            std::string caption;
            // The reader succeeds exactly where a caption is expected; on failure caption stays ""
            // because no root was found.
            EXPECT_EQ(ReadLabel(f, c.Reads[i], caption), !c.Captions[i].empty());
            EXPECT_EQ(caption, c.Captions[i]);
        }
        CloseFile(f);
    }
}

TEST(XmlEnvelope, FindXMLRootInAStream) {
    TStringStream s(FileBytes(kTwoLabels));
    std::string root;
    // The overload with a fourth argument returns the matched line as read, keeping its one-blank
    // indentation; "B" finds id "b".
    ASSERT_TRUE(FindXMLRoot(&s, "custtextlbl", "B", root));
    EXPECT_EQ(root, " <custtextlbl sig=\"QYXCSuite\" vers=\"1.0\" id=\"b\">");
    std::string attrs, content;
    // Reading continues from where the search stopped: the caption comes back as index 0, then the
    // closing tag as index 1.
    EXPECT_EQ(ReadNextTagInStream(&s, kLabelTags, attrs, content), 0);
    EXPECT_EQ(content, "Second");
    EXPECT_EQ(ReadNextTagInStream(&s, kLabelTags, attrs, content), 1);
    // No root follows the second object, so even an empty DataID fails, and the search leaves the
    // stream at its end.
    EXPECT_FALSE(FindXMLRoot(&s, "custtextlbl", ""));
    EXPECT_EQ(s.GetPosition(), s.GetSize());

    // Line feeds alone, and a root line that is the last line of the stream without a line end.
    TStringStream lf("\n<!-- x -->\n<replist sig=\"QYXCSuite\" id=\"t\">");
    // A root line that ends the stream without a line end, after LF-only lines, is still found.
    EXPECT_TRUE(FindXMLRoot(&lf, "replist", "T"));
    // Without a sig attribute the line is no root line, even for an empty DataID.
    TStringStream none("<replist id=\"t\">\r\n");
    EXPECT_FALSE(FindXMLRoot(&none, "replist", ""));
    TStringStream empty;
    EXPECT_FALSE(FindXMLRoot(&empty, "replist", ""));
}

// ---- the file patterns -------------------------------------------------------------------------------

TEST(XmlEnvelope, LoadReturnsFalseWhenTheFileCannotBeOpened) {
    bool called = false;
    const auto read = [&](TextFile&) {
        called = true;
        return true;
    };
    // A missing directory and an empty path both make LoadXMLFile return false without calling the
    // reader.
    EXPECT_FALSE(LoadXMLFile(TempPath("qyx_no_such_dir/none.xml"), read));
    EXPECT_FALSE(LoadXMLFile("", read));
    EXPECT_FALSE(called);

    std::string caption;
    // Once the file opens, LoadXMLFile returns what the reader returns: true for "b", false for
    // "zz" below.
    EXPECT_TRUE(LoadXMLFile(kTwoLabels, [&](TextFile& F) { return ReadLabel(F, "b", caption); }));
    EXPECT_EQ(caption, "Second");
    EXPECT_FALSE(LoadXMLFile(kTwoLabels, [&](TextFile& F) { return ReadLabel(F, "zz", caption); }));
}

TEST(XmlEnvelope, SaveRaisesTheInputOutputError) {
    // A file that cannot be created raises EInOutError from SaveXMLFile.
    EXPECT_THROW(SaveXMLFile(TempPath("qyx_no_such_dir/out.xml"), [](TextFile&) {}), EInOutError);
    // An error inside the writer passes too, and the file is closed behind it.
    const std::string path = TempPath("qyx_envelope_throw.xml");
    // The writer's own exception reaches the caller as thrown, not turned into EInOutError.
    EXPECT_THROW(SaveXMLFile(path,
                             [](TextFile& F) {
                                 WriteLabel(F, true, "x", 2, "c");
                                 throw EWriteError("Stream write error");
                             }),
                 EWriteError);
    // Removes the partly written file from the temp directory.
    std::filesystem::remove(path);
}

TEST(XmlEnvelope, RoundTripThroughAStream) {
    // A class with stream variants writes and reads the same envelope on a stream.
    TMemoryStream m;
    // m.GetSize() is 0 only before the first write, so only the "first" object gets the XML
    // header; the third object has an empty identifier.
    for (const char* id : {"first", "Second", ""}) {
        WriteXMLEnvelopeHead(&m, m.GetSize() == 0, "gmlandmarks", "TGeoMap Landmarks", id);
        // The name attribute repeats the identifier, so each read can check which object it landed
        // on.
        WriteLnStream(&m, XMLEmptyElement("landmark", std::string("lat=1 name=\"") + id + "\""));
        WriteXMLEnvelopeTail(&m, "gmlandmarks");
    }
    const std::vector<std::string> tags = {"landmark", "/gmlandmarks", "dummy"};
    for (const char* id : {"SECOND", "first"}) {
        SCOPED_TRACE(id);
        // Each search rewinds to the start, because the search only goes forward and "first" lies
        // before "Second".
        m.SetPosition(0);
        ASSERT_TRUE(FindXMLRoot(&m, "gmlandmarks", id));
        std::string attrs, content;
        ASSERT_EQ(ReadNextTagInStream(&m, tags, attrs, content), 0);
        // SameText ignores case because the searched id "SECOND" differs in case from the stored
        // name "Second".
        EXPECT_TRUE(SameText(ScanForXMLAttrib(attrs, "name"), id));
        EXPECT_EQ(ReadNextTagInStream(&m, tags, attrs, content), 1);
    }
}

// ---- escaping ----------------------------------------------------------------------------------------

TEST(XmlEnvelope, EscapedTextsReadBackExactly) {
    std::string every;
    // Every byte value from 0 to 255, in order, as one string.
    for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
    for (const std::string& s : {every, std::string("a>b<!--c"), std::string("&amp;"),
                                 std::string("\"q\" & 'a'"), std::string("line\r\nbreak")}) {
        SCOPED_TRACE(s);
        const std::string e = XMLEscape(s);
        // The escaped text holds no "<", ">", quote, CR or LF, so it fits inside a quoted
        // attribute on one line.
        EXPECT_EQ(e.find_first_of("<>\"\r\n"), std::string::npos);
        EXPECT_EQ(XMLUnescape(e), s);
    }
    // Worked example: ">" becomes &gt;, the quote &quot;, "&" &amp;, "<" &lt;, the tab &#9; and
    // byte 127 &#127;, while byte 0xE4 passes unchanged.
    EXPECT_EQ(XMLEscape("a>b \"c\" & <d>\t\x7F\xE4"), "a&gt;b &quot;c&quot; &amp; &lt;d&gt;&#9;&#127;\xE4");
}

TEST(XmlEnvelope, UnescapingLeavesOtherTextAlone) {
    // Texts written before escaping came in hold no references; whatever is not one stands for itself.
    const std::pair<std::string, std::string> cases[] = {
        {"AT&T", "AT&T"},
        {"a & b; c", "a & b; c"},
        {"&nbsp;", "&nbsp;"},
        {"&#300;", "&#300;"},
        {"&#;", "&#;"},
        {"&#x;", "&#x;"},
        {"&#x3e;&#X3E;", ">>"},
        {"&apos;", "'"},
        {"&#0065;", "A"},
        {"&", "&"},
        {"&amp", "&amp"},
        {"&&lt;", "&<"},
        {"&averyveryvery;", "&averyveryvery;"},
    };
    // "&#x3e;" and "&#X3E;" both give ">", "&#0065;" gives "A" and "&apos;" gives a quote, while
    // "&#300;", "&nbsp;", an empty number or a reference without ";" stay as written; in "&&lt;"
    // the first "&" stays and "&lt;" decodes.
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(XMLUnescape(in), out);
    }
}

TEST(XmlEnvelope, IdentifiersWithQuotesAndBracketsAreFoundAgain) {
    for (const std::string& id :
         {std::string("a\"b"), std::string("x>y"), std::string("AT&T"), std::string("two\r\nlines")}) {
        SCOPED_TRACE(id);
        // XMLRootStartTag escapes the identifier, so its quote, ">", "&" or line break cannot end
        // the attribute, the tag or the line early.
        const std::string line = XMLRootStartTag("replist", id);
        // The first CR, LF or ">" is the last character, the tag's own closing bracket.
        EXPECT_EQ(line.find_first_of("\r\n>"), line.size() - 1);
        // The id written escaped still matches the original identifier, so the comparison works on
        // the unescaped value.
        EXPECT_TRUE(IsXMLRootLine(line, "replist", id));
        EXPECT_FALSE(IsXMLRootLine(line, "replist", "a"));
    }
    // A root line written before, with a literal "&" in its identifier, is still found.
    EXPECT_TRUE(IsXMLRootLine("<replist sig=\"QYXCSuite\" id=\"AT&T\">", "replist", "at&t"));
}
