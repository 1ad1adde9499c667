// The combo box: notifications and their order, the drop-down list as a window of its own opened and
// closed by keys and mouse, type-ahead, the editable style, owner drawing on the combo's canvas.
#include "UiTestSupport.h"

#include <qyx/platform/ComboBox.h>

using namespace qyx;
using namespace qyx::test;

namespace {

constexpr uint16_t VK_F4 = VK_F1 + 3;

class ComboTest : public UiTest {
protected:
    void SetUp() override {
        form = ShownForm(300, 200);
        combo = new TComboBox(form.get());
        combo->SetParent(form.get());
        combo->SetBounds(10, 10, 120, 21);
        combo->SetStyle(csDropDownList);
        for (const char* s : {"Apple", "Banana", "Cherry", "Date", "Elder", "Fig", "Grape", "Kiwi", "Lemon", "Lime"})
            combo->GetItems()->Add(s);
        combo->OnChange = [this](TObject*) { log.push_back("change:" + combo->GetText()); };
        combo->OnClick = [this](TObject*) { log.push_back("click:" + std::to_string(combo->GetItemIndex())); };
        combo->OnDropDown = [this](TObject*) { log.push_back("dropdown"); };
        combo->OnCloseUp = [this](TObject*) { log.push_back("closeup"); };
        combo->SetFocus();
    }
    TDropDownWindow* List() const { return combo->GetListWindow(); }
    /// Client y of the middle of row k of the open list.
    int RowY(int k) const { return 1 + k * combo->GetItemHeight() + combo->GetItemHeight() / 2; }
    std::unique_ptr<TForm> form;
    TComboBox* combo = nullptr;
    TLog log;
};

TEST_F(ComboTest, ItemIndexIsQuietTextAndChoicesNotify) {
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->GetText(), "Cherry");
    combo->SetItemIndex(99);
    EXPECT_EQ(combo->GetItemIndex(), -1);
    EXPECT_EQ(combo->GetText(), "");
    EXPECT_TRUE(log.empty());
    combo->SetText("date"); // matches ignoring case, fires once
    EXPECT_EQ(combo->GetItemIndex(), 3);
    EXPECT_EQ(log, (TLog{"change:Date"}));
    log.clear();
    // Up/Down on the closed control choose; the order is click, then change.
    Driver.PressKey(VK_DOWN);
    Driver.PressKey(VK_UP);
    Driver.PressKey(VK_UP);
    EXPECT_EQ(log, (TLog{"click:4", "change:Elder", "click:3", "change:Date", "click:2", "change:Cherry"}));
    log.clear();
    Driver.PressKey(VK_HOME);
    Driver.PressKey(VK_HOME); // already the first: nothing
    EXPECT_EQ(log, (TLog{"click:0", "change:Apple"}));
    // Removing the chosen item leaves no choice.
    combo->GetItems()->Delete(0);
    EXPECT_EQ(combo->GetItemIndex(), -1);
}

TEST_F(ComboTest, ListOpensAsItsOwnWindowAndClosesByEachKeyRoute) {
    combo->SetItemIndex(1);
    Driver.PressKey(VK_F4);
    ASSERT_TRUE(combo->GetDroppedDown());
    EXPECT_EQ(TDropDownWindow::OpenWindow(), List());
    EXPECT_EQ(List()->GetParent(), nullptr);
    EXPECT_EQ(List()->GetTopLevel(), List());
    // Below the combo on the screen, as wide, DropDownCount rows high; the focus stays on the combo.
    const TPoint below = combo->ClientToScreen({0, combo->GetHeight()});
    EXPECT_EQ(List()->GetLeft(), below.x);
    EXPECT_EQ(List()->GetTop(), below.y);
    EXPECT_EQ(List()->GetWidth(), 120);
    EXPECT_EQ(List()->GetHeight(), 8 * combo->GetItemHeight() + 2);
    EXPECT_TRUE(combo->Focused());
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(List(), 30, RowY(1)) != ColorToRGB(clWindow), true);
    EXPECT_EQ(Driver.Pixel(List(), 0, 0), 0); // the black border
    EXPECT_EQ(Driver.Pixel(List(), 118, RowY(1)), ColorToRGB(clHighlight));
    // Arrows move the highlight only; Enter chooses it.
    Driver.PressKey(VK_DOWN);
    Driver.PressKey(VK_DOWN);
    EXPECT_EQ(combo->GetHighlighted(), 3);
    EXPECT_EQ(combo->GetItemIndex(), 1);
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(List(), 118, RowY(3)), ColorToRGB(clHighlight));
    EXPECT_EQ(Driver.Pixel(List(), 118, RowY(1)), ColorToRGB(clWindow));
    Driver.PressKey(VK_RETURN);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_FALSE(List()->GetVisible());
    EXPECT_EQ(log, (TLog{"dropdown", "closeup", "click:3", "change:Date"}));
    log.clear();
    // Alt+Down opens, Escape closes without a choice; neither key reaches the dialog.
    Driver.PressKey(VK_DOWN, {ssAlt});
    Driver.PressKey(VK_DOWN);
    Driver.PressKey(VK_ESCAPE);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), 3);
    EXPECT_EQ(log, (TLog{"dropdown", "closeup"}));
    // Scrolling: the highlight moved below the last row scrolls the list.
    Driver.PressKey(VK_F4);
    Driver.PressKey(VK_END);
    EXPECT_EQ(combo->GetTopIndex(), 2);
    Driver.PressKey(VK_F4);
    EXPECT_FALSE(combo->GetDroppedDown());
}

TEST_F(ComboTest, MouseOpensChoosesAndClosesOnAPressOutside) {
    Driver.Click(combo, 50, 10);
    ASSERT_TRUE(combo->GetDroppedDown());
    Driver.MouseMove(List(), 50, RowY(4));
    EXPECT_EQ(combo->GetHighlighted(), 4);
    Driver.Click(List(), 50, RowY(5));
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), 5);
    EXPECT_EQ(log, (TLog{"dropdown", "closeup", "click:5", "change:Fig"}));
    log.clear();
    // A press elsewhere on the form closes the list and is used up; so is one on the combo.
    auto* pad = new TPad(form.get(), &log, "pad");
    pad->SetParent(form.get());
    pad->SetBounds(200, 100, 40, 30);
    Driver.Click(combo, 50, 10);
    Driver.Click(pad, 5, 5);
    EXPECT_FALSE(combo->GetDroppedDown());
    Driver.Click(combo, 50, 10);
    Driver.Click(combo, 50, 10);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(log, (TLog{"dropdown", "closeup", "dropdown", "closeup"}));
    log.clear();
    // Press on the combo, drag into the list, release over an item: that item.
    const int listY = List()->GetTop() - combo->ClientToScreen({0, 0}).y;
    Driver.MouseDown(combo, 50, 10);
    Driver.MouseMove(combo, 50, listY + RowY(2), {ssLeft});
    Driver.MouseUp(combo, 50, listY + RowY(2));
    EXPECT_EQ(combo->GetItemIndex(), 2);
    EXPECT_FALSE(combo->GetDroppedDown());
}

TEST_F(ComboTest, TypeAheadFindsByPrefixAndRepeatsStepThrough) {
    Driver.TypeText("l");
    EXPECT_EQ(combo->GetText(), "Lemon");
    Driver.TypeText("l");
    EXPECT_EQ(combo->GetText(), "Lime");
    Driver.AdvanceTime(1500);
    Driver.TypeText("gr");
    EXPECT_EQ(combo->GetText(), "Grape");
    Driver.AdvanceTime(1500);
    Driver.TypeText("z");
    EXPECT_EQ(combo->GetText(), "Grape");
}

/// An owner-drawn combo whose items paint a colour swatch with the combo's canvas.
class TSwatchCombo : public TCustomComboBox {
public:
    using TCustomComboBox::TCustomComboBox;
    std::vector<int> Drawn;
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override {
        Drawn.push_back(Index);
        TCanvas* c = GetCanvas();
        c->GetBrush()->SetColor(State.Contains(odSelected) ? clNavy : clWhite);
        c->FillRect(Rect);
        c->GetBrush()->SetColor(Index == 0 ? clRed : clLime);
        c->FillRect({Rect.Left + 2, Rect.Top + 2, Rect.Left + 12, Rect.Bottom - 2});
    }
};

TEST_F(ComboTest, OwnerDrawnItemsPaintOnTheClosedControlAndInTheList) {
    auto* sw = new TSwatchCombo(form.get());
    sw->SetParent(form.get());
    sw->SetStyle(csOwnerDrawFixed);
    sw->SetItemHeight(16);
    sw->SetBounds(10, 60, 100, 0);
    EXPECT_EQ(sw->GetHeight(), 22);
    sw->GetItems()->Add("red");
    sw->GetItems()->Add("green");
    sw->SetItemIndex(0);
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(sw, 7, 10), 0x0000FF);
    sw->SetDroppedDown(true);
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(sw->GetListWindow(), 6, 1 + 16 + 8), 0x00FF00);
    EXPECT_EQ(Driver.Pixel(sw->GetListWindow(), 6, 1 + 8), 0x0000FF);
    EXPECT_EQ(Driver.Pixel(sw->GetListWindow(), 50, 1 + 8), 0x800000); // highlighted: navy
    // The combo's own surface is untouched by painting the list.
    EXPECT_EQ(Driver.Pixel(sw, 7, 10), 0x0000FF);
    EXPECT_EQ(sw->GetDropDownCount(), 8);
}

TEST_F(ComboTest, EditableStyleTypesFiresPerChangeAndFollowsItems) {
    combo->SetStyle(csDropDown);
    ASSERT_NE(combo->GetEdit(), nullptr);
    combo->SetFocus();
    EXPECT_TRUE(combo->GetEdit()->Focused());
    std::vector<int> keys;
    combo->OnKeyPress = [&](TObject* Sender, char& Key) {
        EXPECT_EQ(Sender, combo);
        keys.push_back(Key);
    };
    log.clear();
    Driver.TypeText("Fig");
    EXPECT_EQ(combo->GetText(), "Fig");
    EXPECT_EQ(combo->GetItemIndex(), 5);
    EXPECT_EQ(log, (TLog{"change:F", "change:Fi", "change:Fig"}));
    EXPECT_EQ(keys, (std::vector<int>{'F', 'i', 'g'}));
    log.clear();
    Driver.PressKey(VK_DOWN);
    EXPECT_EQ(combo->GetText(), "Grape");
    EXPECT_EQ(combo->GetSelText(), "Grape");
    EXPECT_EQ(log, (TLog{"click:6", "change:Grape"}));
    log.clear();
    Driver.TypeText("x");
    EXPECT_EQ(combo->GetItemIndex(), -1);
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->GetEdit()->GetText(), "Apple");
    EXPECT_EQ(log, (TLog{"change:x"}));
    // Only the button opens the list; a click in the text puts the caret.
    Driver.Click(combo, 20, 10);
    EXPECT_FALSE(combo->GetDroppedDown());
    Driver.Click(combo, 110, 10);
    EXPECT_TRUE(combo->GetDroppedDown());
    Driver.PressKey(VK_ESCAPE);
    EXPECT_FALSE(combo->GetDroppedDown());
}

/// A combo that runs something of its own before its list drops down, and watches the pointer.
class TDialogCombo : public TComboBox {
public:
    using TComboBox::TComboBox;
    TLog* Log = nullptr;
    void DropDown() override {
        Log->push_back(std::string("own dropdown, open=") + (GetDroppedDown() ? "1" : "0"));
        TComboBox::DropDown();
    }
    void MouseMove(TShiftState Shift, int X, int Y) override {
        Log->push_back("move " + std::to_string(X));
        TComboBox::MouseMove(Shift, X, Y);
    }
};

TEST_F(ComboTest, DropDownOverrideRunsBeforeTheListAndMovesReachTheClosedControl) {
    auto* dc = new TDialogCombo(form.get());
    dc->Log = &log;
    dc->SetParent(form.get());
    dc->SetStyle(csDropDownList);
    dc->SetBounds(10, 100, 100, 21);
    dc->GetItems()->Add("one");
    log.clear();
    Driver.MouseMove(dc, 30, 5);
    Driver.Click(dc, 30, 5);
    EXPECT_TRUE(dc->GetDroppedDown());
    EXPECT_EQ(log, (TLog{"move 30", "own dropdown, open=0"}));
    dc->SetDroppedDown(false);
    delete dc; // freeing the combo closes nothing twice
    EXPECT_EQ(TDropDownWindow::OpenWindow(), nullptr);
}

} // namespace
