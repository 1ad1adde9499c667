// TScrollBar: range rules, mouse on arrows, page areas and thumb in both orientations with
// auto-repeat, keys, OnScroll/OnChange order, and the picture.
#include "UiTestSupport.h"

#include <qyx/platform/Bevel.h>
#include <qyx/platform/ScrollBar.h>

using namespace qyx;
using namespace qyx::test;

namespace {

class ScrollBarTest : public UiTest {
protected:
    void SetUp() override {
        form = ShownForm(300, 300);
        bar = new TScrollBar(form.get());
        bar->SetParent(form.get());
        bar->SetBounds(10, 10, 121, 17);
        bar->OnScroll = [this](TObject*, TScrollCode Code, int& Pos) {
            codes.push_back(Code);
            positions.push_back(Pos);
        };
        bar->OnChange = [this](TObject*) { ++changes; };
        Driver.ProcessMessages();
    }
    /// A point on the bar at Along pixels from its start, in the middle of its thickness.
    TPoint At(int Along) const {
        return bar->GetKind() == sbHorizontal ? TPoint{Along, bar->GetHeight() / 2}
                                              : TPoint{bar->GetWidth() / 2, Along};
    }
    void Clear() {
        codes.clear();
        positions.clear();
        changes = 0;
    }
    std::unique_ptr<TForm> form;
    TScrollBar* bar = nullptr;
    std::vector<TScrollCode> codes;
    std::vector<int> positions;
    int changes = 0;
};

} // namespace

TEST_F(ScrollBarTest, RangeRulesClampAndCodeChangesFireOnlyOnChange) {
    const struct {
        int Pos, Min, Max, Page;
        int WantPos, WantMax, WantPage, WantMaxPos;
    } cases[] = {
        {50, 0, 100, 0, 50, 100, 0, 100},
        {500, 0, 100, 0, 100, 100, 0, 100},
        {-5, 0, 100, 0, 0, 100, 0, 100},
        {100, 0, 100, 10, 91, 100, 10, 91},   // a page fits exactly before Max
        {5, 10, 3, 0, 10, 10, 0, 10},         // Max below Min is raised to Min
        {0, 0, 9, 50, 0, 9, 10, 0},           // the page is at most the whole range
        {INT32_MAX, INT32_MIN, INT32_MAX, 0, INT32_MAX, INT32_MAX, 0, INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Pos) + " " + std::to_string(c.Min) + ".." + std::to_string(c.Max));
        bar->SetParams(0, 0, 100);
        bar->SetPageSize(c.Page);
        bar->SetParams(c.Pos, c.Min, c.Max);
        EXPECT_EQ(bar->GetPosition(), c.WantPos);
        EXPECT_EQ(bar->GetMax(), c.WantMax);
        EXPECT_EQ(bar->GetPageSize(), c.WantPage);
        EXPECT_EQ(bar->GetMaxPosition(), c.WantMaxPos);
        bar->SetPageSize(0);
    }
    bar->SetParams(0, 0, 100);
    Clear();
    bar->SetPosition(30);
    bar->SetPosition(30);
    bar->SetMax(20); // the position follows the range down
    EXPECT_EQ(bar->GetPosition(), 20);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(codes.empty()); // code never fires OnScroll
}

TEST_F(ScrollBarTest, ArrowsAndPageAreasInBothOrientations) {
    for (TScrollBarKind kind : {sbHorizontal, sbVertical}) {
        SCOPED_TRACE(kind);
        bar->SetKind(kind);
        EXPECT_EQ(kind == sbHorizontal ? bar->GetWidth() : bar->GetHeight(), 121); // sizes swap
        bar->SetParams(50, 0, 100);
        bar->SetLargeChange(10);
        Driver.ProcessMessages();
        Clear();
        // 121 long: arrows of 17 at both ends, the track 87, a square thumb with 70 pixels to move.
        EXPECT_EQ(bar->HitTest(At(5)), spLineUp);
        EXPECT_EQ(bar->HitTest(At(115)), spLineDown);
        EXPECT_EQ(bar->PartRect(spThumb), kind == sbHorizontal ? Bounds(52, 0, 17, 17) : Bounds(0, 52, 17, 17));
        const struct {
            int Along;
            TScrollCode Code;
            int Pos;
        } clicks[] = {{5, scLineUp, 49}, {115, scLineDown, 50}, {20, scPageUp, 40}, {100, scPageDown, 50}};
        for (const auto& c : clicks) {
            Clear();
            Driver.Click(bar, At(c.Along).x, At(c.Along).y);
            EXPECT_EQ(codes, (std::vector<TScrollCode>{c.Code, scEndScroll}));
            EXPECT_EQ(bar->GetPosition(), c.Pos);
            EXPECT_EQ(changes, 1);
        }
    }
}

TEST_F(ScrollBarTest, HeldArrowRepeatsAndHeldPageStopsAtThePointer) {
    bar->SetLargeChange(10);
    Driver.MouseDown(bar, At(115).x, At(115).y);
    EXPECT_EQ(bar->GetPosition(), 1);
    Driver.AdvanceTime(399);
    EXPECT_EQ(bar->GetPosition(), 1);
    Driver.AdvanceTime(1);             // 400 ms: the first repeat
    Driver.AdvanceTime(200);           // then every 50 ms
    EXPECT_EQ(bar->GetPosition(), 6);
    Driver.MouseMove(bar, At(60).x, At(60).y); // off the arrow: pauses
    Driver.AdvanceTime(200);
    EXPECT_EQ(bar->GetPosition(), 6);
    Driver.MouseMove(bar, At(116).x, At(116).y);
    Driver.AdvanceTime(50);
    EXPECT_EQ(bar->GetPosition(), 7);
    Driver.MouseUp(bar, At(116).x, At(116).y);
    Driver.AdvanceTime(1000);
    EXPECT_EQ(bar->GetPosition(), 7);

    // Holding the page area at 80: pages until the thumb covers the pointer, then stops.
    bar->SetPosition(0);
    Clear();
    Driver.MouseDown(bar, At(80).x, At(80).y);
    Driver.AdvanceTime(2000);
    EXPECT_TRUE(bar->PartRect(spThumb).Contains(At(80)));
    const int stopped = bar->GetPosition();
    EXPECT_EQ(stopped, 70);
    Driver.MouseUp(bar, At(80).x, At(80).y);
    EXPECT_EQ(codes.back(), scEndScroll);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), scPageDown), 7);
}

TEST_F(ScrollBarTest, ThumbDragTracksThePointerInBothOrientations) {
    for (TScrollBarKind kind : {sbHorizontal, sbVertical}) {
        SCOPED_TRACE(kind);
        bar->SetKind(kind);
        bar->SetParams(0, 0, 100);
        Driver.ProcessMessages();
        Clear();
        // Thumb at 17..34; grab it at 20 (3 into it) and move by 35 pixels: half of the 70 free.
        Driver.MouseDown(bar, At(20).x, At(20).y);
        Driver.MouseMove(bar, At(55).x, At(55).y);
        EXPECT_EQ(bar->GetPosition(), 50);
        Driver.MouseMove(bar, At(500).x, At(500).y); // far past the end: clamped
        EXPECT_EQ(bar->GetPosition(), 100);
        Driver.MouseMove(bar, At(20 + 7).x, At(20 + 7).y);
        EXPECT_EQ(bar->GetPosition(), 10);
        Driver.MouseUp(bar, At(27).x, At(27).y);
        EXPECT_EQ(codes, (std::vector<TScrollCode>{scTrack, scTrack, scTrack, scPosition, scEndScroll}));
        EXPECT_EQ(positions, (std::vector<int>{50, 100, 10, 10, 10}));
        EXPECT_EQ(changes, 3);
    }
}

TEST_F(ScrollBarTest, OnScrollMayChangeThePositionAndHugeRangesDoNotOverflow) {
    bar->OnScroll = [](TObject*, TScrollCode Code, int& Pos) {
        if (Code == scLineDown) Pos = 42;
    };
    Driver.Click(bar, 115, 8);
    EXPECT_EQ(bar->GetPosition(), 42);

    bar->SetParams(0, INT32_MIN, INT32_MAX);
    bar->SetPageSize(INT32_MAX);
    bar->SetSmallChange(INT32_MAX);
    Driver.Click(bar, 115, 8);
    Driver.Click(bar, 115, 8);
    EXPECT_EQ(bar->GetPosition(), bar->GetMaxPosition());
    Driver.MouseDown(bar, bar->PartRect(spThumb).Left + 1, 8);
    Driver.MouseMove(bar, 0, 8);
    Driver.MouseUp(bar, 0, 8);
    EXPECT_EQ(bar->GetPosition(), INT32_MIN);
}

TEST_F(ScrollBarTest, KeysScrollWhenFocusedAndArrowsStayWithTheBar) {
    bar->SetPageSize(20);
    bar->SetLargeChange(20);
    bar->SetFocus();
    const struct {
        uint16_t Key;
        TScrollCode Code;
        int Pos;
    } keys[] = {{VK_RIGHT, scLineDown, 1}, {VK_DOWN, scLineDown, 2}, {VK_NEXT, scPageDown, 22},
                {VK_LEFT, scLineUp, 21},   {VK_END, scBottom, 81},   {VK_PRIOR, scPageUp, 61},
                {VK_UP, scLineUp, 60},     {VK_HOME, scTop, 0}};
    for (const auto& k : keys) {
        Clear();
        Driver.PressKey(k.Key);
        EXPECT_EQ(codes, (std::vector<TScrollCode>{k.Code, scEndScroll})) << k.Key;
        EXPECT_EQ(bar->GetPosition(), k.Pos) << k.Key;
    }
    EXPECT_TRUE(bar->Focused());
}

TEST_F(ScrollBarTest, PictureShowsRaisedArrowsThumbAndDitheredTrack) {
    bar->SetParams(0, 0, 100);
    Driver.ProcessMessages();
    const TColor hi = ColorToRGB(clBtnHighlight), face = ColorToRGB(clBtnFace);
    // Left arrow: highlight outer top-left, dark shadow outer bottom-right; black arrow in the middle.
    EXPECT_EQ(Driver.Pixel(bar, 0, 0), hi);
    EXPECT_EQ(Driver.Pixel(bar, 16, 16), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(Driver.Pixel(bar, 15, 15), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Driver.Pixel(bar, 7, 8), clBlack);
    // Thumb at 17..33, raised, then the track's checkerboard.
    EXPECT_EQ(Driver.Pixel(bar, 17, 0), hi);
    EXPECT_EQ(Driver.Pixel(bar, 25, 8), face);
    EXPECT_EQ(Driver.Pixel(bar, 40, 0), hi);
    EXPECT_EQ(Driver.Pixel(bar, 41, 0), face);
    // Held arrow: flat with a shadow frame, the arrow one pixel lower right.
    Driver.MouseDown(bar, 115, 8);
    EXPECT_EQ(Driver.Pixel(bar, 104, 0), ColorToRGB(clBtnShadow));
    Driver.MouseUp(bar, 115, 8);
    EXPECT_EQ(Driver.Pixel(bar, 104, 0), hi);
    // Disabled: no thumb, embossed arrows.
    bar->SetEnabled(false);
    Driver.ProcessMessages();
    EXPECT_TRUE(bar->PartRect(spThumb).IsEmpty());
    EXPECT_EQ(Driver.Pixel(bar, 7, 8), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Driver.Pixel(bar, 25, 0), face); // track only
}
