// Scoped states of the report-list view: painting held off for a bulk operation, and a flag raised
// for the duration of a step.
#pragma once

#include <qyx/QYX_replist.h>
#include <qyx/platform/ScopeGuard.h>

namespace qyx {

/// Holds the view's painting off until the returned guard goes; then the former state comes back
/// (which repaints once when painting was on before).
[[nodiscard]] inline auto HoldPaint(TReportListView* View) {
    const bool saved = View->GetSuppressPaint();
    View->SetSuppressPaint(true);
    return TScopeExit([View, saved] { View->SetSuppressPaint(saved); });
}

/// Raises Flag until the returned guard goes; then its former value comes back.
[[nodiscard]] inline auto RaiseFlag(bool& Flag) {
    const bool saved = Flag;
    Flag = true;
    return TScopeExit([&Flag, saved] { Flag = saved; });
}

} // namespace qyx
