// Recording canvas operations into a display list and replaying them onto bitmaps.
#include "CanvasRecord.h"

#include <qyx/platform/Bitmap.h>

#include <algorithm>
#include <cstring>

namespace qyx {

/// The canvas state the recorder reads and the replay restores.
struct TCanvasAccess {
    // These accessors give the recorder and the replay reach into TCanvas's private clip and style
    // state.
    static bool Clipping(const TCanvas& C) { return C.FClipping; }
    static const TRect& ClipRect(const TCanvas& C) { return C.FClipRect; }
    static int StylePos(const TCanvas& C) { return C.FStylePos; }
    static void SetState(TCanvas& C, TPoint PenPos, int StylePos, bool Clipping, const TRect& Clip) {
        C.FPenPos = PenPos;
        C.FStylePos = StylePos;
        C.FClipping = Clipping;
        C.FClipRect = Clip;
    }
};

struct TCanvasRecordAccess {
    static int LayerFor(TCanvasRecorder& R, const TPixelSurface& S) { return R.LayerFor(S); }
    static TCanvasRecording& Recording(TCanvasRecorder& R) { return R.FRecording; }
    /// The live layer of S, or -1 (none is made).
    static int FindLayer(const TCanvasRecorder& R, const TPixelSurface& S);
};

namespace {

// The active recorder is per thread: drawing on other threads is never recorded by it.
thread_local TCanvasRecorder* GActive = nullptr;

/// Suspends recording on this thread (for replays, which draw through canvases themselves).
struct TRecordingPause {
    // Saved is initialised before the constructor body clears GActive, so the destructor restores
    // whichever recorder was active.
    TCanvasRecorder* Saved = GActive;
    TRecordingPause() { GActive = nullptr; }
    ~TRecordingPause() { GActive = Saved; }
    TRecordingPause(const TRecordingPause&) = delete;
    TRecordingPause& operator=(const TRecordingPause&) = delete;
};

TPixelFormat StoredFormat(TPixelFormat F) {
    return F == pfDevice || F == pfCustom ? pf32bit : F;
}

// A layer is identified by buffer address, size, stride and stored format. A different surface
// that reuses the same buffer with the same geometry is treated as the same layer.
bool SameSurface(const TCanvasLayer& L, const TPixelSurface& S) {
    return L.Bits == S.Bits && L.Width == S.Width && L.Height == S.Height && L.Stride == S.Stride &&
           L.Format == StoredFormat(S.Format);
}

} // namespace

int TCanvasRecordAccess::FindLayer(const TCanvasRecorder& R, const TPixelSurface& S) {
    // The search runs newest first and skips forgotten layers. A surface forgotten and then drawn
    // on again therefore gets a fresh layer.
    for (size_t i = R.FRecording.Layers.size(); i-- > 0;)
        if (!R.FForgotten[i] && SameSurface(R.FRecording.Layers[i], S)) return static_cast<int>(i);
    return -1;
}

namespace {

/// A bitmap holding a copy of the surface's pixels and palette.
std::shared_ptr<const TBitmap> Snapshot(const TPixelSurface& S) {
    auto b = std::make_shared<TBitmap>(S.Width, S.Height, StoredFormat(S.Format));
    if (S.Palette != nullptr && S.PaletteSize > 0) b->SetPalette({S.Palette, S.Palette + S.PaletteSize});
    // Each row copies only the smaller of the two strides, so neither buffer is overrun when the
    // strides differ.
    const size_t n = std::min<size_t>(static_cast<size_t>(b->GetStride()), static_cast<size_t>(S.Stride));
    for (int y = 0; y < S.Height; ++y)
        std::memcpy(b->GetScanLine(y), S.Bits + static_cast<ptrdiff_t>(y) * S.Stride, n);
    return b;
}

bool SameFont(const TFont& A, const TFont& B) {
    return A.GetName() == B.GetName() && A.GetHeight() == B.GetHeight() && A.GetColor() == B.GetColor() &&
           A.GetStyle() == B.GetStyle() && A.GetOrientation() == B.GetOrientation() &&
           A.GetPitch() == B.GetPitch() && A.GetCharset() == B.GetCharset();
}

/// A command carrying Canvas's state, or nothing when no recorder is active or the canvas has no view.
bool Begin(const TCanvas& Canvas, TCanvasCommandKind Kind, TCanvasCommand& Cmd, TCanvasRecorder*& Rec) {
    Rec = GActive;
    if (Rec == nullptr || Canvas.GetTarget() == nullptr) return false;
    TCanvasView view;
    if (!Canvas.GetTarget()->GetCanvasView(view) || view.Surface.Bits == nullptr) return false;
    Cmd.Kind = Kind;
    // LayerFor may create the layer and snapshot the surface here. Because the hooks run before
    // drawing, that snapshot holds the pixels as they were before this command.
    Cmd.Layer = TCanvasRecordAccess::LayerFor(*Rec, view.Surface);
    Cmd.Origin = view.Origin;
    Cmd.ViewClip = view.Clip;
    Cmd.Clipping = TCanvasAccess::Clipping(Canvas);
    Cmd.ClipRect = TCanvasAccess::ClipRect(Canvas);
    Cmd.PenPos = Canvas.GetPenPos();
    Cmd.StylePos = TCanvasAccess::StylePos(Canvas);
    const TPen* pen = Canvas.GetPen();
    Cmd.Pen = {pen->GetColor(), pen->GetWidth(), pen->GetStyle(), pen->GetMode()};
    Cmd.Brush = {Canvas.GetBrush()->GetColor(), Canvas.GetBrush()->GetStyle()};
    Cmd.CopyMode = Canvas.GetCopyMode();
    Cmd.StretchMode = Canvas.GetStretchMode();
    // Fonts are shared between consecutive commands while unchanged.
    const auto& cmds = TCanvasRecordAccess::Recording(*Rec).Commands;
    const TFont* font = Canvas.GetFont();
    // A font is shared only with the immediately preceding command. An A, B, A sequence stores
    // three font objects.
    if (!cmds.empty() && cmds.back().Font && SameFont(*cmds.back().Font, *font)) {
        Cmd.Font = cmds.back().Font;
    } else {
        auto f = std::make_shared<TFont>();
        f->Assign(font);
        Cmd.Font = std::move(f);
    }
    return true;
}

void Commit(TCanvasRecorder* Rec, TCanvasCommand&& Cmd) {
    TCanvasRecordAccess::Recording(*Rec).Commands.push_back(std::move(Cmd));
}

/// A target showing a replay layer with a recorded origin and clip.
class TReplayTarget : public TCanvasTarget {
public:
    TCanvasView View;
    bool GetCanvasView(TCanvasView& V) override {
        V = View;
        return true;
    }
};

} // namespace

// ---- Hooks ----------------------------------------------------------------------------------------

void RecordPoints(const TCanvas& Canvas, TCanvasCommandKind Kind, std::span<const TPoint> Points,
                  TColor Color) {
    // This check avoids building a command at all when no recorder is active on this thread.
    if (GActive == nullptr) return; // not recording: nothing to build
    TCanvasCommand cmd;
    TCanvasRecorder* rec = nullptr;
    if (!Begin(Canvas, Kind, cmd, rec)) return;
    cmd.Points.assign(Points.begin(), Points.end());
    cmd.Color = Color;
    Commit(rec, std::move(cmd));
}

void RecordRect(const TCanvas& Canvas, TCanvasCommandKind Kind, const TRect& R) {
    if (GActive == nullptr) return; // not recording: nothing to build
    TCanvasCommand cmd;
    TCanvasRecorder* rec = nullptr;
    if (!Begin(Canvas, Kind, cmd, rec)) return;
    cmd.Rect = R;
    Commit(rec, std::move(cmd));
}

void RecordText(const TCanvas& Canvas, TCanvasCommandKind Kind, const TRect& R, TPoint P,
                const std::string& Text) {
    if (GActive == nullptr) return; // not recording: nothing to build
    TCanvasCommand cmd;
    TCanvasRecorder* rec = nullptr;
    if (!Begin(Canvas, Kind, cmd, rec)) return;
    cmd.Rect = R;
    cmd.Points = {P};
    cmd.Text = Text;
    Commit(rec, std::move(cmd));
}

void RecordBitmap(const TCanvas& Canvas, TCanvasCommandKind Kind, const TRect& R, const TBitmap* Bitmap) {
    if (GActive == nullptr || Bitmap == nullptr || Bitmap->GetEmpty()) return;
    TCanvasCommand cmd;
    TCanvasRecorder* rec = nullptr;
    if (!Begin(Canvas, Kind, cmd, rec)) return;
    cmd.Rect = R;
    cmd.Points = {R.TopLeft()};
    // A bitmap drawn on while recording is a layer: its drawing can be followed.
    cmd.SourceLayer = TCanvasRecordAccess::FindLayer(*rec, Bitmap->GetSurface());
    // The command holds its own TBitmap, assigned from Bitmap, and replay draws from it.
    auto copy = std::make_shared<TBitmap>();
    copy->Assign(Bitmap);
    cmd.Bitmap = std::move(copy);
    Commit(rec, std::move(cmd));
}

void RecordRead(const TCanvas& Canvas, const TRect& R) {
    TCanvasRecorder* rec = GActive;
    if (rec == nullptr || Canvas.GetTarget() == nullptr) return; // not recording: nothing to build
    TCanvasView view;
    if (!Canvas.GetTarget()->GetCanvasView(view) || view.Surface.Bits == nullptr) return;
    // Reads in a row (a scan of an area) become one marker of the area they cover.
    auto& cmds = TCanvasRecordAccess::Recording(*rec).Commands;
    if (!cmds.empty()) {
        TCanvasCommand& last = cmds.back();
        // Merging needs the last command to be a read of the same layer at the same origin. For
        // example, reads of (3,4) and then (5,4) end as one command with Rect {3,4,6,5}.
        if (last.Kind == TCanvasCommandKind::ReadPixels && last.Origin == view.Origin &&
            last.Layer == TCanvasRecordAccess::LayerFor(*rec, view.Surface)) {
            last.Rect = {std::min(last.Rect.Left, R.Left), std::min(last.Rect.Top, R.Top),
                         std::max(last.Rect.Right, R.Right), std::max(last.Rect.Bottom, R.Bottom)};
            return;
        }
    }
    TCanvasCommand cmd;
    if (!Begin(Canvas, TCanvasCommandKind::ReadPixels, cmd, rec)) return;
    cmd.Rect = R;
    Commit(rec, std::move(cmd));
}

void RecordCopy(const TCanvas& Canvas, const TRect& Dest, const TCanvas* Source, const TRect& SourceRect) {
    if (Source == nullptr || Source->GetTarget() == nullptr || GActive == nullptr) return;
    TCanvasView sv;
    if (!Source->GetTarget()->GetCanvasView(sv) || sv.Surface.Bits == nullptr) return;
    TCanvasCommand cmd;
    TCanvasRecorder* rec = nullptr;
    if (!Begin(Canvas, TCanvasCommandKind::CopyRect, cmd, rec)) return;
    cmd.Rect = Dest;
    // Unlike RecordBitmap, the copy's source surface becomes a layer, with a snapshot if it has
    // none yet, so replay can copy from it.
    cmd.SourceLayer = TCanvasRecordAccess::LayerFor(*rec, sv.Surface);
    cmd.SourceOrigin = sv.Origin;
    cmd.Source = SourceRect;
    Commit(rec, std::move(cmd));
}

// ---- TCanvasRecorder ------------------------------------------------------------------------------

TCanvasRecorder::TCanvasRecorder() : FOuter(GActive) {
    // Recorders form a per-thread chain: the newest becomes active and remembers the previous one
    // in FOuter.
    GActive = this;
}

TCanvasRecorder::~TCanvasRecorder() {
    // A recorder ended before a later one (a print job's recorder) leaves the chain where it is.
    if (GActive == this) {
        GActive = FOuter;
        return;
    }
    // A recorder that is not the active one is unlinked from the chain. For example, with B active
    // over A, destroying A sets B's FOuter to A's FOuter.
    for (TCanvasRecorder* r = GActive; r != nullptr; r = r->FOuter)
        if (r->FOuter == this) {
            r->FOuter = FOuter;
            return;
        }
}

TCanvasRecorder* TCanvasRecorder::Active() {
    return GActive;
}

TCanvasRecording TCanvasRecorder::TakeRecording() {
    TCanvasRecording r = std::move(FRecording);
    // The recorder is emptied after the move so that recording can continue into a fresh
    // recording. FForgotten is cleared to keep it matched with the now-empty Layers.
    FRecording = {};
    FForgotten.clear();
    return r;
}

void TCanvasRecorder::ForgetSurface(const TPixelSurface& Surface) {
    for (size_t i = 0; i < FRecording.Layers.size(); ++i)
        if (SameSurface(FRecording.Layers[i], Surface)) FForgotten[i] = true;
}

void TCanvasRecorder::AddLayer(const TPixelSurface& Surface, std::shared_ptr<const TBitmap> Initial) {
    TCanvasLayer l;
    l.Bits = Surface.Bits;
    l.Width = Surface.Width;
    l.Height = Surface.Height;
    l.Stride = Surface.Stride;
    l.Format = StoredFormat(Surface.Format);
    // The supplied image is used only when its size and stored format match the surface. Otherwise
    // the surface's current pixels are copied.
    const bool fits = Initial && Initial->GetWidth() == Surface.Width && Initial->GetHeight() == Surface.Height &&
                      Initial->GetPixelFormat() == l.Format;
    if (fits) {
        l.Initial = std::move(Initial);
    } else {
        // Recording is paused while the snapshot is built, so building it adds no commands.
        TRecordingPause pause;
        l.Initial = Snapshot(Surface);
    }
    FRecording.Layers.push_back(std::move(l));
    // FForgotten is kept parallel to Layers, one flag per index.
    FForgotten.push_back(false);
}

int TCanvasRecorder::LayerFor(const TPixelSurface& Surface) {
    if (const int found = TCanvasRecordAccess::FindLayer(*this, Surface); found >= 0) return found;
    AddLayer(Surface, nullptr);
    return static_cast<int>(FRecording.Layers.size() - 1);
}

// ---- Replay ---------------------------------------------------------------------------------------

int TCanvasRecording::FindLayer(const TPixelSurface& Surface) const {
    // Unlike the recorder's lookup, this one has no forgotten flags to skip and returns the newest
    // matching layer.
    for (size_t i = Layers.size(); i-- > 0;)
        if (SameSurface(Layers[i], Surface)) return static_cast<int>(i);
    return -1;
}

std::vector<std::unique_ptr<TBitmap>> TCanvasRecording::Replay() const {
    // Replay draws through real canvases, so recording is paused to keep it out of any recorder
    // active on this thread.
    TRecordingPause pause;
    std::vector<std::unique_ptr<TBitmap>> out;
    // The output bitmaps are indexed like Layers, so each command's Layer and SourceLayer select
    // the right bitmap. Each starts from its layer's initial image.
    out.reserve(Layers.size());
    for (const TCanvasLayer& l : Layers) {
        auto b = std::make_unique<TBitmap>();
        b->Assign(l.Initial.get());
        out.push_back(std::move(b));
    }
    for (const TCanvasCommand& c : Commands) ReplayCommand(c, out);
    return out;
}

void TCanvasRecording::ReplayCommand(const TCanvasCommand& C,
                                     const std::vector<std::unique_ptr<TBitmap>>& Layers) {
    // A command whose layer index is out of range is skipped.
    if (C.Layer < 0 || static_cast<size_t>(C.Layer) >= Layers.size()) return;
    TRecordingPause pause;
    TReplayTarget target;
    target.View.Surface = Layers[static_cast<size_t>(C.Layer)]->GetSurface();
    target.View.Origin = C.Origin;
    target.View.Clip = C.ViewClip;
    TCanvas canvas(&target);
    canvas.GetPen()->SetColor(C.Pen.Color);
    canvas.GetPen()->SetWidth(C.Pen.Width);
    canvas.GetPen()->SetStyle(C.Pen.Style);
    canvas.GetPen()->SetMode(C.Pen.Mode);
    canvas.GetBrush()->SetColor(C.Brush.Color);
    canvas.GetBrush()->SetStyle(C.Brush.Style);
    if (C.Font) canvas.SetFont(C.Font.get());
    canvas.SetCopyMode(C.CopyMode);
    canvas.SetStretchMode(C.StretchMode);
    // The recorded clip and pen state are restored last, so LineTo starts from the recorded pen
    // position and continues the recorded dash phase.
    TCanvasAccess::SetState(canvas, C.PenPos, C.StylePos, C.Clipping, C.ClipRect);
    // A missing point reads as {0,0}.
    const auto pt = [&](size_t i) { return i < C.Points.size() ? C.Points[i] : TPoint{}; };
    using K = TCanvasCommandKind;
    switch (C.Kind) {
    case K::LineTo: canvas.LineTo(pt(0).x, pt(0).y); break;
    case K::Polyline: canvas.Polyline(C.Points); break;
    case K::Polygon: canvas.Polygon(C.Points); break;
    case K::Rectangle: canvas.Rectangle(pt(0).x, pt(0).y, pt(1).x, pt(1).y); break;
    case K::Ellipse: canvas.Ellipse(pt(0).x, pt(0).y, pt(1).x, pt(1).y); break;
    case K::Arc:
    case K::Pie: {
        const TPoint a = pt(0), b = pt(1), s = pt(2), e = pt(3);
        if (C.Kind == K::Arc)
            canvas.Arc(a.x, a.y, b.x, b.y, s.x, s.y, e.x, e.y);
        else
            canvas.Pie(a.x, a.y, b.x, b.y, s.x, s.y, e.x, e.y);
        break;
    }
    case K::FillRect: canvas.FillRect(C.Rect); break;
    case K::FrameRect: canvas.FrameRect(C.Rect); break;
    case K::InvertRect: canvas.InvertRect(C.Rect); break;
    case K::SetPixel: canvas.SetPixels(pt(0).x, pt(0).y, C.Color); break;
    case K::TextOut: canvas.TextOut(pt(0).x, pt(0).y, C.Text); break;
    case K::TextRect: canvas.TextRect(C.Rect, pt(0).x, pt(0).y, C.Text); break;
    case K::Draw: canvas.Draw(pt(0).x, pt(0).y, C.Bitmap.get()); break;
    case K::StretchDraw: canvas.StretchDraw(C.Rect, C.Bitmap.get()); break;
    // Reads only mark the area read, so they draw nothing.
    case K::ReadPixels: break;
    case K::CopyRect: {
        if (C.SourceLayer < 0 || static_cast<size_t>(C.SourceLayer) >= Layers.size()) break;
        TReplayTarget source;
        source.View.Surface = Layers[static_cast<size_t>(C.SourceLayer)]->GetSurface();
        source.View.Origin = C.SourceOrigin;
        // The source view is clipped to its whole surface, while the destination keeps its
        // recorded view clip.
        source.View.Clip = {0, 0, source.View.Surface.Width, source.View.Surface.Height};
        TCanvas from(&source);
        canvas.CopyRect(C.Rect, &from, C.Source);
        break;
    }
    }
}

} // namespace qyx
