// Popup menus in real windows: the layer's menu shown as a Qt menu where the user right-clicks,
// chosen and dismissed with real X keys and clicks.
#include "QtTestSupport.h"

#include <qyx/platform/Menus.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>

using namespace qyx;
using namespace qyxtest;

namespace {

QAction* ActionNamed(QMenu* Menu, const QString& Text) {
    for (QAction* a : Menu->actions())
        if (a->text() == Text) return a;
    return nullptr;
}

class QtMenusTest : public TFormTest {
protected:
    void AddControls() override {
        Form->SetCaption("Menu form");
        Form->SetBounds(60, 60, 320, 200);
        Probe = new TProbe(Form.get());
        Probe->SetBounds(20, 30, 160, 60);
        Probe->SetParent(Form.get());
        Menu = new TPopupMenu(Form.get());
        Probe->SetPopupMenu(Menu);
        Copy = AddItem(Menu->GetItems(), "&Copy");
        AddItem(Menu->GetItems(), "-");
        Disabled = AddItem(Menu->GetItems(), "&Disabled");
        Disabled->SetEnabled(false);
        TMenuItem* more = AddItem(Menu->GetItems(), "&More");
        Inner = AddItem(more, "&Inner");
        AddItem(Menu->GetItems(), "Hidden")->SetVisible(false);
        Checked = AddItem(Menu->GetItems(), "C&hecked");
        Checked->SetChecked(true);
        TBitmap picture;
        picture.SetSize(16, 16);
        picture.GetCanvas()->GetBrush()->SetColor(clRed);
        picture.GetCanvas()->FillRect({0, 0, 16, 16});
        Checked->SetBitmap(&picture);
    }
    TMenuItem* AddItem(TMenuItem* Parent, const std::string& Caption) {
        auto* item = new TMenuItem(Menu);
        item->SetCaption(Caption);
        item->OnClick = [this, Caption](TObject*) {
            Clicks.push_back(Caption);
            OpenDuringClick = GetOpenPopupMenu() != nullptr;
        };
        Parent->Add(item);
        return item;
    }
    /// Right-clicks the probe at (X, Y) of the window. The pointer first goes elsewhere: a synced
    /// move to where it already is would wait for motion that never comes.
    bool RightClick(int X, int Y) {
        const std::string wid = WindowId(Window);
        return XDoTool("mousemove --window " + wid + " 5 5") &&
               XDoTool("mousemove --sync --window " + wid + " " + std::to_string(X) + " " +
                       std::to_string(Y) + " click 3");
    }

    static constexpr int Entries = 5; // Copy, separator, Disabled, More, Checked
    TProbe* Probe = nullptr;
    TPopupMenu* Menu = nullptr;
    TMenuItem* Copy = nullptr;
    TMenuItem* Disabled = nullptr;
    TMenuItem* Inner = nullptr;
    TMenuItem* Checked = nullptr;
    std::vector<std::string> Clicks;
    bool OpenDuringClick = false;
};

} // namespace

TEST_F(QtMenusTest, RightClickShowsTheItemsWhereTheUserClickedAndAKeyChooses) {
    QPoint at;
    QStringList texts;
    bool disabledOff = false, checkedOn = false, hasIcon = false, hasSub = false, hasSeparator = false;
    TPopupMenu* openMenu = nullptr;
    TMenuAnswer answer(Entries, [&](QMenu* m) {
        at = m->geometry().topLeft();
        for (QAction* a : m->actions()) texts << a->text();
        hasSeparator = m->actions()[1]->isSeparator();
        disabledOff = !ActionNamed(m, "&Disabled")->isEnabled();
        checkedOn = ActionNamed(m, "C&hecked")->isChecked();
        hasIcon = !ActionNamed(m, "C&hecked")->icon().isNull();
        hasSub = ActionNamed(m, "&More")->menu() != nullptr;
        openMenu = GetOpenPopupMenu();
        XDoTool("key c"); // the accelerator of "&Copy"
    });
    ASSERT_TRUE(RightClick(50, 50));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return !Clicks.empty(); }));
    EXPECT_EQ(Clicks, (std::vector<std::string>{"&Copy"}));
    EXPECT_FALSE(OpenDuringClick); // the click runs after the menu closed
    EXPECT_EQ(GetOpenPopupMenu(), nullptr);
    EXPECT_EQ(openMenu, Menu);
    EXPECT_EQ(texts, (QStringList{"&Copy", "", "&Disabled", "&More", "C&hecked"}));
    EXPECT_TRUE(hasSeparator);
    EXPECT_TRUE(disabledOff);
    EXPECT_TRUE(checkedOn);
    EXPECT_TRUE(hasIcon);
    EXPECT_TRUE(hasSub);
    // The menu opens at the pointer (the window's client point 50, 50 on the screen).
    const QPoint click = Window->mapToGlobal(QPoint(50, 50));
    EXPECT_LE((at - click).manhattanLength(), 2)
        << at.x() << "," << at.y() << " vs " << click.x() << "," << click.y();
    EXPECT_EQ(Menu->GetPopupComponent(), Probe);
}

TEST_F(QtMenusTest, ChoicesByKeysAndClicks) {
    struct {
        const char* Name;
        std::function<void(QMenu*)> Answer;
        std::vector<std::string> Expected;
    } cases[] = {
        {"escape cancels", [](QMenu*) { XDoTool("key Escape"); }, {}},
        {"a disabled item's key does nothing", [](QMenu*) { XDoTool("key --delay 60 d Escape"); }, {}},
        {"a click on a disabled item does nothing",
         [](QMenu* m) {
             ClickEntry(m, ActionNamed(m, "&Disabled"));
             XDoTool("key Escape");
         },
         {}},
        {"a click chooses", [](QMenu* m) { ClickEntry(m, ActionNamed(m, "C&hecked")); }, {"C&hecked"}},
        {"arrow keys and Enter", [](QMenu*) { XDoTool("key --delay 60 Down Return"); }, {"&Copy"}},
        {"a sub-menu by keys", [](QMenu*) { XDoTool("key --delay 120 m i"); }, {"&Inner"}},
        {"a sub-menu by clicks",
         [](QMenu* m) {
             QAction* more = ActionNamed(m, "&More");
             ClickEntry(m, more);
             QMenu* sub = more->menu();
             RunQtLoopUntil([&] { return sub->isVisible(); }, 3000);
             ClickEntry(sub, sub->actions().front());
         },
         {"&Inner"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Clicks.clear();
        TMenuAnswer answer(Entries, c.Answer);
        ASSERT_TRUE(RightClick(50, 50));
        ASSERT_TRUE(RunLayerLoopUntil([&] { return answer.Answered && ShownMenu(Entries) == nullptr; }));
        // Whatever was chosen has run once the loop went on.
        RunLayerLoopUntil([&] { return !Clicks.empty(); }, c.Expected.empty() ? 300 : 5000);
        EXPECT_EQ(Clicks, c.Expected);
        EXPECT_EQ(GetOpenPopupMenu(), nullptr);
    }
}

TEST_F(QtMenusTest, OpenedFromCodeAndFromQtsOwnLoopAndFreedWhileOpen) {
    // Popup called by the program (not by a right click) at a screen point of the layer.
    const TPoint s = Probe->ClientToScreen({10, 10});
    Menu->SetPopupComponent(Probe);
    {
        TMenuAnswer answer(Entries, [](QMenu*) { XDoTool("key h"); });
        Menu->Popup(s.x, s.y);
        EXPECT_TRUE(answer.Answered);
    }
    EXPECT_TRUE(Clicks.empty()); // posted, not run inside Popup
    ASSERT_TRUE(RunLayerLoopUntil([&] { return !Clicks.empty(); }));
    EXPECT_EQ(Clicks, (std::vector<std::string>{"C&hecked"}));

    // A right click while Qt's own loop runs (a Qt program): the menu's choice still clicks.
    Clicks.clear();
    {
        TMenuAnswer answer(Entries, [](QMenu*) { XDoTool("key c"); });
        ASSERT_TRUE(RightClick(60, 50));
        ASSERT_TRUE(RunQtLoopUntil([&] { return !Clicks.empty(); }));
        EXPECT_EQ(Clicks, (std::vector<std::string>{"&Copy"}));
    }

    // The program frees the menu while it is open: the Qt menu closes and nothing is chosen.
    TMenuAnswer answer(Entries, [this](QMenu*) { delete Menu; });
    ASSERT_TRUE(RightClick(50, 50));
    ASSERT_TRUE(RunLayerLoopUntil([&] { return answer.Answered && ShownMenu(Entries) == nullptr; }));
    Menu = nullptr;
    EXPECT_EQ(GetOpenPopupMenu(), nullptr);
    EXPECT_EQ(Probe->GetPopupMenu(), nullptr);
}
