// TScrollBar: range and position, geometry of arrows, track and thumb, mouse and key actions with
// auto-repeat on the control's own timer, and the classic picture.
#include <qyx/platform/ScrollBar.h>

#include <qyx/platform/Bevel.h>
#include <qyx/platform/Timers.h>

#include "StdDraw.h"

#include <algorithm>

namespace qyx {

namespace {

// RepeatDelay is the wait before the first auto-repeat and RepeatInterval the period after it.
// MinThumb is the smallest length of a proportional thumb in pixels.
constexpr uintptr_t RepeatTimer = 1;
constexpr uint32_t RepeatDelay = 400;
constexpr uint32_t RepeatInterval = 50;
constexpr int MinThumb = 8;

int ClampTo(int64_t V, int Lo, int Hi) {
    // The upper bound is raised to Lo, so an inverted range returns Lo instead of feeding
    // std::clamp a bad range. Both bounds are ints, so the result always fits.
    return static_cast<int>(std::clamp<int64_t>(V, Lo, std::max(Lo, Hi)));
}

} // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 121, 17);
    SetTabStop(true);
    SetControlStyle(GetControlStyle().Exclude(csDoubleClicks).Include(csOpaque));
}

TScrollBar::~TScrollBar() = default;

// ---- Range ----------------------------------------------------------------------------------------

int TScrollBar::GetMaxPosition() const {
    // With a page, the last position is the one whose page ends at FMax. For example, range 0..99
    // with page 10 gives 99 - 9 = 90. Page 0 means there is no page, so the answer is FMax.
    if (FPageSize <= 0) return FMax;
    return ClampTo(static_cast<int64_t>(FMax) - (FPageSize - 1), FMin, FMax);
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
    AMax = std::max(AMax, AMin);
    const bool rangeChanged = AMin != FMin || AMax != FMax;
    FMin = AMin;
    FMax = AMax;
    // The page size is kept within the span. The span is capped at INT32_MAX because the full int
    // range plus one does not fit in an int.
    FPageSize = ClampTo(FPageSize, 0, static_cast<int>(std::min<int64_t>(int64_t{FMax} - FMin + 1, INT32_MAX)));
    const int pos = ClampTo(APosition, FMin, GetMaxPosition());
    const bool moved = pos != FPosition;
    FPosition = pos;
    // A range change alone only repaints. OnChange fires only when the stored position actually
    // moved.
    if (rangeChanged || moved) Invalidate();
    if (moved) Change();
}

void TScrollBar::SetPageSize(int Value) {
    const int64_t span = int64_t{FMax} - FMin + 1;
    Value = ClampTo(Value, 0, static_cast<int>(std::min<int64_t>(span, INT32_MAX)));
    if (Value == FPageSize) return;
    FPageSize = Value;
    // This Invalidate is needed because SetParams repaints only when the range or position
    // changes, yet the thumb's size has changed.
    Invalidate();
    SetParams(FPosition, FMin, FMax); // the largest position may have dropped below Position
}

void TScrollBar::SetKind(TScrollBarKind Value) {
    if (Value == FKind) return;
    FKind = Value;
    // Width and height are swapped, so a 121x17 horizontal bar becomes 17x121. While loading, the
    // stored bounds already fit the kind, so they are left alone.
    if (!IsLoading()) SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
    Invalidate();
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
    if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::Change() {
    if (OnChange) OnChange(this);
}

void TScrollBar::DoScroll(TScrollCode Code, int TrackPos) {
    // The sum is taken in 64 bits so FPosition + FLargeChange cannot overflow before the clamp.
    // TrackPos is only read for scPosition and scTrack. scEndScroll keeps the position but still
    // goes through Scroll.
    int64_t pos = FPosition;
    switch (Code) {
    case scLineUp: pos -= FSmallChange; break;
    case scLineDown: pos += FSmallChange; break;
    case scPageUp: pos -= FLargeChange; break;
    case scPageDown: pos += FLargeChange; break;
    case scPosition:
    case scTrack: pos = TrackPos; break;
    case scTop: pos = FMin; break;
    case scBottom: pos = GetMaxPosition(); break;
    case scEndScroll: break;
    }
    int p = ClampTo(pos, FMin, GetMaxPosition());
    // The OnScroll handler may change p, and SetPosition applies whatever it leaves.
    Scroll(Code, p);
    SetPosition(p);
}

// ---- Geometry -------------------------------------------------------------------------------------

int TScrollBar::Length() const {
    return FKind == sbHorizontal ? GetClientWidth() : GetClientHeight();
}

int TScrollBar::Thickness() const {
    return FKind == sbHorizontal ? GetClientHeight() : GetClientWidth();
}

int TScrollBar::ArrowLength() const {
    // Arrows are square, as long as the bar is thick, unless the bar is shorter than two
    // thicknesses. Then each arrow takes half the length. A 121x17 bar gives 17; a 20-pixel-long
    // bar gives 10.
    return std::max(0, std::min(Thickness(), Length() / 2));
}

bool TScrollBar::ThumbExtent(int& Start, int& Size) const {
    const int a = ArrowLength();
    const int track = Length() - 2 * a;
    const int64_t range = int64_t{GetMaxPosition()} - FMin;
    // There is no thumb when the bar is disabled, when the range has nothing to scroll, or when
    // the arrows use up the whole length.
    if (!GetEnabled() || range <= 0 || track <= 0) return false;
    const int64_t span = int64_t{FMax} - FMin + 1;
    // Example: 121x17, arrows 17, track 87, range 0..99, page 10. The proportional size 87 * 10 /
    // 100 = 8 meets MinThumb, so the size is 8. Position 45 then starts at 17 + 45 * 79 / 90 = 56.
    // Without a page the thumb is square.
    int64_t size = FPageSize > 0 ? std::max<int64_t>(MinThumb, track * int64_t{FPageSize} / span) : Thickness();
    // A MinThumb or Thickness longer than a short track leaves no room, so no thumb is shown.
    if (size > track || size <= 0) return false;
    Size = static_cast<int>(size);
    Start = a + static_cast<int>((int64_t{FPosition} - FMin) * (track - size) / range);
    return true;
}

int TScrollBar::PositionAt(int ThumbStart) const {
    int start = 0, size = 0;
    // With no thumb the current position is returned, so a drag changes nothing.
    if (!ThumbExtent(start, size)) return FPosition;
    const int a = ArrowLength();
    const int64_t free = Length() - 2 * a - size;
    if (free <= 0) return FMin;
    const int64_t x = std::clamp<int64_t>(ThumbStart - a, 0, free);
    const int64_t range = int64_t{GetMaxPosition()} - FMin;
    // This is the inverse of ThumbExtent, rounded to the nearest position. With free 79 and range
    // 90, x = 39 gives (7020 + 79) / 158 = 44.
    return ClampTo(FMin + (2 * x * range + free) / (2 * free), FMin, GetMaxPosition());
}

TRect TScrollBar::Span(int From, int To) const {
    // Zero or negative lengths give an empty rectangle, so such a part can never be hit.
    if (To <= From) return {};
    return FKind == sbHorizontal ? TRect{From, 0, To, Thickness()} : TRect{0, From, Thickness(), To};
}

int TScrollBar::Along(TPoint P) const {
    return FKind == sbHorizontal ? P.x : P.y;
}

TRect TScrollBar::PartRect(TScrollBarPart Part) const {
    const int len = Length(), a = ArrowLength();
    int start = 0, size = 0;
    const bool thumb = ThumbExtent(start, size);
    switch (Part) {
    case spLineUp: return Span(0, a);
    case spLineDown: return Span(len - a, len);
    case spThumb: return thumb ? Span(start, start + size) : TRect{};
    // The page areas are the track on either side of the thumb. Without a thumb they are empty, so
    // clicks on the track hit nothing.
    case spPageUp: return thumb ? Span(a, start) : TRect{};
    case spPageDown: return thumb ? Span(start + size, len - a) : TRect{};
    case spNone: break;
    }
    return {};
}

TScrollBarPart TScrollBar::HitTest(TPoint P) const {
    if (!GetClientRect().Contains(P)) return spNone;
    for (TScrollBarPart part : {spLineUp, spLineDown, spThumb, spPageUp, spPageDown})
        if (PartRect(part).Contains(P)) return part;
    return spNone;
}

// ---- Mouse and keys -------------------------------------------------------------------------------

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // Only the left button acts, and a second press is ignored while one is still being handled.
    if (Button != mbLeft || FPressed != spNone) return;
    if (GetTabStop() && CanFocus() && !Focused()) SetFocus();
    const TScrollBarPart part = HitTest({X, Y});
    if (part == spNone) return;
    FPressed = part;
    FPressedOver = true;
    FPointer = {X, Y};
    if (part == spThumb) {
        // The grab point inside the thumb is kept, so the thumb does not jump to put its edge
        // under the pointer.
        FDragOffset = Along({X, Y}) - Along(PartRect(spThumb).TopLeft());
        Invalidate();
        return;
    }
    Invalidate();
    // The first step happens at once. The timer then waits RepeatDelay, and WMTimer switches it to
    // RepeatInterval. FRepeating false marks that first tick as still pending.
    RepeatAction();
    // FPressed is checked again because a handler run by the scroll may have ended the press, for
    // example by disabling the control through EnabledChanged.
    if (FPressed != spNone && HandleAllocated() && SetTimer(GetHandle(), RepeatTimer, RepeatDelay) != 0)
        FRepeating = false;
}

void TScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FPressed == spNone) return;
    FPointer = {X, Y};
    if (FPressed == spThumb) {
        const int pos = PositionAt(Along({X, Y}) - FDragOffset);
        if (pos != FPosition) DoScroll(scTrack, pos);
        return;
    }
    // For a page area, anywhere in the client counts as over, because the area shrinks as the
    // thumb walks towards the pointer. An arrow must stay under the pointer.
    const bool over = FPressed == spPageUp || FPressed == spPageDown ? GetClientRect().Contains(FPointer)
                                                                       : HitTest(FPointer) == FPressed;
    if (over != FPressedOver) {
        FPressedOver = over;
        Invalidate();
    }
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || FPressed == spNone) return;
    const TScrollBarPart part = FPressed;
    StopRepeat();
    FPressed = spNone;
    Invalidate();
    // Releasing the thumb reports its final position with scPosition. Every release then ends with
    // scEndScroll.
    if (part == spThumb) DoScroll(scPosition, FPosition);
    DoScroll(scEndScroll);
}

bool TScrollBar::RepeatAction() {
    // A held arrow or page area returns true even while the pointer is elsewhere, so the timer
    // keeps running and paging resumes when the pointer comes back. The thumb and spNone return
    // false, which stops the timer.
    switch (FPressed) {
    case spLineUp:
        if (FPressedOver) DoScroll(scLineUp);
        return true;
    case spLineDown:
        if (FPressedOver) DoScroll(scLineDown);
        return true;
    case spPageUp:
    case spPageDown:
        // Pages on until the thumb has reached the pointer.
        if (FPressedOver && HitTest(FPointer) == FPressed) DoScroll(FPressed == spPageUp ? scPageUp : scPageDown);
        return true;
    default: return false;
    }
}

void TScrollBar::StopRepeat() {
    if (HandleAllocated()) KillTimer(GetHandle(), RepeatTimer);
    FRepeating = false;
}

void TScrollBar::WMTimer(TWMTimer& Message) {
    if (Message.TimerID != RepeatTimer) return;
    // The press ended elsewhere (the capture went to a dialogue, say): stop.
    if (FPressed == spNone || !GetMouseCapture()) {
        StopRepeat();
        if (FPressed != spNone) {
            FPressed = spNone;
            Invalidate();
        }
        return;
    }
    // Calling SetTimer again with the same ID replaces the period, so the 400 ms delay becomes a
    // 50 ms repeat.
    if (!FRepeating) {
        FRepeating = true;
        SetTimer(GetHandle(), RepeatTimer, RepeatInterval);
    }
    if (!RepeatAction()) StopRepeat();
}

void TScrollBar::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    TScrollCode code;
    // Arrow keys work in both directions whatever the Kind. Each key is one whole scroll followed
    // by scEndScroll; other keys only reach the base class.
    switch (Key) {
    case VK_UP:
    case VK_LEFT: code = scLineUp; break;
    case VK_DOWN:
    case VK_RIGHT: code = scLineDown; break;
    case VK_PRIOR: code = scPageUp; break;
    case VK_NEXT: code = scPageDown; break;
    case VK_HOME: code = scTop; break;
    case VK_END: code = scBottom; break;
    default: return;
    }
    DoScroll(code);
    DoScroll(scEndScroll);
}

void TScrollBar::WMGetDlgCode(TMessage& Message) {
    // DLGC_WANTARROWS keeps dialog navigation from taking the arrow keys this control scrolls
    // with.
    Message.Result = DLGC_WANTARROWS;
}

void TScrollBar::DoEnter() {
    // The focus shows on the thumb, so gaining or losing focus must repaint.
    Invalidate();
    TCustomControl::DoEnter();
}

void TScrollBar::DoExit() {
    Invalidate();
    TCustomControl::DoExit();
}

void TScrollBar::EnabledChanged() {
    // Disabling in the middle of a press drops the press and its timer. ThumbExtent also stops
    // giving a thumb once the bar is disabled.
    if (!GetEnabled() && FPressed != spNone) {
        StopRepeat();
        FPressed = spNone;
    }
    TCustomControl::EnabledChanged();
}

void TScrollBar::BoundsChanged(const TRect& OldBounds) {
    TCustomControl::BoundsChanged(OldBounds);
    Invalidate();
}

// ---- Picture --------------------------------------------------------------------------------------

void TScrollBar::Paint() {
    const int w = GetClientWidth(), h = GetClientHeight();
    if (w <= 0 || h <= 0) return;
    TBitmap frame(w, h);
    TCanvas* c = frame.GetCanvas();
    // The arrows are drawn embossed when the bar is disabled or has nothing to scroll.
    const bool active = GetEnabled() && GetMaxPosition() > FMin;

    // Track: the classic dither of highlight and face; a held page area shows dark.
    DrawDitherRect(c, GetClientRect(), clBtnHighlight, clBtnFace);
    for (TScrollBarPart page : {spPageUp, spPageDown})
        if (FPressed == page && FPressedOver) {
            c->GetBrush()->SetColor(cl3DDkShadow);
            c->FillRect(PartRect(page));
        }

    // Arrow buttons: raised, flat with a shadow frame while held, the arrow embossed when inactive.
    const TArrowDirection dirs[2] = {FKind == sbHorizontal ? adLeft : adUp,
                                     FKind == sbHorizontal ? adRight : adDown};
    const TScrollBarPart arrows[2] = {spLineUp, spLineDown};
    for (int i = 0; i < 2; ++i) {
        TRect r = PartRect(arrows[i]);
        if (r.IsEmpty()) continue;
        const bool down = FPressed == arrows[i] && FPressedOver;
        c->GetBrush()->SetColor(clBtnFace);
        c->FillRect(r);
        if (down)
            Frame3D(c, r, clBtnShadow, clBtnShadow);
        else
            DrawEdge(c, r, ekRaised);
        // An offset of 1 while held shifts the arrow one pixel right and down.
        DrawArrow(c, PartRect(arrows[i]), dirs[i], down ? 1 : 0, active);
    }

    // Thumb: a raised button; the focus shows as a dotted rectangle inside it.
    TRect t = PartRect(spThumb);
    if (!t.IsEmpty()) {
        c->GetBrush()->SetColor(clBtnFace);
        c->FillRect(t);
        DrawEdge(c, t, ekRaised);
        if (Focused()) DrawFocusRect(c, {t.Left + 1, t.Top + 1, t.Right - 1, t.Bottom - 1});
    }
    GetCanvas()->Draw(0, 0, &frame);
}

} // namespace qyx
