// The map control in a real window with real X input: panning by dragging, zooming to a window
// drawn with the mouse, and a rectangle drawn for MouseBox while its nested loop waits.
#include "QtTestSupport.h"

#include <qyx/QYX_geomap.h>
#include <qyx/platform/Timers.h>

#include <QWidget>

#include <memory>
#include <string>

using namespace qyx;
using namespace qyxtest;

namespace {

class QtGeoMapTest : public TFormTest {
protected:
    void SetUp() override {
        TFormTest::SetUp();
        if (Window != nullptr) Wid = WindowId(Window);
    }
    void AddControls() override {
        Form->SetCaption("Map window");
        Form->SetBounds(60, 60, 320, 220);
        Map = new TGeoMap(Form.get());
        Map->SetParent(Form.get());
        Map->SetBounds(0, 0, 300, 200);
        TBitmap picture(600, 400, pf24bit);
        for (int y = 0; y < 400; y += 20)
            for (int x = 0; x < 600; x += 20) {
                picture.GetCanvas()->GetBrush()->SetColor(((x + y) / 20) % 2 ? clNavy : clYellow);
                picture.GetCanvas()->FillRect(TRect{x, y, x + 20, y + 20});
            }
        Map->SetMapBitMap(&picture);
        Map->OnMouseMove = [this](TObject*, TShiftState, int, int) { ++Moves; };
        Map->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { ++Ups; };
    }
    std::string At(int X, int Y) const { return "mousemove --sync --window " + Wid + " " + std::to_string(X) + " " + std::to_string(Y); }

    TGeoMap* Map = nullptr;
    std::string Wid;
    int Moves = 0, Ups = 0;
};

} // namespace

TEST_F(QtGeoMapTest, DraggingPansTheMap) {
    ASSERT_TRUE(XDoTool(At(200, 150) + " mousedown 1"));
    ASSERT_TRUE(XDoTool(At(195, 148)));
    // The first move with the button held marks where the drag starts.
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Moves >= 1; }));
    const int before = Moves;
    ASSERT_TRUE(XDoTool(At(150, 120)));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Moves > before; }));
    ASSERT_TRUE(XDoTool("mouseup 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Ups == 1; }));
    EXPECT_EQ(Map->GetTopLeft(), (TPoint{45, 28}));
    EXPECT_EQ(Map->GetZoomStackEntry(0).x, 45); // the view is stored on release
}

TEST_F(QtGeoMapTest, AWindowDrawnWithTheMouseIsZoomedTo) {
    Map->SetMouseAction(maZoomWind);
    int zooms = 0;
    Map->OnZoomPan = [&](TObject*) { ++zooms; };
    ASSERT_TRUE(XDoTool(At(50, 40) + " mousedown 1"));
    ASSERT_TRUE(XDoTool(At(100, 90)));
    ASSERT_TRUE(XDoTool(At(150, 140) + " mouseup 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return zooms == 1; }));
    EXPECT_DOUBLE_EQ(Map->GetMagnification(), 2); // 100 x 100 map pixels into 300 x 200
    EXPECT_EQ(Map->GetTopLeft(), (TPoint{25, 40}));
    EXPECT_EQ(Map->GetZoomState(), zsNormal);
}

TEST_F(QtGeoMapTest, MouseBoxTakesTheRectangleDrawnWhileItWaits) {
    // The input comes from a separate xdotool run while MouseBox's loop waits; a timer ends the
    // wait should the input never arrive.
    TTimer guard(nullptr);
    guard.SetInterval(15000);
    guard.OnTimer = [&](TObject*) { Map->MouseBoxAbort(); };
    ASSERT_TRUE(XDoTool("sleep 0.3 " + At(220, 160) + " mousedown 1 sleep 0.1 " + At(120, 100) + " sleep 0.1 " +
                        At(40, 30) + " sleep 0.1 mouseup 1 &"));
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(Map->MouseBox(x1, y1, x2, y2));
    EXPECT_EQ(x1, 40);
    EXPECT_EQ(y1, 30);
    EXPECT_EQ(x2, 220);
    EXPECT_EQ(y2, 160);
    EXPECT_EQ(Map->GetTopLeft(), (TPoint{0, 0})); // no pan while the box was drawn
    EXPECT_EQ(Map->GetMouseAction(), maPan);
}
