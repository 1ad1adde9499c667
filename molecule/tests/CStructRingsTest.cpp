// TCTab rings and chains: ring counts, shortest rings, smallest set of rings, attributes, chain
// stripping and element containment.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "CTabTestSupport.h"

#include "RingSearchReference.h"

#include <qyx/QYX_cstruct.h>
#include <qyx/platform/TextFile.h>

using namespace qyx;
using qyx::test::Mol;

namespace {

// Benzene: carbons 1-6 in a ring of aromatic bonds.
std::unique_ptr<TCTab> Benzene() {
    return Mol({6, 6, 6, 6, 6, 6}, {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}});
}

// Naphthalene: rings 1-2-3-4-5-6 and 5-6-7-8-9-10 fused at 5 and 6.
std::unique_ptr<TCTab> Naphthalene() {
    return Mol({6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {{1, 2, 4},
                                                {2, 3, 4},
                                                {3, 4, 4},
                                                {4, 5, 4},
                                                {5, 6, 4},
                                                {6, 1, 4},
                                                {5, 7, 4},
                                                {7, 8, 4},
                                                {8, 9, 4},
                                                {9, 10, 4},
                                                {10, 6, 4}});
}

std::set<int> Atoms(const RingType& R) {
    std::set<int> s;
    for (int i = 1; i <= R.Count; ++i) s.insert(R.Atoms[i]);
    return s;
}

} // namespace

TEST(CStructRings, RingCounts) {
    EXPECT_EQ(Benzene()->RingsInMolecule(), 1);
    EXPECT_EQ(Naphthalene()->RingsInMolecule(), 2);
    EXPECT_EQ(Mol({6, 6, 6}, {{1, 2, 1}, {2, 3, 1}})->RingsInMolecule(), 0);
    // Every part of a structure counts: two benzene rings side by side, a ring beside a lone atom.
    auto two = Mol({6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {{1, 2, 4},
                                                          {2, 3, 4},
                                                          {3, 4, 4},
                                                          {4, 5, 4},
                                                          {5, 6, 4},
                                                          {6, 1, 4},
                                                          {7, 8, 4},
                                                          {8, 9, 4},
                                                          {9, 10, 4},
                                                          {10, 11, 4},
                                                          {11, 12, 4},
                                                          {12, 7, 4}});
    EXPECT_EQ(two->RingsInMolecule(), 2);
    auto b = Benzene();
    b->AddAtom(CTElem{});
    EXPECT_EQ(b->RingsInMolecule(), 1);
    EXPECT_EQ(Mol({17, 8}, {})->RingsInMolecule(), 0);
    EXPECT_EQ(TCTab(nullptr).RingsInMolecule(), 0);
}

// A hydrochloride from a public SD file of compounds (its chloride is a part of its own) contains its
// organic part: the record with the chlorine atom deleted.
TEST(CStructRings, SaltContainsItsOrganicPart) {
    TextFile f;
    AssignFile(f, "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf");
    Reset(f);
    TCTab salt(nullptr);
    TPropRec props;
    ASSERT_TRUE(salt.ReadFromMDLSDFile(f, props));
    CloseFile(f);
    ASSERT_EQ(salt.GetNAtoms(), 22);
    ASSERT_EQ(salt.GetAtNum(1), 17);
    ASSERT_EQ(salt.GetNBonds(1), 0);
    EXPECT_EQ(salt.RingsInMolecule(), 2);
    TCTab organic(nullptr);
    organic.CopyFrom(&salt);
    organic.DeleteAtom(1);
    EXPECT_EQ(organic.RingsInMolecule(), 2);
    TMatchFlags matched;
    ASSERT_TRUE(salt.SearchSubStruc(&organic, matched, true));
    EXPECT_FALSE(matched[1]);
    for (int a = 2; a <= 22; ++a) EXPECT_TRUE(matched[a]) << a;
    // With attributes on both sides as well.
    salt.CalcAttributes();
    organic.CalcAttributes();
    EXPECT_TRUE(salt.SearchSubStruc(&organic, matched, true));
    // The salt is not in its organic part.
    EXPECT_FALSE(organic.SearchSubStruc(&salt, matched, false));
}

TEST(CStructRings, ShortestRingsThroughAnAtom) {
    auto b = Benzene();
    b->SetAtFlag(4, 7);
    RingListType list;
    ASSERT_EQ(b->FindShortestRings(3, list), 1);
    EXPECT_EQ(list.Rings[1].Count, 6);
    EXPECT_EQ(list.Rings[1].Atoms[1], 3);
    EXPECT_EQ(Atoms(list.Rings[1]), (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(b->GetAtFlag(4), 0); // the path marks are cleared
    // Ring atoms in path order: each follows its predecessor as a partner.
    for (int i = 2; i <= 6; ++i)
        EXPECT_NE(b->CheckConnect(list.Rings[1].Atoms[i - 1], list.Rings[1].Atoms[i]), 0);

    auto n = Naphthalene();
    ASSERT_EQ(n->FindShortestRings(5, list), 2);
    EXPECT_EQ(Atoms(list.Rings[1]).size(), 6u);
    EXPECT_NE(Atoms(list.Rings[1]), Atoms(list.Rings[2]));
    EXPECT_EQ(n->FindShortestRings(1, list), 1);

    auto toluene = Mol({6, 6, 6, 6, 6, 6, 6},
                       {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}, {1, 7, 1}});
    EXPECT_EQ(toluene->FindShortestRings(7, list), 0);
    EXPECT_EQ(list.Count, 0);
    EXPECT_EQ(toluene->FindShortestRings(0, list), 0);
    EXPECT_EQ(toluene->FindShortestRings(8, list), 0);
}

TEST(CStructRings, SmallestSetAndAttributes) {
    auto n = Naphthalene();
    RingListType list;
    EXPECT_EQ(n->FindSSSR(list), 2);
    EXPECT_EQ(n->CalcAttributes(), 2);
    for (int a = 1; a <= 10; ++a) {
        SCOPED_TRACE(a);
        EXPECT_EQ(n->GetAttrib(a), a == 5 || a == 6 ? 0xB8 : 0x28);
    }
    auto ethanol = Mol({6, 6, 8}, {{1, 2, 1}, {2, 3, 1}});
    EXPECT_EQ(ethanol->CalcAttributes(), 0);
    EXPECT_EQ(ethanol->GetAttrib(1), 0x41);
    EXPECT_EQ(ethanol->GetAttrib(2), 0x01);
    EXPECT_EQ(ethanol->GetAttrib(3), 0x41);

    // Methylcyclopropane and cyclopentane: small and five-membered rings, a branch on the ring.
    auto mcp = Mol({6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, 1}});
    EXPECT_EQ(mcp->CalcAttributes(), 1);
    EXPECT_EQ(mcp->GetAttrib(1), 0x22 | 0x10);
    EXPECT_EQ(mcp->GetAttrib(4), 0x41);
    auto cp = Mol({6, 6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 1, 1}});
    EXPECT_EQ(cp->CalcAttributes(), 1);
    EXPECT_EQ(cp->GetAttrib(3), 0x24);
    // A 63-atom ring is found and marked as a large ring.
    TCTab big(nullptr);
    for (int i = 0; i < 63; ++i) big.AddAtom(CTElem{});
    for (int i = 1; i <= 63; ++i) big.MakeConnection(i, i % 63 + 1, 1);
    EXPECT_EQ(big.CalcAttributes(), 1);
    EXPECT_EQ(big.GetAttrib(40), 0x22);
}

TEST(CStructRings, RingInRingList) {
    RingListType list;
    list.Count = 1;
    list.Rings[1].Count = 3;
    list.Rings[1].Atoms[1] = 1;
    list.Rings[1].Atoms[2] = 2;
    list.Rings[1].Atoms[3] = 3;
    RingType r;
    r.Count = 2;
    r.Atoms[1] = 3;
    r.Atoms[2] = 1;
    EXPECT_TRUE(RingInRingList(r, list));
    r.Atoms[2] = 4;
    EXPECT_FALSE(RingInRingList(r, list));
    list.Count = 0;
    r.Count = 0;
    EXPECT_FALSE(RingInRingList(r, list));
}

TEST(CStructRings, EndAtomsAndChainStripping) {
    auto toluene =
        Mol({6, 6, 6, 6, 6, 6, 6, 8},
            {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}, {1, 7, 1}, {7, 8, 1}});
    EXPECT_EQ(toluene->FindNextEndAtom(1), 8);
    EXPECT_EQ(toluene->FindNextEndAtom(-3), 8);
    EXPECT_EQ(toluene->FindNextEndAtom(9), 0);
    EXPECT_EQ(toluene->StripfromChains(), 6);
    EXPECT_EQ(toluene->AtomCount(8), 0);
    EXPECT_EQ(toluene->RingsInMolecule(), 1);

    auto hexane = Mol({6, 6, 6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}});
    EXPECT_EQ(hexane->StripfromChains(), 0);
    EXPECT_EQ(hexane->GetAtNum(1), 0);
    // Two rings joined by a chain keep the link atoms.
    auto linked =
        Mol({6, 6, 6, 6, 6, 6, 6},
            {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 7, 1}, {7, 5, 1}});
    EXPECT_EQ(linked->StripfromChains(), 7);
}

TEST(CStructRings, ElementContainment) {
    auto ethanol = Mol({6, 6, 8}, {{1, 2, 1}, {2, 3, 1}});
    EXPECT_TRUE(ethanol->SumForContained(Mol({8}, {}).get()));
    EXPECT_TRUE(ethanol->SumForContained(Mol({6, 8}, {}).get()));
    EXPECT_FALSE(ethanol->SumForContained(Mol({7}, {}).get()));
    EXPECT_FALSE(ethanol->SumForContained(Mol({8, 8}, {}).get()));
    EXPECT_FALSE(ethanol->SumForContained(Mol({6, 6, 6, 6}, {}).get()));
    EXPECT_FALSE(ethanol->SumForContained(nullptr));
}

TEST(CStructRings, SubstructureSearch) {
    auto ethanol = Mol({6, 6, 8}, {{1, 2, 1}, {2, 3, 1}});
    TMatchFlags matched;
    ASSERT_TRUE(ethanol->SearchSubStruc(Mol({8}, {}).get(), matched, true));
    EXPECT_TRUE(matched[3]);
    EXPECT_FALSE(matched[1]);
    EXPECT_FALSE(matched[2]);
    auto carbonyl = Mol({6, 8}, {{1, 2, 2}});
    EXPECT_FALSE(ethanol->SearchSubStruc(carbonyl.get(), matched, true));
    for (int a = 1; a <= 3; ++a) EXPECT_FALSE(matched[a]);
    ASSERT_TRUE(ethanol->SearchSubStruc(carbonyl.get(), matched, false));
    EXPECT_TRUE(matched[2] && matched[3] && !matched[1]);

    auto toluene = Mol({6, 6, 6, 6, 6, 6, 6},
                       {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}, {7, 1, 1}});
    ASSERT_TRUE(toluene->SearchSubStruc(Benzene().get(), matched, true));
    for (int a = 1; a <= 7; ++a) EXPECT_EQ(matched[a], a <= 6) << a;
    auto hexane = Mol({6, 6, 6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}});
    EXPECT_FALSE(hexane->SearchSubStruc(Benzene().get(), matched, false)); // no ring
    auto chain6 = Mol({6, 6, 6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}});
    EXPECT_TRUE(Naphthalene()->SearchSubStruc(chain6.get(), matched, false));
    EXPECT_FALSE(Naphthalene()->SearchSubStruc(chain6.get(), matched, true)); // aromatic, not single
    // A chain may not walk around a ring back onto its own atoms.
    auto ringPlusAtom = Mol({6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}});
    auto chain4 = Mol({6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
    EXPECT_FALSE(ringPlusAtom->SearchSubStruc(chain4.get(), matched, true));
    // Attribute bits of the query must be present in the molecule.
    auto ringC = Mol({6}, {});
    ringC->SetAttrib(1, 0x20);
    toluene->CalcAttributes();
    ASSERT_TRUE(toluene->SearchSubStruc(ringC.get(), matched, true));
    EXPECT_FALSE(matched[7]);
    ringC->SetAttrib(1, 0x40);
    ASSERT_TRUE(toluene->SearchSubStruc(ringC.get(), matched, true));
    EXPECT_TRUE(matched[7]);
    TCTab empty(nullptr);
    EXPECT_FALSE(toluene->SearchSubStruc(&empty, matched, true));
    EXPECT_FALSE(toluene->SearchSubStruc(nullptr, matched, true));
}

TEST(CStructRings, AtomTemplates) {
    // Acetic acid C1 C2(=O3) O4 with an extra carbon C5 on C1.
    auto t = Mol({6, 6, 8, 8, 6}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {1, 5, 1}});
    const uint8_t zeros[10] = {};
    const uint8_t dbl[10] = {2};
    const uint8_t dblSgl[10] = {0, 1, 0, 2};
    const uint8_t twoDbl[10] = {2, 2};
    struct Case {
        int8_t Element, Partners;
        const uint8_t* Template;
        std::vector<int> Expected;
    };
    const Case cases[] = {
        {6, -4, zeros, {1, 2, 5}}, {0, 0, nullptr, {1, 2, 3, 4, 5}},
        {-6, 0, zeros, {3, 4}},    {0, 1, zeros, {3, 4, 5}},
        {0, 0, dbl, {2, 3}},       {6, 0, dblSgl, {2}},
        {0, 0, twoDbl, {}},        {7, 0, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Element) << " " << int(c.Partners));
        AtListType list;
        list.Atoms[50] = 9;
        t->MatchAtomTemplate(c.Element, c.Partners, c.Template, list);
        std::vector<int> got(list.Atoms.begin(), list.Atoms.begin() + list.Count);
        EXPECT_EQ(got, c.Expected);
        EXPECT_EQ(list.Atoms[50], 0);
    }
}

TEST(CStructRings, PrincipalAxesRotation) {
    auto t = Mol({6, 6, 6, 6}, {});
    for (int a = 1; a <= 4; ++a) {
        t->SetCoords(a, 1, 100.0f * a);
        t->SetCoords(a, 2, 100.0f * a + 7.0f);
        t->SetCoords(a, 3, 55.0f);
    }
    t->RotateWithPCA();
    // The atoms lie on one line: it becomes the first axis, centred on the middle.
    std::set<int> x;
    for (int a = 1; a <= 4; ++a) {
        x.insert(static_cast<int>(std::fabs(t->GetCoords(a, 1))));
        EXPECT_EQ(t->GetCoords(a, 2), 0.0f);
        EXPECT_EQ(t->GetCoords(a, 3), 0.0f);
    }
    EXPECT_EQ(x, (std::set<int>{71, 212}));
    EXPECT_EQ(t->GetCoords(1, 1), -t->GetCoords(4, 1));

    auto one = Mol({6}, {});
    one->SetCoords(1, 1, 5.0f);
    one->RotateWithPCA();
    EXPECT_EQ(one->GetCoords(1, 1), 5.0f);
    TCTab empty(nullptr);
    empty.RotateWithPCA();
    EXPECT_EQ(empty.GetNAtoms(), 0);
}

// The real records the ring perception is checked on.
const char* const RealSDFiles[] = {
    "/usr/share/RDKit/Data/NCI/first_200.props.sdf", "/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf",
    "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf",
    "/usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf", "/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf"};

// The smallest set and every atom's shortest rings equal those of the plain depth-first search, ring
// for ring and atom for atom. False (with a message) when they differ. When the plain search does not
// finish within its budget the answer is true and Compared false.
::testing::AssertionResult SameAsPlainSearch(TCTab& T, int64_t Budget = 0, bool* Compared = nullptr) {
    qyx_reference::TPlainRingSearch plain(T, Budget);
    RingListType fast, slow;
    auto unfinished = [Compared] {
        if (Compared != nullptr) *Compared = false;
        return Compared != nullptr ? ::testing::AssertionSuccess()
                                   : ::testing::AssertionFailure() << "plain search over budget";
    };
    if (Compared != nullptr) *Compared = true;
    T.FindSSSR(fast);
    plain.SmallestSet(slow);
    if (!plain.Finished()) return unfinished();
    if (!qyx_reference::SameRings(fast, slow))
        return ::testing::AssertionFailure()
               << "smallest set: " << fast.Count << " rings, plain " << slow.Count;
    for (int a = 1; a <= T.GetNAtoms(); ++a) {
        T.FindShortestRings(static_cast<uint16_t>(a), fast);
        plain.ShortestRings(a, slow);
        if (!plain.Finished()) return unfinished();
        if (!qyx_reference::SameRings(fast, slow)) return ::testing::AssertionFailure() << "atom " << a;
    }
    return ::testing::AssertionSuccess();
}

// On every record of five public SD files the rings equal those of the plain search: as read, with
// each atom's partners in reverse slot order, and with one bond of every ring atom entered in one
// direction only.
TEST(CStructRings, SameRingsAsThePlainSearchOnRealRecords) {
    int records = 0, withRings = 0;
    for (const char* path : RealSDFiles) {
        TextFile f;
        AssignFile(f, path);
        Reset(f);
        while (!Eof(f)) {
            TCTab t(nullptr);
            TPropRec props{};
            t.ReadFromMDLSDFile(f, props);
            if (t.GetNAtoms() == 0) continue;
            SCOPED_TRACE(std::string(path) + ": " + t.GetStrucName());
            ++records;
            RingListType list;
            withRings += t.FindSSSR(list) > 0;
            ASSERT_TRUE(SameAsPlainSearch(t));
            TCTab reversed(nullptr);
            reversed.CopyFrom(&t);
            for (int a = 1; a <= t.GetNAtoms(); ++a) {
                const int n = t.GetNBonds(a);
                for (int k = 1; k <= n; ++k) {
                    reversed.SetConnTo(a, k, t.GetConnTo(a, n + 1 - k));
                    reversed.SetTypConn(a, k, t.GetTypConn(a, n + 1 - k));
                }
            }
            ASSERT_TRUE(SameAsPlainSearch(reversed));
            for (int a = 1; a <= t.GetNAtoms(); ++a)
                if (t.GetNBonds(a) >= 2 && t.GetNBonds(t.GetConnTo(a, 1)) >= 2) {
                    // Drop a's first partner from a's list only.
                    const int n = t.GetNBonds(a);
                    for (int k = 1; k < n; ++k) {
                        t.SetConnTo(a, k, t.GetConnTo(a, k + 1));
                        t.SetTypConn(a, k, t.GetTypConn(a, k + 1));
                    }
                    t.SetConnTo(a, n, 0);
                    t.SetTypConn(a, n, 0);
                }
            ASSERT_TRUE(SameAsPlainSearch(t));
        }
        CloseFile(f);
    }
    EXPECT_GT(records, 900);
    EXPECT_GT(withRings, 850);
}

// Small random tables, dense and sparse, with bonds in one direction, repeated and dangling partner
// entries and gaps in the partner lists: the same rings as the plain search wherever it finishes.
TEST(CStructRings, SameRingsAsThePlainSearchOnRandomTables) {
    std::mt19937 rng(20240611);
    int compared = 0;
    for (int round = 0; round < 3000; ++round) {
        TCTab t(nullptr);
        const int n = 3 + static_cast<int>(rng() % 14);
        for (int i = 0; i < n; ++i) t.AddAtom(CTElem{});
        const int density = 1 + static_cast<int>(rng() % 6);
        for (int a = 1; a <= n; ++a)
            for (int b = a + 1; b <= n; ++b)
                if (static_cast<int>(rng() % 12) < density) {
                    const unsigned how = rng() % 16;
                    if (how == 0)
                        t.EnterConn(a, b, 1);
                    else if (how == 1)
                        t.EnterConn(b, a, 1);
                    else
                        t.MakeConnection(a, b, 1);
                }
        if (rng() % 4 == 0) { // damage: a repeated, a dangling entry or a gap in one list
            const int a = 1 + static_cast<int>(rng() % n);
            const int k = 1 + static_cast<int>(rng() % MaxCTConn);
            const unsigned what = rng() % 3;
            t.SetConnTo(a, k, what == 0 ? t.GetConnTo(a, 1) : what == 1 ? 60 : 0);
        }
        if (qyx_reference::HasSelfBond(t)) continue;
        SCOPED_TRACE(round);
        bool done = false;
        ASSERT_TRUE(SameAsPlainSearch(t, 200000, &done));
        compared += done;
    }
    EXPECT_GT(compared, 2500);
}

// A strip of fused three-membered rings (every atom bonded to the next two), of n atoms.
std::unique_ptr<TCTab> TriangleStrip(int N) {
    auto t = std::make_unique<TCTab>(nullptr);
    for (int i = 0; i < N; ++i) t->AddAtom(CTElem{});
    for (int i = 1; i <= N; ++i)
        for (int d = 1; d <= 2; ++d)
            if (i + d <= N) t->MakeConnection(i, i + d, 1);
    return t;
}

// Dense structures: the strips of fused three-rings of 24 to 63 atoms, and 63 atoms of ten partners
// each. Their rings are the three-rings; a strip small enough for the plain search gives its rings.
TEST(CStructRings, DenseStructures) {
    for (int n : {24, 36, 48, 63}) {
        SCOPED_TRACE(n);
        auto t = TriangleStrip(n);
        RingListType list;
        ASSERT_EQ(t->FindSSSR(list), n - 2);
        for (int r = 1; r <= list.Count; ++r) {
            ASSERT_EQ(list.Rings[r].Count, 3);
            EXPECT_EQ(*Atoms(list.Rings[r]).rbegin() - *Atoms(list.Rings[r]).begin(), 2) << r;
        }
        EXPECT_EQ(t->RingsInMolecule(), n - 2);
        EXPECT_EQ(t->CalcAttributes(), n - 2);
        EXPECT_EQ(t->GetAttrib(1), 0x22);                   // in one three-ring
        EXPECT_EQ(t->GetAttrib(n / 2), 0x22 | 0x80 | 0x10); // in three, with four partners
        EXPECT_EQ(t->FindShortestRings(static_cast<uint16_t>(n / 2), list), 3);
    }
    EXPECT_TRUE(SameAsPlainSearch(*TriangleStrip(16)));

    // Atom i bonded to i +- 1 .. 5 around a circle of 63 (ten partners each), and atom i bonded to
    // i +- 1, 3, 5, 7, 9 around a circle of 62 (ten partners each, no three-rings, as odd steps
    // always change between odd and even atoms).
    for (const auto& [n, steps, size] : {std::tuple{63, std::vector<int>{1, 2, 3, 4, 5}, 3},
                                         std::tuple{62, std::vector<int>{1, 3, 5, 7, 9}, 4}}) {
        SCOPED_TRACE(n);
        TCTab dense(nullptr);
        for (int i = 0; i < n; ++i) dense.AddAtom(CTElem{});
        for (int i = 1; i <= n; ++i)
            for (int d : steps) dense.MakeConnection(i, (i - 1 + d) % n + 1, 1);
        int maxA = 0;
        ASSERT_EQ(dense.MaxNBonds(maxA), 10);
        // The distinct rings of `size` atoms through atom 1, counted by their atom sets.
        std::set<std::set<int>> expected;
        for (int k1 = 1; k1 <= 10; ++k1) {
            const int a = dense.GetConnTo(1, k1);
            for (int k2 = 1; k2 <= 10; ++k2) {
                const int b = dense.GetConnTo(a, k2);
                if (b == 1) continue;
                if (size == 3 && dense.CheckConnect(b, 1) != 0) expected.insert({1, a, b});
                for (int k3 = 1; k3 <= 10 && size == 4; ++k3) {
                    const int c = dense.GetConnTo(b, k3);
                    if (c != 1 && c != a && dense.CheckConnect(c, 1) != 0) expected.insert({1, a, b, c});
                }
            }
        }
        RingListType list;
        ASSERT_EQ(dense.FindShortestRings(1, list), std::min<int>(100, static_cast<int>(expected.size())));
        std::set<std::set<int>> found;
        for (int r = 1; r <= list.Count; ++r) {
            EXPECT_EQ(list.Rings[r].Count, size);
            EXPECT_EQ(list.Rings[r].Atoms[1], 1);
            found.insert(Atoms(list.Rings[r]));
        }
        EXPECT_EQ(found.size(), static_cast<size_t>(list.Count));
        EXPECT_TRUE(std::includes(expected.begin(), expected.end(), found.begin(), found.end()));
        EXPECT_EQ(dense.FindSSSR(list), 100); // the capacity of the list
        EXPECT_EQ(dense.CalcAttributes(), 100);
        EXPECT_EQ(dense.RingsInMolecule(), 5 * n - n + 1);
    }
}

// An atom that lists itself is no ring: the rings are those of the table without that entry.
TEST(CStructRings, SelfBondsAreNoRings) {
    auto t = Mol({6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {3, 4, 1}});
    t->EnterConn(4, 4, 1);
    t->EnterConn(2, 2, 1);
    RingListType list;
    EXPECT_EQ(t->FindShortestRings(4, list), 0);
    ASSERT_EQ(t->FindSSSR(list), 1);
    EXPECT_EQ(Atoms(list.Rings[1]), (std::set<int>{1, 2, 3}));
}
