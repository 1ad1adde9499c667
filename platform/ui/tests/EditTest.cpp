// The single-line edit: change notification, editing keys, caret and selection, clipboard, undo,
// limits, Enter and Escape against dialog navigation, mouse selection, scrolling and pixels.
#include "UiTestSupport.h"

#include <qyx/platform/Bevel.h>
#include <qyx/platform/Clipboard.h>
#include <qyx/platform/Edit.h>

using namespace qyx;
using namespace qyx::test;

namespace {

// Each test gets a shown 300 x 100 form holding one focused TEdit at 10,10 with size 150 x 21,
// plus a count of OnChange calls.
class EditTest : public UiTest {
protected:
    void SetUp() override {
        form = ShownForm(300, 100);
        edit = new TEdit(form.get());
        edit->SetParent(form.get());
        edit->SetBounds(10, 10, 150, 21);
        edit->OnChange = [this](TObject*) { ++changes; };
        edit->SetFocus();
        // Reset after the edit is built and focused, so each test counts only the changes it
        // causes itself.
        changes = 0;
    }
    /// Text, caret (SelStart) and selection length.
    void Expect(const std::string& Text, int SelStart, int SelLength) {
        // Text, caret and selection are checked separately so a failure names the one that
        // differs; with SelLength 0, SelStart is the caret.
        EXPECT_EQ(edit->GetText(), Text);
        EXPECT_EQ(edit->GetSelStart(), SelStart);
        EXPECT_EQ(edit->GetSelLength(), SelLength);
    }
    std::unique_ptr<TForm> form;
    TEdit* edit = nullptr;
    int changes = 0;
};

TEST_F(EditTest, AssignedTextFiresChangeOnceEvenWhenEqualTypingFiresPerChange) {
    // Each assignment fires OnChange, even when the text is unchanged ("abc" twice gives 2), and
    // assignment leaves Modified false.
    edit->SetText("abc");
    EXPECT_EQ(changes, 1);
    edit->SetText("abc");
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(edit->GetModified());
    // Assigned through the base class the edit notices it too.
    static_cast<TControl*>(edit)->SetText("xyz");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(edit->GetText(), "xyz");
    changes = 0;
    edit->SetSelStart(3);
    // Typing fires once per character: "de" appended at offset 3 gives 2 changes. Left and
    // Shift+Home only move the caret and selection, so the count stays 2.
    Driver.TypeText("de");
    Driver.PressKey(VK_LEFT);
    Driver.PressKey(VK_HOME, {ssShift});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(edit->GetText(), "xyzde");
    EXPECT_TRUE(edit->GetModified());
    // A key that changes nothing fires nothing.
    edit->SetSelStart(0);
    // Backspace at offset 0 has nothing to delete.
    Driver.PressKey(VK_BACK);
    EXPECT_EQ(changes, 2);
}

TEST_F(EditTest, EditingKeysMoveCaretAndSelection) {
    struct TCase {
        const char* Name;
        std::vector<std::pair<uint16_t, TShiftState>> Keys;
        const char* Text;
        int SelStart, SelLength;
    };
    // Shift sets for the table: S is Shift, C is Ctrl, CS is both.
    const TShiftState S{ssShift}, C{ssCtrl}, CS{ssCtrl, ssShift};
    // Every case starts from "one two three" with the caret at 13. For example, Ctrl+Shift+Left
    // twice stops at the word starts 8 and then 4, giving SelStart 4 and SelLength 9. Up, Up, Down
    // steps 13 to 12 to 11 to 12. Selecting "three" and typing X leaves the caret at 8 + 1 = 9.
    const std::vector<TCase> cases = {
        {"home", {{VK_HOME, {}}}, "one two three", 0, 0},
        {"left twice", {{VK_LEFT, {}}, {VK_LEFT, {}}}, "one two three", 11, 0},
        {"shift home", {{VK_HOME, S}}, "one two three", 0, 13},
        {"ctrl left", {{VK_LEFT, C}}, "one two three", 8, 0},
        {"ctrl shift left twice", {{VK_LEFT, CS}, {VK_LEFT, CS}}, "one two three", 4, 9},
        {"selection collapses left", {{VK_HOME, S}, {VK_LEFT, {}}}, "one two three", 0, 0},
        {"selection collapses right", {{VK_HOME, S}, {VK_RIGHT, {}}}, "one two three", 13, 0},
        {"backspace", {{VK_BACK, {}}}, "one two thre", 12, 0},
        {"delete at end", {{VK_DELETE, {}}}, "one two three", 13, 0},
        {"home delete", {{VK_HOME, {}}, {VK_DELETE, {}}}, "ne two three", 0, 0},
        {"up is left, down is right", {{VK_UP, {}}, {VK_UP, {}}, {VK_DOWN, {}}}, "one two three", 12, 0},
        {"select word and delete", {{VK_LEFT, CS}, {VK_DELETE, {}}}, "one two ", 8, 0},
        {"ctrl a", {{'A', C}}, "one two three", 0, 13},
        {"typing replaces selection", {{VK_LEFT, CS}, {'X', S}}, "one two X", 9, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.Name);
        // Text and caret are set again for each case so no case depends on the one before.
        edit->SetText("one two three");
        edit->SetSelStart(13);
        for (const auto& [k, s] : tc.Keys) Driver.PressKey(k, s);
        Expect(tc.Text, tc.SelStart, tc.SelLength);
    }
}

TEST_F(EditTest, SelectionPropertiesAreClampedOffsets) {
    edit->SetText("hello");
    // A start past the end clamps to the length, 5.
    edit->SetSelStart(99);
    Expect("hello", 5, 0);
    edit->SetSelStart(1);
    edit->SetSelLength(3);
    EXPECT_EQ(edit->GetSelText(), "ell");
    // A negative length selects leftward from SelStart: start 1 with length -1 becomes start 0
    // with length 1.
    edit->SetSelLength(-1); // to the left of SelStart
    Expect("hello", 0, 1);
    edit->SetSelStart(1);
    edit->SetSelLength(2);
    changes = 0;
    // Replaces "el" (offsets 1 to 3) with "ipp" to give "hipplo". The caret lands after the
    // inserted text, at 1 + 3 = 4, and the replacement fires exactly one change.
    edit->SetSelText("ipp");
    Expect("hipplo", 4, 0);
    EXPECT_EQ(changes, 1);
}

// Covers both key families, Ctrl+C/V/X and Ctrl+Ins, Shift+Ins, Shift+Del, against the shared
// clipboard.
TEST_F(EditTest, ClipboardRoundTripsByEveryKey) {
    edit->SetText("alpha beta");
    edit->SetSelStart(0);
    edit->SetSelLength(5);
    Driver.PressKey('C', {ssCtrl});
    EXPECT_EQ(Clipboard()->GetAsText(), "alpha");
    Driver.PressKey(VK_END);
    // Pasting "alpha" at the end, offset 10, leaves the caret at 15.
    Driver.PressKey('V', {ssCtrl});
    Expect("alpha betaalpha", 15, 0);
    // Ctrl+Shift+Left treats "betaalpha" as one word and selects offsets 6 to 15.
    Driver.PressKey(VK_LEFT, {ssCtrl, ssShift});
    Driver.PressKey(VK_DELETE, {ssShift}); // cut
    Expect("alpha ", 6, 0);
    EXPECT_EQ(Clipboard()->GetAsText(), "betaalpha");
    Driver.PressKey(VK_INSERT, {ssShift}); // paste
    Expect("alpha betaalpha", 15, 0);
    Driver.PressKey(VK_HOME, {ssShift});
    Driver.PressKey(VK_INSERT, {ssCtrl}); // copy
    EXPECT_EQ(Clipboard()->GetAsText(), "alpha betaalpha");
    Driver.PressKey('X', {ssCtrl});
    Expect("", 0, 0);
    // Pasted line breaks end a single line.
    Clipboard()->SetAsText("first\r\nsecond");
    // Only the text before the line break is inserted, so the caret ends at 5.
    Driver.PressKey('V', {ssCtrl});
    Expect("first", 5, 0);
    // A password edit gives nothing away.
    Clipboard()->SetAsText("kept");
    // With a password character set, copy and cut change nothing: the clipboard keeps "kept" and
    // the text stays.
    edit->SetPasswordChar('*');
    edit->SelectAll();
    Driver.PressKey('C', {ssCtrl});
    Driver.PressKey('X', {ssCtrl});
    EXPECT_EQ(Clipboard()->GetAsText(), "kept");
    EXPECT_EQ(edit->GetText(), "first");
}

TEST_F(EditTest, UndoTakesBackOneRunOfTypingAndRedoes) {
    edit->SetText("ab");
    edit->SetSelStart(2);
    // Typed in one run, "cde" is a single undo step, so one Ctrl+Z returns to "ab" with the caret
    // at 2, and the next Ctrl+Z redoes it.
    Driver.TypeText("cde");
    Driver.PressKey('Z', {ssCtrl});
    Expect("ab", 2, 0);
    Driver.PressKey('Z', {ssCtrl});
    EXPECT_EQ(edit->GetText(), "abcde");
    // A deletion is its own step; assigning Text forgets the step.
    Driver.PressKey(VK_BACK);
    // The backspace removed "e"; this Ctrl+Z brings it back.
    Driver.PressKey('Z', {ssCtrl});
    EXPECT_EQ(edit->GetText(), "abcde");
    edit->SetText("new");
    EXPECT_FALSE(edit->GetCanUndo());
    Driver.PressKey('Z', {ssCtrl});
    EXPECT_EQ(edit->GetText(), "new");
}

TEST_F(EditTest, LimitsCaseAndReadOnly) {
    // MaxLength limits only keyboard and clipboard input; assigning "1234567" keeps all seven
    // characters.
    edit->SetMaxLength(5);
    edit->SetText("1234567"); // code is not cut
    EXPECT_EQ(edit->GetText(), "1234567");
    edit->SetText("abc");
    edit->SetSelStart(3);
    // After "abc" only two characters fit, so "fgh" is dropped.
    Driver.TypeText("defgh");
    EXPECT_EQ(edit->GetText(), "abcde");
    Clipboard()->SetAsText("XYZ");
    edit->SetSelStart(1);
    edit->SetSelLength(1);
    // The selected "b" is replaced: 5 - 4 leaves room for one character, so only "X" of "XYZ" goes
    // in.
    Driver.PressKey('V', {ssCtrl}); // room for one character in place of "b"
    EXPECT_EQ(edit->GetText(), "aXcde");

    // With MaxLength 0 no limit applies, since the result below holds seven characters.
    edit->SetMaxLength(0);
    // Changing CharCase converts the text already there as well as typed characters, including the
    // escaped non-ASCII byte.
    edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(edit->GetText(), "AXCDE");
    edit->SetSelStart(5);
    Driver.TypeText("\xe9x"); // e acute
    EXPECT_EQ(edit->GetText(), "AXCDE\xc9X");

    // ReadOnly blocks typing, Backspace and paste and fires no OnChange, but Ctrl+C still copies.
    edit->SetReadOnly(true);
    changes = 0;
    Driver.TypeText("q");
    Driver.PressKey(VK_BACK);
    Driver.PressKey('V', {ssCtrl});
    EXPECT_EQ(edit->GetText(), "AXCDE\xc9X");
    EXPECT_EQ(changes, 0);
    edit->SelectAll();
    Driver.PressKey('C', {ssCtrl});
    EXPECT_EQ(Clipboard()->GetAsText(), "AXCDE\xc9X");
}

/// A control that takes Enter and Escape as a dialog's default and cancel buttons do.
class TDialogKeys : public TPad {
public:
    using TPad::TPad;
    // Key codes answered through CM_DIALOGKEY, in the order they arrived.
    std::vector<uint16_t> Taken;

protected:
    // Answers only Return and Escape, setting Result to 1 and skipping TPad's handling; every
    // other message goes to TPad.
    void WndProc(TMessage& M) override {
        if (M.Msg == CM_DIALOGKEY && (M.WParam == VK_RETURN || M.WParam == VK_ESCAPE)) {
            Taken.push_back(static_cast<uint16_t>(M.WParam));
            M.Result = 1;
            return;
        }
        TPad::WndProc(M);
    }
};

TEST_F(EditTest, EnterAndEscapeGoToKeyPressFirstThenToTheDialog) {
    std::vector<int> pressed;
    bool swallow = false;
    // Records each key OnKeyPress sees, zeroes Enter while swallow is set, and turns 'a' into 'b'
    // to show that the changed Key is what the edit inserts.
    edit->OnKeyPress = [&](TObject*, char& Key) {
        pressed.push_back(static_cast<uint8_t>(Key));
        if (swallow && Key == 13) Key = 0;
        if (Key == 'a') Key = 'b';
    };
    // Without a button that answers, each key is seen exactly once and inserts nothing.
    Driver.PressKey(VK_RETURN);
    Driver.PressKey(VK_ESCAPE);
    Driver.TypeText("a");
    // Enter and Escape reached OnKeyPress once each and inserted nothing; the 'a' arrived as 'b'.
    EXPECT_EQ(pressed, (std::vector<int>{13, 27, 'a'}));
    EXPECT_EQ(edit->GetText(), "b");

    auto* button = new TDialogKeys(form.get());
    button->SetParent(form.get());
    button->SetBounds(200, 10, 40, 20);
    pressed.clear();
    Driver.PressKey(VK_RETURN);
    // Once a control answers CM_DIALOGKEY, an unswallowed Enter reaches it after OnKeyPress.
    EXPECT_EQ(button->Taken, std::vector<uint16_t>{VK_RETURN});
    swallow = true;
    Driver.PressKey(VK_RETURN);
    Driver.PressKey(VK_ESCAPE);
    EXPECT_EQ(button->Taken, (std::vector<uint16_t>{VK_RETURN, VK_ESCAPE}));
    // OnKeyPress saw both Enters and the Escape, but the swallowed Enter never reached the button,
    // which is why Taken holds only one RETURN.
    EXPECT_EQ(pressed, (std::vector<int>{13, 13, 27}));
    // Tab never reaches the edit.
    Driver.PressKey(VK_TAB);
    EXPECT_FALSE(edit->Focused());
}

TEST_F(EditTest, MouseClickDragAndDoubleClickSelect) {
    edit->SetText("word1 word2 word3");
    const TRect t{3, 3, 147, 18};
    // The caret goes to the nearest boundary: find x of the boundary after "word1 " by moving.
    edit->SetSelStart(6);
    // Boundary x positions are measured from the caret rect, so the test does not depend on font
    // metrics.
    const int x6 = edit->GetCaretRect().Left;
    edit->SetSelStart(11);
    const int x11 = edit->GetCaretRect().Left;
    Driver.Click(edit, x6, 10);
    Expect("word1 word2 word3", 6, 0);
    // A press at x6 + 1 still snaps to boundary 6, so dragging to x11 selects offsets 6 to 11,
    // length 5.
    Driver.MouseDown(edit, x6 + 1, 10);
    Driver.MouseMove(edit, x11, 10, {ssLeft});
    Driver.MouseUp(edit, x11, 10);
    Expect("word1 word2 word3", 6, 5);
    Driver.Click(edit, x6 - 20, 10, mbLeft, {ssShift}); // Shift extends from the anchor
    // Shift+click left of the anchor selects back to it, so the selection ends at 6.
    EXPECT_EQ(edit->GetSelStart() + edit->GetSelLength(), 6);
    // A double click inside "word2" selects the word and its trailing space.
    Driver.DblClick(edit, x6 + 3, 10);
    EXPECT_EQ(edit->GetSelText(), "word2 ");
    (void)t;
}

TEST_F(EditTest, ClickFocusesAndAutoSelectOnlyByKeyboard) {
    auto* other = new TEdit(form.get());
    other->SetParent(form.get());
    other->SetBounds(10, 50, 100, 21);
    other->SetText("other");
    edit->SetText("some text");
    // Entering by Tab selects all five characters of "other".
    Driver.PressKey(VK_TAB); // into the other edit: all selected
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(other->GetSelLength(), 5);
    // A click at x 5 lies before the first character, so the caret goes to 0 with no selection.
    Driver.Click(edit, 5, 10); // a click puts the caret instead
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(edit->GetSelLength(), 0);
    EXPECT_EQ(edit->GetSelStart(), 0);
}

TEST_F(EditTest, PixelsFrameSelectionAndBlinkingCaret) {
    edit->SetText("MMMM");
    Driver.ProcessMessages();
    // The sunken frame: shadow outside top-left, highlight outside bottom-right.
    EXPECT_EQ(Driver.Pixel(edit, 0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Driver.Pixel(edit, 149, 20), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Driver.Pixel(edit, 1, 1), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(Driver.Pixel(edit, 100, 10), ColorToRGB(clWindow));

    edit->SetSelStart(0);
    edit->SetSelLength(2);
    Driver.ProcessMessages();
    // Pixel (4, 5) lies inside the selected "MM", so it shows the highlight background.
    EXPECT_EQ(Driver.Pixel(edit, 4, 5), ColorToRGB(clHighlight));
    // Unfocused with HideSelection the selection does not show.
    form->SetActiveControl(nullptr);
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(edit, 4, 5), ColorToRGB(clWindow));
    // Focus comes back so the caret checks below can run.
    edit->SetFocus();

    edit->SetSelStart(4);
    Driver.ProcessMessages();
    const TRect caret = edit->GetCaretRect();
    const TColor text = ColorToRGB(edit->GetFont()->GetColor());
    ASSERT_TRUE(edit->GetCaretShown());
    // At the caret rect's left, two pixels down, the caret line is drawn in the font colour.
    EXPECT_EQ(Driver.Pixel(edit, caret.Left, caret.Top + 2), text);
    // Each 530 ms step toggles the blink: hidden, then shown again.
    Driver.AdvanceTime(530);
    EXPECT_FALSE(edit->GetCaretShown());
    EXPECT_EQ(Driver.Pixel(edit, caret.Left, caret.Top + 2), ColorToRGB(clWindow));
    Driver.AdvanceTime(530);
    EXPECT_EQ(Driver.Pixel(edit, caret.Left, caret.Top + 2), text);
    // A key shows the caret at once; leaving hides it and stops the timer.
    Driver.AdvanceTime(530);
    // After another 530 ms the caret would be hidden; a key press shows it again at once.
    Driver.PressKey(VK_END);
    EXPECT_TRUE(edit->GetCaretShown());
    form->SetActiveControl(nullptr);
    // Once the edit is unfocused, no amount of time brings the caret back.
    Driver.AdvanceTime(2000);
    EXPECT_FALSE(edit->GetCaretShown());
    EXPECT_EQ(Driver.Pixel(edit, caret.Left, caret.Top + 2), ColorToRGB(clWindow));
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretInView) {
    // 503 characters cannot fit in 150 pixels; the inside rect is the area within the 2-pixel
    // frame.
    edit->SetText(std::string(500, 'x') + "END");
    const TRect inside{2, 2, 148, 19};
    Driver.PressKey(VK_END);
    // End scrolls right until the caret lies inside the frame.
    EXPECT_GT(edit->GetScrollX(), 0);
    TRect c = edit->GetCaretRect();
    EXPECT_FALSE(c.IsEmpty());
    EXPECT_TRUE(inside.Contains(c.TopLeft()));
    Driver.PressKey(VK_HOME);
    EXPECT_EQ(edit->GetScrollX(), 0);
    // Deleting at the end of scrolled text leaves no blank area while text is hidden on the left.
    Driver.PressKey(VK_END);
    // Deleting 200 characters still leaves hidden text on the left, so the view scrolls back and
    // keeps the caret near the right edge, at x 140 or more.
    for (int i = 0; i < 200; ++i) Driver.PressKey(VK_BACK);
    c = edit->GetCaretRect();
    EXPECT_GE(c.Left, 140);
    EXPECT_TRUE(inside.Contains(c.TopLeft()));
}

} // namespace
