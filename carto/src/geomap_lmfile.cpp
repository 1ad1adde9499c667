// Landmark documents (root "gmlandmarks"): writer and reader.
#include <qyx/QYX_math1.h>
#include <qyx/QYX_streams.h>
#include <qyx/QYX_stringl.h>
#include <qyx/platform/CodePage.h>
#include <qyx/platform/Convert.h>
#include <qyx/platform/TextFile.h>

#include "geomap_internal.h"

namespace qyx {

using namespace geomap;

namespace {

// The same tag opens and closes the envelope, and the reader searches for it with the DataID.
const std::string RootTag = "gmlandmarks";

/// A real with 17 significant digits in exponential notation, "." as separator.
std::string RealText(double V) {
    // Str pads the number to 25 characters; the blanks are stripped so the attribute value holds
    // only the number.
    return StripLTBlanks(Str(V, 25));
}

std::string Attr(const std::string& Name, const std::string& Value) {
    return Name + "=\"" + Value + "\"";
}

std::string LandMarkLine(const TLandMark& LM) {
    // An element beyond lmUserDef is written as a cross. The name is written in lower case,
    // matching the lower-case comparison of ReadElement.
    const int e = LM.Element <= lmUserDef ? LM.Element : lmCross;
    return "<landmark " + Attr("lat", RealText(LM.Lat)) + " " + Attr("long", RealText(LM.Long)) + " " +
           Attr("height", RealText(LM.Height)) + " " + Attr("class", IntToStr(LM.LMClass)) + " " +
           Attr("usertag", IntToStr(LM.UserTag)) + " " + Attr("colorfg", Hex(LM.ColorFg, 8)) + " " +
           Attr("colorbg", Hex(LM.ColorBg, 8)) + " " + Attr("size", IntToStr(LM.Size)) + " " +
           Attr("transp", LM.Transp ? "TRUE" : "FALSE") + " " + Attr("dir", IntToStr(LM.Dir)) + " " +
           Attr("leng", IntToStr(LM.Leng)) + " " + Attr("element", LowerCase(LMTypeNames[e])) + " />";
}

TLandMark LandMarkFromAttributes(const std::string& A) {
    TLandMark LM;
    LM.Lat = ReadReal(ScanForXMLAttrib(A, "lat"), true, true);
    LM.Long = ReadReal(ScanForXMLAttrib(A, "long"), true, true);
    LM.Height = ReadReal(ScanForXMLAttrib(A, "height"), true, true);
    // Only the low 8 bits of the class are kept; for example, 300 is read as 44.
    LM.LMClass = static_cast<uint8_t>(ReadInt(ScanForXMLAttrib(A, "class")) & 0xFF);
    LM.UserTag = ReadInt(ScanForXMLAttrib(A, "usertag"));
    LM.ColorFg = ReadHex(ScanForXMLAttrib(A, "colorfg"));
    LM.ColorBg = ReadHex(ScanForXMLAttrib(A, "colorbg"));
    LM.Size = ReadInt(ScanForXMLAttrib(A, "size"));
    // Any value containing "true", in any letter case, sets transparency; everything else reads as
    // opaque.
    LM.Transp = LowerCase(ScanForXMLAttrib(A, "transp")).find("true") != std::string::npos;
    LM.Dir = ReadInt(ScanForXMLAttrib(A, "dir"));
    LM.Leng = ReadInt(ScanForXMLAttrib(A, "leng"));
    LM.Element = ReadElement(ScanForXMLAttrib(A, "element"));
    return LM;
}

} // namespace

void TGeoMap::WriteLandMarksToOpenXMLFile(TextFile& F, bool CreateHeader, const std::string& DataID) const {
    WriteXMLEnvelopeHead(F, CreateHeader, RootTag, "TGeoMap Landmarks", DataID);
    for (int i = 1; i <= FNumLandMarks; ++i) Writeln(F, LandMarkLine(FLandMarks[static_cast<size_t>(i - 1)]));
    WriteXMLEnvelopeTail(F, RootTag);
}

void TGeoMap::SaveLandmarks(const std::string& FileName, const std::string& DataID) const {
    SaveXMLFile(FileName, [&](TextFile& F) { WriteLandMarksToOpenXMLFile(F, true, DataID); });
}

// When the root is missing, the current landmarks stay as they were and the error records the
// offset. On success, the list is emptied before reading.
bool TGeoMap::ReadLandMarks(TTagSource& Src, const std::string& DataID) {
    FLastReadError.Clear();
    std::string line;
    if (!Src.FindRoot(RootTag, DataID, line)) {
        FLastReadError = {Src.Offset(), "no <" + RootTag + "> with id \"" + DataID + "\""};
        return false;
    }
    FNumLandMarks = 0;
    ReserveLandMarks(1000);
    std::string attr, content;
    for (;;) {
        const int tag = Src.NextTag(attr, content);
        // Reading ends at the closing tag, at an invalid tag or at a negative result; any other
        // tag except a landmark is skipped.
        if (tag == tgLandmarksEnd || tag == tgInvalid || tag < 0) break;
        // Loaded landmarks go straight to StoreLandMark, so OnLandMarkAction is not asked for
        // them.
        if (tag == tgLandmark) StoreLandMark(LandMarkFromAttributes(attr));
    }
    return true;
}

bool TGeoMap::ReadLandMarksFromOpenXMLFile(TextFile& F, const std::string& DataID) {
    TTagSource Src = TextFileSource(F);
    return ReadLandMarks(Src, DataID);
}

bool TGeoMap::LoadLandmarks(const std::string& FileName, const std::string& DataID) {
    // The error is preset before opening. If the file cannot be opened it remains, and otherwise
    // ReadLandMarks clears it first.
    FLastReadError = {-1, "cannot open \"" + FileName + "\""};
    return LoadXMLFile(FileName, [&](TextFile& F) { return ReadLandMarksFromOpenXMLFile(F, DataID); });
}

} // namespace qyx
