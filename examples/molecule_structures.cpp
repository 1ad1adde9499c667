// Structures from an SD file: each record is read into a connection table, its formula, weight and
// smallest rings are printed, and the first six ring compounds are drawn side by side into a PNG.
//
//   example_molecule_structures [file.sdf] [out.png]
//
// Without arguments it reads the NCI sample file of RDKit's data package (installed by scripts/deps).
#include <cstdio>
#include <string>

#include <qyx/QYX_ChemGrph.h>
#include <qyx/QYX_cform.h>
#include <qyx/QYX_cstruct.h>
#include <qyx/platform/Bitmap.h>
#include <qyx/platform/FileSystem.h>
#include <qyx/platform/TextFile.h>

using namespace qyx;

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : "/usr/share/RDKit/Data/NCI/first_200.props.sdf";
    const std::string out = argc > 2 ? argv[2] : "molecule_structures.png";
    if (!FileExists(file)) {
        std::printf("no such file: %s\n", file.c_str());
        return 1;
    }

    // The sheet: six cells of 240 x 200 pixels on white.
    TBitmap sheet(3 * 240, 2 * 200);
    TCanvas* c = sheet.GetCanvas();
    c->GetBrush()->SetColor(clWhite);
    c->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});

    // The control is only used for drawing here: it needs no parent and no window.
    TChemGraph graph(nullptr);
    graph.SetSuppressPaint(true);
    graph.SetMolColor(RGB(20, 40, 110));

    TextFile f;
    AssignFile(f, file);
    Reset(f);
    TCTab table(nullptr);
    TPropRec props;
    int record = 0, drawn = 0;
    std::printf("%6s %5s %-24s %9s %6s\n", "record", "atoms", "formula", "weight", "rings");
    while (!Eof(f)) {
        ++record;
        if (!table.ReadFromMDLSDFile(f, props)) {
            std::printf("%6d  (not read: too large or damaged)\n", record);
            continue;
        }
        TFormulaRec rec;
        TMolFormula formula;
        if (table.CalcMolecularFormula(rec)) formula.SetFormulaRec(rec);
        RingListType rings;
        const int nRings = table.FindSSSR(rings);
        if (record <= 20)
            std::printf("%6d %5d %-24s %9.3f %6d\n", record, table.GetNAtoms(),
                        formula.AsHillString().c_str(), table.CalcChemMolWeight(), nRings);
        if (drawn < 6 && nRings >= 2 && table.GetNAtoms() <= 30) {
            // Each drawing fits its cell, bonds at most 24 pixels long, hetero atoms labelled.
            graph.GetStructure()->CopyFrom(&table);
            const int x = (drawn % 3) * 240, y = (drawn / 3) * 200;
            graph.ShowMoleculeInABox(c, dmHeteroOnly, x + 14, y + 14, x + 226, y + 170, 24);
            c->GetFont()->SetName("Arial");
            c->GetFont()->SetSize(9);
            c->GetFont()->SetColor(clGray);
            c->GetFont()->SetStyle(TFontStyles{});
            c->TextOut(x + 14, y + 178, "record " + std::to_string(record) + ": " + formula.AsHillString());
            ++drawn;
        }
    }
    CloseFile(f);
    std::printf("%d records read; %d drawn into %s\n", record, drawn, out.c_str());
    sheet.SaveToFile(out);
    return 0;
}
