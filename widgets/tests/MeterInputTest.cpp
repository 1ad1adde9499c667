// TMeter on a form: the value under the mouse pointer, repainting by the host, and a hidden meter.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <qyx/QYX_Meter.h>
#include <qyx/platform/Forms.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

class MeterInputTest : public ::testing::Test {
protected:
    MeterInputTest() {
        Form.SetBorderStyle(bsNone);
        Form.SetBounds(0, 0, 400, 300);
        Meter->SetParent(&Form);
        Meter->SetBounds(30, 20, 297, 209);
        Meter->SetMeterMinValue(-10);
        Meter->SetMeterMaxValue(30);
        Form.Show();
        Driver.ProcessMessages();
    }
    TTestDriver Driver;
    TForm Form{nullptr};
    TMeter* Meter = new TMeter(&Form);
};

TEST_F(MeterInputTest, MouseMovesReportTheValueUnderThePointer) {
    struct Move {
        int X, Y;
        TShiftState Shift;
        bool Within;
        double Value;
    };
    // The pivot is (148, 191); the scale spans 90 degrees.
    const std::vector<Move> moves = {
        {148, 191, {}, true, 10},               // the pivot: the middle of the range
        {148, 50, {ssShift}, true, 10},         // straight up
        {48, 91, {ssCtrl}, true, -10},          // 45 degrees to the left: the minimum
        {248, 91, {}, true, 30},                // 45 degrees to the right: the maximum
        {148, 200, {ssShift, ssAlt}, false, 0}, // below the pivot
        {10, 180, {}, false, 0},                // beside the scale
    };
    std::vector<std::string> order;
    std::vector<Move> seen;
    Meter->OnMouseMove = [&](TObject*, TShiftState, int, int) { order.push_back("move"); };
    Meter->OnMouseMoveInMeter = [&](TObject* Sender, bool Within, TShiftState Shift, double Value) {
        EXPECT_EQ(Sender, Meter);
        order.push_back("meter");
        seen.push_back({0, 0, Shift, Within, Value});
    };
    for (const Move& m : moves) Driver.MouseMove(Meter, m.X, m.Y, m.Shift);
    ASSERT_EQ(seen.size(), moves.size());
    for (size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].Within, moves[i].Within);
        EXPECT_NEAR(seen[i].Value, moves[i].Value, 1e-9);
        EXPECT_TRUE(seen[i].Shift == moves[i].Shift);
    }
    EXPECT_EQ(order.size(), 2 * moves.size());
    EXPECT_EQ(order[0], "move"); // the inherited handling comes first
    EXPECT_EQ(order[1], "meter");
}

TEST_F(MeterInputTest, SettersAndTheHostPaintTheSamePicture) {
    Meter->SetValue(17);
    Meter->SetScaleBkVisible(true);
    TBitmap direct;
    Driver.Snapshot(Meter, &direct);
    Meter->Invalidate();
    Driver.ProcessMessages();
    TBitmap repainted;
    Driver.Snapshot(Meter, &repainted);
    int differ = 0;
    for (int y = 0; y < 209; ++y)
        for (int x = 0; x < 297; ++x)
            differ += direct.GetCanvas()->GetPixels(x, y) != repainted.GetCanvas()->GetPixels(x, y);
    EXPECT_EQ(differ, 0);
    // The meter covers its area of the form.
    EXPECT_EQ(Driver.Pixel(&Form, 30 + 148, 20 + 100), clWhite);
}

TEST_F(MeterInputTest, HiddenMeterDoesNotPaintOnItsParent) {
    const TColor formColour = Driver.Pixel(&Form, 350, 250);
    Meter->SetVisible(false);
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(&Form, 30 + 148, 20 + 100), formColour);
    Meter->SetValue(25);
    Meter->SetColorBakG(clRed);
    EXPECT_EQ(Driver.Pixel(&Form, 30 + 148, 20 + 100), formColour);
    Meter->SetVisible(true);
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(&Form, 30 + 148, 20 + 100), clRed);
}

} // namespace
