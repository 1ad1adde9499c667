// TCTab queries: hydrogen counts, formula and weight, geometry and comparison.
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include <qyx/QYX_CData.h>
#include <qyx/QYX_cstruct.h>
#include <qyx/QYX_univconst.h>
#include <qyx/platform/CodePage.h>

namespace qyx {

namespace {

// Valence toward hydrogen by atomic number; 0 for elements not listed.
constexpr std::array<uint8_t, 256> HValence = [] {
    // Value-initialised, so every element not set below reads 0; carbon (6) gets 4 and bromine
    // (35) gets 1.
    std::array<uint8_t, 256> v{};
    v[1] = 1;
    v[5] = 3;
    v[6] = 4;
    v[7] = 3;
    v[8] = 2;
    v[9] = 1;
    v[14] = 4;
    v[15] = 3;
    v[16] = 2;
    v[17] = 1;
    v[32] = 4;
    v[35] = 1;
    v[53] = 1;
    return v;
}();

// One line of the formula being built: atomic number, the atom's AtWeight used as mass number, and
// how many atoms share that pair.
struct TWorkEntry {
    int AtNum, Mass, Count;
};

// Bit i set when atom i (Atoms[i - 1]) is a hydrogen; numbers from 64 on are never atoms.
uint64_t HydrogenMask(const CTElem* Atoms, int N) {
    uint64_t m = 0;
    // Bit 0 stays clear because atom numbers start at 1; atoms H, C, H give the mask 0b1010, which
    // HydrogensOf tests with the partner number as shift.
    for (int i = 1; i <= N; ++i) m |= uint64_t(Atoms[i - 1].AtNum == 1) << i;
    return m;
}

// Hydrogens of atom E (not itself a hydrogen), with HAtoms from HydrogenMask. All ten slots are
// visited without branches; an empty slot adds nothing, a partner after an empty slot still counts.
inline int HydrogensOf(const TCTab& T, const CTElem& E, uint64_t HAtoms) {
    // h counts hydrogen partners, s sums bond orders with an aromatic bond as 1, r records whether
    // any bond is aromatic and triple whether any bond is triple.
    int h = 0, s = 0, r = 0, triple = 0;
    for (int k = 1; k <= MaxCTConn; ++k) {
        const unsigned p = E.ConnTo[k];
        // The type in an empty slot is ignored, so a leftover type does not enter the bond sum.
        const int t = p != 0 ? E.TypConn[k] : 0;
        // Partner 0 tests bit 0, which is never set; masking with 63 keeps the shift in range and
        // p < 64 discards larger partner numbers.
        h += int((HAtoms >> (p & 63)) & 1) & int(p < 64);
        s += t == 4 ? 1 : t;
        r |= t == 4;
        triple |= t == 3;
    }
    const int v = HValence[E.AtNum];
    // The result includes explicit hydrogens: a carbon with one single bond to a hydrogen has s =
    // 1, h = 1 and gets 4 − 1 + 1 = 4; an aromatic carbon with two aromatic bonds has s + r = 3
    // and gets 1 plus its charge; an oxygen with one single bond and charge −1 gets 2 − 1 − 1 = 0.
    if (v > s + r) return v - s - r + h + E.Charge;
    // Reached only when the bonds fill the valence; a nitrogen triple-bonded to a carbon that has
    // no other partner returns −1, which lowers the sum in VisitHeavyAtoms by one.
    if (E.AtNum == 7 && triple)
        for (int k = 1; k <= MaxCTConn; ++k) {
            const int p = E.ConnTo[k];
            if (p != 0 && E.TypConn[k] == 3 && T.GetAtNum(p) == 6 && T.GetNBonds(p) == 1) return -1;
        }
    // Phosphorus, valence 3 in the table, with a bond sum of 4 gets one hydrogen above its
    // explicit ones.
    if (E.AtNum == 15 && s == 4) return h + 1;
    // Elements with table valence 0 always end here and report only their hydrogen partners.
    return h;
}

// Calls Visit for every atom of Atoms[0..N-1] that is not a hydrogen and returns the sum of their
// missing hydrogens: one pass serves the count, the formula and the weight.
template <class TVisit> int VisitHeavyAtoms(const TCTab& T, const CTElem* Atoms, int N, TVisit Visit) {
    // The mask is built once per pass, not once per atom.
    const uint64_t hAtoms = HydrogenMask(Atoms, N);
    int h = 0;
    for (int i = 0; i < N; ++i) {
        const CTElem& e = Atoms[i];
        // Hydrogens enter only through the h of a heavy partner, so a hydrogen bonded only to
        // hydrogens counts nowhere.
        if (e.AtNum == 1) continue;
        h += HydrogensOf(T, e, hAtoms);
        Visit(e);
    }
    return h;
}

} // namespace

int TCTab::NrHAtoms(int a) const {
    // A hydrogen, or an index that Valid rejects, gives 0.
    if (!Valid(a) || FAtoms[a].AtNum == 1) return 0;
    return HydrogensOf(*this, FAtoms[a], HydrogenMask(FAtoms.begin(), FNAtoms));
}

int TCTab::CalcMissingH() const {
    // An empty visitor: only the summed hydrogens are wanted.
    return VisitHeavyAtoms(*this, FAtoms.begin(), FNAtoms, [](const CTElem&) {});
}

// Entries go to F from index 1 in a fixed order; on overflow the call returns false and F is left
// as it was, since the result is built in a copy.
bool TCTab::CalcMolecularFormula(TFormulaRec& F) const {
    // Entries gathered by (element, mass number) in fixed storage: at most MaxFormulaEntries fit.
    std::array<TWorkEntry, MaxFormulaEntries> work;
    size_t n = 0;
    bool full = false;
    const int h = VisitHeavyAtoms(*this, FAtoms.begin(), FNAtoms, [&](const CTElem& e) {
        // A linear search over the entries so far; atoms of one element with different AtWeight
        // get separate entries, so two carbons of 12 and one of 13 give (6, 12, 2) and (6, 13, 1).
        for (size_t w = 0; w < n; ++w)
            if (work[w].AtNum == e.AtNum && work[w].Mass == e.AtWeight) {
                ++work[w].Count;
                return;
            }
        // Once full, further new pairs are dropped, but the flag makes the whole call fail.
        if (n == work.size())
            full = true;
        else
            work[n++] = {e.AtNum, e.AtWeight, 1};
    });
    // The summed hydrogens form one entry of element 1, mass 1, added after the heavy atoms and
    // only when positive; this entry also takes a place in the fixed storage.
    if (h > 0 && !full) {
        if (n == work.size())
            full = true;
        else
            work[n++] = {1, 1, h};
    }
    if (full) return false;
    // Carbon, hydrogen, then these elements in this order; all others follow in order of first
    // appearance, so entries O, C, Na, H come out as C, H, O, Na.
    static constexpr int Order[] = {6, 1, 7, 8, 16, 15, 9, 17, 35, 53};
    std::array<bool, MaxFormulaEntries> taken{};
    // Starting from a copy keeps F's other fields; NumAtoms then counts the entries written.
    TFormulaRec out = F;
    out.NumAtoms = 0;
    auto emit = [&](size_t w) {
        ++out.NumAtoms;
        out.AtNum[out.NumAtoms] = static_cast<uint8_t>(work[w].AtNum);
        out.AtWgt[out.NumAtoms] = static_cast<uint8_t>(work[w].Mass);
        out.AtCnt[out.NumAtoms] = static_cast<uint8_t>(work[w].Count);
        taken[w] = true;
    };
    // taken marks what the ordered pass emitted so the second pass adds only the rest; an element
    // with several mass numbers keeps their first-seen order.
    for (int z : Order)
        for (size_t w = 0; w < n; ++w)
            if (work[w].AtNum == z) emit(w);
    for (size_t w = 0; w < n; ++w)
        if (!taken[w]) emit(w);
    F = out;
    return true;
}

double TCTab::CalcChemMolWeight() const {
    // Atoms counted by element in one pass with the missing hydrogens; each element's weight is
    // then taken once, as count times atomic weight.
    std::array<uint8_t, 256> count{};
    std::array<uint8_t, MaxCTAtoms> elements;
    int nElements = 0;
    const int h = VisitHeavyAtoms(*this, FAtoms.begin(), FNAtoms, [&](const CTElem& e) {
        // The test is true only on an element's first atom, so elements lists each atomic number
        // once, in order of first appearance.
        if (count[e.AtNum]++ == 0) elements[nElements++] = e.AtNum;
    });
    // Each missing hydrogen weighs ChemAtWeight(1), and a negative sum lowers the weight; AtWeight
    // plays no part here, unlike in the formula. One carbon with four missing hydrogens gives 4 ×
    // ChemAtWeight(1) + ChemAtWeight(6).
    double sum = h * ChemAtWeight(1);
    for (int k = 0; k < nElements; ++k) sum += count[elements[k]] * ChemAtWeight(elements[k]);
    return sum;
}

// ---- Geometry --------------------------------------------------------------------------------------

bool TCTab::GetCoordsPresent() const {
    // Coordinates count as present when any atom has a non-zero axis; an empty table, or all atoms
    // at the origin, gives false.
    for (int i = 1; i <= FNAtoms; ++i)
        for (int ax = 1; ax <= 3; ++ax)
            if (FAtoms[i].Coords[ax] != 0.0f) return true;
    return false;
}

void TCTab::SetCoordsPresent(bool Value) {
    // true changes nothing and raises no change event; false puts every atom at the origin, after
    // which GetCoordsPresent reports false.
    if (Value) return;
    for (int i = 1; i <= FNAtoms; ++i) FAtoms[i].Coords = {};
    Changed();
}

// Unweighted mean of all atom positions; an empty table returns the origin instead of dividing by
// zero.
void TCTab::CalcMolCenter(double& X, double& Y, double& Z) const {
    X = Y = Z = 0.0;
    if (FNAtoms == 0) return;
    for (int i = 1; i <= FNAtoms; ++i) {
        X += FAtoms[i].Coords[1];
        Y += FAtoms[i].Coords[2];
        Z += FAtoms[i].Coords[3];
    }
    X /= FNAtoms;
    Y /= FNAtoms;
    Z /= FNAtoms;
}

// Uses x and y only; the mean bond length is returned and the extents and mean position are out
// values. With zero or one atom, a fixed frame of 1 to 10000 by 1 to 7000 and its centre are
// returned with length 0.
double TCTab::CalcMolExtents(double& MinX, double& MinY, double& MaxX, double& MaxY, double& MeanX,
                             double& MeanY) const {
    if (FNAtoms <= 1) {
        MinX = 1.0;
        MaxX = 10000.0;
        MinY = 1.0;
        MaxY = 7000.0;
        MeanX = 5000.0;
        MeanY = 3500.0;
        return 0.0;
    }
    // These starting values act as limits: atoms all at x = 12000 leave MinX at 10000, and atoms
    // all at negative x leave MaxX at 0.
    MinX = 10000.0;
    MinY = 7000.0;
    MaxX = 0.0;
    MaxY = 0.0;
    MeanX = MeanY = 0.0;
    double length = 0.0;
    int bonds = 0;
    for (int i = 1; i <= FNAtoms; ++i) {
        const double x = FAtoms[i].Coords[1], y = FAtoms[i].Coords[2];
        MinX = std::min(MinX, x);
        MinY = std::min(MinY, y);
        MaxX = std::max(MaxX, x);
        MaxY = std::max(MaxY, y);
        MeanX += x;
        MeanY += y;
        const int n = GetNBonds(i);
        // Reads slots 1 to GetNBonds(i), so lists must be packed from slot 1; every bond is met
        // from both ends and counted twice in both length and bonds, which leaves the mean
        // unchanged.
        for (int k = 1; k <= n; ++k) {
            const int p = FAtoms[i].ConnTo[k];
            const double dx = x - GetCoords(p, 1), dy = y - GetCoords(p, 2);
            length += std::sqrt(dx * dx + dy * dy);
            ++bonds;
        }
    }
    MeanX /= FNAtoms;
    MeanY /= FNAtoms;
    // Zero when no atom has a partner.
    return bonds > 0 ? length / bonds : 0.0;
}

// Full 3D distance; the strict comparison keeps the lower atom number on ties, and an empty table
// leaves a = 0 with Distance at uc_MaxDouble.
void TCTab::FindClosestAtom(double X, double Y, double Z, int& a, double& Distance) const {
    Distance = static_cast<double>(uc_MaxDouble);
    a = 0;
    for (int i = 1; i <= FNAtoms; ++i) {
        const double dx = X - FAtoms[i].Coords[1], dy = Y - FAtoms[i].Coords[2], dz = Z - FAtoms[i].Coords[3];
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d < Distance) {
            Distance = d;
            a = i;
        }
    }
}

int TCTab::FindAtomInBox(double X, double Y, double Z, double DX, double DY, double DZ) const {
    // Scans from the highest atom number down, so the highest-numbered matching atom wins; bounds
    // are inclusive, and −1 means no atom lies in the box.
    for (int i = FNAtoms; i >= 1; --i)
        if (std::fabs(FAtoms[i].Coords[1] - X) <= DX && std::fabs(FAtoms[i].Coords[2] - Y) <= DY &&
            std::fabs(FAtoms[i].Coords[3] - Z) <= DZ)
            return i;
    return -1;
}

// ---- Comparison ------------------------------------------------------------------------------------

uint16_t TCTab::CompareWith(const TCTab* Other) const {
    // Each differing property sets its own bit, so 0 means equal and null gives 0xFFFF; tables
    // that differ only in name and in one atom's x give 0x202.
    if (Other == nullptr) return 0xFFFF;
    uint16_t r = 0;
    if (FNAtoms != Other->FNAtoms) r |= 0x1;
    if (!AnsiSameText(FStrucName, Other->FStrucName)) r |= 0x2;
    if (FCoordUnit != Other->FCoordUnit) r |= 0x4;
    if (FCASNr != Other->FCASNr) r |= 0x8;
    // Numbers up to MaxCTAtoms are compared through GetAtomEntries, which gives a cleared record
    // where Valid fails; DrawAttr is not compared.
    for (int i = 1; i <= MaxCTAtoms; ++i) {
        const CTElem a = GetAtomEntries(i), b = Other->GetAtomEntries(i);
        if (a.AtNum != b.AtNum) r |= 0x10;
        if (a.AtWeight != b.AtWeight) r |= 0x20;
        if (a.AtFlag != b.AtFlag) r |= 0x40;
        if (a.Attrib != b.Attrib) r |= 0x80;
        if (a.Charge != b.Charge) r |= 0x100;
        if (a.Coords[1] != b.Coords[1]) r |= 0x200;
        if (a.Coords[2] != b.Coords[2]) r |= 0x400;
        if (a.Coords[3] != b.Coords[3]) r |= 0x800;
        for (int k = 1; k <= MaxCTConn; ++k) {
            if (a.ConnTo[k] != b.ConnTo[k]) r |= 0x1000;
            if (a.TypConn[k] != b.TypConn[k]) r |= 0x2000;
        }
    }
    return r;
}

} // namespace qyx
