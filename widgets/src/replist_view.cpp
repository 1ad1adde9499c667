// TReportListView: construction, sizes, head rows, properties, per-column flags and notifications.
#include "replist_view_hold.h"

#include <qyx/QYX_replist.h>

#include <algorithm>
#include <new>

#include <qyx/QYX_qyxbase.h>

namespace qyx {

TReportListView::TReportListView(TComponent* AOwner) : TCustomDrawGrid(AOwner) {
    // Painting stays suppressed until setup ends, and allocation failures surface as
    // EQYXRepListError.
    FSuppressPaint = true;
    try {
        FData = std::make_unique<TRLData>(nullptr);
        SetFixedCols(0);
        SetFixedRows(1);
        FData->SetNrCols(GetColCount());
        // The grid starts with one fixed row, so the data rows are the grid rows minus one.
        FData->SetNrRows(GetRowCount() - 1);
        ResizeColumnFlags(GetNrCols());
    } catch (const std::bad_alloc&) {
        RaiseComponentError<EQYXRepListError>(this, "failed to initialize table editor (out of memory)");
    }
    if (FData->GetStringArray() == nullptr)
        RaiseComponentError<EQYXRepListError>(this, "failed to initialize table editor (out of memory)");
    TCustomGrid::SetFixedColor(clBtnFace);
    // Must follow the creation of FData, whose events it hooks.
    ConnectData();
    SetOptions({goFixedVertLine, goFixedHorzLine, goColSizing, goRowSelect, goThumbTracking});
    SetDefaultDrawing(false);
    ApplyHeadRows();
    TCustomGrid::SetLeftCol(0);
    SetTopRow(1);
    SetDoubleBuffered(true);
    FSuppressPaint = false;
}

TReportListView::~TReportListView() {
    // The hooked events capture this, so they are cleared before the view goes away.
    if (FData && FData->GetStringArray()) {
        TStringArray* s = FData->GetStringArray();
        s->OnChange = nullptr;
        s->OnPercentDone = nullptr;
        s->OnBeforeSortExchange = nullptr;
    }
}

void TReportListView::ConnectData() {
    TStringArray* s = Strings();
    s->OnChange = [this](TObject* Sender) { StringsHasChanged(Sender); };
    s->OnPercentDone = [this](TObject* Sender, int P) { RepListPercDone(Sender, P); };
    s->OnBeforeSortExchange = [this](TObject* Sender, const std::string& In, std::string& Out) {
        BeforeSortExchange(Sender, In, Out);
    };
    FExchangeHooked = true;
    FData->OnPercentDone = [this](TObject* Sender, int P) { RepListPercDone(Sender, P); };
    FData->OnBeforeHTMLExport = [this](TObject* Sender, std::string& Text, int Col, int Row) {
        BeforeHTMLExport(Sender, Text, Col, Row);
    };
}

// The flags are indexed by Col - 1; growing keeps existing entries and fills new ones with left
// alignment, not editable and no password, while shrinking drops the tail.
void TReportListView::ResizeColumnFlags(int Count) {
    try {
        FColAlign.resize(static_cast<size_t>(Count), taLeftJustify);
        FColEditable.resize(static_cast<size_t>(Count), false);
        FColPwd.resize(static_cast<size_t>(Count), false);
    } catch (const std::bad_alloc&) {
        RaiseComponentError<EQYXRepListError>(this, "not enough memory on heap");
    }
}

// ---- Notifications ----------------------------------------------------------------------------

void TReportListView::Changed() {
    if (OnChange) OnChange(this);
}

void TReportListView::ChangedSetup() {
    if (OnChangeSetup) OnChangeSetup(this);
}

void TReportListView::ChangedSelection() {
    if (OnSelectedChange) OnSelectedChange(this);
}

void TReportListView::StringsHasChanged(TObject*) {
    // Changes made while FSelecting is raised raise no event and cause no repaint.
    if (FSelecting) return;
    Changed();
    Invalidate();
}

void TReportListView::RepListPercDone(TObject*, int Percent) {
    if (OnPercentDone) OnPercentDone(this, Percent);
}

void TReportListView::BeforeSortExchange(TObject*, const std::string& InString, std::string& OutString) {
    // Starts as a copy, so without a handler the sort key is the text itself.
    OutString = InString;
    if (OnBeforeSortExchange) OnBeforeSortExchange(this, InString, OutString);
}

void TReportListView::BeforeHTMLExport(TObject*, std::string& Text, int Col, int Row) {
    if (OnBeforeHTMLExport) OnBeforeHTMLExport(this, Text, Col, Row);
}

void TReportListView::CheckStateHasChanged(TObject*, bool State, int Col, int Row) {
    if (OnCheckedChange) OnCheckedChange(this, State, Col, Row);
}

void TReportListView::SetSuppressPaint(bool Value) {
    if (Value == FSuppressPaint) return;
    FSuppressPaint = Value;
    // Only clearing the flag repaints.
    if (!Value) Invalidate();
}

// ---- Sizes and head rows ------------------------------------------------------------------------

int TReportListView::HeadRowHeight() {
    TCanvas* c = GetCanvas();
    c->SetFont(GetFont());
    // "gM" spans both ascender and descender height; 6 pixels are added as margin.
    return c->TextHeight("gM") + 6;
}

void TReportListView::ApplyHeadRows() {
    const int h = CountHeadRows();
    // Keeps at least one row below the head rows even when there is no data.
    SetRowCount(std::max(h + GetNrRows(), h + 1));
    SetFixedRows(h);
    SetRowHeights(0, GetDefaultRowHeight());
    if (GetRowCount() > 1) SetRowHeights(1, GetDefaultRowHeight());
    const int hh = HeadRowHeight();
    // Rows 0 and 1 are first reset to the default height, then every head row gets the text
    // height.
    for (int r = 0; r < h; ++r) SetRowHeights(r, hh);
}

void TReportListView::SetNrRows(int Value) {
    FData->SetNrRows(Value);
    // The selection returns to the origin before the grid is resized.
    SetSelection({0, 0, 0, 0});
    ApplyHeadRows();
    Invalidate();
    ChangedSetup();
}

void TReportListView::SetNrCols(int Value) {
    const int k = GetColCount();
    // New columns copy the width of the previous last column, or the default when there were none;
    // 3 columns with the last 80 wide, then SetNrCols(5), gives columns 4 and 5 a width of 80.
    const int w = k > 0 ? TCustomGrid::GetColWidths(k - 1) : GetDefaultColWidth();
    FData->SetNrCols(Value);
    const int n = GetNrCols();
    SetColCount(n);
    for (int c = k; c < n; ++c) TCustomGrid::SetColWidths(c, w);
    // The fixed column is set again after the column count changes.
    SetFixedCols(FFixedFirstColumn ? 1 : 0);
    ResizeColumnFlags(n);
    Invalidate();
    ChangedSetup();
}

void TReportListView::SetCommonHeaderVisible(bool Value) {
    if (Value == FCommonHeaderVisible) return;
    FCommonHeaderVisible = Value;
    ApplyHeadRows();
    Changed();
    Invalidate();
}

void TReportListView::SetColumnHeadersVisible(bool Value) {
    if (Value == FColumnHeadersVisible) return;
    FColumnHeadersVisible = Value;
    ApplyHeadRows();
    Changed();
    Invalidate();
}

void TReportListView::SetCommonHeader(const std::string& Value) {
    if (Value == FData->GetCommonHeader()) return;
    FData->SetCommonHeader(Value);
    Changed();
    Invalidate();
}

void TReportListView::SetCommonHeaderAlignment(TAlignment Value) {
    if (Value == FCommonHeaderAlignment) return;
    FCommonHeaderAlignment = Value;
    Changed();
    Invalidate();
}

void TReportListView::SetDefaultColWidth(int Value) {
    TCustomGrid::SetDefaultColWidth(Value);
    Invalidate();
    ChangedSetup();
}

void TReportListView::SetDefaultRowHeight(int Value) {
    TCustomGrid::SetDefaultRowHeight(Value);
    const int hh = HeadRowHeight();
    for (int r = 0; r < CountHeadRows(); ++r) SetRowHeights(r, hh);
    Invalidate();
    ChangedSetup();
}

void TReportListView::SetColorColumnHd(TColor Value) {
    TCustomGrid::SetFixedColor(Value);
    Invalidate();
    ChangedSetup();
}

void TReportListView::SetInterRowIndi(int Value) {
    if (Value == FInterRowIndi) return;
    FInterRowIndi = Value;
    Invalidate();
}

void TReportListView::SetShowEmptyCheckBoxes(bool Value) {
    if (Value == FShowEmptyCheckBoxes) return;
    FShowEmptyCheckBoxes = Value;
    Invalidate();
}

void TReportListView::SetFixedFirstColumn(bool Value) {
    FFixedFirstColumn = Value;
    SetFixedCols(Value ? 1 : 0);
    Changed();
    Invalidate();
}

void TReportListView::SetEnabled(bool Value) {
    FEnabled = Value;
    TCustomDrawGrid::SetEnabled(Value);
    Refresh();
}

void TReportListView::SetLeftCol(int Value) {
    // Maps the 1-based column to the 0-based grid index: 0 and 1 both give 0, and values above
    // NrCols give the last column.
    TCustomGrid::SetLeftCol(std::max(std::min(Value, GetNrCols()) - 1, 0));
}

void TReportListView::SetTopRow(int Value) {
    const int h = CountHeadRows();
    // Clamped between the first data row h and h + NrRows.
    TCustomGrid::SetTopRow(std::clamp(Value, h, h + GetNrRows()));
}

void TReportListView::SetRowSelectMode(int Value) {
    // Mode 2 returns without clearing row marks or raising the selection event; mode 0 moves the
    // selection beyond the last cell.
    FRowSelectMode = std::clamp(Value, 0, 2);
    if (FRowSelectMode == 2) return;
    {
        const auto hold = HoldPaint(this);
        ClearRowBits();
        if (FRowSelectMode == 0)
            SetSelection({GetNrCols() + 1, GetNrRows() + 1, GetNrCols() + 1, GetNrRows() + 1});
    }
    ChangedSelection();
}

// ---- Columns ----------------------------------------------------------------------------------

void TReportListView::SetColName(int Col, const std::string& Name) {
    if (!InCols(Col)) return;
    FData->SetColName(Col, Name);
    Changed();
    Invalidate();
}

void TReportListView::SetColumnFormat(int Col, const std::string& Format) {
    if (!InCols(Col)) return;
    FData->SetColumnFormat(Col, Format);
    Changed();
    Invalidate();
}

void TReportListView::SetCheckedCol(int Col, bool Flag) {
    FData->SetCheckedCol(Col, Flag);
    Changed();
    Invalidate();
}

void TReportListView::SetElemChecked(int Col, int Row, bool Flag) {
    // Same as the table's, without a repaint or an event.
    const auto quiet = RaiseFlag(FSelecting);
    FData->SetElemChecked(Col, Row, Flag);
}

TAlignment TReportListView::GetColAlignment(int Col) const {
    // Columns out of range read as left-aligned, not editable, not a password and of width 0.
    return InCols(Col) ? FColAlign[static_cast<size_t>(Col - 1)] : taLeftJustify;
}

void TReportListView::SetColAlignment(int Col, TAlignment Value) {
    if (!InCols(Col) || FColAlign[static_cast<size_t>(Col - 1)] == Value) return;
    FColAlign[static_cast<size_t>(Col - 1)] = Value;
    Changed();
    Invalidate();
}

bool TReportListView::GetColumnEditable(int Col) const {
    return InCols(Col) && FColEditable[static_cast<size_t>(Col - 1)];
}

void TReportListView::SetColumnEditable(int Col, bool Value) {
    // Unlike the other setters, this one raises no event and causes no repaint.
    if (InCols(Col)) FColEditable[static_cast<size_t>(Col - 1)] = Value;
}

bool TReportListView::GetColumnIsPwd(int Col) const {
    return InCols(Col) && FColPwd[static_cast<size_t>(Col - 1)];
}

void TReportListView::SetColumnIsPwd(int Col, bool Value) {
    if (!InCols(Col) || FColPwd[static_cast<size_t>(Col - 1)] == Value) return;
    FColPwd[static_cast<size_t>(Col - 1)] = Value;
    Changed();
    Invalidate();
}

int TReportListView::GetColWidths(int Col) const {
    return InCols(Col) ? TCustomGrid::GetColWidths(Col - 1) : 0;
}

void TReportListView::SetColWidths(int Col, int Width) {
    if (InCols(Col)) TCustomGrid::SetColWidths(Col - 1, Width);
    ChangedSetup();
}

void TReportListView::AutoColWidth(int Col, bool UseHeader, int Extra) {
    int m = 0;
    if (InCols(Col)) {
        TCanvas* c = GetCanvas();
        c->SetFont(GetFont());
        const bool italic = GetFont()->GetStyle().Contains(fsItalic);
        const bool checked = FData->GetCheckedCol(Col);
        for (int r = 1; r <= GetNrRows(); ++r) {
            // A check-box column adds 16 pixels and an italic font adds 2; the header adds 13 when
            // it is the sort column.
            int w = c->TextWidth(FData->GetElem(Col, r)) + (checked ? 16 : 0) + (italic ? 2 : 0);
            m = std::max(m, w);
        }
        if (UseHeader) {
            const int w =
                c->TextWidth(FData->GetColName(Col)) + (FData->SortColumn == Col ? 13 : 0) + (italic ? 2 : 0);
            m = std::max(m, w);
        }
        // The result is the widest text plus Extra plus 9, never below 4; for an invalid column,
        // SetColWidths changes no width and only reports the setup change.
        SetColWidths(Col, std::max(m + Extra + 9, 4));
        return;
    }
    SetColWidths(Col, m + Extra + 9);
}

void TReportListView::ExpandColWidth(int Col, int Margin) {
    if (InCols(Col)) {
        int s = 0;
        for (int c = 1; c <= GetNrCols(); ++c)
            if (c != Col) s += TCustomGrid::GetColWidths(c - 1);
        // Col gets the rest of the control's width, at least 16: width 500, Margin 20 and other
        // columns summing 300 give 180.
        TCustomGrid::SetColWidths(Col - 1, std::max(GetWidth() - Margin - s, 16));
    }
    ChangedSetup();
}

void TReportListView::MouseCell(int X, int Y, int& Col, int& Row) const {
    int gc = -1, gr = -1;
    MouseToCell(X, Y, gc, gr);
    // Grid coordinates become 1-based; Row is 0 outside the cells, -2 on the common header, -1 on
    // another head row, else the data row: with h = 2, grid row 2 is row 1.
    Col = gc >= 0 ? gc + 1 : 0;
    const int h = CountHeadRows();
    if (gr < 0)
        Row = 0;
    else if (gr >= h)
        Row = gr - h + 1;
    else if (FCommonHeaderVisible && gr == 0)
        Row = -2;
    else
        Row = -1;
}

void TReportListView::FontChanged() {
    TCustomDrawGrid::FontChanged();
    // The head rows fit the font's text.
    if (!FData) return;
    const int hh = HeadRowHeight();
    for (int r = 0; r < CountHeadRows(); ++r) SetRowHeights(r, hh);
}

} // namespace qyx
