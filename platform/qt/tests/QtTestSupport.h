// Support for the real-window tests: a private X server (Xvfb) for the test program, xdotool input,
// waiting for windows and conditions, and a probe control that records what it receives.
#pragma once

#include <qyx/platform/Application.h>
#include <qyx/platform/Forms.h>
#include <qyx/platform/QtWindows.h>

#include <gtest/gtest.h>

#include <QRect>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class QWidget;

namespace qyxtest {

/// True when the test program runs with its own X server (false: Xvfb is not installed).
bool HaveDisplay();
/// Skips the current test when there is no X server.
#define QYX_REQUIRE_DISPLAY()                                                                                \
    do {                                                                                                     \
        if (!qyxtest::HaveDisplay()) GTEST_SKIP() << "Xvfb is not installed: no X server for the test";      \
    } while (0)

/// Runs xdotool with the given arguments; true when it succeeded.
bool XDoTool(const std::string& Args);
/// What an SVG file holds: element counts by name, the text of its <text> elements (a line each),
/// its images' rectangles as written (inside moved groups), the stroke and fill colours named.
struct TSvgContents {
    bool Valid = false; ///< read to the end without an XML error
    std::map<std::string, int> Elements;
    std::string Text;
    std::vector<QRect> Images;
    std::set<std::string> Strokes;
    std::set<std::string> Fills;
    int Count(const std::string& Name) const;
    /// Paths, polylines, polygons, rectangles, ellipses, circles and lines.
    int Shapes() const;
};
TSvgContents ReadSvg(const std::string& File);

/// Runs a shell command and returns what it wrote to standard output; its exit code in ExitCode
/// (-1 when it could not run or was killed).
std::string RunCommand(const std::string& Command, int* ExitCode = nullptr);
/// The X window id of a shown top-level widget (as a decimal string for xdotool).
std::string WindowId(QWidget* Widget);
/// Processes Qt's events until the widget's window is exposed (at most TimeoutMs).
bool WaitExposed(QWidget* Widget, int TimeoutMs = 10000);
/// The visible Qt window of a shown form (found by its caption), or nullptr.
QWidget* WindowOf(qyx::TCustomForm* Form);
/// The same once the X server has exposed it, else nullptr.
QWidget* ExposedWindowOf(qyx::TCustomForm* Form);
/// Shows the form, waits until its window is exposed, paints what the showing invalidated and gives
/// the window the X input focus; the window, or nullptr when any step failed.
QWidget* ShowFocused(qyx::TCustomForm* Form);
/// Runs the layer's loop (Qt's event processing inside it) until Done holds or TimeoutMs pass.
bool RunLayerLoopUntil(const std::function<bool()>& Done, int TimeoutMs = 10000);
/// Runs Qt's own loop (the layer's work processed from it) until Done holds or TimeoutMs pass.
bool RunQtLoopUntil(const std::function<bool()>& Done, int TimeoutMs = 10000);

/// The visible pop-up window (a dropped-down list or picker), or nullptr.
QWidget* PopupWindow();

/// The visible Qt menu with the given number of entries, or nullptr.
QMenu* ShownMenu(int Entries);
/// Clicks the middle of an entry of a shown menu with real X input.
bool ClickEntry(QMenu* Menu, QAction* Action);

/// Runs Action once, on Qt's loop, when a menu with the given number of entries (any, when
/// negative) is shown and exposed (the menu runs its own nested loop, so the test answers it from
/// there).
class TMenuAnswer {
public:
    TMenuAnswer(int Entries, std::function<void(QMenu*)> Action);
    ~TMenuAnswer();
    bool Answered = false;

private:
    std::unique_ptr<QTimer> FTimer;
};

/// A test with a form of its own, shown and focused on the test's X server before each test and
/// freed after it; skipped without an X server. AddControls gives the form its caption, bounds and
/// controls before it is shown.
class TFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        QYX_REQUIRE_DISPLAY();
        Form = std::make_unique<qyx::TForm>(nullptr);
        Form->SetBorderStyle(qyx::bsSingle);
        AddControls();
        Window = ShowFocused(Form.get());
        ASSERT_NE(Window, nullptr);
    }
    void TearDown() override {
        Form.reset();
        if (HaveDisplay()) qyx::Application()->ProcessMessages();
    }
    virtual void AddControls() = 0;

    std::unique_ptr<qyx::TForm> Form;
    QWidget* Window = nullptr;
};

/// A windowed control that paints itself in one colour and records its input as text lines
/// ("down 0 30 20", "up 0 30 20", "click", "dblclick", "keydown 38", "char 65", "wheel 120", ...).
class TProbe : public qyx::TCustomControl {
public:
    explicit TProbe(qyx::TComponent* AOwner, qyx::TColor Fill = qyx::clLime);
    std::vector<std::string> Log;
    /// Lines that start with Prefix.
    std::vector<std::string> Lines(const std::string& Prefix) const;
    void Paint() override;
    /// Changes the fill colour and only invalidates (the loop repaints).
    void SetFill(qyx::TColor Fill) {
        FFill = Fill;
        Invalidate();
    }

protected:
    void MouseDown(qyx::TMouseButton Button, qyx::TShiftState Shift, int X, int Y) override;
    void MouseUp(qyx::TMouseButton Button, qyx::TShiftState Shift, int X, int Y) override;
    void Click() override;
    void DblClick() override;
    void KeyDown(uint16_t& Key, qyx::TShiftState Shift) override;
    void KeyPress(char& Key) override;
    bool DoMouseWheel(qyx::TShiftState Shift, int WheelDelta, qyx::TPoint MousePos) override;
    void WMGetDlgCode(qyx::TMessage& Message) override { Message.Result = qyx::DLGC_WANTARROWS; }

private:
    qyx::TColor FFill;
};

/// A windowless control that records presses and clicks the same way.
class TGraphicProbe : public qyx::TGraphicControl {
public:
    explicit TGraphicProbe(qyx::TComponent* AOwner);
    std::vector<std::string> Log;
    void Paint() override;

protected:
    void MouseDown(qyx::TMouseButton Button, qyx::TShiftState Shift, int X, int Y) override;
    void Click() override;
};

} // namespace qyxtest
