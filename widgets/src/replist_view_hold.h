// Paint suppression of the report-list view for the duration of a bulk operation.
#pragma once

#include <qyx/QYX_replist.h>

namespace qyx {

/// Holds the view's painting off while it lives and restores the former flag afterwards (which
/// repaints once when painting was on before).
class TPaintHold {
public:
    explicit TPaintHold(TReportListView* View) : FView(View), FSaved(View->GetSuppressPaint()) {
        FView->SetSuppressPaint(true);
    }
    ~TPaintHold() { FView->SetSuppressPaint(FSaved); }
    TPaintHold(const TPaintHold&) = delete;
    TPaintHold& operator=(const TPaintHold&) = delete;

private:
    TReportListView* FView;
    bool FSaved;
};

} // namespace qyx
