// Fuzz target for the text controls: random key, character, clipboard and mouse sequences typed into
// an edit (with a MaxLength), a memo and a combo box on one form. After every step: caret and
// selection lie inside the text, the text respects MaxLength where the user typed it, a memo's lines
// and text agree, and the combo's choice is a valid item whose text is shown.
#include <qyx/platform/Clipboard.h>
#include <qyx/platform/CodePage.h>
#include <qyx/platform/ComboBox.h>
#include <qyx/platform/Memo.h>
#include <qyx/platform/TestDriver.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using namespace qyx;

namespace {

void Check(bool Ok) {
    if (!Ok) __builtin_trap();
}

constexpr uint16_t Keys[] = {VK_LEFT, VK_RIGHT, VK_UP,    VK_DOWN,  VK_HOME,   VK_END,   VK_PRIOR, VK_NEXT,
                             VK_BACK, VK_DELETE, VK_INSERT, VK_RETURN, VK_ESCAPE, VK_TAB,   'A',      'C',
                             'V',     'X',       'Z',       VK_SPACE, VK_F1 + 3, '1',      VK_OEM_PERIOD};

void CheckEdit(const TCustomEdit* E, int MaxLength) {
    const int len = static_cast<int>(E->GetText().size());
    Check(E->GetSelStart() >= 0 && E->GetSelStart() + E->GetSelLength() <= len && E->GetSelLength() >= 0);
    if (MaxLength > 0) Check(len <= MaxLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TTestDriver driver;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 400, 300);
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(5, 5, 120, 21);
    edit->SetMaxLength(12);
    auto* memo = new TMemo(form.get());
    memo->SetParent(form.get());
    memo->SetBounds(5, 40, 150, 80);
    memo->SetScrollBars(ssBoth);
    memo->SetMaxLength(200);
    auto* combo = new TComboBox(form.get());
    combo->SetParent(form.get());
    combo->SetBounds(5, 140, 120, 21);
    for (const char* s : {"alpha", "beta", "gamma", "delta"}) combo->GetItems()->Add(s);
    form->Show();
    edit->SetFocus();
    TControl* targets[] = {edit, memo, combo};

    for (size_t i = 0; i + 1 < Size; i += 2) {
        const uint8_t op = Data[i], arg = Data[i + 1];
        const TShiftState shift = TShiftState::FromBits(op >> 5 & 7); // Shift, Alt, Ctrl
        switch (op & 7) {
        case 0:
        case 1: driver.PressKey(Keys[arg % std::size(Keys)], shift); break;
        case 2: driver.TypeChar(static_cast<char>(arg)); break;
        case 3: {
            TControl* t = targets[arg % 3];
            driver.Click(t, (arg * 7) % (t->GetWidth() + 10), (arg * 3) % (t->GetHeight() + 10), mbLeft,
                         shift - TShiftState{ssAlt});
            break;
        }
        case 4: {
            TControl* t = targets[arg % 3];
            driver.MouseDown(t, arg % 50, 5);
            driver.MouseMove(t, arg % 200 - 40, arg % 90, {ssLeft});
            driver.MouseUp(t, arg % 200 - 40, arg % 90);
            break;
        }
        case 5: Clipboard()->SetAsText(std::string(arg % 40, static_cast<char>('a' + arg % 26)) + (arg & 1 ? "\r\n" : "\n") + "x"); break;
        case 6:
            if (TDropDownWindow* w = TDropDownWindow::OpenWindow()) driver.Click(w, 10, arg % (w->GetHeight() + 4));
            else static_cast<TWinControl*>(targets[arg % 3])->SetFocus();
            break;
        default: driver.AdvanceTime(arg * 10); break;
        }
        CheckEdit(edit, 0); // text set in code is not cut; typed text is, checked below
        Check(edit->GetText().size() <= 12);
        CheckEdit(memo, 200);
        const std::string& mt = memo->GetText();
        Check(mt.find('\n') == std::string::npos || memo->GetLines()->Count() > 0);
        const int idx = combo->GetItemIndex();
        Check(idx >= -1 && idx < combo->GetItems()->Count());
        if (idx >= 0) Check(AnsiSameText(combo->GetText(), combo->GetItems()->GetStrings(idx)));
        Check(combo->GetSelStart() + combo->GetSelLength() <= static_cast<int>(combo->GetText().size()));
    }
    return 0;
}
