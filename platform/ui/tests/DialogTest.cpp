// Dialogs made in code: placing, ShowModal ended by buttons, Enter, Escape and the close box, the
// key routing between the focused control and the default and cancel buttons, tab order, and
// run-time controls freed while the dialog is open.
#include "StdTestSupport.h"

#include <qyx/platform/Buttons.h>
#include <qyx/platform/Label.h>
#include <qyx/platform/Timers.h>

using namespace qyx;
using namespace qyx::test;

namespace {

/// A dialog as an application builds it at run time: a label and a field, OK (default, mrOk) and
/// Cancel (cancel, mrCancel) at the top.
struct TDialog {
    explicit TDialog(TComponent* Owner, TLog* Log) : Form(new TForm(Owner)) {
        Form->SetBorderStyle(bsDialog);
        Form->SetCaption("Editing Row 3");
        Form->SetBounds(100, 120, 400, 160);
        Label = new TLabel(Form);
        Label->SetName("runtime_Label1");
        Label->SetParent(Form);
        Label->SetAutoSize(false);
        Label->SetAlignment(taRightJustify);
        Label->SetBounds(8, 48, 60, 17);
        Label->SetCaption("Name:");
        Field = new TPad(Form, Log, "field");
        Field->SetName("runtime_Edit1");
        Field->SetParent(Form);
        Field->SetBounds(72, 45, 200, 21);
        Cancel = Button("Cancel", 300, mrCancel);
        Ok = Button("OK", 215, mrOk);
        Ok->SetDefault(true);
        Cancel->SetCancel(true);
        Field->SetTabOrder(0); // first in tab order although created before the buttons
    }
    TButton* Button(const std::string& Caption, int X, TModalResult Result) {
        auto* b = new TButton(Form);
        b->SetName("runtime_" + Caption);
        b->SetParent(Form);
        b->SetBounds(X, 4, 81, 29);
        b->SetCaption(Caption);
        b->SetModalResult(Result);
        return b;
    }
    TForm* Form;
    TLabel* Label;
    TPad* Field;
    TButton* Ok;
    TButton* Cancel;
};

class DialogTest : public UiTest {
protected:
    void SetUp() override {
        owner = std::make_unique<TForm>(nullptr);
        d = std::make_unique<TDialog>(owner.get(), &log);
    }
    std::unique_ptr<TForm> owner;
    std::unique_ptr<TDialog> d;
    TLog log;
};

} // namespace

TEST_F(DialogTest, EveryRouteEndsShowModalWithItsResult) {
    struct {
        const char* Route;
        std::function<void()> Post;
        TModalResult Result;
    } routes[] = {
        {"OK button", [&] { Driver.PostClick(d->Ok, 40, 14); }, mrOk},
        {"Cancel button", [&] { Driver.PostClick(d->Cancel, 40, 14); }, mrCancel},
        {"Enter", [&] { Driver.PostPressKey(VK_RETURN); }, mrOk},
        {"Escape", [&] { Driver.PostPressKey(VK_ESCAPE); }, mrCancel},
        {"Space on the focused Cancel", [&] {
             Driver.PostPressKey(VK_TAB); // from the field to Cancel
             Driver.PostPressKey(VK_SPACE);
         }, mrCancel},
        {"Enter on the focused Cancel", [&] {
             Driver.PostPressKey(VK_TAB);
             Driver.PostPressKey(VK_RETURN);
         }, mrCancel},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.Route);
        log.clear();
        d->Form->SetActiveControl(d->Field);
        r.Post();
        EXPECT_EQ(d->Form->ShowModal(), r.Result);
        EXPECT_FALSE(d->Form->GetVisible());
        EXPECT_EQ(d->Form->GetLeft(), 100); // stays at its screen position
        EXPECT_EQ(d->Form->GetTop(), 120);
    }
    // The close box: the window's Close while the dialog runs.
    TTimer closer(d->Form);
    closer.SetInterval(100);
    closer.OnTimer = [&](TObject*) {
        closer.SetEnabled(false);
        d->Form->Close();
    };
    EXPECT_EQ(d->Form->ShowModal(), mrCancel);
}

TEST_F(DialogTest, FocusedControlSeesEnterFirstAndMaySwallowIt) {
    // The field's OnKeyPress takes Enter for itself: the dialog stays open; Escape then cancels.
    d->Field->OnKeyPress = [](TObject*, char& Key) {
        if (Key == 13) Key = 0;
    };
    Driver.PostPressKey(VK_RETURN);
    Driver.PostPressKey(VK_ESCAPE);
    EXPECT_EQ(d->Form->ShowModal(), mrCancel);
    EXPECT_EQ(log, (TLog{"field:enter+", "field:keydown(13)", "field:char(13)", "field:keyup(13)",
                         "field:keydown(27)", "field:char(27)", "field:exit+"}));
    // A handler that closes the dialog itself on Enter, as row editors do.
    d->Field->OnKeyPress = [&](TObject*, char& Key) {
        if (Key == 13) d->Form->SetModalResult(mrOk);
    };
    Driver.PostPressKey(VK_RETURN);
    EXPECT_EQ(d->Form->ShowModal(), mrOk);
    // A control that wants every key keeps Enter and Escape from the buttons.
    d->Field->OnKeyPress = nullptr;
    d->Field->DlgCode = DLGC_WANTALLKEYS;
    Driver.PostPressKey(VK_RETURN);
    Driver.PostPressKey(VK_ESCAPE);
    Driver.PostClick(d->Ok, 5, 5);
    log.clear();
    EXPECT_EQ(d->Form->ShowModal(), mrOk);
    EXPECT_EQ(std::count(log.begin(), log.end(), "field:char(27)"), 1);
}

TEST_F(DialogTest, FocusStartsOnTheFirstTabStopAndTabWalksTheTabOrder) {
    d->Form->Show();
    EXPECT_TRUE(d->Field->Focused());
    d->Ok->SetTabOrder(1); // field, OK, Cancel
    const struct {
        TShiftState Shift;
        TWinControl* Expected;
    } steps[] = {{{}, d->Ok},       {{}, d->Cancel}, {{}, d->Field},
                 {{ssShift}, d->Cancel}, {{ssShift}, d->Ok}};
    for (const auto& s : steps) {
        Driver.PressKey(VK_TAB, s.Shift);
        EXPECT_EQ(Application()->GetFocus(), s.Expected);
    }
    // A disabled control and one without TabStop are skipped.
    d->Cancel->SetEnabled(false);
    d->Field->SetTabStop(false);
    Driver.PressKey(VK_TAB);
    EXPECT_TRUE(d->Ok->Focused());
}

TEST_F(DialogTest, RunTimeControlsFreedWhileTheDialogIsOpen) {
    // While the dialog runs and the field has the focus, every run-time control but Cancel is freed,
    // walking Components backwards: the focused field and the default button among them. The
    // dialog keeps working: Tab finds Cancel, and Enter (no default button any more) clicks it.
    TTimer sweeper(d->Form);
    sweeper.SetInterval(100);
    bool hadFocus = false;
    sweeper.OnTimer = [&](TObject*) {
        sweeper.SetEnabled(false);
        hadFocus = d->Field->Focused();
        for (int i = d->Form->GetComponentCount() - 1; i >= 0; --i) {
            TComponent* c = d->Form->GetComponents(i);
            if (c->GetName().rfind("runtime_", 0) == 0 && c != d->Cancel) delete c;
        }
        Driver.PostPressKey(VK_TAB);
        Driver.PostPressKey(VK_RETURN);
    };
    EXPECT_EQ(d->Form->ShowModal(), mrCancel);
    EXPECT_TRUE(hadFocus);
    EXPECT_EQ(d->Form->GetComponentCount(), 2); // Cancel and the timer
    EXPECT_EQ(d->Form->GetControlCount(), 1);
}

TEST_F(DialogTest, PositionCentresOnScreenMainFormOrOwner) {
    owner->SetBounds(200, 100, 600, 400);
    owner->Show();
    Application()->SetMainForm(owner.get());
    const int sw = Screen()->GetWidth(), sh = Screen()->GetHeight();
    const struct {
        TPosition Position;
        TPoint Where;
    } cases[] = {{poDesigned, {100, 120}},
                 {poScreenCenter, {(sw - 400) / 2, (sh - 160) / 2}},
                 {poMainFormCenter, {300, 220}},
                 {poOwnerFormCenter, {300, 220}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Position);
        TDialog dlg(owner.get(), nullptr);
        dlg.Form->SetPosition(c.Position);
        Driver.PostPressKey(VK_ESCAPE);
        dlg.Form->ShowModal();
        EXPECT_EQ(dlg.Form->GetLeft(), c.Where.x);
        EXPECT_EQ(dlg.Form->GetTop(), c.Where.y);
        delete dlg.Form;
    }
    Application()->SetMainForm(nullptr);
    // A bsDialog form 400 x 160 has a 394 x 135 client area.
    EXPECT_EQ(d->Form->GetClientWidth(), 394);
    EXPECT_EQ(d->Form->GetClientHeight(), 135);
}
