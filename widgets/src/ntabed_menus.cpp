// TNTabEd: the data menu and the header menu, their actions, copying, pasting and reading numbers
// from clipboard text.
#include <qyx/QYX_ntabed.h>

#include <algorithm>
#include <charconv>

#include <qyx/QYX_NumIO.h>
#include <qyx/QYX_stringl.h>
#include <qyx/QYX_univconst.h>
#include <qyx/platform/Clipboard.h>
#include <qyx/platform/Menus.h>

#include "ntabed_internal.h"

namespace qyx {

namespace {

// Creates an item owned by Owner, so it is destroyed along with that menu, and appends it under
// Parent. It is returned so the caller can keep it in FDataItems or FHeaderItems, or hang
// sub-items on it. An empty OnClick leaves the item without an action of its own.
TMenuItem* NewItem(TComponent* Owner, TMenuItem* Parent, const std::string& Name, const std::string& Caption,
                   TNotifyEvent OnClick = nullptr) {
    auto* it = new TMenuItem(Owner);
    it->SetName(Name);
    it->SetCaption(Caption);
    it->OnClick = std::move(OnClick);
    Parent->Add(it);
    return it;
}

// Characters that may open a number in clipboard text. '+' and '.' are included although
// ReadPlainDecimal declines them, so that ReadDecimalNumber gets the chance to read those forms.
bool IsNumberStart(char C) {
    return C == '+' || C == '-' || C == '.' || (C >= '0' && C <= '9');
}

// Plain ASCII test that does not depend on the C locale or on the sign of char.
bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

/// The common shapes of the decimal reader's numbers read directly: "-"? digits ("." digits)?
/// ([eE] sign? 1 to 4 digits)?, or digits "." before a character that ends the number. Gives false
/// (Pos unchanged) for anything else - "+", ",", lone separators, long exponents, values beyond the
/// range of a double - which the decimal reader then reads; where both read, they agree.
bool ReadPlainDecimal(const std::string& T, int& Pos, double& Value) {
    // Pos is 1-based: character Pos-1 of T is where the number starts. For T = "x -2.5e3 " and Pos
    // = 3, begin points at the '-'.
    const char* begin = T.data() + (Pos - 1);
    const char* end = T.data() + T.size();
    const char* p = begin;
    if (p < end && *p == '-') ++p;
    const char* digits = p;
    while (p < end && IsDigit(*p)) ++p;
    // At least one digit must follow the optional minus, so "-", "-.5" and ".5" are all left to
    // the decimal reader.
    if (p == digits) return false;
    bool trailingPoint = false;
    if (p < end && *p == '.') {
        const char* dec = ++p;
        while (p < end && IsDigit(*p)) ++p;
        // No digits after the point: either a separator or exponent follows, which is declined, or
        // the point ends the number, as in "5. ".
        if (p == dec) {
            // "5." ends here unless a separator or an exponent follows.
            if (p < end && (*p == '.' || *p == ',' || *p == 'e' || *p == 'E')) return false;
            trailingPoint = true;
        }
    }
    // A comma directly after the digits may belong to a comma-separated form, so such text is left
    // to the decimal reader.
    if (p < end && *p == ',') return false;
    // After a trailing point an exponent is never read. "5.e3" has already been declined above.
    if (!trailingPoint && p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-')) ++q;
        const char* exp = q;
        while (q < end && IsDigit(*q)) ++q;
        // The exponent needs 1 to 4 digits, so "1e", "1e+" and "1e12345" all return false with Pos
        // unchanged.
        if (q == exp || q - exp > 4) return false;
        p = q;
    }
    double v = 0;
    // The trailing point is consumed but not passed to from_chars. For "5." only "5" is parsed.
    const char* last = trailingPoint ? p - 1 : p;
    const auto r = std::from_chars(begin, last, v);
    // from_chars is locale-independent and reports result_out_of_range for magnitudes beyond a
    // double. It must also consume exactly up to last, or the text is declined.
    if (r.ec != std::errc() || r.ptr != last) return false;
    Value = std::clamp(v, -static_cast<double>(uc_MaxDouble), static_cast<double>(uc_MaxDouble));
    // Pos becomes the 1-based index just after the number, past a trailing point. For T = "12.5 "
    // with Pos = 1, p ends at index 4, so Pos = 5, which is the space.
    Pos = static_cast<int>(p - T.data()) + 1;
    return true;
}

} // namespace

// Data menu items are stored 1-based in FDataItems[1..10]; items 1 to 4 carry four scope sub-items
// each. The header menu has FHeaderItems[1..2]. Finally, bit k-1 of FPopupDMask or FPopupHMask
// enables item k.
void TNTabEd::CreateMenus() {
    FDataMenu = new TPopupMenu(this);
    FDataMenu->SetName("PopupDTAction");
    FDataMenu->OnPopup = [this](TObject* S) { PopupMenuDLoadPopup(S); };
    TMenuItem* root = FDataMenu->GetItems();
    // Entry 0 is a placeholder so that each index matches the item number k.
    static const char* const captions[] = {"",     "Mark as type A", "Mark as type B", "Unmark type A",
                                           "Unmark type B", "Unmark All", "Clear", "Copy", "Paste",
                                           "Edit on/off", "Extract from Clipboard"};
    static const char* const subPrefix[] = {"", "M1It", "M2It", "U1It", "U2It"};
    static const char* const scopes[] = {"Range", "Column", "Row", "All"};
    // Items 1 to 4 get no click of their own because click stays empty for them; their sub-items
    // carry the actions.
    for (int k = 1; k <= 10; ++k) {
        TNotifyEvent click;
        switch (k) {
        // Unmark All clears both marks with scope 3, the same scope the "All" sub-item passes (s =
        // 4 gives s - 1 = 3).
        case 5: click = [this](TObject*) { MarkSelection(MarkA | MarkB, false, 3); }; break;
        case 6: click = [this](TObject*) { ClearSelection(); }; break;
        case 7: click = [this](TObject*) { CopySelection(); }; break;
        case 8: click = [this](TObject*) { PasteSelection(); }; break;
        case 9: click = [this](TObject*) { ToggleEditing(); }; break;
        case 10: click = [this](TObject*) { ExtractFromClipboard(); }; break;
        default: break;
        }
        FDataItems[k] = NewItem(FDataMenu, root, "DIt" + std::to_string(k), captions[k], std::move(click));
        if (k <= 4) {
            // Items 1 and 3 act on MarkA, items 2 and 4 on MarkB. Items 1 and 2 set the mark;
            // items 3 and 4 clear it.
            const uint8_t kind = k == 1 || k == 3 ? MarkA : MarkB;
            const bool set = k <= 2;
            // Sub-item s passes scope s-1 in the order of scopes: 0 Range, 1 Column, 2 Row, 3 All.
            // The names run from "M1It1" to "U2It4".
            for (int s = 1; s <= 4; ++s)
                NewItem(FDataMenu, FDataItems[k], subPrefix[k] + std::to_string(s), scopes[s - 1],
                        [this, kind, set, s](TObject*) { MarkSelection(kind, set, s - 1); });
        }
    }
    FHeaderMenu = new TPopupMenu(this);
    FHeaderMenu->SetName("PopupHTAction");
    TMenuItem* hroot = FHeaderMenu->GetItems();
    FHeaderItems[1] = NewItem(FHeaderMenu, hroot, "HIt1", "Edit Identifier",
                              [this](TObject* S) { PopupMenuClickEditIdentifier(S); });
    FHeaderItems[2] = NewItem(FHeaderMenu, hroot, "HIt2", "Change Precision",
                              [this](TObject* S) { PopupMenuClickPrecision(S); });
    // For example, FPopupDMask = 0x81 enables only "Mark as type A" (bit 0) and "Paste" (bit 7,
    // item 8).
    for (int k = 1; k <= 10; ++k) FDataItems[k]->SetEnabled((FPopupDMask >> (k - 1) & 1) != 0);
    for (int k = 1; k <= 2; ++k) FHeaderItems[k]->SetEnabled((FPopupHMask >> (k - 1) & 1) != 0);
}

void TNTabEd::PopupMenuDLoadPopup(TObject*) {
    // Once something has been copied, Paste is enabled whenever the menu opens, whatever
    // FPopupDMask says. Nothing here disables it again.
    if (FCopied) FDataItems[8]->SetEnabled(true);
}

// Before showing the menu, item 9's caption and picture are set to match the current goEditing
// state. The menu opens at the screen point of (X, Y), moved 10 right and 20 up.
void TNTabEd::OpenDataMenu(int X, int Y) {
    TMenuItem* edit = FDataItems[9];
    const bool editing = GetOptions().Contains(goEditing);
    edit->SetCaption(editing ? "Disable Editing" : "Enable Editing");
    TBitmap picture;
    // If the resource is missing, the item keeps whatever bitmap it had before.
    if (ntabed::LoadPicture(editing ? "CROSS" : "CHECKMRK", &picture)) edit->SetBitmap(&picture);
    const TPoint p = ClientToScreen({X, Y});
    FDataMenu->Popup(p.x + 10, p.y - 20);
}

// Change Precision is enabled only on a header row (ARow <= RowOffset) above a data column (ACol >
// ColOffset). Edit Identifier depends only on bit 0 of the mask.
void TNTabEd::OpenHeaderMenu(int ACol, int ARow) {
    FHeaderItems[1]->SetEnabled((FPopupHMask & 1) != 0);
    FHeaderItems[2]->SetEnabled((FPopupHMask & 2) != 0 && ARow <= RowOffset() && ACol > ColOffset());
    const TRect r = CellRect(ACol, ARow);
    // The outline is inverted before and after the popup call. Inverting the same rectangle a
    // second time restores its pixels.
    InvertOutline(ACol, ARow);
    const TPoint p = ClientToScreen({r.Left, r.Top});
    FHeaderMenu->Popup(p.x + 20, p.y + 20);
    InvertOutline(ACol, ARow);
}

void TNTabEd::PopupMenuClickEditIdentifier(TObject*) {
    // The cell comes from the shared last-press record, not from the menu, so it is the cell
    // pressed before the menu was opened.
    const TGridCoord cell = ntabed::Clicked().Cell;
    EditIdentifier(cell.X, cell.Y);
}

void TNTabEd::PopupMenuClickPrecision(TObject*) {
    const TGridCoord cell = ntabed::Clicked().Cell;
    const int dc = DataCol(cell.X);
    // Acts only on a header row above a data column in the range 1..GetNrOfColumns.
    if (cell.Y > RowOffset() || dc < 1 || dc > GetNrOfColumns()) return;
    // 3, 2, 1, 0, -1, 8, 7, ...
    const int8_t d = GetDecPlaces(dc);
    // Each click lowers the decimal places by one, and -1 or below wraps to 8. For example, 0
    // becomes -1, -1 becomes 8, and 8 becomes 7. FDecPlaces is 0-based, so data column dc uses
    // index dc-1.
    FDecPlaces[static_cast<size_t>(dc - 1)] = d <= -1 ? int8_t{8} : static_cast<int8_t>(d - 1);
    RepaintNow();
    // The header menu opens again at the same cell, so the next choice can follow directly.
    OpenHeaderMenu(cell.X, cell.Y);
    ChangedSetup();
}

// ---- Copy and paste --------------------------------------------------------------------------------

void TNTabEd::CopySelection() {
    // The selection is clipped to data columns 1..GetNrOfColumns and rows 1..GetNrOfRows. An empty
    // intersection copies nothing and leaves FCopied as it was.
    const TGridRect s = DataSelection();
    const int c1 = std::max(s.Left, 1), c2 = std::min(s.Right, GetNrOfColumns());
    const int r1 = std::max(s.Top, 1), r2 = std::min(s.Bottom, GetNrOfRows());
    if (c1 > c2 || r1 > r2) return;
    // FCopyBuffer holds the values indexed 1-based from the block's top-left corner.
    // PasteSelection reads them from there.
    FCopyBuffer->Resize(c2 - c1 + 1, r2 - r1 + 1);
    std::string text;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            const double v = GetElem(c, r);
            FCopyBuffer->SetVal(c - c1 + 1, r - r1 + 1, v);
            // Each value is preceded by one space and each row ends in CR LF. A 2 x 2 block
            // therefore gives two lines, each holding two space-led numbers.
            text += ' ';
            text += FClipboardUseFullPrec ? strff(v, 22, -1) : strff(v, 1, GetDecPlaces(c));
        }
        text += "\r\n";
    }
    Clipboard()->SetAsText(text);
    FCopied = true;
}

// Pastes from FCopyBuffer, not from the clipboard text. It does nothing until a copy has happened.
void TNTabEd::PasteSelection() {
    if (!FCopied) return;
    const TGridRect s = DataSelection();
    const int nc = FCopyBuffer->GetNrOfColumns(), nr = FCopyBuffer->GetNrOfRows();
    if (nc < 1 || nr < 1) return;
    // The block is written at its copied size from the selection's top-left corner, without being
    // clipped to the selection. Afterwards the selection is set to the pasted block.
    RunBulk([&] {
        for (int c = 1; c <= nc; ++c)
            for (int r = 1; r <= nr; ++r) FTable->SetElem(s.Left + c - 1, s.Top + r - 1, FCopyBuffer->GetVal(c, r));
    });
    SelectDataBlock(s.Left, s.Top, s.Left + nc - 1, s.Top + nr - 1);
}

// ---- Numbers from clipboard text -----------------------------------------------------------------------

void TNTabEd::ExtractFromClipboard() {
    // Only text on the clipboard is read; any other content leaves the table unchanged.
    if (!Clipboard()->HasFormat(CF_TEXT)) return;
    ExtractFromText(Clipboard()->GetAsText());
}

// Tabs and CRs become spaces, so only LF separates rows. The appended space ensures a number at
// the very end is still followed by a character.
void TNTabEd::ExtractFromText(const std::string& Text) {
    std::string t;
    t.reserve(Text.size() + 1);
    for (char ch : Text) t += ch == '\t' || ch == '\r' ? ' ' : ch;
    t += ' ';
    const int len = static_cast<int>(t.size());
    int pos = 1;
    while (pos <= len && !IsNumberStart(t[static_cast<size_t>(pos - 1)])) ++pos;
    if (pos > len) return;
    const TGridRect s = DataSelection();
    const int col0 = s.Left, row0 = s.Top;
    int col = col0, row = row0, lastCol = col0, lastRow = row0;
    // Example: with the selection's top-left at data cell (2,1), "1 2\n3" writes 1 into (2,1), 2
    // into (3,1) and 3 into (2,2), then selects columns 2..3 and rows 1..2.
    RunBulk([&] {
        while (pos <= len) {
            const char ch = t[static_cast<size_t>(pos - 1)];
            // Each LF starts the next row at the starting column. Empty lines still advance the
            // row.
            if (ch == '\n') {
                ++row;
                col = col0;
                ++pos;
                continue;
            }
            // Letters, spaces and any other characters between numbers are skipped without moving
            // to the next column.
            if (!IsNumberStart(ch)) {
                ++pos;
                continue;
            }
            const int start = pos;
            double value = 0;
            if (!ReadPlainDecimal(t, pos, value)) {
                // Falls back to ReadDecimalNumber with nsBoth. A failed read still writes 0 into
                // the cell and moves on one column.
                const TDecimalRead v = ReadDecimalNumber(t, pos, true, nsBoth);
                value = v.Ok ? v.Value : 0.0;
            }
            if (pos <= start) pos = start + 1; // a fragment that is no number still moves on
            FTable->SetElem(col, row, value);
            // lastCol and lastRow track the extent of the written cells for the final selection.
            lastCol = std::max(lastCol, col);
            lastRow = std::max(lastRow, row);
            ++col;
        }
    });
    SelectDataBlock(col0, row0, lastCol, lastRow);
}

} // namespace qyx
