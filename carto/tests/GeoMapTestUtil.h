// Shared fixture of the map control tests: a shown form with one TGeoMap of 200 x 100 pixels and a
// map picture of coloured 10-pixel blocks whose colours survive the 15-bit internal image.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include <qyx/QYX_geomap.h>
#include <qyx/platform/Forms.h>
#include <qyx/platform/TestDriver.h>

namespace geomaptest {

using namespace qyx;

/// The colour of the map block that holds map pixel (x, y): 0 or 255 in each channel.
inline TColor BlockColor(int x, int y) {
    const int k = (x / 10 + 3 * (y / 10)) % 7 + 1;
    return static_cast<TColor>((k & 1 ? 0x0000FF : 0) | (k & 2 ? 0x00FF00 : 0) | (k & 4 ? 0xFF0000 : 0));
}

/// A W x H map picture of blocks.
inline std::unique_ptr<TBitmap> BlockMap(int W, int H) {
    auto B = std::make_unique<TBitmap>(W, H, pf24bit);
    TCanvas* C = B->GetCanvas();
    for (int y = 0; y < H; y += 10)
        for (int x = 0; x < W; x += 10) {
            C->GetBrush()->SetColor(BlockColor(x, y));
            C->FillRect(TRect{x, y, x + 10, y + 10});
        }
    return B;
}

/// A file name in the temporary directory that is unique to this process.
inline std::string TempName(const std::string& Name) {
    return "/tmp/qyx_geomap_" + std::to_string(getpid()) + "_" + Name;
}

class GeoMapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 260, 160);
        map = new TGeoMap(form.get());
        map->SetName("Map1");
        map->SetParent(form.get());
        map->SetBounds(0, 0, 200, 100);
        form->Show();
        Driver.ProcessMessages();
    }
    /// Loads a 400 x 200 block map calibrated linearly: latitude 60 - y / 10, longitude x / 10.
    void LoadCalibratedMap() {
        map->SetMapBitMap(BlockMap(400, 200).get());
        for (int i = 0; i <= 2; ++i)
            for (int j = 0; j <= 2; ++j) map->AddCalibPoint(60 - i * 10.0, j * 20.0, j * 200, i * 100);
    }
    TColor Px(int X, int Y) { return Driver.Pixel(map, X, Y); }

    TTestDriver Driver;
    std::unique_ptr<TForm> form;
    TGeoMap* map = nullptr;
};

} // namespace geomaptest
