// TGeoAtlas: the registry and its list, switching maps by the list and by code, zooming between
// maps, centring, outlines, tools, cursors, forwarded mouse events and the library's pictures.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include <qyx/QYX_geoatlas.h>
#include <qyx/platform/Buttons.h>
#include <qyx/platform/ComboBox.h>
#include <qyx/platform/ExtCtrls.h>
#include <qyx/platform/Resources.h>
#include <qyx/platform/Screen.h>
#include <qyx/platform/TestDriver.h>
#include <qyx/platform/TextFile.h>

#define QYX_CARTO_ATLAS_NO_MAIN
#include "../../examples/carto_atlas.cpp"

using namespace qyx;

namespace {

/// A map of the test atlas: a plate carree rectangle, its picture size, colour and resolution.
struct TTestMap {
    // The stem without ".xml" also names the picture, for example coarse.png.
    std::string File; ///< calibration file name (in the fixture's folder)
    std::string Caption;
    double North, South, West, East;
    int Width, Height;
    double Resolution;
    TColor Colour;
};

// Three maps around (46, 10) at 100, 50 and 20 metres per pixel, and one elsewhere.
const TTestMap Coarse{"coarse.xml", "Coarse", 50, 40, 0, 20, 400, 200, 100, clRed};
// 1600 pixels over 8 degrees and 800 over 4 give 200 pixels per degree. (46, 10) is therefore map
// pixel (800, 400).
const TTestMap Middle{"middle.xml", "Middle", 48, 44, 6, 14, 1600, 800, 50, clLime};
// 400 pixels per degree, so (45.5, 9) is map pixel (400, 600).
const TTestMap Fine{"fine.xml", "Fine", 47, 45, 8, 12, 1600, 800, 20, clBlue};
// The empty caption makes the list show this map's file name instead.
const TTestMap Apart{"apart.xml", "", 43, 41, 2, 4, 400, 400, 10, clYellow};

class GeoAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder per process keeps parallel runs apart; it is removed in TearDown.
        Dir = ::testing::TempDir() + "geoatlas_" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(Dir);
        Atlas = std::make_unique<TGeoAtlas>(nullptr);
        // Map points into the atlas and is not owned by the fixture.
        Map = Atlas->GetGeoMap();
    }
    void TearDown() override {
        // The atlas is destroyed before its files are removed.
        Atlas.reset();
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }

    /// Writes the map's picture and calibration (as the example's atlas: nine points of the
    /// biquadratic model) with the map's resolution; the picture is named as given, by default after
    /// the map in the same folder.
    std::string Write(const TTestMap& M, const std::string& Picture = "") {
        // The last four characters are dropped, which are ".xml" for every test map.
        const std::string stem = M.File.substr(0, M.File.size() - 4);
        const std::string picture = Picture.empty() ? Dir + stem + ".png" : Picture;
        // Each picture is a single colour, so pixel reads can tell the maps apart.
        TBitmap bmp(M.Width, M.Height);
        bmp.GetCanvas()->GetBrush()->SetColor(M.Colour);
        bmp.GetCanvas()->FillRect({0, 0, M.Width, M.Height});
        std::filesystem::create_directories(std::filesystem::path(picture).parent_path());
        bmp.SaveToFile(picture);
        const atlasdemo::TAtlasSheet sheet{stem.c_str(), M.Caption.c_str(), M.North, M.South, M.West, M.East,
                                           M.Width, M.Height};
        TCalibData cal = atlasdemo::SheetCalibration(sheet, picture);
        // The resolution is set after the example's calibration is built; it is what the atlas
        // compares when zooming between maps.
        cal.Resolution = M.Resolution;
        TextFile f;
        AssignFile(f, Dir + M.File);
        Rewrite(f);
        WriteRawCalDataToOpenXMLFile(f, true, "", cal, cmBiquadraticPn);
        CloseFile(f);
        return Dir + M.File;
    }

    /// Registers the three maps around (46, 10) in the order coarse, middle, fine.
    void RegisterThree() {
        for (const TTestMap* m : {&Coarse, &Middle, &Fine}) ASSERT_TRUE(Atlas->RegisterMap(Write(*m)));
    }

    std::vector<std::string> ListLines() const {
        std::vector<std::string> lines;
        TStrings* items = Atlas->GetCBoxMaps()->GetItems();
        for (int i = 0; i < items->GetCount(); ++i) lines.push_back(items->GetStrings(i));
        return lines;
    }

    /// The control pixel of a geographic position on the shown map.
    TPoint ControlPixel(double Lat, double Long) const {
        int x = 0, y = 0;
        // EXPECT rather than ASSERT, so a failed conversion still returns a point.
        EXPECT_TRUE(Map->CalcPixelCoords(Lat, Long, x, y));
        return Map->MapImageToControl({x, y});
    }

    std::string Dir;
    // D clicks, moves and reads pixels on the real controls in the tests below.
    TTestDriver D;
    std::unique_ptr<TGeoAtlas> Atlas;
    TGeoMap* Map = nullptr;
};

} // namespace

// ---- Construction --------------------------------------------------------------------------------

TEST_F(GeoAtlasTest, IsBuiltWithPanelToolsListAndMap) {
    // The atlas starts at a fixed place, 100 from the left and 50 from the top.
    EXPECT_EQ(Atlas->GetLeft(), 100);
    EXPECT_EQ(Atlas->GetTop(), 50);
    const TControlStyle style = Atlas->GetControlStyle();
    EXPECT_TRUE(style.Contains(csOpaque));
    EXPECT_TRUE(style.Contains(csFramed));
    EXPECT_FALSE(style.Contains(csAcceptsControls));
    EXPECT_FALSE(style.Contains(csSetCaption));

    TPanel* panel = Atlas->GetCmdPanel();
    EXPECT_EQ(panel->GetParent(), Atlas.get());
    EXPECT_EQ(panel->GetAlign(), alTop);
    // The panel is 33 pixels high across the top; the map starts below it.
    EXPECT_EQ(panel->GetBoundsRect(), (TRect{0, 0, Atlas->GetClientWidth(), 33}));
    EXPECT_TRUE(Atlas->GetCmdPanelVisible());

    struct {
        TSpeedButton* Button;
        int Left;
        bool Down;
    } const buttons[] = {{Atlas->GetPointerBut(), 3, true}, {Atlas->GetZoomBut(), 32, false}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.Left);
        EXPECT_EQ(b.Button->GetParent(), panel);
        EXPECT_EQ(b.Button->GetBoundsRect(), (TRect{b.Left, 3, b.Left + 26, 29}));
        EXPECT_TRUE(b.Button->GetFlat());
        EXPECT_EQ(b.Button->GetGroupIndex(), 999);
        EXPECT_EQ(b.Button->GetDown(), b.Down);
        EXPECT_EQ(b.Button->GetNumGlyphs(), 2);
        // Two glyphs of 20 x 20 side by side: normal and disabled.
        EXPECT_EQ(b.Button->GetGlyph()->GetWidth(), 40);
        EXPECT_EQ(b.Button->GetGlyph()->GetHeight(), 20);
    }

    TComboBox* list = Atlas->GetCBoxMaps();
    EXPECT_EQ(list->GetParent(), panel);
    EXPECT_EQ(list->GetStyle(), csDropDownList);
    // The list follows the two 26-pixel buttons.
    EXPECT_EQ(list->GetLeft(), 68);
    EXPECT_EQ(list->GetTop(), 5);
    EXPECT_EQ(list->GetWidth(), 300);
    EXPECT_EQ(list->GetItems()->GetCount(), 0);

    EXPECT_EQ(Map->GetParent(), Atlas.get());
    EXPECT_EQ(Map->GetAlign(), alClient);
    EXPECT_EQ(Map->GetBoundsRect(), (TRect{0, 33, Atlas->GetClientWidth(), Atlas->GetClientHeight()}));
    EXPECT_TRUE(Map->GetAllowPan());

    EXPECT_EQ(Atlas->GetNumMaps(), 0);
    EXPECT_EQ(Atlas->GetCurrentMap(), 0);
    EXPECT_TRUE(Atlas->GetMapOutlineVisible());
    EXPECT_EQ(Atlas->GetMapOutlineColor(), 0xFF0000);
    EXPECT_EQ(Atlas->GetMinResDiff(), 10.0);
}

TEST_F(GeoAtlasTest, RegistersItsCursorsAndSetsTheEmptyMessageWithItsWindow) {
    const HCURSOR zoom = LoadCursor("CURZOOM"), hand = LoadCursor("CURHAND");
    ASSERT_NE(zoom, 0u);
    ASSERT_NE(hand, 0u);
    // Cursor slots 1000 and 1001 hold the library's two cursors.
    EXPECT_EQ(Screen()->GetCursors(1000), zoom);
    EXPECT_EQ(Screen()->GetCursors(1001), hand);

    EXPECT_EQ(Map->GetEmptyMsg(), "GeoMap: empty");
    // The message changes only once the atlas's window exists.
    Atlas->HandleNeeded();
    EXPECT_EQ(Map->GetEmptyMsg(), "TGeoAtlas: Empty");
}

TEST_F(GeoAtlasTest, HidingThePanelLetsTheMapFillTheAtlas) {
    Atlas->SetCmdPanelVisible(false);
    EXPECT_FALSE(Atlas->GetCmdPanelVisible());
    EXPECT_FALSE(Atlas->GetCmdPanel()->GetVisible());
    // With the panel hidden, the map takes the whole client area; showing the panel again puts the
    // map back below it.
    EXPECT_EQ(Map->GetBoundsRect(), Atlas->GetClientRect());
    Atlas->SetCmdPanelVisible(true);
    EXPECT_EQ(Map->GetTop(), 33);
}

// ---- Registry and list ---------------------------------------------------------------------------

TEST_F(GeoAtlasTest, RegisteringListsMapsByCaptionOrLowerCaseFileName) {
    RegisterThree();
    ASSERT_TRUE(Atlas->RegisterMap(Write(Apart)));
    EXPECT_EQ(Atlas->GetNumMaps(), 4);
    const std::string apartName = Dir + "apart.xml";
    // Entries are listed in registration order; the map with no caption shows its calibration
    // path.
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Coarse", "Middle", "Fine", apartName}));
    EXPECT_EQ(Atlas->GetCBoxMaps()->GetItemIndex(), -1);

    const TMapDefinition m = Atlas->GetMapDef(2);
    EXPECT_EQ(m.MapFileName, Dir + "middle.xml");
    EXPECT_EQ(m.Caption, "Middle");
    EXPECT_EQ(m.Resolution, 50);
    // Index 1 of the top-left corner is the north latitude, and index 2 of the bottom-right corner
    // is the east longitude.
    EXPECT_EQ(m.Corners[gcoTopLeft][1], 48);
    EXPECT_EQ(m.Corners[gcoBottomRight][2], 14);
    // Registering shows nothing.
    EXPECT_EQ(Atlas->GetCurrentMap(), 0);
    EXPECT_TRUE(Map->GetMapImgName().empty());
}

TEST_F(GeoAtlasTest, RegisteringAFileAgainUnderOtherCaseRefreshesItsOneEntry) {
    // The folder name is in lower case, so the name with capitals is the same file.
    RegisterThree();
    ASSERT_TRUE(Atlas->SelectMap(3));
    TTestMap renamed = Middle;
    renamed.Caption = "Middle, revised";
    renamed.Resolution = 45;
    Write(renamed);
    // The same file under another case updates entry 2 in place and keeps the name first stored.
    ASSERT_TRUE(Atlas->RegisterMap(Dir + "MIDDLE.XML"));
    EXPECT_EQ(Atlas->GetNumMaps(), 3);
    EXPECT_EQ(Atlas->GetMapDef(2).Caption, "Middle, revised");
    EXPECT_EQ(Atlas->GetMapDef(2).Resolution, 45);
    EXPECT_EQ(Atlas->GetMapDef(2).MapFileName, Dir + "middle.xml");
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Coarse", "Middle, revised", "Fine"}));
    // The list loses its selection, the shown map stays.
    EXPECT_EQ(Atlas->GetCBoxMaps()->GetItemIndex(), -1);
    EXPECT_EQ(Atlas->GetCurrentMap(), 3);
    EXPECT_EQ(Map->GetCalibData().Caption, "Fine");
}

TEST_F(GeoAtlasTest, UnreadableCalibrationsAreNotRegistered) {
    RegisterThree();
    std::ofstream(Dir + "noroot.xml") << "<?xml version=\"1.0\"?>\n<gmlandmarks sig=\"QYXCSuite\">\n";
    EXPECT_FALSE(Atlas->RegisterMap(Dir + "missing.xml"));
    // Files that are missing or have a different root give false without throwing.
    EXPECT_FALSE(Atlas->RegisterMap(Dir + "noroot.xml"));
    // A damaged point list is the reader's error; the registry stays as it was.
    std::ofstream(Dir + "damaged.xml") << "<geomap sig=\"QYXCSuite\" vers=\"1.0\" id=\"\" caption=\"D\">\n"
                                          "<calquads npoints=\"3\">\n[46.0,10.0,1,2] \n</calquads>\n</geomap>\n";
    EXPECT_THROW(Atlas->RegisterMap(Dir + "damaged.xml"), EQYXGeoMapError);
    EXPECT_EQ(Atlas->GetNumMaps(), 3);
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Coarse", "Middle", "Fine"}));
}

TEST_F(GeoAtlasTest, TheRegistryHoldsTwoHundredMapsAndRefusesMore) {
    const std::string file = Write(Apart);
    // 200 copies under different names fill the registry; the 201st distinct file is refused.
    for (int i = 1; i <= 200; ++i) {
        const std::string copy = Dir + "m" + std::to_string(i) + ".xml";
        std::filesystem::copy_file(file, copy);
        ASSERT_TRUE(Atlas->RegisterMap(copy)) << i;
    }
    EXPECT_FALSE(Atlas->RegisterMap(file));
    EXPECT_EQ(Atlas->GetNumMaps(), 200);
    // A registered one can still be refreshed.
    EXPECT_TRUE(Atlas->RegisterMap(Dir + "m7.xml"));
    EXPECT_EQ(Atlas->GetNumMaps(), 200);
}

TEST_F(GeoAtlasTest, GetMapDefCopiesEntriesUpToTwoHundred) {
    RegisterThree();
    EXPECT_EQ(Atlas->GetMapDef(3).Caption, "Fine");
    // Indices outside the registered range, including 200 and 201, give empty definitions.
    for (const int index : {0, 4, 200, 201, -1}) {
        SCOPED_TRACE(index);
        const TMapDefinition m = Atlas->GetMapDef(index);
        EXPECT_TRUE(m.MapFileName.empty());
        EXPECT_TRUE(m.Caption.empty());
        EXPECT_EQ(m.Resolution, 0);
    }
}

// ---- Switching -----------------------------------------------------------------------------------

TEST_F(GeoAtlasTest, SelectMapShowsTheMapAndSelectsItsLineWithoutTheChangeEvent) {
    RegisterThree();
    int changes = 0;
    // The handler counts changes; SelectMap must not fire it.
    Atlas->OnCBoxMapsChange = [&](TObject*) { ++changes; };
    ASSERT_TRUE(Atlas->SelectMap(2));
    EXPECT_EQ(Atlas->GetCurrentMap(), 2);
    EXPECT_EQ(Atlas->GetCBoxMaps()->GetItemIndex(), 1);
    EXPECT_EQ(Map->GetCalibData().Caption, "Middle");
    EXPECT_EQ(Map->GetW(), 1600);
    EXPECT_EQ(changes, 0);

    // Out-of-range numbers give false.
    for (const int bad : {0, 4, -3}) EXPECT_FALSE(Atlas->SelectMap(bad)) << bad;
    // A file that has gone: nothing changes.
    std::filesystem::remove(Dir + "fine.xml");
    // The removed file makes the switch fail before anything changes.
    EXPECT_FALSE(Atlas->SelectMap(3));
    EXPECT_EQ(Atlas->GetCurrentMap(), 2);
    EXPECT_EQ(Atlas->GetCBoxMaps()->GetItemIndex(), 1);
    EXPECT_EQ(Map->GetCalibData().Caption, "Middle");
}

TEST_F(GeoAtlasTest, ChoosingInTheListShowsTheMapAndFiresTheChangeEvent) {
    RegisterThree();
    ASSERT_TRUE(Atlas->SelectMap(1));
    std::vector<int> shownAtChange;
    Atlas->OnCBoxMapsChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Atlas.get());
        shownAtChange.push_back(Atlas->GetCurrentMap());
    };
    TComboBox* list = Atlas->GetCBoxMaps();
    // The first click opens the drop-down list.
    D.Click(list, 100, 8); // opens the list
    ASSERT_TRUE(list->GetDroppedDown());
    const int h = list->GetItemHeight();
    // y is the middle of the third line, counted from 1 pixel below the list window's top.
    D.Click(list->GetListWindow(), 20, 1 + 2 * h + h / 2); // third line
    EXPECT_FALSE(list->GetDroppedDown());
    // The handler already sees map 3, so the switch comes before the event.
    EXPECT_EQ(shownAtChange, std::vector<int>{3});
    EXPECT_EQ(Map->GetCalibData().Caption, "Fine");
    EXPECT_EQ(list->GetItemIndex(), 2);
}

TEST_F(GeoAtlasTest, UnregisteringTheSelectedMapShowsTheOneThatFollows) {
    RegisterThree();
    ASSERT_TRUE(Atlas->SelectMap(2));
    // Map 3 moves up to number 2 and is shown, and its line is selected.
    Atlas->UnregisterMap(2);
    EXPECT_EQ(Atlas->GetNumMaps(), 2);
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Coarse", "Fine"}));
    EXPECT_EQ(Atlas->GetCBoxMaps()->GetItemIndex(), 1);
    EXPECT_EQ(Map->GetCalibData().Caption, "Fine");
    EXPECT_EQ(Atlas->GetMapDef(3).Caption, ""); // the freed entry is empty

    // The last map while selected: nothing new is shown, no line stays selected.
    Atlas->UnregisterMap(2);
    EXPECT_EQ(ListLines(), std::vector<std::string>{"Coarse"});
    EXPECT_EQ(Atlas->GetCBoxMaps()->GetItemIndex(), -1);
    EXPECT_EQ(Map->GetCalibData().Caption, "Fine");

    // Out of range: nothing happens.
    Atlas->UnregisterMap(0);
    // With one map left, 2 is out of range.
    Atlas->UnregisterMap(2);
    EXPECT_EQ(Atlas->GetNumMaps(), 1);
}

TEST_F(GeoAtlasTest, UnregisteringAnotherMapKeepsTheShownOne) {
    RegisterThree();
    ASSERT_TRUE(Atlas->SelectMap(3));
    Atlas->UnregisterMap(1);
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Middle", "Fine"}));
    EXPECT_EQ(Map->GetCalibData().Caption, "Fine");
    // Removing another map clears the list's selection.
    EXPECT_EQ(Atlas->GetCBoxMaps()->GetItemIndex(), -1);
}

TEST_F(GeoAtlasTest, MapPicturesAreReadFromTheCalibrationFilesFolder) {
    // The calibration names a picture in another folder; a picture of that name (in other letter
    // case) lies beside the calibration file and is the one shown.
    const std::string elsewhere = Dir + "Elsewhere/Pictures/Coarse.PNG";
    // The calibration names a picture in another folder, with capitals.
    Write(Coarse, elsewhere);
    TBitmap beside(300, 150);
    beside.GetCanvas()->GetBrush()->SetColor(clFuchsia);
    beside.GetCanvas()->FillRect({0, 0, 300, 150});
    beside.SaveToFile(Dir + "coarse.png");
    ASSERT_TRUE(Atlas->RegisterMap(Dir + "coarse.xml"));
    ASSERT_TRUE(Atlas->SelectMap(1));
    // 300 x 150 is the size of the picture beside the file, not of the 400 x 200 one the
    // calibration names.
    EXPECT_EQ(Map->GetW(), 300);
    EXPECT_EQ(Map->GetH(), 150);
    D.ProcessMessages();
    // A pixel inside the picture shows its colour.
    EXPECT_EQ(D.Pixel(Map, 100, 60), clFuchsia);
}

// ---- Zooming between maps ------------------------------------------------------------------------

TEST_F(GeoAtlasTest, ZoomingChoosesTheNextFinerOrCoarserMapContainingThePosition) {
    RegisterThree();
    ASSERT_TRUE(Atlas->RegisterMap(Write(Apart)));
    struct Case {
        const char* What;
        bool In;
        double Lat, Long, Res, MinResDiff;
        // The expected map is 1-based; 0 means the call returns false and map 1 stays.
        int Expected; // map number shown, 0: none (false)
    };
    const Case cases[] = {
        {"in from 100", true, 46, 10, 100, 10, 2},
        {"in from 50", true, 46, 10, 50, 10, 3},
        {"in from 20: none finer", true, 46, 10, 20, 10, 0},
        {"in from 100 skipping the 50 % finer map", true, 46, 10, 100, 60, 3},
        {"in from 55, less than 10 % above 50", true, 46, 10, 55, 10, 3},
        {"in outside the finer maps", true, 43, 10, 100, 10, 0},
        {"in on the middle map's south edge", true, 44, 10, 100, 10, 0},
        {"in on the fine map's west edge", true, 46, 8, 50, 10, 0},
        {"in without a resolution", true, 46, 10, 0, 10, 0},
        {"in to the map apart", true, 42, 3, 100, 10, 4},
        {"out from 50", false, 46, 10, 50, 10, 1},
        {"out from 20", false, 46, 10, 20, 10, 2},
        {"out from 100: none coarser", false, 46, 10, 100, 10, 0},
        {"out outside the coarse map", false, 55, 10, 20, 10, 0},
        {"out from inside the middle map's border", false, 45.5, 8.5, 20, 10, 2},
        {"out on the middle map's south edge", false, 44, 10, 20, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case starts from map 1, so a failed zoom must leave map 1 shown.
        ASSERT_TRUE(Atlas->SelectMap(1));
        // In the 60 case, the middle map at 50 is 50 % finer than 100 and is skipped for the fine
        // one. At 55, the middle map is less than 10 % finer and is skipped too.
        Atlas->SetMinResDiff(c.MinResDiff);
        const bool result = c.In ? Atlas->ZoomIn(c.Lat, c.Long, c.Res) : Atlas->ZoomOut(c.Lat, c.Long, c.Res);
        EXPECT_EQ(result, c.Expected != 0);
        // Edges do not count as inside: 44 N lies on the middle map's south edge and 8 E on the
        // fine map's west edge.
        EXPECT_EQ(Atlas->GetCurrentMap(), c.Expected != 0 ? c.Expected : 1);
        EXPECT_EQ(Atlas->GetCBoxMaps()->GetItemIndex(), (c.Expected != 0 ? c.Expected : 1) - 1);
    }
}

TEST_F(GeoAtlasTest, AZoomCentresThePositionAndAFailedOneKeepsTheView) {
    RegisterThree();
    ASSERT_TRUE(Atlas->SelectMap(1));
    ASSERT_TRUE(Atlas->ZoomIn(46, 10, 100));
    // (46, 10) is map pixel (800, 400) of the middle map; the map control is 500 x 400.
    ASSERT_EQ(Map->GetWidth(), 500);
    ASSERT_EQ(Map->GetHeight(), 400);
    // (800, 400) minus half the 500 x 400 control gives (550, 200), so the position lands at the
    // centre (250, 200).
    EXPECT_EQ(Map->GetTopLeft(), (TPoint{550, 200}));
    EXPECT_EQ(ControlPixel(46, 10), (TPoint{250, 200}));

    // From 50, the fine map at 20 is chosen and the position is centred again.
    ASSERT_TRUE(Atlas->ZoomIn(45.5, 9, 50));
    EXPECT_EQ(Map->GetCalibData().Caption, "Fine");
    EXPECT_EQ(ControlPixel(45.5, 9), (TPoint{250, 200}));

    const TPoint before = Map->GetTopLeft();
    // No map is finer than 20, so the view is untouched.
    EXPECT_FALSE(Atlas->ZoomIn(45.5, 9, 20));
    EXPECT_EQ(Map->GetTopLeft(), before);
    // A chosen map whose file has gone: false, and the view stays.
    std::filesystem::remove(Dir + "middle.xml");
    // The middle map is the one chosen, but its file is gone, so the switch fails and the fine
    // view stays.
    EXPECT_FALSE(Atlas->ZoomOut(45.5, 9.5, 20));
    EXPECT_EQ(Map->GetCalibData().Caption, "Fine");
    EXPECT_EQ(Map->GetTopLeft(), before);
}

// ---- Tools and mouse -----------------------------------------------------------------------------

TEST_F(GeoAtlasTest, ToolButtonsSwitchCursorAndPanningAndFireClickThenTheirEvent) {
    std::vector<std::string> events;
    // A "?" in an entry marks a sender other than the atlas.
    Atlas->OnClick = [&](TObject* S) { events.push_back(S == Atlas.get() ? "click" : "click?"); };
    Atlas->OnZoomButClick = [&](TObject* S) { events.push_back(S == Atlas.get() ? "zoom" : "zoom?"); };
    Atlas->OnPointerButClick = [&](TObject* S) { events.push_back(S == Atlas.get() ? "pointer" : "pointer?"); };
    TSpeedButton* pointer = Atlas->GetPointerBut();
    TSpeedButton* zoom = Atlas->GetZoomBut();

    // The zoom tool turns panning off, leaves the mouse action at maNone, and fires OnClick before
    // its own event.
    D.Click(zoom, 13, 13);
    EXPECT_TRUE(zoom->GetDown());
    EXPECT_FALSE(pointer->GetDown());
    EXPECT_EQ(Atlas->GetCursor(), crAtlasZoom);
    EXPECT_FALSE(Map->GetAllowPan());
    EXPECT_EQ(Map->GetMouseAction(), maNone);
    EXPECT_EQ(events, (std::vector<std::string>{"click", "zoom"}));

    // The shown cursor over the map is the zoom tool's; the panel keeps the arrow.
    D.MouseMove(Map, 100, 100);
    // The cursor set on the atlas shows over the map but not over the panel.
    EXPECT_EQ(Screen()->GetShownCursor(), crAtlasZoom);
    D.MouseMove(Atlas->GetCmdPanel(), 200, 30);
    EXPECT_EQ(Screen()->GetShownCursor(), crArrow);

    events.clear();
    D.Click(pointer, 13, 13);
    EXPECT_TRUE(pointer->GetDown());
    EXPECT_FALSE(zoom->GetDown());
    EXPECT_EQ(Atlas->GetCursor(), crHandPoint);
    EXPECT_TRUE(Map->GetAllowPan());
    EXPECT_EQ(events, (std::vector<std::string>{"click", "pointer"}));
    // Clicking the down button again keeps it down and runs the same steps.
    events.clear();
    // Clicking the down button again fires both events again.
    D.Click(pointer, 13, 13);
    EXPECT_TRUE(pointer->GetDown());
    EXPECT_EQ(events, (std::vector<std::string>{"click", "pointer"}));
}

TEST_F(GeoAtlasTest, ClicksWithTheZoomToolSwitchMapsAndCentreTheClickedPlace) {
    RegisterThree();
    ASSERT_TRUE(Atlas->SelectMap(1));
    D.Click(Atlas->GetZoomBut(), 13, 13);
    // (46, 10) on the coarse map at magnification 1: control pixel (200, 80).
    const TPoint p = ControlPixel(46, 10);
    // 20 pixels per degree: (10 - 0) * 20 = 200 and (50 - 46) * 20 = 80, with top-left (0, 0) at
    // magnification 1.
    ASSERT_EQ(p, (TPoint{200, 80}));
    // The left button zooms in and centres the clicked place; the middle and right buttons both
    // zoom out one map.
    D.Click(Map, p.x, p.y, mbLeft);
    EXPECT_EQ(Atlas->GetCurrentMap(), 2);
    EXPECT_EQ(ControlPixel(46, 10), (TPoint{250, 200}));
    D.Click(Map, 250, 200, mbLeft);
    EXPECT_EQ(Atlas->GetCurrentMap(), 3);
    D.Click(Map, 250, 200, mbMiddle);
    EXPECT_EQ(Atlas->GetCurrentMap(), 2);
    D.Click(Map, 250, 200, mbRight);
    EXPECT_EQ(Atlas->GetCurrentMap(), 1);

    // The pointer tool pans instead.
    D.Click(Atlas->GetPointerBut(), 13, 13);
    // Under the pointer tool, a left click leaves the map as it is.
    D.Click(Map, p.x, p.y, mbLeft);
    EXPECT_EQ(Atlas->GetCurrentMap(), 1);
}

TEST_F(GeoAtlasTest, MouseEventsOfTheMapAreTheAtlassOwn) {
    std::vector<std::string> log;
    // The button is logged as its number and the shift key as 0 or 1.
    Atlas->OnMouseDown = [&](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
        log.push_back((S == Atlas.get() ? "down " : "down? ") + std::to_string(B) + " " +
                      std::to_string(Sh.Contains(ssShift)) + " " + std::to_string(X) + " " + std::to_string(Y));
    };
    Atlas->OnMouseMove = [&](TObject* S, TShiftState, int X, int Y) {
        log.push_back((S == Atlas.get() ? "move " : "move? ") + std::to_string(X) + " " + std::to_string(Y));
    };
    Atlas->OnMouseUp = [&](TObject* S, TMouseButton B, TShiftState, int X, int Y) {
        log.push_back((S == Atlas.get() ? "up " : "up? ") + std::to_string(B) + " " + std::to_string(X) + " " +
                      std::to_string(Y));
    };
    Atlas->OnClick = [&](TObject* S) { log.push_back(S == Atlas.get() ? "click" : "click?"); };
    Atlas->OnDblClick = [&](TObject* S) { log.push_back(S == Atlas.get() ? "dblclick" : "dblclick?"); };
    // The coordinates are the map's own; they are not shifted by the panel's 33 pixels.
    D.MouseMove(Map, 40, 50);
    D.Click(Map, 40, 50, mbRight, {ssShift});
    D.DblClick(Map, 41, 52);
    // The right click gives a press and release but no click event. The double click gives two
    // press and release pairs with click and dblclick between them.
    EXPECT_EQ(log, (std::vector<std::string>{"move 40 50", "down 1 1 40 50", "up 1 40 50", "down 0 0 41 52",
                                             "up 0 41 52", "click", "dblclick", "down 0 0 41 52", "up 0 41 52"}));
}

// ---- Outlines ------------------------------------------------------------------------------------

TEST_F(GeoAtlasTest, OutlinesOfTheOtherMapsAreDrawnOverTheShownOne) {
    RegisterThree();
    ASSERT_TRUE(Atlas->RegisterMap(Write(Apart)));
    ASSERT_TRUE(Atlas->SelectMap(1));
    D.ProcessMessages();
    const TColor blue = 0xFF0000;
    // The middle map (48 ... 44 N, 6 ... 14 E) on the coarse one: x 120 ... 280, y 40 ... 120.
    EXPECT_EQ(D.Pixel(Map, 200, 40), blue);  // top edge
    EXPECT_EQ(D.Pixel(Map, 120, 80), blue);  // left edge
    EXPECT_EQ(D.Pixel(Map, 200, 120), blue); // bottom edge
    EXPECT_EQ(D.Pixel(Map, 280, 80), blue);  // right edge
    EXPECT_EQ(D.Pixel(Map, 200, 80), clRed); // inside: the coarse map's picture
    // The fine map (47 ... 45 N, 8 ... 12 E): x 160 ... 240, y 60 ... 100; the map apart too.
    EXPECT_EQ(D.Pixel(Map, 200, 60), blue);
    EXPECT_EQ(D.Pixel(Map, 40, 140), blue); // apart: 43 N, 2 ... 4 E -> y 140, x 40 ... 80

    // The pixels are read right after the setters, with no ProcessMessages call in between.
    Atlas->SetMapOutlineColor(clWhite);
    EXPECT_EQ(D.Pixel(Map, 200, 40), clWhite);
    Atlas->SetMapOutlineVisible(false);
    EXPECT_EQ(D.Pixel(Map, 200, 40), clRed);
    Atlas->SetMapOutlineVisible(true);

    // Outlines follow the view's magnification and scroll position.
    Map->SetMagnification(2);
    Map->SetTopLeft({100, 20});
    EXPECT_EQ(D.Pixel(Map, 200, 40), clWhite);  // map pixel (200, 40)
    EXPECT_EQ(D.Pixel(Map, 40, 120), clWhite);  // map pixel (120, 80)
    // This is map pixel (200, 70), inside the fine map and away from its edges, so the picture
    // shows.
    EXPECT_EQ(D.Pixel(Map, 200, 100), clRed);
}

TEST_F(GeoAtlasTest, TheShownMapsOwnOutlineIsLeftOut) {
    RegisterThree();
    ASSERT_TRUE(Atlas->SelectMap(2));
    // Top-left (0, 0) puts the middle map's own top and left edges at control row and column 0.
    Map->SetTopLeft({0, 0});
    D.ProcessMessages();
    // The fine map on the middle one: 47 ... 45 N, 8 ... 12 E -> x 400 ... 1200, y 200 ... 600.
    EXPECT_EQ(D.Pixel(Map, 450, 200), 0xFF0000);
    EXPECT_EQ(D.Pixel(Map, 400, 300), 0xFF0000);
    // The middle map's own edges at x 0 and y 0 are not outlined (the frame may be).
    EXPECT_EQ(D.Pixel(Map, 100, 1), clLime);
    EXPECT_EQ(D.Pixel(Map, 1, 100), clLime);
}

// ---- The library's pictures ----------------------------------------------------------------------

TEST(GeoAtlasResources, GlyphStripsAreTwoGlyphsOfTwentyPixelsInEightBits) {
    for (const char* name : {"POINTR", "ZOOMIN", "ZOOM11"}) {
        SCOPED_TRACE(name);
        const uint8_t* data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(FindResource(name, rkBitmap, data, size));
        // The data must be longer than the 54 bytes of the BMP file and info headers; offset 28
        // holds the bits per pixel.
        ASSERT_GT(size, 54u);
        EXPECT_EQ(data[28], 8); // BMP bits per pixel
        TBitmap b;
        b.LoadFromMemory(data, size);
        ASSERT_EQ(b.GetWidth(), 40);
        ASSERT_EQ(b.GetHeight(), 20);
        // The bottom-left colour (transparent on the buttons) surrounds both glyphs; each glyph
        // has black (normal) or grey (disabled) drawing, and they differ.
        const TColor back = b.GetCanvas()->GetPixels(0, 19);
        int normalDark = 0, disabledGrey = 0, normalBack = 0, disabledBack = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const TColor n = b.GetCanvas()->GetPixels(x, y), d = b.GetCanvas()->GetPixels(x + 20, y);
                normalDark += n == clBlack;
                disabledGrey += d == clGray;
                normalBack += n == back;
                disabledBack += d == back;
            }
        // More than 20 drawing pixels in each glyph, and more than 200 of its 400 pixels in the
        // background colour.
        EXPECT_GT(normalDark, 20);
        EXPECT_GT(disabledGrey, 20);
        EXPECT_EQ(b.GetCanvas()->GetPixels(20, 19), back);
        EXPECT_GT(normalBack, 200);
        EXPECT_GT(disabledBack, 200);
    }
}

TEST(GeoAtlasResources, CursorsAreThirtyTwoPixelsWithTheirHotSpots) {
    struct {
        const char* Name;
        int HotX, HotY;
    } const cursors[] = {{"CURZOOM", 6, 6}, {"CURHAND", 0, 0}};
    for (const auto& c : cursors) {
        SCOPED_TRACE(c.Name);
        TCursorImage img;
        ASSERT_TRUE(GetCursorImage(LoadCursor(c.Name), img));
        EXPECT_EQ(img.HotX, c.HotX);
        EXPECT_EQ(img.HotY, c.HotY);
        ASSERT_NE(img.Image, nullptr);
        EXPECT_EQ(img.Image->GetWidth(), 32);
        EXPECT_EQ(img.Image->GetHeight(), 32);
        EXPECT_EQ(img.Image->GetPixelFormat(), pf1bit);
    }
    // The magnifier's hot spot is the centre of its lens: black ring pixels at the same distance
    // on all four sides.
    TCursorImage zoom;
    ASSERT_TRUE(GetCursorImage(LoadCursor("CURZOOM"), zoom));
    TBitmap img;
    img.Assign(zoom.Image);
    // These four pixels lie 6 to the left, right, above and below the hot spot (6, 6).
    for (const TPoint p : {TPoint{0, 6}, TPoint{12, 6}, TPoint{6, 0}, TPoint{6, 12}})
        EXPECT_EQ(img.GetCanvas()->GetPixels(p.x, p.y), clBlack) << p.x << "," << p.y;
}
