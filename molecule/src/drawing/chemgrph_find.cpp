// TChemGraph: pointer tracking, the ring and chain nearest to a point, and the layout search.
#include <qyx/QYX_ChemGrph.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <qyx/QYX_math1.h>
#include <qyx/QYX_univconst.h>
#include <qyx/platform/Random.h>

namespace qyx {

void TChemGraph::MoveOverStruct(int ClosestAtom, double Dist, TShiftState Shift, double X, double Y) {
    if (OnMoveOverStruct) OnMoveOverStruct(this, ClosestAtom, Dist, Shift, X, Y);
}

void TChemGraph::WMMouseMove(TWMMouse& Message) {
    TGraphicControl::WMMouseMove(Message);
    const TShiftState shift = KeysToShiftState(Message.Keys);
    // A drawing of scale 0 or less (a control too small to fit into) maps no pixel to the structure:
    // no atom is reported.
    if (!(FScale > 0) || !std::isfinite(FScale)) {
        MoveOverStruct(0, static_cast<double>(uc_MaxDouble), shift, 0.0, 0.0);
        return;
    }
    const double x = (Message.XPos - FOffX) / FScale, y = (Message.YPos - FOffY) / FScale;
    int atom = 0;
    double dist = 0;
    FStructure->FindClosestAtom(x, y, 0.0, atom, dist);
    MoveOverStruct(atom, dist, shift, x, y);
}

void TChemGraph::FindRingNextToCursor(float X, float Y, RingType& Ring) {
    TCTab& t = *FStructure;
    std::array<double, 6> dist;
    std::array<int, 6> atoms{};
    dist.fill(2000000000.0);
    for (int a = 1; a <= t.GetNAtoms(); ++a) {
        const double dx = t.GetCoords(a, 1) - X, dy = t.GetCoords(a, 2) - Y;
        const int at = SortIntoArray(dist, dx * dx + dy * dy, true, true);
        if (at >= 0) InsertIntoArray(std::span<int>(atoms), a, at);
    }
    Ring = RingType{};
    if (atoms[0] == 0) return;
    RingListType list;
    if (t.FindShortestRings(static_cast<uint16_t>(atoms[0]), list) <= 1) {
        if (list.Count > 0) Ring = list.Rings[1];
        return;
    }
    // The rings through the six nearest atoms, each once; the list holds at most 100 and further
    // rings are not considered.
    RingListType all;
    for (int a : atoms) {
        if (a == 0) continue;
        t.FindShortestRings(static_cast<uint16_t>(a), list);
        for (int r = 1; r <= list.Count && all.Count < 100; ++r)
            if (!RingInRingList(list.Rings[r], all)) all.Rings[++all.Count] = list.Rings[r];
    }
    double best = 2000000000.0;
    for (int r = 1; r <= all.Count; ++r) {
        double s = 0;
        for (int i = 1; i <= all.Rings[r].Count; ++i) {
            const int a = all.Rings[r].Atoms[i];
            s += std::fabs(t.GetCoords(a, 1) - X) + std::fabs(t.GetCoords(a, 2) - Y);
        }
        if (s < best) {
            best = s;
            Ring = all.Rings[r];
        }
    }
}

int TChemGraph::FindChainNexttoCursor(float X, float Y, AtListType& List) const {
    const TCTab& t = *FStructure;
    const int n = t.GetNAtoms();
    List = AtListType{};
    int c = 0;
    double best = static_cast<double>(uc_MaxDouble);
    for (int a = 1; a <= n; ++a) {
        if (t.GetNBonds(a) > 2) continue;
        const double dx = t.GetCoords(a, 1) - X, dy = t.GetCoords(a, 2) - Y;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            c = a;
        }
    }
    if (c == 0) {
        List.Count = 1;
        List.Atoms[1] = 0;
        return 1;
    }
    // Walks along atoms with exactly two partners. A walk also stops at an atom it has recorded
    // already, so a ring of such atoms (which has no end) is walked once around.
    std::array<bool, MaxCTAtoms + 1> seen{};
    std::array<int, 2 * MaxCTAtoms + 2> pos{}; // room on both sides of c
    const int mid = MaxCTAtoms + 1;
    seen[c] = true;
    pos[mid] = c;
    auto walk = [&](int e, int from, int step, int at) {
        while (e >= 1 && e <= n && !seen[e]) {
            seen[e] = true;
            pos[at] = e;
            at += step;
            if (t.GetNBonds(e) != 2) break;
            const int p1 = t.GetConnTo(e, 1), p2 = t.GetConnTo(e, 2);
            const int next = from == p1 ? p2 : p1;
            from = e;
            e = next;
        }
        return at;
    };
    const int low = walk(t.GetConnTo(c, 1), c, -1, mid - 1) + 1;
    const int high = walk(t.GetConnTo(c, 2), c, +1, mid + 1) - 1;
    for (int i = low; i <= high; ++i) List.Atoms[++List.Count] = pos[i];
    const int end1 = List.Atoms[1], end2 = List.Atoms[List.Count];
    if (t.GetCoords(end2, 1) < t.GetCoords(end1, 1))
        std::reverse(&List.Atoms[1], &List.Atoms[1] + List.Count);
    return List.Count;
}

double TChemGraph::LayoutScore(int L) const {
    const TCTab& t = *FStructure;
    const int n = t.GetNAtoms();
    auto d = [&](int i, int j) {
        const double dx = t.GetCoords(i, 1) - t.GetCoords(j, 1), dy = t.GetCoords(i, 2) - t.GetCoords(j, 2),
                     dz = t.GetCoords(i, 3) - t.GetCoords(j, 3);
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    const double diag = 1.732 * L;
    double f = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            const double dij = d(i, j);
            if (t.CheckConnect(i, j) == 0) {
                f += dij;
                continue;
            }
            f -= 0.5 * (dij - L) * (dij - L);
            for (int k = 1; k <= MaxCTConn; ++k) {
                const int p = t.GetConnTo(i, k);
                if (p != 0 && p != j && p <= n) f -= 0.5 * (d(j, p) - diag) * (d(j, p) - diag);
                const int q = t.GetConnTo(j, k);
                if (q != 0 && q != i && q <= n) f -= 0.5 * (d(i, q) - diag) * (d(i, q) - diag);
            }
        }
    return f;
}

void TChemGraph::OptimizeMolShape(int L) {
    TCTab& t = *FStructure;
    const int n = t.GetNAtoms();
    // A bond length of 0 or less has no layout to search for; huge ones are held where twice the
    // length still fits an integer.
    if (n == 0 || L <= 0) return;
    L = std::min(L, 1 << 24);
    TCTab backup(nullptr);
    backup.CopyFrom(&t);
    double best = LayoutScore(L);
    auto move = [&](int i) {
        const int a = Random(n) + 1;
        const double factor = (110.0 - i) / 100.0;
        const double dx = (Random(2 * L) - L) * factor, dy = (Random(2 * L) - L) * factor;
        t.SetCoords(a, 1, static_cast<float>(t.GetCoords(a, 1) + dx));
        t.SetCoords(a, 2, static_cast<float>(t.GetCoords(a, 2) + dy));
    };
    for (int i = 1; i <= 100 * n; ++i) {
        move(i);
        if (i % 2 == 0) move(i);
        const double f = LayoutScore(L);
        if (f < best) {
            t.CopyFrom(&backup);
        } else {
            best = f;
            backup.CopyFrom(&t);
        }
    }
}

} // namespace qyx
