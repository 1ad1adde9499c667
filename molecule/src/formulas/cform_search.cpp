// TMolFormula: the search for element compositions that fit a mass.
#include <qyx/QYX_cform.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <qyx/QYX_CData.h>
#include <qyx/platform/Arith.h>

namespace qyx {

bool TMolFormula::InitFindFormula(double Mass, double Tolerance, const TFormulaRec& Lower,
                                  const TFormulaRec& Upper) {
    FTargetMass = Mass;
    FTolerance = Tolerance;
    FLowerLimits = Lower;
    FUpperLimits = Upper;
    FUpperLimits.NumAtoms = std::clamp(Upper.NumAtoms, 0, MaxFormulaEntries);
    for (int k = 1; k <= FUpperLimits.NumAtoms; ++k) FSearchCnt[k] = FUpperLimits.AtCnt[k];
    FWalkComplete = false;
    return true;
}

bool TMolFormula::FindFormulaNominalMass(bool CheckBonds) {
    return FindFormulaIntern(true, CheckBonds);
}

bool TMolFormula::FindFormulaExactMass(bool CheckBonds) {
    return FindFormulaIntern(false, CheckBonds);
}

// Rings plus double bonds not negative: H + F + Cl + Br + I <= 2 C + N + 2, each element's count
// taken from its last entry.
bool TMolFormula::BondCheckPasses() const {
    int c = 0, h = 0, n = 0, halogens[4] = {0, 0, 0, 0};
    for (int k = 1; k <= FUpperLimits.NumAtoms; ++k) {
        switch (FUpperLimits.AtNum[k]) {
        case 6: c = FSearchCnt[k]; break;
        case 1: h = FSearchCnt[k]; break;
        case 7: n = FSearchCnt[k]; break;
        case 9: halogens[0] = FSearchCnt[k]; break;
        case 17: halogens[1] = FSearchCnt[k]; break;
        case 35: halogens[2] = FSearchCnt[k]; break;
        case 53: halogens[3] = FSearchCnt[k]; break;
        default: break;
        }
    }
    return h + halogens[0] + halogens[1] + halogens[2] + halogens[3] <= 2 * c + n + 2;
}

namespace {

// Whole records compared, entries past the count included: a change there only rebuilds the plan.
bool SameLimits(const TFormulaRec& A, const TFormulaRec& B) {
    static_assert(sizeof(TFormulaRec) == sizeof(int) + 3 * MaxFormulaEntries, "no padding to compare");
    return std::memcmp(&A, &B, sizeof A) == 0;
}

bool SameBits(double A, double B) {
    return std::memcmp(&A, &B, sizeof A) == 0;
}

// Sets of reachable sums are built while one holds at most this many bits and building it costs at
// most this many word operations; beyond, the entries before use the mass bounds alone.
constexpr int64_t MaxSumBits = int64_t{1} << 22;
constexpr int64_t MaxSumWork = int64_t{1} << 24;

} // namespace

const TMolFormula::TSearchPlan& TMolFormula::SearchPlan(bool Nominal) {
    const int n = FUpperLimits.NumAtoms;
    TSearchPlan& p = FPlan;
    if (p.Valid && p.Nominal == Nominal && SameBits(p.Target, FTargetMass) &&
        SameBits(p.Tolerance, FTolerance) && SameLimits(p.Upper, FUpperLimits) &&
        SameLimits(p.Lower, FLowerLimits))
        return p;
    p.Valid = true;
    p.Nominal = Nominal;
    p.Target = FTargetMass;
    p.Tolerance = FTolerance;
    p.Upper = FUpperLimits;
    p.Lower = FLowerLimits;

    for (int k = 1; k <= n; ++k)
        p.Weight[k] = Nominal ? FUpperLimits.AtWgt[k] : ExactAtWeight(FUpperLimits.AtNum[k]);
    const double target = Nominal ? static_cast<double>(Round(FTargetMass)) : FTargetMass;

    // Smallest and largest mass entries k..n can add with the counts the walk gives them (from the
    // upper limit down to the lower one, or the upper limit alone when the lower one is above it).
    p.RestLo[n + 1] = p.RestHi[n + 1] = 0.0;
    for (int k = n; k >= 1; --k) {
        const double a = p.Weight[k] * std::min<int>(FLowerLimits.AtCnt[k], FUpperLimits.AtCnt[k]);
        const double b = p.Weight[k] * FUpperLimits.AtCnt[k];
        p.RestLo[k] = p.RestLo[k + 1] + std::min(a, b);
        p.RestHi[k] = p.RestHi[k + 1] + std::max(a, b);
    }
    // Room for the rounding of the sums in entry order, which the bounds add up differently.
    p.Margin = (Nominal ? 0.0 : FTolerance) +
               1e-9 * (std::fabs(target) + std::fabs(p.RestLo[1]) + std::fabs(p.RestHi[1]));
    p.CanPrune = !std::isnan(FTargetMass) && !std::isnan(p.Margin) && !std::isnan(p.RestLo[1]) &&
                 !std::isnan(p.RestHi[1]);

    // Nominal masses are whole numbers, so the sums entries k..n can reach form a set of integers:
    // built from the last entry back, each entry's set is the next one's shifted by each of its masses.
    p.SumsFrom = 0;
    for (auto& set : p.Sums) set.clear();
    if (Nominal && p.CanPrune) {
        p.SumsBase[n + 1] = 0;
        p.Sums[n + 1].assign(1, 1); // only the empty sum
        int64_t bits = 1, work = 0;
        for (int k = n; k >= 1; --k) {
            const int w = FUpperLimits.AtWgt[k];
            const int hi = FUpperLimits.AtCnt[k], lo = std::min<int>(FLowerLimits.AtCnt[k], hi);
            const int64_t newBits = bits + int64_t{w} * (hi - lo);
            const int64_t words = (newBits + 63) / 64;
            work += words * (hi - lo + 1);
            if (newBits > MaxSumBits || work > MaxSumWork) break;
            const std::vector<uint64_t>& next = p.Sums[k + 1];
            std::vector<uint64_t>& set = p.Sums[k];
            set.assign(static_cast<size_t>(words), 0);
            for (int c = lo; c <= hi; ++c) {
                // OR the next set in, shifted by w * (c - lo) bits.
                const int64_t shift = int64_t{w} * (c - lo);
                const size_t wordShift = static_cast<size_t>(shift / 64);
                const unsigned bitShift = static_cast<unsigned>(shift % 64);
                for (size_t i = 0; i < next.size(); ++i) {
                    set[i + wordShift] |= next[i] << bitShift;
                    if (bitShift != 0 && i + wordShift + 1 < set.size())
                        set[i + wordShift + 1] |= next[i] >> (64 - bitShift);
                }
            }
            p.SumsBase[k] = p.SumsBase[k + 1] + int64_t{w} * lo;
            bits = newBits;
            p.SumsFrom = k;
        }
    }
    return p;
}

bool TMolFormula::FindFormulaIntern(bool Nominal, bool CheckBonds) {
    const int n = FUpperLimits.NumAtoms;
    // The call after a fit that ended the walk reports the end; the counts are back at the upper
    // limits, so the next call starts again.
    if (n == 0 || FWalkComplete) {
        FWalkComplete = false;
        ShowIt();
        return false;
    }

    const TSearchPlan& plan = SearchPlan(Nominal);
    // Local copies: the walk's loops keep them in registers and the stack's cache lines.
    double weight[MaxFormulaEntries + 1], restLo[MaxFormulaEntries + 2], restHi[MaxFormulaEntries + 2];
    std::copy_n(plan.Weight, n + 1, weight);
    std::copy_n(plan.RestLo, n + 2, restLo);
    std::copy_n(plan.RestHi, n + 2, restHi);
    const double margin = plan.Margin;
    const bool canPrune = plan.CanPrune;
    const int sumsFrom = plan.SumsFrom != 0 ? plan.SumsFrom : MaxFormulaEntries + 2; // past every j + 1
    const bool targetValid = !std::isnan(FTargetMass);
    const double target = Nominal ? static_cast<double>(Round(FTargetMass)) : FTargetMass;

    // partial[k] is the mass of entries 1 .. k summed in entry order (k < n), so that a step which
    // only changes the last entries re-adds only those, with the same rounding as a full sum.
    double partial[MaxFormulaEntries + 1];
    partial[0] = 0.0;
    auto refresh = [&](int From) {
        for (int k = From; k < n; ++k) partial[k] = partial[k - 1] + weight[k] * FSearchCnt[k];
    };
    refresh(1);

    // Whether entries k..n can add exactly Need (nominal masses, where the plan has their sums).
    const auto reachable = [&](int k, double Need) {
        const double at = Need - static_cast<double>(plan.SumsBase[k]);
        const std::vector<uint64_t>& set = plan.Sums[k];
        if (!(at >= 0) || at >= static_cast<double>(set.size()) * 64) return false;
        const auto bit = static_cast<size_t>(at);
        return (set[bit / 64] >> (bit % 64) & 1) != 0;
    };

    // Odometer step at entry k: it counts down; below its lower limit it returns to its upper limit
    // and the entry before it counts down. Returns the first entry that changed, 0 at the end of the
    // walk (every count back at its upper limit).
    const auto step = [&](int k) {
        --FSearchCnt[k];
        while (FSearchCnt[k] < FLowerLimits.AtCnt[k]) {
            FSearchCnt[k] = FUpperLimits.AtCnt[k];
            if (--k == 0) return 0;
            --FSearchCnt[k];
        }
        refresh(k);
        return k;
    };
    // Whether some counts of the last two entries bring the mass M of the entries before them into the
    // band: for each count the walk gives entry n - 1, the last entry's counts that could fit form a
    // range, found by division (widened by the margin, so no fit is missed).
    const auto lastTwoCanFit = [&](double M) {
        if (!(weight[n] > 0)) return true;
        const int lowLast = std::min<int>(FLowerLimits.AtCnt[n], FUpperLimits.AtCnt[n]);
        const int lowPrev = std::min<int>(FLowerLimits.AtCnt[n - 1], FUpperLimits.AtCnt[n - 1]);
        for (int c = FUpperLimits.AtCnt[n - 1]; c >= lowPrev; --c) {
            const double m = M + weight[n - 1] * c;
            const double from = std::ceil((target - margin - m) / weight[n]);
            const double to = std::floor((target + margin - m) / weight[n]);
            if (std::max<double>(from, lowLast) <= std::min<double>(to, FUpperLimits.AtCnt[n])) return true;
        }
        return false;
    };
    // The compositions that share entries 1..j (j >= From) and whose entries after j are all still at
    // their upper limits have not been visited yet; when no mass among them can fit, the walk moves
    // past all of them at once, to where visiting them would have brought it. Whether some mass can
    // fit: within the bounds, and for nominal masses one of the sums the later entries reach, else
    // (two entries left) a fitting count by division. Returns false at the end of the walk.
    const auto skipMisses = [&](int From) {
        for (int j = From; j < n;) {
            const double lo = partial[j] + restLo[j + 1], hi = partial[j] + restHi[j + 1];
            if (lo <= target + margin && hi >= target - margin &&
                (j + 1 >= sumsFrom ? reachable(j + 1, target - partial[j])
                                   : j != n - 2 || lastTwoCanFit(partial[j]))) {
                ++j;
                continue;
            }
            if (j == 0) return false;
            j = step(j);
            if (j == 0) return false;
        }
        return true;
    };

    bool found = false;
    bool complete = false;
    if (canPrune) {
        bool atStart = true;
        for (int k = 1; k <= n; ++k) atStart = atStart && FSearchCnt[k] == FUpperLimits.AtCnt[k];
        if (atStart && !skipMisses(0)) complete = true;
    }
    while (!complete && !found) {
        if (canPrune && weight[n] > 0) {
            // Along the last entry's run the mass falls by its weight per step: counts whose mass lies
            // above the target's band are passed over, and when the mass is below the band the rest of
            // the run is too, so the walk moves on to the next run.
            const double mass = partial[n - 1] + weight[n] * FSearchCnt[n];
            bool endRun = mass < target - margin;
            if (!endRun && mass > target + margin) {
                // Counts above this one have masses above the band.
                const double highest = std::floor((target + margin - partial[n - 1]) / weight[n]) + 1;
                if (highest < FSearchCnt[n]) {
                    if (highest < FLowerLimits.AtCnt[n])
                        endRun = true;
                    else
                        FSearchCnt[n] = static_cast<int>(highest);
                }
            }
            if (endRun) {
                FSearchCnt[n] = std::min<int>(FSearchCnt[n], FLowerLimits.AtCnt[n]);
                const int changed = step(n);
                if (changed == 0 || (changed < n && !skipMisses(changed))) complete = true;
                continue;
            }
        }
        const double mass = partial[n - 1] + weight[n] * FSearchCnt[n];
        const bool fits = targetValid && (Nominal ? mass == target : std::fabs(mass - target) < FTolerance);
        if (fits && (!CheckBonds || BondCheckPasses())) {
            found = true;
            FFormula.NumAtoms = n;
            for (int k = 1; k <= n; ++k) {
                FFormula.AtNum[k] = FUpperLimits.AtNum[k];
                FFormula.AtWgt[k] = FUpperLimits.AtWgt[k];
                FFormula.AtCnt[k] = static_cast<uint8_t>(FSearchCnt[k]);
            }
        }
        const int changed = step(n);
        if (changed == 0)
            complete = true;
        else if (canPrune && changed < n && !skipMisses(changed))
            complete = true;
    }

    FWalkComplete = found && complete;
    ShowIt();
    return found;
}

} // namespace qyx
