// TGeoMap: loading the map picture, the view (magnification, scroll position, confinement,
// centring), rendering through the cache and by stretching, the zoom history, the empty map
// generator and the clipboard copy.
#include <cmath>
#include <string>

#include <qyx/QYX_qyxbase.h>
#include <qyx/platform/Clipboard.h>
#include <qyx/platform/FileSystem.h>
#include <qyx/platform/Printer.h>

#include "GeoMapTestUtil.h"

using namespace qyx;
using namespace geomaptest;

namespace {

// Adds nothing to GeoMapFixture, so each test starts with the shown 200 x 100 control and no map
// picture.
class GeoMapView : public GeoMapFixture {};

/// A 2 x 2 pixel checkerboard of black and white, W x H.
std::unique_ptr<TBitmap> Checkerboard(int W, int H) {
    auto B = std::make_unique<TBitmap>(W, H, pf24bit);
    // (x + y) % 2 alternates on every pixel, so each 2 x 2 square holds two black and two white
    // pixels, and halving it averages to mid grey.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) B->GetCanvas()->SetPixels(x, y, (x + y) % 2 ? 0xFFFFFF : 0x000000);
    return B;
}

} // namespace

TEST_F(GeoMapView, WithoutAMapTheControlShowsTheEmptyMessageInItsFrame) {
    map->SetColorBackGnd(0x00FFFF);
    map->SetColorFrame(0x0000FF);
    map->SetMapImgName(TempName("missing.jpg"));
    // A file that cannot be loaded leaves the control with an empty name and a width of 0.
    EXPECT_EQ(map->GetMapImgName(), "");
    EXPECT_EQ(map->GetW(), 0);
    int text = 0;
    // Counts red text pixels in the box x 10..119, y 10..29, and asks only for more than 20, so
    // the test does not depend on the exact glyph shapes.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 120; ++x) text += Px(x, y) == 0x0000FF;
    EXPECT_GT(text, 20); // "GeoMap: empty" in red
    EXPECT_EQ(Px(150, 60), 0x00FFFF);
    EXPECT_EQ(Px(5, 9), 0x00FFFF);
    // fsSimple: a black line around the control.
    EXPECT_EQ(Px(0, 50), 0x000000);
    EXPECT_EQ(Px(199, 50), 0x000000);
    EXPECT_EQ(Px(100, 99), 0x000000);
}

TEST_F(GeoMapView, AtMagnificationOneEachControlPixelShowsTheMapPixelUnderIt) {
    map->SetMapBitMap(BlockMap(400, 200).get());
    // A picture set from a bitmap has no file, so the control reports the name "$unknown$".
    EXPECT_EQ(map->GetMapImgName(), "$unknown$");
    EXPECT_EQ(map->GetW(), 400);
    EXPECT_EQ(map->GetH(), 200);
    map->SetTopLeft({37, 21});
    for (const TPoint p : {TPoint{5, 5}, TPoint{63, 40}, TPoint{150, 77}, TPoint{190, 90}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        // With top-left (37, 21), control pixel (63, 40) shows map pixel (100, 61): block k = (10
        // + 3 * 6) % 7 + 1 = 1, colour 0x0000FF.
        EXPECT_EQ(Px(p.x, p.y), BlockColor(p.x + 37, p.y + 21));
    }
    EXPECT_EQ(map->GetCacheBuildCount(), 0); // 1 is above the cache limit
}

TEST_F(GeoMapView, AboveTheCacheLimitTheVisiblePartIsStretched) {
    map->SetAntiAlias(false);
    map->SetMapBitMap(BlockMap(400, 200).get());
    map->SetMagnification(2.5);
    map->SetTopLeft({100, 50});
    // Control pixel x shows map column 100 + floor((2x + 1) * 80 / 400).
    for (int x : {3, 24, 26, 101, 180})
        for (int y : {3, 30, 77}) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            // The view holds 200 / 2.5 = 80 map columns and 100 / 2.5 = 40 rows; the centre of
            // control pixel x is (2x + 1) / 400 of the width. Control pixel x = 24 gives 49 * 80 /
            // 400 = 9 and x = 26 gives 10, so the two straddle the block edge at map column 110.
            EXPECT_EQ(Px(x, y), BlockColor(100 + (2 * x + 1) * 80 / 400, 50 + (2 * y + 1) * 40 / 200));
        }
    EXPECT_EQ(map->GetCacheBuildCount(), 0);
}

TEST_F(GeoMapView, BelowTheCacheLimitTheCacheIsBuiltOnceAndPanningCopiesFromIt) {
    map->SetAntiAlias(false);
    map->SetMapBitMap(BlockMap(400, 200).get());
    map->SetMagnification(0.5);
    // Setting the picture at magnification 1 built nothing, so this single build comes from the
    // switch to 0.5.
    ASSERT_EQ(map->GetCacheBuildCount(), 1);
    EXPECT_EQ(map->GetCacheMagnification(), 0.5);
    // The cache is the whole 400 x 200 map scaled by 0.5.
    EXPECT_EQ(map->GetCacheImage()->GetWidth(), 200);
    EXPECT_EQ(map->GetCacheImage()->GetHeight(), 100);
    map->SetTopLeft({100, 40}); // the cache from (50, 20)
    // Cache pixel (70, 40) covers map pixels 140..141 and 80..81; the test expects the odd one, 2
    // * 70 + 1.
    EXPECT_EQ(Px(20, 20), BlockColor(2 * 70 + 1, 2 * 40 + 1));
    // Beyond the cache's right edge the background stays.
    EXPECT_EQ(Px(170, 20), 0xC6C6C6); // silver in 15 bits
    map->SetTopLeft({0, 0});
    map->SetColorBackGnd(0x808080);
    // A background colour change does not rebuild the cache.
    EXPECT_EQ(map->GetCacheBuildCount(), 1);

    // The steps run in order on the same map, so Builds is the running total expected after each
    // one.
    struct {
        const char* What;
        std::function<void()> Do;
        int Builds;
    } steps[] = {
        {"magnification 1: stretched, no cache", [&] { map->SetMagnification(1); }, 1},
        {"back to 0.5: the cache still fits", [&] { map->SetMagnification(0.5); }, 1},
        {"another magnification", [&] { map->SetMagnification(0.25); }, 2},
        {"anti-alias switched", [&] { map->SetAntiAlias(true); }, 3},
        {"a new map", [&] { map->SetMapBitMap(BlockMap(300, 200).get()); }, 4},
        {"a limit below the magnification", [&] { map->SetCacheMagLimit(0.2); }, 4},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.What);
        s.Do();
        EXPECT_EQ(map->GetCacheBuildCount(), s.Builds);
    }
}

TEST_F(GeoMapView, HalftoneAveragesAndColourOnColourDropsPixels) {
    map->SetMapBitMap(Checkerboard(400, 200).get());
    struct {
        double Limit;
        bool AntiAlias;
    } cases[] = {{2.0 / 3, true}, {2.0 / 3, false}, {0.4, true}, {0.4, false}}; // cached, then stretched
    map->SetMagnification(0.5);
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Limit) + (c.AntiAlias ? " halftone" : " colour-on-colour"));
        map->SetCacheMagLimit(c.Limit);
        map->SetAntiAlias(c.AntiAlias);
        const TColor p = Px(50, 50);
        // Halftone averages the two black and two white pixels to about 128 per channel, within
        // 12.
        if (c.AntiAlias)
            EXPECT_NEAR(p & 0xFF, 128, 12);
        else
            EXPECT_TRUE(p == 0 || p == 0xFFFFFF) << std::hex << p;
    }
}

TEST_F(GeoMapView, CacheMagLimitIsClampedAndMagnificationStaysPositive) {
    map->SetCacheMagLimit(5);
    // Values above 2/3 are clamped to 2/3, and negative ones to 0.
    EXPECT_DOUBLE_EQ(map->GetCacheMagLimit(), 2.0 / 3.0);
    map->SetCacheMagLimit(-1);
    EXPECT_EQ(map->GetCacheMagLimit(), 0);
    // Each invalid value is ignored, so the initial magnification of 1 remains.
    for (double bad : {0.0, -2.0, double(NAN), double(INFINITY)}) map->SetMagnification(bad);
    EXPECT_EQ(map->GetMagnification(), 1);
    map->ZoomFitPage(); // without a map only the scroll position changes
    EXPECT_EQ(map->GetMagnification(), 1);
}

TEST_F(GeoMapView, ImagesAboveThreeMillionPixelsAreRefusedWithTheMapUnchanged) {
    // 2000 x 1500 is exactly 3000000 pixels and is accepted; 2000 x 1501 is 3002000 and is
    // refused.
    TBitmap ok(2000, 1500, pf1bit);
    map->SetMapBitMap(&ok);
    EXPECT_EQ(map->GetW(), 2000);
    map->SetTopLeft({100, 100});
    const std::string file = TempName("toolarge.bmp");
    TBitmap big(2000, 1501, pf1bit);
    big.SaveToFile(file);
    // The refusal is checked for a bitmap first and then for a file; both must throw the same
    // message.
    for (int viaFile = 0; viaFile < 2; ++viaFile) {
        try {
            if (viaFile)
                map->SetMapImgName(file);
            else
                map->SetMapBitMap(&big);
            // Reached only if neither call threw.
            ADD_FAILURE() << "no error";
        } catch (const EQYXGeoMapError& e) {
            EXPECT_STREQ(e.what(), "Component \"Map1\": Cannot use map image, maximum of 3000000 pixels exceeded "
                                   "(size of map is 2000 x 1501)");
        }
        // After a refusal the earlier picture, its name and the scroll position all remain, even
        // when the refused image came from a file.
        EXPECT_EQ(map->GetMapImgName(), "$unknown$");
        EXPECT_EQ(map->GetW(), 2000);
        EXPECT_EQ(map->GetH(), 1500);
        EXPECT_EQ(map->GetTopLeft(), (TPoint{100, 100}));
    }
    DeleteFile(file);
}

TEST_F(GeoMapView, AMapImageRequestHandlerRedirectsTheFileButNotTheName) {
    const std::string real = TempName("real.bmp");
    BlockMap(300, 120)->SaveToFile(real);
    std::string asked;
    // The handler receives the requested name by reference; replacing it makes the control load
    // the real file while still reporting the requested name.
    map->OnMapImageRequest = [&](TObject*, std::string& FileName) {
        asked = FileName;
        FileName = real;
    };
    int progress = 0;
    map->OnDataLoading = [&](TObject* S, TProgressStage, uint8_t, bool, const TRect&, const std::string&) {
        // Every progress call must name this map as its sender.
        EXPECT_EQ(S, map);
        ++progress;
    };
    map->SetMapImgName("/nowhere/requested.jpg");
    EXPECT_EQ(asked, "/nowhere/requested.jpg");
    EXPECT_EQ(map->GetMapImgName(), "/nowhere/requested.jpg");
    EXPECT_EQ(map->GetW(), 300);
    EXPECT_EQ(Px(55, 33), BlockColor(55, 33));
    DeleteFile(real);
}

TEST_F(GeoMapView, RenameMapImgMovesTheFileWithinItsDirectory) {
    const std::string file = TempName("rename.bmp");
    BlockMap(30, 30)->SaveToFile(file);
    map->SetMapImgName(file);
    // An empty new name is refused.
    EXPECT_FALSE(map->RenameMapImg(""));
    // Only the base name is taken from the argument: the file stays in /tmp and keeps its .bmp
    // extension.
    ASSERT_TRUE(map->RenameMapImg("/elsewhere/new name.png"));
    const std::string moved = map->GetMapImgName();
    EXPECT_EQ(moved.substr(0, 5), "/tmp/");
    EXPECT_EQ(moved.substr(moved.size() - 4), ".bmp");
    EXPECT_TRUE(FileExists(moved));
    EXPECT_FALSE(FileExists(file));
    DeleteFile(moved);
    // The renamed file was deleted, so a further rename fails.
    EXPECT_FALSE(map->RenameMapImg("again")); // the file is gone
}

TEST_F(GeoMapView, ConfinementKeepsTheMapFillingTheControl) {
    map->SetMapBitMap(BlockMap(400, 200).get());
    map->SetTopLeft({350, -20});
    // A 400 x 200 map in a 200 x 100 control at magnification 1 allows top-left x in 0..200 and y
    // in 0..100, so (350, -20) becomes (200, 0).
    map->PanMapToFillWindow();
    EXPECT_EQ(map->GetTopLeft(), (TPoint{200, 0}));
    map->SetConfinePanToMapImage(false);
    map->SetTopLeft({390, 150});
    EXPECT_EQ(map->GetTopLeft(), (TPoint{390, 150}));
    map->SetConfinePanToMapImage(true);
    // Switching confinement back on clamps the stored position at once.
    EXPECT_EQ(map->GetTopLeft(), (TPoint{200, 100}));
    map->BringMapPixelToCenter({10, 190});
    // Centring (10, 190) would need top-left (10 - 100, 190 - 50) = (-90, 140), which is clamped
    // to (0, 100).
    EXPECT_EQ(map->GetTopLeft(), (TPoint{0, 100}));
    map->ZoomFitPage();
    // Fitting 400 x 200 into 200 x 100 needs a factor of 0.5.
    EXPECT_DOUBLE_EQ(map->GetMagnification(), 0.5);
}

TEST_F(GeoMapView, BringLocationToCenterStopsAtTheMapsEdges) {
    LoadCalibratedMap(); // 400 x 200, latitude 60 - y / 10, longitude x / 10
    map->SetMagnification(2); // half the control is 50 x 25 map pixels
    // Each position becomes a map pixel whose top-left is that pixel minus (50, 25), clamped to
    // 0..300 and 0..150; for example (59, 39) gives pixel (390, 10), then (340, -15), then (300,
    // 0).
    struct {
        double Lat, Long;
        TPoint TopLeft;
    } cases[] = {
        {50, 20, {150, 75}},   // the middle
        {59.9, 0.2, {0, 0}},   // the top-left corner
        {40.1, 39.8, {300, 150}}, // the bottom-right corner: W - 2 hx, H - 2 hy
        {59, 39, {300, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Lat) + " " + std::to_string(c.Long));
        map->BringLocationToCenter(c.Lat, c.Long);
        EXPECT_EQ(map->GetTopLeft(), c.TopLeft);
    }
    map->SetCalibModel(cmParabolicIp); // no graticule: no pixel for any position
    map->BringLocationToCenter(50, 20);
    // With no pixel for the position the view stays where the last case left it.
    EXPECT_EQ(map->GetTopLeft(), (TPoint{300, 0}));
}

TEST_F(GeoMapView, TheZoomHistoryKeepsSixteenViewsAndWraps) {
    map->SetMapBitMap(BlockMap(400, 200).get());
    map->ClearZoomHistory(); // stores (0, 0) at 1
    EXPECT_EQ(map->GetZoomStackEntry(0).Mag, 1);
    // Together with the entry from ClearZoomHistory these are 18 views in a ring of 16 entries, so
    // entries 0..-15 hold k = 17 down to 2.
    for (int k = 1; k <= 17; ++k) {
        map->SetTopLeft({k, 2 * k});
        map->ZoomStateOnStack();
    }
    // 18 views stored: the two oldest are overwritten.
    EXPECT_EQ(map->GetZoomStackEntry(0).x, 17);
    EXPECT_EQ(map->GetZoomStackEntry(-15).x, 2);
    // Indexes outside 0..-15 report Mag 0.
    EXPECT_EQ(map->GetZoomStackEntry(-16).Mag, 0);
    EXPECT_EQ(map->GetZoomStackEntry(1).Mag, 0);
    map->ZoomHistory(-3);
    EXPECT_EQ(map->GetTopLeft(), (TPoint{14, 28}));
    map->ZoomHistory(-16);
    // Indexes out of range leave the view unchanged.
    map->ZoomHistory(1);
    EXPECT_EQ(map->GetTopLeft(), (TPoint{14, 28}));
    // Entries never written are ignored.
    map->ClearZoomHistory();
    // After the clear only entry 0 is written, so -5 reads Mag 0 and is skipped.
    map->ZoomHistory(-5);
    EXPECT_EQ(map->GetTopLeft(), (TPoint{14, 28}));
}

TEST_F(GeoMapView, AnEmptyMapIsWrittenWithItsCalibrationAndLoaded) {
    const std::string base = TempName("emptymap");
    map->CreateAndLoadEmptyMap(base + ".dat", 50, 0, 40, 20, 5, 5, 421, 301);
    EXPECT_EQ(map->GetW(), 421);
    EXPECT_EQ(map->GetH(), 301);
    // The .dat extension is replaced: a picture and a calibration file are written under the same
    // base name.
    EXPECT_TRUE(FileExists(base + ".bmp"));
    EXPECT_TRUE(FileExists(base + ".xml"));
    const TCalibData& cd = map->GetCalibData();
    EXPECT_EQ(cd.Caption, "Map generated by Kartovan");
    ASSERT_EQ(cd.NumCalPoints, 9);
    EXPECT_EQ(cd.CalPoints[1].X, 30);
    // The inner frame lies 30 pixels inside the edges: 301 - 30 = 271 here and 421 - 30 = 391 for
    // point 9.
    EXPECT_EQ(cd.CalPoints[1].Y, 271);
    EXPECT_EQ(cd.CalPoints[1].Lat, 40);
    EXPECT_EQ(cd.CalPoints[9].X, 391);
    EXPECT_EQ(cd.CalPoints[9].Y, 30);
    EXPECT_EQ(cd.CalPoints[5].X, 210); // round(180.5 + 30) to even
    bool v1 = false, v2 = false;
    EXPECT_NEAR(map->CalcLatitude(30, 271, v1), 40, 1e-6);
    EXPECT_NEAR(map->CalcLongitude(30, 271, v2), 0, 1e-6);
    EXPECT_TRUE(v1 && v2);
    // The picture: the solid inner frame, a dashed grey parallel at 45 degrees.
    const TBitmap* img = map->GetMapBitmap();
    EXPECT_EQ(img->GetPixelFormat(), pf4bit);
    TBitmap copy;
    copy.Assign(img);
    EXPECT_EQ(copy.GetCanvas()->GetPixels(100, 30), 0x000000);
    EXPECT_EQ(copy.GetCanvas()->GetPixels(30, 100), 0x000000);
    EXPECT_EQ(copy.GetCanvas()->GetPixels(200, 151), 0xC0C0C0); // y = 271 - round(120.5)
    EXPECT_EQ(copy.GetCanvas()->GetPixels(200, 140), 0xFFFFFF);
    DeleteFile(base + ".bmp");
    DeleteFile(base + ".xml");
    // The test expects an error for a 60-pixel-wide picture and for equal first and third
    // arguments.
    EXPECT_THROW(map->CreateAndLoadEmptyMap(base, 50, 0, 40, 20, 5, 5, 60, 300), EQYXGeoMapError);
    EXPECT_THROW(map->CreateAndLoadEmptyMap(base, 50, 0, 50, 20, 5, 5, 400, 300), EQYXGeoMapError);
}

TEST_F(GeoMapView, TheVisiblePictureGoesToTheClipboardWithABlackOutline) {
    map->SetMapBitMap(BlockMap(400, 200).get());
    map->SetTopLeft({20, 10});
    map->CopyToClipboard();
    TBitmap b;
    ASSERT_TRUE(Clipboard()->GetBitmap(&b));
    ASSERT_EQ(b.GetWidth(), 200);
    ASSERT_EQ(b.GetHeight(), 100);
    // The outline covers at least column 1 and row 98, inside the outer edge.
    EXPECT_EQ(b.GetCanvas()->GetPixels(1, 50), 0x000000);
    EXPECT_EQ(b.GetCanvas()->GetPixels(100, 98), 0x000000);
    // Control pixel (60, 40) with top-left (20, 10) shows map pixel (80, 50).
    EXPECT_EQ(b.GetCanvas()->GetPixels(60, 40), BlockColor(80, 50));
    // The whole map is copied at its own size, whatever the view.
    map->CopyEntireMapToClipboard();
    ASSERT_TRUE(Clipboard()->GetBitmap(&b));
    EXPECT_EQ(b.GetWidth(), 400);
    EXPECT_EQ(b.GetCanvas()->GetPixels(315, 175), BlockColor(315, 175));
}

TEST_F(GeoMapView, BitmapsAndPrintedPagesShowTheMapAtTheirScale) {
    map->SetMapBitMap(BlockMap(400, 200).get());
    TBitmap b(0, 0, pf24bit);
    map->CopyToBMP(&b, {5, 5}, 2.0, 0, 0, 50, 30);
    // The size is offset plus scaled source: 5 + 2 * 50 = 105 and 5 + 2 * 30 = 65.
    ASSERT_EQ(b.GetWidth(), 105);
    ASSERT_EQ(b.GetHeight(), 65);
    // Bitmap pixel (36, 36) is source pixel (15.5, 15.5), rounded down to (15, 15); (104, 64)
    // likewise gives (49, 29).
    EXPECT_EQ(b.GetCanvas()->GetPixels(5 + 31, 5 + 31), BlockColor(15, 15));
    EXPECT_EQ(b.GetCanvas()->GetPixels(5 + 99, 5 + 59), BlockColor(49, 29));
    map->CopyToBMP(&b, {0, 0}, 0.0, 0, 0, 50, 30); // nothing for a scale of 0 or an empty source
    map->CopyToBMP(&b, {0, 0}, 1.0, 50, 0, 50, 30);
    // Neither degenerate call resized the bitmap.
    EXPECT_EQ(b.GetWidth(), 105);

    int pw = 0, ph = 0;
    map->CalcExtentsOfPrint(TRect{0, 0, 1000, 1000}, 100, pw, ph);
    // The width equals 1000 minus twice 100, and the height follows from the 2 : 1 shape.
    EXPECT_EQ(pw, 800); // the control's shape, 2 : 1
    EXPECT_EQ(ph, 400);

    // The view middle is the top-left plus half the control, (25 + 100, 15 + 50).
    map->SetTopLeft({25, 15}); // the middle of the view is map pixel (125, 65)
    Printer()->SetPrinterInstalled(true);
    map->PrintIt(0.5);
    ASSERT_EQ(Printer()->GetPageCount(), 1);
    const TBitmap* page = Printer()->GetPage(0);
    TBitmap copy;
    copy.Assign(page);
    // The page centre must show the view's middle whatever the page size.
    const int cx = page->GetWidth() / 2, cy = page->GetHeight() / 2;
    EXPECT_EQ(copy.GetCanvas()->GetPixels(cx, cy), BlockColor(125, 65));
    EXPECT_EQ(copy.GetCanvas()->GetPixels(10, 10), 0xFFFFFF); // outside the picture the page stays white
    Printer()->ClearPages();
}

TEST_F(GeoMapView, AMissingCalibrationFileEmptiesTheMap) {
    map->SetMapBitMap(BlockMap(100, 100).get());
    map->SetCalDatName(TempName("nothing.xml"));
    // A missing calibration file clears both names and the picture.
    EXPECT_EQ(map->GetMapImgName(), "");
    EXPECT_EQ(map->GetCalDatName(), "");
    EXPECT_EQ(map->GetW(), 0);
    int rendered = 0;
    map->OnDataRendered = [&](TObject*, TCanvas*) { ++rendered; };
    map->SetMapBitMap(BlockMap(100, 100).get());
    // Setting a picture again fires OnDataRendered exactly once.
    EXPECT_EQ(rendered, 1); // the pass runs without landmarks too
    map->Clear();
    EXPECT_EQ(map->GetMapImgName(), "");
}
