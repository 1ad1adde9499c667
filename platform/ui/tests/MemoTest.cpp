// The memo: lines as a string list, two-dimensional caret, line breaks in selections and the
// clipboard, Enter/Escape/Tab by WantReturns and WantTabs, vertical scrolling and scroll bars.
#include "UiTestSupport.h"

#include <qyx/platform/Clipboard.h>
#include <qyx/platform/Memo.h>

using namespace qyx;
using namespace qyx::test;

namespace {

// Fixture: a focused 200 x 100 memo on a shown form. OnChange counts into changes, which is reset
// after setup so each test counts only its own edits.
class MemoTest : public UiTest {
protected:
    void SetUp() override {
        form = ShownForm(300, 200);
        memo = new TMemo(form.get());
        memo->SetParent(form.get());
        memo->SetBounds(10, 10, 200, 100);
        memo->OnChange = [this](TObject*) { ++changes; };
        memo->SetFocus();
        changes = 0;
    }
    TPoint Caret() const { return memo->GetCaretPos(); }
    std::unique_ptr<TForm> form;
    TMemo* memo = nullptr;
    int changes = 0;
};

TEST_F(MemoTest, LinesAndTextAreTheSameContent) {
    EXPECT_EQ(memo->GetLines()->Count(), 0);
    memo->GetLines()->Add("one");
    memo->GetLines()->Add("two");
    // Each Add fires OnChange once, and the text then ends with a break after the last line.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(memo->GetText(), "one\r\ntwo\r\n");
    EXPECT_EQ(memo->GetLines()->Count(), 2);
    // Inside BeginUpdate/EndUpdate the three edits raise a single OnChange, taking the count from
    // 2 to 3.
    memo->GetLines()->BeginUpdate();
    memo->GetLines()->Insert(0, "zero");
    memo->GetLines()->SetStrings(2, "TWO");
    memo->GetLines()->Delete(1);
    memo->GetLines()->EndUpdate();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(memo->GetText(), "zero\r\nTWO\r\n");
    // LF, CR and CR LF all split lines, and GetText writes every break as CR LF. No trailing break
    // is added when the text had none.
    memo->SetText("a\nb\rc\r\nd");
    EXPECT_EQ(memo->GetLines()->Count(), 4);
    EXPECT_EQ(memo->GetLines()->GetStrings(3), "d");
    EXPECT_EQ(memo->GetText(), "a\r\nb\r\nc\r\nd");
    // Index 4 is past the last of the four lines, so the list throws.
    EXPECT_THROW(memo->GetLines()->GetStrings(4), EListError);
    // Text typed is read back as typed, with the lines it made.
    memo->Clear();
    Driver.TypeText("ab");
    Driver.PressKey(VK_RETURN);
    Driver.TypeText("cd");
    EXPECT_EQ(memo->GetText(), "ab\r\ncd");
    EXPECT_EQ(memo->GetLines()->Count(), 2);
    EXPECT_EQ(static_cast<TControl*>(memo)->GetText(), "ab\r\ncd");
}

TEST_F(MemoTest, CaretMovesInTwoDimensionsAndOffsetsCountLineBreaksTwice) {
    memo->SetText("abc\r\nde\r\nfghij");
    memo->SetCaretPos({3, 0});
    Driver.PressKey(VK_DOWN);
    EXPECT_EQ(Caret(), (TPoint{2, 1})); // the shorter line clamps the column
    Driver.PressKey(VK_DOWN);
    EXPECT_EQ(Caret(), (TPoint{2, 2}));
    // SelStart counts each CR LF as two characters: 3 + 2 for "abc" and its break, 2 + 2 for "de"
    // and its break, plus column 2, giving 11.
    EXPECT_EQ(memo->GetSelStart(), 3 + 2 + 2 + 2 + 2);
    // Ctrl+Shift+Home selects back to offset 0, so all 11 characters, including both breaks, are
    // selected.
    Driver.PressKey(VK_HOME, {ssCtrl, ssShift});
    EXPECT_EQ(memo->GetSelLength(), 11);
    EXPECT_EQ(memo->GetSelText(), "abc\r\nde\r\nfg");
    Driver.PressKey(VK_END, {ssCtrl});
    EXPECT_EQ(Caret(), (TPoint{5, 2}));
    Driver.PressKey(VK_RIGHT); // stays at the end
    EXPECT_EQ(Caret(), (TPoint{5, 2}));
    memo->SetCaretPos({0, 1});
    // Left from column 0 moves to the end of the line above.
    Driver.PressKey(VK_LEFT);
    EXPECT_EQ(Caret(), (TPoint{3, 0}));
    // Backspace at a line start and Delete at a line end join lines.
    memo->SetCaretPos({0, 1});
    Driver.PressKey(VK_BACK);
    EXPECT_EQ(memo->GetText(), "abcde\r\nfghij");
    Driver.PressKey(VK_END);
    Driver.PressKey(VK_DELETE);
    EXPECT_EQ(memo->GetText(), "abcdefghij");
    // An offset inside a line break lands after it.
    memo->SetText("ab\r\ncd");
    // Offset 3 falls between the CR and the LF of the first break.
    memo->SetSelStart(3);
    EXPECT_EQ(Caret(), (TPoint{0, 1}));
}

TEST_F(MemoTest, MultiLineClipboardUndoAndMaxLength) {
    memo->SetText("start end");
    memo->SetSelStart(6);
    // The pasted text ends with a break, so the caret lands at column 0 of the line that now holds
    // "end".
    Clipboard()->SetAsText("x\ny\r\n");
    Driver.PressKey('V', {ssCtrl});
    EXPECT_EQ(memo->GetText(), "start x\r\ny\r\nend");
    EXPECT_EQ(Caret(), (TPoint{0, 2}));
    // A single Ctrl+Z undoes the whole multi-line paste.
    Driver.PressKey('Z', {ssCtrl});
    EXPECT_EQ(memo->GetText(), "start end");
    memo->SelectAll();
    Driver.PressKey('C', {ssCtrl});
    EXPECT_EQ(Clipboard()->GetAsText(), "start end");

    memo->SetText("");
    memo->SetMaxLength(5);
    Driver.TypeText("ab");
    // MaxLength counts characters as GetText does, so the break uses two of the five and only "c"
    // of "cde" fits: 2 + 2 + 1 = 5.
    Driver.PressKey(VK_RETURN); // two characters
    Driver.TypeText("cde");
    EXPECT_EQ(memo->GetText(), "ab\r\nc");
}

TEST_F(MemoTest, EnterEscapeAndTabFollowWantReturnsAndWantTabs) {
    std::vector<int> pressed;
    memo->OnKeyPress = [&](TObject*, char& Key) {
        pressed.push_back(static_cast<uint8_t>(Key));
        // Escape still reaches OnKeyPress and is cleared there, so it leaves the text alone.
        if (Key == 27) Key = 0;
    };
    auto* other = new TPad(form.get());
    other->SetParent(form.get());
    other->SetBounds(220, 10, 40, 30);
    Driver.TypeText("a");
    Driver.PressKey(VK_RETURN);
    Driver.PressKey(VK_ESCAPE);
    EXPECT_EQ(pressed, (std::vector<int>{'a', 13, 27}));
    EXPECT_EQ(memo->GetText(), "a\r\n");

    // An editor that closes on Enter swallows it: no line is added.
    memo->OnKeyPress = [&](TObject*, char& Key) {
        if (Key == 13) Key = 0;
    };
    Driver.PressKey(VK_RETURN);
    EXPECT_EQ(memo->GetText(), "a\r\n");

    memo->OnKeyPress = nullptr;
    // With WantTabs on, Tab inserts a tab character and focus stays in the memo; once it is off,
    // Tab moves focus to the other control.
    memo->SetWantTabs(true);
    Driver.PressKey(VK_TAB);
    EXPECT_EQ(memo->GetText(), "a\r\n\t");
    EXPECT_TRUE(memo->Focused());
    // With WantReturns off, Enter adds no line.
    memo->SetWantReturns(false);
    Driver.PressKey(VK_RETURN);
    EXPECT_EQ(memo->GetText(), "a\r\n\t");
    memo->SetWantTabs(false);
    Driver.PressKey(VK_TAB);
    EXPECT_TRUE(other->Focused());
}

TEST_F(MemoTest, ScrollsVerticallyByKeysBarsAndWheel) {
    memo->SetScrollBars(ssVertical);
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
    memo->SetText(text);
    EXPECT_EQ(memo->GetTopLine(), 0);
    Driver.PressKey(VK_END, {ssCtrl});
    EXPECT_GT(memo->GetTopLine(), 90);
    const TRect caret = memo->GetCaretRect();
    EXPECT_FALSE(caret.IsEmpty());
    Driver.PressKey(VK_HOME, {ssCtrl});
    EXPECT_EQ(memo->GetTopLine(), 0);
    // Down arrow of the bar: one line; the track below the thumb: one page; the wheel: three lines.
    Driver.Click(memo, 200 - 4 - 8, 100 - 4 - 4);
    EXPECT_EQ(memo->GetTopLine(), 1);
    Driver.Click(memo, 200 - 4 - 8, 70);
    const int page = memo->GetTopLine() - 1;
    EXPECT_GT(page, 3);
    Driver.MouseWheel(memo, 50, 50, -120);
    // A wheel delta of -120 is one notch down, which scrolls three lines.
    EXPECT_EQ(memo->GetTopLine(), 1 + page + 3);
    // Dragging the thumb to the bottom shows the last lines.
    Driver.ProcessMessages();
    int thumbY = -1;
    // Scans down the bar for the thumb's raised edge in the highlight colour.
    for (int y = 20; y < 80 && thumbY < 0; ++y)
        if (Driver.Pixel(memo, 200 - 4 - 8, y) == ColorToRGB(clBtnHighlight)) thumbY = y; // its raised edge
    ASSERT_GE(thumbY, 0);
    Driver.MouseDown(memo, 200 - 4 - 8, thumbY + 2);
    Driver.MouseMove(memo, 200 - 4 - 8, 500, {ssLeft});
    Driver.MouseUp(memo, 200 - 4 - 8, 500);
    // Dragging past the bottom should bring the top line within 6 of the end of the 100 lines.
    EXPECT_GE(memo->GetTopLine() + 6, 100);
}

TEST_F(MemoTest, ColoursOfAnEditorOverlay) {
    // The background is a raw RGB value, checked against the same value at a pixel far from the
    // text.
    memo->SetColor(static_cast<TColor>(0x808000));
    memo->GetFont()->SetColor(clWhite);
    memo->SetText("MMMM");
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.Pixel(memo, 150, 50), 0x808000);
    bool white = false;
    // Looks in the area where the first line is drawn for any white text pixel.
    for (int x = 3; x < 30; ++x)
        for (int y = 3; y < 15; ++y) white = white || Driver.Pixel(memo, x, y) == 0xFFFFFF;
    EXPECT_TRUE(white);
}

} // namespace
