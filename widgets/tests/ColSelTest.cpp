// TColSel: entries and palettes, choosing by colour, keyboard and mouse, the drawing of an item in
// its states, and redefining an entry through the (scripted) colour dialogue.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <qyx/QYX_Colsel.h>
#include <qyx/QYX_qyxcolors.h>
#include <qyx/platform/Dialogs.h>
#include <qyx/platform/Forms.h>
#include <qyx/platform/TestDriver.h>

using namespace qyx;

namespace {

/// A shown form holding one TColSel 200 wide at (0, 0), counting OnChange.
class ColSelTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 300);
        cs = new TColSel(form.get());
        cs->SetParent(form.get());
        cs->SetBounds(0, 0, 200, 0);
        form->Show();
        cs->OnChange = [this](TObject*) { ++changes; };
        Driver.ProcessMessages();
    }
    TColor Px(int X, int Y) { return Driver.Pixel(cs, X, Y); }
    int Mid() const { return cs->GetHeight() / 2; }
    /// Pixels of colour C in the text area of the closed control.
    int TextPixels(TColor C) {
        int n = 0;
        for (int x = 40; x < 180; ++x)
            for (int y = 3; y < cs->GetHeight() - 3; ++y) n += Px(x, y) == C ? 1 : 0;
        return n;
    }

    TTestDriver Driver;
    std::unique_ptr<TForm> form;
    TColSel* cs = nullptr;
    int changes = 0;
};

} // namespace

TEST_F(ColSelTest, ANewControlListsTheFirstTwentyPredefinedColours) {
    EXPECT_EQ(cs->GetStyle(), csOwnerDrawFixed);
    EXPECT_EQ(cs->GetDropDownCount(), 8);
    EXPECT_EQ(cs->GetColor(), clWindow);
    EXPECT_EQ(cs->GetColorBarWidth(), 30);
    EXPECT_EQ(cs->GetNumColors(), 20);
    ASSERT_EQ(cs->GetItems()->Count(), 20);
    EXPECT_EQ(cs->GetItemIndex(), 0);
    EXPECT_EQ(cs->GetSelColor(), clBlack);
    EXPECT_EQ(cs->GetSelColorID(), "clBlack");
    EXPECT_EQ(cs->GetItems()->GetStrings(19), "clMedGray");
    for (int i = 1; i <= 20; ++i) EXPECT_FALSE(cs->GetArrayAllowEdit(i));
}

TEST_F(ColSelTest, PalettesTakeTheirPredefinedColoursAndNames) {
    const struct {
        std::function<void()> Load;
        int Count, First;
    } palettes[] = {{[this] { cs->LoadBasicVGAPalette(); }, 16, 1},
                    {[this] { cs->LoadExtendedPalette(); }, 20, 1},
                    {[this] { cs->LoadStandardPalette(); }, 47, 1},
                    {[this] { cs->LoadWindowsSystemPalette(); }, 27, 21}};
    cs->SetArrayAllowEdit(3, true);
    for (const auto& p : palettes) {
        cs->SetSelColor(clRed);
        p.Load();
        ASSERT_EQ(cs->GetNumColors(), p.Count);
        ASSERT_EQ(cs->GetItems()->Count(), p.Count);
        EXPECT_EQ(cs->GetItemIndex(), 0);
        for (int i = 1; i <= p.Count; ++i) {
            const TColor c = PredefinedColors[p.First + i - 1];
            EXPECT_EQ(cs->GetArrayColor(i), c);
            EXPECT_EQ(cs->GetArrayColorName(i), ColorToString(c));
            EXPECT_EQ(cs->GetItems()->GetStrings(i - 1), ColorToString(c));
        }
        EXPECT_TRUE(cs->GetArrayAllowEdit(3)); // the loaders keep the edit flags
    }
    EXPECT_EQ(cs->GetArrayColorName(10), "clDefault");
}

TEST_F(ColSelTest, EntriesOutsideTheListedOnesAreIgnored) {
    cs->SetNumColors(0);
    cs->SetNumColors(48);
    EXPECT_EQ(cs->GetNumColors(), 20);
    cs->SetSelColor(clNavy);
    cs->SetNumColors(10);
    EXPECT_EQ(cs->GetItems()->Count(), 10);
    EXPECT_EQ(cs->GetItemIndex(), 0);
    EXPECT_EQ(cs->GetArrayColor(11), 0u);
    EXPECT_EQ(cs->GetArrayColorName(0), "");
    EXPECT_FALSE(cs->GetArrayAllowEdit(11));
    cs->SetArrayColor(11, clRed);
    cs->SetArrayAllowEdit(-1, true);
    cs->SetNumColors(47);
    EXPECT_EQ(cs->GetArrayColor(11), clLime);
    cs->SetArrayColor(47, TColor(0x123456));
    EXPECT_EQ(cs->GetItems()->GetStrings(46), "$00123456");
    cs->SetArrayColorName(47, "sea");
    EXPECT_EQ(cs->GetArrayColorName(47), "sea");
    EXPECT_EQ(cs->GetItems()->GetStrings(46), "sea");
    cs->SetAllColorEditFlags();
    EXPECT_TRUE(cs->GetArrayAllowEdit(47));
    cs->ResetAllColorEditFlags();
    EXPECT_FALSE(cs->GetArrayAllowEdit(1));
}

TEST_F(ColSelTest, ChoosingByColourMatchesRGBOrRedefinesTheChosenEntry) {
    cs->SetSelColor(TColor(0x800000)); // the RGB value of clNavy, entry 5
    EXPECT_EQ(cs->GetItemIndex(), 4);
    EXPECT_EQ(cs->GetSelColorID(), "clNavy");
    cs->LoadStandardPalette();
    cs->SetSelColor(clBtnFace); // a system colour matches the first entry of equal RGB: clSilver
    EXPECT_EQ(cs->GetSelColorID(), "clSilver");
    cs->SetSelColor(TColor(0x123456));
    EXPECT_EQ(cs->GetItemIndex(), 8);
    EXPECT_EQ(cs->GetSelColor(), TColor(0x123456));
    EXPECT_EQ(cs->GetSelColorID(), "$00123456");
    EXPECT_EQ(changes, 0); // choosing in code fires nothing
}

TEST_F(ColSelTest, KeyboardAndMouseChooseInTheList) {
    cs->SetFocus();
    Driver.PressKey(VK_DOWN); // on the closed control: the next item
    EXPECT_EQ(cs->GetSelColor(), clMaroon);
    EXPECT_EQ(changes, 1);
    Driver.PressKey(VK_F1 + 3);
    ASSERT_TRUE(cs->GetDroppedDown());
    Driver.PressKey(VK_DOWN);
    Driver.PressKey(VK_DOWN);
    Driver.PressKey(VK_RETURN);
    EXPECT_FALSE(cs->GetDroppedDown());
    EXPECT_EQ(cs->GetSelColor(), clOlive);
    EXPECT_EQ(changes, 2);
    // Mouse: open on the name, click row 4 (entry 5) of the pop-up.
    Driver.Click(cs, 100, Mid());
    ASSERT_TRUE(cs->GetDroppedDown());
    const int ih = cs->GetItemHeight();
    Driver.Click(cs->GetListWindow(), 100, 1 + 4 * ih + ih / 2);
    EXPECT_FALSE(cs->GetDroppedDown());
    EXPECT_EQ(cs->GetSelColor(), clNavy);
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(HeadlessDialogs()->GetRequests().empty());
}

TEST_F(ColSelTest, ItemsDrawASwatchAndTheNameInEachState) {
    cs->SetArrayAllowEdit(16, true);
    cs->SetSelColor(clWhite);
    auto* other = new TEdit(form.get()); // holds the focus until the selected state is drawn
    other->SetParent(form.get());
    other->SetBounds(0, 100, 100, 21);
    other->SetFocus();
    cs->Repaint();
    const int y = Mid(), b = cs->GetHeight() - 3;
    // Normal: the swatch (outline black, inside the colour), the edit mark black on white, the name
    // in black on the window colour.
    EXPECT_EQ(Px(6, y), clBlack);
    EXPECT_EQ(Px(20, y), clWhite);
    EXPECT_EQ(Px(8, y), clBlack);  // edit mark, left edge
    EXPECT_EQ(Px(16, y), clWhite); // beyond the mark
    EXPECT_EQ(Px(20, b - 1), Px(40, b - 1)); // below the swatch: item background
    EXPECT_GT(TextPixels(clBlack), 10);
    // A dark swatch gets a white mark.
    cs->SetSelColor(clNavy);
    cs->SetArrayAllowEdit(5, true);
    cs->Repaint();
    EXPECT_EQ(Px(20, y), clNavy);
    EXPECT_EQ(Px(8, y), clWhite);
    // Selected (the focused closed control): highlight behind the name, the name in highlight text.
    cs->SetFocus();
    cs->Repaint();
    EXPECT_EQ(Px(20, y), clNavy);
    EXPECT_EQ(Px(170, y), ColorToRGB(clHighlight));
    EXPECT_GT(TextPixels(ColorToRGB(clHighlightText)), 10);
    // Disabled: a grey swatch with a dark grey outline, no mark, grey name on grey.
    cs->SetEnabled(false);
    cs->Repaint();
    EXPECT_EQ(Px(6, y), TColor(0x808080));
    EXPECT_EQ(Px(20, y), TColor(0xC0C0C0));
    EXPECT_EQ(Px(8, y), TColor(0xC0C0C0));
    EXPECT_EQ(Px(170, y), TColor(0xC0C0C0));
    EXPECT_GT(TextPixels(0x808080), 10);
    // No swatch at width 0; a swatch without mark at 11.
    cs->SetEnabled(true);
    cs->SetColorBarWidth(11);
    cs->Repaint();
    EXPECT_EQ(Px(10, y), clNavy);
    EXPECT_EQ(Px(8, y), clNavy);
    cs->SetColorBarWidth(0);
    cs->Repaint();
    EXPECT_NE(Px(10, y), clNavy);
}

TEST_F(ColSelTest, ClickingAnEditableSwatchRedefinesItsColour) {
    cs->SetSelColor(clTeal);
    cs->SetArrayAllowEdit(7, true);
    // OK: the entry takes the colour and its name, OnChange tells, then the list opens.
    TDialogAnswer ok;
    ok.Color = 0x336699;
    HeadlessDialogs()->PushColorAnswer(ok);
    Driver.MouseMove(cs, 10, Mid());
    EXPECT_TRUE(cs->GetMouseOverColorBar());
    Driver.Click(cs, 10, Mid());
    ASSERT_EQ(HeadlessDialogs()->GetRequests().size(), 1u);
    EXPECT_EQ(HeadlessDialogs()->GetRequests()[0].Kind, dkColor);
    EXPECT_EQ(HeadlessDialogs()->GetRequests()[0].Color, clTeal);
    EXPECT_EQ(cs->GetSelColor(), TColor(0x336699));
    EXPECT_EQ(cs->GetSelColorID(), "$00336699");
    EXPECT_EQ(cs->GetItems()->GetStrings(6), "$00336699");
    EXPECT_EQ(cs->GetItemIndex(), 6);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(cs->GetDroppedDown());
    Driver.PressKey(VK_ESCAPE);
    // Cancel: nothing changes.
    TDialogAnswer cancel;
    cancel.Ok = false;
    cancel.Color = clRed;
    HeadlessDialogs()->PushColorAnswer(cancel);
    Driver.Click(cs, 10, Mid());
    EXPECT_EQ(HeadlessDialogs()->GetRequests().size(), 2u);
    EXPECT_EQ(cs->GetSelColor(), TColor(0x336699));
    EXPECT_EQ(changes, 1);
    Driver.PressKey(VK_ESCAPE);
    // On the name, or on an entry that may not be edited, the list just opens.
    Driver.MouseMove(cs, 100, Mid());
    Driver.Click(cs, 100, Mid());
    Driver.PressKey(VK_ESCAPE);
    cs->SetArrayAllowEdit(7, false);
    Driver.MouseMove(cs, 10, Mid());
    Driver.Click(cs, 10, Mid());
    EXPECT_EQ(HeadlessDialogs()->GetRequests().size(), 2u);
    EXPECT_TRUE(cs->GetDroppedDown());
}
