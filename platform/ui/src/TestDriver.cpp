// The test driver: synthetic input through the application's queue, the steppable clock, pixels.
#include "UiInternal.h"

#include <qyx/platform/Clipboard.h>
#include <qyx/platform/Dialogs.h>
#include <qyx/platform/Menus.h>
#include <qyx/platform/Sound.h>
#include <qyx/platform/TestDriver.h>

namespace qyx {

namespace {

void ResetServices() {
    // Each driver starts and ends from the same empty shared state: this runs both in the
    // constructor and in the destructor, so no queued input, hook, capture or recorded dialog
    // leaks between tests.
    auto& s = TUiInternal::State();
    s.Queue.clear();
    s.TimerHook = nullptr;
    s.KeysDown.fill(false);
    s.Shift = {};
    Application()->SetCaptureControl(nullptr);
    Application()->ResetTerminated();
    HeadlessDialogs()->Reset();
    ResetBeepCount();
    Clipboard()->SetStore(nullptr);
    Screen()->SetCursor(crDefault);
}

TShiftStateItem ButtonState(TMouseButton Button) {
    // Any button other than right or middle counts as the left button.
    switch (Button) {
    case mbRight: return ssRight;
    case mbMiddle: return ssMiddle;
    default: return ssLeft;
    }
}

/// The top-level control that receives input for Control (a parentless graphic control itself).
TControl* InputRoot(TControl* Control) {
    // Input goes to the topmost parent, with coordinates converted into its client space. A
    // control without a parent is its own root.
    TControl* c = Control;
    while (c->GetParent() != nullptr) c = c->GetParent();
    return c;
}

} // namespace

TTestDriver::TTestDriver() {
    // The Application owns the clock, and FClock keeps only a pointer to it. Time starts at
    // 1000000 ms, so subtracting delays from a time never goes below zero.
    auto clock = std::make_unique<TManualClock>(1000000);
    FClock = clock.get();
    Application()->SetClock(std::move(clock));
    ResetServices();
}

TTestDriver::~TTestDriver() {
    Application()->SetClock(nullptr);
    ResetServices();
}

void TTestDriver::PostMouse(TInputKind Kind, TControl* Control, int X, int Y, TMouseButton Button,
                            TShiftState Shift, bool DoubleClick, int WheelDelta) {
    if (Control == nullptr) return;
    // FButtons remembers held buttons across calls, so later events carry them in Shift. It is
    // updated first, so a mouse-down already includes its own button and a mouse-up no longer
    // does.
    if (Kind == ikMouseDown) FButtons.Include(ButtonState(Button));
    if (Kind == ikMouseUp) FButtons.Exclude(ButtonState(Button));
    TControl* root = InputRoot(Control);
    TInputEvent e;
    e.Kind = Kind;
    // The point moves from Control's client space, through the screen, into the root's client
    // space.
    e.Pos = root->ScreenToClient(Control->ClientToScreen({X, Y}));
    e.Button = Button;
    e.DoubleClick = DoubleClick;
    e.Shift = Shift + FButtons;
    e.WheelDelta = WheelDelta;
    Application()->PostInput(root, e);
}

void TTestDriver::PostKey(TInputKind Kind, uint16_t Key, TShiftState Shift, int Char) {
    TInputEvent e;
    e.Kind = Kind;
    e.Key = Key;
    e.Shift = Shift + FButtons;
    e.Char = Char;
    // Key events are posted with no target control.
    Application()->PostInput(nullptr, e);
}

void TTestDriver::PostMouseDown(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    PostMouse(ikMouseDown, Control, X, Y, Button, Shift, false);
}

void TTestDriver::PostMouseUp(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    PostMouse(ikMouseUp, Control, X, Y, Button, Shift, false);
}

void TTestDriver::PostMouseMove(TControl* Control, int X, int Y, TShiftState Shift) {
    // A move has no button of its own; mbLeft only fills the field, and moves leave FButtons
    // unchanged.
    PostMouse(ikMouseMove, Control, X, Y, mbLeft, Shift, false);
}

void TTestDriver::PostClick(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    // The Post methods only queue events. The versions without Post also run ProcessMessages.
    PostMouseDown(Control, X, Y, Button, Shift);
    PostMouseUp(Control, X, Y, Button, Shift);
}

void TTestDriver::PostKeyDown(uint16_t Key, TShiftState Shift) {
    PostKey(ikKeyDown, Key, Shift, VirtualKeyToChar(Key, Shift));
}

void TTestDriver::PostKeyUp(uint16_t Key, TShiftState Shift) {
    PostKey(ikKeyUp, Key, Shift, -1);
}

void TTestDriver::PostPressKey(uint16_t Key, TShiftState Shift) {
    PostKeyDown(Key, Shift);
    PostKeyUp(Key, Shift);
}

void TTestDriver::PostMenuChoice(TMenuItem* Item) {
    TInputEvent e;
    e.Kind = ikMenuCommand;
    // A null item posts command 0.
    e.Command = Item != nullptr ? Item->GetCommand() : 0;
    Application()->PostInput(nullptr, e);
}

void TTestDriver::MouseDown(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    PostMouseDown(Control, X, Y, Button, Shift);
    ProcessMessages();
}

void TTestDriver::MouseUp(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    PostMouseUp(Control, X, Y, Button, Shift);
    ProcessMessages();
}

void TTestDriver::MouseMove(TControl* Control, int X, int Y, TShiftState Shift) {
    PostMouseMove(Control, X, Y, Shift);
    ProcessMessages();
}

void TTestDriver::MouseWheel(TControl* Control, int X, int Y, int WheelDelta, TShiftState Shift) {
    PostMouse(ikMouseWheel, Control, X, Y, mbLeft, Shift, false, WheelDelta);
    ProcessMessages();
}

void TTestDriver::MouseLeave(TControl* Control) {
    if (Control == nullptr) return;
    TInputEvent e;
    e.Kind = ikMouseLeave;
    e.Shift = FButtons;
    Application()->PostInput(InputRoot(Control), e);
    ProcessMessages();
}

void TTestDriver::Click(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    PostClick(Control, X, Y, Button, Shift);
    ProcessMessages();
}

void TTestDriver::DblClick(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    // A double click is four events: a plain click, then a second down flagged DoubleClick, then
    // its up.
    PostClick(Control, X, Y, Button, Shift);
    PostMouse(ikMouseDown, Control, X, Y, Button, Shift, true);
    PostMouseUp(Control, X, Y, Button, Shift);
    ProcessMessages();
}

void TTestDriver::KeyDown(uint16_t Key, TShiftState Shift) {
    PostKeyDown(Key, Shift);
    ProcessMessages();
}

void TTestDriver::KeyUp(uint16_t Key, TShiftState Shift) {
    PostKeyUp(Key, Shift);
    ProcessMessages();
}

void TTestDriver::PressKey(uint16_t Key, TShiftState Shift) {
    PostPressKey(Key, Shift);
    ProcessMessages();
}

void TTestDriver::TypeChar(char Ch) {
    // Only a character event is posted, with no key down or up around it.
    PostKey(ikChar, 0, {}, static_cast<uint8_t>(Ch));
    ProcessMessages();
}

void TTestDriver::TypeText(const std::string& Text) {
    for (char ch : Text) {
        uint16_t key = 0;
        bool shift = false;
        if (!CharToVirtualKey(ch, key, shift)) {
            PostKey(ikChar, 0, {}, static_cast<uint8_t>(ch));
            continue;
        }
        const TShiftState s = shift ? TShiftState{ssShift} : TShiftState{};
        // A character that maps to a key goes as a key down that carries the character, then a key
        // up, with Shift when needed. All events are queued before a single ProcessMessages.
        PostKey(ikKeyDown, key, s, static_cast<uint8_t>(ch));
        PostKey(ikKeyUp, key, s, -1);
    }
    ProcessMessages();
}

void TTestDriver::AdvanceTime(uint64_t Milliseconds) {
    const uint64_t target = FClock->Now() + Milliseconds;
    // The clock is stepped to each due time in turn, so timers fire in order, and timers that
    // handlers re-arm inside the window fire again. A timer due at +400 and re-armed for 50 ms
    // gives steps at +400, +450 and +500 for AdvanceTime(500).
    for (;;) {
        ProcessMessages();
        uint64_t due = 0;
        if (!Application()->GetNextTimerDue(due) || due > target) break;
        // The clock only moves forward; a due time already passed leaves it where it is.
        if (due > FClock->Now()) FClock->SetNow(due);
    }
    FClock->SetNow(target);
    ProcessMessages();
}

uint64_t TTestDriver::Now() const {
    return FClock->Now();
}

void TTestDriver::ProcessMessages() {
    Application()->ProcessMessages();
}

TColor TTestDriver::Pixel(TControl* Control, int X, int Y) const {
    if (Control == nullptr) return clNone;
    if (auto* w = dynamic_cast<TWinControl*>(Control)) {
        // Points outside the client area, and a null control, give clNone.
        if (!w->GetClientRect().Contains({X, Y})) return clNone;
        // The topmost visible windowed child under the point shows there.
        TPoint p{X, Y};
        for (bool descended = true; descended;) {
            descended = false;
            // Children are checked from last to first, and the point is moved into each child's
            // coordinates as the loop descends.
            for (int i = w->GetControlCount() - 1; i >= 0; --i) {
                auto* c = dynamic_cast<TWinControl*>(w->GetControls(i));
                if (c != nullptr && c->GetVisible() && c->GetBoundsRect().Contains(p)) {
                    p = {p.x - c->GetLeft(), p.y - c->GetTop()};
                    w = c;
                    descended = true;
                    break;
                }
            }
        }
        // A surface is made on demand, so reading works even before the control has painted.
        TUiInternal::EnsureSurface(w);
        return TUiInternal::Surface(w)->GetCanvas()->GetPixels(p.x, p.y);
    }
    if (X < 0 || Y < 0 || X >= Control->GetWidth() || Y >= Control->GetHeight()) return clNone;
    TPoint off;
    // A graphic control has no surface of its own, so it is read from the surface of the control
    // that holds it, at the returned offset.
    TControl* holder = TUiInternal::HolderOf(Control, off);
    TUiInternal::EnsureSurface(holder);
    return TUiInternal::Surface(holder)->GetCanvas()->GetPixels(off.x + X, off.y + Y);
}

void TTestDriver::Snapshot(TControl* Control, TBitmap* Dest) const {
    if (Control == nullptr || Dest == nullptr) return;
    TUiInternal::CopyControlPicture(Control, Dest);
}

int TTestDriver::BeepCount() const {
    return GetBeepCount();
}

std::vector<std::string> TTestDriver::ShownMessages() const {
    std::vector<std::string> out;
    // Only message dialogs are returned, in the order they were requested.
    for (const TDialogRequest& r : HeadlessDialogs()->GetRequests())
        if (r.Kind == dkMessage) out.push_back(r.Text);
    return out;
}

} // namespace qyx
