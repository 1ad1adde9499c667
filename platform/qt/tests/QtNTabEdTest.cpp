// The numeric table editor in a real window with real X input: a value typed in place, a range dragged
// and copied through the data menu opened with a right click, the copy read by another program from
// the system clipboard, and numbers that program put there read back with "Extract from Clipboard".
#include "QtTestSupport.h"

#include <qyx/QYX_ntabed.h>
#include <qyx/platform/Clipboard.h>
#include <qyx/platform/Menus.h>

#include <QAction>
#include <QMenu>

#include <QProcess>
#include <QWidget>

#include <memory>
#include <string>

using namespace qyx;
using namespace qyxtest;

namespace {

class QtNTabEdTest : public TFormTest {
protected:
    void SetUp() override {
        TFormTest::SetUp();
        if (Window != nullptr) Wid = WindowId(Window);
    }
    void AddControls() override {
        Form->SetCaption("Table editor");
        Form->SetBounds(50, 50, 420, 260);
        Ed = new TNTabEd(Form.get());
        Ed->SetParent(Form.get());
        Ed->SetBounds(10, 10, 390, 220);
        Ed->SetOptions(Ed->GetOptions() + TGridOptions{goEditing});
        Ed->SetClipboardUseFullPrec(false);
        auto load = Ed->GetDataMenu()->OnPopup;
        Ed->GetDataMenu()->OnPopup = [this, load](TObject* S) {
            if (load) load(S);
            ++MenusOpened;
        };
    }
    /// xdotool position (window client coordinates) of the centre of a data cell.
    std::string At(int Col, int Row) const {
        const TRect r = Ed->CellRect(Ed->GridCol(Col), Ed->GridRow(Row));
        return std::to_string(10 + (r.Left + r.Right) / 2) + " " + std::to_string(10 + (r.Top + r.Bottom) / 2);
    }
    TMenuItem* DataItem(int K) const {
        return static_cast<TMenuItem*>(Ed->GetDataMenu()->FindComponent("DIt" + std::to_string(K)));
    }
    /// Right click on a data cell; the data menu opens and Item is chosen. (The pointer must move to
    /// get there: xdotool's synchronous move waits long for a move that is not needed.)
    void ChooseFromDataMenu(int Col, int Row, TMenuItem* Item) {
        const int before = MenusOpened;
        TMenuAnswer answer(-1, [Item](QMenu* m) {
            for (QAction* a : m->actions())
                if (a->data().isValid() && a->data().toInt() == Item->GetCommand()) ClickEntry(m, a);
        });
        ASSERT_TRUE(XDoTool("mousemove --sync --window " + Wid + " " + At(Col, Row) + " click 3"));
        ASSERT_TRUE(RunLayerLoopUntil([&] { return MenusOpened > before && GetOpenPopupMenu() == nullptr; }));
        Application()->ProcessMessages(); // the chosen item's click is posted
    }

    TNTabEd* Ed = nullptr;
    std::string Wid;
    int MenusOpened = 0;
};

} // namespace

TEST_F(QtNTabEdTest, AValueIsTypedInPlace) {
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + Wid + " " + At(2, 3) + " click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Ed->DataCol(Ed->GetCol()) == 2 && Ed->DataRow(Ed->GetRow()) == 3; }));
    ASSERT_TRUE(XDoTool("type --delay 40 '3,75'"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Ed->GetEditorMode() && Ed->GetInplaceEditor()->GetText() == "3,75"; }));
    ASSERT_TRUE(XDoTool("key --delay 40 Return"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return !Ed->GetEditorMode(); }));
    EXPECT_EQ(Ed->GetElem(2, 3), 3.75);
    // The corner shows the position of the current cell.
    EXPECT_EQ(Ed->GetCurrentCell().X, Ed->GridCol(2));
}

TEST_F(QtNTabEdTest, ARangeIsCopiedToAnotherProgramAndNumbersComeBack) {
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 4; ++r) Ed->SetElem(c, r, c + 10 * r);
    // Drag from data cell (1, 2) to (2, 3), then copy it with the data menu.
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + Wid + " " + At(1, 2) + " mousedown 1"));
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + Wid + " " + At(2, 3)));
    ASSERT_TRUE(XDoTool("mouseup 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] {
        return Ed->GetSelection() == TGridRect{Ed->GridCol(1), Ed->GridRow(2), Ed->GridCol(2), Ed->GridRow(3)};
    }));
    ChooseFromDataMenu(1, 3, DataItem(7));
    ASSERT_TRUE(Ed->GetCopied());
    const std::string copied = " 21.000 22.000\r\n 31.000 32.000\r\n";
    EXPECT_EQ(Clipboard()->GetAsText(), copied);

    // Another program reads it from the system clipboard (our window answers while it waits).
    QProcess reader;
    reader.start("xclip", {"-selection", "clipboard", "-o"});
    ASSERT_TRUE(RunQtLoopUntil([&] { return reader.state() == QProcess::NotRunning; }));
    EXPECT_EQ(reader.readAllStandardOutput().toStdString(), copied);

    // Another program puts numbers there; "Extract from Clipboard" reads them into the table.
    QProcess writer;
    writer.start("xclip", {"-selection", "clipboard", "-i", "-quiet"});
    ASSERT_TRUE(writer.waitForStarted(5000));
    writer.write("7.5\t-2,25\n1e3 junk 4\n");
    writer.closeWriteChannel();
    ASSERT_TRUE(RunQtLoopUntil([&] { return Clipboard()->GetAsText() == "7.5\t-2,25\n1e3 junk 4\n"; }));
    ChooseFromDataMenu(2, 2, DataItem(10));
    writer.kill();
    writer.waitForFinished(5000);
    EXPECT_EQ(Ed->GetElem(1, 2), 7.5);
    EXPECT_EQ(Ed->GetElem(2, 2), -2.25);
    EXPECT_EQ(Ed->GetElem(1, 3), 1000);
    EXPECT_EQ(Ed->GetElem(2, 3), 4);
    EXPECT_EQ(Ed->GetSelection(), (TGridRect{Ed->GridCol(1), Ed->GridRow(2), Ed->GridCol(2), Ed->GridRow(3)}));
    // "Paste" writes the copied block back.
    ChooseFromDataMenu(1, 2, DataItem(8));
    EXPECT_EQ(Ed->GetElem(1, 2), 21);
    EXPECT_EQ(Ed->GetElem(2, 3), 32);
}
