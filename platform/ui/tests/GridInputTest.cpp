// The grid's keyboard, mouse, wheel, scroll bars, column sizing and in-place editor, driven through the
// test driver, and the order in which overrides, the grid's own handling and events run.
#include "UiTestSupport.h"

#include <qyx/platform/Grids.h>

#include <algorithm>
#include <map>

using namespace qyx;
using namespace qyx::test;

namespace {

/// A grid that logs its overrides and can skip the grid's own mouse-up handling, as a derived list
/// view does when its selection lies outside the data.
class TLogGrid : public TDrawGrid {
public:
    using TDrawGrid::TDrawGrid;
    TLog Log;
    bool RunGridMouseUp = true;
    bool AutoAdvance = false;
    std::map<std::pair<int, int>, std::string> Texts;

protected:
    void MouseDown(TMouseButton B, TShiftState S, int X, int Y) override {
        Log.push_back("MouseDown");
        TDrawGrid::MouseDown(B, S, X, Y);
        Log.push_back("MouseDown:cell " + std::to_string(GetCol()) + "," + std::to_string(GetRow()));
    }
    void MouseUp(TMouseButton B, TShiftState S, int X, int Y) override {
        Log.push_back("MouseUp");
        if (RunGridMouseUp) TDrawGrid::MouseUp(B, S, X, Y);
    }
    void KeyPress(char& Key) override {
        TDrawGrid::KeyPress(Key);
        Log.push_back("KeyPress:after " + std::to_string(static_cast<int>(Key)));
        if (AutoAdvance && (Key == '\r' || Key == 0)) {
            uint16_t down = VK_DOWN;
            KeyDown(down, {});
        }
    }
    bool SelectCell(int C, int R) override {
        Log.push_back("SelectCell " + std::to_string(C) + "," + std::to_string(R));
        return TDrawGrid::SelectCell(C, R);
    }
    std::string GetEditText(int C, int R) override {
        Log.push_back("GetEditText");
        return Texts[{C, R}];
    }
    void SetEditText(int C, int R, const std::string& V) override {
        Log.push_back("SetEditText " + V);
        Texts[{C, R}] = V;
        TDrawGrid::SetEditText(C, R, V);
    }
    std::string GetEditMask(int C, int R) override {
        Log.push_back("GetEditMask");
        return TDrawGrid::GetEditMask(C, R);
    }
    void TopLeftChanged() override {
        Log.push_back("TopLeftChanged");
        TDrawGrid::TopLeftChanged();
    }
    void ColWidthsChanged() override { Log.push_back("ColWidthsChanged"); }
};

class GridInputTest : public UiTest {
protected:
    void SetUp() override {
        Form = ShownForm(400, 300);
        Grid = new TLogGrid(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 300, 200);
        Grid->SetRowCount(100);
        Grid->SetColCount(10);
        Grid->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { Grid->Log.push_back("OnMouseDown"); };
        Grid->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { Grid->Log.push_back("OnMouseUp"); };
        Grid->OnClick = [this](TObject*) { Grid->Log.push_back("OnClick"); };
        Grid->OnTopLeftChanged = [this](TObject*) { Grid->Log.push_back("OnTopLeftChanged"); };
        Grid->OnSelectCell = [this](TObject*, int, int, bool& Can) {
            Grid->Log.push_back("OnSelectCell");
            Can = Allow;
        };
        Grid->SetFocus();
        Driver.ProcessMessages();
        Grid->Log.clear();
    }
    /// Client point inside cell (c, r) of the unscrolled grid.
    static int X(int C) { return C * 65 + 20; }
    static int Y(int R) { return R * 25 + 10; }
    TGridCoord Cur() const { return {Grid->GetCol(), Grid->GetRow()}; }
    std::unique_ptr<TForm> Form;
    TLogGrid* Grid = nullptr;
    bool Allow = true;
};

TEST_F(GridInputTest, ArrowsHomeEndPagesAndRangeWithShift) {
    struct Step {
        uint16_t Key;
        TShiftState Shift;
        TGridCoord Expect;
    };
    const Step steps[] = {
        {VK_RIGHT, {}, {2, 1}},        {VK_DOWN, {}, {2, 2}},        {VK_LEFT, {}, {1, 2}},
        {VK_UP, {}, {1, 1}},           {VK_UP, {}, {1, 1}},          {VK_END, {}, {9, 1}},
        {VK_HOME, {}, {1, 1}},         {VK_END, {ssCtrl}, {9, 99}},  {VK_HOME, {ssCtrl}, {1, 1}},
        {VK_NEXT, {}, {1, 7}},         {VK_PRIOR, {}, {1, 1}},       {VK_TAB, {}, {1, 1}}, // no goTabs
    };
    for (const Step& s : steps) {
        Driver.PressKey(s.Key, s.Shift);
        EXPECT_EQ(Cur(), s.Expect) << s.Key;
    }
    // Ctrl+End scrolled the last cell into view and back.
    EXPECT_EQ(Grid->GetTopRow(), 1);
    Driver.PressKey(VK_RIGHT, {ssShift});
    Driver.PressKey(VK_DOWN, {ssShift});
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{1, 1, 2, 2}));
    Driver.PressKey(VK_DOWN);
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{2, 3, 2, 3}));
    // Without range selection Shift moves only.
    Grid->SetOptions(Grid->GetOptions() - TGridOptions{goRangeSelect});
    Driver.PressKey(VK_RIGHT, {ssShift});
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{3, 3, 3, 3}));
}

TEST_F(GridInputTest, TabsWrapWithTheTabsOption) {
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goTabs});
    Grid->SetCol(9);
    Driver.PressKey(VK_TAB);
    EXPECT_EQ(Cur(), (TGridCoord{1, 2}));
    Driver.PressKey(VK_TAB, {ssShift});
    EXPECT_EQ(Cur(), (TGridCoord{9, 1}));
}

TEST_F(GridInputTest, RowSelectSpansAllDataColumns) {
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goRowSelect});
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{1, 1, 9, 1}));
    Driver.PressKey(VK_DOWN, {ssShift});
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{1, 1, 9, 2}));
    Driver.PressKey(VK_END);
    EXPECT_EQ(Grid->GetRow(), 99);
}

TEST_F(GridInputTest, SelectCellMayRefuse) {
    Allow = false;
    Driver.PressKey(VK_DOWN);
    EXPECT_EQ(Cur(), (TGridCoord{1, 1}));
    Driver.Click(Grid, X(3), Y(3));
    EXPECT_EQ(Cur(), (TGridCoord{1, 1}));
    Allow = true;
    Driver.Click(Grid, X(3), Y(3));
    EXPECT_EQ(Cur(), (TGridCoord{3, 3}));
}

TEST_F(GridInputTest, MouseOrderAndOverridesThatSkipTheGridsHandling) {
    Driver.Click(Grid, X(2), Y(3));
    const TLog expected{"MouseDown", "SelectCell 2,3", "OnSelectCell", "OnMouseDown", "MouseDown:cell 2,3",
                        "MouseUp", "OnMouseUp", "OnClick"};
    EXPECT_EQ(Grid->Log, expected);
    // A drag selects a range.
    Driver.MouseDown(Grid, X(1), Y(1));
    Driver.MouseMove(Grid, X(3), Y(2), {ssLeft});
    Driver.MouseUp(Grid, X(3), Y(2));
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{1, 1, 3, 2}));
    // Shift-click extends from the anchor.
    Driver.Click(Grid, X(2), Y(4), mbLeft, {ssShift});
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{1, 1, 2, 4}));
    // An override that skips the grid's MouseUp leaves the drag running (and fires no OnMouseUp).
    Grid->RunGridMouseUp = false;
    Grid->Log.clear();
    Driver.MouseDown(Grid, X(1), Y(1));
    Driver.MouseUp(Grid, X(1), Y(1));
    EXPECT_EQ(std::count(Grid->Log.begin(), Grid->Log.end(), "OnMouseUp"), 0);
    Driver.MouseMove(Grid, X(2), Y(2), {ssLeft});
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{1, 1, 2, 2}));
}

TEST_F(GridInputTest, DraggingPastTheEdgeScrolls) {
    Driver.MouseDown(Grid, X(1), Y(1));
    for (int i = 0; i < 10; ++i) Driver.MouseMove(Grid, X(1), 250, {ssLeft});
    Driver.MouseUp(Grid, X(1), 250);
    EXPECT_GT(Grid->GetTopRow(), 1);
    EXPECT_EQ(Grid->GetSelection().Top, 1);
    EXPECT_EQ(Grid->GetSelection().Bottom, Grid->GetRow());
    EXPECT_GT(Grid->GetRow(), 7);
}

TEST_F(GridInputTest, ColumnSizingByDraggingAHeaderEdge) {
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goColSizing});
    // Column 2's right edge is at x = 2 * 65 + 64 = 194 (its line band 194).
    Driver.MouseMove(Grid, 194, 10);
    EXPECT_EQ(Grid->GetCursor(), crHSplit);
    Driver.MouseMove(Grid, 170, 10);
    EXPECT_EQ(Grid->GetCursor(), crDefault);
    Driver.MouseDown(Grid, 195, 10);
    Driver.MouseMove(Grid, 225, 10, {ssLeft});
    EXPECT_EQ(Grid->GetColWidths(2), 94);
    Driver.MouseMove(Grid, 100, 10, {ssLeft});
    EXPECT_EQ(Grid->GetColWidths(2), 0);
    Driver.MouseMove(Grid, 215, 10, {ssLeft});
    Driver.MouseUp(Grid, 215, 10);
    EXPECT_EQ(Grid->GetColWidths(2), 84);
    EXPECT_NE(std::find(Grid->Log.begin(), Grid->Log.end(), "ColWidthsChanged"), Grid->Log.end());
    EXPECT_EQ(Cur(), (TGridCoord{1, 1})); // sizing does not select
    // Without the option the edge is an ordinary fixed cell.
    Grid->SetOptions(Grid->GetOptions() - TGridOptions{goColSizing});
    Driver.MouseDown(Grid, 2 * 65 + 84, 10);
    Driver.MouseMove(Grid, 2 * 65 + 120, 10, {ssLeft});
    Driver.MouseUp(Grid, 2 * 65 + 120, 10);
    EXPECT_EQ(Grid->GetColWidths(2), 84);
}

TEST_F(GridInputTest, WheelAndScrollBars) {
    Driver.MouseWheel(Grid, X(1), Y(2), -120);
    EXPECT_EQ(Grid->GetTopRow(), 4);
    EXPECT_EQ(Cur(), (TGridCoord{1, 1})); // the current cell stays
    Driver.MouseWheel(Grid, X(1), Y(2), 120);
    EXPECT_EQ(Grid->GetTopRow(), 1);
    Driver.MouseWheel(Grid, X(1), Y(2), -120, {ssShift});
    EXPECT_EQ(Grid->GetLeftCol(), 2);
    // Vertical bar at x 283 .. 299: the down arrow, the track below the thumb, the up arrow.
    const TRect area = Grid->GetCellArea();
    Driver.Click(Grid, 290, area.Bottom - 5);
    EXPECT_EQ(Grid->GetTopRow(), 2);
    Driver.Click(Grid, 290, 5);
    EXPECT_EQ(Grid->GetTopRow(), 1);
    Driver.Click(Grid, 290, area.Bottom - 25);
    EXPECT_EQ(Grid->GetTopRow(), 1 + Grid->GetVisibleRowCount());
    EXPECT_EQ(std::count(Grid->Log.begin(), Grid->Log.end(), "OnClick"), 0); // bars fire no mouse events
    // Dragging the thumb to the end of the track: with thumb tracking the rows follow during the drag.
    Grid->SetTopRow(1);
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goThumbTracking});
    Driver.MouseDown(Grid, 290, 20);
    Driver.MouseMove(Grid, 290, area.Bottom + 50, {ssLeft});
    const int maxTop = 100 - Grid->GetVisibleRowCount();
    EXPECT_EQ(Grid->GetTopRow(), maxTop);
    Driver.MouseUp(Grid, 290, area.Bottom + 50);
    // Without thumb tracking the rows move at the release.
    Grid->SetOptions(Grid->GetOptions() - TGridOptions{goThumbTracking});
    Grid->SetTopRow(1);
    Driver.MouseDown(Grid, 290, 20);
    Driver.MouseMove(Grid, 290, area.Bottom / 2, {ssLeft});
    EXPECT_EQ(Grid->GetTopRow(), 1);
    Driver.MouseUp(Grid, 290, area.Bottom / 2);
    EXPECT_GT(Grid->GetTopRow(), 30);
    EXPECT_LT(Grid->GetTopRow(), 60);
}

TEST_F(GridInputTest, EditorOpensTypesCommitsAndCancels) {
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goEditing});
    Grid->Texts[{1, 1}] = "old";
    Driver.PressKey(VK_RETURN);
    ASSERT_TRUE(Grid->GetEditorMode());
    TInplaceEdit* ed = Grid->GetInplaceEditor();
    EXPECT_TRUE(ed->Focused());
    EXPECT_EQ(ed->GetText(), "old");
    EXPECT_EQ(ed->GetBoundsRect(), Grid->CellRect(1, 1));
    EXPECT_EQ(Grid->Log, (TLog{"GetEditMask", "GetEditText", "KeyPress:after 0"}));
    Driver.TypeText("new");
    EXPECT_EQ(ed->GetText(), "new");
    Grid->Log.clear();
    Driver.PressKey(VK_RETURN);
    EXPECT_FALSE(Grid->GetEditorMode());
    EXPECT_TRUE(Grid->Focused());
    EXPECT_EQ(Grid->Texts[std::make_pair(1, 1)], "new");
    EXPECT_EQ(Grid->Log, (TLog{"SetEditText new", "KeyPress:after 0"}));
    // Escape cancels.
    Driver.PressKey(VK_F1 + 1);
    ASSERT_TRUE(Grid->GetEditorMode());
    Driver.TypeText("xyz");
    Driver.PressKey(VK_ESCAPE);
    EXPECT_FALSE(Grid->GetEditorMode());
    EXPECT_EQ(Grid->Texts[std::make_pair(1, 1)], "new");
    // Typing a character opens the editor with it; moving away commits.
    Driver.TypeText("7");
    ASSERT_TRUE(Grid->GetEditorMode());
    EXPECT_EQ(ed->GetText(), "7");
    Driver.TypeText("5");
    Driver.PressKey(VK_DOWN);
    EXPECT_FALSE(Grid->GetEditorMode());
    EXPECT_EQ(Grid->Texts[std::make_pair(1, 1)], "75");
    EXPECT_EQ(Cur(), (TGridCoord{1, 2}));
    // A click on the current cell opens the editor too.
    Driver.Click(Grid, X(1), Y(2));
    EXPECT_TRUE(Grid->GetEditorMode());
}

TEST_F(GridInputTest, EnterAsTheGridLeavesIt) {
    // Without editing Enter stays 13; with editing the grid consumes it (0). Either way a derived
    // grid's auto-advance moves down once.
    Grid->AutoAdvance = true;
    const auto logged = [&](const std::string& S) {
        return std::find(Grid->Log.begin(), Grid->Log.end(), S) != Grid->Log.end();
    };
    Driver.PressKey(VK_RETURN);
    EXPECT_TRUE(logged("KeyPress:after 13"));
    EXPECT_EQ(Cur(), (TGridCoord{1, 2}));
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goEditing});
    Grid->Log.clear();
    Driver.PressKey(VK_RETURN); // opens the editor, consumed
    EXPECT_TRUE(logged("KeyPress:after 0"));
    EXPECT_EQ(Cur(), (TGridCoord{1, 3}));
    EXPECT_FALSE(Grid->GetEditorMode()); // moving on closed it again
    // Always-show editor: Enter commits, the editor stays on the next cell.
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goAlwaysShowEditor});
    ASSERT_TRUE(Grid->GetEditorMode());
    Driver.TypeText("a");
    Driver.PressKey(VK_RETURN);
    EXPECT_EQ(Grid->Texts[std::make_pair(1, 3)], "a");
    EXPECT_EQ(Cur(), (TGridCoord{1, 4}));
    EXPECT_TRUE(Grid->GetEditorMode());
    EXPECT_TRUE(Grid->GetInplaceEditor()->Focused());
}

TEST_F(GridInputTest, SwitchingEditingOffWhileMovingStoresTheText) {
    // As a derived grid does: only column 1 may be edited, decided when a cell is selected.
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goEditing});
    Grid->OnSelectCell = [this](TObject*, int C, int, bool&) {
        Grid->SetOptions(C == 1 ? Grid->GetOptions() + TGridOptions{goEditing}
                                : Grid->GetOptions() - TGridOptions{goEditing});
    };
    Driver.TypeText("42");
    ASSERT_TRUE(Grid->GetEditorMode());
    Driver.PressKey(VK_RIGHT); // moves the caret inside the editor
    EXPECT_TRUE(Grid->GetEditorMode());
    Grid->SetCol(2);
    EXPECT_FALSE(Grid->GetEditorMode());
    EXPECT_EQ(Grid->Texts[std::make_pair(1, 1)], "42");
    Driver.TypeText("7"); // column 2 is not editable
    EXPECT_FALSE(Grid->GetEditorMode());
}

TEST_F(GridInputTest, EditorFollowsScrolling) {
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goEditing});
    Grid->SetRow(5);
    Grid->SetEditorMode(true);
    TInplaceEdit* ed = Grid->GetInplaceEditor();
    EXPECT_EQ(ed->GetBoundsRect(), Grid->CellRect(1, 5));
    Grid->SetTopRow(3);
    EXPECT_EQ(ed->GetBoundsRect(), Grid->CellRect(1, 5));
    EXPECT_EQ(ed->GetTop(), 25 + 2 * 25);
    Grid->SetTopRow(20); // scrolled out: hidden, still in editor mode, the grid has the focus
    EXPECT_FALSE(ed->GetVisible());
    EXPECT_TRUE(Grid->GetEditorMode());
    EXPECT_TRUE(Grid->Focused());
    Grid->SetTopRow(4);
    EXPECT_TRUE(ed->GetVisible());
    EXPECT_TRUE(ed->Focused());
    // Fewer rows close the editor, storing its text.
    Grid->SetRowCount(3);
    EXPECT_FALSE(Grid->GetEditorMode());
    EXPECT_NE(std::find(Grid->Log.begin(), Grid->Log.end(), "SetEditText "), Grid->Log.end());
}

} // namespace
