// qyxwidgets tile: a report list of the named benzodiazepine-receptor ligands of RDKit's bzr.sdf
// with formula, molar mass, ring count and the file's activity value, sorted by a header click.
#include "Gallery.h"
#include "Sheet.h"

#include <qyx/QYX_CData.h>
#include <qyx/QYX_cform.h>
#include <qyx/QYX_cstruct.h>
#include <qyx/QYX_replist.h>
#include <qyx/platform/FileSystem.h>
#include <qyx/platform/TextFile.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace qyxgallery {

using namespace qyx;

namespace {

// Both readers open this fixed path. When it is absent, the list is empty.
const char* const BzrFile = "/usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf";

// One list row, with each value already held as the text shown. Halogen drives the check-box
// column.
struct TLigand {
    std::string Name, Formula, Mass, Rings, Activity;
    bool Halogen = false;
};

// Formats V with Decimals places: Fixed(284.7456, 2) gives "284.75". snprintf cuts the text short
// if it would overrun the 32-byte buffer.
std::string Fixed(double V, int Decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", Decimals, V);
    return buf;
}

/// The ACTIVITY data item of every record, by record name (the structure reader keeps only the
/// property codes it knows).
std::map<std::string, std::string> Activities() {
    std::map<std::string, std::string> out;
    std::ifstream in(BzrFile);
    std::string line, name;
    // A small state machine. While first is set, the next line is a record name. While next is
    // set, the next line is an ACTIVITY value.
    bool first = true, next = false;
    while (std::getline(in, line)) {
        // Trailing carriage returns are dropped, so names and values from CRLF files carry none.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The checks go in this order, so a name or value line is stored as such even if it holds
        // the tag. "$$$$" ends a record and makes the next line a name. A record without the tag
        // adds nothing, and a repeated name keeps the last value.
        if (first)
            name = line, first = false;
        else if (next)
            out[name] = line, next = false;
        else if (line.find("<ACTIVITY>") != std::string::npos)
            next = true;
        else if (line == "$$$$")
            first = true;
    }
    // If the file cannot be opened, the loop never runs and the map is empty.
    return out;
}

/// The compounds of the file that carry a drug name (the "Ro..." research codes are left out).
std::vector<TLigand> LoadLigands() {
    std::vector<TLigand> out;
    // Without the file, no rows are made.
    if (!FileExists(BzrFile)) return out;
    TextFile f;
    AssignFile(f, BzrFile);
    Reset(f);
    // Activities reads the file a second time, on its own stream.
    const std::map<std::string, std::string> activity = Activities();
    TCTab t(nullptr);
    TPropRec props;
    // At most 200 reads. A record that fails to read is skipped but still counts toward the 200.
    for (int guard = 0; guard < 200 && !Eof(f); ++guard) {
        if (!t.ReadFromMDLSDFile(f, props)) continue;
        const std::string name = t.GetStrucName();
        // rfind from position 0 tests only for the "Ro" prefix. Unnamed records are dropped too.
        if (name.empty() || name.rfind("Ro", 0) == 0) continue;
        TLigand l;
        l.Name = name;
        TFormulaRec rec;
        // If no formula can be computed, Formula and Mass stay empty and Halogen stays false.
        if (t.CalcMolecularFormula(rec)) {
            l.Formula = HillFormula(rec);
            double m = 0;
            // The formula arrays run from index 1 to NumAtoms, and each entry adds its weight
            // times its count. For example, counts 2 and 6 for z 6 and z 1 give 2 × weight(6) + 6
            // × weight(1).
            for (int i = 1; i <= rec.NumAtoms; ++i) {
                m += ChemAtWeight(rec.AtNum[i]) * rec.AtCnt[i];
                // Atomic numbers 9, 17, 35 and 53 are fluorine, chlorine, bromine and iodine. Any
                // one of them sets Halogen.
                l.Halogen = l.Halogen || rec.AtNum[i] == 9 || rec.AtNum[i] == 17 || rec.AtNum[i] == 35 ||
                            rec.AtNum[i] == 53;
            }
            l.Mass = Fixed(m, 2);
        }
        l.Rings = std::to_string(t.RingsInMolecule());
        // A name missing from the activity map leaves Activity empty.
        if (auto it = activity.find(name); it != activity.end()) l.Activity = it->second;
        out.push_back(l);
    }
    CloseFile(f);
    return out;
}

// Searches column 1 for Name from the first data row down and returns the first match. It returns
// 0, which is no data row, when nothing matches.
int RowOf(TReportListView* V, const std::string& Name) {
    for (int r = 1; r <= V->GetNrRows(); ++r)
        if (V->GetElem(1, r) == Name) return r;
    return 0;
}

TReportListView* MakeLigandList() {
    auto* v = new TReportListView(nullptr);
    v->SetBounds(0, 0, 640, 330);
    v->GetFont()->SetName("Arial");
    v->GetFont()->SetSize(9);
    v->SetDefaultRowHeight(20);
    const std::vector<TLigand> ligands = LoadLigands();
    v->SetNrCols(7);
    // One row per loaded ligand, and zero rows when the file is missing.
    v->SetNrRows(static_cast<int>(ligands.size()));
    const char* const names[] = {"Compound", "Formula", "Molar mass", "Rings",
                                 "Activity", "Halogen", "Comment"};
    const int widths[] = {130, 110, 82, 52, 66, 66, 110};
    // The row dialog: the name and comment may be edited, the computed values are shown read-only.
    const char* const formats[] = {"[s][160]", "[#s][160]", "[#f][90]", "[#i][60]",
                                   "[f][90]",  "[#s][60]",  "[s][240]"};
    for (int c = 1; c <= 7; ++c) {
        v->SetColName(c, names[c - 1]);
        v->SetColWidths(c, widths[c - 1]);
        v->SetColumnFormat(c, formats[c - 1]);
    }
    for (int c : {3, 5}) v->SetColAlignment(c, taRightJustify);
    v->SetColAlignment(4, taCenter);
    // Column 6 shows check boxes, set from Halogen below.
    v->SetCheckedCol(6, true);
    v->SetColumnEditable(7, true);
    // Data row r holds ligands[r − 1].
    for (int r = 1; r <= v->GetNrRows(); ++r) {
        const TLigand& l = ligands[static_cast<size_t>(r - 1)];
        v->SetElem(1, r, l.Name);
        v->SetElem(2, r, l.Formula);
        v->SetElem(3, r, l.Mass);
        v->SetElem(4, r, l.Rings);
        v->SetElem(5, r, l.Activity);
        v->SetElemChecked(6, r, l.Halogen);
    }
    v->SetCommonHeader("Benzodiazepine receptor ligands (RDKit bzr.sdf)");
    v->SetCommonHeaderVisible(true);
    v->SetFixedFirstColumn(true);
    // A double click on a data row edits the whole row in the dialog.
    v->OnDblClick = [v](TObject*) {
        // GetRow counts the head rows too, so r is the data row: with 2 head rows, grid row 3
        // gives 3 − 2 + 1 = 2. Head rows and rows past the data give an r outside 1 … NrRows and
        // are ignored.
        const int r = v->GetRow() - v->CountHeadRows() + 1;
        if (r < 1 || r > v->GetNrRows()) return;
        // The dialog opens at the list's client point (40, 40), in screen coordinates.
        const TPoint p = v->ClientToScreen({40, 40});
        v->EditRowEntries(r, p.x, p.y);
    };
    return v;
}

const TRegistration reportList{
    {"qyxwidgets", "widgets_reportlist",
     "TReportListView: the named benzodiazepine-receptor ligands of RDKit's bzr.sdf with Hill formula, molar "
     "mass, ring count and the file's activity value, shaded rows, a check box for halogenated compounds and "
     "an editable comment column; sorted by molar mass with a header click, Midazolam highlighted and "
     "Lorazepam selected",
     [] { return static_cast<TControl*>(MakeLigandList()); },
     [](TControl* C, TTestDriver& D) {
         auto* v = static_cast<TReportListView*>(C);
         // The first click on a header sorts descending.
         const TRect h = v->CellRect(2, 1);
         D.Click(C, h.Left + 20, h.Top + 5);
         // Rows are looked up after the sort because the header click reorders them.
         v->SetHighLightRow(RowOf(v, "Midazolam"));
         const int r = RowOf(v, "Lorazepam");
         // If Lorazepam is not found, no row is clicked.
         if (r > 0) {
             // The data row is turned back into a grid row, the inverse of the double-click
             // mapping, before its cell is clicked.
             const TRect cell = v->CellRect(1, r + v->CountHeadRows() - 1);
             D.Click(C, cell.Left + 20, cell.Top + 5);
         }
     },
     "click a header to sort (again to reverse), tick a halogen box, click a comment twice to edit it, "
     "double-click a row to edit it in the dialog"}};

} // namespace

} // namespace qyxgallery
