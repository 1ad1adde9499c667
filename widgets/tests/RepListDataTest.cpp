// TRLData: sizes, column metadata, cells and check states, sorting, filling, clearing, copying.
#include <qyx/QYX_replist.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

using namespace qyx;

namespace {

// A table with the given visible texts in column 1, one per row.
std::unique_ptr<TRLData> Column(const std::vector<std::string>& Texts) {
    // Owner is null. Rows are sized first because SetElem ignores rows beyond the current row
    // count. Text i goes to row i + 1 because rows start at 1.
    auto d = std::make_unique<TRLData>(nullptr);
    d->SetNrRows(static_cast<int>(Texts.size()));
    for (size_t i = 0; i < Texts.size(); ++i) d->SetElem(1, static_cast<int>(i) + 1, Texts[i]);
    return d;
}

// Reads through GetElem, so the result follows the current display order and has no check-state
// character.
std::vector<std::string> Shown(const TRLData& D, int Col) {
    std::vector<std::string> v;
    for (int r = 1; r <= D.GetNrOfRows(); ++r) v.push_back(D.GetElem(Col, r));
    return v;
}

} // namespace

TEST(RepListData, NewObjectDefaults) {
    TRLData d(nullptr);
    EXPECT_EQ(d.GetNrOfColumns(), 1);
    EXPECT_EQ(d.GetNrOfRows(), 0);
    // An unnamed column is named "C-" followed by its index.
    EXPECT_EQ(d.GetColName(1), "C-1");
    EXPECT_EQ(d.GetColumnFormat(1), "");
    EXPECT_FALSE(d.GetCheckedCol(1));
    EXPECT_EQ(d.GetCommonHeader(), "QYX Report Listview");
    // A SortColumn of -1 means that no sort is in force.
    EXPECT_EQ(d.SortColumn, -1);
    EXPECT_TRUE(d.SortOrder);
    EXPECT_TRUE(d.HeaderClickAscending);
    EXPECT_EQ(d.Comment, "");
    EXPECT_EQ(d.DataID, "");
    // Even with zero rows the string array holds one row, and it grows by 10 rows at a time.
    ASSERT_NE(d.GetStringArray(), nullptr);
    EXPECT_EQ(d.GetStringArray()->GetNrOfColumns(), 1);
    EXPECT_EQ(d.GetStringArray()->GetNrOfRows(), 1);
    EXPECT_EQ(d.GetStringArray()->GetAllocRowsBy(), 10);
}

TEST(RepListData, ColumnCountKeepsMetadataOfExistingColumns) {
    TRLData d(nullptr);
    d.SetNrCols(2);
    d.SetNrRows(1);
    d.SetColName(1, "Name");
    d.SetColumnFormat(2, "[i]rix3");
    d.SetCheckedCol(2, true);
    d.SetElem(2, 1, "v");
    // Growing from 2 to 4 columns keeps the names, formats, check flags and cells of columns 1 and
    // 2. Only column 1 was renamed, so column 2 still shows its default name.
    d.SetNrCols(4);
    EXPECT_EQ(d.GetColName(1), "Name");
    EXPECT_EQ(d.GetColName(2), "C-2");
    EXPECT_EQ(d.GetColumnFormat(2), "[i]rix3");
    EXPECT_TRUE(d.GetCheckedCol(2));
    EXPECT_EQ(d.GetElem(2, 1), "v");
    EXPECT_EQ(d.GetColName(3), "C-3");
    EXPECT_EQ(d.GetColName(4), "C-4");
    EXPECT_FALSE(d.GetCheckedCol(4));
    // Columns dropped and added again start from the defaults.
    d.SetNrCols(1);
    d.SetNrCols(2);
    EXPECT_EQ(d.GetColName(2), "C-2");
    EXPECT_EQ(d.GetColumnFormat(2), "");
    EXPECT_FALSE(d.GetCheckedCol(2));
    EXPECT_EQ(d.GetElem(2, 1), "");
    // Counts below the minimum are raised to it.
    d.SetNrCols(-3);
    EXPECT_EQ(d.GetNrOfColumns(), 1);
    d.SetNrRows(-3);
    EXPECT_EQ(d.GetNrOfRows(), 0);
    EXPECT_EQ(d.GetStringArray()->GetNrOfRows(), 1);
}

TEST(RepListData, SizeBeyondStorageRaisesAndKeepsSizes) {
    TRLData d(nullptr);
    d.SetName("Table");
    d.SetNrCols(3);
    d.SetNrRows(2);
    d.SetColName(3, "Last");
    d.SetElem(3, 2, "kept");
    // The unary plus turns each captureless lambda into a function pointer, so both share one type
    // in the initializer list. One lambda asks for INT_MAX rows, the other for INT_MAX columns.
    for (const auto& set :
         {+[](TRLData& t) { t.SetNrRows(INT_MAX); }, +[](TRLData& t) { t.SetNrCols(INT_MAX); }}) {
        try {
            set(d);
            ADD_FAILURE() << "no error raised";
        } catch (const EQYXRLDataError& e) {
            // The message names the component by the name given through SetName.
            EXPECT_STREQ(e.what(), "Component \"Table\": not enough memory on heap");
        }
        // After either failed resize, the sizes, column metadata and cells are as they were before
        // the call.
        EXPECT_EQ(d.GetNrOfColumns(), 3);
        EXPECT_EQ(d.GetNrOfRows(), 2);
        EXPECT_EQ(d.GetColName(3), "Last");
        EXPECT_EQ(d.GetElem(3, 2), "kept");
    }
}

TEST(RepListData, RowsOutsideTheTableHoldNothing) {
    TRLData d(nullptr);
    d.SetNrRows(2);
    d.SetElem(1, 1, "kept only while the row exists");
    // Shrinking to zero rows drops the stored text, so row 1 reads empty once the table grows
    // back.
    d.SetNrRows(0);
    // The string array keeps one row for an empty table; it must neither show nor store anything.
    d.SetElem(1, 1, "ignored");
    EXPECT_EQ(d.GetElem(1, 1), "");
    d.SetNrRows(1);
    EXPECT_EQ(d.GetElem(1, 1), "");
    // Columns 0 and 2 lie outside a one-column table, so they read as empty. Writing to column 2
    // leaves the string array untouched.
    EXPECT_EQ(d.GetElem(0, 1), "");
    EXPECT_EQ(d.GetElem(2, 1), "");
    d.SetElem(2, 1, "x");
    EXPECT_EQ(d.GetStringArray()->GetString(2, 1), "");
}

TEST(RepListData, SwitchingCheckBoxColumnConvertsStoredTextsQuietly) {
    TRLData d(nullptr);
    d.SetNrCols(2);
    d.SetNrRows(2);
    d.SetElem(2, 1, "abc");
    int changes = 0;
    // Counts the string array's change notifications, to show that the check-box conversion runs
    // without them.
    d.GetStringArray()->OnChange = [&](TObject*) { ++changes; };
    TStringArray& a = *d.GetStringArray();

    // Turning on the check-box column puts a blank state character in front of each non-empty
    // stored text. GetElem hides that character.
    d.SetCheckedCol(2, true);
    EXPECT_EQ(a.GetString(2, 1), " abc");
    EXPECT_EQ(a.GetString(2, 2), ""); // empty cells stay empty
    EXPECT_EQ(d.GetElem(2, 1), "abc");
    EXPECT_FALSE(d.GetElemChecked(2, 1));
    d.SetCheckedCol(2, true); // no change, no second blank
    EXPECT_EQ(a.GetString(2, 1), " abc");
    EXPECT_EQ(changes, 0);

    // Checking a cell writes X as the state character and fires OnChange once. This shows the
    // handler is attached again after the quiet conversion.
    d.SetElemChecked(2, 1, true);
    EXPECT_EQ(a.GetString(2, 1), "Xabc");
    EXPECT_EQ(changes, 1); // the handler is attached again

    // Turning the column off strips the state character, again without any notification.
    d.SetCheckedCol(2, false);
    EXPECT_EQ(a.GetString(2, 1), "abc");
    EXPECT_EQ(changes, 1);
    d.SetCheckedCol(3, true); // out of range
    EXPECT_FALSE(d.GetCheckedCol(3));
}

// In a check-box column, SetElem keeps the stored state character, or adds a blank one if there is
// none. The stored text is cut at 255 characters, so 300 z's keep 254 after the state character.
TEST(RepListData, SetElemKeepsCheckState) {
    const std::string long300(300, 'z');
    const struct {
        std::string Stored, Text, After;
    } cases[] = {
        {"", "abc", " abc"}, {"Xold", "new", "Xnew"},
        {" old", "", " "},   {"", long300, " " + std::string(254, 'z')},
        {"Qx", "y", "Qy"}, // any non-blank state character counts as checked and is kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored + " <- " + c.Text.substr(0, 10));
        TRLData d(nullptr);
        d.SetNrRows(1);
        d.SetCheckedCol(1, true);
        // Plants the raw stored text directly in the string array, bypassing SetElem.
        d.GetStringArray()->SetString(1, 1, c.Stored);
        d.SetElem(1, 1, c.Text);
        EXPECT_EQ(d.GetStringArray()->GetString(1, 1), c.After);
    }
}

// SetElemChecked replaces the first stored character with X or a blank, or adds that character to
// an empty cell. In a plain column it changes nothing, and the cell reads as unchecked.
TEST(RepListData, SetElemCheckedSetsTheStateCharacter) {
    const struct {
        bool CheckCol;
        std::string Stored;
        bool Flag;
        std::string After;
        bool Checked;
    } cases[] = {
        {true, "", true, "X", true},      {true, "", false, " ", false},  {true, " a", true, "Xa", true},
        {true, "Xa", false, " a", false}, {true, "Qa", true, "Xa", true}, {false, "a", true, "a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        TRLData d(nullptr);
        d.SetNrRows(1);
        d.SetCheckedCol(1, c.CheckCol);
        d.GetStringArray()->SetString(1, 1, c.Stored);
        d.SetElemChecked(1, 1, c.Flag);
        EXPECT_EQ(d.GetStringArray()->GetString(1, 1), c.After);
        EXPECT_EQ(d.GetElemChecked(1, 1), c.Checked);
    }
}

TEST(RepListData, CountsCheckedCells) {
    TRLData d(nullptr);
    d.SetNrCols(3);
    d.SetNrRows(3);
    d.SetCheckedCol(1, true);
    d.SetCheckedCol(3, true);
    d.SetElemChecked(1, 1, true);
    d.SetElemChecked(1, 3, true);
    d.SetElemChecked(3, 1, true);
    d.SetElem(2, 1, "X plain column");
    // Only check-box columns count. Column 1 has checked rows 1 and 3, column 3 has checked row 1,
    // and the leading X of plain column 2 is ignored. Row 1 therefore counts 2, and column or row
    // 4, being out of range, gives 0.
    EXPECT_EQ(d.CountCheckedElemsInCol(1), 2);
    EXPECT_EQ(d.CountCheckedElemsInCol(2), 0);
    EXPECT_EQ(d.CountCheckedElemsInCol(3), 1);
    EXPECT_EQ(d.CountCheckedElemsInCol(4), 0);
    EXPECT_EQ(d.CountCheckedElemsInRow(1), 2);
    EXPECT_EQ(d.CountCheckedElemsInRow(2), 0);
    EXPECT_EQ(d.CountCheckedElemsInRow(3), 1);
    EXPECT_EQ(d.CountCheckedElemsInRow(4), 0);
}

// ColumnIndex ignores case, even for the non-ASCII letter. With Partial set, it matches any name
// that contains the text. It searches from the last column down and returns -1 when nothing
// matches.
TEST(RepListData, ColumnIndexSearchesFromTheLastColumn) {
    TRLData d(nullptr);
    d.SetNrCols(4);
    d.SetColName(4, "\xC4rger Temp"); // "Ärger Temp" in code page 1252
    const struct {
        std::string Name;
        bool Partial;
        int Index;
    } cases[] = {
        {"c-1", false, 1},           {"C-", true, 3},   {"c-2", true, 2}, {"C-", false, -1}, {"x", true, -1},
        {"\xE4rger temp", false, 4}, {"TEMP", true, 4}, {"", true, 4},
    };
    // With Partial, "C-" hits C-3 before C-1 because column 4 was renamed. The empty text is
    // contained in every name, so the last column, 4, wins. Matched exactly, "C-" equals no name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(d.ColumnIndex(c.Name, c.Partial), c.Index);
    }
    d.SetColName(2, "C-3"); // two columns of that name: the higher index wins
    EXPECT_EQ(d.ColumnIndex("c-3", false), 3);
}

// Names are cut to 50 characters and formats to 80. For columns 0, 3 and -1 of a two-column table,
// the setters do nothing and the getters return empty text.
TEST(RepListData, NamesAndFormatsAreCutAndRangeChecked) {
    TRLData d(nullptr);
    d.SetNrCols(2);
    d.SetColName(1, std::string(60, 'n'));
    d.SetColumnFormat(1, "[s]" + std::string(100, 'f'));
    EXPECT_EQ(d.GetColName(1), std::string(50, 'n'));
    EXPECT_EQ(d.GetColumnFormat(1).size(), 80u);
    for (int col : {0, 3, -1}) {
        d.SetColName(col, "x");
        d.SetColumnFormat(col, "[s]x");
        EXPECT_EQ(d.GetColName(col), "");
        EXPECT_EQ(d.GetColumnFormat(col), "");
        EXPECT_EQ(d.GetCellDefaultValue(col, 1), "");
    }
}

// GetAsNumber trims blanks and accepts a comma as the decimal separator, so " 1,5 " gives 1.5.
TEST(RepListData, GetAsNumberReadsTheStoredText) {
    TRLData d(nullptr);
    d.SetNrCols(2);
    d.SetNrRows(1);
    d.SetElem(1, 1, " 1,5 ");
    d.SetCheckedCol(2, true);
    d.SetElem(2, 1, "2");
    EXPECT_DOUBLE_EQ(d.GetAsNumber(1, 1), 1.5);
    EXPECT_DOUBLE_EQ(d.GetAsNumber(2, 1), 2.0); // " 2": the blank state character is trimmed
    d.SetElemChecked(2, 1, true);
    // A checked state character is not trimmed, so the stored text does not convert.
    EXPECT_THROW(d.GetAsNumber(2, 1), EQYXDStructError); // "X2"
    // Row 2 does not exist and reads as 0.
    EXPECT_EQ(d.GetAsNumber(1, 2), 0.0);
}

// Sort reorders the rows by the visible text of one column and records the column and direction.
// UnSort returns to the order of entry and sets SortColumn back to -1.
TEST(RepListData, SortRemembersColumnAndUnSortRestores) {
    auto d = Column({"b", "C", "a", "B"});
    d->Sort(1, true);
    EXPECT_EQ(d->SortColumn, 1);
    EXPECT_TRUE(d->SortOrder);
    // Only the first and last places are checked, so the relative order of b and B is left open.
    EXPECT_EQ(Shown(*d, 1)[0], "a");
    EXPECT_EQ(Shown(*d, 1)[3], "C");
    d->Sort(1, false);
    EXPECT_FALSE(d->SortOrder);
    EXPECT_EQ(Shown(*d, 1)[0], "C");
    d->Sort(2, true); // no such column: nothing changes
    EXPECT_EQ(d->SortColumn, 1);
    EXPECT_FALSE(d->SortOrder);
    d->UnSort();
    EXPECT_EQ(d->SortColumn, -1);
    EXPECT_EQ(Shown(*d, 1), (std::vector<std::string>{"b", "C", "a", "B"}));
}

TEST(RepListData, SortExchangeEventSeesThisObjectAndSetsTheKey) {
    auto d = Column({"10", "9", "100"});
    d->Sort(1, true); // without a handler: text order
    EXPECT_EQ(Shown(*d, 1), (std::vector<std::string>{"10", "100", "9"}));
    TObject* sender = nullptr;
    // The handler maps each compared text to a sort key. Padding to five digits gives 00010, 00009
    // and 00100, so the rows sort numerically as 9, 10, 100.
    d->OnBeforeSortExchange = [&](TObject* S, const std::string& In, std::string& Out) {
        sender = S;
        Out = std::string(5 - In.size(), '0') + In;
    };
    d->Sort(1, true);
    // The sender is the table itself, not its string array.
    EXPECT_EQ(sender, d.get());
    EXPECT_EQ(Shown(*d, 1), (std::vector<std::string>{"9", "10", "100"}));
}

TEST(RepListData, FillKeepsCheckStatesAndNotifiesOnce) {
    TRLData d(nullptr);
    d.SetNrCols(2);
    d.SetNrRows(2);
    d.SetCheckedCol(2, true);
    d.SetElemChecked(2, 1, true);
    int changes = 0;
    d.GetStringArray()->OnChange = [&](TObject*) { ++changes; };
    // Fill writes the text into every cell with a single change notification. Check-box cells keep
    // their state: row 1 becomes Xv and row 2 a blank followed by v.
    d.Fill("v");
    EXPECT_EQ(changes, 1);
    const TStringArray& a = *d.GetStringArray();
    EXPECT_EQ(a.GetString(1, 1), "v");
    EXPECT_EQ(a.GetString(1, 2), "v");
    EXPECT_EQ(a.GetString(2, 1), "Xv");
    EXPECT_EQ(a.GetString(2, 2), " v");
}

TEST(RepListData, ClearResetsColumnsButKeepsSizesAndIdentity) {
    TRLData d(nullptr);
    d.SetNrCols(2);
    d.SetNrRows(3);
    d.SetColName(1, "Name");
    d.SetColumnFormat(1, "[s]x");
    d.SetCheckedCol(2, true);
    d.SetElem(1, 1, "a");
    d.SetElem(2, 2, "b");
    d.GetStringArray()->SetRowAttrib(1, 128);
    d.SetCommonHeader("Head");
    d.Comment = "note";
    d.DataID = "id";
    d.Sort(1, false);
    // Clear resets column names, formats, check flags, cell texts and row attributes to their
    // defaults. It keeps the row and column counts, the common header, Comment, DataID and
    // SortColumn.
    d.Clear();
    EXPECT_EQ(d.GetNrOfColumns(), 2);
    EXPECT_EQ(d.GetNrOfRows(), 3);
    EXPECT_EQ(d.GetColName(1), "C-1");
    EXPECT_EQ(d.GetColumnFormat(1), "");
    EXPECT_FALSE(d.GetCheckedCol(2));
    EXPECT_EQ(d.GetElem(1, 1), "");
    EXPECT_EQ(d.GetStringArray()->GetString(2, 2), "");
    EXPECT_EQ(d.GetStringArray()->GetRowAttrib(1), 0);
    EXPECT_EQ(d.GetCommonHeader(), "Head");
    EXPECT_EQ(d.Comment, "note");
    EXPECT_EQ(d.DataID, "id");
    EXPECT_EQ(d.SortColumn, 1);
}

// Assign copies the table into a newly created string array. The copy covers cells (column 0
// included), the allocation step, row sort order, row and column attributes, metadata, sort state
// and the sort-exchange handler, but not OnPercentDone.
TEST(RepListData, AssignMakesAnExactCopyInANewStringArray) {
    TRLData src(nullptr);
    src.SetNrCols(3);
    src.SetNrRows(4);
    src.GetStringArray()->SetAllocRowsBy(7);
    const char* texts[] = {"d", "b", "c", "a"};
    for (int r = 1; r <= 4; ++r) {
        src.SetElem(1, r, texts[r - 1]);
        src.SetElem(3, r, std::to_string(r));
    }
    src.GetStringArray()->SetString(0, 2, "hidden column 0");
    src.SetCheckedCol(3, true);
    src.SetElemChecked(3, 2, true);
    src.SetColName(1, "Key");
    src.SetColumnFormat(2, "[l]a|b");
    src.GetStringArray()->SetRowAttrib(2, 128);
    src.GetStringArray()->SetColAttrib(3, 5);
    src.SetCommonHeader("Head");
    src.Comment = "note";
    src.DataID = "T1";
    src.HeaderClickAscending = false;
    src.Sort(1, true);
    int srcExchanges = 0;
    // The handler is set after src is sorted, so the counter can only rise through a sort of the
    // copy.
    src.OnBeforeSortExchange = [&](TObject*, const std::string&, std::string&) { ++srcExchanges; };
    src.OnPercentDone = [](TObject*, int) {};

    TRLData dst(nullptr);
    int dstChanges = 0;
    dst.GetStringArray()->OnChange = [&](TObject*) { ++dstChanges; };
    // The address is kept to show that Assign replaces the array object.
    const TStringArray* oldArray = dst.GetStringArray();
    dst.Assign(&src);

    EXPECT_NE(dst.GetStringArray(), oldArray);
    EXPECT_EQ(dstChanges, 1); // the old array's listener moved to the new one
    EXPECT_EQ(dst.GetNrOfColumns(), 3);
    EXPECT_EQ(dst.GetNrOfRows(), 4);
    EXPECT_EQ(dst.SortColumn, 1);
    EXPECT_TRUE(dst.SortOrder);
    EXPECT_FALSE(dst.HeaderClickAscending);
    EXPECT_EQ(dst.GetCommonHeader(), "Head");
    EXPECT_EQ(dst.Comment, "note");
    EXPECT_EQ(dst.DataID, "T1");
    EXPECT_EQ(dst.GetColName(1), "Key");
    EXPECT_EQ(dst.GetColumnFormat(2), "[l]a|b");
    EXPECT_TRUE(dst.GetCheckedCol(3));
    EXPECT_FALSE(dst.OnPercentDone);
    const TStringArray& a = *src.GetStringArray();
    const TStringArray& b = *dst.GetStringArray();
    EXPECT_EQ(b.GetAllocRowsBy(), 7);
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(b.GetSortOrder(r), a.GetSortOrder(r));
        EXPECT_EQ(b.GetRowAttrib(r), a.GetRowAttrib(r));
        for (int c = 0; c <= 3; ++c) EXPECT_EQ(b.GetString(c, r), a.GetString(c, r));
    }
    EXPECT_EQ(b.GetColAttrib(3), 5);
    dst.UnSort();
    EXPECT_EQ(dst.GetElem(1, 1), "d"); // same stored order under the row order

    // The sort-exchange event came along, and the new array still reports to this object.
    dst.Sort(1, false);
    // The copied handler still captures srcExchanges, so sorting dst raises it.
    EXPECT_GT(srcExchanges, 0);

    TStringArray other(nullptr);
    // A source that is not a TRLData raises EConvertError.
    EXPECT_THROW(dst.Assign(&other), EConvertError);
    // Assigning the object to itself leaves its contents intact.
    dst.Assign(&dst);
    EXPECT_EQ(dst.GetNrOfRows(), 4);
}
