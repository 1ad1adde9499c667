// TMarkSel: layout of the visible marks, nearest-mark search, selection by click and double click,
// highlighting under the pointer, ignored settings and what the painting shows.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <qyx/QYX_marksel.h>
#include <qyx/platform/Bitmap.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

class MarkSelTest : public ::testing::Test {
protected:
    TTestDriver Driver;
    TMarkSel Sel{nullptr};
    // The centre of the n-th visible cell of the default 8 x 6 grid of 29-pixel cells.
    static TPoint Cell(int n) { return {(n % 8) * 29 + 14, (n / 8) * 29 + 14}; }
    TColor Face() const { return ColorToRGB(clBtnFace); }
};

TEST_F(MarkSelTest, DefaultsAndIgnoredSettings) {
    EXPECT_EQ(Sel.GetWidth(), 236);
    EXPECT_EQ(Sel.GetHeight(), 178);
    EXPECT_EQ(Sel.GetNrOfColumns(), 8);
    EXPECT_EQ(Sel.GetNrOfRows(), 6);
    EXPECT_EQ(Sel.GetSelected(), -1);
    EXPECT_EQ(Sel.GetHighlighted(), 0);
    EXPECT_EQ(Sel.GetFrameStyle(), fsEngraved);
    EXPECT_EQ(Sel.GetColorBackGnd(), clBtnFace);
    EXPECT_EQ(Sel.GetColorSelFG(), 0x800000);
    EXPECT_EQ(Sel.GetColorHiLiteBG(), 0x0000FF);
    for (int i = 0; i <= 47; ++i) EXPECT_TRUE(Sel.GetVis(i)) << i;

    for (int v : {0, 48, -3}) {
        Sel.SetNrOfColumns(v);
        Sel.SetNrOfRows(v);
    }
    EXPECT_EQ(Sel.GetNrOfColumns(), 8);
    EXPECT_EQ(Sel.GetNrOfRows(), 6);
    for (int v : {48, -2}) Sel.SetSelected(v);
    EXPECT_EQ(Sel.GetSelected(), -1);
    Sel.SetSelected(47);
    EXPECT_EQ(Sel.GetSelected(), 47);

    // Mark 0 cannot be hidden; indices outside 0 ... 47 read mark 0's flag.
    Sel.SetVis(0, false);
    Sel.HideAllMarks();
    EXPECT_TRUE(Sel.GetVis(0));
    EXPECT_TRUE(Sel.GetVis(50));
    EXPECT_TRUE(Sel.GetVis(-1));
    EXPECT_FALSE(Sel.GetVis(47));
    Sel.SetVis(48, true);
    Sel.ShowAllMarks();
    EXPECT_TRUE(Sel.GetVis(47));
}

TEST_F(MarkSelTest, VisibleMarksArePackedAndTheNearestIsFound) {
    for (int m = 0; m <= 47; ++m) {
        EXPECT_EQ(Sel.MarkCentre(m), Cell(m)) << m;
        EXPECT_EQ(Sel.NearestMark(Cell(m).x + 5, Cell(m).y - 5), m) << m;
    }
    // Hiding mark 3 moves marks 4 ... 47 one cell back.
    Sel.SetVis(3, false);
    EXPECT_EQ(Sel.MarkCentre(4), Cell(3));
    EXPECT_EQ(Sel.MarkCentre(47), Cell(46));
    EXPECT_EQ(Sel.MarkCentre(3), (TPoint{0, 0}));
    EXPECT_EQ(Sel.NearestMark(Cell(3).x, Cell(3).y), 4);
    // Far outside the grid the nearest is the nearest cell; ties go to the lower mark (cells of 30
    // pixels: the point midway between marks 0 and 1).
    EXPECT_EQ(Sel.NearestMark(10000, 10000), 47);
    Sel.SetVis(3, true);
    Sel.SetBounds(0, 0, 244, 184);
    EXPECT_EQ(Sel.MarkCentre(1), (TPoint{45, 15}));
    EXPECT_EQ(Sel.NearestMark(30, 15), 0);
    EXPECT_EQ(Sel.NearestMark(31, 15), 1);
    Sel.HideAllMarks();
    EXPECT_EQ(Sel.NearestMark(200, 150), 0);
}

TEST_F(MarkSelTest, ClicksSelectTheNearestMark) {
    std::vector<std::string> log;
    Sel.OnClick = [&](TObject*) { log.push_back("click"); };
    Sel.OnDblClick = [&](TObject*) { log.push_back("dblclick"); };
    Sel.OnMarkClick = [&](TObject* S, int X, int Y, int M) {
        EXPECT_EQ(S, &Sel);
        log.push_back("mark " + std::to_string(M) + " at " + std::to_string(X) + "," + std::to_string(Y));
    };
    Sel.OnMarkDblClick = [&](TObject*, int, int, int M) {
        log.push_back("double mark " + std::to_string(M));
    };

    // Where mark 3 was, mark 4 now sits.
    Sel.SetVis(3, false);
    Driver.Click(&Sel, Cell(3).x, Cell(3).y);
    EXPECT_EQ(Sel.GetSelected(), 4);
    EXPECT_EQ(log, (std::vector<std::string>{"click", "mark 4 at 101,14"}));

    log.clear();
    Driver.DblClick(&Sel, Cell(9).x, Cell(9).y);
    EXPECT_EQ(Sel.GetSelected(), 10);
    // Mark 3 is still hidden, so cell 9 holds mark 10. The release after the double click is no
    // click for the toolkit, but it is a release over a mark.
    EXPECT_EQ(log, (std::vector<std::string>{"click", "mark 10 at 43,43", "dblclick", "double mark 10",
                                             "mark 10 at 43,43"}));

    // A release at (-1, -1) is ignored.
    log.clear();
    TWMMouse up;
    up.Msg = WM_LBUTTONUP;
    up.XPos = up.YPos = -1;
    TMessage m = FromMouse(up);
    Sel.WndProc(m);
    EXPECT_EQ(Sel.GetSelected(), 10);
    EXPECT_TRUE(
        std::none_of(log.begin(), log.end(), [](const std::string& e) { return e.rfind("mark", 0) == 0; }));

    // With every mark hidden only mark 0 is left.
    Sel.HideAllMarks();
    Driver.Click(&Sel, 200, 150);
    EXPECT_EQ(Sel.GetSelected(), 0);
}

TEST_F(MarkSelTest, PaintingShowsCellsSelectionCrossAndFrame) {
    int paints = 0;
    Sel.OnPaint = [&](TObject*) { ++paints; };
    Sel.SetSelected(5);
    EXPECT_GE(paints, 1);
    const TPoint c = Cell(5);
    // The selected cell (offset by 3) is white; another cell shows the background.
    EXPECT_EQ(Driver.Pixel(&Sel, c.x - 14 + 4, c.y - 14 + 4), 0xFFFFFF);
    EXPECT_EQ(Driver.Pixel(&Sel, Cell(6).x - 10, Cell(6).y - 10), Face());
    // Mark 0's cross starts at (4, 4) in the mark colour; the frame's outer corner is not background.
    EXPECT_EQ(Driver.Pixel(&Sel, 4, 4), 0x000000);
    EXPECT_EQ(Driver.Pixel(&Sel, 10, 10), 0x000000);
    EXPECT_NE(Driver.Pixel(&Sel, 0, 0), Face());

    // DrawMarks gives the same picture as the control.
    TBitmap b;
    b.SetSize(Sel.GetWidth(), Sel.GetHeight());
    Sel.DrawMarks(&b);
    TBitmap shown;
    Driver.Snapshot(&Sel, &shown);
    int differ = 0;
    for (int y = 0; y < Sel.GetHeight(); ++y)
        for (int x = 0; x < Sel.GetWidth(); ++x)
            differ +=
                ColorToRGB(b.GetCanvas()->GetPixels(x, y)) != ColorToRGB(shown.GetCanvas()->GetPixels(x, y));
    EXPECT_EQ(differ, 0);
    Sel.DrawMarks(nullptr);
}

TEST_F(MarkSelTest, PointerHighlightsTheNearestMark) {
    int moves = 0;
    Sel.OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
    Sel.Repaint();
    const TPoint a = Cell(10), b = Cell(11);
    Driver.MouseMove(&Sel, a.x, a.y);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(Sel.GetHighlighted(), 10);
    // The highlight rectangle starts 4 pixels in from the cell's corner.
    EXPECT_EQ(Driver.Pixel(&Sel, a.x - 14 + 5, a.y - 14 + 5), 0x0000FF);
    Driver.MouseMove(&Sel, b.x, b.y);
    EXPECT_EQ(Sel.GetHighlighted(), 11);
    EXPECT_EQ(Driver.Pixel(&Sel, a.x - 14 + 5, a.y - 14 + 5), Face());
    EXPECT_EQ(Driver.Pixel(&Sel, b.x - 14 + 5, b.y - 14 + 5), 0x0000FF);

    // A highlighted mark that becomes hidden is not drawn back into a cell that is not its own.
    Sel.SetVis(11, false);
    const TColor before = Driver.Pixel(&Sel, 3, 3);
    Sel.ResetLastHiLite();
    EXPECT_EQ(Driver.Pixel(&Sel, 3, 3), before);
    Sel.HiLite(99);
    EXPECT_EQ(Sel.GetHighlighted(), 11);
}

} // namespace
