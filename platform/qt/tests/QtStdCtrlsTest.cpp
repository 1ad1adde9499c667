// The text controls in a real window with real X input: typing (code page 1252 characters beyond
// ASCII included), pasting what another X client put on the clipboard, a combo box's list in a real
// pop-up window, picked with the mouse and closed by a click outside, and a date picker's calendar
// pop-up in which a day is clicked.
#include "QtTestSupport.h"

#include <qyx/platform/ComCtrls.h>
#include <qyx/platform/ComboBox.h>
#include <qyx/platform/DateTime.h>
#include <qyx/platform/Edit.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdlib>
#include <memory>

using namespace qyx;
using namespace qyxtest;

namespace {

bool HaveProgram(const char* Name) {
    return std::system((std::string("command -v ") + Name + " >/dev/null 2>&1").c_str()) == 0;
}

class QtStdCtrlsTest : public TFormTest {
protected:
    void AddControls() override {
        Form->SetCaption("Text controls");
        Form->SetBounds(60, 60, 320, 200);
        Edit = new TEdit(Form.get());
        Edit->SetParent(Form.get());
        Edit->SetBounds(10, 10, 200, 21);
        Combo = new TComboBox(Form.get());
        Combo->SetParent(Form.get());
        Combo->SetStyle(csDropDownList);
        Combo->SetBounds(10, 50, 150, 21);
        for (const char* s : {"10 Hz", "100 Hz", "1 kHz", "10 kHz"}) Combo->GetItems()->Add(s);
    }
    TEdit* Edit = nullptr;
    TComboBox* Combo = nullptr;
};

} // namespace

TEST_F(QtStdCtrlsTest, TypingIncludingAccentsAndPastingFromAnotherClient) {
    const std::string wid = WindowId(Window);
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + wid + " 30 20 click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Edit->Focused(); }));
    ASSERT_TRUE(XDoTool("type --delay 40 'ab '"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Edit->GetText().size() >= 3; })) << Edit->GetText();
    // The test server's keymap has no keys for these characters (and Qt does not pick up keys that
    // xdotool maps on the fly), so they arrive as the key events Qt makes for such keys.
    for (const char* u : {"\xc3\xa9", "\xc2\xb0"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(u));
        QApplication::sendEvent(Window, &press);
    }
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Edit->GetText().size() >= 5; })) << Edit->GetText();
    EXPECT_EQ(Edit->GetText(), "ab \xe9\xb0");
    ASSERT_TRUE(XDoTool("key --delay 40 BackSpace"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Edit->GetText() == "ab \xe9"; }));

    if (!HaveProgram("xclip")) GTEST_SKIP() << "xclip is not installed";
    ASSERT_EQ(std::system("printf 'from xclip \\303\\251' | xclip -selection clipboard &"), 0);
    // Wait until xclip owns the clipboard, then paste with Ctrl+V.
    ASSERT_TRUE(RunLayerLoopUntil([] { return std::system("xclip -selection clipboard -o >/dev/null 2>&1") == 0; }));
    ASSERT_TRUE(XDoTool("key --delay 40 ctrl+a ctrl+v"));
    EXPECT_TRUE(RunLayerLoopUntil([&] { return Edit->GetText() == "from xclip \xe9"; })) << Edit->GetText();
}

TEST_F(QtStdCtrlsTest, ComboListIsARealPopupPickedWithTheMouse) {
    const std::string wid = WindowId(Window);
    std::vector<std::string> log;
    Combo->OnChange = [&](TObject*) { log.push_back("change " + Combo->GetText()); };
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + wid + " 50 60 click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Combo->GetDroppedDown() && PopupWindow() != nullptr; }));
    QWidget* popup = PopupWindow();
    ASSERT_TRUE(WaitExposed(popup));
    EXPECT_EQ(popup->width(), 150);
    // The list opens right below the combo box, where the window shows it.
    EXPECT_EQ(popup->geometry().topLeft(), Window->mapToGlobal(QPoint(10, 50 + 21)));
    // Row 2 ("1 kHz") of the list.
    const int y = 1 + 2 * Combo->GetItemHeight() + Combo->GetItemHeight() / 2;
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + WindowId(popup) + " 40 " + std::to_string(y) + " click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return !Combo->GetDroppedDown(); }));
    EXPECT_EQ(Combo->GetItemIndex(), 2);
    EXPECT_EQ(log, std::vector<std::string>{"change 1 kHz"});
    EXPECT_TRUE(RunLayerLoopUntil([] { return PopupWindow() == nullptr; }));

    // Opened by the keyboard, closed by a click outside it, nothing chosen.
    ASSERT_TRUE(XDoTool("key --delay 40 F4"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return Combo->GetDroppedDown() && PopupWindow() != nullptr; }));
    ASSERT_TRUE(WaitExposed(PopupWindow()));
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + wid + " 290 150 click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return !Combo->GetDroppedDown(); }));
    EXPECT_EQ(Combo->GetItemIndex(), 2);
    // Keys still reach the combo afterwards: Down chooses the next item.
    ASSERT_TRUE(XDoTool("key --delay 40 Down"));
    EXPECT_TRUE(RunLayerLoopUntil([&] { return Combo->GetItemIndex() == 3; }));
}

TEST_F(QtStdCtrlsTest, DatePickerCalendarIsARealPopupWhereAClickChoosesADay) {
    auto* picker = new TDateTimePicker(Form.get());
    picker->SetParent(Form.get());
    picker->SetBounds(10, 90, 150, 21);
    picker->SetFormat("dd.mm.yyyy");
    picker->SetDateTime(EncodeDateTime(2025, 3, 15, 6, 30, 0, 0));
    int changes = 0;
    picker->OnChange = [&](TObject*) { ++changes; };
    Application()->ProcessMessages();
    const std::string wid = WindowId(Window);
    // The drop-down button at the picker's right end.
    const TRect b = picker->ButtonRect();
    const int bx = 10 + (b.Left + b.Right) / 2, by = 90 + (b.Top + b.Bottom) / 2;
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + wid + " " + std::to_string(bx) + " " + std::to_string(by) +
                        " click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return picker->GetDroppedDown() && PopupWindow() != nullptr; }));
    QWidget* popup = PopupWindow();
    ASSERT_TRUE(WaitExposed(popup));
    EXPECT_EQ(popup->width(), picker->GetCalendarWindow()->GetWidth());
    // 27 March 2025 in the calendar (one pixel inside the window's border).
    const TRect day = picker->GetCalendar()->DayRect(EncodeDate(2025, 3, 27));
    ASSERT_FALSE(day.IsEmpty());
    const int x = 1 + (day.Left + day.Right) / 2, y = 1 + (day.Top + day.Bottom) / 2;
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + WindowId(popup) + " " + std::to_string(x) + " " +
                        std::to_string(y) + " click 1"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return !picker->GetDroppedDown(); }));
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", picker->GetDateTime()), "2025-03-27 06:30");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(RunLayerLoopUntil([] { return PopupWindow() == nullptr; }));
    // The keyboard still reaches the picker: Up steps its selected field (the day).
    ASSERT_TRUE(XDoTool("key --delay 40 Up"));
    EXPECT_TRUE(RunLayerLoopUntil([&] { return picker->GetDate() == EncodeDate(2025, 3, 28); }));
}
