// Formula text in Hill order.
#include <string>

#include <gtest/gtest.h>

#include <qyx/QYX_cform.h>

using namespace qyx;

TEST(CFormHill, OrdersCarbonHydrogenThenAlphabetically) {
    const struct {
        const char* Text;
        const char* Hill;
    } cases[] = {
        {"O3 N Cl H24 C17", "C17H24ClNO3"}, // carbon first, hydrogen second, Cl before N and O
        {"C6 H12 O6", "C6H12O6"},
        {"C O2", "CO2"}, // a count of 1 is not written
        {"Br C H3", "CH3Br"},
        {"C6H5(C H3)3", "C9H14"}, // entries of one element are added up
        {"H2 O", "H2O"},          // no carbon: all alphabetically, H among them
        {"Na Cl", "ClNa"},
        {"H2 S O4", "H2O4S"},
        {"Ca C O3", "CCaO3"}, // C before Ca in an organic formula too
        {"13C O2", "CO2"},    // mass numbers do not enter
        {"D2O", "D2O"},       // deuterium keeps its symbol and its alphabetical place
        {"C2 H3 D3 O", "C2H3D3O"},
        {"D2 H2 O", "D2H2O"},
        {"2H2 O", "D2O"}, // hydrogen of mass 2 written with its mass number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TMolFormula f;
        f.SetMolFormula(c.Text);
        EXPECT_EQ(f.AsHillString(), c.Hill);
        EXPECT_EQ(f.GetFormulaText(), c.Text); // the formula and its other texts stay as they are
    }
}

TEST(CFormHill, SkipsEmptyAndInvalidEntries) {
    TMolFormula f;
    f.Clear();
    EXPECT_EQ(f.AsHillString(), "");

    TFormulaRec r;
    r.NumAtoms = 4;
    r.AtNum[1] = 6, r.AtWgt[1] = 12, r.AtCnt[1] = 0;  // count 0 (left by the composition search)
    r.AtNum[2] = 0, r.AtWgt[2] = 0, r.AtCnt[2] = 3;   // no element
    r.AtNum[3] = 200, r.AtWgt[3] = 1, r.AtCnt[3] = 2; // beyond the table
    r.AtNum[4] = 8, r.AtWgt[4] = 16, r.AtCnt[4] = 2;
    EXPECT_EQ(HillFormula(r), "O2");

    r.NumAtoms = 99; // out of range: only the 20 entries a record holds are read
    EXPECT_EQ(HillFormula(r), "O2");
    r.NumAtoms = -5;
    EXPECT_EQ(HillFormula(r), "");
}

TEST(CFormHill, CountsAboveOneByteAddUp) {
    TFormulaRec r;
    r.NumAtoms = 3;
    for (int i = 1; i <= 3; ++i) r.AtNum[i] = 6, r.AtWgt[i] = 12, r.AtCnt[i] = 200;
    EXPECT_EQ(HillFormula(r), "C600");
}
