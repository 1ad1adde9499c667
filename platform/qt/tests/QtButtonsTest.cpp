// Standard controls in a real window: a modal dialog's default and cancel buttons answer real Enter
// and Escape keys after the focused control has seen them, and real clicks reach a speed button, a
// scroll bar's arrow and a push button.
#include "QtTestSupport.h"

#include <qyx/platform/Buttons.h>
#include <qyx/platform/ScrollBar.h>
#include <qyx/platform/Timers.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <memory>

using namespace qyx;
using namespace qyxtest;

namespace {

/// The Qt window of a shown form, once the X server has exposed it.
/// A settings dialog: a field first in tab order, a flat tool button, a scroll bar, OK (default) and
/// Cancel (cancel).
struct TSettingsDialog {
    TSettingsDialog() : Form(std::make_unique<TForm>(nullptr)) {
        Form->SetBorderStyle(bsDialog);
        Form->SetCaption("Instrument settings");
        Form->SetBounds(60, 60, 300, 180);
        Field = new TProbe(Form.get());
        Field->SetBounds(10, 10, 120, 24);
        Field->SetParent(Form.get());
        Tool = new TSpeedButton(Form.get());
        Tool->SetParent(Form.get());
        Tool->SetBounds(150, 10, 26, 26);
        Tool->SetGroupIndex(1);
        Tool->SetAllowAllUp(true);
        Bar = new TScrollBar(Form.get());
        Bar->SetParent(Form.get());
        Bar->SetBounds(10, 50, 200, 17);
        Ok = Button("OK", 110, mrOk);
        Cancel = Button("Cancel", 200, mrCancel);
        Ok->SetDefault(true);
        Cancel->SetCancel(true);
    }
    TButton* Button(const char* Caption, int X, TModalResult Result) {
        auto* b = new TButton(Form.get());
        b->SetParent(Form.get());
        b->SetBounds(X, 110, 81, 29);
        b->SetCaption(Caption);
        b->SetModalResult(Result);
        return b;
    }
    /// Runs the dialog modally; Act runs once its window is on screen and focused.
    TModalResult Run(const std::function<void(const std::string& Wid)>& Act) {
        TTimer starter(nullptr);
        starter.SetInterval(50);
        starter.OnTimer = [&](TObject*) {
            QWidget* w = ExposedWindowOf(Form.get());
            if (w == nullptr) return;
            starter.SetEnabled(false);
            const std::string wid = WindowId(w);
            XDoTool("windowfocus --sync " + wid);
            Act(wid);
        };
        return Form->ShowModal();
    }
    std::unique_ptr<TForm> Form;
    TProbe* Field;
    TSpeedButton* Tool;
    TScrollBar* Bar;
    TButton* Ok;
    TButton* Cancel;
};

} // namespace

TEST(QtButtonsTest, DefaultAndCancelButtonsAnswerRealEnterAndEscape) {
    QYX_REQUIRE_DISPLAY();
    TSettingsDialog d;
    EXPECT_EQ(d.Run([](const std::string&) { XDoTool("key --delay 40 Return"); }), mrOk);
    EXPECT_EQ(d.Field->Lines("char 13").size(), 1u); // the focused field saw Enter first
    d.Form->SetActiveControl(d.Field);
    EXPECT_EQ(d.Run([](const std::string&) { XDoTool("key --delay 40 Escape"); }), mrCancel);
    EXPECT_EQ(d.Field->Lines("char 27").size(), 1u);
    // Tab moves Field -> scroll bar -> OK; Enter clicks the focused OK, not the default Cancel.
    d.Form->SetActiveControl(d.Field);
    d.Ok->SetDefault(false);
    d.Cancel->SetDefault(true);
    EXPECT_EQ(d.Run([](const std::string&) { XDoTool("key --delay 40 Tab Tab Return"); }), mrOk);
}

TEST(QtButtonsTest, RealClicksReachSpeedButtonScrollBarAndButtons) {
    QYX_REQUIRE_DISPLAY();
    TSettingsDialog d;
    std::vector<std::string> events;
    d.Tool->OnClick = [&](TObject*) { events.push_back("tool"); };
    d.Bar->OnChange = [&](TObject*) { events.push_back("bar " + std::to_string(d.Bar->GetPosition())); };
    // Client coordinates of the window are the form's client coordinates.
    const TModalResult r = d.Run([](const std::string& Wid) {
        XDoTool("mousemove --sync --window " + Wid + " 163 23 click 1"); // the tool button
        XDoTool("mousemove --sync --window " + Wid + " 201 58 click 1"); // the bar's right arrow
        XDoTool("mousemove --sync --window " + Wid + " 240 124 click 1"); // Cancel
    });
    EXPECT_EQ(r, mrCancel);
    EXPECT_EQ(events, (std::vector<std::string>{"tool", "bar 1"}));
    EXPECT_TRUE(d.Tool->GetDown());
    EXPECT_EQ(d.Bar->GetPosition(), 1);
}

TEST(QtButtonsTest, FlatSpeedButtonRaisesUnderTheRealPointer) {
    QYX_REQUIRE_DISPLAY();
    TSettingsDialog d;
    d.Tool->SetFlat(true);
    d.Form->Show();
    QWidget* w = nullptr;
    ASSERT_TRUE(RunLayerLoopUntil([&] { return (w = ExposedWindowOf(d.Form.get())) != nullptr; }));
    const std::string wid = WindowId(w);
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + wid + " 163 23"));
    EXPECT_TRUE(RunLayerLoopUntil([&] { return d.Tool->GetMouseInControl(); }));
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + wid + " 60 150"));
    EXPECT_TRUE(RunLayerLoopUntil([&] { return !d.Tool->GetMouseInControl(); }));
    // Off the window altogether (the form sits at 60, 60 on the screen).
    ASSERT_TRUE(XDoTool("mousemove --sync --window " + wid + " 163 23"));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return d.Tool->GetMouseInControl(); }));
    ASSERT_TRUE(XDoTool("mousemove --sync 5 5"));
    EXPECT_TRUE(RunLayerLoopUntil([&] { return !d.Tool->GetMouseInControl(); }));
    d.Form->Hide();
}
