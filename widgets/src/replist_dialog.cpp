// The row-editing dialog of the report-list view: one label and one control per column, chosen by
// the column format, pre-filled from the cell or the column default and written back on OK.
#include "replist_view_hold.h"

#include <qyx/QYX_NumIO.h>
#include <qyx/QYX_replist.h>
#include <qyx/platform/Bitmap.h>
#include <qyx/platform/Buttons.h>
#include <qyx/platform/ComCtrls.h>
#include <qyx/platform/ComboBox.h>
#include <qyx/platform/Edit.h>
#include <qyx/platform/Forms.h>
#include <qyx/platform/Label.h>
#include <qyx/platform/StringList.h>

#include <algorithm>
#include <map>

namespace qyx {

namespace {

// Every control the dialog creates carries this prefix in its name; FreeDialogControls and the
// write-back loop find the controls by it, so any component of a caller's form whose name contains
// it is treated as a dialog control.
const std::string Prefix = "runtime_rlre_";

// True when Part occurs anywhere in the name, not only at its start; the comparison is case
// sensitive.
bool NameHas(const TComponent* C, const std::string& Part) {
    return C->GetName().find(Part) != std::string::npos;
}

/// Frees every component of Form whose name carries the dialog's prefix.
void FreeDialogControls(TCustomForm* Form) {
    // Walks from the last index down, so the indices still to visit stay valid if freeing a
    // component shortens the form's list.
    for (int i = Form->GetComponentCount() - 1; i >= 0; --i) {
        TComponent* c = Form->GetComponents(i);
        if (NameHas(c, Prefix)) delete c;
    }
}

// Only 'e', 'f' and 'h' have their own input format; 'i' and any other letter get itInt.
TInFormat NumFormat(char Letter) {
    switch (Letter) {
    case 'e': return itDynamic;
    case 'f': return itFloat;
    case 'h': return itHex;
    default: return itInt;
    }
}

} // namespace

// Opens a dialog of its own at (Left, Top) with the caption "Editing Row N" and the texts "OK" and
// "Cancel"; row 3, for example, gives the caption "Editing Row 3".
int TReportListView::EditRowEntries(int Row, int Left, int Top) {
    return EditRowEntriesIntern(Row, nullptr, Left, Top, "Editing Row " + std::to_string(Row), "OK",
                                "Cancel");
}

// Opens a dialog of its own with the caller's caption and button texts.
int TReportListView::EditRowEntries(int Row, int Left, int Top, const std::string& Caption,
                                    const std::string& OKText, const std::string& CancelText) {
    return EditRowEntriesIntern(Row, nullptr, Left, Top, Caption, OKText, CancelText);
}

// Lays the controls onto the caller's Form, offset by (Left, Top), and creates no buttons, so the
// caller's form must set its modal result by other means; the empty caption leaves the form's own
// caption.
int TReportListView::EditRowEntries(int Row, TCustomForm* Form, int Left, int Top) {
    return EditRowEntriesIntern(Row, Form, Left, Top, "", "", "");
}

// FDialogForm is set only while a dialog runs, so a click arriving outside one does nothing.
void TReportListView::EdRowOKClick(TObject*) {
    if (FDialogForm) FDialogForm->SetModalResult(mrOk);
}

void TReportListView::EdRowCancelClick(TObject*) {
    if (FDialogForm) FDialogForm->SetModalResult(mrCancel);
}

// Enter in any editable control accepts the dialog like OK; Key is zeroed so the control does not
// process it as well.
void TReportListView::EdRowKeyPress(TObject*, char& Key) {
    if (Key != '\r') return;
    Key = 0;
    if (FDialogForm) FDialogForm->SetModalResult(mrOk);
}

// Returns the modal result of the form; the row is written only when that result is mrOk.
int TReportListView::EditRowEntriesIntern(int Row, TCustomForm* Form, int Left, int Top,
                                          const std::string& Caption, const std::string& OKText,
                                          const std::string& CancelText) {
    // 1. The window: a dialog of its own at (Left, Top) with a band for the buttons, or the caller's.
    const bool own = Form == nullptr;
    // ownForm holds the dialog form this call creates, with the view as its owner; a caller's form
    // is never freed here.
    std::unique_ptr<TForm> ownForm;
    if (own) {
        ownForm = std::make_unique<TForm>(this);
        Form = ownForm.get();
        // The own form is moved to (Left, Top) on the screen, and the offsets are then reset to 0
        // because inside it the controls start at its origin.
        Form->SetBounds(Left, Top, Form->GetWidth(), Form->GetHeight());
        Left = 0, Top = 0;
    }
    // The own dialog reserves 45 pixels at the top for the buttons, which sit at y 4 with height
    // 29; a caller's form gets no band.
    const int band = own ? 45 : 0;
    // Shared with the click and key handlers, which set the modal result on this form.
    FDialogForm = Form;
    FDialogCancel = nullptr;
    // Date picker columns and the format their value is written in.
    std::map<TComponent*, std::string> dateFormats;
    // Frees the prefixed controls while Form still points to a live form, then clears the shared
    // members, and only then destroys the own form; a caller's form keeps all its other
    // components.
    const auto cleanup = [&] {
        FreeDialogControls(Form);
        FDialogForm = nullptr;
        FDialogCancel = nullptr;
        ownForm.reset();
    };
    // 7. Everything the dialog made is freed when it ends, also by an error.
    const TScopeExit done(cleanup);
    TModalResult result = mrCancel;
    {
        // 2. The label column's width.
        TBitmap measure(1, 1);
        // A 1×1 bitmap with the form's font is used only to measure the column names.
        measure.GetCanvas()->SetFont(Form->GetFont());
        int L = 0;
        for (int c = 1; c <= GetNrCols(); ++c) L = std::max(L, measure.GetCanvas()->TextWidth(GetColName(c)));
        // L is the widest name plus 8 pixels; names 40 and 62 pixels wide give L = 70.
        L += 8;
        // 3. One label and one control per column.
        int M = 0;
        for (int c = 1; c <= GetNrCols(); ++c) {
            // Each column takes a row of 25 pixels below the band; in an own dialog column 1 sits
            // at y 45 and column 3 at y 95.
            const int y = (c - 1) * 25 + band + Top;
            std::string format = GetColumnFormat(c);
            // The handler may replace the format for this one cell before it is parsed, so single
            // rows can be edited differently.
            if (OnRequestEditFormat) OnRequestEditFormat(this, c, Row, format);
            const TColFormat f = ParseColumnFormat(format);
            const int w = f.Width;
            // M, the widest control, sets the width of the dialog and the position of its buttons.
            M = std::max(M, w);
            auto* label = new TLabel(Form);
            label->SetName(Prefix + "Label" + std::to_string(c));
            label->SetAutoSize(false);
            label->SetAlignment(taRightJustify);
            label->SetCaption(GetColName(c) + ":");
            // The label is right-justified within the label column and 3 pixels lower, so its text
            // lines up with the control beside it.
            label->SetBounds(Left + 8, y + 3, L, label->GetHeight());
            label->SetParent(Form);
            const std::string text = GetElem(c, Row);
            // An empty cell shows the column default, such as a row number from "rix"; because
            // every control is written back on OK, that default becomes the cell's value when the
            // dialog is accepted.
            const std::string value = text.empty() ? ColumnFormatDefault(f, Row) : text;
            TWinControl* control = nullptr;
            switch (f.TypeLetter) {
            case 'c':
            case 'l': {
                auto* cb = new TComboBox(Form);
                cb->SetName(Prefix + "CBox" + std::to_string(c));
                // 'c' gives a drop-down that also accepts free text; 'l' gives a list whose entry
                // is selected by the value's position among the items.
                cb->SetStyle(f.TypeLetter == 'c' ? csDropDown : csDropDownList);
                for (const std::string& item : ColumnFormatItems(f.Rest)) cb->GetItems()->Add(item);
                // DropDownLines stays 0 when the type has no ":n", and the control keeps its own
                // count.
                if (f.DropDownLines > 0) cb->SetDropDownCount(f.DropDownLines);
                if (f.TypeLetter == 'c')
                    cb->SetText(value);
                else
                    cb->SetItemIndex(cb->GetItems()->IndexOf(value));
                control = cb;
                break;
            }
            case 'd': {
                auto* dp = new TDateTimePicker(Form);
                dp->SetName(Prefix + "DtPick" + std::to_string(c));
                dp->SetFormat(RLDateTimeDisplayFormat(f.TypeArgs));
                // Date pickers read the raw cell text, or else the format's Rest, not
                // ColumnFormatDefault; when both are empty the picker keeps its initial date.
                const std::string& source = !text.empty() ? text : f.Rest;
                if (!source.empty()) {
                    TDateTime v = 0;
                    ReadRLDateTime(source, f.TypeArgs, v);
                    dp->SetDateTime(v);
                }
                // Remembers the pattern, so the write-back can format the picked date the way the
                // column stores it.
                dateFormats[dp] = f.TypeArgs;
                control = dp;
                break;
            }
            case 'e':
            case 'f':
            case 'h':
            case 'i': {
                auto* nio = new TNumIO(Form);
                nio->SetName(Prefix + "NumIO" + std::to_string(c));
                // The range spans almost the whole double range, so only the input format
                // restricts what may be typed.
                nio->SetRangeLow(-1.7e308);
                nio->SetRangeHigh(1.7e308);
                nio->SetInputFormat(NumFormat(f.TypeLetter));
                nio->SetText(value);
                control = nio;
                break;
            }
            default: {
                auto* ed = new TEdit(Form);
                ed->SetName(Prefix + "Edit" + std::to_string(c));
                ed->SetText(value);
                control = ed;
                break;
            }
            }
            // The tag carries the 1-based column, so the write-back finds the cell without parsing
            // the control's name.
            control->SetTag(c);
            // Controls start at L + 12, 4 pixels right of the label column, which runs from 8 to 8
            // + L.
            control->SetBounds(L + Left + 12, y, w, control->GetHeight());
            control->SetParent(Form);
            // Read-only controls are disabled, greyed and get no key handler, but they are still
            // written back on OK.
            if (f.ReadOnly) {
                control->SetEnabled(false);
                control->SetColor(0xE0E0E0);
                control->GetFont()->SetColor(0x808080);
            } else {
                control->OnKeyPress = [this](TObject* Sender, char& Key) { EdRowKeyPress(Sender, Key); };
            }
        }
        // 4. The window's size and buttons.
        const int rows = GetNrCols() * 25;
        if (own) {
            Form->SetBorderStyle(bsDialog);
            // Width M + L + 28 and height rows + 45 band + 38; four columns give a height of 100 +
            // 45 + 38 = 183.
            Form->SetBounds(Form->GetLeft(), Form->GetTop(), M + L + 28, rows + 45 + 38);
            auto* cancel = new TButton(Form);
            cancel->SetName(Prefix + "Cancel");
            cancel->SetCaption(CancelText);
            // Both buttons end near the controls' right edge at L + 12 + M: Cancel spans M + L -
            // 69 to M + L + 12 and OK lies 4 pixels to its left.
            cancel->SetBounds(M + L - 69, 4, 81, 29);
            cancel->OnClick = [this](TObject* Sender) { EdRowCancelClick(Sender); };
            cancel->SetCancel(true); // Escape
            cancel->SetParent(Form);
            auto* ok = new TButton(Form);
            ok->SetName(Prefix + "OK");
            ok->SetCaption(OKText);
            ok->SetBounds(M + L - 154, 4, 81, 29);
            ok->OnClick = [this](TObject* Sender) { EdRowOKClick(Sender); };
            // Enter on a control without the key handler still triggers OK through the default
            // button.
            ok->SetDefault(true);
            ok->SetParent(Form);
            FDialogCancel = cancel;
            // 5. The caption; a caller's form keeps its own.
            Form->SetCaption(Caption);
        } else {
            // The caller's form grows to hold the controls where they were placed.
            Form->SetWidth(std::max(Form->GetWidth(), Left + M + L + 28));
            // A caller's form only grows, never shrinks, and its height counts the Top offset.
            Form->SetHeight(std::max(Form->GetHeight(), Top + rows + 38));
            if (!Caption.empty()) Form->SetCaption(Caption);
        }
        // Blocks until a handler or a button sets the modal result.
        result = Form->ShowModal();
        // 6. The values back into the row.
        if (result == mrOk) {
            const auto hold = HoldPaint(this);
            // Walks all the form's components; the name test leaves out labels, buttons and the
            // caller's own components.
            for (int i = 0; i < Form->GetComponentCount(); ++i) {
                TComponent* comp = Form->GetComponents(i);
                const int col = comp->GetTag();
                // Edits and number fields are read as TCustomEdit and combo boxes as
                // TCustomComboBox; a control that matches neither cast is skipped.
                if (NameHas(comp, Prefix + "Edit") || NameHas(comp, Prefix + "NumIO") ||
                    NameHas(comp, Prefix + "CBox")) {
                    if (auto* e = dynamic_cast<TCustomEdit*>(comp))
                        SetElem(col, Row, e->GetText());
                    else if (auto* cb = dynamic_cast<TCustomComboBox*>(comp))
                        SetElem(col, Row, cb->GetText());
                } else if (auto it = dateFormats.find(comp); it != dateFormats.end()) {
                    // The date is written in the column format's own pattern, not in the picker's
                    // display format.
                    SetElem(col, Row,
                            FormatRLDateTime(it->second, static_cast<TDateTimePicker*>(comp)->GetDateTime()));
                }
            }
        }
    }
    // When the function returns, the controls and any own form have already been freed.
    return result;
}

} // namespace qyx
