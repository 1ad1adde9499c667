// An atlas of three maps at three scales - the world, Europe and central Europe with the Alps - cut
// from the satellite picture of the earth of xplanet-images, each with a calibration file, shown in a
// TGeoAtlas.
//
// - WriteAtlas cuts the map pictures and writes a calibration file beside each: nine calibration
//   points for the biquadratic model, the corners and the resolution (metres per pixel along the
//   middle row).
// - RegisterMap lists a map by its calibration file; SelectMap shows one.
// - With the zoom tool, a left click on the map switches to the next more detailed map that covers
//   the clicked place, a right click to the next coarser one; the place is centred. The outlines of
//   the other maps are drawn over the shown one.
//
// The program runs headless: it clicks its way from the world down to the Alps and back up, prints
// each map shown and writes carto_atlas.png. The gallery uses the same atlas.
#include <qyx/QYX_geoatlas.h>
#include <qyx/platform/Buttons.h>
#include <qyx/platform/ControlPicture.h>
#include <qyx/platform/FileSystem.h>
#include <qyx/platform/TestDriver.h>
#include <qyx/platform/TextFile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace atlasdemo {

using namespace qyx;

/// The satellite picture of the earth (NASA Blue Marble): plate carree, 2048 x 1024 pixels.
inline const char* const EarthPicture = "/usr/share/xplanet/images/earth.jpg";

/// One map of the atlas: a rectangle of latitude and longitude and the size of its picture.
struct TAtlasSheet {
    const char* Name; ///< file stem of the picture and of the calibration file
    const char* Caption;
    double North, South, West, East;
    int Width, Height;
};

inline const TAtlasSheet AtlasSheets[] = {
    {"world", "The world", 90, -90, -180, 180, 1024, 512},
    {"europe", "Europe", 75, 28, -30, 60, 1280, 668},
    {"alps", "Central Europe and the Alps", 58, 38, -8, 32, 1000, 500},
};

/// The rectangle of the sheet cut out of the earth picture and scaled to the sheet's size:
/// bilinear between the four nearest source pixels.
inline void CutSheet(const TBitmap& Earth, const TAtlasSheet& S, TBitmap& Out) {
    Out.SetPixelFormat(pf32bit);
    Out.SetSize(S.Width, S.Height);
    const int ew = Earth.GetWidth(), eh = Earth.GetHeight();
    auto Src = [&](double V, int N) { return std::clamp(V, 0.0, N - 1.0); };
    for (int y = 0; y < S.Height; ++y) {
        const double lat = S.North - (y + 0.5) / S.Height * (S.North - S.South);
        const double sy = Src((90 - lat) / 180 * eh - 0.5, eh);
        const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, eh - 1);
        const double fy = sy - y0;
        const uint8_t* r0 = Earth.GetScanLine(y0);
        const uint8_t* r1 = Earth.GetScanLine(y1);
        uint8_t* out = Out.GetScanLine(y);
        for (int x = 0; x < S.Width; ++x) {
            const double lon = S.West + (x + 0.5) / S.Width * (S.East - S.West);
            const double sx = Src((lon + 180) / 360 * ew - 0.5, ew);
            const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, ew - 1);
            const double fx = sx - x0;
            for (int c = 0; c < 4; ++c) {
                const double top = r0[4 * x0 + c] * (1 - fx) + r0[4 * x1 + c] * fx;
                const double bottom = r1[4 * x0 + c] * (1 - fx) + r1[4 * x1 + c] * fx;
                out[4 * x + c] = static_cast<uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    }
}

/// The calibration of a sheet: nine points (corners, edge middles and centre) for the biquadratic
/// model, which is exact for a plate carree; the corners; the resolution along the middle parallel.
inline TCalibData SheetCalibration(const TAtlasSheet& S, const std::string& PictureFile) {
    TCalibData cal;
    cal.MapName = PictureFile;
    cal.Caption = S.Caption;
    cal.Corners[gcoTopLeft][1] = S.North, cal.Corners[gcoTopLeft][2] = S.West;
    cal.Corners[gcoBottomLeft][1] = S.South, cal.Corners[gcoBottomLeft][2] = S.West;
    cal.Corners[gcoBottomRight][1] = S.South, cal.Corners[gcoBottomRight][2] = S.East;
    cal.Corners[gcoTopRight][1] = S.North, cal.Corners[gcoTopRight][2] = S.East;
    const double earthRadius = 6378000.0, pi = 3.14159265358979323846;
    const double midLat = (S.North + S.South) / 2 * pi / 180;
    cal.Resolution = (S.East - S.West) * pi / 180 * earthRadius * std::cos(midLat) / S.Width;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            TCalPoint& p = cal.CalPoints[++cal.NumCalPoints];
            p.X = j * S.Width / 2;
            p.Y = i * S.Height / 2;
            p.Lat = S.North - i * (S.North - S.South) / 2;
            p.Long = S.West + j * (S.East - S.West) / 2;
        }
    return cal;
}

/// Writes the pictures and calibration files of the atlas into Dir (created when missing) and
/// returns the calibration files, coarsest first; none when the earth picture is not installed.
inline std::vector<std::string> WriteAtlas(const std::string& Dir) {
    std::vector<std::string> files;
    if (!FileExists(EarthPicture)) return files;
    std::filesystem::create_directories(Dir);
    TBitmap earth;
    earth.LoadFromFile(EarthPicture);
    earth.SetPixelFormat(pf32bit);
    for (const TAtlasSheet& s : AtlasSheets) {
        const std::string picture = Dir + "/" + s.Name + ".png", calib = Dir + "/" + s.Name + ".xml";
        TBitmap map;
        CutSheet(earth, s, map);
        map.SaveToFile(picture);
        TextFile f;
        AssignFile(f, calib);
        Rewrite(f);
        WriteRawCalDataToOpenXMLFile(f, true, "", SheetCalibration(s, picture), cmBiquadraticPn);
        CloseFile(f);
        files.push_back(calib);
    }
    return files;
}

} // namespace atlasdemo

#ifndef QYX_CARTO_ATLAS_NO_MAIN
int main() {
    using namespace qyx;
    const std::string dir = (std::filesystem::temp_directory_path() / "qyx_carto_atlas").string();
    const std::vector<std::string> files = atlasdemo::WriteAtlas(dir);
    if (files.empty()) {
        std::printf("%s is not installed (Debian package xplanet-images).\n", atlasdemo::EarthPicture);
        return EXIT_FAILURE;
    }

    TTestDriver driver; // headless: input through the application's queue
    TGeoAtlas atlas(nullptr);
    atlas.SetBounds(0, 0, 720, 453);
    for (const std::string& f : files) atlas.RegisterMap(f);
    for (int i = 1; i <= atlas.GetNumMaps(); ++i) {
        const TMapDefinition m = atlas.GetMapDef(i);
        std::printf("map %d: %-28s %8.0f m per pixel\n", i, m.Caption.c_str(), m.Resolution);
    }
    atlas.OnCBoxMapsChange = [](TObject*) { std::printf("chosen in the list\n"); };
    TGeoMap* map = atlas.GetGeoMap();
    auto Shown = [&](const char* What) {
        std::printf("%-34s -> %s\n", What, atlas.GetMapDef(atlas.GetCurrentMap()).Caption.c_str());
    };
    atlas.SelectMap(1);
    Shown("SelectMap(1)");

    // The zoom tool; then clicks on the map at the pixels of real places.
    driver.Click(atlas.GetZoomBut(), 10, 10);
    auto ClickAt = [&](double Lat, double Long, TMouseButton Button, const char* What) {
        int x = 0, y = 0;
        if (!map->CalcPixelCoords(Lat, Long, x, y)) return;
        const TPoint p = map->MapImageToControl({x, y});
        driver.Click(map, p.x, p.y, Button);
        Shown(What);
    };
    ClickAt(48.86, 2.35, mbLeft, "left click on Paris");
    ClickAt(47.37, 8.54, mbLeft, "left click on Zurich");
    ClickAt(47.37, 8.54, mbLeft, "again: no finer map");
    ClickAt(47.37, 8.54, mbRight, "right click on Zurich");
    ClickAt(47.37, 8.54, mbLeft, "left click on Zurich");

    const std::string path = (std::filesystem::current_path() / "carto_atlas.png").string();
    SaveControlPicture(&atlas, path);
    std::printf("%s\n", path.c_str());
    std::filesystem::remove_all(dir);
    return EXIT_SUCCESS;
}
#endif
