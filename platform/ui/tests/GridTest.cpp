// The grid base: defaults, geometry with every line option, run-time fixed counts, scrolling with
// partial repaints, selection (also outside the data) and the large-axis queries.
#include "UiTestSupport.h"

#include <qyx/platform/Grids.h>

#include <numeric>

using namespace qyx;
using namespace qyx::test;

namespace {

class GridTest : public UiTest {
protected:
    void SetUp() override {
        Form = ShownForm(400, 300);
        Grid = new TDrawGrid(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 300, 200);
        Grid->OnDrawCell = [this](TObject*, int c, int r, TRect, TGridDrawState) { Drawn.push_back({c, r}); };
        Driver.ProcessMessages();
    }
    /// The picture after a full repaint, to compare incremental painting with.
    void FullPicture(TBitmap* Out) {
        Grid->Invalidate();
        Grid->Update();
        Driver.Snapshot(Grid, Out);
    }
    static bool Same(const TBitmap& A, const TBitmap& B) {
        if (A.GetWidth() != B.GetWidth() || A.GetHeight() != B.GetHeight()) return false;
        for (int y = 0; y < A.GetHeight(); ++y)
            for (int x = 0; x < A.GetWidth(); ++x)
                if (const_cast<TBitmap&>(A).GetCanvas()->GetPixels(x, y) !=
                    const_cast<TBitmap&>(B).GetCanvas()->GetPixels(x, y))
                    return false;
        return true;
    }
    std::unique_ptr<TForm> Form;
    TDrawGrid* Grid = nullptr;
    std::vector<TGridCoord> Drawn;
};

TEST_F(GridTest, Defaults) {
    EXPECT_EQ(Grid->GetColCount(), 5);
    EXPECT_EQ(Grid->GetRowCount(), 5);
    EXPECT_EQ(Grid->GetFixedCols(), 1);
    EXPECT_EQ(Grid->GetFixedRows(), 1);
    EXPECT_EQ(Grid->GetDefaultColWidth(), 64);
    EXPECT_EQ(Grid->GetDefaultRowHeight(), 24);
    EXPECT_EQ(Grid->GetGridLineWidth(), 1);
    EXPECT_EQ(Grid->GetOptions(),
              (TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect}));
    EXPECT_TRUE(Grid->GetDefaultDrawing());
    EXPECT_EQ(Grid->GetCol(), 1);
    EXPECT_EQ(Grid->GetRow(), 1);
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{1, 1, 1, 1}));
    EXPECT_EQ(Grid->GetLeftCol(), 1);
    EXPECT_EQ(Grid->GetTopRow(), 1);
    // 5 x 65 = 325 > 300: a horizontal bar; 5 x 25 = 125 fits in 200 - 17.
    EXPECT_EQ(Grid->GetCellArea(), (TRect{0, 0, 300, 183}));
    EXPECT_EQ(Grid->GetVisibleColCount(), 3);
    EXPECT_EQ(Grid->GetVisibleRowCount(), 4);
}

TEST_F(GridTest, SettingDefaultSizesResetsEveryColumnAndRow) {
    Grid->SetColWidths(2, 10);
    Grid->SetRowHeights(3, 50);
    Grid->SetDefaultColWidth(30);
    Grid->SetDefaultRowHeight(20);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Grid->GetColWidths(i), 30);
        EXPECT_EQ(Grid->GetRowHeights(i), 20);
    }
    EXPECT_EQ(Grid->GetColWidths(-1), 0);
    EXPECT_EQ(Grid->GetColWidths(5), 0);
    Grid->SetColWidths(7, 99); // ignored
    Grid->SetColCount(8);      // new columns take the default
    EXPECT_EQ(Grid->GetColWidths(7), 30);
}

// Every combination of the four line options: cell rectangles follow the line rule (size plus the
// line width when either option of the axis is set) and the bands show a line only where asked.
TEST_F(GridTest, GeometryAndLineBandsForEveryLineOption) {
    Grid->SetColor(clWhite);
    Grid->SetFixedColor(clYellow);
    Grid->SetGridLineWidth(2);
    Grid->SetDefaultColWidth(40);
    Grid->SetDefaultRowHeight(20);
    for (int bits = 0; bits < 16; ++bits) {
        SCOPED_TRACE(bits);
        TGridOptions o;
        if (bits & 1) o.Include(goFixedVertLine);
        if (bits & 2) o.Include(goFixedHorzLine);
        if (bits & 4) o.Include(goVertLine);
        if (bits & 8) o.Include(goHorzLine);
        Grid->SetOptions(o);
        Grid->Update();
        const int lv = (bits & 5) ? 2 : 0, lh = (bits & 10) ? 2 : 0;
        EXPECT_EQ(Grid->CellRect(0, 0), (TRect{0, 0, 40, 20}));
        EXPECT_EQ(Grid->CellRect(2, 3), (TRect{2 * (40 + lv), 3 * (20 + lh), 2 * (40 + lv) + 40, 3 * (20 + lh) + 20}));
        EXPECT_EQ(Grid->MouseCoord(2 * (40 + lv) + 39, 3 * (20 + lh)), (TGridCoord{2, 3}));
        if (lv > 0) {
            // A point on a line band belongs to the cell before it.
            EXPECT_EQ(Grid->MouseCoord(40 + lv - 1, 30 + lh).X, 0);
            // Fixed region (row 0 beside column 1's band) and data region (row 2 beside column 1's band).
            EXPECT_EQ(Driver.Pixel(Grid, 2 * 40 + lv, 5), (bits & 1) ? clBlack : clWhite);
            EXPECT_EQ(Driver.Pixel(Grid, 2 * 40 + lv, 2 * (20 + lh) + 5), (bits & 4) ? clSilver : clWhite);
            // Beside a fixed column the band is a fixed one also in data rows.
            EXPECT_EQ(Driver.Pixel(Grid, 40, 2 * (20 + lh) + 5), (bits & 1) ? clBlack : clWhite);
        }
        if (lh > 0) {
            EXPECT_EQ(Driver.Pixel(Grid, 2 * (40 + lv) + 5, 20), (bits & 2) ? clBlack : clWhite);
            EXPECT_EQ(Driver.Pixel(Grid, 2 * (40 + lv) + 5, 2 * 20 + lh), (bits & 8) ? clSilver : clWhite);
        }
        // Cell interiors: fixed cells in FixedColor, the data cell in Color, the current one highlighted
        // (the grid has no focus).
        EXPECT_EQ(Driver.Pixel(Grid, 20, 50), clYellow);
        EXPECT_EQ(Driver.Pixel(Grid, 2 * (40 + lv) + 20, 2 * (20 + lh) + 10), clWhite);
        EXPECT_EQ(Driver.Pixel(Grid, 40 + lv + 20, 20 + lh + 10), ColorToRGB(clHighlight));
        // Beyond the last column: Color.
        EXPECT_EQ(Driver.Pixel(Grid, 299, 5), Grid->GetGridWidth() < 300 ? clWhite : Driver.Pixel(Grid, 299, 5));
    }
}

TEST_F(GridTest, FixedBevelOnlyWithBothFixedLines) {
    Grid->Update();
    // Both fixed line options (default): the fixed cell's top-left ring is the highlight colour.
    EXPECT_EQ(Driver.Pixel(Grid, 0, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Driver.Pixel(Grid, 63, 10), ColorToRGB(clBtnShadow));
    Grid->SetOptions(TGridOptions{goFixedVertLine, goVertLine, goHorzLine});
    Grid->Update();
    EXPECT_EQ(Driver.Pixel(Grid, 0, 0), ColorToRGB(clBtnFace));
}

TEST_F(GridTest, FixedCountsChangeAtRunTimeAlsoToZero) {
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(0);
    EXPECT_EQ(Grid->GetLeftCol(), 1); // no reason to move
    Grid->SetLeftCol(0);
    Grid->SetTopRow(0);
    EXPECT_EQ(Grid->GetLeftCol(), 0);
    Grid->SetCol(0);
    Grid->SetRow(0);
    EXPECT_EQ(Grid->GetCol(), 0);
    EXPECT_EQ(Grid->GetRow(), 0);
    EXPECT_EQ(Grid->CellRect(0, 0), (TRect{0, 0, 64, 24}));
    // Raising the fixed counts moves the current cell and the top-left cell out of the fixed area.
    Grid->SetFixedCols(2);
    Grid->SetFixedRows(3);
    EXPECT_EQ(Grid->GetCol(), 2);
    EXPECT_EQ(Grid->GetRow(), 3);
    EXPECT_EQ(Grid->GetLeftCol(), 2);
    EXPECT_EQ(Grid->GetTopRow(), 3);
    EXPECT_EQ(Grid->CellRect(2, 3), (TRect{130, 75, 194, 99}));
    // Fixed counts stay below the counts; lowering a count lowers the fixed count.
    Grid->SetFixedCols(9);
    EXPECT_EQ(Grid->GetFixedCols(), 4);
    Grid->SetRowCount(2);
    EXPECT_EQ(Grid->GetFixedRows(), 1);
    EXPECT_EQ(Grid->GetRow(), 1);
    // No rows: the documented no-cell state.
    Grid->SetRowCount(0);
    EXPECT_EQ(Grid->GetCol(), -1);
    EXPECT_EQ(Grid->GetRow(), -1);
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{-1, -1, -1, -1}));
    Grid->Update();
    Grid->SetRowCount(3);
    EXPECT_EQ(Grid->GetRow(), 0); // fixed rows were lowered to 0 with the count
    EXPECT_EQ(Grid->GetCol(), 4);
}

TEST_F(GridTest, CellRectOfInvisibleCellsIsEmpty) {
    Grid->SetRowCount(100);
    Grid->SetTopRow(10);
    EXPECT_EQ(Grid->GetTopRow(), 10);
    EXPECT_EQ(Grid->CellRect(1, 9), TRect{});     // scrolled out above
    EXPECT_EQ(Grid->CellRect(1, 10), (TRect{65, 25, 129, 49}));
    EXPECT_EQ(Grid->CellRect(1, 0), (TRect{65, 0, 129, 24})); // fixed rows stay
    EXPECT_EQ(Grid->CellRect(1, 50), TRect{});    // below the cell area
    EXPECT_EQ(Grid->CellRect(5, 10), TRect{});    // outside the grid
    EXPECT_EQ(Grid->CellRect(-1, 10), TRect{});
    // A partly visible cell gives its whole rectangle.
    const TRect last = Grid->CellRect(4, 10);
    EXPECT_EQ(last.Left, 4 * 65);
    EXPECT_EQ(last.Width(), 64);
    // Outside the cells and on the scroll bar: -1.
    EXPECT_EQ(Grid->MouseCoord(-1, 5), (TGridCoord{-1, 0}));
    EXPECT_EQ(Grid->MouseCoord(290, 5).X, -1);
    EXPECT_EQ(Grid->MouseCoord(5, 190).Y, -1);
}

TEST_F(GridTest, SelectionOutsideTheDataIsAccepted) {
    Grid->SetSelection({5, 5, 5, 5});
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{5, 5, 5, 5}));
    EXPECT_EQ(Grid->GetCol(), 4);
    EXPECT_EQ(Grid->GetRow(), 4);
    Grid->SetSelection({3, 4, 1, 2}); // normalised
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{1, 2, 3, 4}));
    EXPECT_EQ(Grid->GetCol(), 1);
    EXPECT_EQ(Grid->GetRow(), 2);
    Grid->SetSelection({-7, -7, 100, 100});
    Grid->Update();
    EXPECT_EQ(Grid->GetCol(), 1);
    EXPECT_EQ(Grid->GetRow(), 1);
}

TEST_F(GridTest, ScrollingRepaintsOnlyTheUncoveredBand) {
    Grid->SetRowCount(1000);
    Grid->SetColCount(4);
    Driver.ProcessMessages();
    for (int delta : {1, 3, -2, 40}) {
        SCOPED_TRACE(delta);
        Drawn.clear();
        Grid->SetTopRow(Grid->GetTopRow() + delta);
        const int rows = std::abs(delta) >= Grid->GetVisibleRowCount() ? Grid->GetVisibleRowCount() + 1 : std::abs(delta) + 1;
        EXPECT_LE(static_cast<int>(Drawn.size()), rows * 4);
        TBitmap incremental, full;
        Driver.Snapshot(Grid, &incremental);
        FullPicture(&full);
        EXPECT_TRUE(Same(incremental, full));
    }
    // Columns too.
    Grid->SetColCount(20);
    Driver.ProcessMessages();
    Drawn.clear();
    Grid->SetLeftCol(3);
    TBitmap incremental, full;
    Driver.Snapshot(Grid, &incremental);
    FullPicture(&full);
    EXPECT_TRUE(Same(incremental, full));
}

TEST_F(GridTest, TopLeftChangedRunsAfterThePixelsMoved) {
    Grid->SetRowCount(50);
    Driver.ProcessMessages();
    std::vector<int> tops;
    Grid->OnTopLeftChanged = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Grid);
        tops.push_back(Grid->GetTopRow());
    };
    Grid->SetTopRow(5);
    Grid->SetTopRow(5); // unchanged: no event
    Grid->SetTopRow(1000); // clamped to the last top row that shows the last row wholly
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(tops[0], 5);
    EXPECT_EQ(tops[1], 50 - Grid->GetVisibleRowCount());
    EXPECT_TRUE(Grid->CellRect(1, 49).Bottom <= Grid->GetCellArea().Bottom);
}

// A million rows of varying heights: offsets and hit tests agree with a direct sum.
TEST_F(GridTest, MillionRowsOfVaryingHeights) {
    Grid->SetRowCount(1000000);
    std::vector<int> h(1000000, 24);
    for (int i = 7; i < 1000000; i += 97) {
        h[static_cast<size_t>(i)] = 10 + i % 40;
        Grid->SetRowHeights(i, h[static_cast<size_t>(i)]);
    }
    Grid->SetTopRow(654321);
    EXPECT_EQ(Grid->GetTopRow(), 654321);
    const TRect r = Grid->CellRect(1, 654323);
    EXPECT_EQ(r.Top, 25 + (h[654321] + 1) + (h[654322] + 1));
    EXPECT_EQ(Grid->MouseCoord(70, r.Top).Y, 654323);
    EXPECT_EQ(Grid->MouseCoord(70, r.Top - 1).Y, 654322);
    Grid->SetTopRow(2000000);
    // The last row ends within the cell area, and one row less would not show it.
    const int top = Grid->GetTopRow();
    int64_t used = 0;
    for (int i = top; i < 1000000; ++i) used += h[static_cast<size_t>(i)] + 1;
    EXPECT_LE(used - 1, Grid->GetCellArea().Bottom - 25);
    EXPECT_GT(used - 1 + h[static_cast<size_t>(top - 1)] + 1, Grid->GetCellArea().Bottom - 25);
}

TEST_F(GridTest, DrawStatesAndColours) {
    std::vector<std::pair<TGridCoord, TGridDrawState>> states;
    Grid->OnDrawCell = [&](TObject*, int c, int r, TRect, TGridDrawState s) { states.push_back({{c, r}, s}); };
    Grid->SetSelection({1, 1, 2, 2});
    Grid->SetFocus();
    states.clear();
    Grid->Invalidate();
    Grid->Update();
    const auto state = [&](int c, int r) {
        for (auto& [cell, s] : states)
            if (cell == TGridCoord{c, r}) return s;
        return TGridDrawState{};
    };
    EXPECT_EQ(state(0, 0), TGridDrawState{gdFixed});
    EXPECT_EQ(state(1, 1), TGridDrawState{gdFocused}); // the focused cell is not drawn selected
    EXPECT_EQ(state(2, 2), TGridDrawState{gdSelected});
    EXPECT_EQ(state(3, 3), TGridDrawState{});
    EXPECT_EQ(Driver.Pixel(Grid, 2 * 65 + 30, 2 * 25 + 12), ColorToRGB(clHighlight));
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goDrawFocusSelected});
    states.clear();
    Grid->Invalidate();
    Grid->Update();
    EXPECT_EQ(state(1, 1), (TGridDrawState{gdFocused, gdSelected}));
}

} // namespace
