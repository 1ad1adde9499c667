// The plain depth-first ring search, kept as the reference that the library's ring perception must
// agree with: from the start atom it walks every path in partner-slot order, pruned only by the
// length of the best ring found so far, and collects the shortest rings through the start atom; the
// smallest set of rings collects those of every atom, skipping rings whose atoms all lie in a listed
// ring and atoms of two partners that are already in a listed ring. Its cost grows exponentially on
// dense structures, so a budget of visited path steps ends it early (the result is then unusable).
// Used by the ring tests, the structure fuzz target and the ring benchmark.
#pragma once

#include <cstdint>
#include <vector>

#include <qyx/QYX_cstruct.h>

namespace qyx_reference {

class TPlainRingSearch {
public:
    /// Budget: the largest number of path steps one call of ShortestRings or SmallestSet may take
    /// (0 = no limit).
    explicit TPlainRingSearch(const qyx::TCTab& T, int64_t Budget = 0) : FT(T), FBudget(Budget) {}

    /// False when the budget of the last call ran out.
    bool Finished() const { return !FOver; }
    /// The path steps the last call took.
    int64_t Steps() const { return FSteps; }

    int ShortestRings(int Start, qyx::RingListType& List) {
        FSteps = 0;
        FOver = false;
        return Shortest(Start, List);
    }

    int SmallestSet(qyx::RingListType& List) {
        FSteps = 0;
        FOver = false;
        List.Count = 0;
        bool done[qyx::MaxCTAtoms + 1] = {};
        qyx::RingListType through;
        for (int a = 1; a <= FT.GetNAtoms() && !FOver; ++a) {
            if (done[a] || Shortest(a, through) == 0) continue;
            for (int r = 1; r <= through.Count; ++r) {
                const qyx::RingType& ring = through.Rings[r];
                if (Contained(ring, List) || List.Count >= 100) continue;
                List.Rings[++List.Count] = ring;
                for (int i = 1; i <= ring.Count; ++i)
                    if (FT.GetNBonds(ring.Atoms[i]) <= 2) done[ring.Atoms[i]] = true;
            }
        }
        return List.Count;
    }

private:
    static uint64_t AtomSet(const qyx::RingType& R) {
        uint64_t m = 0;
        for (int i = 1; i <= R.Count; ++i) m |= uint64_t{1} << (R.Atoms[i] & 63);
        return m;
    }

    // RingInRingList: some ring of List holds every atom of Ring (atom numbers are below 64).
    static bool Contained(const qyx::RingType& Ring, const qyx::RingListType& List) {
        const uint64_t m = AtomSet(Ring);
        for (int r = 1; r <= List.Count; ++r)
            if ((m & ~AtomSet(List.Rings[r])) == 0) return true;
        return false;
    }

    int Shortest(int Start, qyx::RingListType& List) {
        List.Count = 0;
        if (Start <= 0 || Start > FT.GetNAtoms()) return 0;
        FStart = Start;
        FList = &List;
        FBest = 64;
        FPath.clear();
        for (uint8_t& m : FMark) m = 0;
        Visit(0, Start);
        return List.Count;
    }

    void Visit(int Prev, int Cur) {
        ++FSteps;
        if (FOver || (FBudget > 0 && FSteps > FBudget)) {
            FOver = true;
            return;
        }
        FPath.push_back(Cur);
        bool closed = false;
        for (int k = 1; k <= qyx::MaxCTConn; ++k) {
            const int p = FT.GetConnTo(Cur, k);
            if (p == 0) break;
            if (p > FT.GetNAtoms()) continue;
            if (p == FStart && p != Prev) {
                closed = true;
                break;
            }
            if (p != Prev && FMark[p] == 0 && static_cast<int>(FPath.size()) <= FBest) {
                FMark[Cur] = 1;
                Visit(Cur, p);
            }
        }
        if (closed) Record();
        FPath.pop_back();
        FMark[Cur] = 0;
    }

    void Record() {
        const int len = static_cast<int>(FPath.size());
        qyx::RingType r;
        r.Count = static_cast<uint8_t>(len);
        for (int i = 0; i < len; ++i) r.Atoms[i + 1] = static_cast<uint8_t>(FPath[i]);
        if (len < FBest) {
            FList->Count = 1;
            FList->Rings[1] = r;
            FBest = len;
        } else if (len == FBest && !Contained(r, *FList) && FList->Count < 100) {
            FList->Rings[++FList->Count] = r;
        }
    }

    const qyx::TCTab& FT;
    int64_t FBudget;
    int64_t FSteps = 0;
    bool FOver = false;
    int FStart = 0;
    int FBest = 64;
    qyx::RingListType* FList = nullptr;
    std::vector<int> FPath;
    uint8_t FMark[qyx::MaxCTAtoms + 1] = {};
};

/// True when both lists hold the same rings, atom for atom, in the same order.
inline bool SameRings(const qyx::RingListType& A, const qyx::RingListType& B) {
    if (A.Count != B.Count) return false;
    for (int r = 1; r <= A.Count; ++r) {
        if (A.Rings[r].Count != B.Rings[r].Count) return false;
        for (int i = 1; i <= A.Rings[r].Count; ++i)
            if (A.Rings[r].Atoms[i] != B.Rings[r].Atoms[i]) return false;
    }
    return true;
}

/// True when some atom lists itself as a partner (the plain search then walks in place).
inline bool HasSelfBond(const qyx::TCTab& T) {
    for (int a = 1; a <= T.GetNAtoms(); ++a)
        for (int k = 1; k <= qyx::MaxCTConn && T.GetConnTo(a, k) != 0; ++k)
            if (T.GetConnTo(a, k) == a) return true;
    return false;
}

} // namespace qyx_reference
