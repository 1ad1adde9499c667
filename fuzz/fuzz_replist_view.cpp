// The report-list view holding fuzzed cell texts, names and column formats under random clicks,
// double clicks, keys, typed characters, size and layout changes, sorting, row insertion and removal,
// and the row-editing dialog closed by a posted key. After every step: the grid's rows follow the
// head rows and the table (max(h + NrOfRows, h + 1) rows, h fixed), the columns follow the table,
// and the selection counts stay within the table.
#include <qyx/QYX_replist.h>
#include <qyx/platform/Exceptions.h>
#include <qyx/platform/Forms.h>
#include <qyx/platform/TestDriver.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace qyx;

namespace {

void Check(bool Ok, const char* What) {
    if (Ok) return;
    std::fprintf(stderr, "report-list view invariant broken: %s\n", What);
    std::abort();
}

void CheckInvariants(const TReportListView& V) {
    const int h = V.CountHeadRows();
    Check(V.GetFixedRows() == h, "fixed rows are the head rows");
    Check(V.GetRowCount() == std::max(h + V.GetNrRows(), h + 1), "grid rows follow the table");
    Check(V.GetColCount() == V.GetNrCols(), "grid columns follow the table");
    Check(V.NumSelectedRows() <= V.GetNrRows(), "selected rows within the table");
    Check(V.NumSelectedColumns() <= V.GetNrCols(), "selected columns within the table");
    Check(V.GetData()->GetStringArray()->GetNrOfRows() == std::max(V.GetNrRows(), 1), "array rows");
}

const uint16_t Keys[] = {VK_UP,  VK_DOWN,   VK_LEFT,   VK_RIGHT,  VK_PRIOR, VK_NEXT, VK_HOME,
                         VK_END, VK_RETURN, VK_ESCAPE, VK_F1 + 1, 'A',      VK_BACK};

const char* const Formats[] = {
    "[s][120]$pwd$6", "[c:3]a|b|c",           "[l]x|y|", "[ddd.MM.yyyy HH:mm]", "[#i]rix3", "[f]", "[h]rix4",
    "[e]2.5",         "[dMMM d, yy h:mm tt]", "["};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static TTestDriver* driver = new TTestDriver;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 320, 240);
    auto* v = new TReportListView(form.get());
    v->SetParent(form.get());
    v->SetBounds(0, 0, 300, 220);
    form->Show();
    v->SetFocus();
    size_t i = 0;
    const auto next = [&]() -> int { return i < Size ? Data[i++] : 0; };
    /// A short text taken from the input: a length byte, then that many bytes.
    const auto text = [&]() {
        std::string s;
        for (int n = next() % 24; n > 0 && i < Size; --n) s += static_cast<char>(next());
        return s;
    };
    while (i < Size) {
        const int op = next() % 28, a = next(), b = next();
        try {
            switch (op) {
            case 0: v->SetNrCols(a % 12 - 1); break;
            case 1: v->SetNrRows(a % 2 == 0 ? a % 30 - 1 : a * 4); break;
            case 2: v->SetElem(a % (v->GetNrCols() + 1), b % (v->GetNrRows() + 2), text()); break;
            case 3: v->SetColName(a % 12, text()); break;
            case 4:
                v->SetColumnFormat(a % 12, b % 2 ? text() : std::string(Formats[b % std::size(Formats)]));
                break;
            case 5: v->SetCheckedCol(a % 12, b % 2 == 0); break;
            case 6:
                a % 3 == 0   ? v->SetColumnEditable(b % 12, a % 2 == 0)
                : a % 3 == 1 ? v->SetColumnIsPwd(b % 12, a % 2 == 0)
                             : v->SetColAlignment(b % 12, static_cast<TAlignment>(a % 3));
                break;
            case 7:
                a % 2 ? v->SetCommonHeaderVisible(b % 2 == 0) : v->SetColumnHeadersVisible(b % 2 == 0);
                break;
            case 8: v->SetRowSelectMode(a % 5 - 1); break;
            case 9:
                driver->Click(v, a + (b % 4) * 60 - 20, b, b % 5 == 0 ? mbRight : mbLeft,
                              TShiftState::FromBits(static_cast<uint64_t>(a % 4) << 0));
                break;
            case 10: driver->DblClick(v, a, b % 60); break;
            case 11:
                driver->PressKey(Keys[a % std::size(Keys)],
                                 TShiftState::FromBits(static_cast<uint64_t>(b % 8)));
                break;
            case 12: driver->TypeChar(static_cast<char>(a)); break;
            case 13: v->Sort(a % 12 - 1, b % 2 == 0); break;
            case 14: v->UnSort(); break;
            case 15: v->InsertRow(a % 40 - 2); break;
            case 16: v->RemoveRow(a % 40 - 2); break;
            case 17: v->RemoveEmptyRows(); break;
            case 18: v->SetBounds(0, 0, a * 2, b * 2); break;
            case 19: v->SetColWidths(a % 12 - 1, b - 20); break;
            case 20: v->AutoColWidth(a % 12 - 1, b % 2 == 0, b % 7 - 2); break;
            case 21: v->SetInterRowIndi(a % 40 - 2); break;
            case 22: a % 2 ? v->SetHighLightRow(b % 40 - 2) : v->SetHighLightColumn(b % 12 - 2); break;
            case 23: v->SetRowColPattern(a % 6 - 2); break;
            case 24: a % 2 ? v->SetFixedFirstColumn(b % 2 == 0) : v->SetEnabled(b % 4 != 0); break;
            case 25: a % 2 ? v->SetTopRow(b - 5) : v->SetLeftCol(b % 14 - 2); break;
            case 26:
                switch (a % 4) {
                case 0: v->SelectAllRows(); break;
                case 1: v->DeselectAllRows(); break;
                case 2: v->SetRowSelect(b % 40, true); break;
                default: v->SetColSelect(b % 12, true); break;
                }
                break;
            case 27:
                // The dialog opens over a row and is closed by the posted key.
                driver->PostPressKey(b % 2 ? VK_RETURN : VK_ESCAPE);
                v->EditRowEntries(a % (v->GetNrRows() + 2), 0, 0);
                break;
            }
        } catch (const EConvertError&) {
            // A cell whose date names an impossible day: the dialog refuses to open.
        }
        driver->ProcessMessages();
        CheckInvariants(*v);
    }
    form.reset();
    driver->ProcessMessages();
    return 0;
}
