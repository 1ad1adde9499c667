// TCTab substructure search and atom selection by template.
#include <algorithm>
#include <numeric>
#include <vector>

#include <qyx/QYX_cstruct.h>

namespace qyx {

namespace {

// The depth-first pairing of sub atoms (y) with molecule atoms (x) along a path.
struct TSubMatch {
    const TCTab& Mol;
    const TCTab& Sub;
    bool CompareBondTypes;
    // Matched[x] is set when x is paired and cleared only when that pairing fails, so after a
    // successful Match it marks the molecule atoms of the pairing that was found.
    TMatchFlags& Matched;
    TFixedArray<int, 1, MaxCTAtoms> PairOf{}; // molecule atom paired with a used sub atom, 0 = unused
    std::vector<int> PathMol;                 // molecule atoms on the current path

    // Returns the partners of a in bond slot order, leaving out Prev and any partner number
    // outside 1..GetNAtoms(); a Prev of 0 leaves none out.
    static std::vector<int> Further(const TCTab& T, int a, int Prev) {
        std::vector<int> f;
        for (int k = 1; k <= T.GetNBonds(a); ++k) {
            const int p = T.GetConnTo(a, k);
            if (p != Prev && p >= 1 && p <= T.GetNAtoms()) f.push_back(p);
        }
        return f;
    }

    bool Match(int PrevMol, int PrevSub, int x, int y) {
        // Pair test.
        if (Mol.GetAtNum(x) != Sub.GetAtNum(y)) return false;
        const uint8_t attr = Sub.GetAttrib(y);
        if (attr != 0 && (Mol.GetAttrib(x) & attr) != attr) return false;
        if (Sub.GetNBonds(y) > Mol.GetNBonds(x)) return false;
        if (CompareBondTypes && PrevSub != 0 && Sub.CheckConnect(PrevSub, y) != Mol.CheckConnect(PrevMol, x))
            return false;
        if (std::find(PathMol.begin(), PathMol.end(), x) != PathMol.end()) return false; // one atom, one pair
        // A later sub partner that is already paired closes a ring. Its molecule pair must be
        // bonded to x, and then the branch counts as matched without pairing y's other further
        // partners.
        bool closure = false;
        for (int q : Further(Sub, y, PrevSub)) {
            if (PairOf[q] == 0) continue;
            if (Mol.CheckConnect(x, PairOf[q]) == 0) return false;
            closure = true;
        }
        PairOf[y] = x;
        PathMol.push_back(x);
        Matched[x] = true;
        const std::vector<int> fs = Further(Sub, y, PrevSub);
        const std::vector<int> fm = Further(Mol, x, PrevMol);
        // A sub atom with no further partners ends the path. If y has more further partners than x
        // has, no assignment can exist.
        bool ok = fs.empty() || closure;
        if (!ok && fs.size() <= fm.size()) ok = TryAssignments(x, y, fs, fm);
        // PairOf and PathMol are undone either way, so only the current path's pairs are seen by
        // the ring-closure test and the one-pair check.
        PairOf[y] = 0;
        PathMol.pop_back();
        if (!ok) Matched[x] = false;
        return ok;
    }

    // Ordered choices of fs.size() distinct further partners of x, in odometer order starting after
    // the first choice and ending with it.
    bool TryAssignments(int x, int y, const std::vector<int>& fs, const std::vector<int>& fm) {
        const size_t k = fs.size();
        std::vector<size_t> pos(fm.size());
        std::iota(pos.begin(), pos.end(), 0);
        // next reverses the tail past k so that next_permutation moves to the next distinct choice
        // of the first k positions. Example, three partners and k = 1: pos goes 0,1,2 → 1,0,2 →
        // 2,0,1 → wraps to 0,1,2, so fm[1], fm[2] and fm[0] are tried in that order.
        auto next = [&] {
            std::reverse(pos.begin() + static_cast<long>(k), pos.end());
            return std::next_permutation(pos.begin(), pos.end());
        };
        bool more = true;
        do {
            more = next();
            // The snapshot is needed because pairs made for earlier fs entries stay marked when a
            // later entry fails.
            const TMatchFlags before = Matched;
            bool all = true;
            for (size_t i = 0; i < k && all; ++i) all = Match(x, y, fm[pos[i]], fs[i]);
            if (all) return true;
            Matched = before; // an abandoned choice leaves no marks
        } while (more);
        return false;
    }
};

} // namespace

bool TCTab::SearchSubStruc(const TCTab* Sub, TMatchFlags& Matched, bool CompareBondTypes) {
    for (bool& m : Matched) m = false;
    if (Sub == nullptr || Sub->FNAtoms == 0) return false;
    // Cheap rejections come first: every element of Sub must occur here at least as often, and Sub
    // may not have more rings by the bond-count formula.
    if (!SumForContained(Sub) || RingsInMolecule() < Sub->RingsInMolecule()) return false;
    // The anchor is Sub's first non-carbon atom, or its last atom when every atom before it is
    // carbon. For example, C, C, N gives atom 3, so only nitrogen atoms start a match. An
    // all-carbon Sub starts from atom 1 at every molecule atom.
    int anchor = 1;
    while (anchor < Sub->FNAtoms && Sub->FAtoms[anchor].AtNum == 6) ++anchor;
    const bool carbonAnchor = Sub->FAtoms[anchor].AtNum == 6;
    if (carbonAnchor) anchor = 1;
    for (int m = 1; m <= FNAtoms; ++m) {
        if (!carbonAnchor && FAtoms[m].AtNum != Sub->FAtoms[anchor].AtNum) continue;
        // Each start gets fresh flags and pairs, so a failed start leaves nothing behind.
        for (bool& f : Matched) f = false;
        TSubMatch s{*this, *Sub, CompareBondTypes, Matched, {}, {}};
        if (s.Match(0, 0, m, anchor)) return true;
    }
    for (bool& m : Matched) m = false;
    return false;
}

// Element and Partners filter by equality when positive, exclude when negative, and let every atom
// through when zero.
void TCTab::MatchAtomTemplate(int8_t Element, int8_t Partners, const uint8_t* Template,
                              AtListType& List) const {
    List.Count = 0;
    for (int& a : List.Atoms) a = 0;
    for (int i = 1; i <= FNAtoms; ++i) {
        const int z = FAtoms[i].AtNum, n = GetNBonds(i);
        if (Element > 0 && z != Element) continue;
        if (Element < 0 && z == -Element) continue;
        if (Partners > 0 && n != Partners) continue;
        if (Partners < 0 && n == -Partners) continue;
        // Every nonzero template entry needs its own bond slot of the same type. Taking the first
        // free slot is enough because slots match by equality alone. Example: template 2, 1
        // against types 1, 2, 1 takes slot 2, then slot 1.
        if (Template != nullptr) {
            bool usedSlot[MaxCTConn + 1] = {};
            bool agrees = true;
            for (int t = 0; t < MaxCTConn && agrees; ++t) {
                if (Template[t] == 0) continue;
                agrees = false;
                for (int k = 1; k <= n && !agrees; ++k)
                    if (!usedSlot[k] && FAtoms[i].TypConn[k] == Template[t]) agrees = usedSlot[k] = true;
            }
            if (!agrees) continue;
        }
        List.Atoms[++List.Count] = i;
    }
}

} // namespace qyx
