// TGeoMap and the mouse: panning, zooming by window and by dragging, the rubber band, the order of
// the events, the zoom history after mouse pans, and the rectangle query MouseBox ended by the
// mouse, by MouseBoxAbort and by a timer.
#include <string>
#include <vector>

#include <qyx/platform/Timers.h>

#include "GeoMapTestUtil.h"

using namespace qyx;
using namespace geomaptest;

namespace {

class GeoMapMouse : public GeoMapFixture {
protected:
    void SetUp() override {
        GeoMapFixture::SetUp();
        map->SetMapBitMap(BlockMap(400, 200).get());
        map->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("down"); };
        map->OnMouseMove = [this](TObject*, TShiftState, int, int) { log.push_back("move"); };
        map->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
        map->OnZoomPan = [this](TObject*) { log.push_back("zoompan"); };
        map->OnBeginRubberBand = [this](TObject*, TPoint P) { log.push_back("begin " + Str(P)); };
        map->OnContinueRubberBand = [this](TObject*, TPoint P) { log.push_back("continue " + Str(P)); };
        map->OnEndRubberBand = [this](TObject*, TPoint P) { log.push_back("end " + Str(P)); };
    }
    static std::string Str(TPoint P) { return std::to_string(P.x) + "," + std::to_string(P.y); }
    std::string Log() {
        std::string s;
        for (auto& e : log) s += (s.empty() ? "" : " | ") + e;
        log.clear();
        return s;
    }
    std::vector<std::string> log;
};

} // namespace

TEST_F(GeoMapMouse, DraggingPansInTheAllowedDirections) {
    map->SetTopLeft({100, 50});
    struct {
        TMouseActMode Mode;
        TPoint Expected;
    } cases[] = {{maPan, {130, 70}}, {maPanHoriz, {130, 50}}, {maPanVert, {100, 70}}, {maNone, {100, 50}}};
    map->SetConfinePanToMapImage(false); // at 0.5 the whole map fits the control
    for (auto& c : cases) {
        SCOPED_TRACE(int(c.Mode));
        map->SetTopLeft({100, 50});
        map->SetMagnification(0.5);
        map->SetMouseAction(c.Mode);
        Driver.MouseDown(map, 100, 50);
        Driver.MouseMove(map, 100, 50); // the first move with the button starts the drag
        Driver.MouseMove(map, 85, 40);
        Driver.MouseUp(map, 85, 40);
        EXPECT_EQ(map->GetTopLeft(), c.Expected);
    }
    EXPECT_FALSE(map->GetAllowPan());
    map->SetAllowPan(true);
    EXPECT_EQ(map->GetMouseAction(), maPan);
}

TEST_F(GeoMapMouse, PanningFiresTheEventsInOrderAndStoresTheViewOnRelease) {
    map->SetMagnification(1);
    map->ClearZoomHistory();
    Driver.MouseDown(map, 100, 50);
    EXPECT_EQ(Log(), "down");
    Driver.MouseMove(map, 100, 50);
    Driver.MouseMove(map, 90, 45);
    EXPECT_EQ(Log(), "move | zoompan | move");
    Driver.MouseUp(map, 90, 45);
    EXPECT_EQ(Log(), "up");
    EXPECT_EQ(map->GetTopLeft(), (TPoint{10, 5}));
    // The release stored the view; the one before is the view from ClearZoomHistory.
    map->SetTopLeft({0, 0});
    map->ZoomHistory(0);
    EXPECT_EQ(map->GetTopLeft(), (TPoint{10, 5}));
    map->ZoomHistory(-1);
    EXPECT_EQ(map->GetTopLeft(), (TPoint{0, 0}));
    // Confinement: the map cannot be dragged beyond its edges unless allowed.
    Driver.MouseDown(map, 10, 10);
    Driver.MouseMove(map, 10, 10);
    Driver.MouseMove(map, 190, 90);
    Driver.MouseUp(map, 190, 90);
    EXPECT_EQ(map->GetTopLeft(), (TPoint{0, 0}));
    map->SetConfinePanToMapImage(false);
    Driver.MouseDown(map, 10, 10);
    Driver.MouseMove(map, 10, 10);
    Driver.MouseMove(map, 30, 20);
    Driver.MouseUp(map, 30, 20);
    EXPECT_EQ(map->GetTopLeft(), (TPoint{-20, -10}));
    EXPECT_EQ(Px(10, 5), 0xC6C6C6); // left of the map: the silver background in 15 bits
}

TEST_F(GeoMapMouse, AZoomWindowShowsTheMarkedPartAndAThinOneChangesNothing) {
    map->SetMouseAction(maZoomWind);
    const TColor before = Px(70, 20);
    Driver.MouseDown(map, 20, 20);
    EXPECT_EQ(map->GetZoomState(), zsDrawWin);
    Driver.MouseMove(map, 120, 70);
    // The window is XOR-drawn in white on the screen.
    EXPECT_EQ(Px(70, 20), before ^ 0xFFFFFF);
    Driver.MouseUp(map, 120, 70);
    EXPECT_EQ(Log(), "down | move | up | zoompan");
    EXPECT_EQ(map->GetZoomState(), zsNormal);
    EXPECT_DOUBLE_EQ(map->GetMagnification(), 2);
    EXPECT_EQ(map->GetTopLeft(), (TPoint{20, 20}));
    // A horizontal line: nothing changes, and the feedback is gone.
    Driver.MouseDown(map, 20, 40);
    Driver.MouseMove(map, 150, 40);
    Driver.MouseUp(map, 150, 40);
    EXPECT_DOUBLE_EQ(map->GetMagnification(), 2);
    EXPECT_EQ(map->GetTopLeft(), (TPoint{20, 20}));
    EXPECT_EQ(Px(80, 40), BlockColor(20 + 40, 20 + 20));
    // The right button cancels.
    Driver.MouseDown(map, 20, 20);
    Driver.MouseMove(map, 100, 80);
    Driver.MouseUp(map, 100, 80, mbRight);
    EXPECT_EQ(map->GetZoomState(), zsNormal);
    EXPECT_DOUBLE_EQ(map->GetMagnification(), 2);
}

TEST_F(GeoMapMouse, DraggingUpEnlargesAroundTheCentre) {
    map->SetMouseAction(maZoomDrag);
    map->SetTopLeft({100, 50}); // the centre is map pixel (200, 100)
    Driver.MouseDown(map, 100, 80);
    Driver.MouseMove(map, 100, 80);
    Driver.MouseMove(map, 100, 30); // factor 1 + 50 / 100
    EXPECT_DOUBLE_EQ(map->GetMagnification(), 1.5);
    EXPECT_EQ(map->GetTopLeft(), (TPoint{200 - 67, 100 - 33}));
    Driver.MouseMove(map, 100, 100); // factor 1 - 20 / 100, applied to the new magnification
    EXPECT_DOUBLE_EQ(map->GetMagnification(), 1.2);
    // A drag far down would turn the magnification negative; it is kept instead.
    Driver.MouseMove(map, 100, 100);
    Driver.MouseUp(map, 100, 100);
    Driver.MouseDown(map, 100, 0);
    Driver.MouseMove(map, 100, 0);
    Driver.MouseMove(map, 100, 100);
    Driver.MouseMove(map, 100, 100);
    EXPECT_GT(map->GetMagnification(), 0);
    Driver.MouseUp(map, 100, 100);
    EXPECT_EQ(Log().find("zoompan") != std::string::npos, true);
}

TEST_F(GeoMapMouse, TheRubberBandBeginsContinuesAndEnds) {
    map->SetMouseAction(maRubberBand);
    Driver.MouseDown(map, 10, 10);
    Driver.MouseUp(map, 10, 10);
    EXPECT_EQ(Log(), "begin 10,10 | down | up");
    EXPECT_TRUE(map->GetRubberBandActive());
    const TColor before = Px(50, 10);
    Driver.MouseMove(map, 90, 10);
    EXPECT_EQ(Px(50, 10), before ^ 0xFFFFFF);
    Driver.MouseDown(map, 90, 10, mbLeft, TShiftState{ssCtrl});
    Driver.MouseUp(map, 90, 10, mbLeft, TShiftState{ssCtrl});
    EXPECT_EQ(Log(), "move | continue 90,10 | down | up");
    Driver.MouseMove(map, 90, 60);
    Driver.MouseDown(map, 90, 60);
    EXPECT_FALSE(map->GetRubberBandActive());
    EXPECT_EQ(Log(), "move | end 90,60 | down");
    EXPECT_EQ(Px(90, 30), BlockColor(90, 30)); // the line is erased
}

TEST_F(GeoMapMouse, MouseBoxReturnsTheOrderedRectangleDrawnWithTheMouse) {
    Driver.PostMouseDown(map, 150, 80);
    Driver.PostMouseMove(map, 40, 300); // clamped to the control while drawing
    Driver.PostMouseUp(map, 30, 20);
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    EXPECT_TRUE(map->MouseBox(x1, y1, x2, y2));
    EXPECT_EQ(x1, 30);
    EXPECT_EQ(y1, 20);
    EXPECT_EQ(x2, 150);
    EXPECT_EQ(y2, 80);
    EXPECT_EQ(map->GetMouseBoxState(), msNormal);
    EXPECT_EQ(map->GetMouseAction(), maPan); // restored
    EXPECT_EQ(map->GetTopLeft(), (TPoint{0, 0})); // no pan meanwhile
    EXPECT_EQ(Px(100, 80), BlockColor(100, 80));  // the feedback is erased
}

TEST_F(GeoMapMouse, MouseBoxIsCancelledByTheRightButtonAnAbortOrATimer) {
    int x1 = 1, y1 = 2, x2 = 3, y2 = 4;
    auto Unchanged = [&] { return x1 == 1 && y1 == 2 && x2 == 3 && y2 == 4; };

    Driver.PostMouseDown(map, 50, 50, mbRight);
    EXPECT_FALSE(map->MouseBox(x1, y1, x2, y2));
    EXPECT_TRUE(Unchanged());
    Driver.PostMouseUp(map, 50, 50, mbRight);
    Driver.ProcessMessages();

    map->OnMouseMove = [this](TObject*, TShiftState, int, int) { map->MouseBoxAbort(); };
    Driver.PostMouseDown(map, 50, 50);
    Driver.PostMouseMove(map, 80, 70);
    EXPECT_FALSE(map->MouseBox(x1, y1, x2, y2));
    EXPECT_TRUE(Unchanged());
    EXPECT_EQ(Px(65, 50), BlockColor(65, 50)); // the aborted rectangle is erased
    Driver.PostMouseUp(map, 80, 70);
    Driver.ProcessMessages();
    map->OnMouseMove = nullptr;

    TTimer timer(nullptr);
    timer.SetInterval(500);
    timer.OnTimer = [this](TObject*) { map->MouseBoxAbort(); };
    const uint64_t start = Driver.Now();
    EXPECT_FALSE(map->MouseBox(x1, y1, x2, y2));
    EXPECT_TRUE(Unchanged());
    EXPECT_EQ(Driver.Now() - start, 500u);
    EXPECT_EQ(map->GetMouseAction(), maPan);
}
