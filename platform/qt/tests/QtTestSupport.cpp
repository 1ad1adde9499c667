// The private X server and the helpers of the real-window tests.
#include "QtTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QXmlStreamReader>

#include <qyx/platform/Timers.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qyxtest {

using namespace qyx;

namespace {

// Set only by the environment's SetUp once Xvfb has reported its display; stays false when Xvfb is
// not found or fails to start, and HaveDisplay returns it so that tests using QYX_REQUIRE_DISPLAY
// are skipped.
bool GHaveDisplay = false;

// Walks PATH entry by entry and returns the first file with execute permission, or an empty
// string. An unset PATH falls back to "/usr/bin:/bin", and an empty entry stands for the current
// directory: with PATH "/a::/b" it tries /a/Name, ./Name, /b/Name in that order.
std::string FindProgram(const char* Name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The <= lets a trailing colon produce one last empty entry (start equal to the size), which
    // is then checked as ".".
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string full = (dir.empty() ? "." : dir) + "/" + Name;
        if (access(full.c_str(), X_OK) == 0) return full;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

/// Starts Xvfb on a display number it picks itself (-displayfd), sets DISPLAY and installs the Qt
/// backend; stops the server at the end of the program.
class TXvfbEnvironment : public ::testing::Environment {
public:
    // Without an Xvfb binary it returns at once, leaving GHaveDisplay false and InstallQtBackend
    // uncalled.
    void SetUp() override {
        const std::string xvfb = FindProgram("Xvfb");
        if (xvfb.empty()) return;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        FPid = fork();
        ASSERT_GE(FPid, 0);
        if (FPid == 0) {
            // Asks the kernel to send SIGTERM to the child when its parent dies, so the server
            // does not outlive a crashed test program.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            // Xvfb writes the display number it picked, followed by a newline, to this descriptor
            // because of -displayfd.
            const std::string fd = std::to_string(fds[1]);
            execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                  "1280x1024x24", "-noreset", static_cast<char*>(nullptr));
            // Reached only when execl fails; the child's exit closes the write end, so the parent
            // reads end of file and the check below fails.
            _exit(127);
        }
        // The parent drops its own write end; otherwise read would never see end of file when Xvfb
        // dies, and only the 30 second poll timeout would end the wait.
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // Each poll waits up to 30 s for more bytes; a timeout, a read error or end of file stops
        // the loop before a newline arrives.
        while (number.find('\n') == std::string::npos) {
            if (poll(&p, 1, 30000) <= 0) break;
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<size_t>(n));
        }
        close(fds[0]);
        ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not report its display";
        // Cuts the newline and anything after it: "42\n" gives the display ":42".
        number.erase(number.find('\n'));
        const std::string display = ":" + number;
        setenv("DISPLAY", display.c_str(), 1);
        // Forces Qt's X11 (xcb) platform and removes the Wayland display and XAUTHORITY of the
        // session, so Qt connects to this private server; these are set before InstallQtBackend is
        // called.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XAUTHORITY");
        GHaveDisplay = true;
        InstallQtBackend();
    }
    void TearDown() override {
        // FPid is still -1 when SetUp returned early, so there is no child to stop; otherwise the
        // child is reaped after SIGTERM.
        if (FPid <= 0) return;
        kill(FPid, SIGTERM);
        int status = 0;
        waitpid(FPid, &status, 0);
    }

private:
    pid_t FPid = -1;
};

// Registering at static initialisation hands the environment to googletest, which runs its SetUp
// before the first test and its TearDown after the last.
[[maybe_unused]] auto* const GEnvironment = ::testing::AddGlobalTestEnvironment(new TXvfbEnvironment);

std::string MouseName(TMouseButton B) {
    // The button's enum value as a number, giving log lines such as "down 0 30 20".
    return std::to_string(static_cast<int>(B));
}

} // namespace

bool HaveDisplay() {
    return GHaveDisplay;
}

// Looks xdotool up on every call; when it is missing a non-fatal failure is recorded and false
// returned. Success means exit status 0 from the shell.
bool XDoTool(const std::string& Args) {
    const std::string tool = FindProgram("xdotool");
    if (tool.empty()) {
        ADD_FAILURE() << "xdotool is not installed (scripts/deps installs it)";
        return false;
    }
    const std::string cmd = tool + " " + Args;
    return std::system(cmd.c_str()) == 0;
}

std::string RunCommand(const std::string& Command, int* ExitCode) {
    std::string out;
    int status = -1;
    if (FILE* f = popen(Command.c_str(), "r")) {
        char buf[4096];
        size_t n = 0;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        status = pclose(f);
    }
    // The exit code is -1 when popen failed (status stays -1) or the process did not end normally,
    // for example when killed by a signal.
    if (ExitCode != nullptr) *ExitCode = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

int TSvgContents::Count(const std::string& Name) const {
    const auto it = Elements.find(Name);
    // Names never seen count 0.
    return it == Elements.end() ? 0 : it->second;
}

int TSvgContents::Shapes() const {
    int n = 0;
    for (const char* shape : {"path", "polyline", "polygon", "rect", "ellipse", "circle", "line"}) n += Count(shape);
    return n;
}

// An unreadable file gives Valid false and empty contents. Each start element is counted by its
// local name; stroke and fill values go into sets, so repeated colours appear once.
TSvgContents ReadSvg(const std::string& File) {
    TSvgContents s;
    QFile f(QString::fromStdString(File));
    if (!f.open(QIODevice::ReadOnly)) return s;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const std::string name = xml.name().toString().toStdString();
        ++s.Elements[name];
        const auto a = xml.attributes();
        if (a.hasAttribute("stroke")) s.Strokes.insert(a.value("stroke").toString().toStdString());
        if (a.hasAttribute("fill")) s.Fills.insert(a.value("fill").toString().toStdString());
        if (name == "image")
            s.Images.emplace_back(a.value("x").toInt(), a.value("y").toInt(), a.value("width").toInt(),
                                  a.value("height").toInt());
        // readElementText with IncludeChildElements consumes the whole element, so start elements
        // nested in a text element (such as tspan) are not counted; each text element adds one
        // line.
        if (name == "text") s.Text += xml.readElementText(QXmlStreamReader::IncludeChildElements).toStdString() + "\n";
    }
    // A document that ends before its elements are closed counts as an error here.
    s.Valid = !xml.hasError();
    return s;
}

std::string WindowId(QWidget* Widget) {
    // Uses the widget's top-level window, so any child widget yields the X id of the window it
    // sits in, written in decimal.
    return std::to_string(static_cast<unsigned long long>(Widget->window()->winId()));
}

bool WaitExposed(QWidget* Widget, int TimeoutMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < TimeoutMs) {
        // Events are processed in slices of at most 50 ms, so the clock is checked at least that
        // often.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QWindow* w = Widget->window()->windowHandle();
        if (w != nullptr && w->isExposed()) {
            // One more pass handles what arrived together with the exposure, such as the first
            // paint.
            QCoreApplication::processEvents();
            return true;
        }
    }
    return false;
}

bool RunLayerLoopUntil(const std::function<bool()>& Done, int TimeoutMs) {
    QElapsedTimer t;
    t.start();
    // A timer of the layer makes sure the loop wakes up to look at the clock.
    TTimer tick(nullptr);
    // Without a pending timer the layer's loop could sleep with no events and never re-check the
    // timeout.
    tick.SetInterval(25);
    tick.OnTimer = [](TObject*) {};
    Application()->RunUntil([&] { return Done() || t.elapsed() > TimeoutMs; });
    // Done is asked again, so the result is false after a timeout even though the loop ended.
    return Done();
}

bool RunQtLoopUntil(const std::function<bool()>& Done, int TimeoutMs) {
    QEventLoop loop;
    QTimer check;
    QElapsedTimer t;
    t.start();
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (Done() || t.elapsed() > TimeoutMs) loop.quit();
    });
    check.start(10);
    // exec is skipped when Done already holds, since no timeout would then be needed to leave the
    // loop.
    if (!Done()) loop.exec();
    return Done();
}

// ---- Probes ---------------------------------------------------------------------------------------

TProbe::TProbe(TComponent* AOwner, TColor Fill) : TCustomControl(AOwner), FFill(Fill) {
    SetBounds(0, 0, 160, 60);
    // A tab stop lets the probe take the focus, which Click below relies on.
    SetTabStop(true);
}

std::vector<std::string> TProbe::Lines(const std::string& Prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : Log)
        if (l.rfind(Prefix, 0) == 0) out.push_back(l);
    return out;
}

void TProbe::Paint() {
    TCanvas* c = GetCanvas();
    c->GetBrush()->SetColor(FFill);
    c->FillRect({0, 0, GetWidth(), GetHeight()});
}

void TProbe::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    Log.push_back("down " + MouseName(Button) + " " + std::to_string(X) + " " + std::to_string(Y) +
                  (Shift.Contains(ssDouble) ? " double" : ""));
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TProbe::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    Log.push_back("up " + MouseName(Button) + " " + std::to_string(X) + " " + std::to_string(Y));
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TProbe::Click() {
    Log.push_back("click");
    // Taking the focus on click makes later key events reach the probe.
    if (CanFocus()) SetFocus();
    TCustomControl::Click();
}

void TProbe::DblClick() {
    Log.push_back("dblclick");
    TCustomControl::DblClick();
}

void TProbe::KeyDown(uint16_t& Key, TShiftState Shift) {
    Log.push_back("keydown " + std::to_string(Key) + (Shift.Contains(ssShift) ? " shift" : "") +
                  (Shift.Contains(ssCtrl) ? " ctrl" : ""));
    TCustomControl::KeyDown(Key, Shift);
}

void TProbe::KeyPress(char& Key) {
    // Cast to unsigned so characters above 127 are logged as 128 to 255, not as negative numbers.
    Log.push_back("char " + std::to_string(static_cast<uint8_t>(Key)));
    TCustomControl::KeyPress(Key);
}

bool TProbe::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    Log.push_back("wheel " + std::to_string(WheelDelta));
    return TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos);
}

TGraphicProbe::TGraphicProbe(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 120, 40);
}

void TGraphicProbe::Paint() {
    TCanvas* c = GetCanvas();
    c->GetBrush()->SetColor(clFuchsia);
    c->FillRect({0, 0, GetWidth(), GetHeight()});
}

void TGraphicProbe::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    Log.push_back("down " + MouseName(Button) + " " + std::to_string(X) + " " + std::to_string(Y));
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TGraphicProbe::Click() {
    Log.push_back("click");
    TGraphicControl::Click();
}

QWidget* WindowOf(qyx::TCustomForm* Form) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QString::fromLatin1(Form->GetCaption().c_str())) return w;
    return nullptr;
}

QWidget* ExposedWindowOf(qyx::TCustomForm* Form) {
    QWidget* w = WindowOf(Form);
    return w != nullptr && w->windowHandle() != nullptr && w->windowHandle()->isExposed() ? w : nullptr;
}

QWidget* ShowFocused(qyx::TCustomForm* Form) {
    Form->Show();
    QWidget* w = WindowOf(Form);
    if (w == nullptr || !WaitExposed(w)) return nullptr;
    qyx::Application()->ProcessMessages();
    // ProcessMessages paints what showing invalidated before the window is given the X focus;
    // --sync waits until the focus has arrived.
    return XDoTool("windowfocus --sync " + WindowId(w)) ? w : nullptr;
}

QWidget* PopupWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowFlags() & Qt::Popup) == Qt::Popup) return w;
    return nullptr;
}

QMenu* ShownMenu(int Entries) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w);
            m != nullptr && m->isVisible() && (Entries < 0 || m->actions().size() == Entries))
            return m;
    return nullptr;
}

bool ClickEntry(QMenu* Menu, QAction* Action) {
    const QPoint p = Menu->mapToGlobal(Menu->actionGeometry(Action).center());
    // The point is in screen coordinates, so no --window is given to mousemove.
    return XDoTool("mousemove --sync " + std::to_string(p.x()) + " " + std::to_string(p.y()) + " click 1");
}

TMenuAnswer::TMenuAnswer(int Entries, std::function<void(QMenu*)> Action) : FTimer(std::make_unique<QTimer>()) {
    FTimer->setInterval(20);
    // The timer runs on Qt's loop, so it also fires inside the nested loop a shown menu runs. It
    // stops before Action is called, so Action runs once; the timer is owned by the object, so no
    // tick can reach this after destruction.
    QObject::connect(FTimer.get(), &QTimer::timeout, [this, Entries, Action] {
        QMenu* m = ShownMenu(Entries);
        if (m == nullptr || m->windowHandle() == nullptr || !m->windowHandle()->isExposed()) return;
        FTimer->stop();
        Action(m);
        Answered = true;
    });
    FTimer->start();
}

// Defined here, where QTimer is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
TMenuAnswer::~TMenuAnswer() = default;

} // namespace qyxtest

// Qt, fontconfig and the X libraries keep allocations for the life of the process; the leak checker
// of sanitizer builds should not count them.
extern "C" const char* __lsan_default_suppressions() {
    // Each "leak:" line tells LeakSanitizer to ignore leaks whose allocation stack passes through
    // a library of that name.
    return "leak:libQt6\nleak:libfontconfig\nleak:libxcb\nleak:libX11\nleak:libglib\nleak:libgobject\nleak:"
           "libdbus\n";
}
