// The report-list view in a real Qt window on the test's X server, driven with real X input
// (xdotool): a header click sorts, a click ticks a check box, a comment is edited in place, and the
// row-editing dialog opens in a window of its own, takes typed text and closes with Enter.
#include "QtTestSupport.h"

#include <qyx/QYX_replist.h>
#include <qyx/platform/Screen.h>
#include <qyx/platform/Timers.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>

using namespace qyx;
using namespace qyxtest;

namespace {

/// Four solvents: name, formula, molar mass.
const char* const Solvents[][3] = {{"Ethanol", "C2H6O", "46.07"},
                                   {"Benzene", "C6H6", "78.11"},
                                   {"Acetone", "C3H6O", "58.08"},
                                   {"Methanol", "CH4O", "32.04"}};

class QtReportListTest : public TFormTest {
protected:
    void SetUp() override {
        TFormTest::SetUp();
        if (Window != nullptr) Wid = WindowId(Window);
    }
    void AddControls() override {
        Form->SetCaption("Report list");
        Form->SetBounds(40, 40, 480, 300);
        View = new TReportListView(Form.get());
        View->SetParent(Form.get());
        View->SetBounds(10, 10, 440, 240);
        View->SetNrCols(5);
        View->SetNrRows(4);
        const char* names[] = {"Name", "Formula", "Mass", "Stock", "Comment"};
        for (int c = 1; c <= 5; ++c) View->SetColName(c, names[c - 1]);
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 3; ++c) View->SetElem(c, r, Solvents[r - 1][c - 1]);
        View->SetCheckedCol(4, true);
        View->SetColumnEditable(5, true);
        View->SetColWidths(5, 120);
    }
    /// xdotool position of a point of data cell (Col, Row), Dx pixels right of its left edge.
    std::string Cell(int Col, int Row, int Dx) const {
        const TRect r = View->CellRect(Col - 1, Row + View->CountHeadRows() - 1);
        return std::to_string(10 + r.Left + Dx) + " " + std::to_string(10 + r.Top + 6);
    }
    int RowOf(const std::string& Name) const {
        for (int r = 1; r <= View->GetNrRows(); ++r)
            if (View->GetElem(1, r) == Name) return r;
        return 0;
    }

    TReportListView* View = nullptr;
    std::string Wid;
};

} // namespace

TEST_F(QtReportListTest, HeaderClickSortsCheckBoxTicksAndCommentIsEditedInPlace) {
    const TRect h = View->CellRect(0, 0);
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + Wid + " " + std::to_string(10 + h.Left + 25) + " " +
                        std::to_string(10 + h.Top + 6) + " click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return View->GetSortColumn() == 1; }));
    EXPECT_FALSE(View->GetSortOrder());
    EXPECT_EQ(View->GetElem(1, 1), "Methanol");
    EXPECT_EQ(View->GetElem(1, 4), "Acetone");
    // Tick Benzene's stock box.
    const int benzene = RowOf("Benzene");
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + Wid + " " + Cell(4, benzene, 9) + " click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return View->GetElemChecked(4, benzene); }));
    EXPECT_TRUE(View->GetRowSelect(benzene));
    // A click on the comment cell makes it current, a second click opens the editor.
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + Wid + " " + Cell(5, benzene, 30) + " click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return View->GetCol() == 4; }));
    // Apart in time, so the second press is no double click.
    ASSERT_TRUE(XDoTool("sleep 0.8 click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return View->GetEditorMode(); }));
    ASSERT_TRUE(XDoTool("type --delay 40 'carcinogenic'"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return View->GetInplaceEditor()->GetText() == "carcinogenic"; }));
    ASSERT_TRUE(XDoTool("key --delay 40 Return"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return !View->GetEditorMode(); }));
    EXPECT_EQ(View->GetElem(5, benzene), "carcinogenic");
    EXPECT_TRUE(View->GetElemChecked(4, benzene));
}

TEST_F(QtReportListTest, TheRowDialogTakesTypedTextAndClosesWithEnter) {
    View->SetColumnFormat(2, "[l]C2H6O|C2H5OH");
    TTimer starter(nullptr);
    starter.SetInterval(50);
    bool acted = false;
    starter.OnTimer = [&](TObject*) {
        TCustomForm* f = Screen()->GetActiveForm();
        if (f == nullptr || f->GetCaption() != "Editing Row 1") return;
        QWidget* w = ExposedWindowOf(f);
        if (w == nullptr) return;
        starter.SetEnabled(false);
        acted = true;
        const std::string wid = WindowId(w);
        XDoTool("windowfocus --sync " + wid);
        // The name field has the focus: replace its text, then confirm.
        XDoTool("key --delay 40 ctrl+a");
        XDoTool("type --delay 40 'Ethyl alcohol'");
        XDoTool("key --delay 40 Return");
    };
    EXPECT_EQ(View->EditRowEntries(1, 120, 120), mrOk);
    EXPECT_TRUE(acted);
    EXPECT_EQ(View->GetElem(1, 1), "Ethyl alcohol");
    EXPECT_EQ(View->GetElem(2, 1), "C2H6O");
    EXPECT_EQ(View->GetElem(3, 1), "46.07");
    EXPECT_EQ(Screen()->GetActiveForm(), Form.get());
}
