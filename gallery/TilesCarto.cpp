// qyxcarto tiles: the places of the time-zone table, stored in a geo database and drawn from it on a
// satellite picture of the earth; and the same places as landmarks of the map control over that
// picture, calibrated by its corners.
#include "Gallery.h"
#include "Sheet.h"

#include <qyx/QYX_GeoDB.h>
#include <qyx/QYX_geomap.h>
#include <qyx/platform/FileSystem.h>
#include <qyx/platform/TextFile.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace qyxgallery {

using namespace qyx;

namespace {

// Both files are read at run time. A missing table makes ReadZoneTable return no places, and a
// missing picture makes both sheets skip loading it.
const char* const ZoneTable = "/usr/share/zoneinfo/zone1970.tab";
const char* const EarthPicture = "/usr/share/xplanet/images/earth.jpg"; // plate carree, 2048 x 1024

/// A coordinate of the table: sign, degrees, minutes and optional seconds ("+4723", "-00832", ...).
bool ParseAngle(const std::string& S, int DegreeDigits, float& Value) {
    // The field must be the sign, DegreeDigits degree digits and two minute digits, with only
    // digits after the sign. Latitude uses 2 degree digits and longitude 3: "+4723" gives 47 +
    // 23/60 = 47.383, and "-00832" gives -(8 + 32/60) = -8.533.
    if (S.size() < static_cast<size_t>(1 + DegreeDigits + 2) || (S[0] != '+' && S[0] != '-')) return false;
    for (size_t i = 1; i < S.size(); ++i)
        if (S[i] < '0' || S[i] > '9') return false;
    const int deg = std::stoi(S.substr(1, DegreeDigits)), min = std::stoi(S.substr(1 + DegreeDigits, 2));
    // Seconds follow the sign, the degrees and two minute digits, so they start at 3 +
    // DegreeDigits: "+472315" adds 15/3600.
    const int sec =
        S.size() >= static_cast<size_t>(1 + DegreeDigits + 4) ? std::stoi(S.substr(3 + DegreeDigits, 2)) : 0;
    // The sign applies to the whole sum, so minutes and seconds share the sign of the degrees:
    // "-0030" gives -0.5.
    Value = static_cast<float>((S[0] == '-' ? -1 : 1) * (deg + min / 60.0 + sec / 3600.0));
    return true;
}

/// The places of the time-zone table: "Europe/Zurich" at +4723+00832.
struct TPlace {
    std::string Zone;
    TSCoords Where;
};

// Each line that is not a comment has tab-separated fields: country codes, coordinates, zone name
// and an optional comment. Latitude and longitude run together in the coordinates field, and
// finding the second sign from position 1 splits them, so "+4723+00832" splits at 5. The zone ends
// at the third tab, or at the line's end when there is none. Lines with fewer than two tabs, or
// with coordinates that do not parse, are skipped.
std::vector<TPlace> ReadZoneTable() {
    std::vector<TPlace> out;
    // A missing table gives an empty list, not an error.
    if (!FileExists(ZoneTable)) return out;
    TextFile f;
    AssignFile(f, ZoneTable);
    Reset(f);
    std::string line;
    while (!Eof(f)) {
        Readln(f, line);
        if (line.empty() || line[0] == '#') continue;
        const size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
        if (t1 == std::string::npos || t2 == std::string::npos) continue;
        const std::string coords = line.substr(t1 + 1, t2 - t1 - 1);
        const size_t split = coords.find_first_of("+-", 1);
        const size_t t3 = line.find('\t', t2 + 1);
        TPlace p;
        p.Zone = line.substr(t2 + 1, t3 == std::string::npos ? std::string::npos : t3 - t2 - 1);
        if (split == std::string::npos || !ParseAngle(coords.substr(0, split), 2, p.Where.Lat) ||
            !ParseAngle(coords.substr(split), 3, p.Where.Long))
            continue;
        out.push_back(p);
    }
    CloseFile(f);
    return out;
}

/// Shrinks a picture by averaging the source pixels under each target pixel.
void Shrink(const TBitmap& Src, TBitmap& Dest, int W, int H) {
    // Dest becomes 32-bit, W x H. Each target pixel averages the source box from x*sw/W to
    // (x+1)*sw/W, and likewise in y; the box is at least one pixel, so n is never zero. With the
    // 2048-wide picture and W = 720, column 0 averages source columns 0 and 1, and column 1
    // averages columns 2 to 4. Source rows are read as four bytes per pixel, so Src must already
    // be 32-bit.
    Dest.SetPixelFormat(pf32bit);
    Dest.SetSize(W, H);
    const int sw = Src.GetWidth(), sh = Src.GetHeight();
    for (int y = 0; y < H; ++y) {
        const int y0 = y * sh / H, y1 = std::max(y0 + 1, (y + 1) * sh / H);
        uint8_t* out = Dest.GetScanLine(y);
        for (int x = 0; x < W; ++x) {
            const int x0 = x * sw / W, x1 = std::max(x0 + 1, (x + 1) * sw / W);
            int sum[3] = {0, 0, 0}, n = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* in = Src.GetScanLine(sy);
                for (int sx = x0; sx < x1; ++sx, ++n)
                    for (int c = 0; c < 3; ++c) sum[c] += in[4 * sx + c];
            }
            for (int c = 0; c < 3; ++c) out[4 * x + c] = static_cast<uint8_t>(sum[c] / n);
        }
    }
}

/// The time-zone places written into a geo database and read back from it: every place as a dot,
/// those an area search finds in a box over Europe in yellow, the place under the pointer named.
class TPlacesSheet : public TSheet {
public:
    // The map area inside the sheet is 720 x 360, the 2:1 shape of a whole-earth plate carree, so
    // each pixel spans half a degree either way.
    static constexpr int MapX = 12, MapY = 34, MapW = 720, MapH = 360;
    // The search box in degrees of latitude (south, north) and longitude (west, east), with west
    // negative: 35 N to 60 N, 10 W to 30 E.
    static constexpr float BoxSouth = 35, BoxNorth = 60, BoxWest = -10, BoxEast = 30;

    // The picture is made 32-bit, as Shrink requires, and shrunk once to the map's size. When the
    // file is missing, FMap stays empty, and Draw tests that to choose the placeholder. The
    // database is written, read and removed within the constructor, before the sheet is first
    // shown.
    TPlacesSheet() : TSheet(744, 450) {
        SetCursor(crCross);
        if (FileExists(EarthPicture)) {
            TBitmap earth;
            earth.LoadFromFile(EarthPicture);
            earth.SetPixelFormat(pf32bit);
            Shrink(earth, FMap, MapW, MapH);
        }
        BuildAndRead();
    }

    /// Where the place of the zone is drawn ({-1, -1} when the table has no such zone).
    TPoint PlacePos(const std::string& Zone) const {
        // Linear search by zone name, returning the first match; the gallery script uses it to
        // find Zurich.
        for (const TPlace& p : FPlaces)
            if (p.Zone == Zone) return Pos(p.Where);
        return {-1, -1};
    }

protected:
    // The drawing order puts the dots over the box outline and the pointed place's ring and label
    // over the dots.
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "TGeoDB: the places of the time-zone table on a satellite picture of the earth", 10,
             clNavy, true);
        if (FMap.GetWidth() > 0) {
            C->Draw(MapX, MapY, &FMap);
        } else {
            C->GetBrush()->SetColor(RGB(20, 40, 80));
            C->FillRect({MapX, MapY, MapX + MapW, MapY + MapH});
            Text(C, MapX + 10, MapY + 10, std::string("map picture not found: ") + EarthPicture, 9, clWhite);
        }
        // The search box.
        const TPoint nw = Pos({BoxNorth, BoxWest}), se = Pos({BoxSouth, BoxEast});
        C->GetPen()->SetColor(RGB(255, 230, 80));
        C->GetBrush()->SetStyle(bsClear);
        C->Rectangle(nw.x, nw.y, se.x + 1, se.y + 1);
        C->GetBrush()->SetStyle(bsSolid);
        for (size_t i = 0; i < FPlaces.size(); ++i) {
            const TPoint p = Pos(FPlaces[i].Where);
            C->GetPen()->SetColor(clBlack);
            // FInBox runs parallel to FPlaces, so index i gives the colour of place i.
            C->GetBrush()->SetColor(FInBox[i] ? RGB(255, 230, 80) : RGB(255, 70, 50));
            C->Ellipse(p.x - 2, p.y - 2, p.x + 3, p.y + 3);
        }
        if (FPointed >= 0) {
            const TPlace& p = FPlaces[static_cast<size_t>(FPointed)];
            const TPoint at = Pos(p.Where);
            C->GetPen()->SetColor(clWhite);
            C->GetBrush()->SetStyle(bsClear);
            C->Ellipse(at.x - 6, at.y - 6, at.x + 7, at.y + 7);
            C->GetBrush()->SetStyle(bsSolid);
            const std::string label = p.Zone + "  " + GeoLatitude(p.Where.Lat, dfDegMin, 0) + " " +
                                      GeoLongitude(p.Where.Long, dfDegMin, 0);
            C->GetFont()->SetName("Arial");
            C->GetFont()->SetSize(9);
            C->GetFont()->SetStyle({fsBold});
            const int w = C->TextWidth(label) + 10;
            // The label's left edge is clamped so its right edge stays 2 px inside the map. The
            // label sits 26 px above the place, or 10 px below it when the place lies within 30 px
            // of the map's top; a place at y = 50 gets its label at y = 60.
            const int x = std::min(at.x + 10, MapX + MapW - w - 2),
                      y = at.y > MapY + 30 ? at.y - 26 : at.y + 10;
            C->GetPen()->SetColor(clBlack);
            C->GetBrush()->SetColor(RGB(255, 255, 225));
            C->Rectangle(x, y, x + w, y + 18);
            Text(C, x + 5, y + 2, label, 9, clBlack, true);
        }
        Text(C, 12, MapY + MapH + 8,
             std::to_string(FPlaces.size()) + " places of " + ZoneTable +
                 " written to a database and read back through its south-edge index;",
             8, clDkGray);
        Text(C, 12, MapY + MapH + 24,
             "yellow: the " + std::to_string(FCountInBox) +
                 " places an area search finds in the box 35\xB0 N ... 60\xB0 N, 10\xB0 W ... 30\xB0 E. "
                 "Earth: NASA Blue Marble (xplanet-images).",
             8, clDkGray);
    }
    // The nearest place by squared pixel distance wins when that distance is under 37, that is, at
    // most 6 pixels away (6 * 6 = 36). Strict < keeps the first of equally near places. The sheet
    // repaints only when the pointed place changes.
    void MouseMove(TShiftState Shift, int X, int Y) override {
        TSheet::MouseMove(Shift, X, Y);
        int best = -1, bestD = 37; // within 6 pixels
        for (size_t i = 0; i < FPlaces.size(); ++i) {
            const TPoint p = Pos(FPlaces[i].Where);
            const int d = (p.x - X) * (p.x - X) + (p.y - Y) * (p.y - Y);
            if (d < bestD) best = static_cast<int>(i), bestD = d;
        }
        if (best != FPointed) {
            FPointed = best;
            Invalidate();
        }
    }

private:
    // Plate carree: x grows with longitude from -180 and y with distance south of 90. Zurich at
    // 47.383, 8.533 gives x = 12 + int(188.533 / 360 * 720) = 389 and y = 34 + int(42.617 / 180 *
    // 360) = 119.
    static TPoint Pos(const TSCoords& C) {
        return {MapX + static_cast<int>((C.Long + 180.0) / 360.0 * MapW),
                MapY + static_cast<int>((90.0 - C.Lat) / 180.0 * MapH)};
    }

    /// Writes the table into a database in a folder of its own, reads every town back by the
    /// south-edge index and marks those the area search finds.
    void BuildAndRead() {
        // The process id separates processes, and the serial separates sheets within one process:
        // the first folder ends in _1 and the next in _2.
        static std::atomic<int> serial{0};
        const auto dir = std::filesystem::temp_directory_path() /
                         ("qyx_gallery_places_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
        std::filesystem::create_directories(dir);
        {
            // The writing database lives in its own block, so it is destroyed before a second
            // TGeoDB opens the same file. Lazy write is on while the towns are added and is
            // switched off after the last one.
            TGeoDB db(nullptr);
            db.SetDBName((dir / "zones.db").string());
            db.SetDescription("Places of the time-zone table");
            db.SetLazyWrite(true);
            for (const TPlace& p : ReadZoneTable()) db.AddTown(p.Zone, 0, 0, p.Where, 0, 0);
            db.SetLazyWrite(false);
        }
        TGeoDB db(nullptr);
        db.SetDBName((dir / "zones.db").string());
        // The database is read back through the south-edge index: position i names the record
        // RecNo, so FPlaces[i - 1] is index position i, which the area search relies on.
        for (int i = 1; i <= db.GetNumEntries(); ++i) {
            const TgdbData d = db.GetSumdata(db.GetIxLatLow(i).RecNo);
            FPlaces.push_back({d.Name.Str(), {d.LatLow, d.LongLow}});
        }
        FInBox.assign(FPlaces.size(), false);
        // The area search: candidates from the south edge up, the other edges checked on the record.
        for (int p = db.GetClosestLatLowIx(BoxSouth); p >= 1 && p <= db.GetNumEntries(); ++p) {
            const TIxLLRec e = db.GetIxLatLow(p);
            if (e.Value > BoxNorth) break;
            const TgdbData d = db.GetSumdata(e.RecNo);
            if (d.LatLow < BoxSouth || d.LongLow < BoxWest || d.LongHigh > BoxEast) continue;
            FInBox[static_cast<size_t>(p - 1)] = true;
            ++FCountInBox;
        }
        // The database name is cleared before the folder is removed, and ec keeps a failed removal
        // from throwing.
        db.SetDBName("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Empty when the picture file is missing.
    TBitmap FMap;
    std::vector<TPlace> FPlaces; ///< in the order of the south-edge index
    // One flag per entry of FPlaces: true when the area search found the place.
    std::vector<bool> FInBox;
    int FCountInBox = 0;
    // The index in FPlaces of the named place, or -1 for none.
    int FPointed = -1;
};

const TRegistration places{
    {"qyxcarto", "carto_places",
     "TGeoDB: the places of the time-zone table (zone1970.tab) stored as towns in a geo database, read "
     "back through its latitude index and drawn on NASA's Blue Marble picture; the places an area "
     "search finds over Europe in yellow, Zurich under the pointer with its position",
     [] { return static_cast<TControl*>(new TPlacesSheet()); },
     [](TControl* C, TTestDriver& D) {
         // PlacePos gives {-1, -1} when Zurich is missing. The move then goes to (0, 0), which is
         // farther than 6 px from any place on the map because the map starts at (12, 34), so
         // nothing is named. Otherwise the pointer lands 1 px off the dot, at a squared distance
         // of 2.
         const TPoint p = static_cast<TPlacesSheet*>(C)->PlacePos("Europe/Zurich");
         D.MouseMove(C, p.x + 1, p.y + 1);
     },
     "point at a place to read its name and position"}};


// ---- The map control ------------------------------------------------------------------------------

/// A landmark class and symbol for each region of the time-zone table.
struct TRegionStyle {
    // The zone prefix, including its slash; the legend drops the slash.
    const char* Prefix;
    TLandMarkElement Element;
    TColor Fg, Bg;
    // The symbol's size and direction; only the Indian style turns its arrow, by 315.
    int Size, Dir;
};

// Order matters: a zone takes the first style whose prefix begins it, and that style's position
// plus one is the class passed to AddLandMark. Zones with none of these prefixes get no landmark.
const TRegionStyle RegionStyles[] = {
    {"Europe/", lmSquare, RGB(0, 0, 120), RGB(255, 230, 80), 3, 0},
    {"America/", lmTriangle, RGB(90, 0, 0), RGB(255, 120, 90), 4, 0},
    {"Asia/", lmCircle, RGB(0, 60, 0), RGB(120, 230, 120), 3, 0},
    {"Africa/", lmSpade, RGB(60, 30, 0), RGB(255, 170, 60), 4, 0},
    {"Australia/", lmCrossBox, RGB(0, 0, 0), RGB(255, 255, 255), 3, 0},
    {"Pacific/", lmCross, RGB(255, 255, 255), RGB(0, 0, 90), 3, 0},
    {"Atlantic/", lmArrowFrom, RGB(255, 255, 255), RGB(255, 255, 255), 3, 0},
    {"Indian/", lmArrowTo, RGB(255, 255, 255), RGB(255, 255, 255), 3, 315},
    {"Antarctica/", lmUserDef, RGB(255, 255, 255), RGB(0, 0, 0), 3, 0},
};

/// TGeoMap over the Blue Marble picture (plate carree, calibrated by its corners and middles) with
/// the places of the time-zone table as landmarks, one class and symbol per region, the graticule
/// every 30 degrees and Zurich highlighted. The position under the pointer is shown below the map.
class TMapSheet : public TSheet {
public:
    static constexpr int MapX = 12, MapY = 30, MapW = 720, MapH = 360;

    // Painting is suppressed while the map is set up and switched back on at the end, after the
    // fit.
    TMapSheet() : TSheet(744, 470) {
        FMap = new TGeoMap(this);
        FMap->SetParent(this);
        FMap->SetBounds(MapX, MapY, MapW, MapH);
        FMap->SetSuppressPaint(true);
        if (FileExists(EarthPicture)) {
            FMap->SetMapImgName(EarthPicture);
            // Plate carree: longitude -180 ... 180 across, latitude 90 ... -90 down.
            const int w = FMap->GetW(), h = FMap->GetH();
            // Nine points, at latitudes 90, 0 and -90 (rows 0, h/2 and h) and longitudes -180, 0
            // and 180 (columns 0, w/2 and w). With i = 1 and j = 2, latitude 0 and longitude 180
            // fall at (w, h/2), which is (2048, 512) for a 2048 x 1024 picture.
            for (int i = 0; i <= 2; ++i)
                for (int j = 0; j <= 2; ++j) FMap->AddCalibPoint(90 - 90.0 * i, -180 + 180.0 * j, w * j / 2, h * i / 2);
        }
        FMap->SetShowGraticule(sgLines);
        FMap->SetGratLineDist(30);
        FMap->SetColorGraticule(RGB(150, 170, 210));
        // Each place gets at most one landmark, from the first matching style, and FZones grows in
        // step with the landmarks.
        for (const TPlace& p : ReadZoneTable())
            for (uint8_t c = 0; c < std::size(RegionStyles); ++c) {
                const TRegionStyle& r = RegionStyles[c];
                if (p.Zone.rfind(r.Prefix, 0) != 0) continue;
                FZones.push_back(p.Zone);
                FMap->AddLandMark(p.Where.Lat, p.Where.Long, 0, r.Element, c + 1, TLMIdentifier(p.Zone), 0,
                                  static_cast<int>(FZones.size()), r.Fg, r.Bg, r.Size, false, r.Dir, 9);
                break;
            }
        FMap->SetHighLightProperties(RGB(255, 0, 0), RGB(255, 255, 255), false);
        // Zurich's landmark number is its FZones position plus one. Its symbol is enlarged before
        // it is made the highlighted landmark.
        for (size_t k = 0; k < FZones.size(); ++k)
            if (FZones[k] == "Europe/Zurich") {
                const int n = static_cast<int>(k) + 1;
                TLandMark LM = FMap->GetLandMarkData(n);
                LM.Size = 6; // drawn larger, so that the highlight stands out
                FMap->SetLandMarkData(n, LM);
                FMap->SetHighLM(n);
            }
        // Stations of Antarctica: a symbol of the application's own.
        FMap->OnDrawLandmark = [](TObject*, bool& Handled, TCanvas* C, TPoint P, const TLandMark& LM) {
            // Only lmUserDef symbols are drawn here, as a 5 x 5 square with the pen from ColorBg
            // and the brush from ColorFg. For every other element, Handled is left untouched. The
            // legend draws the same square by hand.
            if (LM.Element != lmUserDef) return;
            C->GetPen()->SetColor(LM.ColorBg);
            C->GetBrush()->SetColor(LM.ColorFg);
            C->Rectangle(P.x - 2, P.y - 2, P.x + 3, P.y + 3);
            Handled = true;
        };
        // The pointer is kept in the map control's coordinates, which Status converts. The whole
        // sheet repaints because the sheet draws the status line, not the map.
        FMap->OnMouseMove = [this](TObject*, TShiftState, int X, int Y) {
            FPointer = TPoint{X, Y};
            Invalidate();
        };
        // The sheet repaints after a zoom or pan so the magnification on the status line stays
        // current.
        FMap->OnZoomPan = [this](TObject*) { Invalidate(); };
        FMap->OnMouseWheel = [this](TObject*, TShiftState, int Delta, TPoint, bool& Handled) {
            // The map-image pixel at the control's centre is read before the change and brought
            // back to the centre after it, so zooming keeps the centre fixed. Each notch up
            // multiplies the magnification by 1.25 and each notch down by 0.8, clamped to 0.3 to
            // 8: from 1.0, up gives 1.25 and down gives 0.8, and from 7.0, up stops at 8.
            const TPoint c = FMap->ControlToMapImage(TPoint{MapW / 2, MapH / 2});
            const double mag = FMap->GetMagnification() * (Delta > 0 ? 1.25 : 0.8);
            FMap->SetSuppressPaint(true);
            FMap->SetMagnification(std::clamp(mag, 0.3, 8.0));
            FMap->BringMapPixelToCenter(c);
            FMap->SetSuppressPaint(false);
            Handled = true;
            Invalidate();
        };
        // The whole picture is fitted, and the zoom history is cleared so this view is the
        // starting one.
        FMap->ZoomFitPage();
        FMap->ClearZoomHistory();
        FMap->SetSuppressPaint(false);
    }

    TGeoMap* Map() const { return FMap; }

protected:
    // The legend row sits at y = MapY + MapH + 18 = 408. Each symbol stands on a dark box 19 wide
    // and 23 high and is drawn one size larger than on the map. Its name is placed 14 px to the
    // right, and the next symbol starts 30 px after the name.
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "TGeoMap: the places of the time-zone table as landmarks on the Blue Marble picture", 10,
             clNavy, true);
        // The nine symbols, one per region.
        int x = 20;
        for (const TRegionStyle& r : RegionStyles) {
            const int y = MapY + MapH + 18;
            C->GetBrush()->SetColor(RGB(40, 50, 70));
            C->FillRect(TRect{x - 9, y - 11, x + 10, y + 12});
            if (r.Element == lmUserDef) {
                C->GetPen()->SetColor(r.Bg);
                C->GetBrush()->SetColor(r.Fg);
                C->Rectangle(x - 2, y - 2, x + 3, y + 3);
            } else {
                DrawLandMarkSymbolOnCanvas(C, x, y, r.Element, r.Fg, r.Bg, r.Size + 1, r.Dir, 9, false);
            }
            // The brush is set back to solid before the next dark box, whatever the symbol drawing
            // left.
            C->GetBrush()->SetStyle(bsSolid);
            std::string name = r.Prefix;
            // Drops the trailing slash, so "Europe/" becomes "Europe".
            name.pop_back();
            Text(C, x + 14, y - 7, name, 8, clBlack);
            x += 14 + C->TextWidth(name) + 16;
        }
        Text(C, 12, MapY + MapH + 38, Status(), 9, clBlack, true);
        Text(C, 12, MapY + MapH + 56,
             std::to_string(FMap->GetNumLandMarks()) + " places of " + ZoneTable +
                 " by region; Zurich highlighted; graticule every 30\xB0. Earth: NASA Blue Marble (xplanet-images).",
             8, clDkGray);
    }

private:
    // The magnification always appears, with two decimals. The pointer's position is added only
    // once the pointer has moved and both calculations report valid values. The nearest place is
    // added when FindLandMark returns a number above 0, which names FZones[near - 1].
    std::string Status() const {
        bool vLat = false, vLong = false;
        const TPoint m = FMap->ControlToMapImage(FPointer);
        const double lat = FMap->CalcLatitude(m, vLat), lon = FMap->CalcLongitude(m, vLong);
        char mag[32];
        std::snprintf(mag, sizeof mag, "%.2f", FMap->GetMagnification());
        std::string s = "magnification " + std::string(mag);
        if (FPointer.x >= 0 && vLat && vLong) s += "   pointer at " + GeoLatitude(lat, dfDegMin, 0) + " " + GeoLongitude(lon, dfDegMin, 0);
        const int near = FMap->FindLandMark(lat, lon, -1);
        if (FPointer.x >= 0 && near > 0) s += "   nearest place: " + FZones[static_cast<size_t>(near - 1)];
        return s;
    }

    TGeoMap* FMap = nullptr;
    std::vector<std::string> FZones; ///< the zone of landmark k at k - 1
    // Stays {-1, -1} until the pointer first moves over the map, and Status tests x >= 0 for that.
    TPoint FPointer{-1, -1};
};

const TRegistration mapTile{
    {"qyxcarto", "carto_geomap",
     "TGeoMap: NASA's Blue Marble picture calibrated by its corners, the places of the time-zone table "
     "(zone1970.tab) as landmarks with one symbol per region, a 30-degree graticule and Zurich "
     "highlighted; below, the nine symbols and the position under the pointer",
     [] { return static_cast<TControl*>(new TMapSheet()); },
     [](TControl* C, TTestDriver& D) {
         // Zurich (47.38 N, 8.53 E) is turned into a picture pixel and then into control
         // coordinates. The pointer lands 2 px off, so the status line names the nearest place and
         // the position. Nothing moves when CalcPixelCoords gives no pixel.
         TGeoMap* m = static_cast<TMapSheet*>(C)->Map();
         int x = 0, y = 0;
         if (m->CalcPixelCoords(47.38, 8.53, x, y)) {
             const TPoint p = m->MapImageToControl(TPoint{x, y});
             D.MouseMove(m, p.x + 2, p.y + 2);
         }
     },
     "drag to pan, turn the wheel to zoom, point at a place to read its position"}};

} // namespace

} // namespace qyxgallery
