// TThumbnails: layout and scrolling, hit testing, what each kind of slide shows, focus tracking,
// selection by clicks in the three modes, limits and re-entrant painting.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include <qyx/QYX_Thumbnails.h>
#include <qyx/platform/Bitmap.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

// Gives each test a fresh test driver and strip, plus two helpers that read the selection and
// locate slides through the strip's public methods only.
class ThumbnailsTest : public ::testing::Test {
protected:
    TTestDriver Driver;
    TThumbnails Strip{nullptr};
    // Asks every ID from GetMin to GetMax whether it is selected, so the result can be compared
    // against set literals regardless of how the flags are stored.
    std::set<int> Selected() const {
        std::set<int> s;
        for (int id = Strip.GetMin(); id <= Strip.GetMax(); ++id)
            if (Strip.GetSelectedSlide(id)) s.insert(id);
        return s;
    }
    // Offsets the corner by 67, half of the 134-pixel slide area quoted below, so clicks land
    // inside the slide and clear of its edges.
    TPoint Centre(int Id) const {
        int x, y;
        Strip.CalcSlidePos(Id, x, y);
        return {x + 67, y + 67};
    }
};

TEST_F(ThumbnailsTest, FirstPaintFitsColumnsAndRows) {
    // Before any paint the strip reports two columns; the columns are recomputed only when it
    // paints, which the next checks rely on.
    EXPECT_EQ(Strip.GetWidth(), 260);
    EXPECT_EQ(Strip.GetHeight(), 400);
    EXPECT_EQ(Strip.GetColumns(), 2);
    std::vector<int> rendered;
    std::vector<TPoint> corners;
    int first = 0, last = 0;
    Strip.OnFirstImageRequest = [&](TObject*) { ++first; };
    Strip.OnLastImageRequest = [&](TObject*) { ++last; };
    Strip.OnSlideRendered = [&](TObject*, TCanvas*, int X, int Y, int Id) {
        rendered.push_back(Id);
        corners.push_back({X, Y});
    };
    // A single paint must fire the first- and last-request handlers once each and render only the
    // slides that fit, in ID order.
    Strip.Repaint();
    // Cells of 120 + 2 + 14 = 136 pixels: one column, 400 div 136 + 2 = 4 rows.
    EXPECT_EQ(Strip.GetColumns(), 1);
    EXPECT_EQ(Strip.GetRows(), 4);
    EXPECT_EQ(rendered, (std::vector<int>{1, 2, 3, 4}));
    // The second corner is exactly one 136-pixel cell below the first: 12 + 136 = 148.
    EXPECT_EQ(corners[0], (TPoint{10, 12}));
    EXPECT_EQ(corners[1], (TPoint{10, 148}));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    // An empty slide: silver area from (10, 12) to (144, 146), a white field with the number.
    EXPECT_EQ(Driver.Pixel(&Strip, 15, 30), 0xC0C0C0);
    EXPECT_EQ(Driver.Pixel(&Strip, 18, 40), 0xFFFFFF);
    // x = 150 lies right of the slide area, which ends at 144, so the control's background shows
    // there.
    EXPECT_EQ(Driver.Pixel(&Strip, 150, 30), ColorToRGB(clBtnFace));
}

TEST_F(ThumbnailsTest, RowAlignedScrollingAndHitTests) {
    Strip.SetBounds(0, 0, 300, 400);
    Strip.Repaint();
    ASSERT_EQ(Strip.GetColumns(), 2);
    // With two columns, 4.5 lies in the row of IDs 3 and 4, (4.5 - 3) / 2 = 0.75 of the way down
    // it, so the position is stored as row start 3 plus that fraction.
    Strip.SetFirstThumbIx(4.5);
    EXPECT_DOUBLE_EQ(Strip.GetFirstThumbIx(), 3.75);
    int x, y;
    Strip.CalcSlidePos(3, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 2 - 102 + 10); // shifted up by round(0.75 x 136)
    Strip.CalcSlidePos(6, x, y);
    EXPECT_EQ(x, 146);
    EXPECT_EQ(y, 136 + 2 - 102 + 10);

    const struct {
        int X, Y, Id;
    } hits[] = {
        {20, 20, 3},  {150, 20, 4}, {20, 60, 5},  {270, 60, 6}, // inside slides
        {145, 60, 0},                                           // the gap between the columns
        {9, 60, 0},   {20, 5, 0},   {20, 395, 0}, {282, 60, 0}, // the free borders
        {20, 45, 0},                                            // between the rows
    };
    // Each case names its coordinates on failure, so a single wrong hit can be spotted in the
    // loop.
    for (const auto& h : hits) EXPECT_EQ(Strip.CalcSlideIndex(h.X, h.Y), h.Id) << h.X << "," << h.Y;

    // Positions are limited to Min ... Max; the last row cannot start past the last ID's row.
    Strip.SetFirstThumbIx(1000.0);
    // The largest start is the row holding the last ID, which starts at 99, plus a half-row
    // fraction.
    EXPECT_DOUBLE_EQ(Strip.GetFirstThumbIx(), 99 + 1.0 / 2);
    Strip.SetFirstThumbIx(-5.0);
    EXPECT_DOUBLE_EQ(Strip.GetFirstThumbIx(), 1.0);
    Strip.SetMax(3);
    Strip.SetFirstThumbIx(3.0);
    // After Max drops to 3, the cell where ID 4 would sit hits nothing.
    EXPECT_EQ(Strip.CalcSlideIndex(150, 20), 0) << "ID 4 is past Max";
}

TEST_F(ThumbnailsTest, SlidesShowWhatTheApplicationAsks) {
    // Slide 1: a 200 x 100 red picture; 2: frame only; 3: nothing; 4: empty with mark 5.
    Strip.OnImageRequest = [](TObject*, int Id, TImageRequestProcessing& How, int& Mark, TBitmap* Buf) {
        if (Id == 1) {
            How = irpShowSlide;
            Buf->SetSize(200, 100);
            Buf->GetCanvas()->GetBrush()->SetColor(clRed);
            Buf->GetCanvas()->FillRect({0, 0, 200, 100});
        } else if (Id == 2) {
            How = irpShowFrameOnly;
        } else if (Id == 3) {
            How = irpShowNothing;
        } else {
            Mark = 5;
        }
    };
    Strip.Repaint();
    // 120 x 60, centred vertically: (17, 49) - (137, 109).
    EXPECT_EQ(Driver.Pixel(&Strip, 20, 52), 0x0000FF);
    EXPECT_EQ(Driver.Pixel(&Strip, 135, 106), 0x0000FF);
    // Just above and below the picture the silver slide area still shows.
    EXPECT_EQ(Driver.Pixel(&Strip, 20, 45), 0xC0C0C0);
    EXPECT_EQ(Driver.Pixel(&Strip, 20, 112), 0xC0C0C0);
    // Frame only: the area without the white field; nothing: the background.
    EXPECT_EQ(Driver.Pixel(&Strip, 40, 148 + 60), 0xC0C0C0);
    EXPECT_EQ(Driver.Pixel(&Strip, 40, 284 + 60), ColorToRGB(clBtnFace));
    // A buffer of no size shows no picture, only the slide.
    Strip.OnImageRequest = [](TObject*, int, TImageRequestProcessing& How, int&, TBitmap* Buf) {
        How = irpShowSlide;
        // The reply still asks for the slide, but an empty buffer means no picture is drawn over
        // it.
        Buf->SetSize(0, 0);
    };
    Strip.Repaint();
    EXPECT_EQ(Driver.Pixel(&Strip, 20, 52), 0xC0C0C0);
}

TEST_F(ThumbnailsTest, FocusFollowsThePointer) {
    int changes = 0;
    Strip.OnFocusChange = [&](TObject*) { ++changes; };
    Strip.Repaint();
    Driver.MouseMove(&Strip, 60, 60);
    EXPECT_EQ(Strip.GetFocusedSlide(), 1);
    EXPECT_EQ(changes, 1);
    // The strip draws a frame in this colour two pixels inside the focused slide's left edge.
    EXPECT_EQ(Driver.Pixel(&Strip, 12, 30), 0xFF0000) << "focus frame at X + 2";
    Driver.MouseMove(&Strip, 70, 70);
    // Moving inside the same slide does not count as a change of focus.
    EXPECT_EQ(changes, 1);
    Driver.MouseMove(&Strip, 60, 200);
    EXPECT_EQ(Strip.GetFocusedSlide(), 2);
    EXPECT_EQ(Driver.Pixel(&Strip, 12, 30), 0xC0C0C0) << "old frame removed";
    // x = 5 lies left of the column at 10, so focus goes to 0, the third change.
    Driver.MouseMove(&Strip, 5, 200);
    EXPECT_EQ(Strip.GetFocusedSlide(), 0);
    EXPECT_EQ(changes, 3);

    // With a zero line width, pointer moves no longer change focus or fire the handler.
    Strip.SetFocusLinewidth(0);
    Driver.MouseMove(&Strip, 60, 60);
    EXPECT_EQ(Strip.GetFocusedSlide(), 0);
    EXPECT_EQ(changes, 3);
}

TEST_F(ThumbnailsTest, ClicksSelectByMode) {
    std::vector<int> clicked, doubled;
    Strip.OnImageClick = [&](TObject*, int, int, int Id) { clicked.push_back(Id); };
    Strip.OnImageDblClick = [&](TObject*, int, int, int Id) { doubled.push_back(Id); };
    Strip.Repaint();
    const TPoint s1 = Centre(1), s2 = Centre(2), s3 = Centre(3);

    // In the default mode a plain click replaces the selection with the clicked slide.
    Driver.Click(&Strip, s2.x, s2.y);
    EXPECT_EQ(Selected(), (std::set<int>{2}));
    Driver.Click(&Strip, s3.x, s3.y);
    EXPECT_EQ(Selected(), (std::set<int>{3}));
    EXPECT_EQ(Strip.GetLastClickedSlide(), 3);
    EXPECT_EQ(Driver.Pixel(&Strip, s3.x - 63, s3.y), 0x800000) << "selected area in navy";
    // Clicking outside any slide clears the selection and still reports the click, with ID 0.
    Driver.Click(&Strip, 5, 5);
    EXPECT_EQ(Selected(), std::set<int>{});
    EXPECT_EQ(clicked, (std::vector<int>{2, 3, 0}));

    Strip.SetSlideSelectMode(ssmMultiple);
    Driver.Click(&Strip, s1.x, s1.y);
    // Shift extends from the last clicked slide, 1, through 3, filling in 2.
    Driver.Click(&Strip, s3.x, s3.y, mbLeft, TShiftState{ssShift});
    EXPECT_EQ(Selected(), (std::set<int>{1, 2, 3}));
    // Ctrl toggles one slide and leaves the rest; the second Ctrl click below restores it.
    Driver.Click(&Strip, s2.x, s2.y, mbLeft, TShiftState{ssCtrl});
    EXPECT_EQ(Selected(), (std::set<int>{1, 3}));
    Driver.Click(&Strip, s2.x, s2.y, mbLeft, TShiftState{ssCtrl});
    EXPECT_EQ(Selected(), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(Strip.FirstSelectedSlide(), 1);
    EXPECT_EQ(Strip.NumSlidesSelected(), 3);
    // A plain click in multiple mode still drops everything but the clicked slide.
    Driver.Click(&Strip, s2.x, s2.y);
    EXPECT_EQ(Selected(), (std::set<int>{2}));

    // Turning selection off clears it, and later clicks are reported but select nothing.
    Strip.SetSlideSelectMode(ssmDisabled);
    EXPECT_EQ(Selected(), std::set<int>{});
    clicked.clear();
    Driver.Click(&Strip, s1.x, s1.y);
    EXPECT_EQ(Selected(), std::set<int>{});
    EXPECT_EQ(clicked, (std::vector<int>{1}));

    Driver.DblClick(&Strip, s2.x, s2.y);
    EXPECT_EQ(doubled, (std::vector<int>{2}));
}

TEST_F(ThumbnailsTest, LimitsSelectionRangeAndReentrancy) {
    const struct {
        // Each row pairs a setter and getter through member pointers with the value written and
        // the value expected back after clamping.
        void (TThumbnails::*Set)(int);
        int (TThumbnails::*Get)() const;
        int Value, Stored;
    } cases[] = {
        {&TThumbnails::SetSlideSize, &TThumbnails::GetSlideSize, 10, 50},
        {&TThumbnails::SetSlideSize, &TThumbnails::GetSlideSize, 1000, 260},
        {&TThumbnails::SetSlideDistance, &TThumbnails::GetSlideDistance, -5, 0},
        {&TThumbnails::SetSlideDistance, &TThumbnails::GetSlideDistance, 500, 100},
        {&TThumbnails::SetSlideMargin, &TThumbnails::GetSlideMargin, 101, 100},
        {&TThumbnails::SetFocusLinewidth, &TThumbnails::GetFocusLinewidth, 11, 10},
        {&TThumbnails::SetMax, &TThumbnails::GetMax, 0, 1},
    };
    for (const auto& c : cases) {
        (Strip.*c.Set)(c.Value);
        EXPECT_EQ((Strip.*c.Get)(), c.Stored) << c.Value;
    }

    Strip.SetMax(20);
    // IDs outside Min to Max, here 0 and 21, are ignored by SetSelectedSlide.
    Strip.SetSelectedSlide(0, true);
    Strip.SetSelectedSlide(21, true);
    EXPECT_EQ(Strip.NumSlidesSelected(), 0);
    EXPECT_FALSE(Strip.GetSelectedSlide(21));
    Strip.SetSelectedSlide(20, true);
    Strip.SetSelectedSlide(7, true);
    EXPECT_EQ(Strip.FirstSelectedSlide(), 7);
    Strip.SetMin(5); // every ID moves to another flag: the selection starts afresh
    EXPECT_EQ(Strip.NumSlidesSelected(), 0);
    Strip.SetSelectedSlide(5, true);
    EXPECT_EQ(Strip.FirstSelectedSlide(), 5);
    Strip.ResetAllSelections();
    // With nothing selected, FirstSelectedSlide returns Min - 1, so 4 after Min became 5.
    EXPECT_EQ(Strip.FirstSelectedSlide(), 4) << "Min - 1 when none is selected";

    // A repaint asked for while painting is skipped: one request per slide.
    int requests = 0;
    Strip.OnImageRequest = [&](TObject*, int, TImageRequestProcessing&, int&, TBitmap*) {
        ++requests;
        // Repaint called inside the request handler must not start a nested paint, so the count
        // stays at one request per visible cell.
        Strip.Repaint();
    };
    Strip.Repaint();
    EXPECT_EQ(requests, Strip.GetColumns() * Strip.GetRows());

    // Tiny controls paint and hit-test without failing.
    Strip.OnImageRequest = nullptr;
    Strip.SetSlideDistance(0);
    Strip.SetSlideMargin(0);
    for (int size : {0, 1, 15}) {
        Strip.SetBounds(0, 0, size, size);
        // Size 0 is clamped up to 50, per the table above, so the slide cannot fit in these
        // controls and no point hits a slide.
        Strip.SetSlideSize(0);
        Strip.Repaint();
        EXPECT_EQ(Strip.CalcSlideIndex(size / 2, size / 2), 0);
    }
}

TEST_F(ThumbnailsTest, AssignCopiesLayoutAndHandlers) {
    TThumbnails other(nullptr);
    int asked = 0;
    other.OnImageRequest = [&](TObject*, int, TImageRequestProcessing&, int&, TBitmap*) { ++asked; };
    other.SetMax(40);
    other.SetSlideSize(80);
    other.SetOuterFrameStyle(fsEngraved);
    other.SetColorHilite(0x00FF00);
    other.SetFocusLinewidth(3);
    // Assign takes over the other strip's limits, sizes, frame style, focus width and its request
    // handler.
    Strip.Assign(&other);
    EXPECT_EQ(Strip.GetMax(), 40);
    EXPECT_EQ(Strip.GetSlideSize(), 80);
    EXPECT_EQ(Strip.GetOuterFrameStyle(), fsEngraved);
    EXPECT_EQ(Strip.GetColorFocus(), 0x00FF00);
    EXPECT_EQ(Strip.GetFocusLinewidth(), 3);
    EXPECT_GT(asked, 0) << "the copied handler serves the repaint";
}

} // namespace
