// TReportListView: the table's file operations applied to the view, and copying a view.
#include <qyx/QYX_replist.h>

#include <new>

#include <qyx/QYX_qyxbase.h>
#include <qyx/platform/ScopeGuard.h>

namespace qyx {

// ---- Files ------------------------------------------------------------------------------------

int TReportListView::LoadLinesFromFile(int Col, int FirstRow, const std::string& FileName) {
    // The table reads the lines first. The row count read back from it is then set on the view, so
    // the grid's rows follow the load. The table's result is returned unchanged.
    const int n = FData->LoadLinesFromFile(Col, FirstRow, FileName);
    SetNrRows(GetNrRows());
    return n;
}

bool TReportListView::ReadFromXMLString(const std::string& XML, const std::string& ADataID) {
    const bool ok = FData->ReadFromXMLString(XML, ADataID);
    // The view's column and row counts are taken from the table only on success, and the comma
    // operator keeps both calls under the if. On failure the grid keeps its former size and false
    // is passed on.
    if (ok) SetNrCols(FData->GetNrOfColumns()), SetNrRows(FData->GetNrOfRows());
    return ok;
}

bool TReportListView::ReadFromXMLStream(TStream* Stream, const std::string& ADataID) {
    const bool ok = FData->ReadFromXMLStream(Stream, ADataID);
    // Same rule as the string reader: the sizes follow the table only when the stream was read.
    if (ok) SetNrCols(FData->GetNrOfColumns()), SetNrRows(FData->GetNrOfRows());
    return ok;
}

bool TReportListView::ReadFromOpenXMLFile(TextFile& F, const std::string& ADataID) {
    const bool ok = FData->ReadFromOpenXMLFile(F, ADataID);
    // The file is already open and stays the caller's. On success the grid is resized to the
    // table.
    if (ok) SetNrCols(FData->GetNrOfColumns()), SetNrRows(FData->GetNrOfRows());
    return ok;
}

bool TReportListView::LoadFromXMLFile(const std::string& FileName, const std::string& ADataID) {
    const bool ok = FData->LoadFromXMLFile(FileName, ADataID);
    if (ok) SetNrCols(FData->GetNrOfColumns()), SetNrRows(FData->GetNrOfRows());
    return ok;
}

void TReportListView::WriteToOpenXMLFile(TextFile& F, bool CreateHeader, const std::string& ADataID) {
    // Writing changes neither the table nor the view, so no resize or repaint follows.
    FData->WriteToOpenXMLFile(F, CreateHeader, ADataID);
}

void TReportListView::WriteToXMLStream(TStream* Stream, bool CreateHeader, const std::string& ADataID) {
    FData->WriteToXMLStream(Stream, CreateHeader, ADataID);
}

void TReportListView::SaveAsXMLFile(const std::string& FileName, const std::string& ADataID) {
    FData->SaveAsXMLFile(FileName, ADataID);
}

void TReportListView::ExportHTMLTable(const std::string& FileName, int FirstCol, int FirstRow, int LastCol,
                                      int LastRow, std::span<const int> ColWidths, int Border,
                                      int CellPadding, int CellSpacing, int TableWidth, bool WithNames,
                                      const std::string& Title, const std::string& Caption,
                                      const std::string& HeaderColor) {
    // Every export parameter goes to the table unchanged, and the view adds nothing of its own.
    FData->ExportHTMLTable(FileName, FirstCol, FirstRow, LastCol, LastRow, ColWidths, Border, CellPadding,
                           CellSpacing, TableWidth, WithNames, Title, Caption, HeaderColor);
}

// ---- Copy ---------------------------------------------------------------------------------------

void TReportListView::Assign(const TPersistent* Source) {
    // Sources that are not report-list views are left to the base grid's copy.
    const auto* src = dynamic_cast<const TReportListView*>(Source);
    if (src == nullptr) {
        TCustomDrawGrid::Assign(Source);
        return;
    }
    // Assigning a view to itself returns before any field is touched.
    if (src == this) return;
    {
        // Painting is held off while copying; afterwards the source's state is taken over.
        const bool saved = FSuppressPaint;
        FSuppressPaint = true;
        // When the guard fires it puts the saved flag back. After a normal copy the flag is taken
        // from the source, so both views end in the same paint state.
        const TScopeFail restore([this, saved] { FSuppressPaint = saved; });
        CopyViewFrom(*src);
    }
    FSuppressPaint = src->FSuppressPaint;
    // This repaints once with the copied settings. If the source had painting suppressed, Paint
    // returns at once and nothing is drawn.
    Invalidate();
}

void TReportListView::CopyViewFrom(const TReportListView& Src) {
    const TReportListView* src = &Src;
    // The settings are copied before the table, so the resizing below runs with the source's
    // colours and flags already in place.
    FAutoAdvance = src->FAutoAdvance;
    FColorText = src->FColorText;
    FColorBkgdNormal = src->FColorBkgdNormal;
    FColorBkgdShaded = src->FColorBkgdShaded;
    FRowColPattern = src->FRowColPattern;
    FColorHigh = src->FColorHigh;
    FColorHighText = src->FColorHighText;
    FHighLightBold = src->FHighLightBold;
    FHighLightRow = src->FHighLightRow;
    FHighLightColumn = src->FHighLightColumn;
    FColorSelectedRow = src->FColorSelectedRow;
    FColorSelectedRowText = src->FColorSelectedRowText;
    FColorSelectedCol = src->FColorSelectedCol;
    FColorSelectedColText = src->FColorSelectedColText;
    FColorSelectedBoth = src->FColorSelectedBoth;
    FColorSelectedBothText = src->FColorSelectedBothText;
    FColorCommonHd = src->FColorCommonHd;
    FColorCommonHdText = src->FColorCommonHdText;
    // The column header colour lives in the grid's fixed colour, which GetColorColumnHd reads
    // back, so it goes through the grid's setter.
    TCustomGrid::SetFixedColor(src->GetColorColumnHd());
    FColorColumnHdText = src->FColorColumnHdText;
    FCommonHeaderAlignment = src->FCommonHeaderAlignment;
    FCommonHeaderVisible = src->FCommonHeaderVisible;
    FColumnHeadersVisible = src->FColumnHeadersVisible;
    FInterRowIndicatorColor = src->FInterRowIndicatorColor;
    FInterRowIndicatorWidth = src->FInterRowIndicatorWidth;
    FInterRowIndi = src->FInterRowIndi;
    FRowSelectMode = src->FRowSelectMode;
    FSortEnabled = src->FSortEnabled;
    FShowEmptyCheckBoxes = src->FShowEmptyCheckBoxes;
    // The last mouse position and the range anchor are copied too, so a following double-click or
    // shift-click acts from the source's positions.
    FLastMouseX = src->FLastMouseX;
    FLastMouseY = src->FLastMouseY;
    FRangeAnchor = src->FRangeAnchor;
    // The handlers are copied, so afterwards both views call the same callbacks.
    OnChange = src->OnChange;
    OnChangeSetup = src->OnChangeSetup;
    OnSelectedChange = src->OnSelectedChange;
    OnCheckedChange = src->OnCheckedChange;
    OnRequestEditFormat = src->OnRequestEditFormat;
    OnBeforeRenderCell = src->OnBeforeRenderCell;
    OnPercentDone = src->OnPercentDone;
    OnBeforeSortExchange = src->OnBeforeSortExchange;
    OnBeforeHTMLExport = src->OnBeforeHTMLExport;
    FData->Assign(src->FData.get());
    // The copied table has a new string array: the view's handlers go to it.
    ConnectData();
    SetColCount(GetNrCols());
    ApplyHeadRows();
    FFixedFirstColumn = src->FFixedFirstColumn;
    // The grid gets exactly one fixed column when the first column is fixed, and none otherwise.
    SetFixedCols(FFixedFirstColumn ? 1 : 0);
    try {
        // The per-column vectors may allocate. An allocation failure here becomes the component's
        // EQYXRepListError, after the table and every setting above have already been copied.
        FColAlign = src->FColAlign;
        FColEditable = src->FColEditable;
        FColPwd = src->FColPwd;
    } catch (const std::bad_alloc&) {
        RaiseComponentError<EQYXRepListError>(this, "not enough memory on heap");
    }
}

void TReportListView::AssignTo(TPersistent* Dest) const {
    if (auto* dest = dynamic_cast<TReportListView*>(Dest)) {
        // A report-list destination copies through its own Assign, so both directions take the
        // same path. Other destinations go to the base grid.
        dest->Assign(this);
        return;
    }
    TCustomDrawGrid::AssignTo(Dest);
}

} // namespace qyx
