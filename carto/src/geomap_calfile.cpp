// Calibration documents: the writer, the element parser shared by the control's reader and
// ParseCalibData, and both of them.
#include <algorithm>
#include <vector>

#include <qyx/QYX_math1.h>
#include <qyx/QYX_streams.h>
#include <qyx/QYX_stringl.h>
#include <qyx/platform/CodePage.h>
#include <qyx/platform/Convert.h>
#include <qyx/platform/Streams.h>
#include <qyx/platform/TextFile.h>

#include "geomap_internal.h"

namespace qyx {
namespace geomap {
namespace {

// Writes and reads calibration documents whose root is a geomap element with a data id.
// CalDocLines turns a TCalibData record and a model into text lines, and the writers send those
// lines to a text file or a stream. Reading finds the root through a TTagSource over a file or a
// memory stream. ParseCalibRootLine then takes the model, map name and caption from the root line,
// and ReadCalibElements fills graticule lines, corners, resolution and calibration points.
// ParseCalibData fills a plain record, while TGeoMap::ReadCalData fills the control's own data and
// then recomputes the graticule and every calibration. On the control's path and whenever
// ParseCalibData is given a record, errors are stored with the source offset before any raise.
const std::string RootTag = "geomap";

std::string NoRootReason(const std::string& DataID) {
    return "no <" + RootTag + "> with id \"" + DataID + "\"";
}
// The caller appends the offending type and the closing quote.
const std::string MsgBadType = "invalid type of graticule line: type=\"";
const std::string MsgCountMismatch =
    "specified number of calibration points and actual number does not match";

// Produces Name="Value"; the value is written as given, so callers escape free text first.
std::string Quoted(const std::string& Name, const std::string& Value) {
    return Name + "=\"" + Value + "\"";
}

/// The lines of one calibration document.
std::vector<std::string> CalDocLines(bool CreateHeader, const std::string& DataID, const TCalibData& D,
                                     TCalibModel Model) {
    std::vector<std::string> L;
    if (CreateHeader) L.push_back(xmlHeaderLine);
    L.emplace_back();
    L.push_back(XMLCommentLine("TGeoMap Calibration"));
    // A model number above cmMillerCylindrical is written under the cmBiquadraticPn name, which
    // the reader also uses as its default.
    const int m = Model <= cmMillerCylindrical ? Model : cmBiquadraticPn;
    L.push_back(XMLRootStartTag(RootTag, DataID,
                                Quoted("model", xmlCalibModel[m]) + " " +
                                    Quoted("map", XMLEscape(D.MapName)) + " " +
                                    Quoted("caption", XMLEscape(D.Caption))));
    L.emplace_back("<corners>");
    std::string c;
    // Each corner is written as [a,b] from elements 1 and 2 with five decimals; ReadCorners reads
    // the groups back in this same order, starting at gcoTopLeft.
    for (int k = gcoTopLeft; k <= gcoTopRight; ++k)
        c += "[" + FixedDotStr(D.Corners[k][1], 5) + "," + FixedDotStr(D.Corners[k][2], 5) + "] ";
    L.push_back(c);
    L.emplace_back("</corners>");
    L.push_back("<resolution>" + FixedDotStr(D.Resolution, 3) + "</resolution>");
    const int nLines = std::clamp(D.NumGratLines, 0, MaxGratLines);
    for (int i = 1; i <= nLines; ++i) {
        const TGratLine& G = D.GratLines[i];
        // Counts are clamped to the array limits, so the written npoints always equals the number
        // of groups that follow, and the reader's count check passes.
        const int n = std::clamp(G.NumPoints, 0, MaxGratLinePoints);
        // Any kind other than gtlMeridian is written as a parallel.
        L.push_back("<calline type=\"" + std::string(G.Kind == gtlMeridian ? "meridian" : "parallel") +
                    "\" value=\"" + FloatToStr(G.Value) + "\" npoints=\"" + IntToStr(n) + "\">");
        for (int k = 1; k <= n; ++k)
            L.push_back("[" + IntToStr(G.Points[k].x) + "," + IntToStr(G.Points[k].y) + "] ");
        L.emplace_back("</calline>");
    }
    // Points are written as [lat,long,x,y], with five decimals for the coordinates and integers
    // for the pixels.
    const int nPts = std::clamp(D.NumCalPoints, 0, MaxCalPoints);
    L.push_back("<calquads npoints=\"" + IntToStr(nPts) + "\">");
    for (int i = 1; i <= nPts; ++i) {
        const TCalPoint& P = D.CalPoints[i];
        L.push_back("[" + FixedDotStr(P.Lat, 5) + "," + FixedDotStr(P.Long, 5) + "," + IntToStr(P.X) + "," +
                    IntToStr(P.Y) + "] ");
    }
    L.emplace_back("</calquads>");
    L.push_back(XMLRootEndTag(RootTag));
    return L;
}

/// The value of Name="..." in Line, found in Lower (the lower-cased line) and cut from Line; Found
/// tells whether the attribute is there. An unclosed value runs to the end of the line.
std::string LineAttr(const std::string& Line, const std::string& Lower, const std::string& Name,
                     bool& Found) {
    const std::string key = Name + "=\"";
    size_t p = std::string::npos;
    // The attribute name must start a word, so that "map" is not found inside "geomap=".
    for (size_t from = 0; (p = Lower.find(key, from)) != std::string::npos; from = p + 1)
        if (p == 0 || Lower[p - 1] == ' ' || Lower[p - 1] == '\t') break;
    Found = p != std::string::npos;
    if (!Found) return {};
    const size_t start = p + key.size();
    // The quote is searched in Line using the position found in Lower, so both strings must align
    // character for character.
    const size_t end = Line.find('"', start);
    return Line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

/// The bracketed groups of an element text, left to right: the text between each "[" and the next
/// "]". A "[" without a closing "]" ends the list.
std::vector<std::string> BracketGroups(const std::string& S) {
    std::vector<std::string> G;
    size_t pos = 0;
    for (;;) {
        const size_t open = S.find('[', pos);
        if (open == std::string::npos) break;
        const size_t close = S.find(']', open + 1);
        if (close == std::string::npos) break;
        // For "[1,2] [3,4" this yields just "1,2"; the unclosed group is dropped.
        G.push_back(S.substr(open + 1, close - open - 1));
        pos = close + 1;
    }
    return G;
}

/// Moves a 1-based text position one character on, never beyond the end + 1.
void SkipOne(const std::string& S, int& Pos) {
    Pos = std::min(Pos + 1, static_cast<int>(S.size()) + 1);
}

void ReadCalline(const std::string& Attr, const std::string& Content, TCalibData& D, bool KeepShortLines,
                 const std::function<void(const std::string&)>& Raise) {
    // The type is compared in lower case, so "Meridian" is accepted too.
    const std::string type = LowerCase(ScanForXMLAttrib(Attr, "type"));
    // A bad type or a count mismatch calls Raise before anything is stored for this line.
    if (type != "parallel" && type != "meridian") Raise(MsgBadType + type + "\"");
    const double value = ReadReal(ScanForXMLAttrib(Attr, "value"), true, true);
    const int npoints = ReadInt(ScanForXMLAttrib(Attr, "npoints"));
    const std::vector<std::string> groups = BracketGroups(Content);
    if (static_cast<int64_t>(groups.size()) != npoints) Raise(MsgCountMismatch);
    if (D.NumGratLines >= MaxGratLines) return; // further lines do not fit the record
    // The slot after the last counted line is filled, but it only counts when the line is kept. A
    // 2-point line read with KeepShortLines false stays uncounted, and the next calline overwrites
    // it.
    TGratLine& G = D.GratLines[D.NumGratLines + 1];
    G = TGratLine{};
    G.Kind = type == "parallel" ? gtlParallel : gtlMeridian;
    G.Value = value;
    for (const std::string& g : groups) {
        if (G.NumPoints >= MaxGratLinePoints) break;
        TPoint& P = G.Points[++G.NumPoints];
        P.x = ReadInt(g);
        const size_t comma = g.find(',');
        // A group without a comma gets y 0.
        P.y = comma == std::string::npos ? 0 : ReadInt(g.substr(comma + 1));
    }
    // ParseCalibData keeps short lines, while the control's reader drops lines with fewer than
    // three points.
    if (G.NumPoints >= 3 || KeepShortLines) ++D.NumGratLines;
}

void ReadCorners(const std::string& Content, TCalibData& D) {
    const std::vector<std::string> groups = BracketGroups(Content);
    // At most four groups are used; with fewer, the remaining corners keep their previous values.
    const int n = std::min<int>(static_cast<int>(groups.size()), 4);
    for (int k = 0; k < n; ++k) {
        const std::string& g = groups[static_cast<size_t>(k)];
        const size_t comma = g.find(',');
        D.Corners[gcoTopLeft + k][1] = ReadReal(g.substr(0, comma), true, true);
        D.Corners[gcoTopLeft + k][2] =
            comma == std::string::npos ? 0.0 : ReadReal(g.substr(comma + 1), true, true);
    }
}

void ReadCalquads(const std::string& Attr, const std::string& Content, TCalibData& D,
                  const std::function<void(const std::string&)>& Raise) {
    const int npoints = ReadInt(ScanForXMLAttrib(Attr, "npoints"));
    const std::vector<std::string> groups = BracketGroups(Content);
    int n = 0;
    for (const std::string& g : groups) {
        if (n >= MaxCalPoints) break;
        // Points are stored 1-based. A group "52.5,13.4,120,340" gives Lat 52.5, Long 13.4, X 120,
        // Y 340, with SkipOne stepping over each comma between the scans.
        TCalPoint& P = D.CalPoints[++n];
        int pos = 1;
        P.Lat = ScanStringFPNum(g, pos, false, dsDot);
        SkipOne(g, pos);
        P.Long = ScanStringFPNum(g, pos, false, dsDot);
        SkipOne(g, pos);
        P.X = ScanDecimal(g, pos);
        SkipOne(g, pos);
        P.Y = ScanDecimal(g, pos);
    }
    // The count is set before the mismatch check, so the points read stay in the record even when
    // Raise is called.
    D.NumCalPoints = n;
    if (static_cast<int64_t>(groups.size()) != npoints) Raise(MsgCountMismatch);
}

} // namespace

// Model falls back to cmBiquadraticPn unless the model attribute names one of the models from
// cmParabolicIp to cmMillerCylindrical.
void ParseCalibRootLine(const std::string& Line, TCalibModel& Model, std::string& MapName,
                        std::string& Caption) {
    const std::string lower = LowerCase(Line);
    bool found = false;
    Model = cmBiquadraticPn;
    const std::string model = StripLTBlanks(LineAttr(lower, lower, "model", found));
    for (int m = cmParabolicIp; m <= cmMillerCylindrical; ++m)
        if (found && model == xmlCalibModel[m]) Model = static_cast<TCalibModel>(m);
    // The map name is cut from the lower-cased line, so it comes back in lower case, while the
    // caption below is cut from the original line and keeps its case.
    MapName = XMLUnescape(LineAttr(lower, lower, "map", found));
    Caption = StripLTBlanks(XMLUnescape(LineAttr(Line, lower, "caption", found)));
}

void ReadCalibElements(TTagSource& Src, TCalibData& D, bool KeepShortLines,
                       const std::function<void(const std::string&)>& Raise) {
    std::string attr, content;
    for (;;) {
        const int tag = Src.NextTag(attr, content);
        // Reading stops at the closing root tag, at an invalid tag or at a negative code, such as
        // a source that has run out.
        if (tag == tgGeomapEnd || tag == tgInvalid || tag < 0) break;
        switch (tag) {
        case tgCalline: ReadCalline(attr, content, D, KeepShortLines, Raise); break;
        case tgCorners: ReadCorners(content, D); break;
        case tgResolution: D.Resolution = ReadReal(content, true, true); break;
        case tgCalquads: ReadCalquads(attr, content, D, Raise); break;
        default: break; // known tags of the other documents are skipped
        }
    }
}

namespace {

bool ParseFrom(TTagSource& Src, const std::string& DataID, TCalibData& CalData, TCalibModel& Model,
               TReadError* Error) {
    std::string line;
    if (!Src.FindRoot(RootTag, DataID, line)) {
        if (Error) *Error = {Src.Offset(), NoRootReason(DataID)};
        return false;
    }
    // A fresh record, so that nothing of an earlier document survives in elements this one lacks.
    CalData = TCalibData{};
    ParseCalibRootLine(line, Model, CalData.MapName, CalData.Caption);
    ReadCalibElements(Src, CalData, true, [&](const std::string& Text) {
        // The offset is recorded before the raise, so the caller's error tells where the parse
        // stopped.
        if (Error) *Error = {Src.Offset(), Text};
        RaiseRoutineError<EQYXGeoMapError>("ParseCalibData", Text);
    });
    return true;
}

} // namespace
} // namespace geomap

using namespace geomap;

void WriteRawCalDataToOpenXMLFile(TextFile& F, bool CreateHeader, const std::string& DataID,
                                  const TCalibData& CalData, TCalibModel Model) {
    for (const std::string& L : CalDocLines(CreateHeader, DataID, CalData, Model)) Writeln(F, L);
}

bool ParseCalibData(const std::string& FileName, const std::string& DataID, TCalibData& CalData,
                    TCalibModel& Model, TReadError* Error) {
    // The error is preset for the case where the file never opens; it is cleared once the callback
    // runs.
    if (Error) *Error = {-1, "cannot open \"" + FileName + "\""};
    return LoadXMLFile(FileName, [&](TextFile& F) {
        if (Error) Error->Clear();
        TTagSource Src = TextFileSource(F);
        return ParseFrom(Src, DataID, CalData, Model, Error);
    });
}

bool ParseCalibData(TMemoryStream* Stream, const std::string& DataID, TCalibData& CalData, TCalibModel& Model,
                    TReadError* Error) {
    // The preset reason stays only when Stream is null; otherwise it is cleared before parsing.
    if (Error) *Error = {-1, "no stream to read from"};
    if (!Stream) return false;
    if (Error) Error->Clear();
    TTagSource Src = StreamSource(Stream);
    return ParseFrom(Src, DataID, CalData, Model, Error);
}

// ---- The control's writers and readers ---------------------------------------------------------

void TGeoMap::WriteCalDataToOpenXMLFile(TextFile& F, bool CreateHeader, const std::string& DataID) {
    // Extents and resolution are recomputed first, so the written resolution matches the current
    // calibration.
    CalcExtentsAndResolution();
    FCalData.MapName = FMapImgName;
    WriteRawCalDataToOpenXMLFile(F, CreateHeader, DataID, FCalData, FCalibModel);
}

void TGeoMap::SaveCalDataAsXML(const std::string& FileName, const std::string& DataID) {
    SaveXMLFile(FileName, [&](TextFile& F) { WriteCalDataToOpenXMLFile(F, true, DataID); });
}

void TGeoMap::SaveCalDataAsXML(TStream* Stream, const std::string& DataID) {
    if (!Stream) throw EInvalidArgument("SaveCalDataAsXML: no stream");
    CalcExtentsAndResolution();
    FCalData.MapName = FMapImgName;
    // A stream document always gets the XML header line.
    for (const std::string& L : CalDocLines(true, DataID, FCalData, FCalibModel)) WriteLnStream(Stream, L);
}

bool TGeoMap::ReadCalData(TTagSource& Src, const std::string& DataID) {
    FLastReadError.Clear();
    std::string line;
    if (!Src.FindRoot(RootTag, DataID, line)) {
        FLastReadError = {Src.Offset(), NoRootReason(DataID)};
        return false;
    }
    bool result = false;
    {
        // The steps below would each repaint; the picture is drawn once at the end instead.
        struct TPaintLock {
            int& Count;
            ~TPaintLock() { --Count; }
        } Lock{++FPaintLock};
        TCalibModel model = cmBiquadraticPn;
        std::string mapName, caption;
        ParseCalibRootLine(line, model, mapName, caption);
        FCalibModel = model;
        // The earlier data is cleared after the model is set and before the name and caption are
        // stored, so only this document's elements remain.
        ClearCalibData();
        FCalData.MapName = mapName;
        FCalData.Caption = caption;
        ReadCalibElements(Src, FCalData, false, [&](const std::string& Text) {
            FLastReadError = {Src.Offset(), Text};
            RaiseComponentError<EQYXGeoMapError>(this, Text);
        });
        // The result depends on the graticule alone; the three calibrations below are computed
        // either way.
        result = RecalcGratMat();
        if (!result)
            FLastReadError = {Src.Offset(), "the graticule needs at least two parallels and two meridians"};
        // The name comes in lower case; the platform finds files without regard to case.
        if (!mapName.empty()) SetMapImgName(mapName);
        CalcBiquadraticCalibration();
        CalcConicCalibration();
        CalcMillerCylCalibration();
    }
    RepaintMap();
    return result;
}

bool TGeoMap::ReadCalDataFromOpenXMLFile(TextFile& F, const std::string& DataID) {
    TTagSource Src = TextFileSource(F);
    return ReadCalData(Src, DataID);
}

bool TGeoMap::LoadCalDataFromXML(const std::string& FileName, const std::string& DataID) {
    // When the file opens, ReadCalData clears this preset error, so it stays only if the file
    // could not be opened.
    FLastReadError = {-1, "cannot open \"" + FileName + "\""};
    return LoadXMLFile(FileName, [&](TextFile& F) { return ReadCalDataFromOpenXMLFile(F, DataID); });
}

bool TGeoMap::LoadCalDataFromXML(TMemoryStream* Stream, const std::string& DataID) {
    if (!Stream) {
        FLastReadError = {-1, "no stream to read from"};
        return false;
    }
    TTagSource Src = StreamSource(Stream);
    return ReadCalData(Src, DataID);
}

} // namespace qyx
