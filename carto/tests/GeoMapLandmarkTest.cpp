// TGeoMap landmarks: the list under the veto event (adding, removing by radius, area, class,
// nearest and last, finding), the room, the highlight and the sample limit, the nine symbols of
// DrawLandMarkSymbolOnCanvas, and the drawing pass with its events and random sampling.
#include <string>
#include <vector>

#include <qyx/platform/Random.h>

#include "GeoMapTestUtil.h"

using namespace qyx;
using namespace geomaptest;

namespace {

// Extends the shared fixture with two helpers: one lays down a row of landmarks whose tag equals
// their longitude, and one reads the tags back in list order, so a test can see which landmarks
// survive a removal and into which slots they moved.
class GeoMapLandmarkList : public GeoMapFixture {
protected:
    /// Landmarks 1 ... N at latitude 50, longitude k, tagged k.
    void AddRow(int N, uint8_t Class = 0) {
        // Numbering restarts at 1 on every call, so repeated calls give duplicate positions and
        // tags. Nothing is asked before the loop, so any veto handler set at that moment is
        // consulted for each landmark.
        for (int k = 1; k <= N; ++k)
            map->AddLandMark(50, k, 0, lmCross, Class, TLMIdentifier("LM" + std::to_string(k)), 0, k, 0xFF0000,
                             0xFFFFFF, 3, false, 0, 10);
    }
    std::string Tags() {
        std::string s;
        // Landmark numbers are 1-based. Each tag is followed by a space, so an empty list reads ""
        // and three landmarks read "1 2 3 ".
        for (int k = 1; k <= map->GetNumLandMarks(); ++k) s += std::to_string(map->GetLandMarkData(k).UserTag) + " ";
        return s;
    }
};

} // namespace

TEST_F(GeoMapLandmarkList, AddingTakesTheTemplateAndAsksTheVetoEvent) {
    // The short overloads fill in the template checked below: a cross of size 7, colours 0xFF0000
    // on 0xFFFFFF, and length 10. Only the position, the height, and for the second call the
    // identifier and date come from the arguments.
    map->AddLandMark(47.4, 8.5, 400);
    map->AddLandMark(46.2, 6.1, 375, TLMIdentifier("Geneva"), 45000.5);
    ASSERT_EQ(map->GetNumLandMarks(), 2);
    const TLandMark a = map->GetLandMarkData(1), b = map->GetLandMarkData(2);
    EXPECT_EQ(a.Element, lmCross);
    EXPECT_EQ(a.Size, 7);
    EXPECT_EQ(a.ColorFg, 0xFF0000);
    EXPECT_EQ(a.ColorBg, 0xFFFFFF);
    EXPECT_EQ(a.Leng, 10);
    EXPECT_EQ(a.Height, 400);
    EXPECT_EQ(std::string(b.Ident), "Geneva");
    EXPECT_EQ(b.Date, 45000.5);
    int asked = 0;
    // The veto allows only positive latitudes. So the landmark at -33.9 is refused, and the one at
    // 60.2 becomes number 3. The handler is still called for both, which gives the count of 2.
    map->OnLandMarkAction = [&](TObject*, bool& Allowed, TLandMarkAction Action, const TLandMark& LM) {
        ++asked;
        EXPECT_EQ(Action, lmaAdd);
        Allowed = LM.Lat > 0;
    };
    map->AddLandMark(-33.9, 18.4, 0);
    map->AddLandMark(60.2, 24.9, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(map->GetNumLandMarks(), 3);
    EXPECT_EQ(map->GetLandMarkData(3).Lat, 60.2);
}

TEST_F(GeoMapLandmarkList, TheRoomGrowsInThousandsAndIsResetWhenTheListEmpties) {
    map->SetSuppressPaint(true);
    AddRow(1000);
    // The room comes in blocks of 1000. Exactly 1000 landmarks fit the first block, while the
    // 1001st forces a second block, giving 2000.
    EXPECT_EQ(map->GetLandMarkRoom(), 1000);
    AddRow(1);
    EXPECT_EQ(map->GetLandMarkRoom(), 2000);
    AddRow(1000);
    // 2001 landmarks need a third block, giving 3000.
    EXPECT_EQ(map->GetLandMarkRoom(), 3000);
    map->RemoveAllLandMarks(0);
    EXPECT_EQ(map->GetNumLandMarks(), 0);
    EXPECT_EQ(map->GetLandMarkRoom(), 1000);
}

// Each case starts again from landmarks 1 to 5 along latitude 50. After removal, the last
// remaining entries move into the holes. For example, removing 2 and 3 from "1 2 3 4 5" puts 5
// into slot 2 and 4 into slot 3.
TEST_F(GeoMapLandmarkList, RemovalsFillTheHolesFromTheEnd) {
    struct {
        const char* What;
        std::function<int()> Remove;
        int Removed;
        const char* Left;
    } cases[] = {
        {"area around 2 and 3", [&] { return map->RemoveLandMark(TRectDouble{1.5, 51, 3.5, 49}, -1); }, 2, "1 5 4 "},
        {"area with 2 on its edge", [&] { return map->RemoveLandMark(TRectDouble{2, 51, 3.5, 49}, -1); }, 1, "1 2 5 4 "},
        {"radius around 3", [&] { return map->RemoveLandMark(50, 3.2, -1, 1.0); }, 2, "1 2 5 "},
        {"radius 0", [&] { return map->RemoveLandMark(50, 3, -1, 0.0); }, 0, "1 2 3 4 5 "},
        {"another class", [&] { return map->RemoveLandMark(50, 3, 7, 10.0); }, 0, "1 2 3 4 5 "},
        {"class out of range is any", [&] { return map->RemoveLandMark(50, 3, 300, 1.1); }, 3, "1 5 "},
        {"nearest", [&] { return map->RemoveLandMark(50, 2.1, 0); }, 1, "1 5 3 4 "},
        {"everything", [&] { return map->RemoveLandMark(50, 3, -1, 100.0); }, 5, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.What);
        map->RemoveAllLandMarks();
        AddRow(5);
        EXPECT_EQ(c.Remove(), c.Removed);
        EXPECT_EQ(Tags(), c.Left);
    }
    map->RemoveAllLandMarks();
    AddRow(3);
    map->RemoveLastLandMark();
    EXPECT_EQ(Tags(), "1 2 ");
}

// The veto allows only even tags.
TEST_F(GeoMapLandmarkList, ARefusedRemovalKeepsExactlyThoseLandmarks) {
    AddRow(6);
    std::vector<int> offered;
    map->OnLandMarkAction = [&](TObject*, bool& Allowed, TLandMarkAction Action, const TLandMark& LM) {
        EXPECT_EQ(Action, lmaRemove);
        offered.push_back(LM.UserTag);
        Allowed = LM.UserTag % 2 == 0;
    };
    // The handler is asked once for each of the six landmarks in the radius, in their original
    // order, and 2, 4 and 6 are removed. Afterwards 5 sits in slot 2, and 3 keeps slot 3.
    EXPECT_EQ(map->RemoveLandMark(50, 3.5, -1, 10.0), 3);
    EXPECT_EQ(offered, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Tags(), "1 5 3 ");
    // Removing the last landmark also asks the veto; tag 3 is odd, so it stays.
    map->RemoveLastLandMark(); // 3 refused
    EXPECT_EQ(map->GetNumLandMarks(), 3);
    map->RemoveAllLandMarks(); // no questions
    EXPECT_EQ(map->GetNumLandMarks(), 0);
}

TEST_F(GeoMapLandmarkList, OfEquallyNearLandmarksTheLowerNumberIsFoundAndRemoved) {
    AddRow(4);
    // Longitude 2.5 is equally far from 2 and 3, and the lower number, 2, is returned. A result of
    // 0 means none was found, as with class 3, which no landmark of the row has.
    EXPECT_EQ(map->FindLandMark(50, 2.5, -1), 2);
    EXPECT_EQ(map->FindLandMark(50, 2.5, 3), 0);
    // Removing landmark 2 pulls the last one, 4, into its slot.
    EXPECT_EQ(map->RemoveLandMark(50, 2.5, -1), 1);
    EXPECT_EQ(Tags(), "1 4 3 ");
    map->RemoveAllLandMarks();
    EXPECT_EQ(map->FindLandMark(50, 2.5, -1), 0);
    EXPECT_EQ(map->RemoveLandMark(50, 2.5, -1), 0);
}

TEST_F(GeoMapLandmarkList, HighlightAndSampleLimitTakeOnlyValidValues) {
    AddRow(3);
    map->SetHighLM(2);
    EXPECT_EQ(map->GetHighLM(), 2);
    // The highlight accepts only numbers of existing landmarks. Both 4, with three landmarks
    // present, and -1 leave it reading 0 rather than keeping 2.
    map->SetHighLM(4);
    EXPECT_EQ(map->GetHighLM(), 0);
    map->SetHighLM(-1);
    EXPECT_EQ(map->GetHighLM(), 0);
    // 1000 is not taken, and the limit reads 20000 afterwards, while 1001 is kept as given.
    map->SetRandSampleLimit(1000);
    EXPECT_EQ(map->GetRandSampleLimit(), 20000);
    map->SetRandSampleLimit(1001);
    EXPECT_EQ(map->GetRandSampleLimit(), 1001);
    EXPECT_TRUE(map->GetClassVisibility(255));
}

// ---- Symbols --------------------------------------------------------------------------------------

namespace {

// Three distinct colours, so that each checked pixel shows whether it came from the foreground,
// the background, or the untouched bitmap.
constexpr TColor Fg = 0x0000FF, Bg = 0x00FF00, Paper = 0xFFFFFF;

// One call to DrawLandMarkSymbolOnCanvas, plus the colours expected at chosen pixels around the
// centre.
struct TSymbolCase {
    const char* What;
    TLandMarkElement Element;
    int Size, Dir, Leng;
    bool Transp;
    std::vector<std::pair<TPoint, TColor>> Pixels; // offsets from the centre (20, 20)
};

} // namespace

TEST(GeoMapSymbols, EachSymbolCoversItsPixels) {
    // The cases show that a transparent cross of size 7 reaches exactly 7 pixels along each axis.
    // Opaque symbols add background: the opaque square has its foreground outline at offset 4
    // inside a background border at 5. A direction of 90 points the arrows east over their length,
    // and lmUserDef draws nothing.
    const TSymbolCase cases[] = {
        {"cross", lmCross, 7, 0, 0, true, {{{0, -7}, Fg}, {{0, 7}, Fg}, {{-7, 0}, Fg}, {{7, 0}, Fg}, {{1, 1}, Paper}, {{0, 8}, Paper}}},
        {"opaque cross", lmCross, 7, 0, 0, false, {{{0, 7}, Fg}, {{1, 3}, Bg}, {{-1, -7}, Bg}, {{0, 8}, Bg}, {{2, 2}, Paper}}},
        {"square", lmSquare, 5, 0, 0, true, {{{-5, 0}, Fg}, {{5, 5}, Fg}, {{0, 0}, Paper}}},
        {"opaque square", lmSquare, 5, 0, 0, false, {{{-5, 0}, Bg}, {{-4, 0}, Fg}, {{0, 0}, Bg}, {{4, 4}, Fg}, {{5, 5}, Bg}}},
        {"triangle", lmTriangle, 8, 0, 0, true, {{{0, -8}, Fg}, {{0, 0}, Paper}}},
        {"opaque triangle", lmTriangle, 8, 0, 0, false, {{{0, -8}, Fg}, {{0, 0}, Bg}, {{0, 5}, Paper}}},
        {"circle", lmCircle, 6, 0, 0, true, {{{0, -6}, Fg}, {{0, 0}, Paper}}},
        {"opaque circle", lmCircle, 6, 0, 0, false, {{{0, -6}, Fg}, {{0, 0}, Bg}}},
        {"arrow from, east", lmArrowFrom, 4, 90, 12, false, {{{0, 0}, Fg}, {{6, 0}, Fg}, {{12, 0}, Fg}, {{-1, 0}, Paper}}},
        {"arrow to, east", lmArrowTo, 4, 90, 10, true, {{{10, 0}, Fg}, {{5, 0}, Fg}, {{0, 0}, Fg}, {{11, 0}, Paper}}},
        {"cross box", lmCrossBox, 5, 0, 0, true, {{{-5, -5}, Fg}, {{2, 2}, Fg}, {{2, -2}, Fg}, {{2, 0}, Paper}}},
        {"opaque cross box", lmCrossBox, 5, 0, 0, false, {{{-5, 0}, Bg}, {{-4, 0}, Fg}, {{2, -2}, Fg}, {{2, 0}, Bg}}},
        {"spade", lmSpade, 6, 0, 0, true, {{{0, -6}, Fg}, {{6, 0}, Fg}, {{0, 0}, Paper}}},
        {"opaque spade", lmSpade, 6, 0, 0, false, {{{0, -6}, Fg}, {{0, 0}, Bg}, {{5, 5}, Paper}}},
        {"user-defined", lmUserDef, 6, 0, 0, false, {{{0, 0}, Paper}, {{0, -6}, Paper}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh 41 by 41 bitmap for each case, so no earlier symbol can leave pixels behind.
        TBitmap B(41, 41, pf32bit);
        DrawLandMarkSymbolOnCanvas(B.GetCanvas(), 20, 20, c.Element, Fg, Bg, c.Size, c.Dir, c.Leng, c.Transp);
        for (const auto& [d, colour] : c.Pixels)
            EXPECT_EQ(B.GetCanvas()->GetPixels(20 + d.x, 20 + d.y), colour) << d.x << "," << d.y;
    }
    // Huge sizes and positions draw without trouble.
    TBitmap B(10, 10);
    // Extreme sizes, a negative length and far-off centres, for every element from lmCross to
    // lmUserDef. The test requires only that each call returns.
    for (int e = lmCross; e <= lmUserDef; ++e) {
        DrawLandMarkSymbolOnCanvas(B.GetCanvas(), 5, 5, TLandMarkElement(e), Fg, Bg, 2000000000, 45, -2000000000, false);
        DrawLandMarkSymbolOnCanvas(B.GetCanvas(), 2000000000, -2000000000, TLandMarkElement(e), Fg, Bg, 5, 0, 5, true);
    }
    // A null canvas is passed as well, with the same single requirement that the call returns.
    DrawLandMarkSymbolOnCanvas(nullptr, 0, 0, lmCross, Fg, Bg, 5, 0, 5, true);
}

// ---- The drawing pass ---------------------------------------------------------------------------

TEST_F(GeoMapLandmarkList, TheDrawingPassAsksTheHandlerDrawsInsideAndHighlightsLast) {
    LoadCalibratedMap(); // latitude 60 - y / 10, longitude x / 10
    map->SetSuppressPaint(true);
    // Control positions (50, 30), (0, 40), (150, 60); the third in class 5.
    map->AddLandMark(57, 5, 0, lmSquare, 0, TLMIdentifier("a"), 0, 1, 0x0000FF, 0x00FF00, 4, false, 0, 0);
    map->AddLandMark(56, 0, 0, lmSquare, 0, TLMIdentifier("b"), 0, 2, 0x0000FF, 0x00FF00, 4, false, 0, 0);
    map->AddLandMark(54, 15, 0, lmSquare, 5, TLMIdentifier("c"), 0, 3, 0x0000FF, 0x00FF00, 4, false, 0, 0);
    std::string seq;
    TColor firstPen = clNone;
    // Handled arrives false, and the pen colour is taken at the first call, before any landmark is
    // drawn.
    map->OnDrawLandmark = [&](TObject*, bool& Handled, TCanvas* C, TPoint P, const TLandMark& LM) {
        EXPECT_FALSE(Handled);
        if (seq.empty()) firstPen = C->GetPen()->GetColor();
        seq += std::to_string(LM.UserTag) + "@" + std::to_string(P.x) + "," + std::to_string(P.y) + " ";
    };
    map->OnDataRendered = [&](TObject*, TCanvas*) { seq += "rendered "; };
    map->SetHighLM(1);
    map->SetHighLightProperties(0xFF0000, 0x00FFFF, false);
    map->SetSuppressPaint(false);
    // All three landmarks are offered in list order, then the rendered event fires, and then the
    // highlighted landmark 1 is offered and drawn again on top.
    EXPECT_EQ(seq, "1@50,30 2@0,40 3@150,60 rendered 1@50,30 ");
    EXPECT_EQ(firstPen, 0x00FF00); // the pass starts with a green pen
    EXPECT_EQ(Px(50, 30), 0x00FFFF);     // highlight background
    EXPECT_EQ(Px(46, 30), 0x00FFFF);     // the outline in the background colour
    EXPECT_EQ(Px(47, 30), 0xFF0000);     // the square in the highlight foreground
    EXPECT_EQ(Px(150, 60), 0x00FF00);    // the third in its own colours
    EXPECT_EQ(Px(2, 40), BlockColor(2, 40)); // x = 0 is not drawn
    // Hidden classes are neither drawn nor offered to the handler; a handled landmark is not drawn.
    seq.clear();
    // This handler claims landmark 1, so only 2 is left for default drawing.
    map->OnDrawLandmark = [&](TObject*, bool& Handled, TCanvas*, TPoint, const TLandMark& LM) {
        seq += std::to_string(LM.UserTag) + " ";
        Handled = LM.UserTag == 1;
    };
    map->SetHighLM(0);
    // Clearing here discards whatever the repaint after SetHighLM(0) reported, so seq holds only
    // the pass triggered by the class change.
    seq.clear();
    map->SetClassVisibility(5, false);
    // Class 5 is hidden, so landmark 3 is not offered at all. With no highlight, nothing follows
    // the rendered event.
    EXPECT_EQ(seq, "1 2 rendered ");
    EXPECT_EQ(Px(50, 30), BlockColor(50, 30));
    EXPECT_EQ(Px(150, 60), BlockColor(150, 60));
}

TEST_F(GeoMapLandmarkList, AboveTheSampleLimitAFixedSeedGivesAFixedSample) {
    LoadCalibratedMap();
    map->SetSuppressPaint(true);
    // 3000 landmarks in view (the control shows latitude 50 ... 60, longitude 0 ... 20), 1000 outside.
    for (int k = 0; k < 3000; ++k) map->AddLandMark(51 + (k % 80) * 0.1, 1 + (k / 80) * 0.45, 0);
    for (int k = 0; k < 1000; ++k) map->AddLandMark(45, 30, 0);
    map->SetRandSampleLimit(1500);
    int drawn = 0;
    map->OnDrawLandmark = [&](TObject*, bool&, TCanvas*, TPoint, const TLandMark&) { ++drawn; };
    TBitmap first, second;
    for (TBitmap* shot : {&first, &second}) {
        drawn = 0;
        // Setting the global seed before each pass makes both passes take the same random sample.
        // drawn is reset each time, so it keeps only the second pass.
        RandSeed = 4711;
        // Turning painting on triggers one pass, and turning it off again keeps later edits from
        // repainting.
        map->SetSuppressPaint(false);
        map->SetSuppressPaint(true);
        Driver.Snapshot(map, shot);
    }
    // p = 1500 / 3000 of every landmark, in view or not.
    EXPECT_NEAR(drawn, 2000, 150);
    bool same = true;
    // Compares the whole 200 by 100 control.
    for (int y = 0; y < 100 && same; ++y)
        for (int x = 0; x < 200 && same; ++x) same = first.GetCanvas()->GetPixels(x, y) == second.GetCanvas()->GetPixels(x, y);
    EXPECT_TRUE(same);
    // Below the limit every landmark is offered.
    map->SetRandSampleLimit(5000);
    drawn = 0;
    map->SetSuppressPaint(false);
    // With 4000 landmarks under a limit of 5000, the out-of-view ones are offered to the handler
    // as well.
    EXPECT_EQ(drawn, 4000);
}

// The sample follows the list: moves out of view, class changes and removals (survivors moving into
// the holes) change how many landmarks count as visible.
TEST_F(GeoMapLandmarkList, TheSampleFollowsEditsAndRemovals) {
    LoadCalibratedMap();
    map->SetSuppressPaint(true);
    for (int k = 0; k < 3000; ++k) map->AddLandMark(51 + (k % 80) * 0.1, 1 + (k / 80) * 0.45, 0);
    for (int k = 0; k < 1000; ++k) map->AddLandMark(45, 30, 0);
    map->SetRandSampleLimit(1500);
    int drawn = 0;
    map->OnDrawLandmark = [&](TObject*, bool&, TCanvas*, TPoint, const TLandMark&) { ++drawn; };
    const auto paint = [&] {
        drawn = 0;
        RandSeed = 4711;
        map->SetSuppressPaint(false);
        map->SetSuppressPaint(true);
        return drawn;
    };
    // 3000 of the 4000 are in view, above the limit of 1500. Each landmark is therefore offered
    // with probability 1/2, about 2000 in all.
    EXPECT_LT(paint(), 2500); // 3000 in view: p = 1/2 of all 4000
    // 1000 moved out of view, 500 given a hidden class: 1500 in view, every shown one offered.
    for (int i = 1; i <= 1000; ++i) {
        TLandMark lm = map->GetLandMarkData(i);
        lm.Lat = 45;
        lm.Long = 30;
        map->SetLandMarkData(i, lm);
    }
    map->SetClassVisibility(7, false);
    for (int i = 1001; i <= 1500; ++i) {
        TLandMark lm = map->GetLandMarkData(i);
        lm.LMClass = 7;
        map->SetLandMarkData(i, lm);
    }
    // Only 1501 to 3000 remain in view with a shown class, which is exactly the limit, so there is
    // no sampling. Everything except the 500 of hidden class 7 is offered: 4000 - 500 = 3500.
    EXPECT_EQ(paint(), 3500);
    // The 2000 outside removed: the last in-view ones move into the first places. With 1000 more in
    // view, 2500 are visible again and a sample is drawn.
    EXPECT_EQ(map->RemoveLandMark(TRectDouble{29, 46, 31, 44}, -1), 2000);
    // 2000 remain, and without the 500 hidden ones, 1500 are offered.
    EXPECT_EQ(paint(), 1500);
    for (int k = 0; k < 1000; ++k) map->AddLandMark(52 + (k % 50) * 0.1, 2 + (k / 50) * 0.5, 0);
    // 1000 more in view give 2500 visible landmarks of a shown class, above the limit, so sampling
    // starts again.
    EXPECT_NEAR(paint(), 1500, 150); // p = 1500 / 2500 of the 2500 of a shown class
    // One removed by position: the last one takes its place.
    EXPECT_EQ(map->RemoveLandMark(51.0, 1.0, -1), 1);
    EXPECT_NEAR(paint(), 1500, 150);
}
