// The composition search: order of the fits, the end and restart of the walk, nominal and exact
// masses, the bond check, and limits that make no sense.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <qyx/QYX_CData.h>
#include <qyx/QYX_cform.h>

using namespace qyx;

namespace {

// Checks the composition search of TMolFormula against brute-force reference lists built in this
// file. Per-element limits become a lower and an upper TFormulaRec. InitFindFormula starts a
// search, and each later FindFormulaIntern, FindFormulaNominalMass or FindFormulaExactMass step
// that returns true leaves the counts of the next fit in the formula. Oracle and PlainWalk
// enumerate count vectors from the upper limits down, with the first entry changing slowest, and
// keep those whose mass fits, so their lists share the search's order. The tests rely on one call
// order: InitFindFormula first, then steps until one returns false, after which the next step
// starts the walk again.
struct TLimit {
    int Z, Mass, Lower, Upper;
};

// Entries fill indices 1 to n, leaving index 0 unused. The atomic number and nominal mass go only
// into Upper, while Lower carries only the lower counts. Both records are reset first so that
// nothing from an earlier round of limits survives. Counts and masses are narrowed to uint8_t, and
// every value used by these tests fits.
void MakeLimits(const std::vector<TLimit>& Limits, TFormulaRec& Lower, TFormulaRec& Upper) {
    Lower = Upper = TFormulaRec{};
    Lower.NumAtoms = Upper.NumAtoms = static_cast<int>(Limits.size());
    for (size_t i = 0; i < Limits.size(); ++i) {
        // The formula records count entries from 1, so limit i goes to slot i + 1.
        const int k = static_cast<int>(i) + 1;
        Upper.AtNum[k] = static_cast<uint8_t>(Limits[i].Z);
        Upper.AtWgt[k] = static_cast<uint8_t>(Limits[i].Mass);
        Upper.AtCnt[k] = static_cast<uint8_t>(Limits[i].Upper);
        Lower.AtCnt[k] = static_cast<uint8_t>(Limits[i].Lower);
    }
}

// Gives the counts of entries 1 to GetNumAtoms, separated by spaces and including zero counts.
// This is the same text shape that Oracle and PlainWalk build, so the lists compare directly as
// strings.
std::string Counts(const TMolFormula& f) {
    std::string s;
    for (int i = 1; i <= f.GetNumAtoms(); ++i) s += (i > 1 ? " " : "") + std::to_string(f.GetAtCnt(i));
    return s;
}

// Every count vector from the upper limits down, the first entry slowest, that the predicate
// accepts.
std::vector<std::string> Oracle(const std::vector<TLimit>& Limits,
                                const std::function<bool(const std::vector<int>&)>& Fits) {
    std::vector<std::string> out;
    std::vector<int> c(Limits.size());
    // Depth i runs c[i] from its upper limit down to its lower one and recurses for each value, so
    // the last entry varies fastest. For example, C 0..1 and H 0..1 give "1 1", "1 0", "0 1", "0
    // 0". If an entry's lower limit is above its upper one, the loop body never runs and no vector
    // is produced, so the tests that use this oracle keep their limits ordered.
    std::function<void(size_t)> walk = [&](size_t i) {
        if (i == Limits.size()) {
            if (Fits(c)) {
                std::string s;
                for (size_t k = 0; k < c.size(); ++k) s += (k ? " " : "") + std::to_string(c[k]);
                out.push_back(s);
            }
            return;
        }
        for (c[i] = Limits[i].Upper; c[i] >= Limits[i].Lower; --c[i]) walk(i + 1);
    };
    walk(0);
    return out;
}

// Records the counts after every successful step and stops at the first false one. The cap of
// 100000 fits keeps a search that never reports its end from hanging the test.
std::vector<std::string> AllFits(TMolFormula& f, bool Nominal, bool CheckBonds) {
    std::vector<std::string> out;
    while (f.FindFormulaIntern(Nominal, CheckBonds) && out.size() < 100000) out.push_back(Counts(f));
    return out;
}

// These templates carry only the atomic number and the nominal mass, with zero limits; Range sets
// the limits for each case.
const TLimit C{6, 12, 0, 0}, H{1, 1, 0, 0}, N{7, 14, 0, 0}, O{8, 16, 0, 0}, Cl{17, 35, 0, 0};

// L is taken by value, so the shared templates stay at zero limits.
TLimit Range(TLimit L, int Lower, int Upper) {
    L.Lower = Lower;
    L.Upper = Upper;
    return L;
}

} // namespace

// Each case's nominal fits must come in exactly the Oracle order, both with and without the bond
// check, and a further step after the end must start over at the first fit.
TEST(CFormSearch, NominalFitsComeInOdometerOrder) {
    const struct {
        std::vector<TLimit> Limits;
        double Mass;
        bool CheckBonds;
    } cases[] = {
        {{Range(C, 0, 2), Range(H, 0, 8), Range(O, 0, 2)}, 28, false},
        {{Range(C, 0, 10), Range(H, 0, 22), Range(N, 0, 4), Range(O, 0, 6)}, 180, false},
        {{Range(C, 0, 10), Range(H, 0, 22), Range(N, 0, 4), Range(O, 0, 6)}, 180, true},
        {{Range(C, 2, 12), Range(H, 4, 30), Range(O, 1, 5), Range(Cl, 0, 3)}, 150, true},
        {{Range(C, 0, 8), Range(H, 0, 8)}, 28.5, false}, // halves go to the even neighbour: 28
        {{Range(C, 0, 8), Range(H, 0, 8)}, 29.5, false}, // 30
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mass " << c.Mass << (c.CheckBonds ? " with bond check" : ""));
        // std::nearbyint uses the default rounding mode, which sends halves to the even neighbour:
        // 28.5 becomes 28 and 29.5 becomes 30, as the case comments say.
        const int target = static_cast<int>(std::nearbyint(c.Mass));
        const std::vector<std::string> expected = Oracle(c.Limits, [&](const std::vector<int>& n) {
            // Hydrogen and chlorine both count as monovalent atoms in h. The bond check then
            // demands h <= 2C + N + 2. For example, CH4 passes with 4 <= 4, while C H5 fails with
            // 5 > 4.
            int m = 0, h = 0, carbon = 0, nitrogen = 0;
            for (size_t k = 0; k < n.size(); ++k) {
                m += c.Limits[k].Mass * n[k];
                if (c.Limits[k].Z == 6) carbon = n[k];
                if (c.Limits[k].Z == 7) nitrogen = n[k];
                if (c.Limits[k].Z == 1 || c.Limits[k].Z == 17) h += n[k];
            }
            return m == target && (!c.CheckBonds || h <= 2 * carbon + nitrogen + 2);
        });
        // Stops a case from passing emptily when the search and the oracle both find nothing.
        ASSERT_FALSE(expected.empty());
        TFormulaRec lower, upper;
        MakeLimits(c.Limits, lower, upper);
        TMolFormula f;
        // The unrounded mass is handed over, so the rounding of the half cases is left to the
        // search itself.
        EXPECT_TRUE(f.InitFindFormula(c.Mass, 0.05, lower, upper));
        EXPECT_EQ(AllFits(f, true, c.CheckBonds), expected);
        // The walk starts again after the call that reported its end.
        ASSERT_TRUE(f.FindFormulaNominalMass(c.CheckBonds));
        // The restarted walk yields the first fit of the list again.
        EXPECT_EQ(Counts(f), expected.front());
    }
}

// In exact mode a fit needs the sum of ExactAtWeight values to lie strictly within the tolerance
// of the target. Here the target is 180.0634 with a tolerance of 0.003.
TEST(CFormSearch, ExactMassWithinTolerance) {
    const std::vector<TLimit> limits = {Range(C, 0, 12), Range(H, 0, 24), Range(N, 0, 4), Range(O, 0, 8)};
    TFormulaRec lower, upper;
    MakeLimits(limits, lower, upper);
    const double target = 180.0634, tolerance = 0.003;
    const std::vector<std::string> expected = Oracle(limits, [&](const std::vector<int>& n) {
        double m = 0;
        // The oracle accumulates the mass in entry order, one product at a time.
        for (size_t k = 0; k < n.size(); ++k) m += ExactAtWeight(limits[k].Z) * n[k];
        return std::fabs(m - target) < tolerance;
    });
    TMolFormula f;
    f.InitFindFormula(target, tolerance, lower, upper);
    const std::vector<std::string> found = AllFits(f, false, false);
    EXPECT_EQ(found, expected);
    EXPECT_NE(std::find(found.begin(), found.end(), "6 12 0 6"), found.end()); // glucose
}

// The plain walk: every count vector in odometer order (an entry whose lower limit is above its upper
// one stays at the upper), the mass summed in entry order.
std::vector<std::string> PlainWalk(const std::vector<TLimit>& L, bool Nominal, double Target, double Tol) {
    const size_t n = L.size();
    std::vector<int> c(n);
    std::vector<double> w(n);
    for (size_t k = 0; k < n; ++k) {
        c[k] = L[k].Upper;
        w[k] = Nominal ? L[k].Mass : ExactAtWeight(L[k].Z);
    }
    const double target = Nominal ? std::nearbyint(Target) : Target;
    std::vector<std::string> out;
    for (;;) {
        double m = 0.0;
        // All entries but the last are summed first and the last is added separately. A different
        // order can round the floating-point sum differently in exact mode and flip a fit that
        // lies right at the tolerance edge.
        for (size_t k = 0; k + 1 < n; ++k) m = m + w[k] * c[k];
        const double mass = m + w[n - 1] * c[n - 1];
        // Nominal mode needs exact equality with the rounded target, while exact mode needs a
        // strictly smaller deviation than Tol.
        if (Nominal ? mass == target : std::fabs(mass - target) < Tol) {
            std::string s;
            for (size_t k = 0; k < n; ++k) s += (k ? " " : "") + std::to_string(c[k]);
            out.push_back(s);
        }
        // This is an odometer step. The last count drops by one, and any count falling below its
        // lower limit is reset to its upper one while the entry before it drops instead. For
        // example, two entries at 0..1 go 1 1, 1 0, 0 1, 0 0, and then entry 0 underflows and the
        // walk ends. An entry with lower above upper is reset on every step, so it stays at its
        // upper limit.
        size_t k = n - 1;
        --c[k];
        while (c[k] < L[k].Lower) {
            c[k] = L[k].Upper;
            if (k == 0) return out;
            --k;
            --c[k];
        }
    }
}

// The random rounds compare the search with PlainWalk, including inverted limits that Oracle
// cannot model. The fixed seed makes every run see the same rounds.
TEST(CFormSearch, SteppingOverMissesKeepsEveryFitInOrder) {
    // Random limits (some lower limits above the upper ones) and targets near reachable masses.
    std::mt19937 g(77);
    const TLimit elements[] = {C, H, N, O, {16, 32, 0, 0}, {15, 31, 0, 0}, Cl};
    int withFits = 0;
    TMolFormula f; // one object for all rounds: each start of a search sees its own limits
    for (int round = 0; round < 300; ++round) {
        std::vector<TLimit> limits;
        // Each round uses between 2 and 5 entries.
        const int n = 2 + static_cast<int>(g() % 4);
        const bool nominal = round % 2 == 0;
        double reach = 0; // the mass of one composition of the walk
        for (int k = 0; k < n; ++k) {
            // The pool holds seven element templates, which include atomic numbers 16 and 15 with
            // nominal masses 32 and 31.
            TLimit l = elements[g() % 7];
            l.Upper = static_cast<int>(g() % 7);
            // One entry in five on average gets a lower limit one above its upper limit.
            l.Lower = g() % 5 == 0 ? l.Upper + 1 : static_cast<int>(g() % (l.Upper + 1));
            // The count is one the walk actually visits: the upper limit for an inverted entry,
            // otherwise a value from lower to upper. This makes reach the mass of a real
            // composition.
            const int count = l.Lower > l.Upper ? l.Upper : l.Lower + static_cast<int>(g() % (l.Upper - l.Lower + 1));
            reach += (nominal ? l.Mass : ExactAtWeight(l.Z)) * count;
            limits.push_back(l);
        }
        const double tol = static_cast<double>(1 + g() % 50) / 1000.0;
        // In exact mode the target moves from reach by a factor between -1 and +1 of the
        // tolerance, in steps of 0.01. At the ends of that range, reach itself no longer fits
        // under the strict comparison, which is one reason not every round has fits.
        const double target = reach + (nominal ? 0.0 : tol * (static_cast<double>(g() % 201) / 100.0 - 1.0));
        SCOPED_TRACE(testing::Message() << "round " << round << " target " << target);
        TFormulaRec lower, upper;
        MakeLimits(limits, lower, upper);
        f.InitFindFormula(target, tol, lower, upper);
        const std::vector<std::string> expected = PlainWalk(limits, nominal, target, tol);
        // ASSERT stops at the first round that differs, and SCOPED_TRACE names that round and its
        // target.
        ASSERT_EQ(AllFits(f, nominal, false), expected);
        withFits += expected.empty() ? 0 : 1;
    }
    EXPECT_GT(withFits, 200); // the targets are reachable masses, so most rounds have fits
}

// A successful step writes the fit's entries, including those with count 0, while a failed search
// leaves the previous formula untouched.
TEST(CFormSearch, FoundFormulaKeepsZeroCountsAndFailureKeepsTheFormula) {
    TFormulaRec lower, upper;
    MakeLimits({Range(C, 0, 2), Range(H, 0, 8), Range(O, 0, 2)}, lower, upper);
    TMolFormula f;
    f.InitFindFormula(28, 0.05, lower, upper);
    ASSERT_TRUE(f.FindFormulaNominalMass(false));
    EXPECT_EQ(f.AsString(1), "12C2 1H4  "); // the oxygen entry with count 0 gives an empty text
    // The nominal weight of C2H4 is 2 * 12 + 4 * 1 = 28.
    EXPECT_EQ(f.NominalMolWgt(), 28);

    // The formula is set to N2 and then searched for at 1000, which no limits here can reach; both
    // search kinds must then leave N2 in place.
    f.SetMolFormula("N2");
    f.InitFindFormula(1000, 0.05, lower, upper);
    EXPECT_FALSE(f.FindFormulaNominalMass(false));
    EXPECT_FALSE(f.FindFormulaExactMass(false));
    EXPECT_EQ(f.AsString(1), "14N2 ");
}

// When the only fit is also the last vector of the walk, the step that finds it must not end the
// walk early. The walk then reports its end on the next step and restarts after that.
TEST(CFormSearch, AFitAtTheLowerLimitsStillEndsTheWalk) {
    // Methane is the only composition and also the last one of the walk.
    TFormulaRec lower, upper;
    MakeLimits({Range(C, 1, 1), Range(H, 4, 4)}, lower, upper);
    TMolFormula f;
    f.InitFindFormula(16, 0.05, lower, upper);
    // Three rounds show that each end is followed by a fresh start.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(f.FindFormulaNominalMass(false));
        EXPECT_EQ(Counts(f), "1 4");
        EXPECT_FALSE(f.FindFormulaNominalMass(false));
    }
}

// With one carbon and hydrogen up to 8, target 17 is reachable only as 12 + 5 * 1, which is C H5.
// The bond check rejects it because 5 > 2 * 1 + 0 + 2.
TEST(CFormSearch, BondCheckRejectsImpossibleHydrogenCounts) {
    TFormulaRec lower, upper;
    MakeLimits({Range(C, 1, 1), Range(H, 0, 8)}, lower, upper);
    TMolFormula f;
    f.InitFindFormula(17, 0.05, lower, upper); // C H5
    EXPECT_FALSE(f.FindFormulaNominalMass(true));
    EXPECT_TRUE(f.FindFormulaNominalMass(false));
    EXPECT_EQ(Counts(f), "1 5");
}

// Empty, oversized, inverted and non-numeric limits, together with a tolerance of zero.
TEST(CFormSearch, LimitsThatMakeNoSense) {
    TMolFormula f;
    TFormulaRec lower, upper;
    // Default records have no entries, so nothing can fit. The formula a fresh TMolFormula holds
    // survives both failed searches.
    f.InitFindFormula(18, 0.05, lower, upper); // no elements at all
    EXPECT_FALSE(f.FindFormulaNominalMass(false));
    EXPECT_FALSE(f.FindFormulaExactMass(true));
    EXPECT_EQ(f.GetMolFormula(), "1H2 16O ");

    upper.NumAtoms = 50; // limited to 20 entries of nothing: only the empty composition, mass 0
    f.InitFindFormula(0, 0.05, lower, upper);
    EXPECT_TRUE(f.FindFormulaNominalMass(false));
    // The 50 entries requested are cut to 20.
    EXPECT_EQ(f.GetNumAtoms(), 20);
    EXPECT_FALSE(f.FindFormulaNominalMass(false));

    // Lower limits above the upper ones: each such entry stays at its upper limit.
    MakeLimits({Range(C, 5, 2), Range(H, 0, 6)}, lower, upper);
    f.InitFindFormula(28, 0.05, lower, upper);
    EXPECT_TRUE(f.FindFormulaNominalMass(false));
    // Carbon stays at 2, so only the hydrogen count varies: 2 * 12 + 4 = 28 is the single fit.
    EXPECT_EQ(Counts(f), "2 4");
    EXPECT_FALSE(f.FindFormulaNominalMass(false));
    // Hydrogen is fixed at 4. Among C0..3 H4 O0..2, only C2 H4 O reaches 44, since 24 + 4 + 16 =
    // 44.
    MakeLimits({Range(C, 0, 3), Range(H, 9, 4), Range(O, 0, 2)}, lower, upper);
    f.InitFindFormula(44, 0.05, lower, upper);
    EXPECT_TRUE(f.FindFormulaNominalMass(false));
    EXPECT_EQ(Counts(f), "2 4 1");
    EXPECT_FALSE(f.FindFormulaNominalMass(false));

    // No mass fits a target that is not a number, nor with a tolerance of 0 (strictly less).
    MakeLimits({Range(C, 0, 2), Range(H, 0, 8)}, lower, upper);
    // NaN compares false with every mass, and plus or minus 1e300 lie far from any reachable sum.
    // Neither search kind may report a fit for these targets.
    for (double target : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300}) {
        f.InitFindFormula(target, 0.05, lower, upper);
        EXPECT_FALSE(f.FindFormulaNominalMass(false));
        EXPECT_FALSE(f.FindFormulaExactMass(false));
    }
    // Twelve is exactly one carbon, but a deviation of 0 is not strictly less than a tolerance of
    // 0.
    f.InitFindFormula(12.0, 0.0, lower, upper);
    EXPECT_FALSE(f.FindFormulaExactMass(false));
}

// A copy made in the middle of a walk must yield the same remaining fits as the original, so the
// walk position has to travel with the copy.
TEST(CFormSearch, ACopyContinuesTheWalk) {
    TFormulaRec lower, upper;
    MakeLimits({Range(C, 0, 10), Range(H, 0, 22), Range(O, 0, 6)}, lower, upper);
    TMolFormula f;
    f.InitFindFormula(100, 0.05, lower, upper);
    ASSERT_TRUE(f.FindFormulaNominalMass(false));
    TMolFormula g = f;
    const std::vector<std::string> rest = AllFits(f, true, false);
    EXPECT_EQ(AllFits(g, true, false), rest);
    EXPECT_FALSE(rest.empty());
}
