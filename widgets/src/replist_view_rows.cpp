// TReportListView: sorting, inserting, removing, filling and clearing rows.
#include "replist_view_hold.h"

#include <qyx/QYX_replist.h>

#include <algorithm>

namespace qyx {

// ---- Row operations -------------------------------------------------------------------------------

void TReportListView::HookSortExchange() {
    // The string array sorts much faster without a handler to show each text to, so the view's
    // handler is attached only while someone listens: the view's event or the table's own.
    const bool wanted = static_cast<bool>(OnBeforeSortExchange);
    // FExchangeHooked records only whether the view's own event is wired. With neither handler
    // set, the array gets none.
    TStringArray* s = Strings();
    if (wanted) {
        s->OnBeforeSortExchange = [this](TObject* Sender, const std::string& In, std::string& Out) {
            BeforeSortExchange(Sender, In, Out);
        };
    } else if (FData->OnBeforeSortExchange) {
        s->OnBeforeSortExchange = [this](TObject* Sender, const std::string& In, std::string& Out) {
            FData->BeforeSortExchange(Sender, In, Out);
        };
    } else {
        s->OnBeforeSortExchange = nullptr;
    }
    FExchangeHooked = wanted;
}

void TReportListView::Sort(int Col, bool Ascending) {
    // The handler is chosen again for every sort, so changes to OnBeforeSortExchange since the
    // last sort are taken up.
    HookSortExchange();
    FData->Sort(Col, Ascending);
    Invalidate();
}

void TReportListView::UnSort() {
    FData->UnSort();
    Invalidate();
}

int TReportListView::InsertRow(int Row) {
    {
        const auto hold = HoldPaint(this);
        // A row inside the table is inserted before Row. A row beyond the end appends and returns
        // the new last row. A Row below 1 inserts nothing and comes back unchanged.
        if (Row >= 1 && Row <= GetNrRows()) {
            Strings()->InsertRow(Row);
            FData->SetNrRows(GetNrRows() + 1);
            SetNrRows(GetNrRows());
        } else if (Row > GetNrRows()) {
            SetNrRows(GetNrRows() + 1);
            Row = GetNrRows();
        }
        // -1 matches no 1-based column, so no header shows a sort arrow after an insert.
        FData->SortColumn = -1;
    }
    return Row;
}

int TReportListView::AddRow() {
    SetNrRows(GetNrRows() + 1);
    return GetNrRows();
}

void TReportListView::RemoveRow(int Row) {
    if (!InRows(Row)) return;
    // The grid keeps at least one data row, and the last remaining row is only emptied. The empty
    // row left by SetNrRows(0) is hidden by Paint.
    if (GetNrRows() > 1) {
        {
            const auto hold = HoldPaint(this);
            Strings()->RemoveRow(Row);
            // The array keeps its rows; the table's count follows by one.
            FData->SetNrRows(GetNrRows() - 1);
            const int h = CountHeadRows();
            SetRowCount(std::max(GetNrRows() + h, h + 1));
        }
        ChangedSetup();
        return;
    }
    const auto hold = HoldPaint(this);
    for (int c = 1; c <= GetNrCols(); ++c) Strings()->SetString(c, Row, "");
    Strings()->SetRowAttrib(Row, 0);
    SetNrRows(0);
}

void TReportListView::RemoveEmptyRows() {
    // Rows are walked from the bottom, so a removal never shifts a row that has yet to be checked.
    // A row counts as empty when every column is empty.
    for (int r = GetNrRows(); r >= 1; --r) {
        bool empty = true;
        for (int c = 1; c <= GetNrCols() && empty; ++c) empty = FData->GetElem(c, r).empty();
        if (empty) RemoveRow(r);
    }
}

void TReportListView::Fill(const std::string& Text) {
    const auto hold = HoldPaint(this);
    FData->Fill(Text);
}

void TReportListView::Clear() {
    FData->Clear();
    // Every column goes back to left-aligned, not editable and not masked; the vectors keep their
    // sizes.
    std::fill(FColAlign.begin(), FColAlign.end(), taLeftJustify);
    std::fill(FColEditable.begin(), FColEditable.end(), false);
    std::fill(FColPwd.begin(), FColPwd.end(), false);
    Invalidate();
}

} // namespace qyx
