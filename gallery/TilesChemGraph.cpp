// qyxmolecule tile: structure drawings of real compounds from a public SD file.
#include "Gallery.h"
#include "Sheet.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <qyx/QYX_ChemGrph.h>
#include <qyx/QYX_cform.h>
#include <qyx/platform/FileSystem.h>
#include <qyx/platform/TextFile.h>

namespace qyxgallery {

using namespace qyx;

namespace {

// Path of the SD file read at construction; if it is absent no panels are built and Draw prints
// this path in a message instead.
const char* const NciFile = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";

// The records of 14 to 30 atoms with at least one ring in the NCI sample file.
std::vector<TCTab*> LoadCompounds(TComponent* Owner) {
    // Keeps only records that read successfully and pass the atom-count and ring tests; each table
    // is created with Owner, and every rejected table is deleted at once.
    std::vector<TCTab*> out;
    // A missing file gives an empty pool, so every Take returns nullptr and the sheet places no
    // panel.
    if (!FileExists(NciFile)) return out;
    TextFile f;
    AssignFile(f, NciFile);
    Reset(f);
    TPropRec props;
    // The guard ends the loop after 200 records even if Eof is never reached.
    for (int guard = 0; guard < 200 && !Eof(f); ++guard) {
        auto* t = new TCTab(Owner);
        // The atom-count bounds are inclusive, so 14 and 30 atoms both pass.
        if (t->ReadFromMDLSDFile(f, props) && t->GetNAtoms() >= 14 && t->GetNAtoms() <= 30 &&
            t->RingsInMolecule() >= 1)
            out.push_back(t);
        else
            delete t;
    }
    CloseFile(f);
    return out;
}

// Atom indices run from 1 to GetNAtoms inclusive; returns on the first atom with atomic number Z
// and false for a table with no atoms.
bool Has(const TCTab& T, int Z) {
    for (int a = 1; a <= T.GetNAtoms(); ++a)
        if (T.GetAtNum(a) == Z) return true;
    return false;
}

// True only if every atom is carbon (6) or hydrogen (1); the first other element ends the scan
// with false.
bool IsHydrocarbon(const TCTab& T) {
    for (int a = 1; a <= T.GetNAtoms(); ++a)
        if (T.GetAtNum(a) != 6 && T.GetAtNum(a) != 1) return false;
    return true;
}

/// The first compound that fits and was not taken yet.
TCTab* Take(std::vector<TCTab*>& Pool, const std::function<bool(const TCTab&)>& Fits) {
    // Removing the chosen table from Pool stops a later panel from getting the same compound, so
    // panel order decides who picks first; nullptr when nothing left fits.
    for (auto it = Pool.begin(); it != Pool.end(); ++it)
        if (Fits(**it)) {
            TCTab* t = *it;
            // The iterator is invalid after erase, which is why the function returns straight
            // away.
            Pool.erase(it);
            return t;
        }
    return nullptr;
}

// An empty string stands for a formula that could not be calculated.
std::string HillOf(const TCTab& T) {
    TFormulaRec rec;
    return T.CalcMolecularFormula(rec) ? HillFormula(rec) : "";
}

/// Six structures in the four display modes: the skeleton on a hydrocarbon (where it hides nothing
/// a chemist needs), hetero atoms plain, coloured and with a bold inverse label, every atom and the
/// atom numbers.
class TStructureSheet : public TSheet {
public:
    TStructureSheet() : TSheet(660, 482) {
        std::vector<TCTab*> pool = LoadCompounds(this);
        const auto any = [](const TCTab&) { return true; };
        const auto sulfurOrChlorine = [](const TCTab& T) { return Has(T, 16) || Has(T, 17); };
        const auto withNO = [](const TCTab& T) { return Has(T, 7) && Has(T, 8); };
        struct TPanel {
            TCTab* Table;
            TCGDispMode Mode;
            const char* Caption;
        };
        // The third filter asks for S, N and O and runs after withNO has already taken one N-and-O
        // compound, so it needs a further one; the two any panels take whatever remains first.
        const TPanel panels[] = {
            {Take(pool, IsHydrocarbon), dmSkeleton, "skeleton (a hydrocarbon)"},
            {Take(pool, withNO), dmHeteroOnly, "hetero atoms"},
            {Take(pool, [&](const TCTab& T) { return Has(T, 16) && withNO(T); }), dmHeteroOnly,
             "O red, N blue, S bold inverse"},
            {Take(pool, any), dmAllAtoms, "all atoms"},
            {Take(pool, sulfurOrChlorine), dmHeteroOnly, "hetero atoms, engraved frame"},
            {Take(pool, any), dmNumbers, "atom numbers"},
        };
        // i counts placed panels, not entries, so a panel with no compound leaves no gap: later
        // ones move up, and the i == 2 and i == 4 styling goes to whichever panels are placed
        // third and fifth.
        int i = 0;
        for (const TPanel& p : panels) {
            if (p.Table == nullptr) continue;
            auto* g = new TChemGraph(this);
            g->SetParent(this);
            // Three columns with a 214-pixel pitch: i = 4 gives x = 12 + 214 = 226 and y = 40 +
            // 214 = 254, a 204 x 180 view.
            g->SetBounds(12 + (i % 3) * 214, 40 + (i / 3) * 214, 204, 180);
            g->SetColorBkg(RGB(255, 255, 252));
            g->SetMaxbondleng(26);
            // Atom colours and attributes below are set after the copy so that their 1-based
            // indices refer to the graph's own structure.
            g->GetStructure()->CopyFrom(p.Table);
            g->SetDispMode(p.Mode);
            if (i == 2) {
                g->SetMolColor(RGB(30, 60, 120));
                for (int a = 1; a <= g->GetStructure()->GetNAtoms(); ++a) {
                    const int z = g->GetStructure()->GetAtNum(a);
                    if (z == 8) g->SetAtColor(a, RGB(200, 0, 0));
                    if (z == 7) g->SetAtColor(a, RGB(0, 0, 200));
                    if (z == 16) g->SetVisAttrib(a, 3); // bold, inverse
                }
            }
            if (i == 4) g->SetFrameStyle(fsEngraved);
            // FCaptions index equals i, which is what lets Draw put each caption under its panel.
            FCaptions.push_back({p.Caption, HillOf(*p.Table)});
            ++i;
        }
    }

protected:
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "TChemGraph: compounds of a public SD file in the four display modes", 10, clNavy,
             true);
        // FCaptions is empty whenever no panel was placed, which includes the case of a missing
        // file.
        if (FCaptions.empty()) Text(C, 12, 40, std::string("sample file not found: ") + NciFile, 9, clMaroon);
        for (size_t i = 0; i < FCaptions.size(); ++i) {
            const int x = 12 + static_cast<int>(i % 3) * 214, y = 222 + static_cast<int>(i / 3) * 214;
            Text(C, x, y, FCaptions[i].first, 8, clDkGray);
            Text(C, x, y + 13, FCaptions[i].second, 8, clBlack, true);
        }
    }

private:
    // One pair per placed panel, in placement order.
    std::vector<std::pair<std::string, std::string>> FCaptions; ///< display mode, formula
};

// The factory builds the sheet; no test-driver action and an empty hint are given.
const TRegistration structures{
    {"qyxmolecule", "molecule_structures",
     "TChemGraph: ring compounds from the NCI sample file shipped with RDKit's data: a hydrocarbon "
     "as a skeleton, compounds with their hetero atoms labelled (one with red oxygen, blue nitrogen "
     "and bold inverse sulfur, one in an engraved frame), one with all atoms and one "
     "with atom numbers; formulas in Hill order",
     [] { return static_cast<TControl*>(new TStructureSheet()); }, nullptr, ""}};

} // namespace

} // namespace qyxgallery
