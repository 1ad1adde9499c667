// qyxwidgets tile: the mark selector.
#include "Gallery.h"
#include "Sheet.h"

#include <qyx/QYX_marksel.h>

namespace qyxgallery {

using namespace qyx;

namespace {

const TRegistration markSelector{
    {"qyxwidgets", "widgets_marksel",
     "TMarkSel: the 48 marks (0, the cross, means no mark) in a 12 x 4 grid; mark 9 selected by a "
     "click (white cell, navy symbol)",
     [] {
         auto* s = new TMarkSel(nullptr);
         // Twelve columns by four rows give 48 cells in a 352 × 124 selector, which the titled
         // sheet below wraps.
         s->SetBounds(0, 0, 352, 124);
         s->SetNrOfColumns(12);
         s->SetNrOfRows(4);
         return static_cast<TControl*>(
             new TTitledSheet<TMarkSel>(s, "TMarkSel: the 48 marks to choose from",
                                        "mark 9 selected by a click (white cell, navy symbol)"));
     },
     [](TControl* C, TTestDriver& D) {
         // Inner is the selector itself, so the click goes to it in its own coordinates, and
         // MarkCentre finds mark 9's cell whatever the cell size.
         auto* s = static_cast<TTitledSheet<TMarkSel>*>(C)->Inner;
         D.Click(s, s->MarkCentre(9).x, s->MarkCentre(9).y);
     },
     "move over the marks to highlight them; click one to select it"}};

} // namespace

} // namespace qyxgallery
