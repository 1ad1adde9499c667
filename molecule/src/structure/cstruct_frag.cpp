// TCTab fragment codes and the counts of functional groups and bond classes.
#include <span>

#include <qyx/QYX_cstruct.h>
#include <qyx/QYX_math1.h>

namespace qyx {

namespace {

// Fragment element code of an atomic number; 0 for elements without one.
int FragElemCode(int Z) {
    // Codes 1 to 14 index the texts of FragElemText; 15 is never produced here.
    switch (Z) {
    case 1: return 1;
    case 5: return 2;
    case 6: return 3;
    case 7: return 4;
    case 8: return 5;
    case 9: return 6;
    case 14: return 7;
    case 15: return 8;
    case 16: return 9;
    case 17: return 10;
    case 33: return 11;
    case 35: return 12;
    case 50: return 13;
    case 53: return 14;
    default: return 0;
    }
}

const char* FragElemText(int Code) {
    static const char* const Texts[16] = {"",  "H", "B",  "C",  "N",  "O",  "F", "Si",
                                          "P", "S", "Cl", "As", "Br", "Sn", "I", "RR"};
    // Masking keeps the index within the 16 texts; code 0 gives an empty text.
    return Texts[Code & 15];
}

} // namespace

std::string FragmentStr(int Code) {
    // The low 4 bits hold the atom's element code, then up to four 6-bit groups each hold a 2-bit
    // bond type and a 4-bit partner code. 339 = 3 + 21 × 16 decodes as C, then bond 1 and O (21 =
    // 1 + 4 × 5), giving C1O.
    if (Code < 0) return "ERROR";
    // Bond bits 0 print as 4, since an aromatic type 4 keeps only its low two bits; decoding stops
    // once no bits remain.
    static const char* const BondChar[4] = {"4", "1", "2", "3"};
    std::string s = FragElemText(Code & 15);
    unsigned rest = static_cast<unsigned>(Code) >> 4;
    for (int k = 0; k < 4 && rest != 0; ++k) {
        s += BondChar[rest & 3];
        s += FragElemText((rest >> 2) & 15);
        rest >>= 6;
    }
    return s;
}

int TCTab::FragmentCode(int a, int& Second) const {
    // Second sums each partner's other partners and is filled even when the call then returns −1
    // or −2; −1 means the atom or a partner has no element code.
    Second = 0;
    const int own = FragElemCode(GetAtNum(a));
    if (own == 0) return -1;
    const int n = GetNBonds(a);
    int items[MaxCTConn] = {};
    bool uncoded = false;
    for (int j = 1; j <= n; ++j) {
        const int p = FAtoms[a].ConnTo[j];
        Second += GetNBonds(p) - 1;
        const int pc = FragElemCode(GetAtNum(p));
        if (pc == 0) uncoded = true;
        // Item = low two bits of the bond type + 4 × partner code: a single bond to oxygen gives 1
        // + 20 = 21, an aromatic bond to carbon gives 0 + 12 = 12.
        items[j - 1] = (FAtoms[a].TypConn[j] & 3) + 4 * pc;
    }
    if (uncoded) return -1;
    SortArray(std::span<int>(items, 8), 7, false);
    // Checked after the loop, so Second covers every partner even when more than four partners
    // give −2.
    if (n > 4) return -2;
    int code = own;
    // Item k starts at bit 6k − 2, that is bits 4, 10, 16 and 22, above the 4-bit element code.
    for (int k = 1; k <= n; ++k) code += items[k - 1] << (6 * k - 2);
    return code;
}

bool TCTab::HasDoubleO(int a) const {
    // Reads slots 1 to GetNBonds(a); an invalid a has no bonds and gives false.
    const int n = GetNBonds(a);
    for (int k = 1; k <= n; ++k)
        if (FAtoms[a].TypConn[k] == 2 && GetAtNum(FAtoms[a].ConnTo[k]) == 8) return true;
    return false;
}

int TCTab::FragmentCount(FrgType Kind) const {
    auto Z = [this](int p) { return static_cast<int>(GetAtNum(p)); };
    auto HasAro = [this](int p) {
        for (int k = 1; k <= GetNBonds(p); ++k)
            if (FAtoms[p].TypConn[k] == 4) return true;
        return false;
    };
    // An amine partner: not a nitrogen and not a carbon with =O.
    auto AminePartner = [&](int p) { return Z(p) != 7 && !(Z(p) == 6 && HasDoubleO(p)); };
    // A terminal nitrogen as NNH2 wants it: one partner whose first bond type is below 3.
    auto TerminalN = [&](int p) { return Z(p) == 7 && GetNBonds(p) == 1 && FAtoms[p].TypConn[1] < 3; };

    int count = 0;
    // Bond kinds: BondOf gives the bond type sought, and the three C–C kinds also need carbon at
    // both ends. Each bond is met from both atoms, so ethene's C=C counts 2 and returns 1.
    if (Kind <= NAroBnd) {
        static constexpr int BondOf[7] = {1, 1, 2, 2, 3, 3, 4};
        const bool ccOnly = Kind == NCCSgl || Kind == NCCDbl || Kind == NCCTrpl;
        for (int i = 1; i <= FNAtoms; ++i)
            for (int k = 1; k <= GetNBonds(i); ++k)
                if (FAtoms[i].TypConn[k] == BondOf[Kind] &&
                    (!ccOnly || (Z(i) == 6 && Z(FAtoms[i].ConnTo[k]) == 6)))
                    ++count;
        return count / 2;
    }
    for (int i = 1; i <= FNAtoms; ++i) {
        const CTElem& e = FAtoms[i];
        const int z = e.AtNum;
        const int n = GetNBonds(i);
        // Partners of slots 1-3 by kind.
        int dblO = 0, sglO1 = 0, sglOn = 0, sglN = 0;
        // These tallies see only slots 1 to 3.
        for (int k = 1; k <= std::min(n, 3); ++k) {
            const int p = e.ConnTo[k], t = e.TypConn[k];
            if (Z(p) == 8 && t == 2) ++dblO;
            // A single-bonded oxygen with one partner counts as sglO1, one with more partners as
            // sglOn.
            if (Z(p) == 8 && t == 1) (GetNBonds(p) == 1 ? sglO1 : sglOn)++;
            if (Z(p) == 7 && t == 1) ++sglN;
        }
        // With no partners, allSingle and amine stay true.
        bool allSingle = true, amine = true, halide = false;
        for (int k = 1; k <= n; ++k) {
            allSingle = allSingle && e.TypConn[k] == 1;
            amine = amine && AminePartner(e.ConnTo[k]);
            const int pz = Z(e.ConnTo[k]);
            halide = halide || pz == 17 || pz == 35 || pz == 53;
        }
        switch (Kind) {
        case NBranch: count += n > 2; break;
        // XCnt counts only chlorine and bromine atoms.
        case XCnt: count += z == 17 || z == 35; break;
        case COOH: count += z == 6 && n == 3 && dblO > 0 && sglO1 > 0; break;
        case COO: count += z == 6 && n == 3 && dblO > 0 && sglOn > 0; break;
        case NO2:
            // A nitrogen with three partners and either two double-bonded oxygens among slots 1 to
            // 3, or one double- and one single-bonded oxygen with charge +1.
            count += z == 7 && n == 3 && (dblO >= 2 || (dblO == 1 && sglO1 + sglOn > 0 && e.Charge == 1));
            break;
        case AnyCO: count += z == 6 && n < 4 && HasDoubleO(i); break;
        // For AroCl and AroBr only the partner in slot 1 is tested for an aromatic bond.
        case AroCl: count += z == 17 && n > 0 && HasAro(e.ConnTo[1]); break;
        case AroBr: count += z == 35 && n > 0 && HasAro(e.ConnTo[1]); break;
        case AnyOH: count += z == 8 && n == 1 && e.TypConn[1] == 1; break;
        case PhOH:
            count += z == 8 && n == 1 && e.TypConn[1] == 1 && Z(e.ConnTo[1]) == 6 && HasAro(e.ConnTo[1]);
            break;
        // The amine kinds differ only by partner count 1, 2 or 3; no partner may be a nitrogen or
        // a carbon with =O.
        case NH2: count += z == 7 && n == 1 && allSingle && amine; break;
        case NHR: count += z == 7 && n == 2 && allSingle && amine; break;
        case NR2: count += z == 7 && n == 3 && allSingle && amine; break;
        case NCON: count += z == 6 && n == 3 && dblO == 1 && sglN == 2; break;
        case CN:
            count +=
                z == 6 && n == 2 &&
                ((Z(e.ConnTo[1]) == 7 && e.TypConn[1] == 3) || (Z(e.ConnTo[2]) == 7 && e.TypConn[2] == 3));
            break;
        case CONR2: count += z == 6 && n == 3 && dblO == 1 && sglN == 1; break;
        case CHO:
            // A carbon whose slots 1 and 2 both hold double bonds is excluded even with =O.
            count += z == 6 && n < 3 && !(e.TypConn[1] == 2 && e.TypConn[2] == 2) && HasDoubleO(i);
            break;
        // halide covers chlorine, bromine and iodine partners in any slot.
        case COX: count += z == 6 && n < 4 && HasDoubleO(i) && halide; break;
        case AnySO: count += z == 16 && n < 4 && HasDoubleO(i); break;
        case OCH3:
            // An oxygen with two partners, one of them a carbon with no other partner.
            count += z == 8 && n == 2 &&
                     ((Z(e.ConnTo[1]) == 6 && GetNBonds(e.ConnTo[1]) == 1) ||
                      (Z(e.ConnTo[2]) == 6 && GetNBonds(e.ConnTo[2]) == 1));
            break;
        case NO: count += z == 7 && n == 2 && HasDoubleO(i); break;
        case NNH2:
            // Each direction is tried, so one nitrogen adds 2 when both its partners are terminal
            // nitrogens.
            if (z == 7 && n == 2) {
                count += e.TypConn[1] == 1 && TerminalN(e.ConnTo[2]);
                count += e.TypConn[2] == 1 && TerminalN(e.ConnTo[1]);
            }
            break;
        // An unknown kind returns 0 at the first atom; an empty table also gives 0.
        default: return 0;
        }
    }
    return count;
}

} // namespace qyx
