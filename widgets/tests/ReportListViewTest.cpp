// TReportListView: numbering with 0, 1 and 2 head rows, painting (shading, selection, highlight,
// check boxes, passwords, sort arrow, indicator line), selection by mouse and keys, check boxes,
// header-click sorting, in-place editing, row operations and the order of the events.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <qyx/QYX_replist.h>
#include <qyx/platform/Bitmap.h>
#include <qyx/platform/Forms.h>
#include <qyx/platform/Screen.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

using TLog = std::vector<std::string>;

/// Eight light elements: name, symbol, average atomic weight.
const char* const Elements[][3] = {{"Hydrogen", "H", "1.008"},  {"Helium", "He", "4.0026"},
                                   {"Lithium", "Li", "6.94"},   {"Beryllium", "Be", "9.0122"},
                                   {"Boron", "B", "10.81"},     {"Carbon", "C", "12.011"},
                                   {"Nitrogen", "N", "14.007"}, {"Oxygen", "O", "15.999"}};

/// The widest text of one column of the elements.
int Widest(TCanvas* C, int Col) {
    // Col is a 0-based index into an Elements row: 0 name, 1 symbol, 2 weight.
    int w = 0;
    for (const auto& e : Elements) w = std::max(w, C->TextWidth(e[Col]));
    return w;
}

/// A shown form holding a 500 x 300 view with the eight elements in three columns.
class ReportListViewTest : public ::testing::Test {
protected:
    // The view is 500 x 300 inside a 520 x 320 borderless form. Row r holds Elements[r - 1] in
    // columns 1 to 3.
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 520, 320);
        v = new TReportListView(form.get());
        v->SetParent(form.get());
        v->SetBounds(0, 0, 500, 300);
        v->SetNrCols(3);
        v->SetNrRows(8);
        v->SetColName(1, "Name");
        v->SetColName(2, "Symbol");
        v->SetColName(3, "Weight");
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 3; ++c) v->SetElem(c, r, Elements[r - 1][c - 1]);
        form->Show();
        Driver.ProcessMessages();
    }
    /// The rectangle of a data cell (data numbering) as the grid lays it out.
    TRect Cell(int Col, int Row) const { return v->CellRect(Col - 1, Row + v->CountHeadRows() - 1); }
    // The last head row, the one with the column names; with one head row that is grid row 0.
    TRect Head(int Col) const { return v->CellRect(Col - 1, v->CountHeadRows() - 1); }
    TColor Px(int X, int Y) {
        // Processes pending messages first, so a repaint caused by the previous step is done
        // before the pixel is read.
        Driver.ProcessMessages();
        return Driver.Pixel(v, X, Y);
    }
    /// The background of a data cell, read right of its text.
    TColor Bkgd(int Col, int Row) {
        const TRect r = Cell(Col, Row);
        // Samples 2 px inside the right edge, away from the left-aligned text.
        return Px(r.Right - 2, r.Top + 2);
    }
    void ClickCell(int Col, int Row, int Dx = 30, TShiftState Shift = {}) {
        const TRect r = Cell(Col, Row);
        // Clicks 5 px below the cell's top, Dx from its left edge.
        Driver.Click(v, r.Left + Dx, r.Top + 5, mbLeft, Shift);
    }
    std::vector<int> SelectedRows() const {
        std::vector<int> out;
        for (int r = 1; r <= v->GetNrRows(); ++r)
            if (v->GetRowSelect(r)) out.push_back(r);
        return out;
    }
    std::vector<std::string> Column(int Col) const {
        std::vector<std::string> out;
        for (int r = 1; r <= v->GetNrRows(); ++r) out.push_back(v->GetElem(Col, r));
        return out;
    }
    void LogEvents() {
        // Records "change?" when the sender is not the view, so a wrong sender shows up in the
        // log.
        v->OnChange = [this](TObject* S) { log.push_back(S == v ? "change" : "change?"); };
        v->OnChangeSetup = [this](TObject*) { log.push_back("setup"); };
        v->OnSelectedChange = [this](TObject*) { log.push_back("selected"); };
        v->OnCheckedChange = [this](TObject* S, bool State, int C, int R) {
            log.push_back(std::string(S == v ? "" : "?") + "checked " + (State ? "1 " : "0 ") +
                          std::to_string(C) + " " + std::to_string(R));
        };
    }

    TTestDriver Driver;
    std::unique_ptr<TForm> form;
    TReportListView* v = nullptr;
    TLog log;
};

} // namespace

TEST_F(ReportListViewTest, ANewViewHasTheDocumentedDefaults) {
    TReportListView fresh(nullptr);
    EXPECT_EQ(fresh.GetNrCols(), 5);
    EXPECT_EQ(fresh.GetNrRows(), 4);
    EXPECT_EQ(fresh.CountHeadRows(), 1);
    EXPECT_EQ(fresh.GetFixedRows(), 1);
    EXPECT_EQ(fresh.GetFixedCols(), 0);
    EXPECT_EQ(fresh.GetRowCount(), 5);
    EXPECT_EQ(fresh.GetCommonHeader(), "QYX Report Listview");
    EXPECT_EQ(fresh.GetRowSelectMode(), 1);
    EXPECT_EQ(fresh.GetColorBkgdShaded(), 0xF0E0D0);
    EXPECT_EQ(fresh.GetColorColumnHd(), clBtnFace);
    EXPECT_EQ(fresh.GetColorSelectedRow(), 0x94BAED);
    EXPECT_EQ(fresh.GetLeftCol(), 1);
    EXPECT_FALSE(fresh.GetDefaultDrawing());
    const TGridOptions o = fresh.GetOptions();
    EXPECT_TRUE(o.Contains(goRowSelect) && o.Contains(goColSizing) && o.Contains(goFixedVertLine));
    EXPECT_FALSE(o.Contains(goEditing) || o.Contains(goVertLine) || o.Contains(goHorzLine));
}

// Head rows are the common header plus the column names. Data rows keep their numbers whichever
// are shown.
TEST_F(ReportListViewTest, DataRowsFollowTheHeadRowsInEveryArrangement) {
    struct Case {
        bool Common, Columns;
        int H;
    };
    for (const Case& k :
         {Case{false, false, 0}, Case{false, true, 1}, Case{true, false, 1}, Case{true, true, 2}}) {
        // Gives distinct traces 0, 10, 11 and 21, so the two one-head-row cases can be told apart.
        SCOPED_TRACE(k.H * 10 + k.Common);
        v->SetCommonHeaderVisible(k.Common);
        v->SetColumnHeadersVisible(k.Columns);
        ASSERT_EQ(v->CountHeadRows(), k.H);
        EXPECT_EQ(v->GetFixedRows(), k.H);
        EXPECT_EQ(v->GetRowCount(), k.H + 8);
        // Every data row is drawn from its own record, and MouseCell reads it back.
        std::vector<std::pair<int, int>> drawn;
        v->OnBeforeRenderCell = [&](TObject*, int C, int R, TColor&, TColor&, TColor&, TFontStyles&,
                                    std::string& T) {
            // R arrives in data numbering, so Elements[R - 1] matches only when each data row is
            // drawn from its own record.
            if (C == 2 && T == Elements[R - 1][1]) drawn.push_back({C, R});
        };
        v->Invalidate();
        Driver.ProcessMessages();
        EXPECT_GE(drawn.size(), 8u);
        v->OnBeforeRenderCell = nullptr;
        int c = 0, r = 0;
        const TRect cell = Cell(2, 3);
        v->MouseCell(cell.Left + 3, cell.Top + 3, c, r);
        EXPECT_EQ(c, 2);
        EXPECT_EQ(r, 3);
        if (k.Common) {
            v->MouseCell(5, v->CellRect(0, 0).Top + 3, c, r);
            // MouseCell reports -2 for the common header, -1 for the column-name row and 0 below
            // the last data row.
            EXPECT_EQ(r, -2);
        }
        if (k.Columns) {
            v->MouseCell(5, Head(1).Top + 3, c, r);
            EXPECT_EQ(r, -1);
        }
        v->MouseCell(5, 299, c, r);
        EXPECT_EQ(r, 0);
    }
}

TEST_F(ReportListViewTest, ShadingBandsSpanRowColPatternRows) {
    v->SetRowColPattern(2);
    // With pattern 2 rows form shaded bands of two: rows 1-2 shaded, 3-4 white, 5-6 shaded.
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(Bkgd(1, r), (r == 3 || r == 4) ? 0xFFFFFF : 0xF0E0D0) << r;
    // The band between two cells of a row carries the row's colour, not the grid's.
    const TRect a = Cell(1, 1);
    EXPECT_EQ(Px(a.Right, a.Top + 3), 0xF0E0D0);
    v->SetRowColPattern(0);
    EXPECT_EQ(Bkgd(1, 1), 0xFFFFFF);
}

TEST_F(ReportListViewTest, SelectionHighlightAndFixedColumnColours) {
    v->SetRowSelect(2, true);
    v->SetColSelect(3, true);
    v->SetColorSelectedCol(0x00FF00);
    v->SetColorSelectedBoth(0x0000FF);
    // The selected-row colour defaults to 0x94BAED. Cell (3,2) is in a selected row and a selected
    // column, so it takes the "both" colour.
    EXPECT_EQ(Bkgd(1, 2), 0x94BAED);
    EXPECT_EQ(Bkgd(3, 1), 0x00FF00);
    EXPECT_EQ(Bkgd(3, 2), 0x0000FF);
    v->SetHighLightRow(5);
    // The highlighted row gets 0xCC9966.
    EXPECT_EQ(Bkgd(2, 5), 0xCC9966);
    v->SetFixedFirstColumn(true);
    EXPECT_EQ(v->GetFixedCols(), 1);
    EXPECT_EQ(Bkgd(1, 6), 0xC0C0C0);
    // A disabled view draws no selection.
    v->SetEnabled(false);
    EXPECT_NE(Bkgd(3, 2), 0x0000FF);
}

TEST_F(ReportListViewTest, OnBeforeRenderCellChangesColoursAndText) {
    v->SetColWidths(1, 120);
    v->OnBeforeRenderCell = [](TObject* S, int C, int R, TColor& Pen, TColor& Brush, TColor& Font,
                               TFontStyles&, std::string& T) {
        if (C == 1 && R == 4) {
            EXPECT_NE(dynamic_cast<TReportListView*>(S), nullptr);
            EXPECT_EQ(T, "Beryllium");
            Pen = Brush = 0x0000FF;
            Font = 0xFFFFFF;
            // With the text emptied no white text pixel can appear, so the whole cell tests as
            // red.
            T = "";
        }
    };
    v->Invalidate();
    const TRect r = Cell(1, 4);
    // Red throughout: the new text is empty, so no white text pixel shows.
    for (int x = r.Left; x < r.Right; x += 3) EXPECT_EQ(Px(x, r.Top + 8), 0x0000FF) << x;
}

TEST_F(ReportListViewTest, PasswordColumnsMaskTheTextButTheEditorGetsIt) {
    v->SetColumnIsPwd(2, true);
    v->SetColumnEditable(2, true);
    std::vector<std::string> shown;
    v->OnBeforeRenderCell = [&](TObject*, int C, int R, TColor&, TColor&, TColor&, TFontStyles&,
                                std::string& T) {
        if (C == 2 && R == 3) shown.push_back(T);
    };
    v->Invalidate();
    Driver.ProcessMessages();
    ASSERT_FALSE(shown.empty());
    // The mask is six stars although "Li" has two letters.
    EXPECT_EQ(shown.back(), "******");
    ClickCell(2, 3);
    // The first click selects the row; the second, on the same cell, starts the editor.
    ClickCell(2, 3);
    ASSERT_TRUE(v->GetEditorMode());
    EXPECT_EQ(v->GetInplaceEditor()->GetText(), "Li");
}

TEST_F(ReportListViewTest, RowSelectionByMouseFollowsTheMode) {
    LogEvents();
    ClickCell(1, 3);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3}));
    // Row select mode 1 selects one row and reports it once.
    EXPECT_EQ(log, (TLog{"selected"}));
    ClickCell(1, 5, 30, {ssShift});
    // In mode 1 Shift does not extend; the click just moves the selection.
    EXPECT_EQ(SelectedRows(), (std::vector<int>{5}));
    v->SetRowSelectMode(2);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{5})) << "mode 2 keeps what is selected";
    ClickCell(1, 3);
    ClickCell(1, 6, 30, {ssShift});
    // In mode 2 Shift selects from the anchor (row 3) to the clicked row.
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 4, 5, 6}));
    ClickCell(1, 4, 30, {ssCtrl});
    // Ctrl toggles one row and makes it the anchor.
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 5, 6}));
    // Row 4 is the anchor now.
    ClickCell(1, 2, 30, {ssShift});
    // The Shift range replaces the selection rather than adding to it.
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 3, 4}));
    v->SetRowSelectMode(0);
    EXPECT_TRUE(SelectedRows().empty());
    ClickCell(1, 7);
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_EQ(v->GetRowSelectMode(), 0);
    v->SetRowSelectMode(9);
    // Modes above 2 are clamped to 2.
    EXPECT_EQ(v->GetRowSelectMode(), 2);
}

TEST_F(ReportListViewTest, SelectionLivesInBitSevenAndLeavesTheOtherBits) {
    TStringArray* s = v->GetData()->GetStringArray();
    s->SetRowAttrib(2, 0x05);
    LogEvents();
    v->SetRowSelect(2, true);
    // Selection sets bit 7 of the row attribute: 0x05 | 0x80 = 0x85. Clearing it gives back 0x05.
    EXPECT_EQ(s->GetRowAttrib(2), 0x85);
    v->SetRowSelect(2, false);
    EXPECT_EQ(s->GetRowAttrib(2), 0x05);
    // A row outside the table is ignored and fires no event.
    v->SetRowSelect(99, true);
    EXPECT_FALSE(v->GetRowSelect(99));
    v->SelectAllColumns();
    EXPECT_EQ(v->NumSelectedColumns(), 3);
    EXPECT_EQ(v->FirstSelectedColumn(), 1);
    v->SelectAllRows();
    v->DeselectAllColumns();
    EXPECT_EQ(v->NumSelectedRows(), 8);
    // 0 means no column is selected.
    EXPECT_EQ(v->FirstSelectedColumn(), 0);
    // Selection is no content change.
    EXPECT_EQ(log, (TLog{"selected", "selected", "selected", "selected", "selected"}));
}

TEST_F(ReportListViewTest, NavigationKeysSelectTheCurrentRow) {
    LogEvents();
    ClickCell(1, 2);
    log.clear();
    Driver.PressKey(VK_DOWN);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3}));
    EXPECT_EQ(log, (TLog{"selected"}));
    Driver.PressKey(VK_END);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{8}));
    v->SetAutoAdvance(true);
    Driver.PressKey(VK_HOME);
    Driver.PressKey(VK_RETURN);
    // With AutoAdvance, Enter moves from row 1 (after Home) one row down, and the selection
    // follows.
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
}

TEST_F(ReportListViewTest, CheckBoxesToggleWithinTheirEighteenPixels) {
    v->SetCheckedCol(2, true);
    v->SetElemChecked(2, 1, true);
    // SetElem stores a blank in a check-box column. SetString writes the raw text, making the cell
    // truly empty.
    v->SetElem(2, 8, "");
    v->GetData()->GetStringArray()->SetString(2, 8, "");
    LogEvents();
    const TRect r1 = Cell(2, 1);
    // The box and its mark.
    EXPECT_EQ(Px(r1.Left + 4, r1.Top + 4), 0x808080);
    EXPECT_EQ(Px(r1.Left + 7, r1.Top + 9), v->GetColorText());
    const TRect r2 = Cell(2, 2);
    EXPECT_EQ(Px(r2.Left + 7, r2.Top + 9), Bkgd(2, 2));
    ClickCell(2, 2, 17);
    EXPECT_TRUE(v->GetElemChecked(2, 2));
    // The check state is stored as an "X" before the cell text.
    EXPECT_EQ(v->GetData()->GetStringArray()->GetString(2, 2), "XHe");
    // Order: content change, then the check event, then the selection from the same click.
    EXPECT_EQ(log, (TLog{"change", "checked 1 2 2", "selected"}));
    ClickCell(2, 1, 10);
    EXPECT_FALSE(v->GetElemChecked(2, 1));
    EXPECT_EQ(v->GetElem(2, 1), "H");
    log.clear();
    // At 18 px from the left edge the click is past the box: only the row is selected.
    ClickCell(2, 3, 18);
    EXPECT_FALSE(v->GetElemChecked(2, 3));
    EXPECT_EQ(log, (TLog{"selected"}));
    // An empty cell: a box with ShowEmptyCheckBoxes, nothing without.
    ClickCell(2, 8, 8);
    // With ShowEmptyCheckBoxes on, an empty cell has a box and clicking it stores "X".
    EXPECT_EQ(v->GetData()->GetStringArray()->GetString(2, 8), "X");
    v->GetData()->GetStringArray()->SetString(2, 8, "");
    v->SetShowEmptyCheckBoxes(false);
    ClickCell(2, 8, 8);
    EXPECT_EQ(v->GetData()->GetStringArray()->GetString(2, 8), "");
}

TEST_F(ReportListViewTest, AHeaderClickSortsAndKeepsTheSelectedRecord) {
    ClickCell(1, 3); // Lithium
    std::vector<int> percents;
    int exchanges = 0;
    v->OnPercentDone = [&](TObject* S, int P) {
        EXPECT_EQ(S, v);
        percents.push_back(P);
    };
    v->OnBeforeSortExchange = [&](TObject* S, const std::string&, std::string&) {
        EXPECT_EQ(S, v);
        ++exchanges;
    };
    const TRect h = Head(1);
    // The first header click sorts descending (sort order false), so Oxygen comes first.
    Driver.Click(v, h.Left + 20, h.Top + 5);
    EXPECT_EQ(v->GetSortColumn(), 1);
    EXPECT_FALSE(v->GetSortOrder());
    EXPECT_EQ(Column(1).front(), "Oxygen");
    // The selected record moves with the sort, and the current row follows it.
    EXPECT_EQ(v->GetElem(1, v->FirstSelectedRow()), "Lithium");
    EXPECT_EQ(v->NumSelectedRows(), 1);
    EXPECT_EQ(v->GetRow() - v->CountHeadRows() + 1, v->FirstSelectedRow());
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_GT(exchanges, 0);
    EXPECT_EQ(Screen()->GetCursor(), crDefault);
    // The arrow points down beside the name: its top edge is grey.
    TBitmap bmp(1, 1);
    bmp.GetCanvas()->SetFont(v->GetFont());
    // The arrow's tip lies 10 px right of the column name (4 px left margin) and in the middle of
    // the header below its 2 px top.
    const int x0 = h.Left + 4 + bmp.GetCanvas()->TextWidth("Name") + 10;
    const int y0 = h.Top + 2 + (h.Bottom - h.Top - 2) / 2;
    EXPECT_EQ(Px(x0, y0 - 3), 0x808080);
    Driver.Click(v, h.Left + 20, h.Top + 5);
    EXPECT_TRUE(v->GetSortOrder());
    EXPECT_EQ(Column(1).front(), "Beryllium");
    EXPECT_EQ(Px(x0, y0 + 3), 0xFFFFFF);
    EXPECT_EQ(v->GetElem(1, v->FirstSelectedRow()), "Lithium");
    // Near an edge, or with sorting off, a click does not sort.
    Driver.Click(v, h.Left + 3, h.Top + 5);
    EXPECT_TRUE(v->GetSortOrder());
    v->SetSortEnabled(false);
    Driver.Click(v, h.Left + 20, h.Top + 5);
    EXPECT_TRUE(v->GetSortOrder());
}

TEST_F(ReportListViewTest, InPlaceEditingStoresIntoEditableColumnsOnly) {
    v->SetColumnEditable(3, true);
    v->SetCheckedCol(2, true);
    v->SetColumnEditable(2, true);
    std::vector<std::string> sets;
    v->OnSetEditText = [&](TObject*, int C, int R, const std::string& V) {
        sets.push_back(std::to_string(C) + "," + std::to_string(R) + "," + V);
    };
    ClickCell(1, 2);
    // VK_F1 + 1 is F2; column 1 is not editable, so no editor starts.
    Driver.PressKey(VK_F1 + 1);
    EXPECT_FALSE(v->GetEditorMode());
    ClickCell(3, 2);
    ClickCell(3, 2);
    ASSERT_TRUE(v->GetEditorMode());
    EXPECT_EQ(v->GetInplaceEditor()->GetText(), "4.0026");
    Driver.TypeText("4.003");
    Driver.PressKey(VK_RETURN);
    EXPECT_FALSE(v->GetEditorMode());
    EXPECT_EQ(v->GetElem(3, 2), "4.003");
    // OnSetEditText gets data-numbered column and row and fires once, for the stored value.
    EXPECT_EQ(sets, (TLog{"2,2,4.003"}));
    // A check-box cell keeps its state when edited.
    v->SetElemChecked(2, 5, true);
    ClickCell(2, 5, 40);
    Driver.PressKey(VK_F1 + 1);
    ASSERT_TRUE(v->GetEditorMode());
    EXPECT_EQ(v->GetInplaceEditor()->GetText(), "B");
    Driver.TypeText("Bo");
    Driver.PressKey(VK_RETURN);
    // The editor got the text without its mark, and storing the edit keeps the "X".
    EXPECT_EQ(v->GetData()->GetStringArray()->GetString(2, 5), "XBo");
}

TEST_F(ReportListViewTest, RowOperationsKeepTheGridInStep) {
    // Inserts before row 2, moving Helium down to row 3.
    EXPECT_EQ(v->InsertRow(2), 2);
    EXPECT_EQ(v->GetNrRows(), 9);
    EXPECT_EQ(v->GetRowCount(), 10);
    EXPECT_EQ(v->GetElem(1, 2), "");
    EXPECT_EQ(v->GetElem(1, 3), "Helium");
    // A position past the end appends, giving row 10.
    EXPECT_EQ(v->InsertRow(50), 10);
    EXPECT_EQ(v->InsertRow(0), 0);
    v->SetElem(3, 10, " ");
    // One row goes. The row holding only a blank is kept and ends as row 9, which the next line
    // removes.
    v->RemoveEmptyRows();
    EXPECT_EQ(v->GetNrRows(), 9);
    v->RemoveRow(9);
    EXPECT_EQ(Column(1).back(), "Oxygen");
    while (v->GetNrRows() > 1) v->RemoveRow(1);
    EXPECT_EQ(v->GetNrRows(), 1);
    v->RemoveRow(1);
    EXPECT_EQ(v->GetNrRows(), 0);
    // Even with no data rows the grid keeps one head row and one empty row, so RowCount is 2.
    EXPECT_EQ(v->GetRowCount(), 2);
    EXPECT_EQ(v->GetData()->GetStringArray()->GetString(1, 1), "");
    EXPECT_EQ(v->AddRow(), 1);
}

TEST_F(ReportListViewTest, ColumnCountChangesKeepPerColumnFlags) {
    v->SetColAlignment(2, taRightJustify);
    v->SetColumnEditable(3, true);
    v->SetColumnIsPwd(1, true);
    v->SetColWidths(3, 90);
    v->SetNrCols(5);
    EXPECT_EQ(v->GetColAlignment(2), taRightJustify);
    EXPECT_TRUE(v->GetColumnEditable(3));
    EXPECT_TRUE(v->GetColumnIsPwd(1));
    // New column 5 reports 90, the width set on column 3.
    EXPECT_EQ(v->GetColWidths(5), 90);
    EXPECT_EQ(v->GetColAlignment(5), taLeftJustify);
    // Column 0 does not exist and reports width 0.
    EXPECT_EQ(v->GetColWidths(0), 0);
    // Clear also resets per-column alignment and password flags.
    v->Clear();
    EXPECT_EQ(v->GetColAlignment(2), taLeftJustify);
    EXPECT_FALSE(v->GetColumnIsPwd(1));
}

TEST_F(ReportListViewTest, AutoColWidthMeasuresTextsBoxesAndTheSortArrow) {
    TBitmap bmp(1, 1);
    TCanvas* c = bmp.GetCanvas();
    c->SetFont(v->GetFont());
    v->SetCheckedCol(1, true);
    v->Sort(1, true);
    v->AutoColWidth(1, true, 0);
    // The widest text plus 16 for the check box, or the name plus 13 for the sort arrow, whichever
    // is larger, plus 9.
    EXPECT_EQ(v->GetColWidths(1), std::max(Widest(c, 0) + 16, c->TextWidth("Name") + 13) + 9);
    v->SetColName(1, "A name longer than every element");
    v->AutoColWidth(1, true, 5);
    // The extra 5 is added before the 9 px padding.
    EXPECT_EQ(v->GetColWidths(1), c->TextWidth("A name longer than every element") + 13 + 5 + 9);
    v->ExpandColWidth(3, 10);
    // The last column takes what is left of the 500 px after the other columns and the 10 px
    // margin.
    EXPECT_EQ(v->GetColWidths(3), 500 - 10 - v->GetColWidths(1) - v->GetColWidths(2));
}

TEST_F(ReportListViewTest, DoubleClickOnAHeaderEdgeSizesTheColumnLeftOfIt) {
    v->SetColWidths(1, 30);
    const TRect h = Head(2);
    // The pointer has to move onto the edge first, so the view sees it there before the double
    // click.
    Driver.MouseMove(v, h.Left + 2, h.Top + 5);
    Driver.DblClick(v, h.Left + 2, h.Top + 5);
    TBitmap bmp(1, 1);
    bmp.GetCanvas()->SetFont(v->GetFont());
    // Column 1, left of the clicked edge, is sized to its widest text plus 9.
    EXPECT_EQ(v->GetColWidths(1), Widest(bmp.GetCanvas(), 0) + 9);
}

TEST_F(ReportListViewTest, PaintSuppressionHoldsPixelsUntilReleased) {
    const TColor before = Bkgd(1, 1);
    v->SetSuppressPaint(true);
    v->SetColorBkgdShaded(0x00FF00);
    // While painting is suppressed the old pixels stay even though the colour changed.
    EXPECT_EQ(Bkgd(1, 1), before);
    v->SetSuppressPaint(false);
    EXPECT_EQ(Bkgd(1, 1), 0x00FF00);
}

TEST_F(ReportListViewTest, TheInterRowIndicatorIsALineAboveItsRow) {
    v->SetInterRowIndi(3);
    const TRect r = Cell(2, 3);
    // A red line one pixel above the row's top; the row itself keeps its colour.
    EXPECT_EQ(Px(r.Left + 30, r.Top - 1), 0x0000FF);
    EXPECT_EQ(Px(r.Left + 30, r.Top + 4), Bkgd(2, 3));
}

TEST_F(ReportListViewTest, EventsFireForContentLayoutAndChecks) {
    LogEvents();
    v->SetElem(1, 1, "H2");
    v->SetColorText(0x111111);
    v->SetCommonHeader("Elements");
    v->SetCommonHeader("Elements");
    v->SetColWidths(9, 10);
    v->SetNrRows(9);
    v->SetCheckedCol(3, true);
    v->SetElemChecked(3, 1, true);
    // The row count resizes the string array, whose change notification comes first.
    EXPECT_EQ(log, (TLog{"change", "setup", "change", "setup", "change", "setup", "change"}));
}

TEST_F(ReportListViewTest, AssignCopiesTableFlagsAndKeepsNotificationsWorking) {
    v->SetColAlignment(3, taRightJustify);
    v->SetCommonHeaderVisible(true);
    v->SetRowColPattern(3);
    v->SetRowSelect(4, true);
    TReportListView copy(nullptr);
    copy.Assign(v);
    EXPECT_EQ(copy.GetNrRows(), 8);
    // 8 data rows plus 2 head rows, now that the common header is visible.
    EXPECT_EQ(copy.GetRowCount(), 10);
    EXPECT_EQ(copy.GetColAlignment(3), taRightJustify);
    EXPECT_EQ(copy.GetRowColPattern(), 3);
    EXPECT_TRUE(copy.GetRowSelect(4));
    int changes = 0;
    copy.OnChange = [&](TObject*) { ++changes; };
    copy.SetElem(1, 1, "x");
    EXPECT_EQ(changes, 1);
    // The copy has its own data, so editing it fires its own OnChange and leaves the view
    // unchanged.
    EXPECT_EQ(v->GetElem(1, 1), "Hydrogen");
}

TEST_F(ReportListViewTest, AColumnDragEndsAlsoInATableWithoutRows) {
    v->SetNrRows(0);
    const TRect h = Head(1);
    Driver.MouseDown(v, h.Right, h.Top + 5);
    Driver.MouseMove(v, h.Right + 20, h.Top + 5, {ssLeft});
    Driver.MouseUp(v, h.Right + 20, h.Top + 5);
    const int w = v->GetColWidths(1);
    // Dragging the right edge of column 1 by 20 px widens it by 20 even with no data rows.
    EXPECT_EQ(w, h.Right - h.Left + 20);
    Driver.MouseMove(v, h.Right + 60, h.Top + 5);
    // After the button is released, further moves no longer resize.
    EXPECT_EQ(v->GetColWidths(1), w);
}

TEST_F(ReportListViewTest, HeadRowsFollowTheFont) {
    v->SetCommonHeaderVisible(true);
    v->GetFont()->SetSize(20);
    TBitmap bmp(1, 1);
    bmp.GetCanvas()->SetFont(v->GetFont());
    // Head rows are the height of "gM" plus 6 px.
    const int hh = bmp.GetCanvas()->TextHeight("gM") + 6;
    EXPECT_EQ(v->GetRowHeights(0), hh);
    EXPECT_EQ(v->GetRowHeights(1), hh);
    // Data rows keep the default height.
    EXPECT_EQ(v->GetRowHeights(2), v->GetDefaultRowHeight());
}

TEST_F(ReportListViewTest, TheTablesOwnSortExchangeHandlerServesWhenTheViewHasNone) {
    int seen = 0;
    v->GetData()->OnBeforeSortExchange = [&](TObject* S, const std::string&, std::string&) {
        // The table's own handler reports the table, not the view, as sender.
        EXPECT_EQ(S, v->GetData());
        ++seen;
    };
    v->Sort(1, true);
    EXPECT_GT(seen, 0);
    EXPECT_EQ(Column(1).front(), "Beryllium");
    int viewSeen = 0;
    v->OnBeforeSortExchange = [&](TObject*, const std::string&, std::string& Out) {
        ++viewSeen;
        // Out arrives holding the cell text. Dropping the first letter makes "arbon" the smallest
        // key, so Carbon comes first.
        Out = Out.substr(1); // sorts by the name without its first letter
    };
    seen = 0;
    v->Sort(1, true);
    EXPECT_GT(viewSeen, 0);
    // When the view has a handler, the table's handler is not called.
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(Column(1).front(), "Carbon");
}
