// TButton and TSpeedButton: pressing and clicking by mouse and Space, the default frame and focus
// rectangle, speed-button groups, glyph strips and the flat look.
#include "StdTestSupport.h"

#include <qyx/platform/Buttons.h>
#include <qyx/platform/ExtCtrls.h>

using namespace qyx;
using namespace qyx::test;

namespace {

class ButtonsTest : public UiTest {
protected:
    void SetUp() override {
        form = ShownForm(300, 200);
        form->SetColor(clBtnFace);
    }
    TButton* AddButton(int X, const std::string& Caption) {
        auto* b = new TButton(form.get());
        b->SetParent(form.get());
        b->SetBounds(X, 10, 81, 29);
        b->SetCaption(Caption);
        b->OnClick = [this, Caption](TObject*) { clicks.push_back(Caption); };
        return b;
    }
    TSpeedButton* AddSpeed(TWinControl* Parent, int X, int Group) {
        auto* b = new TSpeedButton(form.get());
        b->SetParent(Parent);
        b->SetBounds(X, 3, 26, 26);
        b->SetGroupIndex(Group);
        b->OnClick = [this, b](TObject*) { clicks.push_back(std::to_string(b->GetLeft())); };
        return b;
    }
    std::unique_ptr<TForm> form;
    std::vector<std::string> clicks;
};

/// A 40 x 20 strip: image 0 a red 10 x 10 square, image 1 a blue one, on an olive (transparent) ground.
void MakeStrip(TBitmap& Strip) {
    Strip.SetSize(40, 20);
    TCanvas* c = Strip.GetCanvas();
    c->GetBrush()->SetColor(clOlive);
    c->FillRect({0, 0, 40, 20});
    c->GetBrush()->SetColor(clRed);
    c->FillRect({5, 5, 15, 15});
    c->GetBrush()->SetColor(clBlue);
    c->FillRect({25, 5, 35, 15});
}

} // namespace

TEST_F(ButtonsTest, MousePressShowsPressedAndOnlyAReleaseOverTheButtonClicks) {
    TButton* b = AddButton(10, "OK");
    Driver.ProcessMessages();
    const TColor hi = ColorToRGB(clBtnHighlight), dark = ColorToRGB(cl3DDkShadow);
    EXPECT_EQ(Driver.Pixel(b, 0, 0), hi); // raised
    Driver.MouseDown(b, 40, 14);
    Driver.ProcessMessages();
    EXPECT_TRUE(b->Focused()); // a press takes the focus
    EXPECT_EQ(Driver.Pixel(b, 1, 1), dark); // pressed, inside the focus frame
    Driver.MouseMove(b, 200, 14);         // off the button: raised again, no click on release
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(b, 1, 1), hi);
    Driver.MouseUp(b, 200, 14);
    EXPECT_TRUE(clicks.empty());
    Driver.Click(b, 40, 14);
    EXPECT_EQ(clicks, (std::vector<std::string>{"OK"}));
    // Space: pressed while held, the click on release.
    Driver.KeyDown(VK_SPACE);
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(b, 1, 1), dark);
    EXPECT_EQ(clicks.size(), 1u);
    Driver.KeyUp(VK_SPACE);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ButtonsTest, DefaultFrameFollowsTheFocusAndTheFocusRectangleIsDotted) {
    auto* pad = new TPad(form.get());
    pad->SetParent(form.get());
    pad->SetBounds(10, 100, 40, 30);
    TButton* ok = AddButton(10, "OK");
    TButton* cancel = AddButton(100, "Cancel");
    ok->SetDefault(true);
    pad->SetFocus();
    Driver.ProcessMessages();
    const TColor black = ColorToRGB(clWindowFrame), hi = ColorToRGB(clBtnHighlight);
    EXPECT_EQ(Driver.Pixel(ok, 0, 0), black); // the default button, focus elsewhere
    EXPECT_EQ(Driver.Pixel(ok, 1, 1), hi);
    EXPECT_EQ(Driver.Pixel(cancel, 0, 0), hi);
    cancel->SetFocus();
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(ok, 0, 0), hi); // a focused button takes the frame over
    EXPECT_EQ(Driver.Pixel(cancel, 0, 0), black);
    // The focus rectangle: every other pixel of a ring 4 pixels in, inverted from the face.
    const TColor face = ColorToRGB(clBtnFace), dotted = face ^ 0xFFFFFF;
    EXPECT_EQ(Driver.Pixel(cancel, 4, 4), dotted);
    EXPECT_EQ(Driver.Pixel(cancel, 5, 4), face);
    EXPECT_EQ(Driver.Pixel(cancel, 6, 4), dotted);
    pad->SetFocus();
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(cancel, 4, 4), face);
    EXPECT_EQ(Driver.Pixel(ok, 0, 0), black);
}

TEST_F(ButtonsTest, DisabledCaptionIsEmbossedAndTheButtonCannotBeClicked) {
    TButton* b = AddButton(10, "Apply");
    b->SetEnabled(false);
    Driver.ProcessMessages();
    const TRect inner{3, 3, 78, 26};
    EXPECT_GT(CountPixels(Driver, b, inner, clBtnHighlight), 10);
    EXPECT_GT(CountPixels(Driver, b, inner, clBtnShadow), 10);
    EXPECT_EQ(CountPixels(Driver, b, inner, clBlack), 0);
    Driver.Click(b, 40, 14);
    EXPECT_TRUE(clicks.empty());
    b->SetEnabled(true);
    Driver.ProcessMessages();
    EXPECT_GT(CountPixels(Driver, b, inner, clBlack), 10);
}

TEST_F(ButtonsTest, ModalResultIsSetBeforeOnClickWhichMayTakeItBack) {
    TButton* b = AddButton(10, "OK");
    b->SetModalResult(mrOk);
    TModalResult seen = mrNone;
    b->OnClick = [&](TObject*) { seen = form->GetModalResult(); };
    b->Click();
    EXPECT_EQ(seen, mrOk);
    EXPECT_EQ(form->GetModalResult(), mrOk);
    b->OnClick = [&](TObject*) { form->SetModalResult(mrNone); };
    b->Click();
    EXPECT_EQ(form->GetModalResult(), mrNone);
}

TEST_F(ButtonsTest, SpeedButtonGroupKeepsExactlyOneDown) {
    // The tool bar of a map view: a top panel 33 high with two flat tools in group 999.
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetAlign(alTop);
    panel->SetHeight(33);
    TSpeedButton* pointer = AddSpeed(panel, 3, 999);
    TSpeedButton* zoom = AddSpeed(panel, 32, 999);
    TSpeedButton* other = AddSpeed(panel, 80, 5);
    TSpeedButton* plain = AddSpeed(panel, 120, 0);
    for (TSpeedButton* b : {pointer, zoom}) b->SetFlat(true);
    pointer->SetDown(true);
    other->SetDown(true);
    const auto downs = [&] {
        return std::vector<bool>{pointer->GetDown(), zoom->GetDown(), other->GetDown(), plain->GetDown()};
    };
    struct {
        std::function<void()> Act;
        std::vector<bool> Down;
    } steps[] = {
        {[&] { Driver.Click(zoom, 13, 13); }, {false, true, true, false}},    // zoom down, pointer up
        {[&] { Driver.Click(zoom, 13, 13); }, {false, true, true, false}},    // the down one stays down
        {[&] { zoom->SetDown(false); }, {false, true, true, false}},          // so does code's Down := false
        {[&] { Driver.Click(pointer, 13, 13); }, {true, false, true, false}}, // other groups keep theirs
        {[&] { Driver.Click(plain, 13, 13); }, {true, false, true, false}},   // group 0 never stays down
        {[&] { pointer->SetAllowAllUp(true); }, {true, false, true, false}},
        {[&] { Driver.Click(pointer, 13, 13); }, {false, false, true, false}}, // shared AllowAllUp
        {[&] { zoom->SetDown(true); }, {false, true, true, false}},
        {[&] { pointer->SetDown(true); }, {true, false, true, false}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].Act();
        EXPECT_EQ(downs(), steps[i].Down) << "step " << i;
    }
    EXPECT_TRUE(zoom->GetAllowAllUp()); // handed to the group
    EXPECT_EQ(clicks, (std::vector<std::string>{"32", "32", "3", "120", "3"}));
    // Pressed, dragged off and released: no click and no change.
    Driver.MouseDown(zoom, 13, 13);
    Driver.MouseUp(zoom, 60, 13);
    EXPECT_EQ(downs(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(clicks.size(), 5u);
}

TEST_F(ButtonsTest, SpeedButtonGlyphStatesAndFlatLook) {
    TBitmap strip;
    MakeStrip(strip);
    TSpeedButton* b = AddSpeed(form.get(), 3, 1);
    b->SetGlyph(&strip);
    b->SetNumGlyphs(2);
    Driver.ProcessMessages();
    const TColor face = ColorToRGB(clBtnFace), hi = ColorToRGB(clBtnHighlight);
    // 20 x 20 glyph centred in 26 x 26: its red square at 3 + 5 ... 3 + 15.
    EXPECT_EQ(Driver.Pixel(b, 10, 10), clRed);
    EXPECT_EQ(Driver.Pixel(b, 4, 4), face); // transparent ground
    EXPECT_EQ(Driver.Pixel(b, 0, 0), hi);   // raised
    b->SetEnabled(false);
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(b, 10, 10), clBlue); // the disabled image of the strip
    // A strip of one image: the disabled image is made from it: the red square's pixels in shadow, highlight below right of it.
    TSpeedButton* single = AddSpeed(form.get(), 40, 1);
    TBitmap one;
    one.SetSize(20, 20);
    one.GetCanvas()->GetBrush()->SetColor(clOlive);
    one.GetCanvas()->FillRect({0, 0, 20, 20});
    one.GetCanvas()->GetBrush()->SetColor(clRed);
    one.GetCanvas()->FillRect({5, 5, 15, 15});
    single->SetGlyph(&one);
    single->SetEnabled(false);
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(single, 10, 10), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Driver.Pixel(single, 18, 18), hi); // 3 + 15: one pixel below right of the square

    // Flat: nothing at rest, a sunken ring and the dithered face when down.
    single->SetEnabled(true);
    single->SetFlat(true);
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(single, 0, 0), face);
    EXPECT_EQ(Driver.Pixel(single, 25, 25), face);
    single->SetDown(true);
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(single, 0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Driver.Pixel(single, 25, 25), hi);
    EXPECT_NE(Driver.Pixel(single, 2, 1), Driver.Pixel(single, 3, 1)); // dithered
}

TEST_F(ButtonsTest, FlatSpeedButtonRaisesWhileThePointerIsOverIt) {
    TSpeedButton* a = AddSpeed(form.get(), 3, 0);
    TSpeedButton* b = AddSpeed(form.get(), 32, 0);
    for (TSpeedButton* s : {a, b}) s->SetFlat(true);
    Driver.ProcessMessages();
    const TColor face = ColorToRGB(clBtnFace), hi = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
    const auto ring = [&](TSpeedButton* s) { return std::pair{Driver.Pixel(s, 0, 0), Driver.Pixel(s, 25, 25)}; };
    EXPECT_EQ(ring(a), (std::pair{face, face}));
    // Onto a: raised; across to b: a flat again, b raised; off the window: nothing raised.
    Driver.MouseMove(a, 10, 10);
    EXPECT_TRUE(a->GetMouseInControl());
    EXPECT_EQ(ring(a), (std::pair{hi, shadow}));
    Driver.MouseMove(b, 10, 10);
    EXPECT_FALSE(a->GetMouseInControl());
    EXPECT_EQ(ring(a), (std::pair{face, face}));
    EXPECT_EQ(ring(b), (std::pair{hi, shadow}));
    Driver.MouseLeave(form.get());
    EXPECT_FALSE(b->GetMouseInControl());
    EXPECT_EQ(ring(b), (std::pair{face, face}));
    // Held and dragged off: sunken while over it, then the pointer's place decides, capture or not.
    Driver.MouseDown(a, 10, 10);
    EXPECT_EQ(ring(a), (std::pair{shadow, hi}));
    Driver.MouseMove(a, 200, 100, {ssLeft});
    EXPECT_FALSE(a->GetMouseInControl());
    EXPECT_EQ(ring(a), (std::pair{face, face}));
    Driver.MouseMove(a, 12, 12, {ssLeft});
    EXPECT_TRUE(a->GetMouseInControl());
    Driver.MouseUp(a, 12, 12);
    EXPECT_EQ(ring(a), (std::pair{hi, shadow}));
    // A button freed under the pointer leaves nothing behind.
    delete a;
    Driver.MouseMove(b, 5, 5);
    EXPECT_TRUE(b->GetMouseInControl());
}
