// TChemGraph: painting and fitting, bonds and their shortening at labels, label texts and looks,
// pointer tracking, the nearest ring and chain, drawing into a box and the layout search.
#include <cmath>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <qyx/QYX_ChemGrph.h>
#include <qyx/QYX_univconst.h>
#include <qyx/platform/Bitmap.h>
#include <qyx/platform/Random.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

struct TAtom {
    int Z;
    float X, Y;
};

// Fills G's table with atoms and bonds (a, b, type) and paints once.
void Load(TChemGraph& G, std::initializer_list<TAtom> Atoms,
          std::initializer_list<std::tuple<int, int, int>> Bonds) {
    TCTab* t = G.GetStructure();
    t->Clear();
    for (const TAtom& a : Atoms) {
        CTElem e;
        e.AtNum = static_cast<uint8_t>(a.Z);
        e.Coords[1] = a.X;
        e.Coords[2] = a.Y;
        t->AddAtom(e);
    }
    for (auto [a, b, ty] : Bonds) t->MakeConnection(a, b, static_cast<uint8_t>(ty));
    G.Paint();
}

// A white bitmap to draw on with a known font size.
struct TSheet {
    TBitmap B{400, 300};
    TSheet() {
        B.GetCanvas()->GetBrush()->SetColor(clWhite);
        B.GetCanvas()->FillRect({0, 0, 400, 300});
        B.GetCanvas()->GetFont()->SetName("Courier New");
        B.GetCanvas()->GetFont()->SetSize(10);
    }
    TColor At(int X, int Y) { return ColorToRGB(B.GetCanvas()->GetPixels(X, Y)); }
};

class ChemGraphTest : public ::testing::Test {
protected:
    TTestDriver Driver;
    TChemGraph G{nullptr};
    int Ink(TControl* C, TColor Colour) {
        int n = 0;
        for (int y = 0; y < C->GetHeight(); ++y)
            for (int x = 0; x < C->GetWidth(); ++x) n += Driver.Pixel(C, x, y) == Colour;
        return n;
    }
};

TEST_F(ChemGraphTest, DefaultsFrameAndEmptyStructure) {
    EXPECT_EQ(G.GetWidth(), 300);
    EXPECT_EQ(G.GetHeight(), 200);
    EXPECT_EQ(G.GetColorBkg(), clBtnFace);
    EXPECT_EQ(G.GetColorStructure(), 0x000080);
    EXPECT_EQ(G.GetFrameStyle(), fsRaised);
    EXPECT_EQ(G.GetDisplayMode(), dmSkeleton);
    EXPECT_EQ(G.GetMaxBondLeng(), 30);
    EXPECT_FALSE(G.GetSuppressPaint());
    EXPECT_FALSE(G.GetDrawAsIs());
    EXPECT_EQ(G.GetClipBoundary(diRight), 800);
    EXPECT_EQ(G.GetClipBoundary(diBottom), 600);
    EXPECT_EQ(G.GetCanvas()->GetFont()->GetName(), "Courier New");
    EXPECT_EQ(G.GetCanvas()->GetFont()->GetSize(), 14);

    G.Paint();
    // Raised: shadow rectangle outside, highlight top-left inside, dark bottom-right.
    EXPECT_EQ(Driver.Pixel(&G, 0, 0), 0x808080);
    EXPECT_EQ(Driver.Pixel(&G, 1, 1), 0xFFFFFF);
    EXPECT_EQ(Driver.Pixel(&G, 299, 199), 0x000000);
    EXPECT_GT(Ink(&G, 0x000080), 50) << "\"no structure loaded\"";
    G.SetFrameStyle(fsNone);
    EXPECT_EQ(Driver.Pixel(&G, 0, 0), ColorToRGB(clBtnFace));
}

TEST_F(ChemGraphTest, FittingLimitsTheBondLength) {
    // A hexagon with a flat top, bond length 1.5, alternating double bonds.
    const float r = 1.5f, h = 1.5f * std::sqrt(3.0f) / 2;
    Load(G, {{6, r, 0}, {6, r / 2, -h}, {6, -r / 2, -h}, {6, -r, 0}, {6, -r / 2, h}, {6, r / 2, h}},
         {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 6, 1}, {6, 1, 2}});
    EXPECT_NEAR(G.GetScale() * 1.5, 30.0, 1e-3) << "mean bond drawn 30 pixels";
    EXPECT_DOUBLE_EQ(G.GetOffsetX(), 150.0);

    // The top bond (atoms 2-3) is horizontal: two lines 2 pixels above and below its axis.
    const int axis = static_cast<int>(std::nearbyint(-h * G.GetScale() + G.GetOffsetY()));
    EXPECT_EQ(Driver.Pixel(&G, 150, axis - 2), 0x000080);
    EXPECT_EQ(Driver.Pixel(&G, 150, axis + 2), 0x000080);
    EXPECT_EQ(Driver.Pixel(&G, 150, axis), ColorToRGB(clBtnFace));

    // Without the limit the structure fills the control less the margin (limited by the height).
    G.SetMaxbondleng(0);
    EXPECT_NEAR(G.GetScale(), (200 - 16) / (2 * h), 1e-3);

    // All atoms on one vertical line: the horizontal scale is W - 16, no division by zero.
    Load(G, {{6, 5, 1}, {6, 5, 3}}, {{1, 2, 1}});
    EXPECT_DOUBLE_EQ(G.GetScale(), (200 - 16) / 2.0);
    // One atom alone is placed by the fixed extents and labelled in 8-point type.
    Load(G, {{8, 100, 100}}, {});
    TSheet s;
    G.ShowMoleculeInABox(s.B.GetCanvas(), dmAllAtoms, 0, 0, 300, 200, 30);
    EXPECT_EQ(s.B.GetCanvas()->GetFont()->GetSize(), 8);
}

TEST_F(ChemGraphTest, BondsStopShortOfLabels) {
    // C - C - N in a row at 20 pixels per unit, then a C - N bond pointing down.
    Load(G, {{6, 1, 2}, {6, 3, 2}, {7, 5, 2}, {6, 8, 1}, {7, 8, 3}}, {{1, 2, 1}, {2, 3, 1}, {4, 5, 1}});
    std::string text;
    EXPECT_EQ(G.ConstructElemSymb(3, text), 3);
    EXPECT_EQ(text, "NH2");
    TSheet s;
    s.B.GetCanvas()->GetPen()->SetColor(0x000080);
    for (int a : {1, 2, 4}) G.DrawConnections(a, true, dmHeteroOnly, 20.0, 0.0, 0.0, false, s.B.GetCanvas());
    const int u = 10 / 2 + 1;
    // The horizontal bond ends 3u before the nitrogen at x = 100 (its end pixel left out).
    EXPECT_EQ(s.At(100 - 3 * u - 1, 40), 0x000080);
    EXPECT_EQ(s.At(100 - 3 * u, 40), 0xFFFFFF);
    // The vertical one ends u above the nitrogen at y = 60.
    EXPECT_EQ(s.At(160, 60 - u - 1), 0x000080);
    EXPECT_EQ(s.At(160, 60 - u), 0xFFFFFF);
    // Carbons carry no label in this mode; the bond between them is drawn whole.
    EXPECT_EQ(s.At(59, 40), 0x000080);
    EXPECT_EQ(s.At(21, 40), 0x000080);
}

TEST_F(ChemGraphTest, LabelTexts) {
    Load(G,
         {{7, 0, 0},
          {6, 1, 0},
          {6, -1, 0},
          {6, 0, 1},
          {6, 0, -1},
          {8, 5, 5},
          {8, 6, 6},
          {6, 7, 6},
          {8, 9, 9},
          {7, 9, 8},
          {17, 3, 3},
          {11, 4, 4},
          {16, 2, 8},
          {6, 3, 8},
          {7, 10, 10}},
         {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {7, 8, 1}, {13, 14, 2}});
    TCTab* t = G.GetStructure();
    t->SetCharge(1, 1);
    t->SetCharge(9, -1);
    t->SetCharge(11, -1);
    t->SetCharge(12, 1);
    t->SetCharge(15, 1);
    const std::pair<int, const char*> cases[] = {
        {1, "N+"},   {6, "O"},    {7, "OH"}, {9, "O"},     {10, "NH3"},
        {11, "Cl-"}, {12, "Na+"}, {13, "S"}, {15, "NH4+"}, {2, "C"},
    };
    for (auto [a, expected] : cases) {
        std::string text;
        EXPECT_EQ(G.ConstructElemSymb(a, text), static_cast<int>(std::string(expected).size())) << a;
        EXPECT_EQ(text, expected) << a;
    }
}

TEST_F(ChemGraphTest, AtomColoursAndLooks) {
    Load(G, {{6, 0, 0}, {8, 2, 0}}, {{1, 2, 1}});
    G.SetAtColor(2, clRed);
    EXPECT_EQ(G.GetAtColor(2), clRed);
    G.SetVisAttrib(2, 3);
    EXPECT_EQ(G.GetVisAttrib(2), 3);
    EXPECT_EQ(G.GetAtColor(2), clRed) << "the look keeps the colour";
    EXPECT_EQ(G.GetStructure()->GetAtomEntries(2).DrawAttr, 0x300000FFu);
    G.SetVisAttrib(2, 0xFC); // only the three look bits are taken
    EXPECT_EQ(G.GetVisAttrib(2), 4);
    EXPECT_EQ(G.GetAtColor(1), 0) << "no individual colour";
    for (int a : {0, 3, -1}) {
        G.SetAtColor(a, clRed);
        G.SetVisAttrib(a, 1);
        EXPECT_EQ(G.GetAtColor(a), 0);
        EXPECT_EQ(G.GetVisAttrib(a), 0);
    }

    // Inverse: the label on a block of its colour, written in the background colour.
    G.SetVisAttrib(2, 2);
    TSheet s;
    G.SetDispMode(dmAllAtoms);
    G.DrawMolRaw(dmAllAtoms, 50.0, 100.0, 100.0, false, s.B.GetCanvas());
    int red = 0;
    for (int y = 90; y < 110; ++y)
        for (int x = 190; x < 210; ++x) red += s.At(x, y) == 0x0000FF;
    EXPECT_GT(red, 40);
    // The canvas's colours come back as they were.
    EXPECT_EQ(s.B.GetCanvas()->GetBrush()->GetColor(), clWhite);
    EXPECT_EQ(s.B.GetCanvas()->GetBrush()->GetStyle(), bsSolid);
}

TEST_F(ChemGraphTest, PointerReportsTheNearestAtom) {
    std::vector<std::tuple<int, double, double, double>> seen;
    G.OnMoveOverStruct = [&](TObject*, int Atom, double Dist, TShiftState, double X, double Y) {
        seen.emplace_back(Atom, Dist, X, Y);
    };
    Driver.MouseMove(&G, 10, 10);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(std::get<0>(seen[0]), 0);
    EXPECT_EQ(std::get<1>(seen[0]), static_cast<double>(uc_MaxDouble));

    Load(G, {{6, 0, 0}, {6, 1.5, 0}, {8, 3, 0}}, {{1, 2, 1}, {2, 3, 2}});
    const int px = static_cast<int>(std::nearbyint(1.5 * G.GetScale() + G.GetOffsetX()));
    const int py = static_cast<int>(std::nearbyint(G.GetOffsetY()));
    Driver.MouseMove(&G, px, py);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(std::get<0>(seen[1]), 2);
    EXPECT_NEAR(std::get<1>(seen[1]), 0.0, 0.05);
    EXPECT_NEAR(std::get<2>(seen[1]), 1.5, 0.05);

    // A control too small to draw in has scale 0 or less: no atom, no division by zero.
    G.SetBounds(0, 0, 10, 10);
    G.Paint();
    Driver.MouseMove(&G, 5, 5);
    EXPECT_EQ(std::get<0>(seen.back()), 0);
}

TEST_F(ChemGraphTest, NearestRingAndChain) {
    // Naphthalene: two hexagons sharing the bond 1-6 (x = 0).
    const float h = std::sqrt(3.0f) / 2;
    Load(G,
         {{6, 0, -0.5f},
          {6, h, -1},
          {6, 2 * h, -0.5f},
          {6, 2 * h, 0.5f},
          {6, h, 1},
          {6, 0, 0.5f},
          {6, -h, 1},
          {6, -2 * h, 0.5f},
          {6, -2 * h, -0.5f},
          {6, -h, -1}},
         {{1, 2, 4},
          {2, 3, 4},
          {3, 4, 4},
          {4, 5, 4},
          {5, 6, 4},
          {6, 1, 4},
          {6, 7, 4},
          {7, 8, 4},
          {8, 9, 4},
          {9, 10, 4},
          {10, 1, 4}});
    RingType ring;
    G.FindRingNextToCursor(h, 0, ring);
    ASSERT_EQ(ring.Count, 6);
    std::vector<int> atoms(&ring.Atoms[1], &ring.Atoms[1] + 6);
    std::sort(atoms.begin(), atoms.end());
    EXPECT_EQ(atoms, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    G.FindRingNextToCursor(-h, 0, ring);
    atoms.assign(&ring.Atoms[1], &ring.Atoms[1] + ring.Count);
    std::sort(atoms.begin(), atoms.end());
    EXPECT_EQ(atoms, (std::vector<int>{1, 6, 7, 8, 9, 10}));

    // Hexane as a zigzag, numbered from the right: the chain runs from the smaller X.
    Load(G, {{6, 5, 0}, {6, 4, 0.5f}, {6, 3, 0}, {6, 2, 0.5f}, {6, 1, 0}, {6, 0, 0.5f}},
         {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}});
    G.FindRingNextToCursor(2.5f, 0.2f, ring);
    EXPECT_EQ(ring.Count, 0) << "a chain has no ring";
    AtListType list;
    EXPECT_EQ(G.FindChainNexttoCursor(2.6f, 0.2f, list), 6);
    EXPECT_EQ(std::vector<int>(&list.Atoms[1], &list.Atoms[1] + list.Count),
              (std::vector<int>{6, 5, 4, 3, 2, 1}));

    // A branch ends the chain at the branching atom; a ring of two-partner atoms is walked once.
    Load(G, {{6, 0, 0}, {6, 1, 0}, {6, 2, 0}, {6, 2, 1}, {6, 3, 0}},
         {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {3, 5, 1}});
    EXPECT_EQ(G.FindChainNexttoCursor(0.9f, 0, list), 3);
    EXPECT_EQ(std::vector<int>(&list.Atoms[1], &list.Atoms[1] + list.Count), (std::vector<int>{1, 2, 3}));
    Load(G, {{6, 1, 0}, {6, 0.5f, -h}, {6, -0.5f, -h}, {6, -1, 0}, {6, -0.5f, h}, {6, 0.5f, h}},
         {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}});
    EXPECT_EQ(G.FindChainNexttoCursor(1, 0, list), 6);
    std::vector<int> walked(&list.Atoms[1], &list.Atoms[1] + 6);
    std::sort(walked.begin(), walked.end());
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // No atom with at most two partners: the single entry 0.
    Load(G, {}, {});
    EXPECT_EQ(G.FindChainNexttoCursor(0, 0, list), 1);
    EXPECT_EQ(list.Atoms[1], 0);
}

TEST_F(ChemGraphTest, BoxDrawingFillsTheLimitingDirection) {
    Load(G, {{6, 0, 0}, {6, 4, 0}, {6, 4, 1}}, {{1, 2, 1}, {2, 3, 1}});
    TSheet s;
    G.ShowMoleculeInABox(s.B.GetCanvas(), dmSkeleton, 20, 30, 220, 230, 0);
    EXPECT_DOUBLE_EQ(G.GetScale(), 50.0); // 200 / 4 across, 200 / 1 down
    EXPECT_DOUBLE_EQ(G.GetOffsetX(), 120 - 50.0 * 2);
    EXPECT_EQ(s.At(20, 105), 0x000080);
    EXPECT_EQ(s.At(219, 105), 0x000080);
    EXPECT_EQ(s.At(5, 105), 0xFFFFFF);
    EXPECT_EQ(s.B.GetCanvas()->GetFont()->GetName(), "Courier New");
}

TEST_F(ChemGraphTest, LayoutSearchSpreadsACrampedChain) {
    // Butane with all atoms nearly on top of each other.
    Load(G, {{6, 0, 0}, {6, 1, 0.5f}, {6, 2, 0}, {6, 3, 0.5f}}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
    G.SetSuppressPaint(true);
    auto spread = [&] {
        double err = 0;
        for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}}) {
            const double dx = G.GetStructure()->GetCoords(a, 1) - G.GetStructure()->GetCoords(b, 1);
            const double dy = G.GetStructure()->GetCoords(a, 2) - G.GetStructure()->GetCoords(b, 2);
            err += std::fabs(std::sqrt(dx * dx + dy * dy) - 30);
        }
        return err;
    };
    const double before = spread();
    RandSeed = 12345;
    G.OptimizeMolShape(30);
    EXPECT_LT(spread(), before / 2);
    const float x1 = G.GetStructure()->GetCoords(1, 1);
    // The same seed gives the same layout; a bond length of 0 changes nothing.
    Load(G, {{6, 0, 0}, {6, 1, 0.5f}, {6, 2, 0}, {6, 3, 0.5f}}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
    RandSeed = 12345;
    G.OptimizeMolShape(30);
    EXPECT_EQ(G.GetStructure()->GetCoords(1, 1), x1);
    const float keep = G.GetStructure()->GetCoords(2, 2);
    G.OptimizeMolShape(0);
    EXPECT_EQ(G.GetStructure()->GetCoords(2, 2), keep);
    G.SetSuppressPaint(false);
}

} // namespace
