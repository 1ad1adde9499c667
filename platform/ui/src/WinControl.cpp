// TWinControl: children, alignment and anchors, the window handle, and property propagation.
#include "UiInternal.h"
#include <qyx/platform/ScopeGuard.h>

#include <algorithm>

namespace qyx {

// Manages the children of a windowed control. Inserting and removing a child keeps FControls
// (paint and hit order) and FTabList (windowed children only) in step, moves a graphic child's
// painting between its own surface and the parent's, and asks for a new layout. Layout goes
// through Realign, which waits while DisableAlign calls are outstanding. AlignChildren then places
// aligned children, and ApplyAnchors moves anchored children when the client size changes. Window
// handles are made on demand for the parent chain and then down the tab lists. Font, colour,
// visibility and enabled changes pass to children and drop focus or capture as needed, and WndProc
// turns raw messages into typed handlers.
TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
    FWindowed = true;
}

TWinControl::~TWinControl() {
    // Marked first, so the child removals and handle release below run no Realign and no surface
    // updates on this window.
    SetDestroying();
    // ContainsControl also accepts this control itself, so capture held by this window or by any
    // descendant is released before the children leave.
    if (TControl* cap = Application()->GetCaptureControl(); cap != nullptr && ContainsControl(cap))
        Application()->SetCaptureControl(nullptr);
    TUiInternal::FocusLeaving(this, false);
    // Children belong to their owners: take them out, do not destroy them.
    while (!FControls.empty()) FControls.back()->SetParent(nullptr);
    // Leave the parent while this is still a whole window.
    if (GetParent() != nullptr) GetParent()->RemoveControl(this);
    // Qualified call; DestroyWnd clears FHandle before releasing it, so the check above stays
    // accurate.
    if (FHandle != 0) TWinControl::DestroyWnd();
    FHost.reset();
    TUiInternal::PurgeWindow(this);
}

// Index must lie in 0 to count minus 1: with 3 children, index 3 or -1 throws EListError.
TControl* TWinControl::GetControls(int Index) const {
    if (Index < 0 || Index >= GetControlCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FControls[static_cast<size_t>(Index)];
}

// Walks FParent links upward from Control, so it is true for this control itself and for any
// descendant, and false for null.
bool TWinControl::ContainsControl(const TControl* Control) const {
    for (const TControl* c = Control; c != nullptr; c = c->FParent)
        if (c == this) return true;
    return false;
}

// Later children are searched first, so the last one added wins where children overlap. With
// AllowWinControls every windowed child is tried before any graphic child, so a windowed child
// beats a graphic one added after it. Without it, only graphic children are found. P is compared
// with each child's bounds rectangle, so it must be in the same coordinates as those bounds.
TControl* TWinControl::ControlAtPos(TPoint P, bool AllowDisabled, bool AllowWinControls) const {
    const auto hit = [&](const TControl* c) {
        return c->FVisible && (AllowDisabled || c->FEnabled) && c->GetBoundsRect().Contains(P);
    };
    if (AllowWinControls)
        for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
            if ((*it)->FWindowed && hit(*it)) return *it;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (!(*it)->FWindowed && hit(*it)) return *it;
    return nullptr;
}

// Nothing here checks whether Control is already listed or still has another parent; the caller
// must have taken it out first.
void TWinControl::InsertControl(TControl* Control) {
    Control->FParent = this;
    FControls.push_back(Control);
    if (Control->FWindowed) FTabList.push_back(static_cast<TWinControl*>(Control));
    // A graphic control that had a surface of its own now paints on ours.
    Control->FSurface.reset();
    Control->FInvalid = {};
    TUiInternal::CancelPaint(Control);
    if (Control->FParentFont) Control->AdoptParentFont();
    if (Control->FParentColor) Control->AdoptParentColor();
    if (Control->FParentShowHint) Control->FShowHint = FShowHint;
    if (Control->FWindowed) {
        auto* w = static_cast<TWinControl*>(Control);
        // Handles are created here only when this window already has one; otherwise HandleNeeded
        // creates them later.
        if (FHandle != 0) w->CreateHandleTree();
        w->Invalidate();
        if (Control->FVisible) TUiInternal::SurfaceChanged(this, Control->GetBoundsRect());
    } else {
        Control->Invalidate();
    }
    // A child with alNone changes no layout, so it triggers no realignment.
    if (Control->FAlign != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* Control) {
    // A control that is not a child of this window is ignored, so a second removal does nothing.
    if (Control->FParent != this) return;
    if (Control->FWindowed) TUiInternal::FocusLeaving(static_cast<TWinControl*>(Control), false);
    if (TControl* cap = Application()->GetCaptureControl(); cap != nullptr) {
        // Walks upward from the captured control, so capture held by Control or by anything inside
        // it is released.
        for (const TControl* c = cap; c != nullptr; c = c->FParent)
            if (c == Control) {
                Application()->SetCaptureControl(nullptr);
                break;
            }
    }
    // Read before the child leaves, so the area it covered on this window can still be refreshed
    // below.
    const TRect bounds = Control->GetBoundsRect();
    std::erase(FControls, Control);
    std::erase_if(FTabList, [Control](const TWinControl* w) { return w == Control; });
    Control->FParent = nullptr;
    // While this window is being destroyed the whole surface is going away, so neither the refresh
    // nor the realignment is worth doing.
    if (!IsDestroying()) {
        if (Control->FWindowed)
            TUiInternal::SurfaceChanged(this, bounds);
        else
            TUiInternal::InvalidateHolder(this, bounds);
        if (Control->FAlign != alNone) Realign();
    }
    // Now a holder of its own surface.
    if (!Control->IsDestroying() && !Control->FWindowed && Control->FVisible) Control->Invalidate();
}

// ---- Alignment ------------------------------------------------------------------------------------

void TWinControl::DisableAlign() {
    // Calls nest: each DisableAlign needs its own EnableAlign before layout runs again.
    ++FAlignLevel;
}

void TWinControl::EnableAlign() {
    // Extra EnableAlign calls stop at zero. Realign requests made meanwhile run only once:
    // Disable, Disable, three SetAlign calls, Enable, Enable lead to a single AlignChildren at the
    // second Enable.
    if (FAlignLevel > 0) --FAlignLevel;
    if (FAlignLevel == 0 && FAlignPending) {
        FAlignPending = false;
        Realign();
    }
}

void TWinControl::Realign() {
    // While destroying, the request is only recorded.
    if (FAlignLevel > 0 || IsDestroying()) {
        FAlignPending = true;
        return;
    }
    AlignChildren();
}

void TWinControl::AlignChildren() {
    // SetBounds on a child can call back into Realign. Such a nested call returns here and is
    // dropped, not deferred. The scope guard clears the flag even if AlignControls throws.
    if (FControlState.Contains(csAligning)) return;
    FControlState.Include(csAligning);
    const TScopeExit aligned([this] { FControlState.Exclude(csAligning); });
    TRect r = GetClientRect();
    AlignControls(nullptr, r);
}

void TWinControl::AlignControls(TControl*, TRect& Rect) {
    // Each pass cuts a strip off Rect. For example, with a 300 x 200 client area and a top child
    // of height 33, the child gets (0, 0, 300, 33) and Rect.Top becomes 33; a client child then
    // fills (0, 33, 300, 200). The min and max keep Rect from turning inside out when the children
    // are too large.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->FAlign == a && (c->FVisible || IsDesigning())) list.push_back(c);
        // Controls of one alignment stack in the order of their position along it.
        const auto key = [a](const TControl* c) {
            // Bottom and right use the negated far edge, so the child nearest that edge is placed
            // first. Client children all get key 0, so stable_sort keeps their insertion order,
            // and each of them receives the same remaining rectangle.
            switch (a) {
            case alTop: return c->FTop;
            case alBottom: return -(c->FTop + c->FHeight);
            case alLeft: return c->FLeft;
            case alRight: return -(c->FLeft + c->FWidth);
            default: return 0;
            }
        };
        std::stable_sort(list.begin(), list.end(),
                         [&](const TControl* x, const TControl* y) { return key(x) < key(y); });
        for (TControl* c : list) {
            // The list is a snapshot; a SetBounds callback can remove a later child, and such a
            // child is skipped.
            if (c->FParent != this) continue;
            switch (a) {
            case alTop:
                c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), c->FHeight);
                Rect.Top = std::min(Rect.Bottom, Rect.Top + c->FHeight);
                break;
            case alBottom:
                c->SetBounds(Rect.Left, Rect.Bottom - c->FHeight, Rect.Width(), c->FHeight);
                Rect.Bottom = std::max(Rect.Top, Rect.Bottom - c->FHeight);
                break;
            case alLeft:
                c->SetBounds(Rect.Left, Rect.Top, c->FWidth, Rect.Height());
                Rect.Left = std::min(Rect.Right, Rect.Left + c->FWidth);
                break;
            case alRight:
                c->SetBounds(Rect.Right - c->FWidth, Rect.Top, c->FWidth, Rect.Height());
                Rect.Right = std::max(Rect.Left, Rect.Right - c->FWidth);
                break;
            default: c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()); break;
            }
        }
    }
}

void TWinControl::ApplyAnchors(int OldClientWidth, int OldClientHeight) {
    // While loading, positions are taken as stored.
    if (IsLoading()) return;
    const int dx = GetClientWidth() - OldClientWidth, dy = GetClientHeight() - OldClientHeight;
    if (dx == 0 && dy == 0) return;
    for (TControl* c : std::vector<TControl*>(FControls)) {
        // Aligned children are placed by AlignControls instead. The loop runs over a copy, because
        // SetBounds callbacks may change FControls.
        if (c->FAlign != alNone || c->FParent != this) continue;
        int l = c->FLeft, t = c->FTop, w = c->FWidth, h = c->FHeight;
        // akRight with akLeft widens the child by dx; akRight alone moves it. For example, if the
        // client width grows from 300 to 340 (dx = 40), a left-and-right child 100 wide becomes
        // 140, and a right-only child at left 50 moves to 90.
        if (c->FAnchors.Contains(akRight)) (c->FAnchors.Contains(akLeft) ? w : l) += dx;
        if (c->FAnchors.Contains(akBottom)) (c->FAnchors.Contains(akTop) ? h : t) += dy;
        c->SetBounds(l, t, w, h);
    }
}

void TWinControl::BoundsChanged(const TRect& OldBounds) {
    TControl::BoundsChanged(OldBounds);
    if (IsDestroying()) return;
    // Only a change of size affects anchors and alignment; a plain move goes only to the host.
    if (OldBounds.Width() != FWidth || OldBounds.Height() != FHeight) {
        int ow = OldBounds.Width(), oh = OldBounds.Height();
        // Turns the old outer size into the old client size, so ApplyAnchors compares client sizes
        // with client sizes. The result is clamped at zero, because a very small old size can give
        // negative client sizes.
        OuterToClient(ow, oh);
        Invalidate();
        ApplyAnchors(std::max(0, ow), std::max(0, oh));
        Realign();
    }
    if (FHost) FHost->BoundsChanged();
}

// ---- Window ---------------------------------------------------------------------------------------

void TWinControl::CreateWnd() {
    // Registered with an empty method, so the handle belongs to this control rather than to a
    // private message window.
    if (FHandle == 0) FHandle = TUiInternal::NewHandle(this, {});
}

void TWinControl::DestroyWnd() {
    if (FHandle == 0) return;
    const HWND h = FHandle;
    // Cleared before the release, so a repeated call returns at once.
    FHandle = 0;
    TUiInternal::ReleaseHandle(h);
}

void TWinControl::CreateHandleTree() {
    if (FHandle == 0) CreateWnd();
    // Recurses only through windowed children, over a copy. Entries no longer parented here are
    // skipped.
    for (TWinControl* w : std::vector<TWinControl*>(FTabList))
        if (w->FParent == this) w->CreateHandleTree();
}

void TWinControl::HandleNeeded() {
    if (FHandle != 0) return;
    if (FParent != nullptr) {
        // The parent's request ends in CreateHandleTree for the parent, and that usually reaches
        // this control through the tab list. The re-check avoids a second pass.
        FParent->HandleNeeded();
        if (FHandle != 0) return;
    }
    CreateHandleTree();
}

HWND TWinControl::GetHandle() {
    HandleNeeded();
    return FHandle;
}

void TWinControl::SetWindowHost(std::unique_ptr<TWindowHost> Host) {
    // Any previous host is destroyed here. BoundsChanged passes size and position changes to the
    // current one.
    FHost = std::move(Host);
}

// ---- Propagation ----------------------------------------------------------------------------------

void TWinControl::VisibleChanged() {
    TControl::VisibleChanged();
    if (FVisible) {
        // Handles are created at once only if the parent already has one; otherwise they wait for
        // HandleNeeded.
        if (FParent != nullptr && FParent->FHandle != 0) CreateHandleTree();
        Invalidate();
    } else {
        // A hidden window loses the focus, with a kill-focus message sent (SendKill true), unlike
        // during destruction.
        TUiInternal::FocusLeaving(this, true);
    }
}

void TWinControl::SetEnabled(bool Value) {
    TControl::SetEnabled(Value);
    // Only disabling drops focus and capture within this subtree; enabling restores neither.
    if (!Value) {
        TUiInternal::FocusLeaving(this, true);
        if (TControl* cap = Application()->GetCaptureControl(); cap != nullptr && ContainsControl(cap))
            Application()->SetCaptureControl(nullptr);
    }
}

void TWinControl::FontChanged() {
    // Children adopt the new font before this control's own FontChanged runs. The loop works on a
    // copy and checks the parent, because a callback may remove children.
    for (TControl* c : std::vector<TControl*>(FControls))
        if (c->FParentFont && c->FParent == this) c->AdoptParentFont();
    TControl::FontChanged();
}

void TWinControl::ColorChanged() {
    for (TControl* c : std::vector<TControl*>(FControls))
        if (c->FParentColor && c->FParent == this) c->AdoptParentColor();
    TControl::ColorChanged();
}

// ---- Messages -------------------------------------------------------------------------------------

void TWinControl::WndProc(TMessage& Message) {
    using TKeyHandler = void (TWinControl::*)(TWMKey&);
    // The key cases only select a handler and break out, so they share the ToKey conversion after
    // the switch; every other case returns from inside the switch.
    TKeyHandler key = nullptr;
    switch (Message.Msg) {
    case WM_KEYDOWN: key = &TWinControl::WMKeyDown; break;
    case WM_KEYUP: key = &TWinControl::WMKeyUp; break;
    case WM_CHAR: key = &TWinControl::WMChar; break;
    case CN_KEYDOWN: key = &TWinControl::CNKeyDown; break;
    case CN_KEYUP: key = &TWinControl::CNKeyUp; break;
    case CN_CHAR: key = &TWinControl::CNChar; break;
    case CM_DIALOGKEY: key = &TWinControl::CMDialogKey; break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        TWMFocus f{Message.Msg, static_cast<HWND>(Message.WParam), 0};
        if (Message.Msg == WM_SETFOCUS)
            WMSetFocus(f);
        else
            WMKillFocus(f);
        Message.Result = f.Result;
        return;
    }
    case WM_PAINT: {
        // LParam points at the area to paint (0: the whole client area).
        TWMPaint p;
        p.Area = Message.LParam != 0
                     ? *reinterpret_cast<const TRect*>(Message.LParam) // NOLINT(performance-no-int-to-ptr)
                     : GetClientRect();
        WMPaint(p);
        Message.Result = p.Result;
        return;
    }
    case WM_TIMER: {
        TWMTimer t{WM_TIMER, Message.WParam, 0};
        WMTimer(t);
        Message.Result = t.Result;
        return;
    }
    case WM_GETDLGCODE: WMGetDlgCode(Message); return;
    default: TControl::WndProc(Message); return;
    }
    TWMKey k = ToKey(Message);
    (this->*key)(k);
    Message.Result = k.Result;
}

// Does nothing by default; subclasses handle their timers.
void TWinControl::WMTimer(TWMTimer&) {}

void TWinControl::WMGetDlgCode(TMessage& Message) {
    // Zero claims no special keys, so Tab, arrows, Enter and Escape go on to dialog navigation.
    Message.Result = 0;
}

} // namespace qyx
