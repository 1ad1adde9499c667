// TCTab ring perception, structural attributes, chain stripping and element containment.
#include <algorithm>
#include <cstdint>
#include <iterator>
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
// ends after at most 200 rings, each found with at most L breadth-first searches.
class TShortestRings {
public:
    TShortestRings(const TFixedArray<CTElem, 1, MaxCTAtoms>& Atoms, int NAtoms) : FN(NAtoms) {
        for (int a = 1; a <= NAtoms; ++a) {
            uint64_t seen = 0;
            for (int k = 1; k <= MaxCTConn; ++k) {
                const int p = Atoms[a].ConnTo[k];
                if (p == 0) break;
                if (p > NAtoms || p == a || (seen >> p & 1u) != 0) continue;
                seen |= uint64_t{1} << p;
                FAdj[a][FDeg[a]++] = static_cast<uint8_t>(p);
                FRev[p][FRevDeg[p]++] = static_cast<uint8_t>(a);
            }
        }
    }

    int Find(int Start, RingListType& List) {
        List.Count = 0;
        FStart = Start;
        FList = &List;
        FMasks.clear();
        FCloses = 0;
        for (int i = 0; i < FRevDeg[Start]; ++i) FCloses |= uint64_t{1} << FRev[Start][i];
        // The smallest length: a partner a2 of s, then a shortest path from a2 to an atom other
        // than a2 that lists s, avoiding s.
        FLength = 0;
        for (int i = 0; i < FDeg[Start]; ++i) {
            const int d = DistanceToClosing(FAdj[Start][i]);
            if (d >= 0 && (FLength == 0 || d + 2 < FLength)) FLength = d + 2;
        }
        if (FLength == 0) return 0;
        FPath.assign(1, Start);
        FOnPath = (uint64_t{1} << Start);
        Walk();
        return List.Count;
    }

private:
    // Edges from First to the nearest atom other than First that lists the start atom, on paths
    // avoiding the start atom; -1 when there is none.
    int DistanceToClosing(int First) const {
        int dist[MaxCTAtoms + 1];
        std::fill(std::begin(dist), std::end(dist), -1);
        int queue[MaxCTAtoms], head = 0, tail = 0;
        dist[First] = 0;
        queue[tail++] = First;
        while (head < tail) {
            const int a = queue[head++];
            if (a != First && (FCloses >> a & 1u) != 0) return dist[a];
            for (int i = 0; i < FDeg[a]; ++i) {
                const int p = FAdj[a][i];
                if (p == FStart || dist[p] >= 0) continue;
                dist[p] = dist[a] + 1;
                queue[tail++] = p;
            }
        }
        return -1;
    }

    // For every atom off the path: edges of the shortest path from it to an atom that lists the
    // start atom, through atoms off the path (-1 when there is none).
    void DistancesToClosing(int* Dist) const {
        std::fill(Dist, Dist + MaxCTAtoms + 1, -1);
        int queue[MaxCTAtoms], head = 0, tail = 0;
        for (int a = 1; a <= FN; ++a)
            if ((FCloses >> a & 1u) != 0 && (FOnPath >> a & 1u) == 0) {
                Dist[a] = 0;
                queue[tail++] = a;
            }
        while (head < tail) {
            const int a = queue[head++];
            for (int i = 0; i < FRevDeg[a]; ++i) {
                const int p = FRev[a][i];
                if ((FOnPath >> p & 1u) != 0 || Dist[p] >= 0) continue;
                Dist[p] = Dist[a] + 1;
                queue[tail++] = p;
            }
        }
    }

    // Extends the path by every partner of its last atom that lies on a ring of FLength atoms
    // through the path, in slot order; returns false once the list is full.
    bool Walk() {
        const int d = static_cast<int>(FPath.size());
        const int cur = FPath.back();
        if (d == FLength) return Record();
        int dist[MaxCTAtoms + 1];
        if (d > 1) DistancesToClosing(dist);
        for (int i = 0; i < FDeg[cur]; ++i) {
            const int p = FAdj[cur][i];
            if ((FOnPath >> p & 1u) != 0) continue;
            // The second atom needs a closing atom other than itself (no ring of two atoms).
            const int need = FLength - d - 1;
            if (d == 1 ? DistanceToClosing(p) != need : dist[p] != need) continue;
            FPath.push_back(p);
            FOnPath |= uint64_t{1} << p;
            const bool more = Walk();
            FOnPath &= ~(uint64_t{1} << p);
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
        for (size_t i = 0; i < FPath.size(); ++i) r.Atoms[static_cast<int>(i) + 1] = static_cast<uint8_t>(FPath[i]);
        return FList->Count < 100;
    }

    int FN;
    uint8_t FAdj[MaxCTAtoms + 1][MaxCTConn] = {};
    int FDeg[MaxCTAtoms + 1] = {};
    uint8_t FRev[MaxCTAtoms + 1][MaxCTAtoms] = {};
    int FRevDeg[MaxCTAtoms + 1] = {};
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
    for (int a = 1; a <= FNAtoms; ++a) {
        if (done[a] || search.Find(a, through) == 0) continue;
        for (int r = 1; r <= through.Count; ++r) {
            const RingType& ring = through.Rings[r];
            if (RingInRingList(ring, List) || List.Count >= 100) continue;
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
