// TCTab storage: per-atom access, the partner lists and the editing operations.
#include <qyx/QYX_CData.h>
#include <qyx/QYX_cstruct.h>

namespace qyx {

namespace {

// Clears a record but keeps its DrawAttr, which belongs to the slot.
void ClearKeepDrawAttr(CTElem& E) {
    // DrawAttr is saved before ClearCTElem zeroes the whole record, then put back.
    const uint32_t d = E.DrawAttr;
    ClearCTElem(E);
    E.DrawAttr = d;
}

// Drops later duplicates and zero entries of a partner list, keeping the order of the rest.
void CompactPartners(CTElem& E) {
    // Built in a copy so that every slot of E can still be read while the kept entries move to the
    // front.
    CTElem out = E;
    int n = 0;
    for (int k = 1; k <= MaxCTConn; ++k) {
        const uint8_t p = E.ConnTo[k];
        if (p == 0) continue;
        bool seen = false;
        // Only kept entries are searched, so the first occurrence wins with its type: partners 3,
        // 0, 5, 3 with types 1, 0, 2, 2 become 3, 5 with types 1, 2.
        for (int j = 1; j <= n; ++j) seen = seen || out.ConnTo[j] == p;
        if (seen) continue;
        ++n;
        out.ConnTo[n] = p;
        out.TypConn[n] = E.TypConn[k];
    }
    // Slots after the kept entries are zeroed in both lists.
    for (int k = n + 1; k <= MaxCTConn; ++k) out.ConnTo[k] = out.TypConn[k] = 0;
    E = out;
}

// Removes every slot holding B from E's list and closes the gap; true when one was removed.
bool DropPartner(CTElem& E, int B) {
    bool dropped = false;
    int n = 0;
    for (int k = 1; k <= MaxCTConn; ++k) {
        // B = 0 never matches, and zero slots that are not B are copied as they are; partners 2,
        // 4, 2, 7 with 2 dropped become 4, 7.
        if (E.ConnTo[k] == B && B != 0) {
            dropped = true;
            continue;
        }
        ++n;
        E.ConnTo[n] = E.ConnTo[k];
        E.TypConn[n] = E.TypConn[k];
    }
    for (int k = n + 1; k <= MaxCTConn; ++k) E.ConnTo[k] = E.TypConn[k] = 0;
    return dropped;
}

} // namespace

void ClearCTElem(CTElem& E) {
    // Value-initialises every field, DrawAttr included.
    E = CTElem{};
}

TCTab::TCTab(TComponent* AOwner) : TComponent(AOwner) {
    // Every slot is cleared, not only the used ones.
    for (CTElem& e : FAtoms) ClearCTElem(e);
}

void TCTab::Changed() {
    // With no handler set nothing happens; the setters below call this whether or not they changed
    // anything.
    if (OnChange) OnChange(this);
}

std::string TCTab::GetCASNr() const {
    return FormatCASNr(FCASNr);
}

// Text that does not convert keeps the stored number but still raises the change event.
void TCTab::SetCASNr(const std::string& Text) {
    int n = 0;
    if (ConvertStrToCASNr(Text, n)) FCASNr = n;
    Changed();
}

bool TCTab::CheckCASNr(int Number) const {
    return ::qyx::CheckCASNr(Number);
}

// ---- Per-atom access -------------------------------------------------------------------------------

uint8_t TCTab::GetAtNum(int a) const {
    // These getters return 0 for an index that Valid rejects.
    return Valid(a) ? FAtoms[a].AtNum : 0;
}
uint8_t TCTab::GetAtWeight(int a) const {
    return Valid(a) ? FAtoms[a].AtWeight : 0;
}
uint8_t TCTab::GetAtFlag(int a) const {
    return Valid(a) ? FAtoms[a].AtFlag : 0;
}
uint8_t TCTab::GetAttrib(int a) const {
    return Valid(a) ? FAtoms[a].Attrib : 0;
}
int8_t TCTab::GetCharge(int a) const {
    return Valid(a) ? FAtoms[a].Charge : 0;
}

// Atomic numbers outside 1 to 103 are ignored, though the change event still fires.
void TCTab::SetAtNum(int a, uint8_t Z) {
    if (Valid(a) && Z >= 1 && Z <= 103) FAtoms[a].AtNum = Z;
    Changed();
}
void TCTab::SetAtWeight(int a, uint8_t Value) {
    if (Valid(a)) FAtoms[a].AtWeight = Value;
    Changed();
}
void TCTab::SetAtFlag(int a, uint8_t Value) {
    if (Valid(a)) FAtoms[a].AtFlag = Value;
    Changed();
}
void TCTab::SetAttrib(int a, uint8_t Value) {
    if (Valid(a)) FAtoms[a].Attrib = Value;
    Changed();
}
void TCTab::SetCharge(int a, int8_t Value) {
    if (Valid(a)) FAtoms[a].Charge = Value;
    Changed();
}

// Slots run from 1 to MaxCTConn; an out-of-range slot reads as 0.
uint8_t TCTab::GetConnTo(int a, int Slot) const {
    return Valid(a) && Slot >= 1 && Slot <= MaxCTConn ? FAtoms[a].ConnTo[Slot] : 0;
}
uint8_t TCTab::GetTypConn(int a, int Slot) const {
    return Valid(a) && Slot >= 1 && Slot <= MaxCTConn ? FAtoms[a].TypConn[Slot] : 0;
}
// Writes one side only: the partner's list is left as it is, and neither duplicates nor gaps are
// removed; MakeSymmetricConnections can add the reverse entries.
void TCTab::SetConnTo(int a, int Slot, uint8_t Value) {
    if (Valid(a) && Slot >= 1 && Slot <= MaxCTConn) FAtoms[a].ConnTo[Slot] = Value;
    Changed();
}
void TCTab::SetTypConn(int a, int Slot, uint8_t Value) {
    if (Valid(a) && Slot >= 1 && Slot <= MaxCTConn) FAtoms[a].TypConn[Slot] = Value;
    Changed();
}

// Axes 1, 2 and 3 are read as x, y and z by the geometry code.
float TCTab::GetCoords(int a, int Axis) const {
    return Valid(a) && Axis >= 1 && Axis <= 3 ? FAtoms[a].Coords[Axis] : 0.0f;
}
void TCTab::SetCoords(int a, int Axis, float Value) {
    if (Valid(a) && Axis >= 1 && Axis <= 3) FAtoms[a].Coords[Axis] = Value;
    Changed();
}

// Returns a copy; where Valid fails, a record cleared by ClearCTElem.
CTElem TCTab::GetAtomEntries(int a) const {
    if (Valid(a)) return FAtoms[a];
    CTElem e;
    ClearCTElem(e);
    return e;
}

// Replaces the whole record, DrawAttr included, without touching the partners' lists.
void TCTab::SetAtomEntries(int a, const CTElem& E) {
    if (Valid(a)) FAtoms[a] = E;
    Changed();
}

int TCTab::GetNBonds(int a) const {
    if (!Valid(a)) return 0;
    int n = 0;
    // Counts non-zero slots anywhere in the list, while callers such as CheckConnect read slots 1
    // to this count, so they expect lists packed from slot 1.
    for (int k = 1; k <= MaxCTConn; ++k) n += FAtoms[a].ConnTo[k] != 0 ? 1 : 0;
    return n;
}

// Returns b's bond type, or 0 when unbonded or when b is 0; if b appears twice, the later slot's
// type wins. An invalid a has 0 bonds, so FAtoms[a] is never read.
uint8_t TCTab::CheckConnect(int a, int b) const {
    uint8_t t = 0;
    const int n = GetNBonds(a);
    for (int k = 1; k <= n; ++k)
        if (FAtoms[a].ConnTo[k] == b && b != 0) t = FAtoms[a].TypConn[k];
    return t;
}

int TCTab::AtomCount(uint8_t Z) const {
    int n = 0;
    for (int i = 1; i <= FNAtoms; ++i) n += FAtoms[i].AtNum == Z ? 1 : 0;
    return n;
}

// The strict comparison keeps the first atom with the most partners; with no atoms, a is left as
// passed and 0 is returned.
int TCTab::MaxNBonds(int& a) const {
    int best = -1;
    for (int i = 1; i <= FNAtoms; ++i) {
        const int n = GetNBonds(i);
        if (n > best) {
            best = n;
            a = i;
        }
    }
    return best < 0 ? 0 : best;
}

// An empty table has no unconnected atom.
bool TCTab::ContainsUnconnectedAtom() const {
    for (int i = 1; i <= FNAtoms; ++i)
        if (GetNBonds(i) == 0) return true;
    return false;
}

// ---- Editing ---------------------------------------------------------------------------------------

void TCTab::Clear() {
    // Unlike DeleteAtom, this also clears every DrawAttr.
    FNAtoms = 0;
    FStrucName.clear();
    FCASNr = 0;
    FCoordUnit = cuUnknown;
    for (CTElem& e : FAtoms) ClearCTElem(e);
    Changed();
}

// Raises no change event.
void TCTab::ClearAttributes() {
    for (int i = 1; i <= FNAtoms; ++i) FAtoms[i].Attrib = 0;
}

bool TCTab::AddAtom(const CTElem& E) {
    // A full table is left unchanged. AddAtom raises no change event, and the new slot keeps its
    // own DrawAttr.
    if (FNAtoms >= MaxCTAtoms) return false;
    const CTElem src = E; // E may be a record of this very table
    ++FNAtoms;
    CTElem& n = FAtoms[FNAtoms];
    n.AtNum = src.AtNum;
    n.Coords = src.Coords;
    n.Charge = src.Charge;
    n.AtWeight = src.AtWeight;
    n.AtFlag = src.AtFlag;
    n.Attrib = src.Attrib;
    // Partners go through EnterConn, which merges repeats and stops at MaxCTConn entries; only the
    // new atom's list gains entries, while its partners' lists are untouched.
    for (int k = 1; k <= MaxCTConn; ++k) n.ConnTo[k] = n.TypConn[k] = 0;
    for (int k = 1; k <= MaxCTConn; ++k)
        if (src.ConnTo[k] != 0) EnterConn(FNAtoms, src.ConnTo[k], src.TypConn[k]);
    return true;
}

void TCTab::EnterConn(int a, int b, int Type) {
    // The bound is MaxCTAtoms, not FNAtoms, so partners beyond the used atoms are accepted.
    if (a < 1 || b < 1 || a > MaxCTAtoms || b > MaxCTAtoms) return;
    CTElem& e = FAtoms[a];
    for (int k = 1; k <= MaxCTConn; ++k) {
        // An existing entry for b only takes the new type; otherwise the first empty slot is used,
        // and a full list stays unchanged without any signal.
        if (e.ConnTo[k] == b) {
            e.TypConn[k] = static_cast<uint8_t>(Type);
            return;
        }
        if (e.ConnTo[k] == 0) {
            e.ConnTo[k] = static_cast<uint8_t>(b);
            e.TypConn[k] = static_cast<uint8_t>(Type);
            return;
        }
    }
}

bool TCTab::MakeConnection(int a, int b, uint8_t Type) {
    if (!Valid(a) || !Valid(b)) return false;
    // Type 0 means removal from both lists, and the result is then true when either side held the
    // bond; a non-zero type is entered on both sides and always reports true.
    if (Type != 0) {
        EnterConn(a, b, Type);
        EnterConn(b, a, Type);
        return true;
    }
    const bool da = DropPartner(FAtoms[a], b);
    const bool db = DropPartner(FAtoms[b], a);
    return da || db;
}

void TCTab::MakeSymmetricConnections() {
    // Each entry is copied into the partner's list, overwriting a differing reverse type. If atom
    // 1 lists 2 with type 1 and atom 2 lists 1 with type 2, visiting atom 1 sets atom 2's entry to
    // 1, so both end as type 1. No change event is raised.
    for (int i = 1; i <= FNAtoms; ++i)
        for (int k = 1; k <= MaxCTConn; ++k) {
            const int p = FAtoms[i].ConnTo[k];
            if (p != 0) EnterConn(p, i, FAtoms[i].TypConn[k]);
        }
}

void TCTab::DeleteAtom(int a) {
    // No change event is raised.
    if (!Valid(a)) return;
    // A copy, since slot a is overwritten in step 2.
    const CTElem gone = FAtoms[a];
    // 1. Bridging: every atom bonded to a is bonded to a's other partners instead (a full list
    //    takes no more partners).
    for (int i = 1; i <= FNAtoms; ++i) {
        if (i == a) continue;
        CTElem& e = FAtoms[i];
        for (int k = 1; k <= MaxCTConn; ++k) {
            // The slot that pointed to a is emptied first so the loop below may refill it; with a
            // bonded to 1 and 3, atom 1 loses a and gains 3 with the type of a's bond to 3, and
            // atom 3 likewise gains 1.
            if (e.ConnTo[k] != a) continue;
            e.ConnTo[k] = e.TypConn[k] = 0;
            for (int j = 1; j <= MaxCTConn; ++j) {
                const int b = gone.ConnTo[j];
                // Skipping i keeps an atom from being bonded to itself.
                if (b == 0 || b == i) continue;
                for (int f = 1; f <= MaxCTConn; ++f)
                    if (e.ConnTo[f] == 0) {
                        e.ConnTo[f] = static_cast<uint8_t>(b);
                        e.TypConn[f] = gone.TypConn[j];
                        break;
                    }
            }
        }
    }
    // 2. The last atom moves into a's place.
    const int last = FNAtoms;
    // Only the chemical fields move; slot a keeps its DrawAttr.
    if (a != last) {
        const CTElem& l = FAtoms[last];
        CTElem& t = FAtoms[a];
        t.ConnTo = l.ConnTo;
        t.TypConn = l.TypConn;
        t.AtNum = l.AtNum;
        t.AtWeight = l.AtWeight;
        t.Charge = l.Charge;
        t.AtFlag = l.AtFlag;
        t.Attrib = l.Attrib;
        t.Coords = l.Coords;
    }
    // 3. Renumber the moved atom and clear the old last slot.
    FNAtoms = last - 1;
    // Lowering FNAtoms first keeps the renumbering below off the cleared slot; when a was the last
    // atom, step 1 already removed every reference to it.
    ClearKeepDrawAttr(FAtoms[last]);
    // Bridging in step 1 may list a partner twice; the compaction that follows keeps its first
    // entry and that entry's type.
    for (int i = 1; i <= FNAtoms; ++i)
        for (int k = 1; k <= MaxCTConn; ++k)
            if (FAtoms[i].ConnTo[k] == last) FAtoms[i].ConnTo[k] = static_cast<uint8_t>(a);
    // 4. Remove duplicates and gaps.
    for (int i = 1; i <= FNAtoms; ++i) CompactPartners(FAtoms[i]);
}

void TCTab::RemoveHydrogen() {
    // i is not advanced after a deletion, because the former last atom now sits at i and must be
    // checked too.
    int i = 1;
    while (i <= FNAtoms) {
        if (FAtoms[i].AtNum == 1)
            DeleteAtom(i);
        else
            ++i;
    }
}

void TCTab::CopyFrom(const TCTab* Other) {
    // Null or self only raises the change event.
    if (Other == nullptr || Other == this) {
        Changed();
        return;
    }
    FNAtoms = Other->FNAtoms;
    FStrucName = Other->FStrucName;
    FCoordUnit = Other->FCoordUnit;
    FCASNr = Other->FCASNr;
    // All MaxCTAtoms slots are copied, so unused slots match too; each slot keeps this table's
    // DrawAttr.
    for (int i = 1; i <= MaxCTAtoms; ++i) {
        const uint32_t d = FAtoms[i].DrawAttr;
        FAtoms[i] = Other->FAtoms[i];
        FAtoms[i].DrawAttr = d;
    }
    Changed();
}

void TCTab::JoinFragment(const TCTab* Fragment) {
    if (Fragment == nullptr) return;
    // Working on a local copy lets Fragment be this table and leaves the original's numbering
    // untouched while partners are renumbered.
    TCTab f(nullptr);
    f.CopyFrom(Fragment);
    // 1. Map every fragment atom to its target; a flag without counterpart makes a new atom.
    TFixedArray<int, 1, MaxCTAtoms> map{};
    int next = FNAtoms;
    for (int i = 1; i <= f.FNAtoms; ++i) {
        int target = 0;
        // Flag 0 never matches, and when several atoms share the flag, the highest-numbered one
        // wins. With FNAtoms = 5 and fragment atoms flagged 7 (matching atom 3), 0 and 0, the map
        // is 3, 6, 7.
        if (f.FAtoms[i].AtFlag != 0)
            for (int j = 1; j <= FNAtoms; ++j)
                if (FAtoms[j].AtFlag == f.FAtoms[i].AtFlag) target = j;
        map[i] = target != 0 ? target : ++next;
    }
    // 2. Renumber the copy's partners; partners that are no fragment atom or lie beyond the table's
    //    room are dropped.
    for (int i = 1; i <= f.FNAtoms; ++i)
        for (int k = 1; k <= MaxCTConn; ++k) {
            const int p = f.FAtoms[i].ConnTo[k];
            const int t = p >= 1 && p <= f.FNAtoms ? map[p] : 0;
            // Targets above MaxCTAtoms are cleared.
            f.FAtoms[i].ConnTo[k] = static_cast<uint8_t>(t <= MaxCTAtoms ? t : 0);
        }
    // 3. Append new atoms, fuse the others.
    for (int i = 1; i <= f.FNAtoms; ++i) {
        const CTElem& e = f.FAtoms[i];
        // New targets rise with i and atoms are appended in the same order, so each AddAtom lands
        // on the number the map gave it.
        if (map[i] > FNAtoms) {
            AddAtom(e);
            continue;
        }
        CTElem& t = FAtoms[map[i]];
        // A fused atom takes element, mass and charge from the fragment but keeps its coordinates,
        // flag and attribute, and the fragment's bonds are added to its list.
        t.AtNum = e.AtNum;
        t.AtWeight = e.AtWeight;
        t.Charge = e.Charge;
        for (int k = 1; k <= MaxCTConn; ++k)
            if (e.ConnTo[k] != 0) EnterConn(map[i], e.ConnTo[k], e.TypConn[k]);
    }
}

void TCTab::LinkFragment(const TCTab* Fragment) {
    if (Fragment == nullptr) return;
    const int m = FNAtoms;
    const int fn = Fragment->FNAtoms;
    // A fragment that does not fit leaves the table unchanged.
    if (m + fn > MaxCTAtoms) return;
    TFixedArray<CTElem, 1, MaxCTAtoms> add = Fragment->FAtoms; // Fragment may be this table
    for (int j = 1; j <= fn; ++j) {
        CTElem& t = FAtoms[m + j];
        const uint32_t d = t.DrawAttr;
        t = add[j];
        t.DrawAttr = d;
        for (int k = 1; k <= MaxCTConn; ++k) {
            const int p = t.ConnTo[k];
            // Fragment partner p becomes p + m; partners outside 1 to fn are removed with their
            // type before compaction.
            t.ConnTo[k] = static_cast<uint8_t>(p >= 1 && p <= fn ? p + m : 0);
            if (t.ConnTo[k] == 0) t.TypConn[k] = 0;
        }
        CompactPartners(t);
    }
    FNAtoms = m + fn;
    // Each old atom with a non-zero flag gets a single bond on both sides to every new atom with
    // the same flag: old atom 2 and fragment atom 1, both flagged 4, with m = 10, give the bond
    // 2–11. Linking a table to itself thus bonds each flagged atom to its copy.
    for (int i = 1; i <= m; ++i) {
        if (FAtoms[i].AtFlag == 0) continue;
        for (int j = m + 1; j <= FNAtoms; ++j)
            if (FAtoms[j].AtFlag == FAtoms[i].AtFlag) {
                EnterConn(i, j, 1);
                EnterConn(j, i, 1);
            }
    }
}

} // namespace qyx
