// What the map control of qyxcarto does: shows the Blue Marble picture of xplanet-images, calibrated
// by its corners, with a few cities of the time-zone table as landmarks; centres Zurich, converts
// pixels to positions and back, pans and zooms with the mouse as a user would (through the test
// driver, no display needed) and writes what the control shows to geomap_view.png.
#include <qyx/QYX_GeoDB.h>
#include <qyx/QYX_geomap.h>
#include <qyx/platform/CodePage.h>
#include <qyx/platform/FileSystem.h>
#include <qyx/platform/Forms.h>
#include <qyx/platform/TestDriver.h>

#include <cstdio>
#include <string>

using namespace qyx;

namespace {

void Print(const std::string& Cp1252Text) {
    std::printf("%s", Cp1252ToUtf8(Cp1252Text).c_str());
}

std::string Where(double Lat, double Long) {
    return GeoLatitude(Lat, dfDegMin, 0) + " " + GeoLongitude(Long, dfDegMin, 0);
}

/// Cities of /usr/share/zoneinfo/zone1970.tab (positions as the table gives them).
struct TCity {
    const char* Zone;
    double Lat, Long;
    TLandMarkElement Symbol;
};
const TCity Cities[] = {
    {"Europe/Zurich", 47 + 23 / 60.0, 8 + 32 / 60.0, lmSquare},
    {"Europe/Paris", 48 + 52 / 60.0, 2 + 20 / 60.0, lmSquare},
    {"Europe/Berlin", 52 + 30 / 60.0, 13 + 22 / 60.0, lmSquare},
    {"Europe/Rome", 41 + 54 / 60.0, 12 + 29 / 60.0, lmSquare},
    {"Europe/Madrid", 40 + 24 / 60.0, -(3 + 41 / 60.0), lmSquare},
    {"Africa/Cairo", 30 + 3 / 60.0, 31 + 15 / 60.0, lmSpade},
    {"America/New_York", 40 + 42 / 60.0 + 51 / 3600.0, -(74 + 0 / 60.0 + 23 / 3600.0), lmTriangle},
    {"Asia/Tokyo", 35 + 39 / 60.0 + 16 / 3600.0, 139 + 44 / 60.0 + 41 / 3600.0, lmCircle},
};

} // namespace

int main() {
    const std::string picture = "/usr/share/xplanet/images/earth.jpg";
    if (!FileExists(picture)) {
        std::printf("%s is missing (Debian package xplanet-images)\n", picture.c_str());
        return 1;
    }
    TTestDriver driver; // drives the control headless, as a user would with the mouse
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 640, 400);
    auto* map = new TGeoMap(&form);
    map->SetParent(&form);
    map->SetBounds(0, 0, 640, 400);
    form.Show();

    // The picture is a plate carree of 2048 x 1024 pixels: calibrate it by its corners and middles.
    map->SetMapImgName(picture);
    const int w = map->GetW(), h = map->GetH();
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) map->AddCalibPoint(90 - 90.0 * i, -180 + 180.0 * j, w * j / 2, h * i / 2);
    const TCoords& k = map->GetCalibData().Corners;
    Print("map " + picture + ": " + std::to_string(w) + " x " + std::to_string(h) + " pixels from " +
          Where(k[gcoTopLeft][1], k[gcoTopLeft][2]) + " to " + Where(k[gcoBottomRight][1], k[gcoBottomRight][2]) +
          "\n");

    for (const TCity& c : Cities)
        map->AddLandMark(c.Lat, c.Long, 0, c.Symbol, 1, TLMIdentifier(c.Zone), 0, 0, clBlack, clYellow, 4, false, 0, 10);
    map->SetHighLM(map->FindLandMark(47.4, 8.5, -1));
    map->SetShowGraticule(sgLines);
    map->SetGratLineDist(10);

    // Zurich in the middle, at one control pixel per map pixel.
    map->BringLocationToCenter(Cities[0].Lat, Cities[0].Long);
    const TPoint tl = map->GetTopLeft();
    std::printf("centred on Zurich: top-left map pixel (%d, %d)\n", tl.x, tl.y);
    bool v1 = false, v2 = false;
    Print("the control's corner shows " + Where(map->CalcLatitude(map->ControlToMapImage({0, 0}), v1),
                                                 map->CalcLongitude(map->ControlToMapImage({0, 0}), v2)) +
          "\n");

    // Drag the map 100 pixels to the left, then zoom to a window drawn around the Alps.
    driver.MouseDown(map, 400, 200);
    driver.MouseMove(map, 400, 200);
    driver.MouseMove(map, 300, 200);
    driver.MouseUp(map, 300, 200);
    std::printf("after the drag: top-left (%d, %d)\n", map->GetTopLeft().x, map->GetTopLeft().y);
    map->SetMouseAction(maZoomWind);
    driver.MouseDown(map, 150, 150);
    driver.MouseMove(map, 310, 250);
    driver.MouseUp(map, 310, 250);
    std::printf("after the zoom window: magnification %.2f\n", map->GetMagnification());
    driver.Click(map, 200, 200);
    Print("clicked at " + Where(map->GetLastMClickLatitude(), map->GetLastMClickLongitude()) + "\n");
    map->ZoomHistory(0); // back to the view after the drag
    std::printf("zoom history: magnification %.2f again\n", map->GetMagnification());

    TBitmap shot;
    driver.Snapshot(map, &shot);
    shot.SaveToFile("geomap_view.png");
    std::printf("wrote geomap_view.png\n");
    return 0;
}
