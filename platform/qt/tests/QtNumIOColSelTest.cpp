// The numeric edit and the colour selector in a real window with real X input: keys typed into a
// TNumIO (a refused key leaves the text as it was) and a colour chosen in TColSel's real pop-up.
#include "QtTestSupport.h"

#include <qyx/QYX_Colsel.h>
#include <qyx/QYX_NumIO.h>

#include <QApplication>
#include <QWidget>

#include <memory>
#include <string>

using namespace qyx;
using namespace qyxtest;

namespace {

class QtNumIOColSelTest : public TFormTest {
protected:
    void AddControls() override {
        Form->SetCaption("Numbers and colours");
        Form->SetBounds(60, 60, 320, 200);
        Nio = new TNumIO(Form.get());
        Nio->SetParent(Form.get());
        Nio->SetBounds(10, 10, 150, 21);
        Nio->SetInputFormat(itFloat);
        Nio->SetRangeHigh(100);
        Colours = new TColSel(Form.get());
        Colours->SetParent(Form.get());
        Colours->SetBounds(10, 50, 200, 0);
    }
    TNumIO* Nio = nullptr;
    TColSel* Colours = nullptr;
};

} // namespace

TEST_F(QtNumIOColSelTest, TypingIntoTheNumericEditTakesRefusedKeysBack) {
    int changes = 0;
    Nio->OnChange = [&](TObject*) { ++changes; };
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + WindowId(Window) + " 40 20 click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Nio->Focused(); }));
    ASSERT_TRUE(XDoTool("type --delay 40 '12.5'"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Nio->GetText() == "12.5"; })) << Nio->GetText();
    EXPECT_EQ(changes, 4);
    // x does not read; 9 and 0 typed after "12" give 129.5 and 120.5, above the range.
    ASSERT_TRUE(XDoTool("type --delay 40 'x'"));
    ASSERT_TRUE(XDoTool("key --delay 40 Home Right Right"));
    ASSERT_TRUE(XDoTool("type --delay 40 '90'"));
    ASSERT_TRUE(XDoTool("key --delay 40 End BackSpace"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Nio->GetText() == "12."; })) << Nio->GetText();
    EXPECT_EQ(changes, 5);
    EXPECT_DOUBLE_EQ(Nio->GetLabValue(), 12);
}

TEST_F(QtNumIOColSelTest, AColourIsChosenInTheRealPopup) {
    std::vector<TColor> chosen;
    Colours->OnChange = [&](TObject*) { chosen.push_back(Colours->GetSelColor()); };
    // Click on the name (not the swatch): the list opens in a pop-up of its own.
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + WindowId(Window) + " 120 60 click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Colours->GetDroppedDown() && PopupWindow() != nullptr; }));
    QWidget* popup = PopupWindow();
    ASSERT_TRUE(WaitExposed(popup));
    // Row 4: entry 5, navy.
    const int y = 1 + 4 * Colours->GetItemHeight() + Colours->GetItemHeight() / 2;
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + WindowId(popup) + " 80 " + std::to_string(y) + " click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return !Colours->GetDroppedDown(); }));
    EXPECT_EQ(Colours->GetSelColor(), clNavy);
    EXPECT_EQ(Colours->GetSelColorID(), "clNavy");
    EXPECT_EQ(chosen, std::vector<TColor>{clNavy});
    // Keys reach the closed control afterwards: Down chooses purple.
    ASSERT_TRUE(XDoTool("key --delay 40 Down"));
    EXPECT_TRUE(RunLayerLoopUntil([&] { return Colours->GetSelColor() == clPurple; }));
}
