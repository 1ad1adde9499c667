// The grid under random sequences of size, fixed-count, size and option changes, selections, scrolling,
// keys, typed characters, mouse presses, drags and the wheel, with the editor on and off. After every
// step: the current cell lies in the non-fixed cells (or the grid has no cell and Col = Row = -1), the
// selection is normalised, the top-left cell lies in the scrolling cells, and painting does not fail.
#include <qyx/platform/Forms.h>
#include <qyx/platform/Grids.h>
#include <qyx/platform/TestDriver.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace qyx;

namespace {

// The failed invariant's name goes to stderr before the abort, so a crash report says which rule
// broke.
void Check(bool Ok, const char* What) {
    if (Ok) return;
    std::fprintf(stderr, "grid invariant broken: %s\n", What);
    std::abort();
}

// When either count is zero only the no-cell state is required and the range checks below are
// skipped, since with cc or rc at 0 no index could satisfy them.
void CheckInvariants(const TDrawGrid& G) {
    const int cc = G.GetColCount(), rc = G.GetRowCount();
    Check(G.GetFixedCols() >= 0 && G.GetFixedRows() >= 0, "fixed counts not negative");
    Check(cc == 0 || G.GetFixedCols() < cc, "fixed columns below the count");
    Check(rc == 0 || G.GetFixedRows() < rc, "fixed rows below the count");
    const TGridRect s = G.GetSelection();
    Check(s.Left <= s.Right && s.Top <= s.Bottom, "selection normalised");
    if (cc == 0 || rc == 0) {
        Check(G.GetCol() == -1 && G.GetRow() == -1, "no-cell state");
        return;
    }
    Check(G.GetCol() >= G.GetFixedCols() && G.GetCol() < cc, "current column inside");
    Check(G.GetRow() >= G.GetFixedRows() && G.GetRow() < rc, "current row inside");
    Check(G.GetLeftCol() >= G.GetFixedCols() && G.GetLeftCol() < cc, "left column inside");
    Check(G.GetTopRow() >= G.GetFixedRows() && G.GetTopRow() < rc, "top row inside");
    // The hit test at the grid's centre may give -1 for a point outside every cell, but never an
    // index past the counts.
    const TGridCoord hit = G.MouseCoord(G.GetWidth() / 2, G.GetHeight() / 2);
    Check(hit.X >= -1 && hit.X < cc && hit.Y >= -1 && hit.Y < rc, "hit test inside");
}

const uint16_t Keys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_HOME,
                         VK_END, VK_TAB, VK_RETURN, VK_ESCAPE, VK_F1 + 1, 'A', VK_BACK};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // The driver is created once per process and reused by every input.
    static TTestDriver* driver = new TTestDriver;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 260, 200);
    auto* grid = new TDrawGrid(form.get());
    grid->SetParent(form.get());
    grid->SetBounds(0, 0, 240, 180);
    // Each cell gets its own edit text, e.g. column 3, row 5 gives "305", so the editor opens on
    // real content.
    grid->OnGetEditText = [](TObject*, int C, int R, std::string& V) { V = std::to_string(C * 100 + R); };
    grid->OnDrawCell = [grid](TObject*, int C, int R, TRect Rect, TGridDrawState) {
        grid->GetCanvas()->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, std::to_string(C + R));
    };
    form->Show();
    grid->SetFocus();
    size_t i = 0;
    // Once the input runs out next returns 0, so a final step with missing operand bytes still
    // runs with zeros.
    const auto next = [&]() -> int { return i < Size ? Data[i++] : 0; };
    while (i < Size) {
        // Each step takes three bytes: the operation (mod 20) and two operands from 0 to 255.
        const int op = next() % 20, a = next(), b = next();
        switch (op) {
        case 0: grid->SetColCount(a % 24); break;
        // Even a gives 0 to 38 rows; odd a gives up to 255 * 997 = 254235 rows to test large
        // counts.
        case 1: grid->SetRowCount(a % 2 == 0 ? a % 40 : a * 997); break;
        // a % 6 - 1 spans -1 to 4, so negative and too-large fixed counts are tried.
        case 2: grid->SetFixedCols(a % 6 - 1); break;
        case 3: grid->SetFixedRows(a % 6 - 1); break;
        case 4: grid->SetOptions(TGridOptions::FromBits(static_cast<uint64_t>(a | (b << 8)) & 0x7FFF)); break;
        // Index spans -2 to 27 and width -20 to 235, covering out-of-range indices and negative
        // sizes.
        case 5: grid->SetColWidths(a % 30 - 2, b - 20); break;
        case 6: grid->SetRowHeights(a % 30 - 2, b - 20); break;
        case 7: grid->SetGridLineWidth(a % 5 - 1); break;
        case 8: driver->PressKey(Keys[a % std::size(Keys)], TShiftState::FromBits(static_cast<uint64_t>(b % 8))); break;
        case 9: driver->Click(grid, a - 8, b - 8, b % 3 == 0 ? mbRight : mbLeft, TShiftState::FromBits(static_cast<uint64_t>(a % 2))); break;
        case 10:
            driver->MouseDown(grid, a, b);
            driver->MouseMove(grid, b, a, {ssLeft});
            driver->MouseMove(grid, a * 2 - 60, b * 2 - 60, {ssLeft});
            driver->MouseUp(grid, b, a);
            break;
        case 11: driver->MouseWheel(grid, a, b, (b - 128) * 4, TShiftState::FromBits(static_cast<uint64_t>(a % 2))); break;
        // The four values often come out with the far edge before the near one or negative, which
        // the grid must normalise or refuse.
        case 12: grid->SetSelection({a % 30 - 3, b % 30 - 3, b % 7 - 1, a % 9 - 1}); break;
        // a * b - 100 spans -100 to 64925, far past any row count.
        case 13: grid->SetTopRow(a * b - 100); break;
        case 14: grid->SetLeftCol(a - 100); break;
        case 15: grid->SetBounds(0, 0, a * 2, b * 2); break;
        case 16: driver->TypeChar(static_cast<char>(a)); break;
        case 17: grid->SetEditorMode(a % 2 == 0); break;
        case 18: a % 2 ? grid->SetDefaultColWidth(b - 10) : grid->SetDefaultRowHeight(b - 10); break;
        case 19: grid->SetScrollBars(static_cast<TScrollStyle>(a % 4)); break;
        }
        // Posted messages are handled before the check, so the invariants see the settled state of
        // each step.
        driver->ProcessMessages();
        CheckInvariants(*grid);
    }
    // The form goes first, then pending messages are handled, so none is left for the next input.
    form.reset();
    driver->ProcessMessages();
    return 0;
}
