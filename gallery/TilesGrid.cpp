// qyxui grid tile: a draw grid over the chemistry library's element table.
#include "Gallery.h"

#include <qyx/QYX_CData.h>
#include <qyx/platform/Grids.h>

#include <cstdio>

namespace qyxgallery {

namespace {

using namespace qyx;

/// The text of a cell of the element table: the header row, the atomic number in the fixed column,
/// then symbol, name, average atomic weight and the mass number of the main isotope.
std::string ElementText(int C, int R) {
    static const char* const heads[] = {"Z", "Symbol", "Name", "Weight", "Mass no."};
    if (R == 0) return heads[C];
    switch (C) {
    case 0: return std::to_string(R);
    case 1: return CElemSymb(R);
    case 2: return CElemName(R);
    case 3: {
        const double w = ChemAtWeight(R);
        if (w == 0.0) return "-";
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.4f", w);
        return buf;
    }
    default: return std::to_string(IntAtWeight(R));
    }
}

TControl* MakeElementGrid() {
    auto* g = new TDrawGrid(nullptr);
    g->SetBounds(0, 0, 420, 260);
    g->SetColCount(5);
    g->SetRowCount(104);
    g->SetDefaultRowHeight(20);
    g->SetColWidths(0, 36);
    g->SetColWidths(2, 110);
    g->SetColWidths(3, 80);
    g->SetOptions(g->GetOptions() + TGridOptions{goColSizing, goThumbTracking});
    g->GetFont()->SetName("Arial");
    g->GetFont()->SetSize(9);
    g->OnDrawCell = [g](TObject*, int C, int R, TRect Rect, TGridDrawState State) {
        TCanvas* c = g->GetCanvas();
        const std::string text = ElementText(C, R);
        // Numbers right-aligned, words left-aligned, headers bold.
        if (State.Contains(gdFixed) && R == 0) c->GetFont()->SetStyle({fsBold});
        const bool number = R > 0 && C != 1 && C != 2;
        const int x = number ? Rect.Right - 4 - c->TextWidth(text) : Rect.Left + 4;
        c->GetBrush()->SetStyle(bsClear);
        c->TextRect(Rect, x, Rect.Top + 3, text);
    };
    return g;
}

const TRegistration grid{
    {"qyxui", "ui_drawgrid",
     "A draw grid over the element table (symbol, name, average atomic weight, mass number of the main "
     "isotope) with a fixed header row and a fixed column of atomic numbers; the range from chlorine's "
     "symbol to bromine's weight selected by a click and a Shift-click",
     MakeElementGrid,
     [](TControl* C, TTestDriver& D) {
         auto* g = static_cast<TDrawGrid*>(C);
         g->SetTopRow(15);
         D.ProcessMessages();
         // Click chlorine's symbol, scroll down, then Shift-click bromine's weight.
         const TRect cl = g->CellRect(1, 17);
         D.Click(C, cl.Left + 5, cl.Top + 5);
         g->SetTopRow(26);
         D.ProcessMessages();
         const TRect br = g->CellRect(3, 35);
         D.Click(C, br.Left + 5, br.Top + 5, mbLeft, {ssShift});
     },
     "scroll with the wheel or the scroll bar, drag a header edge to size a column, drag or Shift+arrows "
     "to select"}};

} // namespace

} // namespace qyxgallery
