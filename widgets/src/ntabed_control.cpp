// TNTabEd: construction, the link to the data table, properties, sizes, the attribute column and
// row, column widths, paint suppression and the notifications.
#include <qyx/QYX_ntabed.h>

#include <algorithm>
#include <new>

#include <qyx/platform/Edit.h>
#include <qyx/platform/Memo.h>
#include <qyx/platform/Menus.h>

#include "ntabed_internal.h"

namespace qyx {

namespace {

constexpr int RowNameWidth = 80;
constexpr int8_t DefaultDecPlaces = 3;

} // namespace

/// Holds painting off for the life of the object (the internal updating flag nests).
struct TNTabEd::TPaintHold {
    // Because FUpdating is a counter, holds can nest. SetNrCols holds painting around
    // FTable->Resize, which calls DataHasBeenResized, and that opens its own hold. The destructor
    // undoes the increment even when an exception leaves the scope.
    explicit TPaintHold(TNTabEd& E) : Ed(E) { ++Ed.FUpdating; }
    ~TPaintHold() { --Ed.FUpdating; }
    TNTabEd& Ed;
};

// The grid starts with two fixed columns (column 0 at RowNameWidth, column 1 at FAttribWidth) and
// one fixed row. The owned table is then 5-2 = 3 columns by 5-1 = 4 rows.
TNTabEd::TNTabEd(TComponent* AOwner) : TCustomGrid(AOwner) {
    SetColCount(5);
    SetRowCount(5);
    SetFixedCols(2);
    SetFixedRows(1);
    SetDefaultRowHeight(24);
    TCustomGrid::SetColWidths(0, RowNameWidth);
    TCustomGrid::SetColWidths(1, FAttribWidth);
    SetColor(clWindow);
    SetFixedColor(clBtnFace);
    // The table size is derived from the grid counts just set, so those Set calls must come first.
    FOwnTable = std::make_unique<TDataTable>(GetColCount() - 2, GetRowCount() - 1);
    FTable = FOwnTable.get();
    // If filling FDecPlaces fails, the owned table is dropped and FTable nulled before the error
    // is raised, so no half-built table stays connected.
    try {
        FDecPlaces.assign(static_cast<size_t>(FTable->GetNrOfColumns()), DefaultDecPlaces);
    } catch (const std::bad_alloc&) {
        FOwnTable.reset();
        FTable = nullptr;
        RaiseComponentError<EQYXNTabedError>(this, "failed to initialize table editor (out of memory)");
    }
    // Menus are always created. The overlay editors are skipped for an owner in design mode, and
    // EditIdentifier and EditComment check those pointers for null before use.
    FCopyBuffer = std::make_unique<TMatrix>();
    CreateMenus();
    if (AOwner == nullptr || !AOwner->IsDesigning()) CreateEditors();
    // Connect needs FTable to be set. The data changes made later reach this editor only through
    // the handlers it installs.
    Connect(FTable);
    // Column 2, row 1 is the first data cell, given two fixed columns and one fixed row.
    SetCol(2);
    SetRow(1);
}

// The table's handlers capture this. They are cleared so a table assigned from outside through
// AssignAnotherDataMatrix can no longer call into a destroyed editor.
TNTabEd::~TNTabEd() {
    Disconnect(FTable);
    FTable = nullptr;
    // The menus and overlay editors are owned components and go with the component tree.
}

// Both editors stay hidden until EditIdentifier or EditComment shows them. Their key handlers send
// Enter and Esc to the matching close routine.
void TNTabEd::CreateEditors() {
    FNameEd = new TEdit(this);
    FNameEd->SetVisible(false);
    FNameEd->SetParent(this);
    FNameEd->SetBounds(0, 0, 160, 21);
    FNameEd->OnKeyPress = [this](TObject* S, char& K) { NameEdKeyPress(S, K); };
    FCommentMemo = new TMemo(this);
    FCommentMemo->SetVisible(false);
    FCommentMemo->SetParent(this);
    FCommentMemo->SetColor(clTeal);
    FCommentMemo->GetFont()->SetColor(clWhite);
    FCommentMemo->OnKeyPress = [this](TObject* S, char& K) { CommentMemoKeyPress(S, K); };
}

// Each of the three table events is overwritten, so any earlier handler on that table is replaced.
// A null table is ignored.
void TNTabEd::Connect(TDataTable* Table) {
    if (Table == nullptr) return;
    Table->OnChange = [this](TObject* S) { DataHasChanged(S); };
    Table->OnResize = [this](TObject* S, int OC, int OR, int NC, int NR) { DataHasBeenResized(S, OC, OR, NC, NR); };
    Table->OnSortExchange = [this](TObject* S, uint8_t W, int I1, int I2, int F, int L) {
        ExchangeDuringSort(S, W, I1, I2, F, L);
    };
}

void TNTabEd::Disconnect(TDataTable* Table) {
    if (Table == nullptr) return;
    Table->OnChange = nullptr;
    Table->OnResize = nullptr;
    Table->OnSortExchange = nullptr;
}

// After streaming, the cursor goes to data cell (1,1) through GridCol/GridRow, which add the
// current fixed offsets. That cell is recorded as FCurrent.
void TNTabEd::Loaded() {
    TCustomGrid::Loaded();
    SetCol(GridCol(1));
    SetRow(GridRow(1));
    FCurrent = {GetCol(), GetRow()};
}

// ---- Painting and notifications ----------------------------------------------------------------------

void TNTabEd::Paint() {
    if (PaintingAllowed()) TCustomGrid::Paint();
}

void TNTabEd::RepaintNow() {
    if (PaintingAllowed()) Invalidate();
}

// Only a real change acts. Turning suppression off triggers a single repaint to catch up on what
// was skipped.
void TNTabEd::SetSuppressPaint(bool Value) {
    if (Value == FSuppressPaint) return;
    FSuppressPaint = Value;
    if (!Value) RepaintNow();
}

void TNTabEd::Changed() {
    if (OnChange) OnChange(this);
}

// A selection with Left < 0 leaves FCurrent alone. Otherwise its top-left corner becomes the
// current cell before OnChangeSetup fires.
void TNTabEd::ChangedSetup() {
    const TGridRect s = GetSelection();
    if (s.Left >= 0) FCurrent = {s.Left, s.Top};
    if (OnChangeSetup) OnChangeSetup(this);
}

// Runs from the table's OnChange, so every value write made through the table reaches OnChange and
// a repaint.
void TNTabEd::DataHasChanged(TObject*) {
    Changed();
    RepaintNow();
}

// Detaches only OnChange, so the many writes inside Write neither fire Changed nor repaint one by
// one. Connect afterwards reinstalls all three handlers. On an exception the handlers are restored
// and the error is rethrown without Changed. On success there is exactly one repaint and one
// Changed.
void TNTabEd::RunBulk(const std::function<void()>& Write) {
    FTable->OnChange = nullptr;
    {
        TPaintHold hold(*this);
        try {
            Write();
        } catch (...) {
            Connect(FTable);
            throw;
        }
    }
    Connect(FTable);
    RepaintNow();
    Changed();
}

// ---- Properties ------------------------------------------------------------------------------------

std::string TNTabEd::GetComment() const {
    return FTable->GetComment();
}

// Bytes below 32 (tab, CR, LF and the like) are dropped. Bytes 128 to 255 are kept. For example,
// "a\tb" is stored as "ab".
void TNTabEd::SetComment(const std::string& Value) {
    std::string s;
    s.reserve(Value.size());
    for (char c : Value)
        if (static_cast<unsigned char>(c) >= 32) s += c;
    FTable->SetFComment(s); // the table's change notification fires OnChange
}

// Repaints and reports the setup change even when Value equals the old colour.
void TNTabEd::SetColorField(TColor& Field, TColor Value) {
    Field = Value;
    RepaintNow();
    ChangedSetup();
}

void TNTabEd::SetBoldMarks(bool Value) {
    if (Value == FBoldMarks) return;
    FBoldMarks = Value;
    ChangedSetup();
}

// Values outside 1..20, or equal to the current width, are ignored. ChangedSetup still fires in
// every case.
void TNTabEd::SetNumWidth(int Value) {
    if (Value >= 1 && Value <= 20 && Value != FNumWidth) {
        FNumWidth = Value;
        RepaintNow();
    }
    ChangedSetup();
}

// After the new default width is applied, column 0 gets RowNameWidth back. Column 1 gets
// FAttribWidth back only while it is shown.
void TNTabEd::SetDefaultColWidth(int Value) {
    TCustomGrid::SetDefaultColWidth(Value);
    TCustomGrid::SetColWidths(0, RowNameWidth);
    if (FAttribRowVisible) TCustomGrid::SetColWidths(1, FAttribWidth);
}

int TNTabEd::GetNrOfColumns() const {
    return FTable->GetNrOfColumns();
}

int TNTabEd::GetNrOfRows() const {
    return FTable->GetNrOfRows();
}

// Bit k-1 of Value enables FDataItems[k] for k = 1..10, and null items are skipped. For example,
// Value 5 (binary 101) enables items 1 and 3 and disables the other eight.
void TNTabEd::SetPopupDMask(int Value) {
    FPopupDMask = Value;
    for (int k = 1; k <= 10; ++k)
        if (FDataItems[k] != nullptr) FDataItems[k]->SetEnabled((Value >> (k - 1) & 1) != 0);
    ChangedSetup();
}

// Same scheme for the two header items: Value 2 enables item 2 and disables item 1.
void TNTabEd::SetPopupHMask(int Value) {
    FPopupHMask = Value;
    for (int k = 1; k <= 2; ++k)
        if (FHeaderItems[k] != nullptr) FHeaderItems[k]->SetEnabled((Value >> (k - 1) & 1) != 0);
    ChangedSetup();
}

// When editing is switched off, the open in-place editor is closed first so no editor is left over
// a cell that can no longer be edited.
void TNTabEd::ToggleEditing() {
    TGridOptions o = GetOptions();
    if (o.Contains(goEditing)) {
        SetEditorMode(false);
        o.Exclude(goEditing);
    } else {
        o.Include(goEditing);
    }
    SetOptions(o);
    ChangedSetup();
}

// ---- Sizes -----------------------------------------------------------------------------------------

void TNTabEd::ResizeDecPlaces(int NewCols) {
    // New columns copy the decimal places of the former last column, or DefaultDecPlaces when
    // there was none. For example, [2,5] grown to 4 becomes [2,5,5,5]. A negative count empties
    // the vector.
    const int8_t last = FDecPlaces.empty() ? DefaultDecPlaces : FDecPlaces.back();
    try {
        FDecPlaces.resize(static_cast<size_t>(std::max(NewCols, 0)), last);
    } catch (const std::bad_alloc&) {
        RaiseComponentError<EQYXNTabedError>(this, "not enough memory on heap");
    }
}

// Runs from the table's OnResize. Data column k sits at grid column k + ColOffset(). For example,
// with ColOffset 1, OldCols 3 and NewCols 5: the former last column is grid 4, ColCount becomes 7,
// FixedCols 2, and grid columns 5 and 6 take grid 4's width.
void TNTabEd::DataHasBeenResized(TObject*, int OldCols, int OldRows, int NewCols, int NewRows) {
    // The selection is kept in data coordinates before the counts change. It is re-applied
    // afterwards through SelectDataBlock, which clamps it to the new size.
    const TGridRect sel = DataSelection();
    {
        TPaintHold hold(*this);
        const int c = ColOffset(), r = RowOffset();
        // New columns and rows take the size of the former last one.
        const int lastCol = OldCols > 0 ? OldCols + c : -1;
        const int lastRow = OldRows > 0 ? OldRows + r : -1;
        // An old table with no columns or no rows has no last size to copy, so the grid defaults
        // are used.
        const int width = lastCol >= 0 ? TCustomGrid::GetColWidths(lastCol) : GetDefaultColWidth();
        const int height = lastRow >= 0 ? TCustomGrid::GetRowHeights(lastRow) : GetDefaultRowHeight();
        ResizeDecPlaces(NewCols);
        SetColCount(NewCols + c + 1);
        SetFixedCols(c + 1);
        for (int i = std::max(OldCols + c + 1, c + 1); i < GetColCount(); ++i) TCustomGrid::SetColWidths(i, width);
        SetRowCount(NewRows + r + 1);
        SetFixedRows(r + 1);
        for (int i = std::max(OldRows + r + 1, r + 1); i < GetRowCount(); ++i) TCustomGrid::SetRowHeights(i, height);
        SelectDataBlock(sel.Left, sel.Top, sel.Right, sel.Bottom);
    }
    RepaintNow();
}

// A negative count becomes 0. Resize calls DataHasBeenResized inside this hold, so the grid
// repaints once, after the outer hold ends.
void TNTabEd::SetNrCols(int Value) {
    {
        TPaintHold hold(*this);
        FTable->Resize(std::max(Value, 0), FTable->GetNrOfRows());
    }
    RepaintNow();
    ChangedSetup();
}

void TNTabEd::SetNrRows(int Value) {
    {
        TPaintHold hold(*this);
        FTable->Resize(FTable->GetNrOfColumns(), std::max(Value, 0));
    }
    RepaintNow();
    ChangedSetup();
}

void TNTabEd::Redimension(int NrColumns, int NrRows) {
    {
        TPaintHold hold(*this);
        FTable->Resize(std::max(NrColumns, 0), std::max(NrRows, 0));
    }
    RepaintNow();
    ChangedSetup();
}

// Converts both corners of the grid selection to data coordinates. The result is not clamped.
TGridRect TNTabEd::DataSelection() const {
    const TGridRect s = GetSelection();
    return {DataCol(s.Left), DataRow(s.Top), DataCol(s.Right), DataRow(s.Bottom)};
}

// Corners may come in any order and are clamped to the table. For example, (5,2,0,7) in a 3x4
// table selects columns 1..3 and rows 2..4. An empty table leaves the selection unchanged.
void TNTabEd::SelectDataBlock(int Col1, int Row1, int Col2, int Row2) {
    const int nc = GetNrOfColumns(), nr = GetNrOfRows();
    if (nc < 1 || nr < 1) return;
    const auto clampC = [nc](int v) { return std::clamp(v, 1, nc); };
    const auto clampR = [nr](int v) { return std::clamp(v, 1, nr); };
    const int l = clampC(std::min(Col1, Col2)), r = clampC(std::max(Col1, Col2));
    const int t = clampR(std::min(Row1, Row2)), b = clampR(std::max(Row1, Row2));
    SetSelection({GridCol(l), GridRow(t), GridCol(r), GridRow(b)});
}

// ---- Attribute column and row ------------------------------------------------------------------------

void TNTabEd::SetRowAttVis(bool Value) {
    // Column = true moves grid column 1, which holds the row attributes and whose flag is
    // FAttribRowVisible.
    if (Value != FAttribRowVisible) SwitchAttributes(true, Value);
}

void TNTabEd::SetColAttVis(bool Value) {
    if (Value != FAttribColVisible) SwitchAttributes(false, Value);
}

// Showing the attribute slot adds one grid column or row at index 1 and shifts the sizes outward.
// Hiding it shifts them back. For example, showing it with 3 data columns grows the count from 4
// to 5 and moves widths 1..3 to 2..4.
void TNTabEd::SwitchAttributes(bool Column, bool Value) {
    // The attribute column shifts the column widths, the attribute row the row heights.
    const auto count = [&] { return Column ? GetColCount() : GetRowCount(); };
    const auto setCount = [&](int N) { Column ? SetColCount(N) : SetRowCount(N); };
    const auto setFixed = [&](int N) { Column ? SetFixedCols(N) : SetFixedRows(N); };
    const auto size = [&](int I) { return Column ? TCustomGrid::GetColWidths(I) : TCustomGrid::GetRowHeights(I); };
    const auto setSize = [&](int I, int V) { Column ? TCustomGrid::SetColWidths(I, V) : TCustomGrid::SetRowHeights(I, V); };
    const TGridRect sel = DataSelection();
    {
        TPaintHold hold(*this);
        const int n = Column ? GetNrOfColumns() : GetNrOfRows();
        if (Value) {
            setCount(n + 2);
            setFixed(2);
            // The loop runs from the end downward, so each size is read before it is overwritten.
            for (int i = count() - 1; i >= 2; --i) setSize(i, size(i - 1));
            // The attribute column takes its remembered width, the attribute row the height of row 0.
            setSize(1, Column ? FAttribWidth : size(0));
        } else {
            // The loop runs upward when hiding for the same reason, before the last slot is
            // removed.
            for (int i = 1; i + 1 < count(); ++i) setSize(i, size(i + 1));
            setFixed(1);
            setCount(n + 1);
        }
        (Column ? FAttribRowVisible : FAttribColVisible) = Value;
        SelectDataBlock(sel.Left, sel.Top, sel.Right, sel.Bottom);
        // The clamped selection's top-left becomes the current cell.
        FCurrent = {GetSelection().Left, GetSelection().Top};
    }
    RepaintNow();
    ChangedSetup();
}

// ---- Column widths -----------------------------------------------------------------------------------

int TNTabEd::GetColWidths(int I) const {
    // A negative index means the attribute column, 0 the name column, and 1..n the data columns. A
    // hidden attribute column and any index past the last column read as 0.
    if (I < 0) return FAttribRowVisible ? TCustomGrid::GetColWidths(1) : 0;
    if (I == 0) return TCustomGrid::GetColWidths(0);
    if (I > GetNrOfColumns()) return 0;
    return TCustomGrid::GetColWidths(GridCol(I));
}

// A negative index stores the remembered width, clamped at 0. The grid column gets it now if
// shown, or later in SwitchAttributes. Out-of-range indexes change nothing, but ChangedSetup still
// fires.
void TNTabEd::SetColWidths(int I, int Value) {
    if (I < 0) {
        FAttribWidth = std::max(Value, 0);
        if (FAttribRowVisible) TCustomGrid::SetColWidths(1, Value);
    } else if (I == 0) {
        TCustomGrid::SetColWidths(0, Value);
    } else if (I <= GetNrOfColumns()) {
        TCustomGrid::SetColWidths(GridCol(I), Value);
    }
    ChangedSetup();
}

// The width is the widest measured text plus Extra plus 8, and at least 4. For example, widest
// text 40 and Extra 2 give 50. Index -1 measures "Attrib" or "255", and 0 measures "999:9999" and
// every row name. A data column measures its name (if MeasureNames), its attribute and every
// formatted value.
void TNTabEd::AutoColWidth(int I, bool MeasureNames, int Extra) {
    TCanvas* c = GetCanvas();
    c->SetFont(GetFont());
    int w = 0;
    if (I == -1) {
        w = c->TextWidth(MeasureNames ? "Attrib" : "255");
    } else if (I == 0) {
        w = c->TextWidth("999:9999");
        for (int r = 1; r <= GetNrOfRows(); ++r) w = std::max(w, c->TextWidth(GetRowName(r)));
    } else if (I >= 1 && I <= GetNrOfColumns()) {
        if (MeasureNames) w = c->TextWidth(GetColName(I));
        w = std::max(w, c->TextWidth(ntabed::AttribText(GetColAttrib(I))));
        for (int r = 1; r <= GetNrOfRows(); ++r) w = std::max(w, c->TextWidth(ValueText(I, GetElem(I, r))));
    }
    // Indexes below -1 or past the last column set no width, but ChangedSetup below still fires.
    if (I >= -1 && I <= GetNrOfColumns()) SetColWidths(I, std::max(w + Extra + 8, 4));
    ChangedSetup();
}

} // namespace qyx
