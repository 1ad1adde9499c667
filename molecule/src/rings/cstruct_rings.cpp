// TCTab ring perception, structural attributes, chain stripping and element containment.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include <qyx/QYX_cstruct.h>

namespace qyx {

bool RingInRingList(const RingType& Ring, const RingListType& List) {
    for (int r = 1; r <= std::min(List.Count, 100); ++r) {
        bool marked[256] = {};
        const RingType& l = List.Rings[r];
        for (int i = 1; i <= std::min<int>(l.Count, 64); ++i) marked[l.Atoms[i]] = true;
        bool all = true;
        for (int i = 1; i <= std::min<int>(Ring.Count, 64) && all; ++i) all = marked[Ring.Atoms[i]];
        if (all) return true;
    }
    return false;
}

int TCTab::RingsInMolecule() const {
    // Partners in either direction join atoms into components; dangling entries join nothing.
    int parent[MaxCTAtoms + 1];
    for (int i = 0; i <= MaxCTAtoms; ++i) parent[i] = i;
    auto root = [&parent](int a) {
        while (parent[a] != a) a = parent[a] = parent[parent[a]];
        return a;
    };
    int sum = 0, components = FNAtoms;
    for (int i = 1; i <= FNAtoms; ++i) {
        sum += GetNBonds(i);
        for (int k = 1; k <= MaxCTConn; ++k) {
            const int p = FAtoms[i].ConnTo[k];
            if (p < 1 || p > FNAtoms) continue;
            const int a = root(i), b = root(p);
            if (a != b) {
                parent[a] = b;
                --components;
            }
        }
    }
    return sum / 2 - FNAtoms + components;
}

namespace {

// The shortest rings through one start atom, found without walking every path.
//
// A ring is a closed walk s, a2, ..., aL, s along partner entries (each atom's list read in slot
// order up to the first free slot, partners beyond the table and later repeats of a partner
// skipped, an entry of an atom to itself not a bond) that visits no atom twice and has at least
// three atoms. The answer is every ring of the smallest length L through s, as paths beginning at s,
// in the order a depth-first walk over the partner slots meets them, keeping the first ring of each
// atom set and at most 100 rings.
//
// L comes from breadth-first searches. The walk then enters an atom only when a shortest path from
// it back to s that avoids the atoms already on the path completes a ring of exactly L atoms, so
// every step it takes lies on a ring it reports. A ring of the smallest length has no chord that
// would shorten it, so an atom set carries at most two such rings (the two directions) and the walk
// ends after at most 200 rings, each found with at most L breadth-first searches. Atoms outside the
// 2-core of the bond graph lie on no ring and are left out from the start. Atom sets are 64-bit
// masks (bit a for atom a).
class TShortestRings {
public:
    TShortestRings(const TFixedArray<CTElem, 1, MaxCTAtoms>& Atoms, int NAtoms) {
        uint64_t adj[MaxCTAtoms + 1] = {}, both[MaxCTAtoms + 1] = {};
        for (int a = 1; a <= NAtoms; ++a)
            for (int k = 1; k <= MaxCTConn; ++k) {
                const int p = Atoms[a].ConnTo[k];
                if (p == 0) break;
                if (p > NAtoms || p == a) continue;
                adj[a] |= Bit(p);
                both[a] |= Bit(p);
                both[p] |= Bit(a);
            }
        // The 2-core: peel atoms with fewer than two partners (in either direction) until none is left.
        FCore = 0;
        for (int a = 1; a <= NAtoms; ++a) FCore |= Bit(a);
        for (bool peeled = true; peeled;) {
            peeled = false;
            for (int a = 1; a <= NAtoms; ++a)
                if ((FCore & Bit(a)) != 0 && std::popcount(both[a] & FCore) <= 1) {
                    FCore &= ~Bit(a);
                    peeled = true;
                }
        }
        for (int a = 1; a <= NAtoms; ++a) {
            if ((FCore & Bit(a)) == 0) continue;
            uint64_t seen = 0;
            for (int k = 1; k <= MaxCTConn; ++k) {
                const int p = Atoms[a].ConnTo[k];
                if (p == 0) break;
                if ((adj[a] & FCore & Bit(p)) == 0 || (seen & Bit(p)) != 0) continue;
                seen |= Bit(p);
                FAdj[a][FDeg[a]++] = static_cast<uint8_t>(p);
                FOut[a] |= Bit(p);
                FIn[p] |= Bit(a);
            }
        }
    }

    int Find(int Start, RingListType& List) {
        List.Count = 0;
        if ((FCore & Bit(Start)) == 0) return 0;
        FStart = Start;
        FList = &List;
        FMasks.clear();
        FCloses = FIn[Start];
        // The smallest length: a partner a2 of s, then a shortest path from a2 to an atom other
        // than a2 that lists s, avoiding s. Searches after the first stop beyond the best length.
        FLength = 0;
        for (int i = 0; i < FDeg[Start]; ++i) {
            const int d = DistanceToClosing(FAdj[Start][i], FLength == 0 ? MaxCTAtoms : FLength - 2);
            FFirstDist[i] = d;
            if (d >= 0 && (FLength == 0 || d + 2 < FLength)) FLength = d + 2;
        }
        if (FLength == 0) return 0;
        FPath.assign(1, Start);
        FOnPath = Bit(Start);
        Walk();
        return List.Count;
    }

private:
    static uint64_t Bit(int a) { return uint64_t{1} << a; }

    // Edges from First to the nearest atom other than First that lists the start atom, on paths
    // avoiding the start atom; -1 when there is none within Limit edges.
    int DistanceToClosing(int First, int Limit) const {
        uint64_t seen = Bit(First) | Bit(FStart), frontier = Bit(First);
        for (int d = 0; d <= Limit && frontier != 0; ++d) {
            if ((frontier & FCloses & ~Bit(First)) != 0) return d;
            uint64_t next = 0;
            for (uint64_t f = frontier; f != 0; f &= f - 1) next |= FOut[std::countr_zero(f)];
            frontier = next & ~seen;
            seen |= frontier;
        }
        return -1;
    }

    // The atoms off the path from which an atom that lists the start atom is reached within Limit
    // edges through atoms off the path.
    uint64_t ReachClosing(int Limit) const {
        uint64_t reach = FCloses & ~FOnPath, frontier = reach;
        for (int d = 0; d < Limit && frontier != 0; ++d) {
            uint64_t next = 0;
            for (uint64_t f = frontier; f != 0; f &= f - 1) next |= FIn[std::countr_zero(f)];
            frontier = next & ~reach & ~FOnPath;
            reach |= frontier;
        }
        return reach;
    }

    // Extends the path by every partner of its last atom that lies on a ring of FLength atoms
    // through the path, in slot order; returns false once the list is full. (By the minimality of
    // FLength no such partner reaches the start atom in fewer steps.)
    bool Walk() {
        const int d = static_cast<int>(FPath.size());
        const int cur = FPath.back();
        if (d == FLength) return Record();
        const int need = FLength - d - 1;
        const uint64_t reach = d > 1 ? ReachClosing(need) : 0;
        for (int i = 0; i < FDeg[cur]; ++i) {
            const int p = FAdj[cur][i];
            if ((FOnPath & Bit(p)) != 0) continue;
            // The second atom needs a closing atom other than itself (no ring of two atoms).
            if (d == 1 ? FFirstDist[i] != need : (reach & Bit(p)) == 0) continue;
            FPath.push_back(p);
            FOnPath |= Bit(p);
            const bool more = Walk();
            FOnPath &= ~Bit(p);
            FPath.pop_back();
            if (!more) return false;
        }
        return true;
    }

    bool Record() {
        for (uint64_t m : FMasks)
            if (m == FOnPath) return true;
        FMasks.push_back(FOnPath);
        RingType& r = FList->Rings[++FList->Count];
        r.Count = static_cast<uint8_t>(FPath.size());
        for (size_t i = 0; i < FPath.size(); ++i)
            r.Atoms[static_cast<int>(i) + 1] = static_cast<uint8_t>(FPath[i]);
        return FList->Count < 100;
    }

    uint64_t FCore = 0;
    uint8_t FAdj[MaxCTAtoms + 1][MaxCTConn] = {}; // partners on the core in slot order
    int FDeg[MaxCTAtoms + 1] = {};
    uint64_t FOut[MaxCTAtoms + 1] = {}, FIn[MaxCTAtoms + 1] = {}; // partners, and atoms listing it
    int FFirstDist[MaxCTConn] = {}; // DistanceToClosing of each partner of the start atom
    int FStart = 0, FLength = 0;
    uint64_t FCloses = 0, FOnPath = 0;
    std::vector<int> FPath;
    std::vector<uint64_t> FMasks;
    RingListType* FList = nullptr;
};

} // namespace

int TCTab::FindShortestRings(uint16_t Start, RingListType& List) {
    List.Count = 0;
    if (Start == 0 || Start > FNAtoms) return 0;
    for (CTElem& e : FAtoms) e.AtFlag = 0;
    return TShortestRings(FAtoms, FNAtoms).Find(Start, List);
}

int TCTab::FindSSSR(RingListType& List) {
    List.Count = 0;
    if (FNAtoms <= 0) return 0;
    for (CTElem& e : FAtoms) e.AtFlag = 0;
    TShortestRings search(FAtoms, FNAtoms);
    bool done[MaxCTAtoms + 1] = {};
    RingListType through;
    // The atom sets of the listed rings: a ring lies in a listed one (RingInRingList) when its set
    // is a subset of that ring's.
    uint64_t listed[100];
    auto atomSet = [](const RingType& R) {
        uint64_t m = 0;
        for (int i = 1; i <= R.Count; ++i) m |= uint64_t{1} << R.Atoms[i];
        return m;
    };
    for (int a = 1; a <= FNAtoms; ++a) {
        if (done[a] || search.Find(a, through) == 0) continue;
        for (int r = 1; r <= through.Count; ++r) {
            const RingType& ring = through.Rings[r];
            const uint64_t m = atomSet(ring);
            if (List.Count >= 100 ||
                std::any_of(listed, listed + List.Count, [m](uint64_t l) { return (m & ~l) == 0; }))
                continue;
            listed[List.Count] = m;
            List.Rings[++List.Count] = ring;
            for (int i = 1; i <= ring.Count; ++i)
                if (GetNBonds(ring.Atoms[i]) <= 2) done[ring.Atoms[i]] = true;
        }
    }
    return List.Count;
}

int TCTab::CalcAttributes() {
    for (CTElem& e : FAtoms) e.Attrib = 0;
    RingListType list;
    const int n = FindSSSR(list);
    for (int r = 1; r <= list.Count; ++r) {
        const RingType& ring = list.Rings[r];
        const int m = ring.Count;
        const uint8_t code = m == 5 ? 0x24 : m == 6 ? 0x28 : 0x22;
        for (int i = 1; i <= m; ++i) {
            uint8_t& at = FAtoms[ring.Atoms[i]].Attrib;
            at |= (at & (atOddRing | atRing5 | atRing6 | atRing)) != 0 ? code | atMultiRing : code;
        }
    }
    for (int i = 1; i <= FNAtoms; ++i) {
        uint8_t& at = FAtoms[i].Attrib;
        if (at == 0) at = GetNBonds(i) == 1 ? atChain | atEnd : atChain;
        if (GetNBonds(i) > 2) at |= atBranch;
    }
    return n;
}

int TCTab::FindNextEndAtom(int First) const {
    for (int i = std::max(First, 1); i <= FNAtoms; ++i)
        if (GetNBonds(i) == 1) return i;
    return 0;
}

int TCTab::StripfromChains() {
    bool deleted = true;
    while (deleted) {
        deleted = false;
        for (int i = 1; i <= FNAtoms; ++i)
            if (GetNBonds(i) == 1) {
                DeleteAtom(i);
                deleted = true;
            }
    }
    if (FNAtoms == 1) {
        const uint32_t d = FAtoms[1].DrawAttr;
        ClearCTElem(FAtoms[1]);
        FAtoms[1].DrawAttr = d;
        FNAtoms = 0;
    }
    return FNAtoms;
}

bool TCTab::SumForContained(const TCTab* Other) const {
    if (Other == nullptr || FNAtoms < Other->FNAtoms) return false;
    std::vector<std::pair<int, int>> rows; // (element, balance), at most 30
    auto add = [&rows](int Z, int Delta) {
        for (auto& r : rows)
            if (r.first == Z) {
                r.second += Delta;
                return;
            }
        if (rows.size() < 30) rows.emplace_back(Z, Delta);
    };
    for (int i = 1; i <= FNAtoms; ++i) add(FAtoms[i].AtNum, 1);
    for (int i = 1; i <= Other->FNAtoms; ++i) add(Other->FAtoms[i].AtNum, -1);
    for (const auto& r : rows)
        if (r.second < 0) return false;
    return true;
}

} // namespace qyx
