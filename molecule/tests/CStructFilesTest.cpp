// Structure files: MDL connection tables, molfiles and SD records from files and streams, the
// clear-text formats, the writers read back, and damaged input of every kind.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include <qyx/QYX_cform.h>
#include <qyx/QYX_cstruct.h>
#include <qyx/QYX_streams.h>
#include <qyx/platform/Streams.h>
#include <qyx/platform/TextFile.h>

using namespace qyx;

namespace {

// Tests reading and writing of TCTab structure files through TextFile and TStringStream. The
// formats are connection tables opened by a counts line, molfiles with a three-line header, SD
// records with properties up to "$$$$", and the /CONTAB and /CTABG clear-text formats. CTab,
// AtomLine and BondLine format the fixed-width lines the readers parse, TTempText writes a text to
// a temporary file and opens it for reading, and OpenData opens fixtures in the directory named by
// QYX_TEST_DATA. Most tests feed the same text to several readers and compare the resulting
// tables, the line left unread, and the line and reason reported by LastReadErrorText or
// GetLastReadError. The writer tests read their own output back and compare it with CompareWith
// and SameBonds.
const std::string DataDir = QYX_TEST_DATA;

// A text file holding Text, opened for reading.
class TTempText {
public:
    // The constructor writes Text to a fresh file and leaves F open at its start, ready for a
    // reader.
    explicit TTempText(const std::string& Text) {
        // The counter goes up with every object, so two temporary files in one process never share
        // a name.
        static int counter = 0;
        // The process id keeps test programs that run at the same time apart.
        FPath = ::testing::TempDir() + "cstruct_" + std::to_string(getpid()) + "_" + std::to_string(++counter) +
                ".txt";
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before Reset opens it. Binary mode writes "\n" unchanged.
        std::ofstream(FPath, std::ios::binary) << Text;
        AssignFile(F, FPath);
        Reset(F);
    }
    // A reader or test may already have closed F, so it is closed only while still open, and the
    // file is removed either way.
    ~TTempText() {
        if (F.IsOpen()) CloseFile(F);
        std::remove(FPath.c_str());
    }
    TextFile F;
    std::string FPath;
};

// Opens a fixture of tests/data.
void OpenData(TextFile& F, const std::string& Name) {
    AssignFile(F, DataDir + "/" + Name);
    Reset(F);
}

// Same bonds between every pair of atoms, whatever their order in the partner lists.
bool SameBonds(const TCTab& A, const TCTab& B) {
    for (int i = 1; i <= MaxCTAtoms; ++i)
        for (int j = 1; j <= MaxCTAtoms; ++j)
            if (A.CheckConnect(i, j) != B.CheckConnect(i, j)) return false;
    return true;
}

// EXPECT records a failed formula but still returns the text of the record.
std::string Formula(const TCTab& T) {
    TFormulaRec f;
    EXPECT_TRUE(T.CalcMolecularFormula(f));
    TMolFormula m;
    m.SetFormulaRec(f);
    return m.AsString(0);
}

// Counts line, atom lines and bond lines of an MDL connection table.
std::string CTab(int A, int B, const std::vector<std::string>& Lines) {
    char head[64];
    // The atom and bond counts take three columns each. Values wider than that, such as
    // 2000000000, push the rest of the line to the right.
    std::snprintf(head, sizeof head, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", A, B);
    std::string s = head;
    for (const std::string& l : Lines) s += l + "\n";
    return s;
}
// Coordinates take ten columns with four decimals. After a space come the symbol, left-aligned in
// three columns, the mass difference in two and the charge code in three.
std::string AtomLine(double X, double Y, double Z, const char* Sym, int MassDiff = 0, int ChargeCode = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%10.4f%10.4f%10.4f %-3s%2d%3d  0  0  0  0", X, Y, Z, Sym, MassDiff,
                  ChargeCode);
    return buf;
}
// Atoms and type take three columns each, followed by a fixed zero field.
std::string BondLine(int A, int B, int T) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%3d%3d%3d  0", A, B, T);
    return buf;
}

} // namespace

TEST(CStructFiles, MolfileFixtureReadsNameChargesIsotopesAndScaledCoordinates) {
    TextFile f;
    OpenData(f, "cstruct_ethanol.mol");
    TCTab t(nullptr);
    int fired = 0;
    // The change handler counts notifications; at least one must fire during a read.
    t.OnChange = [&](TObject*) { ++fired; };
    ASSERT_TRUE(t.ReadFromMDLMolFile(f));
    CloseFile(f);
    EXPECT_GE(fired, 1);
    EXPECT_EQ(t.GetStrucName(), "Ethanol test");
    ASSERT_EQ(t.GetNAtoms(), 3);
    EXPECT_EQ(t.GetAtWeight(1), 12);
    EXPECT_EQ(t.GetAtWeight(2), 11);
    EXPECT_EQ(t.GetCharge(2), 1);
    EXPECT_EQ(t.GetCharge(3), -1);
    EXPECT_EQ(t.CheckConnect(2, 1), 1);
    EXPECT_EQ(t.CheckConnect(3, 2), 1);
    // x spans 10 and y 2: the scale is 600 / 2 = 300.
    const float expected[3][2] = {{0, 0}, {1500, 600}, {3000, 300}};
    for (int a = 1; a <= 3; ++a) {
        SCOPED_TRACE(a);
        EXPECT_EQ(t.GetCoords(a, 1), expected[a - 1][0]);
        EXPECT_EQ(t.GetCoords(a, 2), expected[a - 1][1]);
        EXPECT_EQ(t.GetCoords(a, 3), 0.0f);
    }
}

TEST(CStructFiles, ChargeCodesAndMassDifferences) {
    // Codes 1 to 3 become +3 to +1 and 5 to 7 become -1 to -3, while 0 and 4 mean no charge. A
    // mass difference of -1 on nitrogen gives mass 13 in every case.
    const std::pair<int, int> charges[] = {{0, 0},  {1, 3},  {2, 2},  {3, 1}, {4, 0},
                                           {5, -1}, {6, -2}, {7, -3}, {8, 8}};
    for (auto [code, charge] : charges) {
        SCOPED_TRACE(code);
        TStringStream s(CTab(1, 0, {AtomLine(0, 0, 0, "N", -1, code)}));
        TCTab t(nullptr);
        ASSERT_TRUE(t.ReadFromMDLCTabStream(&s));
        EXPECT_EQ(t.GetCharge(1), charge);
        EXPECT_EQ(t.GetAtWeight(1), 13);
    }
    // An unknown symbol gets atomic number 0, and the mass difference then stands alone as the
    // mass, 0 + 2.
    TStringStream s(CTab(2, 0, {AtomLine(0, 0, 0, "Xx", 2), AtomLine(0, 0, 0, "Cl")}));
    TCTab t(nullptr);
    ASSERT_TRUE(t.ReadFromMDLCTabStream(&s));
    EXPECT_EQ(t.GetAtNum(1), 0); // unknown symbol
    EXPECT_EQ(t.GetAtWeight(1), 2);
    EXPECT_EQ(t.GetAtNum(2), 17);
}

// Each count makes the read fail while the earlier one-atom table survives. The name from the
// header line is still taken.
TEST(CStructFiles, CountsOutsideOneToSixtyThreeLeaveTheTableButTakeTheName) {
    for (int a : {64, 0, -1, 999}) {
        SCOPED_TRACE(a);
        TCTab t(nullptr);
        t.SetStrucName("old");
        t.AddAtom(CTElem{});
        // Atom lines are written only for counts from 1 to 99, so 999, 0 and -1 get none.
        std::vector<std::string> atoms(a > 0 && a < 100 ? a : 0, AtomLine(0, 0, 0, "C"));
        TStringStream s("Too big\n\n\n" + CTab(a, 0, atoms));
        EXPECT_FALSE(t.ReadFromMDLMolStream(&s));
        EXPECT_EQ(t.GetNAtoms(), 1);
        EXPECT_EQ(t.GetStrucName(), "Too big");
    }
    TCTab t(nullptr);
    TStringStream empty("");
    // The test expects false for an empty stream and for a null stream.
    EXPECT_FALSE(t.ReadFromMDLCTabStream(&empty));
    EXPECT_FALSE(t.ReadFromMDLCTabStream(nullptr));
}

TEST(CStructFiles, BadBondLinesMakeTheResultFalse) {
    struct Case {
        const char* What;
        std::string Bond;
        int ExpectType; // type between atoms 1 and 2 afterwards
    };
    // Type 8 and type 0 are still entered as single bonds. Atom numbers out of range, a bond to
    // itself and unreadable text leave no bond at all, yet every case returns false.
    const Case cases[] = {
        {"query type 8 is entered single", BondLine(1, 2, 8), 1},
        {"type 0", BondLine(1, 2, 0), 1},
        {"second atom out of range", BondLine(1, 9, 1), 0},
        {"first atom out of range", BondLine(200, 2, 1), 0},
        {"negative atom", BondLine(-1, 2, 1), 0},
        {"bond to itself", BondLine(1, 1, 1), 0},
        {"garbage", "abcdefghijkl", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TStringStream s(CTab(2, 1, {AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "C"), c.Bond}));
        TCTab t(nullptr);
        EXPECT_FALSE(t.ReadFromMDLCTabStream(&s));
        EXPECT_EQ(t.GetNAtoms(), 2);
        EXPECT_EQ(t.CheckConnect(1, 2), c.ExpectType);
        EXPECT_EQ(t.CheckConnect(2, 1), c.ExpectType);
        // No bond is entered twice.
        EXPECT_LE(t.GetNBonds(1), 1);
    }
}

TEST(CStructFiles, TruncatedBlocksKeepTheDeclaredCountAndUnscaledCoordinates) {
    {
        SCOPED_TRACE("bond block cut short");
        TStringStream s(CTab(2, 3, {AtomLine(0, 0, 0, "C"), AtomLine(2, 1, 0, "O"), BondLine(1, 2, 2)}));
        TCTab t(nullptr);
        // The read succeeds although two bond lines are missing. The one bond read stays on atom
        // 1's side only, since the table is not made symmetric after a short bond block.
        EXPECT_TRUE(t.ReadFromMDLCTabStream(&s));
        EXPECT_EQ(t.GetNAtoms(), 2);
        EXPECT_EQ(t.CheckConnect(1, 2), 2);
        EXPECT_EQ(t.CheckConnect(2, 1), 0); // not made symmetric
        EXPECT_FALSE(t.GetCoordsPresent());
    }
    {
        SCOPED_TRACE("atom block cut short");
        TStringStream s(CTab(5, 0, {AtomLine(0, 0, 0, "C"), AtomLine(4, 0, 0, "O")}));
        TCTab t(nullptr);
        EXPECT_TRUE(t.ReadFromMDLCTabStream(&s));
        // The declared 5 atoms are kept, and those without a line have atomic number 0.
        EXPECT_EQ(t.GetNAtoms(), 5);
        EXPECT_EQ(t.GetAtNum(2), 8);
        EXPECT_EQ(t.GetAtNum(5), 0);
    }
    {
        SCOPED_TRACE("all atoms at one point");
        TStringStream s(CTab(2, 0, {AtomLine(3, 3, 3, "C"), AtomLine(3, 3, 3, "C")}));
        TCTab t(nullptr);
        EXPECT_TRUE(t.ReadFromMDLCTabStream(&s));
        EXPECT_FALSE(t.GetCoordsPresent());
    }
}

// Every scaled coordinate must land in 0 to 32767, even for huge or unreadable fields.
TEST(CStructFiles, ScalingNeverExceedsTheIntegerRange) {
    // A deep z axis limits the scale; garbage and huge fields read as numbers that stay finite.
    TStringStream s(
        CTab(3, 0,
             {AtomLine(0, 0, 0, "C"), AtomLine(1, 1, 1000, "C"), "1e300     -1e300    nan        C   0  0"}));
    TCTab t(nullptr);
    ASSERT_TRUE(t.ReadFromMDLCTabStream(&s));
    for (int a = 1; a <= 3; ++a)
        for (int ax = 1; ax <= 3; ++ax) {
            const float v = t.GetCoords(a, ax);
            EXPECT_TRUE(v >= 0.0f && v <= 32767.0f) << a << " " << ax << " " << v;
        }
    TStringStream s2(CTab(2, 0, {AtomLine(0, 0, 0, "C"), AtomLine(1, 1, 1000, "C")}));
    ASSERT_TRUE(t.ReadFromMDLCTabStream(&s2));
    // A z span of 1000 limits the scale to 32.767, so z = 1000 maps to 32767 and x = 1 maps to
    // 32.767, which rounds to 33.
    EXPECT_EQ(t.GetCoords(2, 3), 32767.0f);
    EXPECT_EQ(t.GetCoords(2, 1), 33.0f); // 32.767 rounded
}

TEST(CStructFiles, FileAndStreamReadersAgreeAndStopAfterThePropertyBlock) {
    const std::string text = "Name\n\n\n" +
                             CTab(2, 1, {AtomLine(0, 0, 0, "C"), AtomLine(1, 2, 0, "N"), BondLine(1, 2, 3)}) +
                             "M  END\nNext line\n";
    TTempText file(text);
    TStringStream stream(text);
    TCTab a(nullptr), b(nullptr);
    // Both readers must consume the same text up to "M  END" and leave "Next line" unread.
    ASSERT_TRUE(a.ReadFromMDLMolFile(file.F));
    ASSERT_TRUE(b.ReadFromMDLMolStream(&stream));
    EXPECT_EQ(a.CompareWith(&b), 0);
    std::string rest;
    Readln(file.F, rest);
    EXPECT_EQ(rest, "Next line");
    bool eof = false;
    EXPECT_EQ(ReadLnStream(&stream, eof, 0), "Next line");
}

TEST(CStructFiles, LongLinesAndControlBytesDoNoHarm) {
    // The name is 100000 characters long, the second header line holds control bytes, and the atom
    // line has 50000 extra digits.
    std::string longName(100000, 'x');
    std::string atom = AtomLine(0, 0, 0, "C") + std::string(50000, '9');
    TStringStream s(longName + "\n\x01\x02\n\n" + CTab(1, 0, {atom}));
    TCTab t(nullptr);
    ASSERT_TRUE(t.ReadFromMDLMolStream(&s));
    EXPECT_EQ(t.GetStrucName().size(), 100000u);
    EXPECT_EQ(t.GetAtNum(1), 6);
}

TEST(CStructFiles, SDRecordsReadOneByOneWithProperties) {
    TextFile f;
    OpenData(f, "cstruct_two.sdf");
    TCTab t(nullptr);
    TPropRec props;
    // A name is placed in slot 5 beforehand, so the test can see that the reader clears slots it
    // does not fill.
    props[5].Name = "junk";
    ASSERT_TRUE(t.ReadFromMDLSDFile(f, props));
    EXPECT_EQ(t.GetStrucName(), "Chloromethane");
    EXPECT_EQ(Formula(t), "C H3 Cl ");
    EXPECT_EQ(t.GetCASNr(), "74-87-3");
    EXPECT_EQ(props[1].Name, "MELTP");
    EXPECT_DOUBLE_EQ(props[1].Value, -97.4);
    EXPECT_EQ(props[2].Name, "BOILP");
    EXPECT_DOUBLE_EQ(props[2].Value, -24.2);
    // "> <DENSI>" right after "> <NOTES>" takes the empty line after it as its value (0).
    EXPECT_EQ(props[3].Name, "DENSI");
    EXPECT_EQ(props[3].Value, 0.0);
    EXPECT_EQ(props[4].Name, "");
    EXPECT_EQ(props[5].Name, ""); // cleared by the reader
    EXPECT_EQ(t.GetCoords(2, 1), 800.0f);

    // The second read continues after the first record's "$$$$", and the last record leaves the
    // file at its end.
    ASSERT_TRUE(t.ReadFromMDLSDFile(f, props));
    EXPECT_EQ(t.GetStrucName(), "Water");
    EXPECT_EQ(Formula(t), "H2 O ");
    EXPECT_EQ(t.GetCASNr(), "0-00-0");
    EXPECT_EQ(props[1].Name, "DENSI");
    EXPECT_DOUBLE_EQ(props[1].Value, 1.0);
    EXPECT_TRUE(Eof(f));
    CloseFile(f);
}

TEST(CStructFiles, SDPropertiesBeyondTwentyAreDroppedAndDamagedRecordsDoNotSwallowTheNext) {
    std::string rec = "Many\n\n\n" + CTab(1, 0, {AtomLine(0, 0, 0, "C")}) + "M  END\n";
    // Twenty-five properties follow, yet only slots 1 to 20 receive the values 0 to 19.
    for (int i = 0; i < 25; ++i) rec += "> <MOLVL>\n" + std::to_string(i) + "\n\n";
    rec += "$$$$\n";
    // A record that declares more bonds than it has, one that is too large, and one without a
    // header, each followed by a sound record.
    std::string cut = "Cut\n\n\n" +
                      CTab(2, 5, {AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "C"), BondLine(1, 2, 1)}) +
                      "$$$$\n";
    std::string big =
        "Big\n\n\n" + CTab(70, 0, std::vector<std::string>(70, AtomLine(0, 0, 0, "C"))) + "M  END\n$$$$\n";
    std::string stub = "Stub\n$$$$\n";
    std::string v3000 =
        "V3000\n\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\nM  END\n$$$$\n";
    std::string good = "Good\n\n\n" + CTab(1, 0, {AtomLine(0, 0, 0, "N")}) + "M  END\n$$$$\n";
    // Three damaged records alternate with sound ones, and each damaged record must end at its own
    // "$$$$" and not consume the sound record after it.
    TTempText file(rec + cut + good + big + good + stub + good + v3000 + good);
    TCTab t(nullptr);
    TPropRec props;
    ASSERT_TRUE(t.ReadFromMDLSDFile(file.F, props));
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(props[i].Value, i - 1.0);
    EXPECT_TRUE(t.ReadFromMDLSDFile(file.F, props)); // cut: bonds missing, not symmetric
    EXPECT_EQ(t.GetStrucName(), "Cut");
    EXPECT_EQ(t.CheckConnect(2, 1), 0);
    const char* names[] = {"Good", "", "Good", "", "Good", "", "Good"};
    const bool results[] = {true, false, true, false, true, false, true};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Clearing the name first means a name from the previous record cannot pass for this one.
        t.SetStrucName("");
        // The results alternate: false with an empty name for each damaged record, and true with
        // "Good" and a nitrogen atom for each sound one.
        EXPECT_EQ(t.ReadFromMDLSDFile(file.F, props), results[i]);
        EXPECT_EQ(t.GetStrucName(), names[i]);
        if (results[i]) {
            EXPECT_EQ(t.GetAtNum(1), 7);
        }
    }
    EXPECT_TRUE(Eof(file.F));
    EXPECT_FALSE(t.ReadFromMDLSDFile(file.F, props)); // at the end of the file
}

TEST(CStructFiles, SDChargeAndIsotopeLinesReplaceTheAtomBlock) {
    // Nitromethane drawn with separated charges, as most programs write it, and a 13C label.
    const std::string rec = "Nitromethane\n\n\n" +
                            CTab(4, 3,
                                 {AtomLine(0, 0, 0, "C", 0, 3), AtomLine(1, 0, 0, "N"),
                                  AtomLine(2, 1, 0, "O"), AtomLine(2, -1, 0, "O")}) +
                            BondLine(1, 2, 1) + "\n" + BondLine(2, 3, 2) + "\n" + BondLine(2, 4, 1) + "\n" +
                            "M  CHG  2   2   1   4  -1\nM  ISO  2   1  13   9 200\nM  END\n$$$$\n";
    TTempText file(rec);
    TCTab t(nullptr);
    TPropRec props;
    ASSERT_TRUE(t.ReadFromMDLSDFile(file.F, props));
    // The charge lines replace the atom block's charges, so atom 1 loses the +3 from code 3, and
    // the ISO line makes atom 1 a 13C.
    EXPECT_EQ(t.GetCharge(1), 0); // the atom block's charge is replaced
    EXPECT_EQ(t.GetCharge(2), 1);
    EXPECT_EQ(t.GetCharge(4), -1);
    EXPECT_EQ(t.GetAtWeight(1), 13);
    // The +1 on nitrogen and the -1 on oxygen leave a formula of C H3 N O2, which counts as one
    // nitro group.
    EXPECT_EQ(Formula(t), "C H3 N O2 ");
    EXPECT_EQ(t.FragmentCount(NO2), 1);
}

TEST(CStructFiles, SDAtomLinesEndingEarlyReadAsFarAsTheyGo) {
    // The atom lines are shorter than the fixed layout: "0", a line with coordinates and C, and "
    // 1 1 1 N". The bond line " 1 2" lacks its type.
    TTempText file("Short\n\n\n  3  1\n0\n    1.0000    2.0000    3.0000 C\n 1 1 1 N\n 1 2\nM  END\n$$$$\n");
    TCTab t(nullptr);
    TPropRec props;
    EXPECT_FALSE(t.ReadFromMDLSDFile(file.F, props)); // the bond line lacks its type
    ASSERT_EQ(t.GetNAtoms(), 3);
    // The line "0" gives atomic number 0, while the other two short lines still yield C and N.
    EXPECT_EQ(t.GetAtNum(1), 0);
    EXPECT_EQ(t.GetAtNum(2), 6);
    EXPECT_EQ(t.GetAtNum(3), 7);
    EXPECT_EQ(t.CheckConnect(2, 1), 1);
    EXPECT_TRUE(Eof(file.F));
}

TEST(CStructFiles, ClearTextFixtures) {
    TextFile f;
    OpenData(f, "cstruct_benzene.contab");
    TCTab t(nullptr);
    ASSERT_TRUE(t.ReadFromClearTextFile(f));
    CloseFile(f);
    EXPECT_EQ(t.GetStrucName(), "Benzene");
    ASSERT_EQ(t.GetNAtoms(), 6);
    EXPECT_EQ(Formula(t), "C6 H6 ");
    EXPECT_EQ(t.FragmentCount(NAroBnd), 6);
    EXPECT_EQ(t.GetCoords(4, 1), 3.0f);

    OpenData(f, "cstruct_formaldehyde.ctabg");
    TCTab g(nullptr);
    // The formaldehyde fixture lacks the "/CONTAB" marker, so this reader fails; Reset rewinds the
    // file for the CTABG reader.
    EXPECT_FALSE(g.ReadFromClearTextFile(f)); // no "/CONTAB" marker
    Reset(f);
    ASSERT_TRUE(g.ReadFromClearTextFileCTABG(f));
    CloseFile(f);
    EXPECT_EQ(g.GetStrucName(), "Formaldehyde");
    EXPECT_EQ(Formula(g), "C H2 O ");
    EXPECT_EQ(g.CheckConnect(1, 2), 2);
    EXPECT_EQ(g.GetCoords(1, 1), 1.5f);
    EXPECT_EQ(g.GetCoords(1, 2), 2.5f);
    EXPECT_EQ(g.GetCoords(2, 3), 0.0f);
}

TEST(CStructFiles, ClearTextDamage) {
    struct Case {
        const char* What;
        std::string Text;
        bool Result;
        int Atoms;
        const char* Error; // the last read error's text
    };
    // Each case begins with a table holding one blank atom. Atoms = 1 means the table was left as
    // it was, 0 means it was cleared before the read failed, and 63 means reading stopped at the
    // limit.
    const Case cases[] = {
        {"no marker", "CONTAB\n3 1\n", false, 1, "line 3: no /CONTAB marker"},
        {"L not positive", "/CONTAB\n0 1\n", false, 1, "line 2: line count 0 is not positive"},
        {"no counts", "/CONTAB\n", false, 1, "line 2: counts line missing"},
        {"truncated record", "/CONTAB\n3 1\n n\n1 6 12 0 0 0 0\n", false, 0,
         "line 5: input ends in atom record 1 of 1"},
        {"eleven partners",
         "/CONTAB\n3 1\n n\n1 6 12 0 0 0 0 0 11 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n", false, 1,
         "line 4: atom 1 has 11 partners (10 at most)"},
        {"partner out of range", "/CONTAB\n3 1\n n\n1 6 12 0 0 0 0 0 2 1 200 1 1\n", false, 1,
         "line 4: atom 1 names partner 200 of 1"},
        {"garbage numbers", "/CONTAB\n3 1\n n\nx y z w v u t s 0\n", true, 1, ""},
        {"huge counts", "/CONTAB\n2000000000 1000000000\n", false, 0,
         "line 3: input ends in atom record 1 of 1000000000"},
        {"64 atoms",
         [] {
             std::string s = "/CONTAB\n129 64\n n\n";
             for (int i = 1; i <= 64; ++i) s += std::to_string(i) + " 6 12 0 0 0 0 0 0\n";
             return s;
         }(),
         false, 63, "line 67: atom 64 does not fit (63 atoms at most)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TTempText file(c.Text);
        TCTab t(nullptr);
        t.AddAtom(CTElem{});
        EXPECT_EQ(t.ReadFromClearTextFile(file.F), c.Result);
        EXPECT_EQ(t.LastReadErrorText(), c.Error);
        EXPECT_EQ(t.GetNAtoms(), c.Atoms);
        // No stored partner number may exceed 63, whatever the input named.
        for (int a = 1; a <= t.GetNAtoms(); ++a)
            for (int k = 1; k <= t.GetNBonds(a); ++k) EXPECT_LE(t.GetConnTo(a, k), 63);
    }
    // The CTABG reader rejects partner 70 in a one-atom table; the atom is kept but gets no bond.
    TTempText g("/CTABG\n2 1\n n\n6 12 0 0 1 1 70 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n");
    TCTab t(nullptr);
    EXPECT_FALSE(t.ReadFromClearTextFileCTABG(g.F));
    EXPECT_EQ(t.LastReadErrorText(), "line 4: atom 1 names partner 70 of 1");
    EXPECT_EQ(t.GetNAtoms(), 1);
    EXPECT_EQ(t.GetNBonds(1), 0);
}

TEST(CStructFiles, WritersProduceWhatTheReadersRead) {
    // Acetate ion with a 13C and a radical-free charge, on integer coordinates the reader keeps.
    TCTab t(nullptr);
    const int z[] = {6, 6, 8, 8, 17};
    const float xy[][2] = {{0, 0}, {800, 300}, {800, 600}, {400, 0}, {0, 600}};
    for (int i = 0; i < 5; ++i) {
        CTElem e;
        e.AtNum = static_cast<uint8_t>(z[i]);
        // Carbon, oxygen and chlorine get the nominal masses 12, 16 and 35.
        e.AtWeight = static_cast<uint8_t>(z[i] == 6 ? 12 : z[i] == 8 ? 16 : 35);
        e.Coords[1] = xy[i][0];
        e.Coords[2] = xy[i][1];
        t.AddAtom(e);
    }
    t.SetAtWeight(1, 13);
    t.SetCharge(4, -1);
    t.MakeConnection(1, 2, 1);
    t.MakeConnection(2, 3, 2);
    t.MakeConnection(2, 4, 1);
    t.EnterConn(1, 5, 1); // one direction only: written once, read back symmetric
    t.SetStrucName("Acetate");

    TStringStream ms;
    // The two-letter initials come back in upper case, and the header line joins them with the
    // program name, giving "QYQyxTest".
    TShortString<2> ini("qy");
    t.WriteToMDLMolStream(&ms, ini, "QyxTest", 42, "a comment");
    EXPECT_EQ(ini, "QY");
    ms.SetPosition(0);
    TCTab back(nullptr);
    ASSERT_TRUE(back.ReadFromMDLMolStream(&ms));
    // The reader makes the one-way bond symmetric, so the original is made symmetric too before
    // the comparison.
    t.MakeSymmetricConnections();
    // The mask drops the differences that come only from partner order.
    EXPECT_EQ(back.CompareWith(&t) & ~0x3000, 0); // partner order follows the bond block
    EXPECT_TRUE(SameBonds(back, t));
    EXPECT_NE(ms.GetDataString().find("QYQyxTest"), std::string::npos);

    TStringStream cs;
    t.WriteToMDLCTabStream(&cs);
    cs.SetPosition(0);
    ASSERT_TRUE(back.ReadFromMDLCTabStream(&cs));
    EXPECT_EQ(back.CompareWith(&t) & ~0x3000, 0x2); // the bare table carries no name
    EXPECT_TRUE(SameBonds(back, t));

    // Clear text keeps everything, non-integer coordinates and attributes included.
    t.SetCoords(3, 3, 0.125f);
    t.SetAttrib(2, 9);
    t.SetStrucName(std::string(150, 'n') + "end");
    const std::string path = ::testing::TempDir() + "cstruct_write.txt";
    TextFile w;
    AssignFile(w, path);
    Rewrite(w);
    // The clear-text table and a bare connection table go into one file and are read in turn, so
    // the clear-text reader must stop at its own end.
    t.WriteToClearTextFile(w);
    t.WriteToMDLCTabFile(w);
    CloseFile(w);
    Reset(w);
    ASSERT_TRUE(back.ReadFromClearTextFile(w));
    // Clear text keeps even the 0.125 z coordinate, the attribute and the 153-character name, so
    // the tables are fully equal.
    EXPECT_EQ(back.CompareWith(&t), 0);
    ASSERT_TRUE(back.ReadFromMDLCTabFile(w));
    EXPECT_EQ(back.GetNAtoms(), 5);
    CloseFile(w);
    std::remove(path.c_str());

    TCTab empty(nullptr);
    AssignFile(w, path);
    Rewrite(w);
    // An empty table writes a clear-text file that reads back as zero atoms.
    empty.WriteToClearTextFile(w);
    CloseFile(w);
    Reset(w);
    EXPECT_TRUE(back.ReadFromClearTextFile(w));
    EXPECT_EQ(back.GetNAtoms(), 0);
    CloseFile(w);
    std::remove(path.c_str());
}

TEST(CStructFiles, MolConnXDeckListsTitleOptionAtomsPartnersAndBondOrders) {
    // Acetaldehyde with an unknown atom on the methyl carbon, and a tab in the name.
    TStringStream s("Acet\taldehyde\n\n\n" +
                    CTab(4, 3,
                         {AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "C"), AtomLine(2, 0, 0, "O"),
                          AtomLine(0, 1, 0, "Xx"), BondLine(1, 2, 1), BondLine(1, 4, 1), BondLine(2, 3, 2)}) +
                    "M  END\n");
    TCTab t(nullptr);
    ASSERT_TRUE(t.ReadFromMDLMolStream(&s));
    TCTab empty(nullptr);

    const std::string path = ::testing::TempDir() + "cstruct_molconnx.txt";
    TextFile w;
    AssignFile(w, path);
    Rewrite(w);
    // The second argument, 7, appears as the deck's second line. The empty table writes
    // "untitled", its -1 and a count of 0.
    t.WriteToMolConnXFile(7, w);
    empty.WriteToMolConnXFile(-1, w);
    CloseFile(w);
    Reset(w);
    std::vector<std::string> lines;
    while (!Eof(w)) {
        std::string l;
        Readln(w, l);
        lines.push_back(l);
    }
    CloseFile(w);
    std::remove(path.c_str());

    // Partners appear in slot order: a bond line enters the second atom at the end of its list.
    const std::vector<std::string> expected = {"Acet aldehyde",
                                               "7",
                                               "4",
                                               "  1 C   2   2   4 1 1",
                                               "  2 C   2   3   1 2 1",
                                               "  3 O   1   2 2",
                                               "  4 ?   1   1 1",
                                               "",
                                               "untitled",
                                               "-1",
                                               "0",
                                               ""};
    EXPECT_EQ(lines, expected);
}

// An ammonium ion: a nitrogen with charge code 0 in the atom block and its charge in an "M  CHG" line,
// and a 15N label in an "M  ISO" line. Every MDL reader applies both lines and stops after "M  END".
TEST(CStructFiles, ChargeAndIsotopeLinesApplyInEveryMDLReader) {
    // The labelled variant puts value, alias and alias-text lines before the charge and isotope
    // lines, which every reader must step over.
    const std::string table = CTab(1, 0, {AtomLine(0, 0, 0, "N")}) + "M  CHG  1   1   1\nM  END\n";
    const std::string labelled =
        CTab(1, 0, {AtomLine(0, 0, 0, "N")}) +
        "V    1 value\nA    1\nalias text\nM  CHG  1   1   1\nM  ISO  1   1  15\nM  END\n";
    const std::string after = "Next\n";
    using TRead = bool (*)(TCTab&, const std::string&, std::string&);
    struct Reader {
        const char* Name;
        bool Headed; // reads a molfile, not a bare table
        TRead Read;
    };
    // Each reader reads Text and answers in Rest the line that follows what it consumed.
    const Reader readers[] = {
        {"table from a file", false,
         [](TCTab& T, const std::string& Text, std::string& Rest) {
             TTempText f(Text);
             const bool r = T.ReadFromMDLCTabFile(f.F);
             Readln(f.F, Rest);
             return r;
         }},
        {"table from a stream", false,
         [](TCTab& T, const std::string& Text, std::string& Rest) {
             TStringStream s(Text);
             const bool r = T.ReadFromMDLCTabStream(&s);
             bool eof = false;
             Rest = ReadLnStream(&s, eof, 0);
             return r;
         }},
        {"molfile from a file", true,
         [](TCTab& T, const std::string& Text, std::string& Rest) {
             TTempText f(Text);
             const bool r = T.ReadFromMDLMolFile(f.F);
             Readln(f.F, Rest);
             return r;
         }},
        {"molfile from a stream", true,
         [](TCTab& T, const std::string& Text, std::string& Rest) {
             TStringStream s(Text);
             const bool r = T.ReadFromMDLMolStream(&s);
             bool eof = false;
             Rest = ReadLnStream(&s, eof, 0);
             return r;
         }},
        {"SD record", true,
         [](TCTab& T, const std::string& Text, std::string& Rest) {
             TTempText f(Text + "$$$$\n");
             TPropRec props;
             const bool r = T.ReadFromMDLSDFile(f.F, props);
             Rest = "Next"; // the SD reader reads on to "$$$$"
             return r;
         }},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.Name);
        // The bare-table readers get no three-line header.
        const std::string head = r.Headed ? "Ammonium\n\n\n" : "";
        TCTab t(nullptr);
        std::string rest;
        ASSERT_TRUE(r.Read(t, head + table + after, rest));
        EXPECT_EQ(t.GetCharge(1), 1);
        EXPECT_EQ(t.NrHAtoms(1), 4);
        // N plus four implicit hydrogens, about 14.007 + 4 * 1.008, gives roughly 18.04.
        EXPECT_NEAR(t.CalcChemMolWeight(), 18.04, 0.005);
        EXPECT_EQ(rest, "Next");
        EXPECT_EQ(t.LastReadErrorText(), "");
        // The same table is read again, so the isotope read must replace what the first read left.
        ASSERT_TRUE(r.Read(t, head + labelled + after, rest));
        EXPECT_EQ(t.GetCharge(1), 1);
        EXPECT_EQ(t.GetAtWeight(1), 15);
        EXPECT_EQ(rest, "Next");
    }
}

// Charges outside -3 .. +3 and far isotopes are written as "M  CHG" and "M  ISO" lines and read back
// by every MDL reader; charges within -3 .. +3 keep their atom-block codes.
TEST(CStructFiles, WrittenChargesAndIsotopesOutsideTheAtomBlockCodesReadBack) {
    TCTab t(nullptr);
    // These charges include values outside -3 to +3 as well as the int8_t extremes 127 and -128.
    const int charges[] = {-7, 5, -4, 3, -1, 0, 127, -128};
    for (int i = 0; i < 8; ++i) {
        CTElem e;
        e.AtNum = 8;
        e.AtWeight = 16;
        e.Charge = static_cast<int8_t>(charges[i]);
        e.Coords[1] = static_cast<float>(100 * i);
        t.AddAtom(e);
    }
    t.SetAtWeight(2, 200); // 184 above the oxygen's mass number
    t.SetAtWeight(3, 18);  // within the atom block's range
    for (int i = 1; i < 8; ++i) t.MakeConnection(i, i + 1, 1);
    TStringStream cs;
    t.WriteToMDLCTabStream(&cs);
    const std::string text = cs.GetDataString();
    // The charge line lists every charged atom, including the +3 and the -1 that also keep block
    // codes, and leaves out only atom 6 with charge 0. The four-column fields let -128 touch the
    // atom number.
    EXPECT_NE(text.find("M  CHG  7   1  -7   2   5   3  -4   4   3   5  -1   7 127   8-128"),
              std::string::npos)
        << text;
    // Both changed masses are listed, even the 18 that the atom block can also express as
    // difference 2.
    EXPECT_NE(text.find("M  ISO  2   2 200   3  18"), std::string::npos) << text;
    EXPECT_NE(text.find(" O   0  1  0"), std::string::npos); // +3 keeps code 1
    EXPECT_NE(text.find(" O   0  5  0"), std::string::npos); // -1 keeps code 5
    EXPECT_NE(text.find(" O   2  0  0"), std::string::npos); // 18O keeps its difference, -4 has no code

    // Every atom's charge and mass must survive each reader.
    auto same = [&t](const TCTab& Back) {
        for (int a = 1; a <= t.GetNAtoms(); ++a) {
            EXPECT_EQ(Back.GetCharge(a), t.GetCharge(a)) << a;
            EXPECT_EQ(Back.GetAtWeight(a), t.GetAtWeight(a)) << a;
        }
    };
    TCTab back(nullptr);
    cs.SetPosition(0);
    ASSERT_TRUE(back.ReadFromMDLCTabStream(&cs));
    same(back);
    const std::string path = ::testing::TempDir() + "cstruct_charges.mol";
    TextFile w;
    AssignFile(w, path);
    Rewrite(w);
    TShortString<2> ini("QY");
    // The file holds a molfile, a bare table and a molfile closed by "$$$$", read in that order by
    // three readers. Each reader must stop where its part ends.
    t.WriteToMDLMolFile(w, ini, "Test", 0, "");
    t.WriteToMDLCTabFile(w);
    t.WriteToMDLMolFile(w, ini, "Test", 0, "");
    Writeln(w, "$$$$");
    CloseFile(w);
    Reset(w);
    ASSERT_TRUE(back.ReadFromMDLMolFile(w));
    same(back);
    // Clearing between reads stops values from the previous read from passing the comparison.
    back.Clear();
    ASSERT_TRUE(back.ReadFromMDLCTabFile(w));
    same(back);
    back.Clear();
    TPropRec props;
    ASSERT_TRUE(back.ReadFromMDLSDFile(w, props));
    same(back);
    EXPECT_TRUE(Eof(w));
    CloseFile(w);
    std::remove(path.c_str());

    // Without such atoms no property line is written.
    TCTab plain(nullptr);
    CTElem e;
    e.AtNum = 7;
    e.AtWeight = 14;
    e.Charge = 1;
    plain.AddAtom(e);
    TStringStream ps;
    plain.WriteToMDLCTabStream(&ps);
    EXPECT_EQ(ps.GetDataString().find("M  CHG"), std::string::npos);
}

// The last read error of a table names the line and the reason of the first problem a reader met,
// beside its Boolean result; a clean read clears it.
TEST(CStructFiles, ReadersTellWhereAndWhy) {
    const std::string c1 = AtomLine(0, 0, 0, "C"), o2 = AtomLine(1, 0, 0, "O");
    struct Case {
        const char* What;
        std::string Text; // a molfile
        bool Result;
        const char* Error;
    };
    const Case cases[] = {
        {"clean", "m\n\n\n" + CTab(2, 1, {c1, o2, BondLine(1, 2, 1)}) + "M  END\n", true, ""},
        {"empty input", "", false, "line 1: header of three lines missing"},
        {"no counts line", "m\n\n\n", false, "line 4: counts line missing"},
        {"64 atoms", "m\n\n\n" + CTab(64, 0, {}), false, "line 4: atom count 64 is not 1 to 63"},
        {"no atoms", "m\n\n\n" + CTab(0, 0, {}), false, "line 4: atom count 0 is not 1 to 63"},
        {"negative bond count", "m\n\n\n" + CTab(2, -1, {c1, o2}), false,
         "line 4: bond count -1 is negative"},
        {"bond to a missing atom",
         "m\n\n\n" + CTab(12, 1, std::vector<std::string>(12, c1)) + BondLine(40, 1, 1) + "\n", false,
         "line 17: bond names atom 40 of 12"},
        {"bond from atom 0", "m\n\n\n" + CTab(2, 1, {c1, o2, BondLine(1, 0, 1)}), false,
         "line 7: bond names atom 0 of 2"},
        {"self-bond", "m\n\n\n" + CTab(2, 1, {c1, o2, BondLine(2, 2, 1)}), false,
         "line 7: bond joins atom 2 to itself"},
        {"bond type 8", "m\n\n\n" + CTab(2, 2, {c1, o2, BondLine(1, 2, 8), BondLine(2, 1, 9)}), false,
         "line 7: bond type 8 is not 1 to 4"},
        {"atom block cut", "m\n\n\n" + CTab(3, 0, {c1}), true, "line 6: input ends after 1 of 3 atoms"},
        {"bond block cut", "m\n\n\n" + CTab(2, 2, {c1, o2, BondLine(1, 2, 1)}), true,
         "line 8: input ends after 1 of 2 bonds"},
        {"charge line for a missing atom", "m\n\n\n" + CTab(2, 0, {c1, o2}) + "M  CHG  1   9   1\nM  END\n",
         true, "line 7: charge line names atom 9 of 2"},
        {"isotope of mass 0", "m\n\n\n" + CTab(2, 0, {c1, o2}) + "M  ISO  1   1   0\nM  END\n", true,
         "line 7: mass number 0 is not 1 to 255"},
    };
    // One table serves all cases, so each read must set its own error text or clear it.
    TCTab t(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TStringStream s(c.Text);
        EXPECT_EQ(t.ReadFromMDLMolStream(&s), c.Result);
        EXPECT_EQ(t.LastReadErrorText(), c.Error);
        TTempText f(c.Text);
        EXPECT_EQ(t.ReadFromMDLMolFile(f.F), c.Result);
        EXPECT_EQ(t.LastReadErrorText(), c.Error);
        // As an SD record the same problems are found on the same lines.
        TTempText sd(c.Text + "$$$$\n");
        TPropRec props;
        // The result of the SD read is not checked. For the empty input and the missing counts
        // line, the SD reader reports something other than the molfile readers, so those two error
        // texts are skipped.
        t.ReadFromMDLSDFile(sd.F, props);
        if (std::string(c.What) != "empty input" && std::string(c.What) != "no counts line") {
            EXPECT_EQ(t.LastReadErrorText(), c.Error);
        }
    }
    // A bare table counts from its counts line.
    TStringStream s(CTab(2, 1, {c1, o2, BondLine(1, 3, 1)}));
    EXPECT_FALSE(t.ReadFromMDLCTabStream(&s));
    EXPECT_EQ(t.GetLastReadError().Line, 4);
    EXPECT_EQ(t.GetLastReadError().Reason, "bond names atom 3 of 2");
    TTempText sd("only a name\n\n$$$$\n");
    TPropRec props;
    EXPECT_FALSE(t.ReadFromMDLSDFile(sd.F, props));
    EXPECT_EQ(t.LastReadErrorText(), "line 3: record ends before its counts line");
}
