// TNumIO2 driven as a user would: keys, clipboard, mouse, focus, the blink timer, setters and pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <qyx/QYX_NumIO.h>
#include <qyx/platform/Clipboard.h>
#include <qyx/platform/Forms.h>
#include <qyx/platform/TestDriver.h>
#include <qyx/platform/Timers.h>

using namespace qyx;

namespace {

// Each test starts from a fixture that shows a borderless 300 by 100 form holding one focused
// TNumIO2 at its origin and counts that control's OnChange calls. The test then drives the control
// through the test driver's key presses, mouse events, clock and pixel reads. Tests check text,
// caret, selection, change and beep counts, and colours sampled at fixed pixels. Those pixel
// positions assume the defaults the first test checks: a control 160 by 28 whose box starts at x
// 35 and is 80 wide. The constants are the letter keys used with Ctrl and the colours of the face,
// the frame shadow and the warning background.
constexpr uint16_t KeyC = 'C', KeyV = 'V', KeyX = 'X';
constexpr TColor ButtonFace = 0xC0C0C0, Shadow = 0x808080, WarnBG = 0x88FFF0;

/// A shown form holding one focused TNumIO2 at (0, 0), counting OnChange.
class NumIO2Test : public ::testing::Test {
protected:
    // The handler is attached after the focus is given, and ProcessMessages runs last, so showing,
    // focusing and the first paint are all handled before a test reads pixels or caret state.
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 100);
        // The form is passed as owner; the fixture never deletes this raw pointer itself.
        nio = new TNumIO2(form.get());
        nio->SetParent(form.get());
        form->Show();
        nio->SetFocus();
        nio->OnChange = [this](TObject*) { ++changes; };
        Driver.ProcessMessages();
    }
    // The refused-timer test installs a hook that fails every request, so clearing it here keeps
    // later tests able to get their blink timer.
    void TearDown() override { SetTimerRequestHook(nullptr); }

    /// Types keys (virtual-key codes), each pressed and released.
    void Keys(const std::vector<uint16_t>& K, TShiftState Shift = {}) {
        // Every key in the list gets the same Shift state, so a case cannot mix shifted and plain
        // keys.
        for (uint16_t k : K) Driver.PressKey(k, Shift);
    }
    // Coordinates are relative to the control, not to the form.
    TColor Px(int X, int Y) { return Driver.Pixel(nio, X, Y); }

    TTestDriver Driver;
    std::unique_ptr<TForm> form;
    TNumIO2* nio = nullptr;
    // Tests that check counts per step reset this to 0 before their keys.
    int changes = 0;
};

} // namespace

TEST_F(NumIO2Test, DefaultsOfANewControl) {
    EXPECT_EQ(nio->GetWidth(), 160);
    EXPECT_EQ(nio->GetHeight(), 28);
    EXPECT_EQ(nio->GetLeftSpace(), 35);
    EXPECT_EQ(nio->GetTextBoxWidth(), 80);
    EXPECT_EQ(nio->GetInputFormat(), itFloat);
    EXPECT_EQ(nio->GetDecPlaceSep(), dsBoth);
    EXPECT_EQ(nio->GetFixPointDecPlaces(), 2);
    EXPECT_EQ(nio->GetFrameStyle(), fsLowered);
    EXPECT_EQ(nio->GetAlignment(), taCenter);
    EXPECT_DOUBLE_EQ(nio->GetRangeHigh(), 1.7e308);
    EXPECT_DOUBLE_EQ(nio->GetRangeLow(), -1.7e308);
    EXPECT_FALSE(nio->GetTabStop());
    EXPECT_EQ(nio->GetText(), "");
    EXPECT_TRUE(nio->GetCaretVisible());
    // An empty box 80 pixels wide at x = 35 in a lowered frame.
    nio->Repaint();
    // x 10 lies in the 35-pixel left space, left of the box, so it shows the face colour.
    EXPECT_EQ(Px(10, 14), ButtonFace);
    // The lowered frame spans x 35 to 117, two pixels beyond 35 + 80: a shadow outline, black
    // inner top and left edges, and white bottom (y 27) and right (x 117) edges.
    EXPECT_EQ(Px(35, 10), Shadow);
    EXPECT_EQ(Px(36, 10), clBlack);
    EXPECT_EQ(Px(60, 1), clBlack);
    EXPECT_EQ(Px(60, 27), clWhite);
    EXPECT_EQ(Px(117, 10), clWhite);
    // Inside the box the empty text leaves the white background; x 118 is past the frame and back
    // on the face.
    EXPECT_EQ(Px(50, 14), clWhite);
    EXPECT_EQ(Px(118, 14), ButtonFace);
}

TEST_F(NumIO2Test, TypingBuildsTheNumberAndRefusesWhatDoesNotFit) {
    nio->SetBeep(true);
    // Key 190 types the point, as the expected text "12.5" shows.
    Keys({'1', '2', 190, '5'});
    EXPECT_EQ(nio->GetText(), "12.5");
    // Each of the four accepted keys raises exactly one OnChange.
    EXPECT_EQ(changes, 4);
    EXPECT_DOUBLE_EQ(nio->GetValue(), 12.5);
    Keys({KeyX}); // no character of the box
    Keys({190});  // a second point does not fit
    EXPECT_EQ(nio->GetText(), "12.5");
    // Refused keys leave the caret where it was, after the fourth character.
    EXPECT_EQ(nio->GetCaretPos(), 4);
    EXPECT_EQ(changes, 4);
    // With Beep on, each of the two refused keys beeps once.
    EXPECT_EQ(Driver.BeepCount(), 2);
    nio->SetBeep(false);
    Keys({KeyX});
    // Turning Beep off silences refusals: the count stays at 2.
    EXPECT_EQ(Driver.BeepCount(), 2);
}

// Each case sets a format, a start text and a selection, then types keys and checks text, caret
// and change count. For example, in the fixed-point case END puts the caret at 4, LEFT moves it to
// 3, and '7' overwrites the '4', giving "3.17" with the caret at 4 and one change. In the
// selection case, "12345" with 1..4 selected loses "234", and '9' lands at 1, giving "195" with
// the caret at 2.
TEST_F(NumIO2Test, EditingKeysTable) {
    struct Case {
        const char* Name;
        TInFormat Format;
        const char* Start;
        int SelBegin, SelEnd; // applied through SetSelBegin / SetSelEnd; the caret ends at SelEnd
        std::vector<uint16_t> Keys;
        TShiftState Shift;
        const char* Text;
        int Caret;
        int Changes;
    };
    const Case cases[] = {
        {"fixed point overwrites the digit after the caret",
         itFixPoint,
         "3.14",
         0,
         0,
         {VK_END, VK_LEFT, '7'},
         {},
         "3.17",
         4,
         1},
        {"backspace at 0 does nothing", itFloat, "12", 0, 0, {VK_BACK}, {}, "12", 0, 0},
        {"backspace before the caret", itFloat, "123", 2, 2, {VK_BACK}, {}, "13", 1, 1},
        {"delete after the caret", itFloat, "123", 1, 1, {VK_DELETE}, {}, "13", 1, 1},
        {"delete at the end does nothing", itFloat, "123", 3, 3, {VK_DELETE}, {}, "123", 3, 0},
        {"deleting everything writes 0", itFloat, "12.5", 0, 4, {VK_DELETE}, {}, "0.00", 0, 1},
        {"backspace deletes the selection", itInt, "12345", 1, 3, {VK_BACK}, {}, "145", 1, 1},
        {"home, end and arrows", itFloat, "123", 1, 1, {VK_END, VK_LEFT, VK_UP, VK_RIGHT}, {}, "123", 2, 0},
        {"arrows stop at the ends",
         itFloat,
         "12",
         0,
         0,
         {VK_LEFT, VK_HOME, VK_END, VK_DOWN, VK_RIGHT},
         {},
         "12",
         2,
         0},
        {"a typed digit replaces the selection", itInt, "12345", 1, 4, {'9'}, {}, "195", 2, 1},
        {"a digit typed over everything stands alone", itFloat, "3.14", 0, 4, {'5'}, {}, "5", 1, 1},
        {"shift 4 types the hex prefix", itDynamic, "", 0, 0, {'4', '1', 'F'}, {ssShift}, "$1F", 3, 3},
        {"shift 5 types the binary prefix", itDynamic, "", 0, 0, {'5'}, {ssShift}, "%", 1, 1},
        {"shift 6 types the octal prefix", itDynamic, "", 0, 0, {'6'}, {ssShift}, "&", 1, 1},
        {"an exponent can be typed", itExp, "", 0, 0, {189, '1', 'E', 189, '5'}, {}, "-1E-5", 5, 5},
        {"a letter refused in an integer", itInt, "12", 2, 2, {'A'}, {}, "12", 2, 0},
        {"hex letters", itHex, "", 0, 0, {'C', 'A', 'F', 'E'}, {}, "CAFE", 4, 4},
        {"a comma separates too", itFloat, "", 0, 0, {'1', 188, '5'}, {}, "1,5", 3, 3},
        {"keypad digits and point",
         itFloat,
         "",
         0,
         0,
         {VK_NUMPAD0 + 4, VK_DECIMAL, VK_NUMPAD0 + 2},
         {},
         "4.2",
         3,
         3},
        {"binary refuses 2", itBin, "10", 2, 2, {'2', '1'}, {}, "101", 3, 1},
    };
    // SCOPED_TRACE names the failing case in the output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The format is set before the text so the start text is checked under the case's format;
        // ASSERT_EQ stops the test if it is refused.
        nio->SetInputFormat(c.Format);
        nio->SetNioText(c.Start);
        ASSERT_EQ(nio->GetText(), c.Start);
        nio->SetSelBegin(c.SelBegin);
        nio->SetSelEnd(c.SelEnd);
        // The count is reset after the setup calls so only the typed keys are counted.
        changes = 0;
        Keys(c.Keys, c.Shift);
        EXPECT_EQ(nio->GetText(), c.Text);
        EXPECT_EQ(nio->GetCaretPos(), c.Caret);
        EXPECT_EQ(changes, c.Changes);
    }
}

// Shift and Ctrl are held with their own KeyDown and KeyUp rather than passed as a state. With
// Shift down, '4' types "$"; after its release, '7' types a plain digit.
TEST_F(NumIO2Test, ShiftAndCtrlKeysAreTrackedByTheirOwnPresses) {
    nio->SetInputFormat(itDynamic);
    nio->SetNioText("");
    Driver.KeyDown(VK_SHIFT);
    Driver.PressKey('4');
    Driver.KeyUp(VK_SHIFT);
    Driver.PressKey('7');
    EXPECT_EQ(nio->GetText(), "$7");
    // Emptying the clipboard first makes the later copy visible.
    Clipboard()->SetAsText("");
    nio->SetSelBegin(0);
    nio->SetSelEnd(2);
    // Ctrl held down the same way turns C into copy.
    Driver.KeyDown(VK_CONTROL);
    Driver.PressKey(KeyC);
    Driver.KeyUp(VK_CONTROL);
    EXPECT_EQ(Clipboard()->GetAsText(), "$7");
}

// Pasting "42" into "7" at caret 0 gives "427" and leaves the caret at 2, after the pasted text,
// with a single OnChange for the whole paste.
TEST_F(NumIO2Test, ClipboardCopyCutAndPaste) {
    nio->SetNioText("7");
    Clipboard()->SetAsText("42");
    Driver.PressKey(KeyV, {ssCtrl});
    EXPECT_EQ(nio->GetText(), "427");
    EXPECT_EQ(nio->GetCaretPos(), 2);
    EXPECT_EQ(changes, 1);

    nio->SetSelBegin(1);
    nio->SetSelEnd(3);
    // Copying positions 1..3 takes "27" and leaves the text alone.
    Driver.PressKey(KeyC, {ssCtrl});
    EXPECT_EQ(Clipboard()->GetAsText(), "27");
    EXPECT_EQ(nio->GetText(), "427");

    nio->SetSelBegin(0);
    nio->SetSelEnd(1);
    // Cutting position 0..1 removes "4", which is the second change.
    Driver.PressKey(KeyX, {ssCtrl});
    EXPECT_EQ(Clipboard()->GetAsText(), "4");
    EXPECT_EQ(nio->GetText(), "27");
    EXPECT_EQ(changes, 2);

    // Pasted text that does not fit is taken back; nothing selected copies nothing.
    nio->SetBeep(true);
    // "abc" cannot be part of a number, so the paste is refused with a beep.
    Clipboard()->SetAsText("abc");
    Driver.PressKey(KeyV, {ssCtrl});
    EXPECT_EQ(nio->GetText(), "27");
    EXPECT_EQ(Driver.BeepCount(), 1);
    // The refused paste leaves nothing selected, so this copy does not overwrite "abc".
    Driver.PressKey(KeyC, {ssCtrl});
    EXPECT_EQ(Clipboard()->GetAsText(), "abc");
    Clipboard()->Clear();
    // With an empty clipboard, exactly one of these two presses beeps, and neither changes the
    // text.
    Driver.PressKey(KeyV, {ssCtrl});
    Driver.PressKey('Z', {ssCtrl});
    EXPECT_EQ(nio->GetText(), "27");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Driver.BeepCount(), 2);
}

// Read-only hides the caret at once and lets copy through while typing, BACKSPACE, DELETE, paste
// and cut change nothing.
TEST_F(NumIO2Test, ReadOnlyOnlyCopies) {
    nio->SetNioText("123");
    nio->SetReadOnly(true);
    EXPECT_FALSE(nio->GetCaretVisible());
    nio->SetSelBegin(0);
    nio->SetSelEnd(2);
    Driver.PressKey(KeyC, {ssCtrl});
    EXPECT_EQ(Clipboard()->GetAsText(), "12");
    Clipboard()->SetAsText("9");
    Keys({'5', VK_BACK, VK_DELETE, VK_HOME});
    Driver.PressKey(KeyV, {ssCtrl});
    Driver.PressKey(KeyX, {ssCtrl});
    EXPECT_EQ(nio->GetText(), "123");
    EXPECT_EQ(changes, 0);
    // No blinking while read-only.
    Driver.AdvanceTime(2000);
    EXPECT_FALSE(nio->GetCaretVisible());
}

// The caret blinks with a 500 ms period: visible at first, hidden after 500 ms, shown again after
// 1000 ms.
TEST_F(NumIO2Test, CaretBlinksWhileFocusedAndStopsWithoutFocus) {
    nio->Repaint();
    // 35 + 80 / 2 + 1 = 76.
    const int caretX = 35 + 41; // empty centred text: the caret sits at LeftSpace + TextBoxWidth / 2 + 1
    EXPECT_EQ(Px(caretX, 14), clBlack);
    Driver.AdvanceTime(500);
    EXPECT_FALSE(nio->GetCaretVisible());
    EXPECT_EQ(Px(caretX, 14), clWhite);
    Driver.AdvanceTime(500);
    EXPECT_TRUE(nio->GetCaretVisible());
    EXPECT_EQ(Px(caretX, 14), clBlack);

    // Without the focus the next tick hides the caret and stops the timer.
    auto* other = new TNumIO2(form.get());
    other->SetParent(form.get());
    other->SetTop(40);
    other->SetFocus();
    // The first tick after losing the focus hides the caret, and the 5000 ms that follow show it
    // stays hidden.
    Driver.AdvanceTime(500);
    EXPECT_FALSE(nio->GetCaretVisible());
    Driver.AdvanceTime(5000);
    EXPECT_FALSE(nio->GetCaretVisible());
    // A click takes the focus back and blinks again.
    Driver.Click(nio, 60, 14);
    EXPECT_TRUE(nio->Focused());
    EXPECT_TRUE(nio->GetCaretVisible());
    Driver.AdvanceTime(500);
    EXPECT_FALSE(nio->GetCaretVisible());
}

// Once the hook refuses every timer request, any step that asks for a blink timer throws
// EQYXNumIO2Error, with the component name quoted in the message.
TEST_F(NumIO2Test, RefusedTimerRaisesTheComponentError) {
    SetTimerRequestHook([](HWND, uintptr_t, uint32_t) { return false; });
    try {
        // The fixture's control was created before the hook, so only this new, unnamed control
        // fails during construction.
        TNumIO2 n(nullptr);
        FAIL() << "no error";
    } catch (const EQYXNumIO2Error& e) {
        EXPECT_STREQ(e.what(), "Component \"\": no timer available");
    }
    nio->SetName("speed");
    EXPECT_THROW(nio->UpdateTimer(), EQYXNumIO2Error);
    // Turning read-only on does not throw; turning it off asks for the timer again and does.
    nio->SetReadOnly(true);
    try {
        nio->SetReadOnly(false);
        FAIL() << "no error";
    } catch (const EQYXNumIO2Error& e) {
        EXPECT_STREQ(e.what(), "Component \"speed\": no timer available");
    }
}

// For every alignment, XCoordsToCharPos inverts CharPosToXCoords at each position 0..5. x 0 maps
// to 0 and x 1000 is limited to 5, the text length.
TEST_F(NumIO2Test, MousePlacesTheCaretAndDragsASelection) {
    nio->SetNioText("12345");
    for (TAlignment a : {taRightJustify, taCenter, taLeftJustify}) {
        nio->SetAlignment(a);
        EXPECT_EQ(nio->XCoordsToCharPos(0), 0);
        for (int i = 0; i <= 5; ++i) {
            SCOPED_TRACE(std::to_string(a) + " position " + std::to_string(i));
            EXPECT_EQ(nio->XCoordsToCharPos(nio->CharPosToXCoords(i)), i);
        }
        EXPECT_EQ(nio->XCoordsToCharPos(1000), 5);
    }
    // Pressing at position 1 and dragging to 4 selects 1..4, and the caret follows the mouse to 4.
    Driver.MouseDown(nio, nio->CharPosToXCoords(1), 14);
    EXPECT_EQ(nio->GetCaretPos(), 1);
    Driver.MouseMove(nio, nio->CharPosToXCoords(4), 14);
    Driver.MouseUp(nio, nio->CharPosToXCoords(4), 14);
    EXPECT_EQ(nio->GetSelBegin(), 1);
    EXPECT_EQ(nio->GetSelEnd(), 4);
    EXPECT_EQ(nio->GetCaretPos(), 4);
    // Dragging left of the start moves the selection begin.
    Driver.MouseDown(nio, nio->CharPosToXCoords(3), 14);
    Driver.MouseMove(nio, nio->CharPosToXCoords(0), 14);
    Driver.MouseUp(nio, nio->CharPosToXCoords(0), 14);
    EXPECT_EQ(nio->GetSelBegin(), 0);
    EXPECT_EQ(nio->GetSelEnd(), 3);
    // Typing replaces the selected "123" of "12345", leaving "945".
    Keys({'9'});
    EXPECT_EQ(nio->GetText(), "945");

    nio->SetNioText("");
    // With no text, every x, even outside the control, maps to position 0.
    for (int x : {-50, 0, 75, 500}) EXPECT_EQ(nio->XCoordsToCharPos(x), 0);
}

TEST_F(NumIO2Test, SettersConvertTheText) {
    // With the default float format and 2 places, 255 reads "255.00".
    nio->SetValue(255);
    EXPECT_EQ(nio->GetText(), "255.00");
    // Changing the format rewrites the current value: hex uses eight digits, so 255 becomes
    // "000000FF".
    nio->SetInputFormat(itHex);
    EXPECT_EQ(nio->GetText(), "000000FF");
    // -1 is written as its 32-bit pattern and read back as -1, and binary writes the same pattern
    // as 32 ones.
    nio->SetValue(-1);
    EXPECT_EQ(nio->GetText(), "FFFFFFFF");
    EXPECT_DOUBLE_EQ(nio->GetValue(), -1);
    nio->SetInputFormat(itBin);
    EXPECT_EQ(nio->GetText(), std::string(32, '1'));
    nio->SetInputFormat(itDynamic);
    EXPECT_EQ(nio->GetText(), "-1");

    nio->SetInputFormat(itFloat);
    // Text that is not valid for the format is ignored, so the previous "-1.00" stays.
    nio->SetNioText("abc"); // does not fit: ignored
    EXPECT_EQ(nio->GetText(), "-1.00");
    nio->SetNioText("2.5");
    // Setting the text puts the caret at 0.
    EXPECT_EQ(nio->GetCaretPos(), 0);
    // 0 places leaves the count at 2, and 40 is limited to 15, with the text rewritten to 15
    // decimals.
    nio->SetDecP(0);
    EXPECT_EQ(nio->GetFixPointDecPlaces(), 2);
    nio->SetDecP(40);
    EXPECT_EQ(nio->GetFixPointDecPlaces(), 15);
    EXPECT_EQ(nio->GetText(), "2.500000000000000");
    nio->SetDecP(1);
    EXPECT_EQ(nio->GetText(), "2.5");

    // Separators follow the mode.
    nio->SetDecSep(dsComma);
    // In comma mode the text is rewritten with a comma, and only comma texts validate.
    EXPECT_EQ(nio->GetText(), "2,5");
    EXPECT_TRUE(nio->CheckValidity("2,5"));
    EXPECT_FALSE(nio->CheckValidity("2.5"));
    nio->SetValue(7.25);
    // 7.25 with one place rounds half to even, giving "7,2".
    EXPECT_EQ(nio->GetText(), "7,2"); // the mode's separator, halves to even
    nio->SetDecSep(dsDot);
    EXPECT_EQ(nio->GetText(), "7.2");
    nio->SetDecSep(dsBoth);
    EXPECT_EQ(nio->GetText(), "7.2");

    // One bound pushes the other along.
    nio->SetRangeHigh(10);
    nio->SetRangeLow(20);
    EXPECT_DOUBLE_EQ(nio->GetRangeHigh(), 20);
    nio->SetRangeHigh(-5);
    EXPECT_DOUBLE_EQ(nio->GetRangeLow(), -5);

    // A negative left space leaves 35 in place, and 500 is limited to the control width of 160.
    nio->SetLeftSpace(-5);
    EXPECT_EQ(nio->GetLeftSpace(), 35);
    nio->SetLeftSpace(500);
    EXPECT_EQ(nio->GetLeftSpace(), 160);
}

// The box background turns to the warning colour for values outside [RangeLow, RangeHigh], both
// above and below.
TEST_F(NumIO2Test, WarningColoursOutsideTheRange) {
    // The right-justified text keeps x 45 on background for these short values.
    nio->SetReadOnly(true); // no caret among the pixels counted
    nio->SetRangeLow(0);
    nio->SetRangeHigh(100);
    nio->SetAlignment(taRightJustify);
    nio->SetValue(50);
    EXPECT_EQ(Px(45, 14), clWhite);
    nio->SetValue(150);
    EXPECT_EQ(Px(45, 14), WarnBG);
    int red = 0, black = 0;
    // Scanning the box interior (x 36..116, y 2..24) finds the out-of-range text drawn in red,
    // with no black pixels right of x 40.
    for (int x = 36; x < 117; ++x)
        for (int y = 2; y < 25; ++y) {
            red += Px(x, y) == clRed;
            black += Px(x, y) == clBlack && x > 40;
        }
    EXPECT_GT(red, 10);
    EXPECT_EQ(black, 0);
    nio->SetValue(-1);
    EXPECT_EQ(Px(45, 14), WarnBG);
    // Changing the warning colour repaints at once with the new colour.
    nio->SetColorWarnBG(clAqua);
    EXPECT_EQ(Px(45, 14), clAqua);
}

// Each style is checked by the outline at x 35, the top-left edge at x 36 and the bottom-right
// edges at x 117 and y 27.
TEST_F(NumIO2Test, FrameStylesAndDisabledLook) {
    const struct {
        TFrameStyle Style;
        TColor Outline, TopLeft, BottomRight;
    } cases[] = {
        {fsLowered, Shadow, clBlack, clWhite}, {fsRaised, Shadow, clWhite, clBlack},
        {fsEmbossed, clWhite, Shadow, Shadow}, {fsEngraved, Shadow, clWhite, clWhite},
        {fsSimple, Shadow, clWhite, Shadow},   {fsNone, clWhite, clWhite, clWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Style);
        nio->SetFrameStyle(c.Style);
        EXPECT_EQ(Px(35, 10), c.Outline);
        EXPECT_EQ(Px(36, 10), c.TopLeft);
        // For simple and none styles the right edge sits at x 116, so x 117 already shows the
        // face.
        if (c.Style == fsSimple || c.Style == fsNone) {
            EXPECT_EQ(Px(116, 10), c.Outline);
            EXPECT_EQ(Px(117, 10), ButtonFace);
        } else {
            EXPECT_EQ(Px(117, 10), c.BottomRight);
            EXPECT_EQ(Px(60, 27), c.BottomRight);
        }
    }
    nio->SetFrameStyle(fsLowered);
    nio->SetLeftText("speed");
    nio->SetNioText("12");
    // Disabled, the box interior turns to the face grey, and the left text "speed" in x 0..33 is
    // drawn with both white and shadow pixels.
    nio->SetEnabled(false);
    EXPECT_EQ(Px(50, 14), 0xC0C0C0);
    int white = 0, grey = 0;
    for (int x = 0; x < 34; ++x)
        for (int y = 0; y < 28; ++y) {
            white += Px(x, y) == clWhite;
            grey += Px(x, y) == Shadow;
        }
    EXPECT_GT(white, 5);
    EXPECT_GT(grey, 5);
}

// The selected range 1..3 is drawn inverted (black at y 4 inside it, white just after it) and is
// hidden when the focus moves elsewhere, unless HideSelection is turned off.
TEST_F(NumIO2Test, SelectionIsInvertedAndHiddenWithoutFocus) {
    nio->SetNioText("12345");
    nio->SetSelBegin(1);
    nio->SetSelEnd(3);
    const int x1 = nio->CharPosToXCoords(1), x2 = nio->CharPosToXCoords(3);
    EXPECT_EQ(Px(x1 + 1, 4), clBlack);
    EXPECT_EQ(Px(x2 - 2, 4), clBlack);
    EXPECT_EQ(Px(x2 + 1, 4), clWhite);
    auto* other = new TNumIO2(form.get());
    other->SetParent(form.get());
    other->SetTop(40);
    other->SetFocus();
    Driver.ProcessMessages();
    EXPECT_EQ(Px(x1 + 1, 4), clWhite);
    nio->SetHideSelection(false);
    EXPECT_EQ(Px(x1 + 1, 4), clBlack);
}

TEST_F(NumIO2Test, AssignCopiesSettingsTextAndSelection) {
    // The source has no owner and lives on the stack; it is never shown.
    TNumIO2 src(nullptr);
    src.SetInputFormat(itFixPoint);
    src.SetFixPointDecPlaces(3);
    src.SetValue(1.5);
    src.SetSelBegin(1);
    src.SetSelEnd(3);
    src.SetLeftText("p");
    src.SetRangeLow(2);
    src.SetColorWarnBG(clLime);
    src.SetReadOnly(true);
    nio->Assign(&src);
    // Assign copies format, places, text, selection, left text, range, warning colour and
    // read-only state; the text "1.500" is 1.5 written with 3 places.
    EXPECT_EQ(nio->GetText(), "1.500");
    EXPECT_EQ(nio->GetInputFormat(), itFixPoint);
    EXPECT_EQ(nio->GetFixPointDecPlaces(), 3);
    EXPECT_EQ(nio->GetSelBegin(), 1);
    EXPECT_EQ(nio->GetSelEnd(), 3);
    EXPECT_EQ(nio->GetLeftText(), "p");
    EXPECT_DOUBLE_EQ(nio->GetRangeLow(), 2);
    EXPECT_EQ(nio->GetColorWarnBG(), clLime);
    EXPECT_TRUE(nio->GetReadOnly());
    // A foreign source is refused.
    TClipboard other;
    // A source that is not a TNumIO2 makes Assign throw.
    EXPECT_ANY_THROW(nio->Assign(&other));
}

// With AutoSize on, the height follows the font: a 20-point font makes it taller than 28, and a
// smaller font makes it shorter again once a repaint has run.
TEST_F(NumIO2Test, AutoSizeFollowsTheFont) {
    nio->GetFont()->SetSize(20);
    nio->SetAutoSize(true);
    const int h = nio->GetHeight();
    EXPECT_GT(h, 28);
    nio->GetFont()->SetSize(8);
    nio->Repaint();
    EXPECT_LT(nio->GetHeight(), h);
}

// TAB moves the focus to the next tab stop without a beep, even with Beep on, and the input that
// receives it shows its caret at once and then blinks with the usual 500 ms period.
TEST_F(NumIO2Test, TabLeavesWithoutBeepAndTheNextInputBlinks) {
    auto* next = new TNumIO2(form.get());
    next->SetParent(form.get());
    next->SetTop(40);
    nio->SetTabStop(true);
    next->SetTabStop(true);
    nio->SetBeep(true);
    Driver.AdvanceTime(2000); // the second input has lost its caret: it never had the focus
    EXPECT_FALSE(next->GetCaretVisible());
    Driver.PressKey(VK_TAB);
    EXPECT_TRUE(next->Focused());
    EXPECT_EQ(Driver.BeepCount(), 0);
    EXPECT_TRUE(next->GetCaretVisible());
    Driver.AdvanceTime(500);
    EXPECT_FALSE(next->GetCaretVisible());
    Driver.AdvanceTime(500);
    EXPECT_TRUE(next->GetCaretVisible());
}
