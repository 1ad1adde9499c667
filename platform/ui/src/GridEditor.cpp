// The grid's in-place editor: opening, committing and cancelling, placing it over the current cell,
// and the single-line edit itself.
#include <qyx/platform/Grids.h>
#include <qyx/platform/ScopeGuard.h>

#include <algorithm>

namespace qyx {

// ---- The grid's side ------------------------------------------------------------------------------

bool TCustomGrid::CanEditShow() const {
    // Editing is allowed only with goEditing set and goRowSelect clear. ShowEditor, UpdateEditor
    // and the Enter and typing paths in KeyPress all check this before they open or keep the
    // editor.
    return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect);
}

// The text comes only from OnGetEditText, so without a handler the editor opens on an empty
// string.
std::string TCustomGrid::GetEditText(int ACol, int ARow) {
    std::string value;
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
    return value;
}

// With no OnSetEditText handler, committed text goes nowhere.
void TCustomGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

std::string TCustomGrid::GetEditMask(int ACol, int ARow) {
    std::string mask;
    if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, mask);
    return mask;
}

bool TCustomGrid::GetEditorMode() const {
    return FEditorShown;
}

void TCustomGrid::SetEditorMode(bool Value) {
    if (Value) ShowEditor();
    else HideEditor();
}

bool TCustomGrid::EditorFocused() const {
    return FEditor != nullptr && FEditor->Focused();
}

// Returns without effect if the editor is already open, there are no cells, or editing is not
// allowed. The edit is created on first use and reused after that. It is loaded with the current
// cell's mask and then its text. UpdateEditor then places it over the cell, and may hide it again
// if that cell is scrolled out.
void TCustomGrid::ShowEditor() {
    if (FEditorShown || !HasCells() || !CanEditShow()) return;
    if (FEditor == nullptr) FEditor = new TInplaceEdit(this);
    FEditor->SetEditMask(GetEditMask(FCurrent.X, FCurrent.Y));
    FEditor->SetText(GetEditText(FCurrent.X, FCurrent.Y));
    FEditor->SelectAll();
    FEditorShown = true;
    UpdateEditor();
    if (Focused() && FEditor->GetVisible() && FEditor->CanFocus()) FEditor->SetFocus();
}

// Writes the text back without closing the editor. Under goAlwaysShowEditor, Enter uses this
// alone.
void TCustomGrid::CommitEditor() {
    if (FEditorShown) SetEditText(FCurrent.X, FCurrent.Y, FEditor->GetText());
}

// Closes without committing. FEditorShown is cleared first, so an UpdateEditor or HideEditor call
// reached from the focus change returns early.
void TCustomGrid::CloseEditor() {
    if (!FEditorShown) return;
    FEditorShown = false;
    // The grid takes the focus back before the editor hides, so it does not go to the form.
    if (FEditor->Focused() && CanFocus()) {
        // The scope guard clears FRefocusing on any exit from this block, including an exception
        // from SetFocus.
        FRefocusing = true;
        const TScopeExit refocused([this] { FRefocusing = false; });
        SetFocus();
    }
    FEditor->Hide();
}

// Commits first, so the cell's value is set while the editor still holds the text.
void TCustomGrid::HideEditor() {
    if (!FEditorShown) return;
    CommitEditor();
    CloseEditor();
}

// The typed text is discarded. With goAlwaysShowEditor and a focused grid, the editor reopens at
// once and reloads the stored value through GetEditText.
void TCustomGrid::CancelEditor() {
    CloseEditor();
    if (FOptions.Contains(goAlwaysShowEditor) && Focused()) ShowEditor();
}

void TCustomGrid::UpdateEditor() {
    if (!FEditorShown) return;
    if (!HasCells() || !CanEditShow()) {
        CloseEditor();
        return;
    }
    const TRect cell = CellRect(FCurrent.X, FCurrent.Y);
    const TRect area = GetCellArea();
    // The editor covers the cell clipped to the cell area, so a partly visible cell gets a smaller
    // editor.
    const TRect r{std::max(cell.Left, area.Left), std::max(cell.Top, area.Top), std::min(cell.Right, area.Right),
                  std::min(cell.Bottom, area.Bottom)};
    if (cell.IsEmpty() || r.IsEmpty()) {
        // Scrolled out: the editor hides (keeping its text) until its cell shows again.
        if (FEditor->Focused() && CanFocus()) {
            // This is the same hand-back as in CloseEditor, but the flag is reset by hand rather
            // than by a guard.
            FRefocusing = true;
            SetFocus();
            FRefocusing = false;
        }
        FEditor->Hide();
        return;
    }
    // Focus goes to the editor only when it comes back from hidden, so moving an editor that is
    // already visible does not take the focus.
    const bool wasHidden = !FEditor->GetVisible();
    FEditor->SetBoundsRect(r);
    FEditor->Show();
    if (wasHidden && Focused() && FEditor->CanFocus()) FEditor->SetFocus();
}

// ---- The edit -------------------------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TCustomGrid* AGrid) : TCustomEdit(AGrid), FGrid(AGrid) {
    // The edit starts hidden and borderless, and is parented to the grid. It stays hidden until
    // UpdateEditor gives it bounds and shows it.
    SetVisible(false);
    SetBorderStyle(bsNone);
    SetAutoSize(false);
    SetTabStop(false);
    SetParent(AGrid);
}

// Arrows, characters and all keys are asked for. Tab is asked for only under goTabs, and is
// otherwise left to the dialog.
void TInplaceEdit::WMGetDlgCode(TMessage& Message) {
    // Enter and Escape belong to the grid here, not to the dialog.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
    if (FGrid->GetOptions().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
}

// Up, Down, paging and Escape go to the grid, so they move the current cell or cancel the edit.
// Left, Right, Home and End stay within the text. Tab reaches the grid only under goTabs;
// otherwise it is swallowed.
void TInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE: FGrid->KeyDown(Key, Shift); return;
    case VK_TAB:
        if (FGrid->GetOptions().Contains(goTabs)) FGrid->KeyDown(Key, Shift);
        return;
    default: TCustomEdit::KeyDown(Key, Shift);
    }
}

// Enter goes to the grid's KeyPress, which commits or closes the editor.
void TInplaceEdit::KeyPress(char& Key) {
    switch (Key) {
    case '\r': FGrid->KeyPress(Key); return;
    case 27:
    case '\t': Key = 0; return; // Escape went to the grid as a key; tabs are not typed
    default: TCustomEdit::KeyPress(Key);
    }
}

// The current cell is repainted whenever the editor gains or loses focus.
void TInplaceEdit::DoEnter() {
    TCustomEdit::DoEnter();
    FGrid->InvalidateCell(FGrid->GetCol(), FGrid->GetRow());
}

void TInplaceEdit::DoExit() {
    TCustomEdit::DoExit();
    FGrid->InvalidateCell(FGrid->GetCol(), FGrid->GetRow());
}

} // namespace qyx
