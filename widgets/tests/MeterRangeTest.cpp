// TMeter's model: defaults, clamping, the range logic of values, thresholds and limits with their
// events and lamps, which changes render, needle layouts, and loading from a stream.
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <qyx/QYX_Meter.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

// Counts renderings and logs the range events.
class TCountingMeter : public TMeter {
public:
    // Wires all three range events to Log, so every over, normal or under event the meter raises
    // ends up in Events in firing order, with its sender checked against this meter.
    explicit TCountingMeter(TComponent* AOwner) : TMeter(AOwner) {
        OnOverFlow = [this](TObject* S) { Log(S, "over"); };
        OnNormalRange = [this](TObject* S) { Log(S, "normal"); };
        OnUnderFlow = [this](TObject* S) { Log(S, "under"); };
    }
    // Number of Paint calls since the last Reset; the tests read it to tell which setters render
    // and how often.
    int Paints = 0;
    std::vector<std::string> Events;
    // Counts first and then delegates, so the meter is still drawn normally and the count includes
    // renderings started from inside TMeter.
    void Paint() override {
        ++Paints;
        TMeter::Paint();
    }
    // Clears both the count and the log so that a check sees only what the step after it caused.
    void Reset() {
        Paints = 0;
        Events.clear();
    }
    using TMeter::Loaded;

private:
    // A sender other than this meter fails the running test but is still logged, so the order in
    // Events stays complete.
    void Log(TObject* Sender, const char* What) {
        EXPECT_EQ(Sender, this);
        Events.push_back(What);
    }
};

// Shares one counting meter whose range keeps its defaults, which the clamping cases below show to
// be 0 to 1, with thresholds at 0.2 and 0.8.
class MeterRangeTest : public ::testing::Test {
protected:
    MeterRangeTest() {
        M.SetThresholdLow(0.2);
        M.SetThresholdHigh(0.8);
        // Without this reset the paints and events caused by setting the two thresholds would
        // count against the first check of each test.
        M.Reset();
    }
    TTestDriver Driver;
    TCountingMeter M{nullptr};
};

TEST(MeterDefaultsTest, NewMeter) {
    TTestDriver driver;
    TCountingMeter m(nullptr);
    // The counting Paint override is already in place during construction, so a zero here shows
    // that building the meter draws nothing.
    EXPECT_EQ(m.Paints, 0); // creation renders nothing
    EXPECT_EQ(m.GetWidth(), 297);
    EXPECT_EQ(m.GetHeight(), 209);
    EXPECT_EQ(m.GetMeterLayout(), mlCirc90);
    EXPECT_EQ(m.GetColorCover(), clBtnFace);
    EXPECT_EQ(m.GetColorSclBkNorm(), 0x0080FF);
    EXPECT_EQ(m.GetFrameStyle(), fsRaised);
    EXPECT_EQ(m.GetMeterNrTicks(), 3);
    EXPECT_EQ(m.GetMeterDecPlaces(), 1);
    EXPECT_EQ(m.GetThresholdHigh(), 1.0);
    EXPECT_FALSE(m.GetHighLimit());
    EXPECT_FALSE(m.GetLowLimit());
    EXPECT_EQ(m.GetFontCaption()->GetName(), m.GetFont()->GetName());
    EXPECT_EQ(m.GetFontCaption()->GetHeight(), m.GetFont()->GetHeight());
    // Both needle layouts start with the same shape and colours; only their visibility differs.
    for (const TNeedleLayout* l : {m.GetNeedleLayout(), m.GetNeedleLayoutSec()}) {
        EXPECT_EQ(l->GetColorBody(), 0xC0C0C0);
        EXPECT_EQ(l->GetHeadSize(), 20);
        EXPECT_EQ(l->GetHeadAngle(), 30);
        EXPECT_EQ(l->GetPercentNeedleLength(), 100);
        EXPECT_EQ(l->GetShadowColor(), 0x808080);
    }
    EXPECT_TRUE(m.GetNeedleLayout()->GetVisible());
    EXPECT_FALSE(m.GetNeedleLayoutSec()->GetVisible());
}

// Stored is the value after clamping to the 0 to 1 range; the event is chosen against the
// thresholds with inclusive bounds, so 0.8 itself is over and 0.2 itself is under. For example, 7
// is stored as 1, and 1 >= 0.8 gives over with the high lamp lit.
TEST_F(MeterRangeTest, ValueEvaluatesAgainstTheThresholds) {
    struct Case {
        double Set, Stored;
        const char* Event;
        bool High, Low;
    };
    const Case cases[] = {
        {0.5, 0.5, "normal", false, false},
        {0.8, 0.8, "over", true, false},
        {0.79, 0.79, "normal", false, false},
        {0.2, 0.2, "under", false, true},
        {0.21, 0.21, "normal", false, false},
        {7, 1, "over", true, false},
        {-3, 0, "under", false, true},
        {std::numeric_limits<double>::infinity(), 1, "over", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Set);
        // Each case starts from the previous case's value, and every case table entry differs from
        // the value before it, so each one is a real change.
        M.Reset();
        M.SetValue(c.Set);
        EXPECT_EQ(M.GetValue(), c.Stored);
        EXPECT_EQ(M.Events, std::vector<std::string>{c.Event});
        EXPECT_EQ(M.GetHighLimit(), c.High);
        EXPECT_EQ(M.GetLowLimit(), c.Low);
        // Each accepted change fires exactly one event and renders exactly once.
        EXPECT_EQ(M.Paints, 1);
    }
}

TEST_F(MeterRangeTest, UnchangedOrNotANumberValueDoesNothing) {
    M.SetValue(0.9);
    M.Reset();
    M.SetValue(0.9);
    M.SetValue(std::nan(""));
    M.SetValueSec(std::nan(""));
    EXPECT_EQ(M.GetValue(), 0.9);
    EXPECT_TRUE(M.Events.empty());
    EXPECT_EQ(M.Paints, 0);
    // The high lamp lit by 0.9 survives the ignored calls, so neither an unchanged nor a NaN value
    // re-evaluates the lamps.
    EXPECT_TRUE(M.GetHighLimit());
}

TEST_F(MeterRangeTest, HiddenNeedlesTakeNoPartInTheEvaluation) {
    M.SetValue(1); // high lamp on
    M.Reset();
    // The hidden second needle: stored and clamped, both lamps cleared, no event, no rendering.
    M.SetValueSec(5);
    // 5 is clamped to the maximum of 1 even though this needle is hidden.
    EXPECT_EQ(M.GetValueSec(), 1);
    EXPECT_FALSE(M.GetHighLimit());
    EXPECT_TRUE(M.Events.empty());
    EXPECT_EQ(M.Paints, 0);
    // Shown, it evaluates like the main needle; both share the lamps.
    M.GetNeedleLayoutSec()->SetVisible(true);
    M.Reset();
    M.SetValueSec(0.1);
    EXPECT_EQ(M.Events, std::vector<std::string>{"under"});
    EXPECT_TRUE(M.GetLowLimit());
    EXPECT_EQ(M.Paints, 1);
    // A hidden main needle still moves and renders, without events.
    M.GetNeedleLayout()->SetVisible(false);
    M.Reset();
    M.SetValue(0.95);
    EXPECT_TRUE(M.Events.empty());
    EXPECT_FALSE(M.GetHighLimit());
    EXPECT_FALSE(M.GetLowLimit());
    EXPECT_EQ(M.Paints, 1);
}

TEST_F(MeterRangeTest, LimitsKeepTheRangeOrdered) {
    M.SetValue(0.5);
    M.Reset();
    M.SetMeterMinValue(5);
    EXPECT_EQ(M.GetMeterMaxValue(), 6);
    EXPECT_EQ(M.GetValue(), 5);
    EXPECT_EQ(M.GetThresholdLow(), 5);
    EXPECT_EQ(M.GetThresholdHigh(), 5);
    EXPECT_TRUE(M.Events.empty()); // limits fire no range events
    EXPECT_EQ(M.Paints, 1);

    M.SetMeterMaxValue(-2);
    // Maximum -2 under minimum 5 gives a minimum of -2 - 1 = -3, and the value and thresholds, all
    // at 5, come down to -2.
    EXPECT_EQ(M.GetMeterMinValue(), -3);
    EXPECT_EQ(M.GetValue(), -2);
    EXPECT_EQ(M.GetThresholdLow(), -2);
    EXPECT_EQ(M.GetThresholdHigh(), -2);

    // Limits so large that adding 1 changes nothing still leave a range; infinities and NaN are
    // refused.
    M.SetMeterMinValue(1e300);
    EXPECT_EQ(M.GetMeterMinValue(), 1e300);
    EXPECT_GT(M.GetMeterMaxValue(), M.GetMeterMinValue());
    M.SetMeterMaxValue(std::numeric_limits<double>::infinity());
    M.SetMeterMinValue(std::nan(""));
    M.SetMeterMinValue(std::numeric_limits<double>::max());
    // The largest finite double is refused as a minimum as well; the earlier 1e300 is kept.
    EXPECT_EQ(M.GetMeterMinValue(), 1e300);
    EXPECT_LT(M.GetMeterMinValue(), M.GetMeterMaxValue());
    EXPECT_NO_THROW(M.Paint());
}

TEST_F(MeterRangeTest, ThresholdsClampOrderAndLightTheirLamp) {
    M.SetValue(0.5);
    M.Reset();
    M.SetThresholdLow(0.9); // above ThresholdHigh: it follows; Value 0.5 <= 0.9 lights the low lamp
    EXPECT_EQ(M.GetThresholdLow(), 0.9);
    EXPECT_EQ(M.GetThresholdHigh(), 0.9);
    EXPECT_EQ(M.Events, std::vector<std::string>{"under"});
    EXPECT_TRUE(M.GetLowLimit());

    M.Reset();
    M.SetThresholdHigh(-4); // clamped to the minimum, ThresholdLow follows; the low lamp stays
    EXPECT_EQ(M.GetThresholdHigh(), 0);
    EXPECT_EQ(M.GetThresholdLow(), 0);
    // The value 0.5 is at or above the new high threshold of 0, so over fires; the low lamp lit in
    // the step before is not cleared by this setter.
    EXPECT_EQ(M.Events, std::vector<std::string>{"over"});
    EXPECT_TRUE(M.GetHighLimit());
    EXPECT_TRUE(M.GetLowLimit());

    M.Reset();
    M.SetThresholdLow(0.3); // 0.5 is above it: the low lamp goes out, nothing fires
    EXPECT_FALSE(M.GetLowLimit());
    EXPECT_TRUE(M.GetHighLimit());
    EXPECT_TRUE(M.Events.empty());
    // The new low threshold 0.3 lies above the high threshold 0, so the high threshold follows up
    // to it; 0.5 >= 0.3 keeps the high lamp lit.
    EXPECT_EQ(M.GetThresholdHigh(), 0.3);
    EXPECT_EQ(M.Paints, 1);
}

TEST_F(MeterRangeTest, SettersClampSilently) {
    struct Case {
        std::function<void()> Set;
        std::function<double()> Get;
        double Expected;
    };
    TNeedleLayout* n = M.GetNeedleLayout();
    // The ranges these cases pin down are 2 to 21 ticks, 0 to 4 decimal places, a needle length of
    // 0 to 100 percent, a head angle of 0 to 180 and a band width of 0 to 100, with a NaN width
    // becoming 0.
    const std::vector<Case> cases = {
        {[&] { M.SetMeterNrTicks(1); }, [&] { return M.GetMeterNrTicks(); }, 2},
        {[&] { M.SetMeterNrTicks(30); }, [&] { return M.GetMeterNrTicks(); }, 21},
        {[&] { M.SetMeterDecPlaces(-1); }, [&] { return M.GetMeterDecPlaces(); }, 0},
        {[&] { M.SetMeterDecPlaces(9); }, [&] { return M.GetMeterDecPlaces(); }, 4},
        {[&] { n->SetPercentNeedleLength(150); }, [&] { return n->GetPercentNeedleLength(); }, 100},
        {[&] { n->SetPercentNeedleLength(-5); }, [&] { return n->GetPercentNeedleLength(); }, 0},
        {[&] { n->SetHeadAngle(200); }, [&] { return n->GetHeadAngle(); }, 180},
        {[&] { n->SetHeadAngle(-1); }, [&] { return n->GetHeadAngle(); }, 0},
        {[&] { M.SetScaleBkWidth(120); }, [&] { return M.GetScaleBkWidth(); }, 100},
        {[&] { M.SetScaleBkWidth(-3); }, [&] { return M.GetScaleBkWidth(); }, 0},
        {[&] { M.SetScaleBkWidth(std::nan("")); }, [&] { return M.GetScaleBkWidth(); }, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        cases[i].Set();
        EXPECT_EQ(cases[i].Get(), cases[i].Expected);
    }
}

// Integers, colours, Booleans and enumerations render only when they change; the band settings,
// the caption, the fill mode and the needle layouts render every time.
TEST_F(MeterRangeTest, WhichSettersRender) {
    struct Case {
        const char* Name;
        std::function<void()> Set;
        int Paints;
    };
    // Head size 33 differs from the default of 20, so the copies below do change the owned
    // layouts.
    TNeedleLayout other;
    other.SetHeadSize(33);
    // The cases run in order on the same meter, and "owned layout unchanged" only holds because
    // the case before it already made the body red. The "same" cases repeat the default values. In
    // the decimals case 9 is clamped to the stored 4 yet still renders, because the comparison
    // uses the unclamped value.
    const std::vector<Case> cases = {
        {"same anchor size", [&] { M.SetAnchorSize(24); }, 0},
        {"new anchor size", [&] { M.SetAnchorSize(30); }, 1},
        {"same colour", [&] { M.SetColorScale(0x800000); }, 0},
        {"same layout", [&] { M.SetMeterLayout(mlCirc90); }, 0},
        {"same rim", [&] { M.SetRimTop(8); }, 0},
        {"same frame", [&] { M.SetFrameStyle(fsRaised); }, 0},
        {"same decimals", [&] { M.SetMeterDecPlaces(1); }, 0},
        {"decimals 4 then 9 (unclamped differs)", [&] { M.SetMeterDecPlaces(4), M.SetMeterDecPlaces(9); }, 2},
        {"same band width", [&] { M.SetScaleBkWidth(0); }, 1},
        {"same band visibility", [&] { M.SetScaleBkVisible(false); }, 1},
        {"same scale visibility", [&] { M.SetScaleVisible(true); }, 1},
        {"same fill mode", [&] { M.SetBkgndFillMode(bfSimple); }, 1},
        {"same caption", [&] { M.SetCaption(""); }, 1},
        {"caption font", [&] { M.SetFontCaption(M.GetFont()); }, 1},
        {"needle layout copied", [&] { M.SetNeedleLayout(&other); }, 1},
        {"second layout copied", [&] { M.SetNeedleLayoutSec(&other); }, 1},
        {"owned layout changed", [&] { M.GetNeedleLayout()->SetColorBody(clRed); }, 1},
        {"owned layout unchanged", [&] { M.GetNeedleLayout()->SetColorBody(clRed); }, 0},
        {"same threshold", [&] { M.SetThresholdLow(0.2); }, 0},
        {"same limit", [&] { M.SetMeterMaxValue(1); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        M.Reset();
        c.Set();
        EXPECT_EQ(M.Paints, c.Paints);
    }
}

// Any sequence of limits, thresholds and values, ordinary or extreme, keeps the invariants.
TEST_F(MeterRangeTest, RandomChangesKeepTheInvariants) {
    // A fixed seed makes each run take the same 600 steps, so a failing step number can be
    // reproduced.
    std::mt19937 gen(20261211);
    const double specials[] = {0,
                               1,
                               -1,
                               1e300,
                               -1e300,
                               std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::nan(""),
                               1e-300};
    auto number = [&] {
        // About a quarter of the numbers are taken from the special values, which include
        // infinities, NaN and the extremes of double; the rest are ordinary values between -100
        // and 100.
        if (gen() % 4 == 0) return specials[gen() % std::size(specials)];
        return std::uniform_real_distribution<double>(-100, 100)(gen);
    };
    for (int i = 0; i < 600; ++i) {
        const double v = number();
        switch (gen() % 6) {
        case 0: M.SetMeterMinValue(v); break;
        case 1: M.SetMeterMaxValue(v); break;
        case 2: M.SetThresholdLow(v); break;
        case 3: M.SetThresholdHigh(v); break;
        case 4: M.SetValue(v); break;
        default: M.SetValueSec(v); break;
        }
        SCOPED_TRACE(i);
        // The asserts are ASSERT_ rather than EXPECT_, so the first broken invariant stops the
        // loop at the step that caused it.
        ASSERT_LT(M.GetMeterMinValue(), M.GetMeterMaxValue());
        ASSERT_LE(M.GetMeterMinValue(), M.GetThresholdLow());
        ASSERT_LE(M.GetThresholdLow(), M.GetThresholdHigh());
        ASSERT_LE(M.GetThresholdHigh(), M.GetMeterMaxValue());
        ASSERT_GE(M.GetValue(), M.GetMeterMinValue());
        ASSERT_LE(M.GetValue(), M.GetMeterMaxValue());
        // Only finiteness is required of the second value, since clamping of a hidden second
        // needle is not part of these invariants.
        ASSERT_TRUE(std::isfinite(M.GetValueSec()));
    }
}

TEST(MeterNeedleLayoutTest, CopyingTakesEverySettingButTheNotification) {
    TTestDriver driver;
    TCountingMeter m(nullptr);
    TNeedleLayout src;
    int srcChanges = 0;
    src.OnChange = [&](TObject*) { ++srcChanges; };
    src.SetColorBody(clRed);
    src.SetColorOutline(clBlue);
    src.SetHeadSize(12);
    src.SetThickness(5);
    src.SetPercentNeedleLength(70);
    src.SetHeadAngle(90);
    src.SetHeadMidLeng(9);
    src.SetShadowDx(3);
    src.SetShadowDy(-2);
    src.SetShadowColor(clGreen);
    src.SetVisible(false); // already false: no notification
    // Ten setters changed a value and each one notified once; the unchanged visibility added
    // nothing.
    EXPECT_EQ(srcChanges, 10);
    src.SetHeadSize(12);
    EXPECT_EQ(srcChanges, 10); // an unchanged value notifies nobody

    // SetNeedleLayout copies the settings into the meter's own layout rather than adopting the
    // source object, which is why the checks read them through GetNeedleLayout.
    m.SetNeedleLayout(&src);
    const TNeedleLayout* n = m.GetNeedleLayout();
    EXPECT_EQ(n->GetColorBody(), clRed);
    EXPECT_EQ(n->GetColorOutline(), clBlue);
    EXPECT_EQ(n->GetHeadSize(), 12);
    EXPECT_EQ(n->GetThickness(), 5);
    EXPECT_EQ(n->GetPercentNeedleLength(), 70);
    EXPECT_EQ(n->GetHeadAngle(), 90);
    EXPECT_EQ(n->GetHeadMidLeng(), 9);
    EXPECT_EQ(n->GetShadowDx(), 3);
    EXPECT_EQ(n->GetShadowDy(), -2);
    EXPECT_EQ(n->GetShadowColor(), clGreen);
    EXPECT_FALSE(n->GetVisible());
    // The owned layout still reports to its meter, not to the source's handler.
    m.Reset();
    m.GetNeedleLayout()->SetThickness(1);
    EXPECT_EQ(m.Paints, 1);
    EXPECT_EQ(srcChanges, 10);
    // Assign copies and notifies once; a foreign source is refused.
    m.Reset();
    m.GetNeedleLayoutSec()->Assign(&src);
    EXPECT_EQ(m.Paints, 1);
    EXPECT_EQ(m.GetNeedleLayoutSec()->GetHeadSize(), 12);
    TFont font;
    // Assign accepts only another needle layout; a font raises EConvertError.
    EXPECT_THROW(m.GetNeedleLayoutSec()->Assign(&font), EConvertError);
}

TEST(MeterLoadingTest, LoadingStoresRawValuesAndLoadedRepairsThem) {
    struct Case {
        const char* Name;
        double Min, Max, Low, High, Value;
        double EMin, EMax, ELow, EHigh, EValue;
    };
    const Case cases[] = {
        {"value above the range", 0, 10, 2, 8, 20, 0, 10, 2, 8, 10},
        {"value below the range", 5, 10, 6, 8, 1, 5, 10, 6, 8, 5},
        {"equal limits", 5, 5, 5, 5, 5, 5, 6, 5, 5, 5},
        {"reversed limits and thresholds", 9, 3, 12, 1, 4, 9, 10, 10, 10, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestDriver driver;
        TCountingMeter m(nullptr);
        // Between BeginLoading and EndLoading the setters store what they are given without
        // ordering, clamping or events. EndLoading then repairs the whole set at once. In the
        // reversed case, minimum 9 over maximum 3 gives a maximum of 10, thresholds 12 and 1 both
        // end at 10, and the value 4 is raised to 9.
        m.BeginLoading();
        m.SetMeterMaxValue(c.Max);
        m.SetMeterMinValue(c.Min);
        m.SetThresholdHigh(c.High);
        m.SetThresholdLow(c.Low);
        m.SetValue(c.Value);
        m.SetValueSec(-100);
        // Value is the last setter in the sequence, so its raw value is still visible here before
        // the repair.
        EXPECT_EQ(m.GetValue(), c.Value); // stored without any check
        EXPECT_TRUE(m.Events.empty());
        m.EndLoading();
        EXPECT_EQ(m.GetMeterMinValue(), c.EMin);
        EXPECT_EQ(m.GetMeterMaxValue(), c.EMax);
        EXPECT_EQ(m.GetThresholdLow(), c.ELow);
        EXPECT_EQ(m.GetThresholdHigh(), c.EHigh);
        EXPECT_EQ(m.GetValue(), c.EValue);
        EXPECT_EQ(m.GetValueSec(), -100); // the second value is left as it was loaded
        EXPECT_TRUE(m.Events.empty());
        // Only at least one rendering is required, since the repair may adjust several properties.
        EXPECT_GE(m.Paints, 1);
    }
}

TEST(MeterLoadingTest, LoadedDropsImagesThatCannotBeRead) {
    TTestDriver driver;
    TCountingMeter m(nullptr);
    const std::string bad = ::testing::TempDir() + "meter_not_an_image.bmp";
    {
        FILE* f = std::fopen(bad.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("no picture here", f);
        std::fclose(f);
    }
    m.BeginLoading();
    // The background image setter throws even while loading; the anchor image setter below does
    // not, so its unreadable name is only dropped by EndLoading.
    EXPECT_THROW(m.SetBackGroundImg(bad), Exception); // the setter reports it even while loading
    m.SetAnchorImage(bad);
    m.EndLoading();
    // After EndLoading both unreadable image names are cleared, unlike the setter used outside
    // loading, which keeps the name of an unreadable file.
    EXPECT_EQ(m.GetBackGroundImg(), "");
    EXPECT_EQ(m.GetAnchorImage(), "");
    std::remove(bad.c_str());
}

} // namespace
