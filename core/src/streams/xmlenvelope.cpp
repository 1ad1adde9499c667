// QYX_streams: the XML envelope shared by every persistable class (writing its lines, finding the
// root of one object by tag and identifier, and the file save and load patterns).
#include <qyx/QYX_streams.h>

#include <algorithm>

#include <qyx/QYX_stringl.h>
#include <qyx/platform/CodePage.h>
#include <qyx/platform/Streams.h>

namespace qyx {

namespace {

// Upper bound for XMLIndentation: larger requests are cut to 255 blanks.
constexpr int kMaxIndent = 255;

} // namespace

// ---- Escaping ------------------------------------------------------------------------------------

std::string XMLEscape(std::string_view S) {
    std::string r;
    r.reserve(S.size());
    for (const char ch : S) {
        const auto c = static_cast<unsigned char>(ch);
        // Only & < > and the double quote get named references, and the apostrophe passes
        // unchanged. Control bytes and 127 become decimal references, so a tab becomes "&#9;".
        // Bytes from 128 up are copied as they are.
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        default:
            if (c < 32 || c == 127)
                r += "&#" + std::to_string(c) + ";";
            else
                r += ch;
        }
    }
    return r;
}

namespace {

// The character a reference names (the text between "&" and ";"), or -1 when it names none.
int ReferencedChar(std::string_view Ref) {
    if (Ref == "amp") return '&';
    if (Ref == "lt") return '<';
    if (Ref == "gt") return '>';
    if (Ref == "quot") return '"';
    if (Ref == "apos") return '\'';
    // A numeric reference is "#" followed by decimal digits, or "#x" / "#X" followed by hex
    // digits.
    if (Ref.size() < 2 || Ref[0] != '#') return -1;
    const bool hex = Ref[1] == 'x' || Ref[1] == 'X';
    const std::string_view digits = Ref.substr(hex ? 2 : 1);
    if (digits.empty()) return -1;
    int v = 0;
    for (const char d : digits) {
        const int x = d >= '0' && d <= '9'          ? d - '0'
                      : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                      : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                    : -1;
        if (x < 0) return -1;
        v = v * (hex ? 16 : 10) + x;
        // The value is rejected as soon as it exceeds 255, so a result is always one byte and long
        // digit runs cannot overflow int. "#x41" gives 65 and "#256" gives -1.
        if (v > 255) return -1;
    }
    return v;
}

} // namespace

std::string XMLUnescape(std::string_view S) {
    std::string r;
    r.reserve(S.size());
    size_t i = 0;
    while (i < S.size()) {
        // References are short; a ";" far away belongs to something else.
        const size_t semi = S[i] == '&' ? S.find(';', i) : std::string_view::npos;
        // semi - i may be at most 8, so the name between "&" and ";" has at most 7 characters.
        // "&#x000041;" has its ";" 9 places on and is copied literally.
        const int code = semi != std::string_view::npos && semi - i <= 8
                             ? ReferencedChar(S.substr(i + 1, semi - i - 1))
                             : -1;
        // An "&" that starts no known reference is copied, and scanning resumes at the next
        // character, so "a & b" stays unchanged.
        if (code < 0) {
            r += S[i++];
        } else {
            r += static_cast<char>(code);
            i = semi + 1;
        }
    }
    return r;
}

// ---- Line texts ----------------------------------------------------------------------------------

std::string XMLIndentation(int Indent) {
    // Values below 1 still give one blank.
    return std::string(static_cast<size_t>(std::clamp(Indent, 1, kMaxIndent)), ' ');
}

std::string XMLCommentLine(const std::string& Description) {
    return "<!-- " + Description + " / QYX Component Suite -->";
}

std::string XMLRootStartTag(const std::string& RootTag, const std::string& DataID,
                            const std::string& ExtraAttributes) {
    // Only DataID is escaped; RootTag and ExtraAttributes go in exactly as given.
    std::string s = "<" + RootTag + " sig=\"" + xmlEnvelopeSig + "\" vers=\"" + xmlEnvelopeVersion +
                    "\" id=\"" + XMLEscape(DataID) + "\"";
    if (!ExtraAttributes.empty()) s += " " + ExtraAttributes;
    return s + ">";
}

std::string XMLRootEndTag(const std::string& RootTag) {
    return "</" + RootTag + ">";
}

std::string XMLEmptyElement(const std::string& Name, const std::string& Attributes) {
    return Attributes.empty() ? "<" + Name + " />" : "<" + Name + " " + Attributes + " />";
}

std::string XMLTextElement(const std::string& Name, const std::string& Text) {
    return "<" + Name + ">" + Text + "</" + Name + ">";
}

// ---- Writing -------------------------------------------------------------------------------------

void WriteXMLEnvelopeHead(TextFile& F, bool CreateHeader, const std::string& RootTag,
                          const std::string& Description, const std::string& DataID,
                          const std::string& ExtraAttributes, const std::string& Prefix) {
    // The head has an optional header line, one empty line without Prefix, the comment line and
    // then the root start tag. Every line except the empty one carries Prefix.
    if (CreateHeader) Writeln(F, Prefix + xmlHeaderLine);
    Writeln(F);
    Writeln(F, Prefix + XMLCommentLine(Description));
    Writeln(F, Prefix + XMLRootStartTag(RootTag, DataID, ExtraAttributes));
}

void WriteXMLEnvelopeHead(TStream* Stream, bool CreateHeader, const std::string& RootTag,
                          const std::string& Description, const std::string& DataID,
                          const std::string& ExtraAttributes, const std::string& Prefix) {
    if (CreateHeader) WriteLnStream(Stream, Prefix + xmlHeaderLine);
    // The stream variant writes the same lines, each ended by CR LF through WriteLnStream.
    WriteLnStream(Stream, "");
    WriteLnStream(Stream, Prefix + XMLCommentLine(Description));
    WriteLnStream(Stream, Prefix + XMLRootStartTag(RootTag, DataID, ExtraAttributes));
}

void WriteXMLEnvelopeTail(TextFile& F, const std::string& RootTag, const std::string& Prefix) {
    Writeln(F, Prefix + XMLRootEndTag(RootTag));
}

void WriteXMLEnvelopeTail(TStream* Stream, const std::string& RootTag, const std::string& Prefix) {
    WriteLnStream(Stream, Prefix + XMLRootEndTag(RootTag));
}

// ---- Finding the root ----------------------------------------------------------------------------

std::string XMLRootLineID(const std::string& Line) {
    const std::string lower = LowerCase(Line);
    // The search runs on the lower-cased line, so "ID=" matches as well, and a result of 0 is
    // treated as not found.
    const int p = NumberedPos("id=\"", lower, 1, 1, false);
    if (p == 0) return {};
    // The closing quote is the second one counted from the start of `id="`.
    const int q = NumberedPos("\"", lower, p, 2, false);
    if (q == 0) return {};
    // The identifier is unescaped, lower-cased and stripped of outer blanks, which is the form
    // DataID is compared in below.
    return StripLTBlanks(LowerCase(XMLUnescape(
        std::string_view(lower).substr(static_cast<size_t>(p + 3), static_cast<size_t>(q - p - 4)))));
}

bool IsXMLRootLine(const std::string& Line, const std::string& RootTag, const std::string& DataID) {
    const std::string lower = LowerCase(Line);
    // This is a substring test anywhere in the line, so a RootTag "item" also accepts a line
    // holding "<items". The line must also contain "qyxcsuite" in any case, and an empty DataID
    // accepts the first such line.
    if (lower.find("<" + LowerCase(RootTag)) == std::string::npos) return false;
    if (lower.find("qyxcsuite") == std::string::npos) return false;
    if (DataID.empty()) return true;
    // Blanks around an identifier are removed on reading, so they are removed from DataID too; else
    // an object saved with such an identifier could never be found again.
    return XMLRootLineID(lower) == StripLTBlanks(LowerCase(DataID));
}

bool FindXMLRoot(TextFile& F, const std::string& RootTag, const std::string& DataID, std::string& RootLine) {
    std::string line;
    // On success the file is left just after the root line, so the caller goes on with the
    // object's content. On failure the file has been read to its end.
    while (!Eof(F)) {
        Readln(F, line);
        if (IsXMLRootLine(line, RootTag, DataID)) {
            RootLine = line;
            return true;
        }
    }
    return false;
}

bool FindXMLRoot(TextFile& F, const std::string& RootTag, const std::string& DataID) {
    std::string line;
    return FindXMLRoot(F, RootTag, DataID, line);
}

bool FindXMLRoot(TStream* Stream, const std::string& RootTag, const std::string& DataID,
                 std::string& RootLine) {
    bool eof = false;
    do {
        // Mode 0 ends lines at LF and drops CR. The do-while still tests a last line that ended
        // the stream without an LF.
        std::string line = ReadLnStream(Stream, eof, 0);
        if (IsXMLRootLine(line, RootTag, DataID)) {
            RootLine = std::move(line);
            return true;
        }
    } while (!eof);
    return false;
}

bool FindXMLRoot(TStream* Stream, const std::string& RootTag, const std::string& DataID) {
    std::string line;
    return FindXMLRoot(Stream, RootTag, DataID, line);
}

// ---- Read errors ---------------------------------------------------------------------------------

std::string TReadError::Text() const {
    // A negative offset, as ReadOffset gives for a null stream, leaves the reason bare. Offset 120
    // with "bad tag" gives "offset 120: bad tag".
    if (Reason.empty() || Offset < 0) return Reason;
    return "offset " + std::to_string(Offset) + ": " + Reason;
}

int64_t ReadOffset(const TextFile& F) {
    return TextFilePos(F);
}

int64_t ReadOffset(TStream* Stream) {
    return Stream ? Stream->GetPosition() : -1;
}

// ---- File patterns -------------------------------------------------------------------------------

void SaveXMLFile(const std::string& FileName, const std::function<void(TextFile& F)>& Write) {
    TextFile f;
    AssignFile(f, FileName);
    Rewrite(f);
    // The file is closed after Write returns; an empty Write still opens and closes it.
    if (Write) Write(f);
    CloseFile(f);
}

bool LoadXMLFile(const std::string& FileName, const std::function<bool(TextFile& F)>& Read) {
    TextFile f;
    AssignFile(f, FileName);
    // A file that cannot be opened gives false without calling Read. Otherwise the result is
    // Read's, or false when Read is empty.
    if (!TryReset(f)) return false;
    const bool result = Read ? Read(f) : false;
    CloseFile(f);
    return result;
}

} // namespace qyx
