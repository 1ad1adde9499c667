// The grid's in-place editor: opening, committing and cancelling, placing it over the current cell,
// and the single-line edit itself.
#include <qyx/platform/Grids.h>

#include <algorithm>

namespace qyx {

// ---- The grid's side ------------------------------------------------------------------------------

bool TCustomGrid::CanEditShow() const {
    return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect);
}

std::string TCustomGrid::GetEditText(int ACol, int ARow) {
    std::string value;
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
    return value;
}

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

void TCustomGrid::CommitEditor() {
    if (FEditorShown) SetEditText(FCurrent.X, FCurrent.Y, FEditor->GetText());
}

void TCustomGrid::CloseEditor() {
    if (!FEditorShown) return;
    FEditorShown = false;
    // The grid takes the focus back before the editor hides, so it does not go to the form.
    if (FEditor->Focused() && CanFocus()) {
        FRefocusing = true;
        try {
            SetFocus();
        } catch (...) {
            FRefocusing = false;
            throw;
        }
        FRefocusing = false;
    }
    FEditor->Hide();
}

void TCustomGrid::HideEditor() {
    if (!FEditorShown) return;
    CommitEditor();
    CloseEditor();
}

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
    const TRect r{std::max(cell.Left, area.Left), std::max(cell.Top, area.Top), std::min(cell.Right, area.Right),
                  std::min(cell.Bottom, area.Bottom)};
    if (cell.IsEmpty() || r.IsEmpty()) {
        // Scrolled out: the editor hides (keeping its text) until its cell shows again.
        if (FEditor->Focused() && CanFocus()) {
            FRefocusing = true;
            SetFocus();
            FRefocusing = false;
        }
        FEditor->Hide();
        return;
    }
    const bool wasHidden = !FEditor->GetVisible();
    FEditor->SetBoundsRect(r);
    FEditor->Show();
    if (wasHidden && Focused() && FEditor->CanFocus()) FEditor->SetFocus();
}

// ---- The edit -------------------------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TCustomGrid* AGrid) : TCustomControl(AGrid), FGrid(AGrid) {
    SetVisible(false);
    SetColor(clWindow);
    SetControlStyle(GetControlStyle() + TControlStyle{csOpaque});
    SetParent(AGrid);
}

void TInplaceEdit::SetSelStart(int Value) {
    FSelStart = std::clamp(Value, 0, static_cast<int>(GetText().size()));
    FSelLength = 0;
    Invalidate();
}

void TInplaceEdit::SelectAll() {
    FSelStart = 0;
    FSelLength = static_cast<int>(GetText().size());
    Invalidate();
}

void TInplaceEdit::ReplaceSelection(const std::string& S) {
    std::string t = GetText();
    const int start = std::clamp(FSelStart, 0, static_cast<int>(t.size()));
    const int len = std::clamp(FSelLength, 0, static_cast<int>(t.size()) - start);
    t.replace(static_cast<size_t>(start), static_cast<size_t>(len), S);
    FSelStart = start + static_cast<int>(S.size());
    FSelLength = 0;
    SetText(t);
}

void TInplaceEdit::Paint() {
    TCanvas* c = GetCanvas();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(GetClientRect());
    c->SetFont(GetFont());
    const std::string& t = GetText();
    const int y = std::max((GetClientHeight() - c->TextHeight("Ag")) / 2, 0);
    const int start = std::clamp(FSelStart, 0, static_cast<int>(t.size()));
    const int len = std::clamp(FSelLength, 0, static_cast<int>(t.size()) - start);
    // Text before, inside and after the selection; the selection in the highlight colours.
    int x = 2;
    const std::string parts[3] = {t.substr(0, static_cast<size_t>(start)),
                                  t.substr(static_cast<size_t>(start), static_cast<size_t>(len)),
                                  t.substr(static_cast<size_t>(start + len))};
    for (int i = 0; i < 3; ++i) {
        if (parts[i].empty()) continue;
        const bool selected = i == 1 && Focused();
        c->GetBrush()->SetStyle(selected ? bsSolid : bsClear);
        c->GetBrush()->SetColor(clHighlight);
        c->GetFont()->SetColor(selected ? clHighlightText : GetFont()->GetColor());
        c->TextOut(x, y, parts[i]);
        x += c->TextWidth(parts[i]);
    }
    if (Focused() && len == 0) {
        const int cx = 2 + c->TextWidth(parts[0]);
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(GetFont()->GetColor());
        c->FillRect({cx, y, cx + 1, y + c->TextHeight("Ag")});
    }
}

void TInplaceEdit::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
    if (FGrid->GetOptions().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
}

void TInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    const int n = static_cast<int>(GetText().size());
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE: FGrid->KeyDown(Key, Shift); break;
    case VK_TAB:
        if (FGrid->GetOptions().Contains(goTabs)) FGrid->KeyDown(Key, Shift);
        break;
    case VK_LEFT: SetSelStart(FSelLength > 0 ? FSelStart : FSelStart - 1); break;
    case VK_RIGHT: SetSelStart(FSelLength > 0 ? FSelStart + FSelLength : FSelStart + 1); break;
    case VK_HOME: SetSelStart(0); break;
    case VK_END: SetSelStart(n); break;
    case VK_DELETE:
        if (FSelLength == 0 && FSelStart < n) FSelLength = 1;
        ReplaceSelection("");
        break;
    default: break;
    }
}

void TInplaceEdit::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    if (Key == '\r') {
        FGrid->KeyPress(Key);
        return;
    }
    if (Key == '\b') {
        if (FSelLength == 0 && FSelStart > 0) --FSelStart, FSelLength = 1;
        ReplaceSelection("");
    } else if (static_cast<uint8_t>(Key) >= 32 && Key != 127) {
        ReplaceSelection(std::string(1, Key));
    }
    Key = 0;
}

void TInplaceEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        if (!Focused() && CanFocus()) SetFocus();
        // The caret goes to the character boundary nearest the pointer.
        const std::string& t = GetText();
        int best = 0, bestDist = std::abs(X - 2);
        for (int i = 1; i <= static_cast<int>(t.size()); ++i) {
            const int d = std::abs(X - 2 - GetCanvas()->TextWidth(t.substr(0, static_cast<size_t>(i))));
            if (d < bestDist) best = i, bestDist = d;
        }
        SetSelStart(best);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TInplaceEdit::DoEnter() {
    TCustomControl::DoEnter();
    Invalidate();
    FGrid->InvalidateCell(FGrid->GetCol(), FGrid->GetRow());
}

void TInplaceEdit::DoExit() {
    TCustomControl::DoExit();
    Invalidate();
    FGrid->InvalidateCell(FGrid->GetCol(), FGrid->GetRow());
}

} // namespace qyx
