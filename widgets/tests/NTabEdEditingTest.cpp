// TNTabEd: in-place editing, the two popup menus and their masks, copy and paste, numbers read from
// clipboard text, and the overlay editors for names, attributes and the comment.
#include "NTabEdFixture.h"

#include <qyx/QYX_NumIO.h>
#include <qyx/platform/Clipboard.h>
#include <qyx/platform/Edit.h>
#include <qyx/platform/Memo.h>

using namespace qyx;
using qyxtest::NTabEdFixture;

namespace {

// Adds Select, which takes data column and row numbers and converts them through GridCol and
// GridRow, so the selection lands on the same data cells whichever fixed columns and rows are
// shown.
class NTabEdEditingTest : public NTabEdFixture {
protected:
    void Select(int C1, int R1, int C2, int R2) {
        // The rectangle is given as Left, Top, Right, Bottom in grid numbers; a single cell is
        // passed as the same point twice.
        ed->SetSelection({ed->GridCol(C1), ed->GridRow(R1), ed->GridCol(C2), ed->GridRow(R2)});
    }
};

} // namespace

TEST_F(NTabEdEditingTest, ValuesAreEditedInPlaceWithEitherSeparator) {
    // goEditing is not among the default options here, so it is added before Return can open the
    // in-place editor.
    ed->SetOptions(ed->GetOptions() + TGridOptions{goEditing});
    std::vector<std::string> stored;
    // Each committed text is recorded as typed, including text that does not parse, so the test
    // can tell what the event saw from what was stored.
    ed->OnSetEditText = [&](TObject*, int, int, const std::string& V) { stored.push_back(V); };
    ed->SetElem(1, 1, 1.5);
    Driver.PressKey(VK_RETURN); // the first data cell is current

    ASSERT_TRUE(ed->GetEditorMode());
    // The editor shows the value with the column's default 3 decimal places: 1.5 becomes "1.500".
    EXPECT_EQ(ed->GetInplaceEditor()->GetText(), "1.500");
    // A comma works as the decimal point: "2,25" is read as 2.25.
    ed->GetInplaceEditor()->SetText("2,25");
    // The counter is reset so that only the commit is counted: one OnChange for one stored value.
    changes = 0;
    Driver.PressKey(VK_RETURN);
    EXPECT_FALSE(ed->GetEditorMode());
    EXPECT_EQ(ed->GetElem(1, 1), 2.25);
    EXPECT_EQ(changes, 1);
    // A text that is no number leaves the value; the event still sees the text.
    Driver.TypeText("abc");
    Driver.PressKey(VK_RETURN);
    EXPECT_EQ(ed->GetElem(1, 1), 2.25);
    // Both texts reach OnSetEditText, although only the first one changed the value.
    EXPECT_EQ(stored, (std::vector<std::string>{"2,25", "abc"}));
}

TEST_F(NTabEdEditingTest, AutoAdvanceMovesDownOnEnterOnly) {
    ed->SetOptions(ed->GetOptions() + TGridOptions{goEditing});
    ed->SetAutoAdvance(true);
    ClickCell(ed->GridCol(2), ed->GridRow(1));
    // With AutoAdvance on, the first keystroke only opens the editor; the current row stays on
    // data row 1.
    Driver.TypeText("7"); // opens the editor: no move
    EXPECT_EQ(ed->DataRow(ed->GetRow()), 1);
    Driver.TypeText("5");
    // Return commits "75" and then moves down one data row; both GetRow and the current cell
    // follow the move.
    Driver.PressKey(VK_RETURN);
    EXPECT_EQ(ed->GetElem(2, 1), 75);
    EXPECT_EQ(ed->DataRow(ed->GetRow()), 2);
    EXPECT_EQ(ed->DataRow(ed->GetCurrentCell().Y), 2);
}

TEST_F(NTabEdEditingTest, MenusCarryTheirNamesCaptionsAndMasks) {
    // Item k of the data menu is named "DIt" followed by k, and its caption is captions[k - 1].
    const char* const captions[] = {"Mark as type A", "Mark as type B", "Unmark type A", "Unmark type B",
                                    "Unmark All",     "Clear",          "Copy",          "Paste",
                                    "Edit on/off",    "Extract from Clipboard"};
    EXPECT_EQ(ed->GetDataMenu()->GetName(), "PopupDTAction");
    EXPECT_EQ(ed->GetHeaderMenu()->GetName(), "PopupHTAction");
    ASSERT_EQ(ed->GetDataMenu()->GetItems()->GetCount(), 10);
    const char* const prefixes[] = {"M1It", "M2It", "U1It", "U2It"};
    const char* const scopes[] = {"Range", "Column", "Row", "All"};
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        TMenuItem* it = DataItem(k);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it, ed->GetDataMenu()->GetItems()->GetItems(k - 1));
        EXPECT_EQ(it->GetCaption(), captions[k - 1]);
        // Item 8 (Paste) starts disabled because nothing has been copied yet.
        EXPECT_EQ(it->GetEnabled(), k != 8);
        // Only the four mark and unmark items have sub-items, one per scope. Their names are the
        // prefix plus 1 to 4, so "M1It3", for example, is "Mark as type A" on the selected rows.
        EXPECT_EQ(it->GetCount(), k <= 4 ? 4 : 0);
        for (int s = 0; k <= 4 && s < 4; ++s) {
            EXPECT_EQ(it->GetItems(s)->GetName(), prefixes[k - 1] + std::to_string(s + 1));
            EXPECT_EQ(it->GetItems(s)->GetCaption(), scopes[s]);
        }
    }
    EXPECT_EQ(HeaderItem(1)->GetCaption(), "Edit Identifier");
    EXPECT_EQ(HeaderItem(2)->GetCaption(), "Change Precision");
    setups = 0;
    // Bit k-1 of the mask enables data item k: 0x205 is 0x200 + 0x4 + 0x1, which is bits 9, 2 and
    // 0. Setting the mask counts as one setup change.
    ed->SetPopupDMask(0x205); // items 1, 3 and 10
    EXPECT_EQ(setups, 1);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(DataItem(k)->GetEnabled(), k == 1 || k == 3 || k == 10) << k;
    // Mask 2 sets only bit 1, so header item 2 is enabled and header item 1 is disabled.
    ed->SetPopupHMask(2);
    EXPECT_FALSE(HeaderItem(1)->GetEnabled());
    EXPECT_TRUE(HeaderItem(2)->GetEnabled());
}

TEST_F(NTabEdEditingTest, TheDataMenuOpensOnARightClickAndSwitchesEditing) {
    TBitmap cross, check;
    // The fixture's data-menu handler runs the editor's own OnPopup first, so captions and bitmaps
    // are refreshed as the menu opens. The caption read after the choice is therefore the one
    // shown while editing was still off.
    RightClickChoosing(ed->GridCol(2), ed->GridRow(2), DataItem(9));
    EXPECT_EQ(opened, "D");
    EXPECT_EQ(DataItem(9)->GetCaption(), "Enable Editing");
    // The bitmap is copied now because the next opening replaces it with the other picture.
    check.Assign(DataItem(9)->GetBitmap());
    EXPECT_TRUE(ed->GetOptions().Contains(goEditing));
    // Opening the menu again, with editing now on, switches item 9 to its other caption and
    // picture; the cancel leaves editing as it is.
    RightClickChoosing(ed->GridCol(2), ed->GridRow(2), nullptr);
    EXPECT_EQ(DataItem(9)->GetCaption(), "Disable Editing");
    cross.Assign(DataItem(9)->GetBitmap());
    // The pictures: 16 x 16, a blue check mark and a red cross on white.
    ASSERT_EQ(check.GetWidth(), 16);
    ASSERT_EQ(cross.GetHeight(), 16);
    EXPECT_EQ(check.GetCanvas()->GetPixels(0, 0), clWhite);
    EXPECT_EQ(check.GetCanvas()->GetPixels(7, 10), clBlue);
    EXPECT_EQ(cross.GetCanvas()->GetPixels(7, 7), clRed);
    EXPECT_EQ(cross.GetCanvas()->GetPixels(7, 1), clWhite);
    // The static GetClickedCell keeps the grid cell of the last right click on the data area.
    EXPECT_EQ(TNTabEd::GetClickedCell(), (TGridCoord{ed->GridCol(2), ed->GridRow(2)}));
    // An application's menu replaces the built-in ones.
    auto* own = new TPopupMenu(form.get());
    own->OnPopup = [this](TObject*) { Answer("O"); };
    ed->SetPopupMenu(own);
    RightClickChoosing(ed->GridCol(2), ed->GridRow(2), nullptr);
    // Row 0 is the column-name header. A right click there also opens the application's menu, so
    // two "O"s follow the two earlier "D"s.
    RightClickChoosing(ed->GridCol(2), 0, nullptr);
    EXPECT_EQ(opened, "DDOO");
}

TEST_F(NTabEdEditingTest, MarkItemsWorkOnTheRangeColumnsRowsOrAll) {
    const struct {
        const char* Item;
        int Expected;
    } cases[] = {{"M1It1", 4}, {"M1It2", 8}, {"M1It3", 6}, {"M1It4", 12}};
    ed->Redimension(3, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        // Marks are cleared before each case, so each count comes from one menu action alone.
        ed->UnMarkAllElems();
        Select(1, 1, 2, 2);
        auto* item = static_cast<TMenuItem*>(ed->GetDataMenu()->FindComponent(c.Item));
        ASSERT_NE(item, nullptr);
        setups = 0;
        RightClickChoosing(ed->GridCol(1), ed->GridRow(1), item);
        EXPECT_EQ(ed->NrOfMarkedDataA(), c.Expected);
        EXPECT_EQ(setups, 1);
    }
    // The selection covers the whole table, so "M2It1" (mark B on the range) marks all 12 cells.
    Select(1, 1, 3, 4);
    RightClickChoosing(ed->GridCol(1), ed->GridRow(1),
                       static_cast<TMenuItem*>(ed->GetDataMenu()->FindComponent("M2It1")));
    // "U1It3" removes mark A on the selected rows, which here are all rows. The B marks are kept,
    // so the B count stays at 12.
    RightClickChoosing(ed->GridCol(1), ed->GridRow(1),
                       static_cast<TMenuItem*>(ed->GetDataMenu()->FindComponent("U1It3")));
    EXPECT_EQ(ed->NrOfMarkedDataA(), 0);
    EXPECT_EQ(ed->NrOfMarkedDataB(), 12);
    // Item 5, "Unmark All", removes both kinds of mark.
    RightClickChoosing(ed->GridCol(1), ed->GridRow(1), DataItem(5));
    EXPECT_FALSE(ed->IfAnyMarked());
}

TEST_F(NTabEdEditingTest, CopyWritesTheClipboardTextAndPasteWritesTheBlockBack) {
    ed->SetElem(1, 1, 1);
    ed->SetElem(2, 1, 2);
    ed->SetElem(1, 2, 3);
    ed->SetElem(2, 2, 4);
    ed->SetClipboardUseFullPrec(false);
    Select(1, 1, 2, 2);
    EXPECT_FALSE(DataItem(8)->GetEnabled());
    RightClickChoosing(ed->GridCol(1), ed->GridRow(1), DataItem(7));
    // Without full precision, each value is written with its column's decimal places after a
    // leading space, and each row ends in CR LF.
    EXPECT_EQ(Clipboard()->GetAsText(), " 1.000 2.000\r\n 3.000 4.000\r\n");
    EXPECT_TRUE(ed->GetCopied());
    ed->SetClipboardUseFullPrec(true);
    Select(2, 2, 2, 2);
    ed->CopySelection();
    // With full precision the value is written in exponential form, whatever the column's decimal
    // places are.
    EXPECT_EQ(Clipboard()->GetAsText(), "  4.0000000000000E+0000\r\n");
    // Paste is enabled when the menu opens once something was copied.
    Select(1, 1, 2, 2);
    ed->CopySelection();
    Select(2, 3, 2, 3);
    changes = 0;
    // The copied 2 x 2 block is written with the single selected cell as its top-left corner. The
    // whole paste raises one OnChange, and the selection grows to the pasted block.
    RightClickChoosing(ed->GridCol(2), ed->GridRow(3), DataItem(8));
    EXPECT_TRUE(DataItem(8)->GetEnabled());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ed->GetElem(2, 3), 1);
    EXPECT_EQ(ed->GetElem(3, 3), 2);
    EXPECT_EQ(ed->GetElem(2, 4), 3);
    EXPECT_EQ(ed->GetElem(3, 4), 4);
    EXPECT_EQ(ed->GetSelection(), (TGridRect{ed->GridCol(2), ed->GridRow(3), ed->GridCol(3), ed->GridRow(4)}));
    // Pasting at the last cell writes what fits and selects inside the table.
    Select(3, 4, 3, 4);
    // From the last cell only the block's top-left value fits. The rest is dropped, and the
    // selection stays inside the table.
    ed->PasteSelection();
    EXPECT_EQ(ed->GetElem(3, 4), 1);
    EXPECT_EQ(ed->GetSelection(), (TGridRect{ed->GridCol(3), ed->GridRow(4), ed->GridCol(3), ed->GridRow(4)}));
    // "Clear" zeroes the selected values with one change.
    Select(2, 3, 3, 4);
    changes = 0;
    ed->ClearSelection();
    EXPECT_EQ(changes, 1);
    // Both corners of the cleared range are zero, so their sum is 0.
    EXPECT_EQ(ed->GetElem(2, 3) + ed->GetElem(3, 4), 0);
}

TEST_F(NTabEdEditingTest, NumbersAreExtractedFromClipboardTexts) {
    const struct {
        const char* Name;
        std::string Text;
        int StartCol, StartRow;
        std::vector<std::vector<double>> Rows; // expected values from the start cell
        // Block is the data rectangle expected to be selected after the extraction, given in data
        // numbers as Left, Top, Right, Bottom.
        TGridRect Block;                        // data numbers
    } cases[] = {
        {"tabs and lines", "1\t2\r\n3\t4\r\n", 1, 1, {{1, 2}, {3, 4}}, {1, 1, 2, 2}},
        {"mixed separators and junk", "x = 1,5; y=-2.5e1 kg\nfoo\n.25 abc +7", 2, 1, {{1.5, -25}, {}, {0.25, 7}},
         {2, 1, 3, 3}},
        {"leading junk and lone signs", "values: - 4\n", 1, 2, {{0, 4}}, {1, 2, 2, 2}},
        {"beyond the table", "1 2 3 4 5\n6\n7\n8\n9\n", 3, 3, {{1}, {6}}, {3, 3, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Filling with -99 makes every written cell differ from what was there before.
        ed->Fill(-99);
        Select(c.StartCol, c.StartRow, c.StartCol, c.StartRow);
        Clipboard()->SetAsText(c.Text);
        changes = 0;
        ed->ExtractFromClipboard();
        // One extraction raises one OnChange, however many cells it writes.
        EXPECT_EQ(changes, 1);
        for (size_t r = 0; r < c.Rows.size(); ++r)
            for (size_t k = 0; k < c.Rows[r].size(); ++k)
                EXPECT_DOUBLE_EQ(ed->GetElem(c.StartCol + static_cast<int>(k), c.StartRow + static_cast<int>(r)),
                                 c.Rows[r][k])
                    << r << "," << k;
        EXPECT_EQ(ed->GetSelection(), (TGridRect{ed->GridCol(c.Block.Left), ed->GridRow(c.Block.Top),
                                                 ed->GridCol(c.Block.Right), ed->GridRow(c.Block.Bottom)}));
    }
    // No number, or no text at all: nothing changes.
    ed->Fill(5);
    // Text without any number, and empty text, both change nothing and raise no OnChange.
    for (const char* t : {"none here\r\n", ""}) {
        Clipboard()->SetAsText(t);
        changes = 0;
        ed->ExtractFromClipboard();
        EXPECT_EQ(changes, 0);
    }
    // Clearing the clipboard leaves it with no text at all, which is a different case from empty
    // text.
    Clipboard()->Clear();
    ed->ExtractFromClipboard();
    EXPECT_EQ(ed->GetElem(1, 1), 5);
}

TEST_F(NTabEdEditingTest, EveryNumberReadsAsTheDecimalReaderReadsIt) {
    // Plain numbers take a direct path; every shape must give what the decimal reader gives.
    const char* const numbers[] = {"5",     "-5",      "+5",     "5.",      "5.x",    "5.e3",  ".5",   "-.5",
                                   "5.25",  "5,25",    "5.2.5",  "1e5",     "1E-5",   "1e",    "1e+",  "2.5e+07x",
                                   "1e308", "1.8e308", "1e9999", "-1e-400", "1e0400", "0005",  "-",    "+.",
                                   "-x",    "1..2",    "12345678901234567890123", "4.9e-324", "3,e2"};
    for (const char* n : numbers) {
        SCOPED_TRACE(n);
        // The reader is given the number followed by a space and starts at position 1. If it
        // reports failure, the cell must hold 0, not the -99 left by Fill.
        const std::string text = std::string(n) + " ";
        int pos = 1;
        const TDecimalRead expected = ReadDecimalNumber(text, pos, true, nsBoth);
        ed->Fill(-99);
        Select(1, 1, 1, 1);
        ed->ExtractFromText(n);
        EXPECT_EQ(ed->GetElem(1, 1), expected.Ok ? expected.Value : 0.0);
    }
}

TEST_F(NTabEdEditingTest, NamesAndAttributesAreEditedInTheNameEditor) {
    // This shows the attribute row at grid row 1, next to the attribute column at grid column 1.
    // Data column 2 is then grid column 3, and data row 2 is grid row 3.
    ed->SetAttribColVisible(true);
    const struct {
        const char* Name;
        int GCol, GRow;
        std::string Typed;
        uint16_t Key;
        std::function<std::string()> Read;
        std::string Expected;
        int Changes;
    } cases[] = {
        {"column name", 3, 0, "Density", VK_RETURN, [&] { return ed->GetColName(2); }, "Density", 1},
        {"row name cancelled", 0, 3, "Gone", VK_ESCAPE, [&] { return ed->GetRowName(2); }, "", 0},
        {"row name", 0, 3, "Iron", VK_RETURN, [&] { return ed->GetRowName(2); }, "Iron", 1},
        {"column attribute", 3, 1, "300.4", VK_RETURN, [&] { return std::to_string(ed->GetColAttrib(2)); }, "44", 1},
        {"row attribute", 1, 3, "7,6", VK_RETURN, [&] { return std::to_string(ed->GetRowAttrib(2)); }, "8", 1},
        {"attribute no number", 1, 3, "abc", VK_RETURN, [&] { return std::to_string(ed->GetRowAttrib(2)); }, "8", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        opened.clear();
        RightClickChoosing(c.GCol, c.GRow, HeaderItem(1));
        EXPECT_EQ(opened, "H");
        ASSERT_TRUE(ed->GetNameEditorOpen());
        TEdit* ne = ed->GetNameEditor();
        EXPECT_TRUE(ne->GetVisible());
        EXPECT_TRUE(ne->Focused());
        const TRect cell = ed->CellRect(c.GCol, c.GRow);
        // The name editor is placed 30 pixels right of the cell's left edge and 5 pixels below its
        // bottom edge.
        EXPECT_EQ(ne->GetLeft(), cell.Left + 30);
        EXPECT_EQ(ne->GetTop(), cell.Bottom + 5);
        // Presses on the grid are ignored while it is open.
        const TGridRect before = ed->GetSelection();
        // This click would otherwise move the selection.
        ClickCell(ed->GridCol(3), ed->GridRow(4));
        EXPECT_EQ(ed->GetSelection(), before);
        ne->SetText(c.Typed);
        changes = 0;
        Driver.PressKey(c.Key);
        EXPECT_FALSE(ed->GetNameEditorOpen());
        EXPECT_FALSE(ne->GetVisible());
        EXPECT_EQ(c.Read(), c.Expected);
        EXPECT_EQ(changes, c.Changes);
    }
    // "Change Precision" only for column headers: 0, -1, 8 as the header menu reopens.
    ed->SetDecPlaces(2, 0);
    RightClickChoosing(0, 3, nullptr);
    EXPECT_FALSE(HeaderItem(2)->GetEnabled());
    opened.clear();
    setups = 0;
    // Choosing item 2 reopens the header menu, so three openings use up the two choices and then
    // the cancel. Each choice counts as one setup change.
    RightClickChoosing(3, 0, {HeaderItem(2), HeaderItem(2), nullptr});
    EXPECT_EQ(opened, "HHH");
    EXPECT_EQ(ed->GetDecPlaces(2), 8);
    EXPECT_EQ(setups, 2);
}

TEST_F(NTabEdEditingTest, TheCommentIsEditedInTheMemoOverTheGrid) {
    ed->SetComment("old");
    // Grid cell (0,0) is the top-left corner. A right click there opens the comment memo instead
    // of a menu.
    const TPoint corner = Centre(0, 0);
    Driver.Click(ed, corner.x, corner.y, mbRight);
    ASSERT_TRUE(ed->GetCommentEditorOpen());
    TMemo* m = ed->GetCommentEditor();
    EXPECT_TRUE(m->GetVisible());
    EXPECT_TRUE(m->Focused());
    EXPECT_EQ(m->GetText(), "old");
    // The memo starts at the right edge of column 0. It is 20 pixels narrower than the rest of the
    // grid and 80 pixels high.
    EXPECT_EQ(m->GetLeft(), ed->GetColWidths(0));
    EXPECT_EQ(m->GetWidth(), ed->GetWidth() - ed->GetColWidths(0) - 20);
    EXPECT_EQ(m->GetHeight(), 80);
    Driver.ProcessMessages();
    // While the memo is open, the corner is painted in teal and white.
    EXPECT_GT(CountInCell(0, 0, clTeal), 0);
    EXPECT_GT(CountInCell(0, 0, clWhite), 0);
    // Other presses do nothing; the data menu does not open.
    RightClickChoosing(ed->GridCol(3), ed->GridRow(3), nullptr);
    EXPECT_EQ(opened, "");
    EXPECT_TRUE(ed->GetCommentEditorOpen());
    // The typed text is added after the existing "old", and Return stores the result with one
    // OnChange.
    Driver.TypeText(" new");
    changes = 0;
    Driver.PressKey(VK_RETURN);
    EXPECT_FALSE(ed->GetCommentEditorOpen());
    EXPECT_EQ(ed->GetComment(), "old new");
    EXPECT_EQ(changes, 1);
    // Escape, and a press on the corner, close without storing.
    for (int way = 0; way < 2; ++way) {
        Driver.Click(ed, corner.x, corner.y, mbRight);
        ASSERT_TRUE(ed->GetCommentEditorOpen());
        m->SetText("dropped");
        if (way == 0) Driver.PressKey(VK_ESCAPE);
        else Driver.Click(ed, corner.x, corner.y);
        EXPECT_FALSE(ed->GetCommentEditorOpen());
        EXPECT_EQ(ed->GetComment(), "old new");
    }
    Driver.ProcessMessages();
    // Once the memo is closed, the corner loses its teal.
    EXPECT_EQ(CountInCell(0, 0, clTeal), 0);
}
