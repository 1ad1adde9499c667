// TNTabEd: values, cell states and marks, names, attributes, decimal places, clearing, sorting,
// searching and another table shown.
#include <qyx/QYX_ntabed.h>

#include <algorithm>

#include <qyx/QYX_stringl.h>

#include "ntabed_internal.h"

namespace qyx {

namespace ntabed {

// Gives the same text for the attribute editor as for AutoColWidth's measurement.
std::string AttribText(uint8_t Attrib) {
    return strff(Attrib, 1, 0);
}

// A function-local static shared by every TNTabEd. MouseDown overwrites it, so GetClickedCell and
// GetClickedPos return the last click in any instance.
TClicked& Clicked() {
    static TClicked clicked;
    return clicked;
}

} // namespace ntabed

// Returns grid coordinates, not data coordinates.
TGridCoord TNTabEd::GetClickedCell() {
    return ntabed::Clicked().Cell;
}

TPoint TNTabEd::GetClickedPos() {
    return ntabed::Clicked().Pos;
}

// ---- Values and states -------------------------------------------------------------------------------

double TNTabEd::GetElem(int ACol, int ARow) const {
    return FTable->GetElem(ACol, ARow);
}

void TNTabEd::SetElem(int ACol, int ARow, double Value) {
    FTable->SetElem(ACol, ARow, Value);
}

// Writes the matrix directly; this method itself neither repaints nor calls Changed.
void TNTabEd::Fill(double Value) {
    FTable->GetMatrix()->Fill(Value);
}

uint8_t TNTabEd::GetCellState(int ACol, int ARow) const {
    return FTable->GetCellState(ACol, ARow);
}

// Repaints but does not call ChangedSetup, unlike SetMark.
void TNTabEd::SetCellState(int ACol, int ARow, uint8_t State) {
    FTable->SetCellState(ACol, ARow, State);
    RepaintNow();
}

// Sets or clears only the bits in Bit and keeps the rest. For example, state 0x05 with Bit 0x04
// and Value false becomes 0x01.
void TNTabEd::SetMark(int ACol, int ARow, uint8_t Bit, bool Value) {
    const uint8_t s = FTable->GetCellState(ACol, ARow);
    FTable->SetCellState(ACol, ARow, Value ? s | Bit : s & ~Bit);
    RepaintNow();
    ChangedSetup();
}

// A row counts as marked when any of its data cells carries MarkA or MarkB.
bool TNTabEd::IfRowMarked(int ARow) const {
    for (int c = 1; c <= GetNrOfColumns(); ++c)
        if (GetCellState(c, ARow) & (MarkA | MarkB)) return true;
    return false;
}

bool TNTabEd::IfColumnMarked(int ACol) const {
    for (int r = 1; r <= GetNrOfRows(); ++r)
        if (GetCellState(ACol, r) & (MarkA | MarkB)) return true;
    return false;
}

bool TNTabEd::IfAnyMarked() const {
    for (int r = 1; r <= GetNrOfRows(); ++r)
        if (IfRowMarked(r)) return true;
    return false;
}

// Counts cells where any bit of Bit is set.
int TNTabEd::CountMarked(uint8_t Bit) const {
    int n = 0;
    for (int c = 1; c <= GetNrOfColumns(); ++c)
        for (int r = 1; r <= GetNrOfRows(); ++r) n += (GetCellState(c, r) & Bit) != 0 ? 1 : 0;
    return n;
}

// Sets or clears Bits in every data cell with painting held. There is no RepaintNow call here,
// only ChangedSetup.
void TNTabEd::ChangeAllMarks(uint8_t Bits, bool Set) {
    ++FUpdating;
    for (int c = 1; c <= GetNrOfColumns(); ++c)
        for (int r = 1; r <= GetNrOfRows(); ++r) {
            const uint8_t s = GetCellState(c, r);
            FTable->SetCellState(c, r, Set ? s | Bits : s & ~Bits);
        }
    --FUpdating;
    ChangedSetup();
}

// Scope 1 widens the selection to all rows, 2 to all columns, and 3 to the whole table; any other
// value uses the selection as it is. For example, columns 2..3 with Scope 1 cover rows
// 1..GetNrOfRows(). The loop bounds are clipped to the table.
void TNTabEd::MarkSelection(uint8_t Kind, bool Set, int Scope) {
    const TGridRect s = DataSelection();
    int c1 = s.Left, c2 = s.Right, r1 = s.Top, r2 = s.Bottom;
    if (Scope == 1 || Scope == 3) r1 = 1, r2 = GetNrOfRows();
    if (Scope == 2 || Scope == 3) c1 = 1, c2 = GetNrOfColumns();
    ++FUpdating;
    for (int c = std::max(c1, 1); c <= std::min(c2, GetNrOfColumns()); ++c)
        for (int r = std::max(r1, 1); r <= std::min(r2, GetNrOfRows()); ++r) {
            const uint8_t st = GetCellState(c, r);
            FTable->SetCellState(c, r, Set ? st | Kind : st & ~Kind);
        }
    --FUpdating;
    RepaintNow();
    ChangedSetup();
}

// ---- Names, attributes, decimal places -----------------------------------------------------------------

std::string TNTabEd::GetColName(int ACol) const {
    return FTable->GetColName(ACol);
}

void TNTabEd::SetColName(int ACol, const std::string& Name) {
    FTable->SetColName(ACol, Name);
}

std::string TNTabEd::GetRowName(int ARow) const {
    return FTable->GetRowName(ARow);
}

void TNTabEd::SetRowName(int ARow, const std::string& Name) {
    FTable->SetRowName(ARow, Name);
}

uint8_t TNTabEd::GetColAttrib(int ACol) const {
    return FTable->GetColAttrib(ACol);
}

void TNTabEd::SetColAttrib(int ACol, uint8_t Attrib) {
    FTable->SetColAttrib(ACol, Attrib);
}

uint8_t TNTabEd::GetRowAttrib(int ARow) const {
    return FTable->GetRowAttrib(ARow);
}

void TNTabEd::SetRowAttrib(int ARow, uint8_t Attrib) {
    FTable->SetRowAttrib(ARow, Attrib);
}

// Columns outside 1..size report 0 decimal places.
int8_t TNTabEd::GetDecPlaces(int ACol) const {
    if (ACol < 1 || ACol > static_cast<int>(FDecPlaces.size())) return 0;
    return FDecPlaces[static_cast<size_t>(ACol - 1)];
}

void TNTabEd::SetDecPlaces(int ACol, int8_t Value) {
    if (ACol < 1 || ACol > static_cast<int>(FDecPlaces.size())) return;
    // Negative values collapse to -1, and values above 8 become 8. For example, -5 is stored as -1
    // and 12 as 8.
    FDecPlaces[static_cast<size_t>(ACol - 1)] = Value < 0 ? int8_t{-1} : std::min<int8_t>(Value, 8);
    RepaintNow();
    ChangedSetup();
}

// The same text is used for the in-place editor and for AutoColWidth's measurement.
std::string TNTabEd::ValueText(int ACol, double Value) const {
    return FormatData(Value, FNumWidth, GetDecPlaces(ACol));
}

// ---- Whole table -------------------------------------------------------------------------------------

void TNTabEd::Clear() {
    // Names become "C-1", "C-2", ... and "R-1", ...; decimal places reset to 3. Cell states,
    // comment and values are cleared. RunBulk makes this one Changed and one repaint.
    RunBulk([this] {
        for (int c = 1; c <= GetNrOfColumns(); ++c) FTable->SetColName(c, "C-" + std::to_string(c));
        for (int r = 1; r <= GetNrOfRows(); ++r) FTable->SetRowName(r, "R-" + std::to_string(r));
        std::fill(FDecPlaces.begin(), FDecPlaces.end(), int8_t{3});
        FTable->SetAllCellStates(0);
        FTable->SetFComment("");
        FTable->GetMatrix()->Fill(0);
    });
}

// Zeroes values only; names, states and decimal places are kept.
void TNTabEd::ClearSelection() {
    const TGridRect s = DataSelection();
    RunBulk([&] {
        for (int c = std::max(s.Left, 1); c <= std::min(s.Right, GetNrOfColumns()); ++c)
            for (int r = std::max(s.Top, 1); r <= std::min(s.Bottom, GetNrOfRows()); ++r) FTable->SetElem(c, r, 0);
    });
}

// Active only while SortCols has set FColumnSort and only for column exchanges. It keeps
// FDecPlaces aligned with the moved columns. Indexes outside the vector are ignored.
void TNTabEd::ExchangeDuringSort(TObject*, uint8_t ExchgWhat, int index1, int index2, int, int) {
    if (!FColumnSort || ExchgWhat != exColumns) return;
    const int n = static_cast<int>(FDecPlaces.size());
    if (index1 < 1 || index2 < 1 || index1 > n || index2 > n) return;
    std::swap(FDecPlaces[static_cast<size_t>(index1 - 1)], FDecPlaces[static_cast<size_t>(index2 - 1)]);
}

void TNTabEd::SortCols(int SortRow, bool Ascending, int ColLo, int RowLo, int ColHi, int RowHi, bool MoveHeaders) {
    // The decimal places belong to whole columns: they follow only when every row moves.
    FColumnSort = std::min(RowLo, RowHi) <= 1 && std::max(RowLo, RowHi) >= GetNrOfRows();
    try {
        FTable->SortCols(SortRow, Ascending, ColLo, RowLo, ColHi, RowHi, MoveHeaders);
    } catch (...) {
        FColumnSort = false;
        throw;
    }
    // Reset on both paths, so exchanges from sorts not started here never swap decimal places.
    FColumnSort = false;
    RepaintNow();
}

void TNTabEd::SortRows(int SortCol, bool Ascending, int ColLo, int RowLo, int ColHi, int RowHi, bool MoveHeaders) {
    FTable->SortRows(SortCol, Ascending, ColLo, RowLo, ColHi, RowHi, MoveHeaders);
    RepaintNow();
}

// The name is cut to MaxNameLength before comparing, and the first match wins. 0 means not found,
// since data indexes start at 1.
int TNTabEd::FindColIndex(const std::string& Name) const {
    const std::string key = Name.substr(0, TDataTable::MaxNameLength);
    for (int c = 1; c <= GetNrOfColumns(); ++c)
        if (GetColName(c) == key) return c;
    return 0;
}

int TNTabEd::FindRowIndex(const std::string& Name) const {
    const std::string key = Name.substr(0, TDataTable::MaxNameLength);
    for (int r = 1; r <= GetNrOfRows(); ++r)
        if (GetRowName(r) == key) return r;
    return 0;
}

// A null Table falls back to the owned table; a foreign table is used but not owned. The old sizes
// are taken before switching, so DataHasBeenResized can refit the grid and FDecPlaces to the new
// table.
void TNTabEd::AssignAnotherDataMatrix(TDataTable* Table) {
    TDataTable* next = Table != nullptr ? Table : FOwnTable.get();
    if (next == FTable) return;
    const int oc = GetNrOfColumns(), orows = GetNrOfRows();
    Disconnect(FTable);
    FTable = next;
    Connect(FTable);
    DataHasBeenResized(FTable, oc, orows, FTable->GetNrOfColumns(), FTable->GetNrOfRows());
    Changed();
}

void TNTabEd::CopyContentsFrom(const TNTabEd* Source) {
    if (Source == nullptr || Source == this) return;
    {
        ++FUpdating;
        // OnChange is detached during Assign, so the copy fires Changed once at the end rather
        // than per write.
        FTable->OnChange = nullptr;
        try {
            FTable->Assign(Source->FTable);
        } catch (...) {
            Connect(FTable);
            --FUpdating;
            throw;
        }
        Connect(FTable);
        FDecPlaces = Source->FDecPlaces;
        // Decimal places are copied from Source, then fitted to this table's column count, padding
        // with 3.
        FDecPlaces.resize(static_cast<size_t>(GetNrOfColumns()), int8_t{3});
        --FUpdating;
    }
    RepaintNow();
    Changed();
    ChangedSetup();
}

} // namespace qyx
