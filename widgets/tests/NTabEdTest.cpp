// TNTabEd: the grid layout with the attribute column and row, the owned table, sizes and widths,
// decimal places, marks and what the cells show.
#include "NTabEdFixture.h"

#include <cmath>
#include <limits>

#include <qyx/QYX_stringl.h>

using namespace qyx;
using qyxtest::NTabEdFixture;

namespace {

// This uses the fixture unchanged; the tests address cells through GridCol, GridRow and DataRow.
class NTabEdTest : public NTabEdFixture {};

} // namespace

TEST_F(NTabEdTest, ANewEditorHoldsThreeByFourZerosAndClearNamesThem) {
    // The grid has two fixed columns (names and attributes) and one fixed header row. So 3 data
    // columns and 4 data rows give a grid of 5 x 5.
    EXPECT_EQ(ed->GetNrOfColumns(), 3);
    EXPECT_EQ(ed->GetNrOfRows(), 4);
    EXPECT_EQ(ed->GetColCount(), 5);
    EXPECT_EQ(ed->GetFixedCols(), 2);
    EXPECT_EQ(ed->GetRowCount(), 5);
    EXPECT_EQ(ed->GetFixedRows(), 1);
    // Widths are indexed by data column, with 0 for the name column and -1 for the attribute
    // column.
    EXPECT_EQ(ed->GetColWidths(0), 80);
    EXPECT_EQ(ed->GetColWidths(-1), 32);
    EXPECT_EQ(ed->GetDefaultRowHeight(), 24);
    EXPECT_TRUE(ed->GetAttribRowVisible());
    EXPECT_FALSE(ed->GetAttribColVisible());
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(ed->GetDecPlaces(c), 3);
        EXPECT_EQ(ed->GetColName(c), "");
        for (int r = 1; r <= 4; ++r) EXPECT_EQ(ed->GetElem(c, r), 0.0);
    }
    ed->SetElem(2, 3, 7.5);
    ed->SetDecPlaces(2, 5);
    ed->SetElemMarkedA(1, 1, true);
    ed->SetComment("note");
    changes = 0;
    // Clear resets values, decimal places, marks and the comment, and names columns "C-n" and rows
    // "R-n". All of this raises a single OnChange.
    ed->Clear();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ed->GetColName(1), "C-1");
    EXPECT_EQ(ed->GetColName(3), "C-3");
    EXPECT_EQ(ed->GetRowName(4), "R-4");
    EXPECT_EQ(ed->GetElem(2, 3), 0.0);
    EXPECT_EQ(ed->GetDecPlaces(2), 3);
    EXPECT_EQ(ed->GetCellState(1, 1), 0);
    EXPECT_EQ(ed->GetComment(), "");
    // After loading, the first data cell is current.
    ed->SetSelection({ed->GridCol(3), ed->GridRow(4), ed->GridCol(3), ed->GridRow(4)});
    // An empty BeginLoading and EndLoading pair is enough to move the current cell back to the
    // first data cell.
    ed->BeginLoading();
    ed->EndLoading();
    EXPECT_EQ(ed->GetCol(), ed->GridCol(1));
    EXPECT_EQ(ed->GetRow(), ed->GridRow(1));
    EXPECT_EQ(ed->GetCurrentCell(), (TGridCoord{ed->GridCol(1), ed->GridRow(1)}));
    // Out of range: getters give 0 or empty, setters do nothing.
    EXPECT_EQ(ed->GetElem(4, 1), 0.0);
    EXPECT_EQ(ed->GetColName(0), "");
    // An index out of range gives 0 decimal places, and the setters below leave the table's size
    // unchanged.
    EXPECT_EQ(ed->GetDecPlaces(9), 0);
    ed->SetElem(0, 9, 3);
    ed->SetDecPlaces(4, 2);
    EXPECT_EQ(ed->GetNrOfColumns(), 3);
}

TEST_F(NTabEdTest, AttributeColumnAndRowSwitchAtRunTimeKeepingWidthsAndTheSelectedCell) {
    ed->SetColWidths(1, 50);
    ed->SetColWidths(2, 60);
    ed->SetColWidths(3, 70);
    ed->SetElem(2, 3, 42);
    ed->SetRowAttrib(3, 7);
    ClickCell(ed->GridCol(2), ed->GridRow(3));
    // Hiding the attribute column: one fixed column, data column i is grid column i.
    ed->SetAttribRowVisible(false);
    EXPECT_EQ(ed->GetColCount(), 4);
    EXPECT_EQ(ed->GetFixedCols(), 1);
    EXPECT_EQ(ed->GetColWidths(-1), 0);
    // The widths set earlier (50, 60 and 70) stay with their data columns: 40 + 10 x c.
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(ed->GetColWidths(c), 40 + 10 * c);
    EXPECT_EQ(ed->GridCol(2), 2);
    // Data column 2 was grid column 3 and is now grid column 2.
    EXPECT_EQ(ed->GetSelection().Left, 2); // still data column 2
    // Showing it again: the remembered width comes back.
    ed->SetColWidths(-1, 45);
    ed->SetAttribRowVisible(true);
    EXPECT_EQ(ed->GetColCount(), 5);
    EXPECT_EQ(ed->GetFixedCols(), 2);
    EXPECT_EQ(ed->GetColWidths(-1), 45);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(ed->GetColWidths(c), 40 + 10 * c);
    EXPECT_EQ(ed->GetSelection().Left, 3);
    // The attribute row: two fixed rows, the new one as high as row 0.
    ed->SetRowHeights(0, 30);
    // SetAttribColVisible adds the attribute row as grid row 1, with the height copied from row 0
    // (30).
    ed->SetAttribColVisible(true);
    EXPECT_EQ(ed->GetRowCount(), 6);
    EXPECT_EQ(ed->GetFixedRows(), 2);
    EXPECT_EQ(ed->GetRowHeights(1), 30);
    // Data row 3 moves from grid row 3 to grid row 4, and the selection and current row move with
    // it.
    EXPECT_EQ(ed->GridRow(3), 4);
    EXPECT_EQ(ed->GetSelection().Top, 4);
    EXPECT_EQ(ed->DataRow(ed->GetRow()), 3);
    ed->SetAttribColVisible(false);
    EXPECT_EQ(ed->GetRowCount(), 5);
    EXPECT_EQ(ed->GetFixedRows(), 1);
    // Each of the four switches reports at least one setup change.
    EXPECT_GE(setups, 4);
}

TEST_F(NTabEdTest, SizesFollowTheTableHoweverItIsResized) {
    ed->SetColWidths(3, 90);
    ed->SetDecPlaces(3, 6);
    ed->SetRowHeights(ed->GridRow(4), 33);
    setups = 0;
    // Growing from 3 x 4 to 5 x 6 copies the last old column's width (90) and decimal places (6)
    // into the new columns 4 and 5. It also copies row 4's height (33) into the new rows. All of
    // this is one setup change.
    ed->Redimension(5, 6);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(ed->GetColCount(), 5 + 2);
    EXPECT_EQ(ed->GetRowCount(), 6 + 1);
    EXPECT_EQ(ed->GetColWidths(4), 90);
    EXPECT_EQ(ed->GetColWidths(5), 90);
    EXPECT_EQ(ed->GetDecPlaces(5), 6);
    EXPECT_EQ(ed->GetRowHeights(ed->GridRow(6)), 33);
    // Resizing the table itself does the same bookkeeping.
    ed->GetDataTable()->Resize(2, 2);
    EXPECT_EQ(ed->GetNrOfColumns(), 2);
    EXPECT_EQ(ed->GetColCount(), 4);
    EXPECT_EQ(ed->GetRowCount(), 3);
    EXPECT_EQ(ed->GetDecPlaces(3), 0);
    ed->SetNrCols(0);
    EXPECT_EQ(ed->GetColCount(), 2);
    // With no old column to copy from, new columns get the default 3 decimal places.
    ed->SetNrCols(2);
    EXPECT_EQ(ed->GetDecPlaces(2), 3);
}

TEST_F(NTabEdTest, DecimalPlacesAreClampedAndTheExponentialFormShowsWithMinusOne) {
    const struct {
        int Set, Stored;
    } cases[] = {{12, 8}, {-5, -1}, {0, 0}, {8, 8}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Set);
        ed->SetDecPlaces(1, static_cast<int8_t>(c.Set));
        EXPECT_EQ(ed->GetDecPlaces(1), c.Stored);
    }
    ed->SetDecPlaces(1, -1);
    // -1 selects the exponential form, which contains an 'E'.
    EXPECT_EQ(ed->ValueText(1, 1234.5), FormatData(1234.5, 1, -1));
    EXPECT_NE(ed->ValueText(1, 1234.5).find('E'), std::string::npos);
    ed->SetDecPlaces(2, 2);
    EXPECT_EQ(ed->ValueText(2, 3.14159), "3.14");
    ed->SetNumWidth(8);
    // A number width of 8 pads "3.14" on the left with four spaces.
    EXPECT_EQ(ed->ValueText(2, 3.14159), "    3.14");
    // Widths outside 1 .. 20 are ignored but still reported as a setup change.
    for (int w : {0, 21}) {
        setups = 0;
        ed->SetNumWidth(w);
        EXPECT_EQ(ed->GetNumWidth(), 8);
        EXPECT_EQ(setups, 1);
    }
}

TEST_F(NTabEdTest, MarksAreCountedOverEveryCellAndOutOfRangeSettersStillReport) {
    // The table is 6 x 2, so 12 cells. The marks are placed where a square-only count would miss
    // them: column 5 and above.
    ed->Redimension(6, 2); // more columns than rows
    ed->SetElemMarkedA(6, 2, true);
    ed->SetElemMarkedA(5, 1, true);
    ed->SetElemMarkedB(5, 1, true);
    ed->SetElemMarkedB(1, 2, true);
    EXPECT_EQ(ed->NrOfMarkedDataA(), 2);
    EXPECT_EQ(ed->NrOfMarkedDataB(), 2);
    EXPECT_TRUE(ed->GetElemMarkedA(5, 1) && ed->GetElemMarkedB(5, 1));
    EXPECT_TRUE(ed->IfColumnMarked(6));
    EXPECT_FALSE(ed->IfColumnMarked(2));
    EXPECT_TRUE(ed->IfRowMarked(1));
    EXPECT_TRUE(ed->IfAnyMarked());
    ed->SetElemMarkedA(6, 2, false);
    EXPECT_EQ(ed->NrOfMarkedDataA(), 1);
    setups = 0;
    // An out-of-range setter marks nothing but still reports one setup change.
    ed->SetElemMarkedA(9, 9, true);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(ed->NrOfMarkedDataA(), 1);
    ed->MarkAllElemsB();
    EXPECT_EQ(ed->NrOfMarkedDataB(), 12);
    // Marks leave the table's own bits alone.
    ed->SetElem(2, 2, std::numeric_limits<double>::quiet_NaN());
    ed->UnMarkAllElems();
    EXPECT_FALSE(ed->IfAnyMarked());
    EXPECT_EQ(ed->GetCellState(2, 2), 0x01);
}

TEST_F(NTabEdTest, NamesAreCutAndTheCommentLosesControlCharacters) {
    const std::string sixty(60, 'n');
    ed->SetColName(1, sixty);
    // Names are cut to 50 characters. A lookup with the full 60-character text still finds column
    // 1, and a name that is not present gives 0.
    EXPECT_EQ(ed->GetColName(1), sixty.substr(0, 50));
    EXPECT_EQ(ed->FindColIndex(sixty), 1);
    ed->SetRowName(3, "Fe");
    EXPECT_EQ(ed->FindRowIndex("Fe"), 3);
    EXPECT_EQ(ed->FindRowIndex("Co"), 0);
    changes = 0;
    // Tabs, CR and LF are removed without being replaced, and the change raises one OnChange.
    ed->SetComment("line\tone\r\ntwo");
    EXPECT_EQ(ed->GetComment(), "lineonetwo");
    EXPECT_EQ(changes, 1);
}

TEST_F(NTabEdTest, AutoColWidthMeasuresInTheControlsFont) {
    TCanvas* c = ed->GetCanvas();
    // The canvas gets the control's font, so that TextWidth measures what the grid draws.
    c->SetFont(ed->GetFont());
    ed->AutoColWidth(0, true, 5);
    // The width is the widest measured text, plus the extra pixels passed in, plus 8. Here the
    // text is "999:9999" plus 5.
    EXPECT_EQ(ed->GetColWidths(0), c->TextWidth("999:9999") + 5 + 8);
    ed->SetRowName(2, "A rather long row name");
    ed->AutoColWidth(0, true, 0);
    // A row name wider than "999:9999" becomes the widest text in column 0.
    EXPECT_EQ(ed->GetColWidths(0), c->TextWidth("A rather long row name") + 8);
    ed->AutoColWidth(-1, false, 0);
    EXPECT_EQ(ed->GetColWidths(-1), c->TextWidth("255") + 8);
    ed->SetElem(2, 4, -12345.678);
    ed->SetColName(2, "x");
    ed->AutoColWidth(2, true, 2);
    // The value -12345.678 at 3 decimals is wider than the name "x", so it sets the width.
    EXPECT_EQ(ed->GetColWidths(2), c->TextWidth("-12345.678") + 2 + 8);
}

TEST_F(NTabEdTest, SortingColumnsTakesTheirDecimalPlacesAlong) {
    ed->SetElem(1, 1, 3);
    ed->SetElem(2, 1, 1);
    ed->SetElem(3, 1, 2);
    ed->SetDecPlaces(1, 1);
    ed->SetDecPlaces(2, 2);
    ed->SetDecPlaces(3, 5);
    // The columns are reordered by row 1, ascending: the values 3, 1 and 2 become 1, 2 and 3. The
    // decimal places move with them, so the new order holds 2, 5 and 1.
    ed->SortCols(1, true, 1, 1, 3, 4, true);
    EXPECT_EQ(ed->GetElem(1, 1), 1);
    EXPECT_EQ(ed->GetElem(3, 1), 3);
    EXPECT_EQ(ed->GetDecPlaces(1), 2);
    EXPECT_EQ(ed->GetDecPlaces(2), 5);
    EXPECT_EQ(ed->GetDecPlaces(3), 1);
    // Only some rows move: the decimal places stay with the columns.
    ed->SortCols(1, false, 1, 1, 3, 2, false);
    EXPECT_EQ(ed->GetElem(1, 1), 3);
    EXPECT_EQ(ed->GetDecPlaces(1), 2);
}

TEST_F(NTabEdTest, AnotherTableIsShownAndLeftToItsOwner) {
    auto other = std::make_unique<TDataTable>(2, 7);
    other->SetElem(2, 7, 9.5);
    // The editor shows the other table (2 columns, 7 rows) and reports that table's changes
    // through its own OnChange.
    ed->AssignAnotherDataMatrix(other.get());
    EXPECT_EQ(ed->GetNrOfRows(), 7);
    EXPECT_EQ(ed->GetRowCount(), 8);
    EXPECT_EQ(ed->GetElem(2, 7), 9.5);
    changes = 0;
    other->SetElem(1, 1, 2);
    EXPECT_EQ(changes, 1);
    auto copy = std::make_unique<TNTabEd>(nullptr);
    ed->SetDecPlaces(2, 6);
    // CopyContentsFrom copies the shown values and the decimal places.
    copy->CopyContentsFrom(ed);
    EXPECT_EQ(copy->GetElem(2, 7), 9.5);
    EXPECT_EQ(copy->GetDecPlaces(2), 6);
    // Passing nullptr returns the editor to its own 3 x 4 table and stops reporting the other
    // table's changes.
    ed->AssignAnotherDataMatrix(nullptr);
    EXPECT_EQ(ed->GetNrOfRows(), 4);
    changes = 0;
    other->SetElem(1, 1, 3);
    EXPECT_EQ(changes, 0);
    delete ed; // leaves the caller's table alone
    ed = nullptr;
    EXPECT_EQ(other->GetElem(2, 7), 9.5);
}

// ---- Painting ------------------------------------------------------------------------------------------

TEST_F(NTabEdTest, CellsShowTheirValuesInTheColoursOfTheirMarks) {
    // Every cell shows the same text, so the cells differ only by the colours of their marks.
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 4; ++r) ed->SetElem(c, r, 888.888);
    // 0x40 is mark A, 0x80 is mark B and 0xC0 is both. 0x41 is mark A on a NaN cell. A cell with
    // 0x02 is expected to show no text at all.
    ed->SetCellState(1, 2, 0x40);
    ed->SetCellState(2, 2, 0x80);
    ed->SetCellState(3, 2, 0xC0);
    ed->SetCellState(1, 3, 0x41); // NAN in mark A's colour
    ed->SetCellState(2, 3, 0x02); // nothing
    // The selection is moved away, so none of the tested cells is drawn as selected.
    ed->SetSelection({ed->GridCol(3), ed->GridRow(4), ed->GridCol(3), ed->GridRow(4)});
    Driver.ProcessMessages();
    const TColor normal = ed->GetColorNormal();
    const struct {
        int Col, Row;
        TColor Colour;
        bool Text;
    } cases[] = {{1, 1, normal, true},
                 {1, 2, ed->GetColorMarkedA(), true},
                 {2, 2, ed->GetColorMarkedB(), true},
                 {3, 2, ed->GetColorMarkedBoth(), true},
                 {1, 3, ed->GetColorMarkedA(), true},
                 {2, 3, normal, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Col) + ":" + std::to_string(c.Row));
        const int n = CountInCell(ed->GridCol(c.Col), ed->GridRow(c.Row), c.Colour);
        // More than 10 pixels in the expected colour counts as drawn text.
        if (c.Text) EXPECT_GT(n, 10);
        else EXPECT_EQ(n, 0);
    }
    // Bold marks draw more ink than plain text; without BoldMarks the same as plain.
    const int plain = CountInCell(ed->GridCol(1), ed->GridRow(1), normal);
    const int bold = CountInCell(ed->GridCol(1), ed->GridRow(2), ed->GetColorMarkedA());
    EXPECT_GT(bold, plain);
    // With BoldMarks off, a marked cell draws exactly as many pixels as plain text of the same
    // value.
    ed->SetBoldMarks(false);
    ed->Invalidate();
    Driver.ProcessMessages();
    EXPECT_EQ(CountInCell(ed->GridCol(1), ed->GridRow(2), ed->GetColorMarkedA()), plain);
    // "NAN" is shorter than "888.888".
    EXPECT_LT(CountInCell(ed->GridCol(1), ed->GridRow(3), ed->GetColorMarkedA()), plain);
}

TEST_F(NTabEdTest, HeadersOfTheCurrentCellAreHighlightedAndTheCornerShowsThePosition) {
    // Equal names on two headers make sure the highlight follows the current cell and not the
    // name.
    ed->SetColName(1, "Alpha");
    ed->SetColName(2, "Alpha");
    ed->SetRowName(3, "Row");
    ed->SetRowName(4, "Row");
    ClickCell(ed->GridCol(2), ed->GridRow(3));
    Driver.ProcessMessages();
    const TColor sel = ed->GetColorSelected(), normal = ed->GetColorNormal();
    EXPECT_GT(CountInCell(ed->GridCol(2), 0, sel), 10);
    EXPECT_EQ(CountInCell(ed->GridCol(1), 0, sel), 0);
    EXPECT_GT(CountInCell(ed->GridCol(1), 0, normal), 10);
    EXPECT_GT(CountInCell(0, ed->GridRow(3), sel), 10);
    EXPECT_EQ(CountInCell(0, ed->GridRow(4), sel), 0);
    // The current cell's attribute cell too; the other one plain.
    EXPECT_GT(CountInCell(1, ed->GridRow(3), sel), 0);
    EXPECT_EQ(CountInCell(1, ed->GridRow(4), sel), 0);
    EXPECT_EQ(ed->GetCurrentCell().X, ed->GridCol(2));
    // The keyboard moves the highlight along.
    Driver.PressKey(VK_DOWN);
    EXPECT_EQ(ed->DataRow(ed->GetCurrentCell().Y), 4);
    EXPECT_EQ(CountInCell(0, ed->GridRow(3), sel), 0);
    EXPECT_GT(CountInCell(0, ed->GridRow(4), sel), 10);
    // The corner: white with "2:4" in the normal colour.
    EXPECT_EQ(Driver.Pixel(ed, 2, 20), clWhite);
    EXPECT_GT(CountInCell(0, 0, normal), 10);
}

TEST_F(NTabEdTest, PaintSuppressionHoldsTheScreenUntilSwitchedOff) {
    // While painting is suppressed, invalidating and processing messages leave the old picture on
    // screen. Switching suppression off repaints without another Invalidate.
    ed->SetSuppressPaint(true);
    ed->SetElemMarkedA(1, 1, true);
    ed->Invalidate();
    Driver.ProcessMessages();
    EXPECT_EQ(CountInCell(ed->GridCol(1), ed->GridRow(1), ed->GetColorMarkedA()), 0);
    ed->SetSuppressPaint(false);
    Driver.ProcessMessages();
    EXPECT_GT(CountInCell(ed->GridCol(1), ed->GridRow(1), ed->GetColorMarkedA()), 10);
}
