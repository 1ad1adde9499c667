// A draw grid in a real Qt window on the test's X server, driven with real X input (xdotool): the
// wheel and the scroll bar scroll it, dragging a header edge sizes a column, typed text is edited in
// place and stored, and the keyboard moves the current cell while keeping it in view.
#include "QtTestSupport.h"

#include <qyx/platform/Grids.h>

#include <QApplication>
#include <QWidget>

#include <map>
#include <memory>

using namespace qyx;
using namespace qyxtest;

namespace {

class QtGridTest : public TFormTest {
protected:
    void SetUp() override {
        TFormTest::SetUp();
        if (Window != nullptr) Wid = WindowId(Window);
    }
    void AddControls() override {
        Form->SetCaption("Grid form");
        Form->SetBounds(40, 40, 360, 260);
        Grid = new TDrawGrid(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetBounds(10, 10, 300, 200);
        Grid->SetRowCount(200);
        Grid->SetColCount(12);
        Grid->SetOptions(Grid->GetOptions() + TGridOptions{goColSizing, goEditing, goThumbTracking});
        Grid->OnGetEditText = [this](TObject*, int C, int R, std::string& V) { V = Texts[{C, R}]; };
        Grid->OnSetEditText = [this](TObject*, int C, int R, const std::string& V) { Texts[{C, R}] = V; };
    }
    /// xdotool position (window client coordinates) of a grid client point.
    std::string At(int X, int Y) const { return std::to_string(10 + X) + " " + std::to_string(10 + Y); }

    TDrawGrid* Grid = nullptr;
    std::string Wid;
    std::map<std::pair<int, int>, std::string> Texts;
};

} // namespace

TEST_F(QtGridTest, WheelAndScrollBarScroll) {
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + Wid + " " + At(100, 80) + " click 5"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Grid->GetTopRow() == 4; }));
    ASSERT_TRUE(XDoTool("click 4"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Grid->GetTopRow() == 1; }));
    // The vertical bar's down arrow, then a drag of its thumb to the bottom.
    const TRect area = Grid->GetCellArea();
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + Wid + " " + At(area.Right + 8, area.Bottom - 6) + " click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Grid->GetTopRow() == 2; }));
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + Wid + " " + At(area.Right + 8, 22) + " mousedown 1"));
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + Wid + " " + At(area.Right + 8, area.Bottom + 30)));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Grid->GetTopRow() == 200 - Grid->GetVisibleRowCount(); }));
    ASSERT_TRUE(XDoTool("mouseup 1"));
    EXPECT_EQ(Grid->GetRow(), 1); // scrolling leaves the current cell
}

TEST_F(QtGridTest, DraggingAHeaderEdgeSizesTheColumn) {
    // Column 1's right edge: 65 + 64 = 129.
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + Wid + " " + At(129, 10) + " mousedown 1"));
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + Wid + " " + At(160, 12)));
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + Wid + " " + At(179, 12) + " mouseup 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Grid->GetColWidths(1) == 114; }));
    EXPECT_EQ(Grid->CellRect(2, 1).Left, 65 + 115);
}

TEST_F(QtGridTest, TypedTextIsEditedInPlaceAndTheKeyboardKeepsTheCellInView) {
    // A click on the current cell opens the editor.
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + Wid + " " + At(90, 35) + " click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Grid->GetEditorMode() && Grid->GetCol() == 1 && Grid->GetRow() == 1; }));
    ASSERT_TRUE(XDoTool("type --delay 40 '3.25'"));
    ASSERT_TRUE(RunLayerLoopUntil([&] {
        return Grid->GetEditorMode() && Grid->GetInplaceEditor()->GetText() == "3.25";
    }));
    ASSERT_TRUE(XDoTool("key --delay 40 Return"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return !Grid->GetEditorMode(); }));
    EXPECT_EQ((Texts[{1, 1}]), "3.25");
    // Down thirty times: the current cell moves and the rows scroll with it.
    ASSERT_TRUE(XDoTool("key --delay 20 --repeat 30 Down"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Grid->GetRow() == 31; }));
    EXPECT_FALSE(Grid->CellRect(1, 31).IsEmpty());
    EXPECT_LE(Grid->CellRect(1, 31).Bottom, Grid->GetCellArea().Bottom);
    EXPECT_GT(Grid->GetTopRow(), 20);
    ASSERT_TRUE(XDoTool("key --delay 40 ctrl+End"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Grid->GetRow() == 199 && Grid->GetCol() == 11; }));
    EXPECT_FALSE(Grid->CellRect(11, 199).IsEmpty());
}
