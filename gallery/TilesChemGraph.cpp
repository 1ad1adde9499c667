// qyxmolecule tile: structure drawings of real compounds from a public SD file.
#include "Gallery.h"
#include "Sheet.h"

#include <cmath>
#include <string>
#include <vector>

#include <qyx/QYX_ChemGrph.h>
#include <qyx/QYX_cform.h>
#include <qyx/platform/FileSystem.h>
#include <qyx/platform/TextFile.h>

namespace qyxgallery {

using namespace qyx;

namespace {

const char* const NciFile = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";

// Up to Count records of 14 to 30 atoms with at least one ring, read from the NCI sample file.
std::vector<TCTab*> LoadCompounds(TComponent* Owner, int Count) {
    std::vector<TCTab*> out;
    if (!FileExists(NciFile)) return out;
    TextFile f;
    AssignFile(f, NciFile);
    Reset(f);
    TPropRec props;
    for (int guard = 0; guard < 200 && static_cast<int>(out.size()) < Count && !Eof(f); ++guard) {
        auto* t = new TCTab(Owner);
        if (t->ReadFromMDLSDFile(f, props) && t->GetNAtoms() >= 14 && t->GetNAtoms() <= 30 &&
            t->RingsInMolecule() >= 1)
            out.push_back(t);
        else
            delete t;
    }
    CloseFile(f);
    return out;
}

std::string FormulaOf(const TCTab& T) {
    TFormulaRec rec;
    if (!T.CalcMolecularFormula(rec)) return "";
    TMolFormula m;
    m.SetFormulaRec(rec);
    return m.AsString(0);
}

/// Six structures in the four display modes, one with coloured and inverse labels.
class TStructureSheet : public TSheet {
public:
    TStructureSheet() : TSheet(660, 470) {
        const std::vector<TCTab*> tables = LoadCompounds(this, 6);
        const TCGDispMode modes[] = {dmSkeleton, dmHeteroOnly, dmHeteroOnly,
                                     dmAllAtoms, dmSkeleton,   dmNumbers};
        const char* const names[] = {"skeleton",  "hetero atoms",       "hetero atoms, coloured",
                                     "all atoms", "skeleton, engraved", "atom numbers"};
        for (size_t i = 0; i < tables.size(); ++i) {
            auto* g = new TChemGraph(this);
            g->SetParent(this);
            g->SetBounds(12 + static_cast<int>(i % 3) * 214, 40 + static_cast<int>(i / 3) * 214, 204, 180);
            g->SetColorBkg(RGB(255, 255, 252));
            g->SetMaxbondleng(26);
            g->GetStructure()->CopyFrom(tables[i]);
            g->SetDispMode(modes[i]);
            if (i == 2) {
                g->SetMolColor(RGB(30, 60, 120));
                for (int a = 1; a <= g->GetStructure()->GetNAtoms(); ++a) {
                    const int z = g->GetStructure()->GetAtNum(a);
                    if (z == 8) g->SetAtColor(a, RGB(200, 0, 0));
                    if (z == 7) g->SetAtColor(a, RGB(0, 0, 200));
                    if (z == 16 || z == 17) g->SetVisAttrib(a, 3);
                }
            }
            if (i == 4) g->SetFrameStyle(fsEngraved);
            FCaptions.push_back(std::string(names[i]) + ": " + FormulaOf(*tables[i]));
        }
    }

protected:
    void Draw(TCanvas* C) override {
        Text(C, 12, 8, "TChemGraph: compounds of a public SD file, fitted into their controls", 10, clNavy,
             true);
        if (FCaptions.empty()) Text(C, 12, 40, std::string("sample file not found: ") + NciFile, 9, clMaroon);
        for (size_t i = 0; i < FCaptions.size(); ++i)
            Text(C, 12 + static_cast<int>(i % 3) * 214, 224 + static_cast<int>(i / 3) * 214, FCaptions[i], 8,
                 clGray);
    }

private:
    std::vector<std::string> FCaptions;
};

const TRegistration structures{
    {"qyxmolecule", "molecule_structures",
     "TChemGraph: six ring compounds from the NCI sample file shipped with RDKit's data, drawn as "
     "skeletons, with hetero atoms (one with coloured oxygen and nitrogen labels and bold inverse "
     "sulfur or chlorine), with all atoms and with atom numbers",
     [] { return static_cast<TControl*>(new TStructureSheet()); }, nullptr, ""}};

} // namespace

} // namespace qyxgallery
