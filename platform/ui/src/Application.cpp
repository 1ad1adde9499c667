// TApplication: the queue, the loop steps, waiting, exceptions and window handles.
#include "UiInternal.h"

#include <qyx/platform/Dialogs.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <thread>

namespace qyx {

namespace {

// Caps how many times in a row an idle HandleMessage may jump a manual clock forward to the next
// timer; DispatchQueued and SetClock reset the count, and going past it throws through Starved.
constexpr int MaxIdleJumps = 10000;
// Caps the paint passes of one ProcessMessages call, so paints that keep requesting new paints
// cannot keep the call from returning.
constexpr int MaxPaintPasses = 100;

// Thrown when the loop is idle, no backend event came and no timer runs, so nothing could ever
// wake it.
[[noreturn]] void Starved() {
    throw EInvalidOperation("The message loop waits for input that cannot arrive");
}

} // namespace

TApplication* Application() {
    // Created on first use and never deleted, so the application outlives every control and window
    // handle.
    static TApplication* app = new TApplication;
    return app;
}

TApplication::TApplication() : TComponent(nullptr), F(std::make_unique<TState>()) {
    F->Clock = std::make_unique<TSystemClock>();
    FTitle = program_invocation_short_name;
}

TApplication::~TApplication() = default;

TApplication::TState& TUiInternal::State() {
    return *Application()->F;
}

// ---- Window handles -------------------------------------------------------------------------------

HWND TUiInternal::NewHandle(TWinControl* Control, TWndMethod Method) {
    auto& s = State();
    // Handles come from a counter that only grows, so a released handle is never given to a new
    // window.
    const HWND h = s.NextHandle++;
    s.Handles[h] = THandleEntry{Control, std::move(Method)};
    return h;
}

void TUiInternal::ReleaseHandle(HWND Wnd) {
    auto& s = State();
    s.Handles.erase(Wnd);
    // Releasing a window stops its timers and drops its posted messages; queued input is keyed by
    // control, not handle, and is left for PurgeWindow.
    std::erase_if(s.Timers, [Wnd](const TTimerEntry& t) { return t.Wnd == Wnd; });
    std::erase_if(s.Queue, [Wnd](const TQueued& q) { return !q.IsInput && q.Wnd == Wnd; });
}

void TUiInternal::PurgeWindow(TControl* Window) {
    auto& s = State();
    std::erase_if(s.Queue, [Window](const TQueued& q) { return q.IsInput && q.Window == Window; });
    if (s.ActiveWindow == Window) s.ActiveWindow = nullptr;
}

// False only for an unknown handle. A window owned by a control goes to its WndProc; otherwise the
// stored method, if any, handles the message.
bool TUiInternal::Dispatch(HWND Wnd, TMessage& Message) {
    auto& s = State();
    const auto it = s.Handles.find(Wnd);
    if (it == s.Handles.end()) return false;
    if (it->second.Control != nullptr) {
        it->second.Control->WndProc(Message);
    } else if (it->second.Method) {
        // Copy: the procedure may release its own window.
        const TWndMethod method = it->second.Method;
        method(Message);
    }
    return true;
}

bool IsWindow(HWND Wnd) {
    return Wnd != 0 && TUiInternal::State().Handles.count(Wnd) != 0;
}

// Refuses unknown windows at post time; a window released later loses its entry in ReleaseHandle.
bool PostMessage(HWND Wnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
    if (!IsWindow(Wnd)) return false;
    TQueued q;
    q.Wnd = Wnd;
    q.Msg = {Msg, WParam, LParam, 0};
    TUiInternal::State().Queue.push_back(q);
    return true;
}

// Synchronous: an unknown window gives 0, the Result the message starts with.
intptr_t SendMessage(HWND Wnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    TUiInternal::Dispatch(Wnd, m);
    return m.Result;
}

void TApplication::PostInput(TControl* Window, const TInputEvent& Event) {
    TQueued q;
    q.IsInput = true;
    q.Window = Window;
    q.Input = Event;
    F->Queue.push_back(q);
}

// ---- Paint list -----------------------------------------------------------------------------------

void TUiInternal::RequestPaint(TControl* Holder) {
    auto& list = State().PaintPending;
    // Each holder appears at most once, however often it asks.
    if (std::find(list.begin(), list.end(), Holder) == list.end()) list.push_back(Holder);
}

void TUiInternal::CancelPaint(TControl* Holder) {
    std::erase(State().PaintPending, Holder);
}

// Clears every reference the loop keeps to C (pending paint, capture, hover, pointer, queued
// input, active window), so no later step reaches it.
void TUiInternal::ControlDestroyed(TControl* C) {
    auto& s = State();
    CancelPaint(C);
    if (s.Capture == C) Application()->SetCaptureControl(nullptr);
    if (s.Hover == C) s.Hover = nullptr;
    if (Screen()->FUnderPointer == C) Screen()->FUnderPointer = nullptr;
    PurgeWindow(C);
}

// ---- Loop -----------------------------------------------------------------------------------------

namespace {

using TApp = TApplication;

// Pending paints of hidden controls do not count as work; they stay listed until the control
// shows.
bool HasPaintWork() {
    for (TControl* c : TUiInternal::State().PaintPending)
        if (c->GetShowing()) return true;
    return false;
}

void PaintAll() {
    auto& s = TUiInternal::State();
    // Walks a copy because painting may add or cancel entries; a holder cancelled in the meantime
    // is skipped.
    const std::vector<TControl*> list = s.PaintPending;
    for (TControl* c : list) {
        if (std::find(s.PaintPending.begin(), s.PaintPending.end(), c) == s.PaintPending.end()) continue;
        try {
            TUiInternal::PaintHolder(c);
        } catch (...) {
            Application()->HandleException(c);
        }
    }
}

/// Fires the earliest timer due at or before Limit (and not in Fired); false when there is none.
bool FireTimer(uint64_t Limit, std::vector<std::pair<HWND, uintptr_t>>* Fired) {
    auto& s = TUiInternal::State();
    TTimerEntry* best = nullptr;
    // Picks the earliest due timer; ties go to the lower Serial, so timers due together tick in
    // the order they were started.
    for (TTimerEntry& t : s.Timers) {
        if (t.Due > Limit) continue;
        if (Fired != nullptr &&
            std::find(Fired->begin(), Fired->end(), std::make_pair(t.Wnd, t.ID)) != Fired->end())
            continue;
        if (best == nullptr || t.Due < best->Due || (t.Due == best->Due && t.Serial < best->Serial))
            best = &t;
    }
    if (best == nullptr) return false;
    const uint64_t now = s.Clock->Now();
    // Missed ticks merge into one: Due 100, Period 30, now 165 gives 100 + 30 * (65 / 30 + 1) =
    // 190. Rescheduling before dispatch lets a handler that restarts the timer keep its new due
    // time.
    if (best->Due <= now) best->Due += best->Period * ((now - best->Due) / best->Period + 1);
    // Copied first: the handler may stop timers, which would leave best pointing at a removed
    // entry.
    const HWND wnd = best->Wnd;
    const uintptr_t id = best->ID;
    // ProcessMessages passes Fired so each timer ticks at most once per call.
    if (Fired != nullptr) Fired->emplace_back(wnd, id);
    TMessage m{WM_TIMER, id, 0, 0};
    try {
        TUiInternal::Dispatch(wnd, m);
    } catch (...) {
        Application()->HandleException(Application());
    }
    return true;
}

bool DispatchQueued() {
    auto& s = TUiInternal::State();
    // Lets the backend turn native events into queue entries before the queue is checked.
    if (s.Backend) s.Backend->PumpEvents();
    if (s.Queue.empty()) return false;
    // Taken off the queue before dispatch, so a handler may post, purge or run a nested loop
    // without meeting this entry again.
    TQueued q = s.Queue.front();
    s.Queue.pop_front();
    // Any dispatched entry counts as progress and resets the starvation count.
    s.IdleJumps = 0;
    try {
        if (q.IsInput)
            TUiInternal::DispatchInput(q.Window, q.Input);
        else
            TUiInternal::Dispatch(q.Wnd, q.Msg);
    } catch (...) {
        Application()->HandleException(Application());
    }
    return true;
}

} // namespace

// One step per call, in priority order: a queued entry, then all pending paints, then one due
// timer, then OnIdle, and only then a wait.
void TApplication::HandleMessage() {
    if (DispatchQueued()) return;
    if (HasPaintWork()) {
        PaintAll();
        return;
    }
    if (FireTimer(F->Clock->Now(), nullptr)) return;
    bool done = true;
    if (OnIdle) {
        try {
            OnIdle(this, done);
        } catch (...) {
            HandleException(this);
        }
    }
    // An OnIdle handler that clears done asks to be called again instead of waiting.
    if (!done) return;
    // Nothing to do: wait for native events or the next timer.
    uint64_t due = 0;
    const bool timer = GetNextTimerDue(due);
    const uint64_t now = F->Clock->Now();
    if (F->Backend) {
        // -1 when no timer runs; otherwise the milliseconds left until the earliest one, 0 when it
        // is overdue.
        const int64_t timeout = timer ? static_cast<int64_t>(due > now ? due - now : 0) : -1;
        if (F->Backend->WaitForEvents(timeout)) return;
    }
    if (!timer) Starved();
    // A manual clock is jumped to the next due time instead of slept on, so tests never wait in
    // real time.
    if (auto* manual = dynamic_cast<TManualClock*>(F->Clock.get())) {
        if (++F->IdleJumps > MaxIdleJumps) Starved();
        if (due > now) manual->SetNow(due);
        return;
    }
    if (due > now) std::this_thread::sleep_for(std::chrono::milliseconds(due - now));
}

void TApplication::ProcessMessages() {
    // Taken once: timers falling due after the call started, or while it runs, wait for a later
    // call.
    const uint64_t limit = F->Clock->Now();
    std::vector<std::pair<HWND, uintptr_t>> fired;
    int paints = 0;
    for (;;) {
        if (DispatchQueued()) continue;
        if (paints < MaxPaintPasses && HasPaintWork()) {
            ++paints;
            PaintAll();
            continue;
        }
        if (FireTimer(limit, &fired)) continue;
        break;
    }
}

void TApplication::RunUntil(const std::function<bool()>& Done) {
    while (!FTerminated && !Done()) HandleMessage();
}

void TApplication::Run() {
    if (FMainForm != nullptr) FMainForm->Show();
    while (!FTerminated) HandleMessage();
}

// ---- Exceptions -----------------------------------------------------------------------------------

void TApplication::HandleException(TObject* Sender) {
    // Meant for catch blocks: without an exception being handled it does nothing. Rethrowing sorts
    // the exception by type; EAbort is dropped silently and a std::exception is wrapped so
    // OnException sees its what() text.
    if (!std::current_exception()) return;
    try {
        throw;
    } catch (const EAbort&) {
    } catch (Exception& e) {
        if (OnException)
            OnException(Sender, &e);
        else
            ShowException(&e);
    } catch (const std::exception& e) {
        Exception wrapped(e.what());
        if (OnException)
            OnException(Sender, &wrapped);
        else
            ShowException(&wrapped);
    }
}

void TApplication::ShowException(Exception* E) {
    if (E == nullptr) return;
    // Shown as an error message box captioned with the application title, through the dialogue
    // service.
    MessageBox(E->Message(), FTitle, MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags) {
    return DialogService()->MessageBox(Text, Caption, Flags);
}

// ---- State ----------------------------------------------------------------------------------------

TWinControl* TApplication::GetActiveWindow() const {
    return F->ActiveWindow;
}

// With no focused control inside, the active window counts as focused itself.
TWinControl* TApplication::GetFocus() const {
    TWinControl* w = F->ActiveWindow;
    if (w == nullptr) return nullptr;
    TWinControl* f = w->GetFocusedControl();
    return f != nullptr ? f : w;
}

TControl* TApplication::GetCaptureControl() const {
    return F->Capture;
}

void TApplication::SetCaptureControl(TControl* Control) {
    if (F->Capture == Control) return;
    // Tells the top-level window host of each control, old first, whether it lost or gained the
    // capture; a null side is skipped.
    const auto notify = [](TControl* c, bool captured) {
        if (c == nullptr) return;
        if (TWinControl* top = c->GetTopLevel(); top != nullptr && top->GetWindowHost() != nullptr)
            top->GetWindowHost()->CaptureChanged(captured);
    };
    notify(F->Capture, false);
    F->Capture = Control;
    notify(Control, true);
}

TWindowBackend* TApplication::GetBackend() const {
    return F->Backend.get();
}

void TApplication::SetBackend(std::unique_ptr<TWindowBackend> Backend) {
    F->Backend = std::move(Backend);
}

TClock* TApplication::GetClock() const {
    return F->Clock.get();
}

void TApplication::SetClock(std::unique_ptr<TClock> Clock) {
    // Null returns to the system clock. Timers keep their remaining delay: oldNow 5000, Due 5300,
    // newNow 1000000 gives Due 1000300; overdue timers become due at once.
    if (!Clock) Clock = std::make_unique<TSystemClock>();
    const uint64_t oldNow = F->Clock->Now(), newNow = Clock->Now();
    for (TTimerEntry& t : F->Timers) t.Due = newNow + (t.Due > oldNow ? t.Due - oldNow : 0);
    F->Clock = std::move(Clock);
    F->IdleJumps = 0;
}

bool TApplication::GetNextTimerDue(uint64_t& Due) const {
    // The earliest due time over all running timers; false when none runs.
    if (F->Timers.empty()) return false;
    Due =
        std::min_element(F->Timers.begin(), F->Timers.end(), [](const TTimerEntry& a, const TTimerEntry& b) {
            return a.Due < b.Due;
        })->Due;
    return true;
}

} // namespace qyx
