// The numeric table editor under fuzzed clipboard texts read by "Extract from Clipboard", mixed with
// random menu actions, sizes, attribute column and row switches, keys, typed characters and clicks
// (menus that open are answered with a random item or cancelled). After every step the grid's counts
// match the table's and the attribute column and row, and painting does not fail.
#include <qyx/QYX_ntabed.h>
#include <qyx/platform/Clipboard.h>
#include <qyx/platform/Forms.h>
#include <qyx/platform/Menus.h>
#include <qyx/platform/TestDriver.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace qyx;

namespace {

void Check(bool Ok, const char* What) {
    if (Ok) return;
    std::fprintf(stderr, "table editor invariant broken: %s\n", What);
    std::abort();
}

void CheckInvariants(TNTabEd& E) {
    const int c = E.GetAttribRowVisible() ? 1 : 0, r = E.GetAttribColVisible() ? 1 : 0;
    Check(E.GetColCount() == E.GetNrOfColumns() + c + 1, "column count");
    Check(E.GetRowCount() == E.GetNrOfRows() + r + 1, "row count");
    if (E.GetNrOfColumns() > 0) Check(E.GetFixedCols() == c + 1, "fixed columns");
    if (E.GetNrOfRows() > 0) Check(E.GetFixedRows() == r + 1, "fixed rows");
    for (int i = 1; i <= E.GetNrOfColumns(); ++i) {
        const int d = E.GetDecPlaces(i);
        Check(d >= -1 && d <= 8, "decimal places");
    }
    Check(!(E.GetNameEditorOpen() && E.GetCommentEditorOpen()), "one overlay editor");
}

/// Every menu item that can be chosen (the leaves).
void Leaves(TMenuItem* Item, std::vector<TMenuItem*>& Out) {
    for (int i = 0; i < Item->GetCount(); ++i) {
        TMenuItem* it = Item->GetItems(i);
        if (it->GetCount() > 0) Leaves(it, Out);
        else Out.push_back(it);
    }
}

const uint16_t Keys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_HOME, VK_END,
                         VK_TAB, VK_RETURN, VK_ESCAPE, VK_F1 + 1, 'A', VK_BACK, VK_DELETE};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static TTestDriver* driver = new TTestDriver;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 360, 260);
    auto* ed = new TNTabEd(form.get());
    ed->SetParent(form.get());
    ed->SetBounds(0, 0, 340, 240);
    form->Show();
    ed->SetFocus();
    size_t i = 0;
    const auto next = [&]() -> int { return i < Size ? Data[i++] : 0; };
    // Menus that open take the next byte as their answer.
    std::vector<TMenuItem*> dataLeaves, headerLeaves;
    Leaves(ed->GetDataMenu()->GetItems(), dataLeaves);
    Leaves(ed->GetHeaderMenu()->GetItems(), headerLeaves);
    const auto answer = [&](const std::vector<TMenuItem*>& Items) {
        const int a = next();
        driver->PostMenuChoice(a % 4 == 0 ? nullptr : Items[static_cast<size_t>(a) % Items.size()]);
    };
    auto load = ed->GetDataMenu()->OnPopup;
    ed->GetDataMenu()->OnPopup = [&, load](TObject* S) {
        load(S);
        answer(dataLeaves);
    };
    ed->GetHeaderMenu()->OnPopup = [&](TObject*) { answer(headerLeaves); };
    while (i < Size) {
        const int op = next() % 16, a = next(), b = next();
        switch (op) {
        case 0:
        case 1: {
            // A clipboard text of up to 255 bytes of the input, read by "Extract from Clipboard".
            const size_t n = std::min<size_t>(static_cast<size_t>(a), Size - i);
            Clipboard()->SetAsText(std::string(reinterpret_cast<const char*>(Data + i), n));
            i += n;
            ed->SetSelection({b % 7, a % 9, b % 7, a % 9});
            ed->ExtractFromClipboard();
            break;
        }
        case 2: dataLeaves[static_cast<size_t>(a) % dataLeaves.size()]->Click(); break;
        case 3: ed->Redimension(a % 9, b % 13); break;
        case 4: ed->SetAttribRowVisible(a % 2 == 0); break;
        case 5: ed->SetAttribColVisible(a % 2 == 0); break;
        case 6: driver->PressKey(Keys[a % std::size(Keys)], TShiftState::FromBits(static_cast<uint64_t>(b % 8))); break;
        case 7: driver->TypeChar(static_cast<char>(a)); break;
        case 8: driver->Click(ed, a + b / 2 - 20, b - 10, a % 3 == 0 ? mbRight : mbLeft); break;
        case 9: ed->SetSelection({a % 8 - 1, b % 8 - 1, a % 8 + b % 3, b % 8 + a % 3}); break;
        case 10: ed->SetDecPlaces(a % 8 - 1, static_cast<int8_t>(b)); break;
        case 11: ed->SetCellState(a % 6, b % 6, static_cast<uint8_t>(a ^ b)); break;
        case 12: ed->SetOptions(ed->GetOptions() + TGridOptions{goEditing}); break;
        case 13:
            if (!ed->EditIdentifier(a % 4, b % 4)) ed->EditComment();
            break;
        case 14: ed->AutoColWidth(a % 6 - 1, b % 2 == 0, b % 20); break;
        case 15: ed->SetNumWidth(a % 24); break;
        }
        driver->ProcessMessages();
        CheckInvariants(*ed);
    }
    form.reset();
    driver->ProcessMessages();
    return 0;
}
