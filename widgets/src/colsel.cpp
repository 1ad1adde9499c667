// TColSel: the colour entries, the palettes, choosing by colour, the colour dialogue and the drawing
// of an item.
#include <qyx/QYX_Colsel.h>

#include <cmath>

#include <qyx/QYX_qyxcolors.h>
#include <qyx/platform/Dialogs.h>

namespace qyx {

// Entries are numbered from 1, as is PredefinedColors here: every one of the MaxColors entries is
// filled, even those above the listed count, so a later SetNumColors can show them with a colour
// and name already set.
TColSel::TColSel(TComponent* AOwner) : TCustomComboBox(AOwner) {
    SetStyle(csOwnerDrawFixed);
    SetSorted(false);
    SetColor(clWindow);
    SetDropDownCount(8);
    for (int i = 1; i <= MaxColors; ++i) {
        Entry(i).Color = PredefinedColors[i];
        Entry(i).Name = ColorToString(PredefinedColors[i]);
    }
    LoadColorsIntoComboList();
}

void TColSel::Loaded() {
    TCustomComboBox::Loaded();
    // The base class finishes loading first, and then the list is rebuilt from the entries and
    // count as they stand after loading.
    LoadColorsIntoComboList();
}

// ---- Entries and palettes ----------------------------------------------------------------------------

void TColSel::LoadColorsIntoComboList() {
    TStrings* items = GetItems();
    items->BeginUpdate();
    items->Clear();
    // List position p shows entry p + 1, and only entries 1 to FNumColors are listed.
    for (int i = 1; i <= FNumColors; ++i) items->Add(Entry(i).Name);
    items->EndUpdate();
    // FSelected counts from 1 and the item index from 0, so FSelected 3 selects item 2.
    SetItemIndex(FSelected - 1);
}

void TColSel::UpdateItem(int i) {
    TStrings* items = GetItems();
    // i is an entry number; one with no list item is ignored.
    if (i < 1 || i > items->Count()) return;
    // The combo follows a renamed item by its text; the choice stays on its position here.
    const int keep = GetItemIndex();
    items->SetStrings(i - 1, Entry(i).Name);
    SetItemIndex(keep);
    Invalidate();
}

void TColSel::SetNumColors(int Value) {
    // A count outside 1 to MaxColors is ignored, and any accepted count moves the choice back to
    // the first entry.
    if (Value < 1 || Value > MaxColors) return;
    FNumColors = Value;
    FSelected = 1;
    LoadColorsIntoComboList();
}

// Entry i takes PredefinedColors[First + i - 1], so the system palette (27, 21) fills entries 1 to
// 27 from PredefinedColors[21] to [47]; entries above Count keep their old values but are not
// listed.
void TColSel::LoadPalette(int Count, int First) {
    for (int i = 1; i <= Count; ++i) {
        Entry(i).Color = PredefinedColors[First + i - 1];
        Entry(i).Name = ColorToString(Entry(i).Color);
    }
    FNumColors = Count;
    FSelected = 1;
    LoadColorsIntoComboList();
}

void TColSel::LoadBasicVGAPalette() {
    LoadPalette(16, 1);
}

void TColSel::LoadExtendedPalette() {
    LoadPalette(20, 1);
}

void TColSel::LoadStandardPalette() {
    LoadPalette(47, 1);
}

void TColSel::LoadWindowsSystemPalette() {
    LoadPalette(27, 21);
}

TColor TColSel::GetArrayColor(int i) const {
    return Listed(i) ? Entry(i).Color : 0;
}

void TColSel::SetArrayColor(int i, TColor Value) {
    if (!Listed(i)) return;
    Entry(i).Color = Value;
    // A new colour also renames the entry to that colour's string, dropping any name set by hand.
    Entry(i).Name = ColorToString(Value);
    UpdateItem(i);
}

std::string TColSel::GetArrayColorName(int i) const {
    return Listed(i) ? Entry(i).Name : std::string();
}

void TColSel::SetArrayColorName(int i, const std::string& Name) {
    if (!Listed(i)) return;
    Entry(i).Name = Name;
    UpdateItem(i);
}

bool TColSel::GetArrayAllowEdit(int i) const {
    return Listed(i) && Entry(i).AllowEdit;
}

void TColSel::SetArrayAllowEdit(int i, bool Value) {
    if (!Listed(i)) return;
    Entry(i).AllowEdit = Value;
    Invalidate();
}

void TColSel::SetAllColorEditFlags() {
    // Every entry is changed, listed or not.
    for (TEntry& e : FEntries) e.AllowEdit = true;
    Invalidate();
}

void TColSel::ResetAllColorEditFlags() {
    for (TEntry& e : FEntries) e.AllowEdit = false;
    Invalidate();
}

void TColSel::SetColorBarWidth(int Value) {
    // An unchanged or negative width is ignored; an open drop-down list is a separate window and
    // is repainted on its own.
    if (Value == FColorBarWidth || Value < 0) return;
    FColorBarWidth = Value;
    Invalidate();
    if (GetDroppedDown()) GetListWindow()->Invalidate();
}

// ---- Choosing -----------------------------------------------------------------------------------------

std::string TColSel::GetSelColorID() const {
    // Empty while the combo has no item chosen, even though FSelected still holds a number.
    return GetItemIndex() >= 0 ? Entry(FSelected).Name : std::string();
}

void TColSel::SetSelColor(TColor Value) {
    // Comparing by RGB lets a system colour match an entry holding the same RGB value, and the
    // lowest matching entry wins.
    const TColor rgb = ColorToRGB(Value);
    for (int i = 1; i <= FNumColors; ++i) {
        if (ColorToRGB(Entry(i).Color) != rgb) continue;
        FSelected = i;
        Entry(i).Name = ColorToString(Entry(i).Color);
        UpdateItem(i);
        SetItemIndex(i - 1);
        return;
    }
    // With no match, the chosen entry itself takes Value unchanged but is named by its RGB value,
    // and the item index is left as it is.
    Entry(FSelected).Color = Value;
    Entry(FSelected).Name = ColorToString(rgb);
    UpdateItem(FSelected);
}

void TColSel::Click() {
    // The no-choice index -1 leaves FSelected on its last entry.
    if (GetItemIndex() >= 0) FSelected = GetItemIndex() + 1;
    TCustomComboBox::Click();
}

void TColSel::MouseMove(TShiftState Shift, int X, int Y) {
    // DropDown reads this to tell a press on the swatch from one on the text.
    FOverBar = X < FColorBarWidth;
    TCustomComboBox::MouseMove(Shift, X, Y);
}

void TColSel::DropDown() {
    // Item index -1 gives 0 here.
    const int i = GetItemIndex() + 1;
    if (FOverBar && Listed(i) && Entry(i).AllowEdit) {
        TColorDialog dialog(nullptr);
        dialog.SetColor(Entry(i).Color);
        if (dialog.Execute()) {
            // Compared before the entry is overwritten, so an unchanged colour raises no Change.
            const bool changed = dialog.GetColor() != Entry(i).Color;
            Entry(i).Color = dialog.GetColor();
            Entry(i).Name = ColorToString(ColorToRGB(dialog.GetColor()));
            UpdateItem(i);
            // The chosen colour changed by the user's hand: tell the application as for a choice.
            if (changed && i == FSelected) Change();
        }
        Invalidate();
    }
    // The list drops down whether or not the dialogue was shown.
    TCustomComboBox::DropDown();
}

// ---- Drawing ------------------------------------------------------------------------------------------

void TColSel::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* c = GetCanvas();
    TBrush* brush = c->GetBrush();
    TPen* pen = c->GetPen();
    const TColor savedBrush = brush->GetColor(), savedFont = c->GetFont()->GetColor();
    const bool enabled = GetEnabled() && !State.Contains(odDisabled);
    const bool selected = enabled && State.Contains(odSelected);
    // A disabled item is grey whatever its state, and a selected one uses the highlight colour.
    const TColor back = !enabled ? TColor(0xC0C0C0) : selected ? clHighlight : GetColor();
    // The whole item first, so that the gaps around the swatch show the item's state too.
    brush->SetStyle(bsSolid);
    brush->SetColor(back);
    c->FillRect(Rect);
    // Index is a list position and maps to entry Index + 1; positions beyond the listed count get
    // only the background.
    if (Index >= 0 && Index < FNumColors) {
        const int L = Rect.Left, T = Rect.Top, B = Rect.Bottom, w = FColorBarWidth;
        const TEntry& e = Entry(Index + 1);
        pen->SetStyle(psSolid);
        pen->SetColor(clBlack);
        if (w > 0) {
            if (enabled) {
                brush->SetColor(e.Color);
            } else {
                pen->SetColor(0xC0C0C0);
                brush->SetColor(0xC0C0C0);
                // Disabled: a grey block covers the swatch area, and the swatch is then outlined
                // in dark grey instead of black.
                c->Rectangle(L - 1, T - 1, L + w + 3, B + 1);
                pen->SetColor(0x808080);
            }
            c->Rectangle(L + 3, T + 2, L + w + 3, B - 2);
            // The symbol reaches L + 11, so a narrower bar would clip it.
            if (e.AllowEdit && w > 11 && enabled) {
                // A page symbol, dark on light swatches and light on dark ones.
                const TColor rgb = ColorToRGB(e.Color);
                const double r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
                // Green counts twice: white gives sqrt(4 * 255²) / 2 = 255 and a black pen, pure
                // red gives 127.5 and a white pen, and pure green gives about 180.3 and just a
                // black pen.
                pen->SetColor(std::sqrt(r * r + b * b + 2 * g * g) / 2 > 180 ? clBlack : clWhite);
                const TPoint mark[] = {{L + 5, T + 4},  {L + 5, B - 5},  {L + 8, B - 5}, {L + 11, B - 8},
                                       {L + 11, T + 7}, {L + 8, T + 4}, {L + 5, T + 4}};
                c->Polyline(mark);
            }
            pen->SetColor(clBlack);
        }
        c->GetFont()->SetColor(!enabled ? TColor(0x808080) : selected ? clHighlightText : clBlack);
        brush->SetColor(back);
        TRect text = Rect;
        // Text starts past the swatch and 3 more pixels in, centred vertically on its own height.
        text.Left = L + w + 3;
        c->TextRect(text, text.Left + 3, T + (B - T - c->TextHeight(e.Name)) / 2, e.Name);
    }
    // Brush and font colours go back to what they were before, for the combo's own drawing.
    brush->SetColor(savedBrush);
    c->GetFont()->SetColor(savedFont);
}

} // namespace qyx
