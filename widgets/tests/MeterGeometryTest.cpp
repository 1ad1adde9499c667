// TMeter geometry: arc, radius and pivot per layout and size, value/pixel conversions both ways,
// the decimals rule and the scale ticks.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <qyx/QYX_Meter.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

class MeterGeometryTest : public ::testing::Test {
protected:
    TTestDriver Driver;
    TMeter Meter{nullptr};
};

TEST_F(MeterGeometryTest, LayoutsGiveSpanRadiusAndPivot) {
    struct Case {
        TMeterLayout Layout;
        int Span;
        double R;
        int Cy;
    };
    // 297 x 209 with rims 8 (top), 10 (bottom), 10 (sides): 175 pixels of free height above the
    // pivot row, 130 pixels of free half width.
    const Case cases[] = {
        {mlCirc90, 90, 175, 191},
        {mlCirc120, 120, (148.5 - 18) * 1.1547, 191}, // 150.68835, narrower than 175
        {mlCirc180, 180, 130, 191},                   // the half circle is as wide as high
        {mlCirc270, 270, 175 / 1.7071, 119},          // 102.51; 16 + 102.51 rounds to 119
        {mlCirc300, 300, 175 / 1.866, 110},           // 93.78
        {mlCirc360, 360, 87.5, 104},                  // 103.5 rounds to even
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Layout));
        Meter.SetMeterLayout(c.Layout);
        EXPECT_EQ(Meter.GetSpan(), c.Span);
        EXPECT_NEAR(Meter.GetRadius(), c.R, 1e-9);
        EXPECT_EQ(Meter.GetCx(), 148);
        EXPECT_EQ(Meter.GetCy(), c.Cy);
    }
}

TEST_F(MeterGeometryTest, SizeAndRimsRecomputeTheGeometry) {
    Meter.SetBounds(5, 7, 400, 300);
    EXPECT_EQ(Meter.GetCx(), 200);
    EXPECT_EQ(Meter.GetCy(), 282);
    EXPECT_DOUBLE_EQ(Meter.GetRadius(), 266);
    Meter.SetRimTop(20);
    EXPECT_DOUBLE_EQ(Meter.GetRadius(), 254);
    Meter.SetRimBottom(30);
    EXPECT_EQ(Meter.GetCy(), 262);
    EXPECT_DOUBLE_EQ(Meter.GetRadius(), 234);
    Meter.SetMeterLayout(mlCirc300);
    Meter.SetRimSide(150);
    EXPECT_DOUBLE_EQ(Meter.GetRadius(), 42); // 200 - 150 - 8, below 234 / 1.866
    EXPECT_EQ(Meter.GetCy(), 70);
}

TEST_F(MeterGeometryTest, ValuesToPixels) {
    struct Case {
        double Value, Percent;
        int X, Y;
    };
    const Case cases[] = {
        {0, 100, 24, 67}, {1, 100, 272, 67}, {0.5, 100, 148, 16}, {0.5, 0, 148, 191}, {0.5, 50, 148, 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Value) + " at " + std::to_string(c.Percent) + "%");
        int x = -1, y = -1;
        Meter.ConvertToPixelCoords(c.Value, c.Percent, x, y);
        EXPECT_EQ(x, c.X);
        EXPECT_EQ(y, c.Y);
    }
    EXPECT_DOUBLE_EQ(Meter.CalcNeedleAngle(0), 135);
    EXPECT_DOUBLE_EQ(Meter.CalcNeedleAngle(1), 225);
}

// Every layout: a pixel at a value, taken back to a value, gives the value within what a whole
// pixel at 80 % of the radius can tell.
TEST_F(MeterGeometryTest, PixelsBackToValuesInEveryLayout) {
    Meter.SetMeterMinValue(-50);
    Meter.SetMeterMaxValue(150);
    for (TMeterLayout layout : {mlCirc90, mlCirc120, mlCirc180, mlCirc270, mlCirc300, mlCirc360}) {
        Meter.SetMeterLayout(layout);
        const double tolerance = 200 * (0.75 / (0.8 * Meter.GetRadius())) / (Meter.GetSpan() * M_PI / 180);
        for (double v : {-45.0, -20.0, 0.0, 33.3, 50.0, 99.0, 145.0}) {
            SCOPED_TRACE("layout " + std::to_string(int(layout)) + " value " + std::to_string(v));
            int x = 0, y = 0;
            Meter.ConvertToPixelCoords(v, 80, x, y);
            double back = -1;
            ASSERT_TRUE(Meter.ConvertPixelToValue(x, y, back));
            EXPECT_NEAR(back, v, tolerance);
        }
    }
}

TEST_F(MeterGeometryTest, PixelsOutsideTheScale) {
    struct Case {
        TMeterLayout Layout;
        int Dx, Dy;
        bool Within;
        double Value;
    };
    const Case cases[] = {
        {mlCirc90, 0, 0, true, 0.5},   // the pivot itself: the middle of the range
        {mlCirc90, 0, 40, false, 0},   // straight below
        {mlCirc90, -40, 0, false, 0},  // level with the pivot, left: beyond the 90-degree arc
        {mlCirc90, -40, -40, true, 0}, // on the left end of the arc
        {mlCirc90, 40, -40, true, 1},  // on the right end
        {mlCirc180, -40, 0, true, 0},  // the half circle reaches the level
        {mlCirc180, 40, 1, false, 0},  // just below it on the right
        {mlCirc360, 0, 40, true, 0},   // the full circle starts straight below
        {mlCirc300, 40, 72, false, 0}  // inside the 60-degree gap at the bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(int(c.Layout)) + " offset " + std::to_string(c.Dx) + "," +
                     std::to_string(c.Dy));
        Meter.SetMeterLayout(c.Layout);
        double v = -1;
        EXPECT_EQ(Meter.ConvertPixelToValue(Meter.GetCx() + c.Dx, Meter.GetCy() + c.Dy, v), c.Within);
        EXPECT_NEAR(v, c.Value, 1e-12);
    }
}

TEST_F(MeterGeometryTest, DecimalsChosenFromTheRange) {
    struct Case {
        int Decimals;
        double A, B;
        int Result;
    };
    const Case cases[] = {
        {3, 0, 1e9, 3},
        {-2, 0, 1e6, -1},
        {-2, 0, 0.0001, -1},
        {-2, 5, 5, -1},
        {-2, 0, 100, 0},
        {-2, 50, 0, 0},
        {-2, 0, 1, 2},
        {-2, 0, 0.01, 4},
        {-2, 0, 10, 1}, // ln 10 / 2.5 = 0.92
        {-2, 0, std::nan(""), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.A) + " .. " + std::to_string(c.B));
        EXPECT_EQ(Meter.CalcM(c.Decimals, c.A, c.B), c.Result);
    }
}

TEST(MeterScaleTest, StepsAreOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        double Min, Max;
        int N;
        double First, Step;
        int Minor;
    };
    const Case cases[] = {
        {0, 1, 3, 0, 0.2, 4},          {0, 100, 5, 0, 10, 5}, // a quotient of exactly 2 * 10 gives the next
                                                              // smaller step
        {0, 1, 2, 0, 0.2, 4},                                 // 0.5 gives 0.2
        {0, 1, 10, 0, 0.1, 5},                                // an exact power of ten stays
        {-50, 50, 4, -40, 20, 4},                             // the ends carry no tick
        {0, 12, 2, 0, 5, 5},           {0.05, 0.95, 4, 0.2, 0.2, 4}, {-7.5, -1, 3, -6, 2, 4},
        {1000, 1001, 5, 1000, 0.1, 5}, {3, 3, 5, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Min) + " .. " + std::to_string(c.Max) + " / " + std::to_string(c.N));
        const TMeterScale s = CalcMeterScale(c.Min, c.Max, c.N);
        EXPECT_NEAR(s.First, c.First, 1e-9);
        EXPECT_NEAR(s.Step, c.Step, 1e-12);
        EXPECT_EQ(s.MinorIntervals, c.Minor);
    }
}

TEST(MeterScaleTest, ExtremeRangesGiveAFiniteStepOrNone) {
    const double big = std::numeric_limits<double>::max();
    const TMeterScale wide = CalcMeterScale(-big, big, 21);
    EXPECT_TRUE(std::isfinite(wide.Step));
    EXPECT_GT(wide.Step, 0);
    EXPECT_GE(wide.First, -big);
    const TMeterScale tiny = CalcMeterScale(1, std::nextafter(1.0, 2.0), 5);
    EXPECT_GE(tiny.Step, 0);
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        const TMeterScale s = CalcMeterScale(0, bad, 5);
        EXPECT_EQ(s.Step, 0);
    }
}

// The labels the meter writes are the major ticks of its scale, in MeterDecPlaces decimals.
TEST_F(MeterGeometryTest, LabelsFollowTheScale) {
    struct Case {
        double Min, Max;
        int N, Decimals;
        std::vector<std::string> Labels;
    };
    const std::vector<Case> cases = {
        {0, 1, 3, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {-50, 50, 4, 0, {"-40", "-20", "0", "20", "40"}},
        {-0.3, 0.3, 6, 2, {"-0.30", "-0.20", "-0.10", "0.00", "0.10", "0.20", "0.30"}},
        {0, 100, 5, 0, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
    };
    std::vector<std::string> seen;
    Meter.OnBeforeDrawScaleLabel = [&](TObject* Sender, TCanvas* Canvas, std::string& Label, int, int) {
        EXPECT_EQ(Sender, &Meter);
        EXPECT_NE(Canvas, nullptr);
        seen.push_back(Label);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Min) + " .. " + std::to_string(c.Max));
        Meter.SetMeterMaxValue(1e6);
        Meter.SetMeterMinValue(c.Min);
        Meter.SetMeterMaxValue(c.Max);
        Meter.SetMeterNrTicks(c.N);
        Meter.SetMeterDecPlaces(c.Decimals);
        seen.clear();
        Meter.Paint();
        EXPECT_EQ(seen, c.Labels);
    }
}

TEST_F(MeterGeometryTest, FullCircleWritesOneLabelWhereMinimumMeetsMaximum) {
    Meter.SetMeterLayout(mlCirc360);
    Meter.SetMeterMaxValue(12);
    Meter.SetMeterNrTicks(12);
    Meter.SetMeterDecPlaces(0);
    std::vector<std::string> seen;
    Meter.OnBeforeDrawScaleLabel = [&](TObject*, TCanvas*, std::string& Label, int, int) {
        seen.push_back(Label);
    };
    Meter.Paint();
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_EQ(seen.front(), "0");
    EXPECT_EQ(seen.back(), "11");
}

} // namespace
