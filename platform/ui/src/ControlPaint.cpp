// Surfaces and painting: canvas views of controls, invalid areas, WM_PAINT and composition.
#include "UiInternal.h"
#include <qyx/platform/ScopeGuard.h>

#include <algorithm>

namespace qyx {

namespace {

// Gives every control a drawing surface: a windowed control, or one without a parent, owns a
// bitmap, while any other control draws into its parent's bitmap at its own position. Invalidate
// grows the holder's invalid rectangle and requests a paint. PaintHolder takes that rectangle and
// either sends WM_PAINT to a windowed holder or paints a parentless graphic directly; WMPaint
// fills the background, paints the window and then its graphic children, all clipped to the area.
// After each paint the changed area is moved up the parent chain into top-level client coordinates
// and reported to that window's host. PaintTo copies a window's bitmap, and those of its visible
// windowed descendants, onto another canvas.
TRect Union(const TRect& A, const TRect& B) {
    if (A.IsEmpty()) return B;
    if (B.IsEmpty()) return A;
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
            std::max(A.Bottom, B.Bottom)};
}

TRect Offset(const TRect& R, TPoint P) {
    return {R.Left + P.x, R.Top + P.y, R.Right + P.x, R.Bottom + P.y};
}

// Edges count as inside, so a rectangle equal to the area covers it.
bool Covers(const TRect& Outer, const TRect& Inner) {
    return Outer.Left <= Inner.Left && Outer.Top <= Inner.Top && Outer.Right >= Inner.Right &&
           Outer.Bottom >= Inner.Bottom;
}

/// Resets a holder's painting state however the paint ends.
struct TPaintScope {
    bool& Flag;
    // The flag is cleared even when painting throws, so later canvas views are not clipped to an
    // old FPaintClip.
    ~TPaintScope() { Flag = false; }
};

/// The area of a control within its holder's surface (surface coordinates), clipped to the surface
/// and, during a paint, to the area being painted.
TRect ViewRect(const TControl* C, TControl* Holder, TPoint Off, bool Windowed, const TRect& PaintClip,
               bool Painting) {
    const TSize s = TUiInternal::SurfaceSize(Holder);
    // A windowed control's surface is its client area at offset zero; a graphic child uses its
    // full size at its place in the parent. Example: a 50x20 child at (10,5) on a 40x40 surface
    // gives {10,5,40,25}.
    const int w = Windowed ? C->GetClientWidth() : C->GetWidth();
    const int h = Windowed ? C->GetClientHeight() : C->GetHeight();
    TRect r = Intersect({Off.x, Off.y, Off.x + w, Off.y + h}, {0, 0, s.cx, s.cy});
    if (Painting) r = Intersect(r, PaintClip);
    return r;
}

} // namespace

// ---- Surfaces -------------------------------------------------------------------------------------

bool TUiInternal::IsHolder(const TControl* C) {
    return C->FWindowed || C->FParent == nullptr;
}

TControl* TUiInternal::HolderOf(const TControl* C, TPoint& Offset) {
    if (IsHolder(C)) {
        Offset = {0, 0};
        return const_cast<TControl*>(C);
    }
    // The offset is the control's own Left/Top in its parent.
    Offset = {C->FLeft, C->FTop};
    return C->FParent;
}

TSize TUiInternal::SurfaceSize(const TControl* Holder) {
    // A windowed holder's surface excludes its borders, because it matches the client area.
    if (Holder->FWindowed) return {Holder->GetClientWidth(), Holder->GetClientHeight()};
    return {Holder->FWidth, Holder->FHeight};
}

void TUiInternal::EnsureSurface(TControl* Holder) {
    const TSize s = SurfaceSize(Holder);
    // The bitmap is created on first use and resized only when the size differs, so pixels from
    // earlier paints survive.
    if (!Holder->FSurface) {
        Holder->FSurface = std::make_unique<TBitmap>(s.cx, s.cy);
    } else if (Holder->FSurface->GetWidth() != s.cx || Holder->FSurface->GetHeight() != s.cy) {
        Holder->FSurface->SetSize(s.cx, s.cy);
    }
}

bool TControl::TDrawTarget::GetCanvasView(TCanvasView& View) {
    TPoint off;
    TControl* holder = TUiInternal::HolderOf(&FControl, off);
    const TSize s = TUiInternal::SurfaceSize(holder);
    // A zero-sized holder gives no view, and no empty bitmap is created.
    if (s.cx <= 0 || s.cy <= 0) return false;
    TUiInternal::EnsureSurface(holder);
    View.Surface = holder->FSurface->GetSurface();
    View.Origin = off;
    // While the holder paints, the view is limited to the area being painted, so drawing cannot
    // overwrite pixels outside it.
    View.Clip = ViewRect(&FControl, holder, off, FControl.FWindowed, holder->FPaintClip, holder->FPainting);
    return true;
}

void TControl::TDrawTarget::CanvasChanged() {
    TPoint off;
    TControl* holder = TUiInternal::HolderOf(&FControl, off);
    TUiInternal::SurfaceChanged(
        holder, ViewRect(&FControl, holder, off, FControl.FWindowed, holder->FPaintClip, holder->FPainting));
}

void TUiInternal::SurfaceChanged(TControl* Holder, const TRect& R) {
    if (R.IsEmpty()) return;
    // Find the top-level window and the holder's position in its client area.
    TPoint off{0, 0};
    TControl* c = Holder;
    // Summing Left/Top up to the root gives the holder's place in the top window. Example: a
    // holder at (10,20) in a panel at (5,5) gives (15,25).
    while (c->FParent != nullptr) {
        off.x += c->FLeft;
        off.y += c->FTop;
        c = c->FParent;
    }
    // A parentless graphic control, or a top window without a host, has nowhere to report to, so
    // the change is dropped.
    if (!c->FWindowed) return;
    TWinControl* top = static_cast<TWinControl*>(c);
    if (top->FHost == nullptr) return;
    const TRect area = Intersect(Offset(R, off), top->GetClientRect());
    if (!area.IsEmpty()) top->FHost->SurfaceChanged(area);
}

// ---- Invalidation ---------------------------------------------------------------------------------

void TUiInternal::InvalidateHolder(TControl* Holder, const TRect& R) {
    if (Holder->IsDestroying()) return;
    const TSize s = SurfaceSize(Holder);
    // Clipped areas are merged into one bounding rectangle: {0,0,10,10} and {50,50,60,60} become
    // {0,0,60,60}.
    const TRect r = Intersect(R, {0, 0, s.cx, s.cy});
    if (r.IsEmpty()) return;
    Holder->FInvalid = Union(Holder->FInvalid, r);
    RequestPaint(Holder);
}

void TControl::Invalidate() {
    // A holder invalidates its whole surface. A graphic child invalidates its bounds in the
    // parent, and only when visible or designing.
    if (FWindowed || FParent == nullptr) {
        const TSize s = TUiInternal::SurfaceSize(this);
        TUiInternal::InvalidateHolder(this, {0, 0, s.cx, s.cy});
    } else if (FVisible || IsDesigning()) {
        TUiInternal::InvalidateHolder(FParent, GetBoundsRect());
    }
}

void TControl::Update() {
    TPoint off;
    TUiInternal::PaintHolder(TUiInternal::HolderOf(this, off));
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TUiInternal::PaintHolder(TControl* Holder) {
    if (Holder->FInvalid.IsEmpty() || !Holder->GetShowing()) return;
    TRect r = Holder->FInvalid;
    // The invalid area is cleared before painting, so invalidations made during the paint wait for
    // the next one. The pending request is cancelled because this paint serves it.
    Holder->FInvalid = {};
    CancelPaint(Holder);
    if (Holder->FWindowed) {
        // The rectangle's address is only valid during this call, since r is local.
        Holder->Perform(WM_PAINT, 0, reinterpret_cast<intptr_t>(&r));
        return;
    }
    EnsureSurface(Holder);
    Holder->FPainting = true;
    Holder->FPaintClip = r;
    {
        // The scope ends before SurfaceChanged, so the report runs with painting already off.
        TPaintScope scope{Holder->FPainting};
        PaintGraphic(Holder);
    }
    SurfaceChanged(Holder, r);
}

void TUiInternal::PaintGraphic(TControl* Graphic) {
    if (auto* g = dynamic_cast<TGraphicControl*>(Graphic)) g->Paint();
}

// ---- WM_PAINT and composition ---------------------------------------------------------------------

void TWinControl::WMPaint(TWMPaint& Message) {
    const TSize s = TUiInternal::SurfaceSize(this);
    const TRect r = Intersect(Message.Area, {0, 0, s.cx, s.cy});
    if (r.IsEmpty()) return;
    TUiInternal::EnsureSurface(this);
    FPainting = true;
    FPaintClip = r;
    {
        TPaintScope scope{FPainting};
        // Windowed children have their own surfaces. Hidden children are painted only while
        // designing, and not when marked csNoDesignVisible.
        const auto paintable = [this](const TControl* c) {
            return !c->FWindowed &&
                   (c->FVisible || (IsDesigning() && !c->FControlStyle.Contains(csNoDesignVisible)));
        };
        // An opaque graphic child covering the whole area makes the parent's own painting useless.
        const bool covered = std::any_of(FControls.begin(), FControls.end(), [&](const TControl* c) {
            return paintable(c) && c->FControlStyle.Contains(csOpaque) && Covers(c->GetBoundsRect(), r);
        });
        if (!covered) {
            if (!GetControlStyle().Contains(csOpaque)) {
                TCanvas* sc = FSurface->GetCanvas();
                sc->GetBrush()->SetStyle(bsSolid);
                sc->GetBrush()->SetColor(GetColor());
                sc->FillRect(r);
            }
            PaintWindow();
        }
        // A copy is used so that a paint handler adding or removing children cannot break the
        // loop. ContainsControl skips children removed meanwhile.
        const std::vector<TControl*> children = FControls;
        for (TControl* c : children) {
            if (!ContainsControl(c) || !paintable(c)) continue;
            if (Intersect(c->GetBoundsRect(), r).IsEmpty()) continue;
            TUiInternal::PaintGraphic(c);
        }
    }
    TUiInternal::SurfaceChanged(this, r);
}

namespace {

void Compose(TWinControl* W, TCanvas* Canvas, TPoint At, const TRect& Clip) {
    TUiInternal::EnsureSurface(W);
    TBitmap* surface = TUiInternal::Surface(W);
    // The bitmap's area on the target is clipped to Clip; a child's Clip is also limited to its
    // parent's copied area, so parts past the parent are cut.
    const TRect own = Intersect({At.x, At.y, At.x + surface->GetWidth(), At.y + surface->GetHeight()}, Clip);
    if (own.IsEmpty()) return;
    // The source rectangle is the same area shifted back by At into bitmap coordinates.
    Canvas->CopyRect(own, surface->GetCanvas(), Offset(own, {-At.x, -At.y}));
    for (int i = 0; i < W->GetControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(W->GetControls(i));
        if (child == nullptr || !child->GetVisible()) continue;
        // Child positions are relative to the parent's client origin. Example: At (0,0) with Left
        // 10, Top 20 draws the child at (10,20).
        const TPoint p{At.x + child->GetLeft(), At.y + child->GetTop()};
        Compose(child, Canvas, p,
                Intersect(own, {p.x, p.y, p.x + child->GetWidth(), p.y + child->GetHeight()}));
    }
}

} // namespace

void TWinControl::PaintTo(TCanvas* Canvas, int X, int Y) {
    if (Canvas == nullptr) return;
    const TCopyMode mode = Canvas->GetCopyMode();
    Canvas->SetCopyMode(cmSrcCopy);
    // The canvas's copy mode is restored on every exit.
    const TScopeExit restore([Canvas, mode] { Canvas->SetCopyMode(mode); });
    Compose(this, Canvas, {X, Y}, {X, Y, X + GetClientWidth(), Y + GetClientHeight()});
}

} // namespace qyx
