// The atlas control in a real window with real X input: a map picked in the real drop-down list,
// the tools switched by their buttons, and maps changed by clicks with the zoom tool. The maps are
// the example's: the world, Europe and central Europe cut from the satellite picture of the earth.
#include "QtTestSupport.h"

#define QYX_CARTO_ATLAS_NO_MAIN
#include "../../../examples/carto_atlas.cpp"

#include <qyx/QYX_geoatlas.h>
#include <qyx/platform/Buttons.h>
#include <qyx/platform/ComboBox.h>
#include <qyx/platform/Screen.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

using namespace qyx;
using namespace qyxtest;

namespace {

QWidget* OpenPopup() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowFlags() & Qt::Popup) == Qt::Popup) return w;
    return nullptr;
}

class QtGeoAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        QYX_REQUIRE_DISPLAY();
        Dir = (std::filesystem::temp_directory_path() / ("qyx_qt_atlas_" + std::to_string(getpid()))).string();
        const std::vector<std::string> files = atlasdemo::WriteAtlas(Dir);
        if (files.empty()) GTEST_SKIP() << atlasdemo::EarthPicture << " is not installed";
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsSingle);
        Form->SetCaption("Atlas");
        Form->SetBounds(40, 40, 640, 480);
        Atlas = new TGeoAtlas(Form.get());
        Atlas->SetParent(Form.get());
        Atlas->SetBounds(0, 0, 620, 460);
        for (const std::string& f : files) ASSERT_TRUE(Atlas->RegisterMap(f));
        ASSERT_TRUE(Atlas->SelectMap(1));
        Window = ShowFocused(Form.get());
        ASSERT_NE(Window, nullptr);
    }
    void TearDown() override {
        Form.reset();
        if (HaveDisplay()) Application()->ProcessMessages();
        std::error_code ec;
        if (!Dir.empty()) std::filesystem::remove_all(Dir, ec);
    }

    /// Clicks with an X button at a window position.
    bool ClickAt(TPoint P, int XButton) {
        return XDoTool("mousemove --sync --window " + WindowId(Window) + " " + std::to_string(P.x) + " " +
                       std::to_string(P.y) + " click " + std::to_string(XButton));
    }
    /// The window position where the map shows a place.
    TPoint Place(double Lat, double Long) const {
        TGeoMap* map = Atlas->GetGeoMap();
        int x = 0, y = 0;
        EXPECT_TRUE(map->CalcPixelCoords(Lat, Long, x, y));
        const TPoint p = map->MapImageToControl({x, y});
        return {p.x + map->GetLeft() + Atlas->GetLeft(), p.y + map->GetTop() + Atlas->GetTop()};
    }
    std::string ShownCaption() const { return Atlas->GetGeoMap()->GetCalibData().Caption; }

    std::string Dir;
    std::unique_ptr<TForm> Form;
    TGeoAtlas* Atlas = nullptr;
    QWidget* Window = nullptr;
};

} // namespace

TEST_F(QtGeoAtlasTest, AMapIsPickedInTheRealDropDownList) {
    int changes = 0;
    Atlas->OnCBoxMapsChange = [&](TObject*) { ++changes; };
    TComboBox* list = Atlas->GetCBoxMaps();
    ASSERT_TRUE(ClickAt({68 + 150, 5 + 8}, 1));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return list->GetDroppedDown() && OpenPopup() != nullptr; }));
    QWidget* popup = OpenPopup();
    ASSERT_TRUE(WaitExposed(popup));
    const int y = 1 + 2 * list->GetItemHeight() + list->GetItemHeight() / 2; // third line
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + WindowId(popup) + " 60 " + std::to_string(y) + " click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return !list->GetDroppedDown(); }));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Atlas->GetCurrentMap(), 3);
    EXPECT_EQ(ShownCaption(), "Central Europe and the Alps");
}

TEST_F(QtGeoAtlasTest, TheZoomToolChangesMapsByClicksAndThePointerToolPans) {
    ASSERT_TRUE(ClickAt({32 + 13, 3 + 13}, 1));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Atlas->GetZoomBut()->GetDown(); }));
    EXPECT_FALSE(Atlas->GetGeoMap()->GetAllowPan());
    // The zoom cursor over the map (a move to the very place clicked next would not be one).
    const TPoint paris = Place(48.86, 2.35);
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + WindowId(Window) + " " + std::to_string(paris.x - 20) +
                        " " + std::to_string(paris.y)));
    EXPECT_TRUE(RunLayerLoopUntil([] { return Screen()->GetShownCursor() == crAtlasZoom; }));

    ASSERT_TRUE(ClickAt(paris, 1));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Atlas->GetCurrentMap() == 2; })) << ShownCaption();
    EXPECT_EQ(ShownCaption(), "Europe");
    ASSERT_TRUE(ClickAt(Place(47.37, 8.54), 1)); // Zurich
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Atlas->GetCurrentMap() == 3; })) << ShownCaption();
    ASSERT_TRUE(ClickAt(Place(47.37, 8.54), 3)); // right button: coarser
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Atlas->GetCurrentMap() == 2; })) << ShownCaption();
    ASSERT_TRUE(ClickAt(Place(47.37, 8.54), 3));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Atlas->GetCurrentMap() == 1; })) << ShownCaption();

    // The pointer tool: panning again, clicks change no map.
    ASSERT_TRUE(ClickAt({3 + 13, 3 + 13}, 1));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Atlas->GetPointerBut()->GetDown(); }));
    EXPECT_TRUE(Atlas->GetGeoMap()->GetAllowPan());
    EXPECT_EQ(Atlas->GetCursor(), crHandPoint);
    ASSERT_TRUE(ClickAt(Place(48.86, 2.35), 1));
    RunLayerLoopUntil([] { return false; }, 300);
    EXPECT_EQ(Atlas->GetCurrentMap(), 1);
}
