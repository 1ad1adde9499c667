// Vector output: recorded canvas commands drawn through a QPainter (PDF through QPdfWriter, SVG
// through QSvgGenerator), with raster-only drawing embedded as images of the area it touched.
#include "QtInternal.h"

#include <qyx/platform/CanvasRecording.h>
#include <qyx/platform/ControlPicture.h>
#include <qyx/platform/Exceptions.h>
#include <qyx/platform/VectorOutput.h>

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#ifdef QYX_QT_SVG
#include <QSvgGenerator>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <tuple>

namespace qyx {

namespace {

using K = TCanvasCommandKind;

QColor ToQColor(TColor C) {
    const uint32_t v = static_cast<uint32_t>(ColorToRGB(C));
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

TRect Normalised(TPoint A, TPoint B) {
    return {std::min(A.x, B.x), std::min(A.y, B.y), std::max(A.x, B.x), std::max(A.y, B.y)};
}

TRect Intersect(const TRect& A, const TRect& B) {
    const TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                  std::min(A.Bottom, B.Bottom)};
    return r.Right > r.Left && r.Bottom > r.Top ? r : TRect{};
}

TRect Translated(const TRect& R, TPoint P) {
    return {R.Left + P.x, R.Top + P.y, R.Right + P.x, R.Bottom + P.y};
}

/// The surface area a command may touch: its clip (surface coordinates).
TRect ClipOf(const TCanvasCommand& C) {
    TRect r = C.ViewClip;
    if (C.Clipping) r = Intersect(r, Translated(C.ClipRect, C.Origin));
    return r;
}

/// True when the command has no vector form: raster pen modes, inversion, raster copies, bitmaps
/// drawn with a raster operation or transparently, copies that stretch.
bool RasterOnly(const TCanvasCommand& C) {
    switch (C.Kind) {
    case K::InvertRect: return true;
    case K::Draw:
    case K::StretchDraw: return C.CopyMode != cmSrcCopy || (C.Bitmap && C.Bitmap->GetTransparent());
    case K::CopyRect:
        return C.CopyMode != cmSrcCopy || C.Rect.Right - C.Rect.Left != C.Source.Right - C.Source.Left ||
               C.Rect.Bottom - C.Rect.Top != C.Source.Bottom - C.Source.Top;
    case K::LineTo:
    case K::Polyline:
    case K::Polygon:
    case K::Rectangle:
    case K::Ellipse:
    case K::Arc:
    case K::Pie: return C.Pen.Mode != pmCopy;
    default: return false;
    }
}

TRect Union(const TRect& A, const TRect& B) {
    if (A.IsEmpty()) return B;
    if (B.IsEmpty()) return A;
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
            std::max(A.Bottom, B.Bottom)};
}

/// The surface area a command may touch (a bound: its geometry widened by the pen, text by its
/// cell; turned text by the whole clip), within its clip.
TRect TouchedArea(const TCanvasCommand& C) {
    TRect r{};
    switch (C.Kind) {
    case K::ReadPixels: return {};
    case K::InvertRect:
    case K::CopyRect:
    case K::StretchDraw:
    case K::FillRect:
    case K::FrameRect:
    case K::TextRect: r = Normalised(C.Rect.TopLeft(), {C.Rect.Right, C.Rect.Bottom}); break;
    case K::Draw:
        if (C.Bitmap)
            r = {C.Points[0].x, C.Points[0].y, C.Points[0].x + C.Bitmap->GetWidth(),
                 C.Points[0].y + C.Bitmap->GetHeight()};
        break;
    case K::SetPixel: r = {C.Points[0].x, C.Points[0].y, C.Points[0].x + 1, C.Points[0].y + 1}; break;
    case K::TextOut: {
        if (C.Font && C.Font->GetOrientation() != 0) return ClipOf(C);
        TCanvas metrics;
        if (C.Font) metrics.SetFont(C.Font.get());
        const TSize ext = metrics.TextExtent(C.Text);
        r = {C.Points[0].x, C.Points[0].y, C.Points[0].x + ext.cx, C.Points[0].y + ext.cy};
        break;
    }
    default: {
        std::vector<TPoint> pts = C.Points;
        if (C.Kind == K::LineTo) pts.push_back(C.PenPos);
        if (C.Kind == K::Arc || C.Kind == K::Pie) pts.resize(std::min<size_t>(pts.size(), 2));
        if (pts.empty()) return {};
        r = {pts[0].x, pts[0].y, pts[0].x, pts[0].y};
        for (const TPoint p : pts)
            r = {std::min(r.Left, p.x), std::min(r.Top, p.y), std::max(r.Right, p.x),
                 std::max(r.Bottom, p.y)};
        const int grow = std::max(1, C.Pen.Width) + 1;
        r = {r.Left - grow, r.Top - grow, r.Right + grow, r.Bottom + grow};
    }
    }
    return Intersect(Translated(r, C.Origin), ClipOf(C));
}

/// The surface area a command covers with opaque paint (nothing of what was there shows through),
/// or an empty rectangle.
TRect OpaqueArea(const TCanvasCommand& C) {
    switch (C.Kind) {
    case K::FillRect:
    case K::TextRect:
        if (C.Brush.Style != bsSolid) return {};
        break;
    case K::Draw:
    case K::StretchDraw:
        if (C.CopyMode != cmSrcCopy || !C.Bitmap || C.Bitmap->GetTransparent()) return {};
        break;
    case K::CopyRect:
        if (C.CopyMode != cmSrcCopy || C.SourceLayer == C.Layer) return {};
        break;
    default: return {};
    }
    return TouchedArea(C);
}

/// Adds Piece to a set of rectangles, widening one it continues along a row or a column.
void AddPiece(std::vector<TRect>& Rects, const TRect& Piece) {
    for (auto it = Rects.rbegin(); it != Rects.rend(); ++it) {
        TRect& r = *it;
        const bool row = r.Top == Piece.Top && r.Bottom == Piece.Bottom && Piece.Left <= r.Right + 1 &&
                         Piece.Right >= r.Left - 1;
        const bool column = r.Left == Piece.Left && r.Right == Piece.Right && Piece.Top <= r.Bottom + 1 &&
                            Piece.Bottom >= r.Top - 1;
        if (row || column) {
            r = Union(r, Piece);
            return;
        }
    }
    Rects.push_back(Piece);
}

/// Joins rectangles of equal width that lie on top of each other (rows of one area).
void JoinRows(std::vector<TRect>& Rects) {
    std::sort(Rects.begin(), Rects.end(), [](const TRect& A, const TRect& B) {
        return std::tie(A.Left, A.Right, A.Top) < std::tie(B.Left, B.Right, B.Top);
    });
    std::vector<TRect> out;
    for (const TRect& r : Rects)
        if (!out.empty() && out.back().Left == r.Left && out.back().Right == r.Right && r.Top <= out.back().Bottom)
            out.back().Bottom = std::max(out.back().Bottom, r.Bottom);
        else
            out.push_back(r);
    Rects = std::move(out);
}

QPen ToQPen(const TCanvasPenState& P) {
    if (P.Style == psClear) return Qt::NoPen;
    QPen pen(ToQColor(P.Color));
    pen.setWidthF(std::max(1, P.Width));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (P.Width <= 1) {
        // The canvas's patterns in pixels: dash 6-2, dot 1-1, dash-dot 6-2-1-2, dash-dot-dot 6-2-1-2-1-2.
        switch (P.Style) {
        case psDash: pen.setDashPattern({6, 2}); break;
        case psDot: pen.setDashPattern({1, 1}); break;
        case psDashDot: pen.setDashPattern({6, 2, 1, 2}); break;
        case psDashDotDot: pen.setDashPattern({6, 2, 1, 2, 1, 2}); break;
        default: break;
        }
    }
    return pen;
}

QBrush ToQBrush(const TCanvasBrushState& B) {
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                            Qt::VerPattern,   Qt::BDiagPattern,    Qt::FDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern};
    return QBrush(ToQColor(B.Color), B.Style < std::size(styles) ? styles[B.Style] : Qt::SolidPattern);
}

QFont ToQFont(const TFont& F) {
    QFont f(QString::fromStdString(F.FaceName()));
    const int h = F.GetHeight();
    // Negative heights are the em height; positive ones the cell height (about 1.15 em for text faces).
    f.setPixelSize(std::max(1, h < 0 ? -h : static_cast<int>(std::lround(h / 1.15))));
    f.setBold(F.GetStyle().Contains(fsBold));
    f.setItalic(F.GetStyle().Contains(fsItalic));
    f.setUnderline(F.GetStyle().Contains(fsUnderline));
    f.setStrikeOut(F.GetStyle().Contains(fsStrikeOut));
    return f;
}

/// Angle in degrees (counterclockwise on screen) of the ray from the box centre through the centre
/// of pixel P.
double RayAngle(const QRectF& Box, TPoint P) {
    const QPointF c = Box.center();
    return std::atan2(-(P.y + 0.5 - c.y()), P.x + 0.5 - c.x()) * 180 / std::numbers::pi;
}

class TVectorPainter {
public:
    TVectorPainter(const TCanvasRecording& R, QPainter& P) : FRec(R), FPainter(P) { RasterPass(); }

    /// Draws the commands of Layer that ran before command Upto.
    void PaintLayer(int Layer, size_t Upto, int Depth = 0) {
        for (size_t i = 0; i < Upto && i < FRec.Commands.size(); ++i) {
            const TCanvasCommand& c = FRec.Commands[i];
            if (c.Layer != Layer || FTaken[i]) continue;
            if (const auto img = FImages.find(i); img != FImages.end()) {
                // Images lie within the clips of the drawing they stand for.
                for (const auto& [at, picture] : img->second) FPainter.drawImage(QPoint(at.Left, at.Top), picture);
                continue;
            }
            const TRect clip = ClipOf(c);
            if (clip.IsEmpty()) continue;
            FPainter.save();
            FPainter.setClipRect(QRect(clip.Left, clip.Top, clip.Right - clip.Left, clip.Bottom - clip.Top),
                                 Qt::IntersectClip);
            if (c.Kind == K::CopyRect) {
                // A plain copy of another layer's area: that layer's drawing, moved into place.
                if (c.SourceLayer >= 0 && c.SourceLayer != Layer && Depth < 32)
                    Follow(i, Translated(c.Rect, c.Origin), Translated(c.Source, c.SourceOrigin), Depth);
            } else if (FollowsBitmap(i) && Depth < 32) {
                // A bitmap drawn on while recording: its drawing, moved into place.
                const TRect src{0, 0, c.Bitmap->GetWidth(), c.Bitmap->GetHeight()};
                Follow(i, Translated(Translated(src, c.Points[0]), c.Origin), src, Depth);
            } else {
                FPainter.translate(c.Origin.x, c.Origin.y);
                PaintCommand(c);
            }
            FPainter.restore();
        }
    }

private:
    using TImages = std::vector<std::pair<TRect, QImage>>;

    /// True for a plain Draw of a bitmap whose drawing was recorded (a picture composed off-screen).
    bool FollowsBitmap(size_t i) const {
        const TCanvasCommand& c = FRec.Commands[i];
        return c.Kind == K::Draw && c.SourceLayer >= 0 && c.SourceLayer != c.Layer && c.Bitmap &&
               !RasterOnly(c) && !c.Points.empty() && !FChangedUnseen[i];
    }

    /// True when the replayed picture of a layer is not the bitmap drawn from it: its pixels were
    /// also changed other than through a canvas (its memory written directly).
    static bool Differs(const TBitmap& Replayed, const TBitmap& Drawn) {
        if (Replayed.GetWidth() != Drawn.GetWidth() || Replayed.GetHeight() != Drawn.GetHeight() ||
            Replayed.GetPixelFormat() != Drawn.GetPixelFormat())
            return true;
        const size_t n = static_cast<size_t>(std::min(Replayed.GetStride(), Drawn.GetStride()));
        for (int y = 0; y < Drawn.GetHeight(); ++y)
            if (std::memcmp(Replayed.GetScanLine(y), Drawn.GetScanLine(y), n) != 0) return true;
        return false;
    }

    /// Draws the area Src of the source layer of command Upto, as it was then, at Dest (surface
    /// coordinates of both): what the layer held first where its drawing does not cover it, then its
    /// drawing.
    void Follow(size_t Upto, const TRect& Dest, const TRect& Src, int Depth) {
        const int source = FRec.Commands[Upto].SourceLayer;
        FPainter.setClipRect(QRect(Dest.Left, Dest.Top, Dest.Right - Dest.Left, Dest.Bottom - Dest.Top),
                             Qt::IntersectClip);
        FPainter.translate(Dest.Left - Src.Left, Dest.Top - Src.Top);
        PaintInitial(source, Upto, Src);
        PaintLayer(source, Upto, Depth + 1);
    }

    /// Drawing that follows a read of its layer's pixels and may be written from them: pixel
    /// writes anywhere, other drawing that touches an area read. It goes out as images of the areas
    /// read that it wrote into (whole, so that what the vector picture has there does not show
    /// through) and of its other pieces.
    struct TRun {
        size_t First = 0;
        std::vector<TRect> Pieces;
    };

    /// Replays every command onto bitmaps and keeps, for each raster-only command, the image of the
    /// area it touched as it was right after it (or the whole copy of a layer onto itself); a run
    /// of drawing that depends on read pixels becomes images taken at the run's end.
    void RasterPass() {
        FTaken.assign(FRec.Commands.size(), false);
        FChangedUnseen.assign(FRec.Commands.size(), false);
        std::vector<std::unique_ptr<TBitmap>> layers;
        for (const TCanvasLayer& l : FRec.Layers) {
            auto b = std::make_unique<TBitmap>();
            b->Assign(l.Initial.get());
            layers.push_back(std::move(b));
        }
        std::vector<std::vector<TRect>> reads(layers.size()); // areas read, by layer
        std::map<int, TRun> runs;                             // open runs, by layer
        const auto closeRun = [&](int Layer) {
            const auto run = runs.find(Layer);
            if (run == runs.end()) return;
            std::vector<TRect>& read = reads[static_cast<size_t>(Layer)];
            JoinRows(read);
            std::vector<TRect> areas;
            std::vector<bool> hit(read.size(), false);
            for (const TRect& piece : run->second.Pieces) {
                bool inside = false; // within an area read, whose image holds it
                for (size_t k = 0; k < read.size(); ++k) {
                    const TRect common = Intersect(piece, read[k]);
                    if (common.IsEmpty()) continue;
                    hit[k] = true;
                    inside = inside || common == piece;
                }
                if (!inside) AddPiece(areas, piece);
            }
            for (size_t k = 0; k < read.size(); ++k)
                if (hit[k]) areas.push_back(read[k]);
            JoinRows(areas);
            TImages& images = FImages[run->second.First];
            const QImage whole = BitmapToQImage(*layers[static_cast<size_t>(Layer)]);
            for (const TRect& a : areas)
                images.emplace_back(a, whole.copy(a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top));
            runs.erase(run);
        };
        for (size_t i = 0; i < FRec.Commands.size(); ++i) {
            const TCanvasCommand& c = FRec.Commands[i];
            if (c.Layer < 0 || static_cast<size_t>(c.Layer) >= layers.size()) continue;
            const TRect bounds{0, 0, layers[c.Layer]->GetWidth(), layers[c.Layer]->GetHeight()};
            std::vector<TRect>& read = reads[static_cast<size_t>(c.Layer)];
            if (c.Kind == K::ReadPixels) {
                const TRect r = Intersect(Translated(c.Rect, c.Origin), Intersect(c.ViewClip, bounds));
                if (!r.IsEmpty()) AddPiece(read, r);
                continue;
            }
            // A layer's picture is settled before another layer copies from it.
            if ((c.Kind == K::CopyRect || c.Kind == K::Draw) && c.SourceLayer >= 0 && c.SourceLayer != c.Layer)
                closeRun(c.SourceLayer);
            const TRect area = Intersect(TouchedArea(c), bounds);
            const bool dependent =
                !read.empty() && (c.Kind == K::SetPixel || std::any_of(read.begin(), read.end(), [&](const TRect& r) {
                                      return !Intersect(r, area).IsEmpty();
                                  }));
            if (!dependent) closeRun(c.Layer);
            // A bitmap is followed only where its recorded drawing gives its pixels.
            if (c.Kind == K::Draw && c.Bitmap && c.SourceLayer >= 0 && static_cast<size_t>(c.SourceLayer) < layers.size())
                FChangedUnseen[i] = Differs(*layers[static_cast<size_t>(c.SourceLayer)], *c.Bitmap);
            TCanvasRecording::ReplayCommand(c, layers);
            if (dependent) {
                FTaken[i] = true;
                if (!area.IsEmpty()) runs.try_emplace(c.Layer, TRun{i, {}}).first->second.Pieces.push_back(area);
                continue;
            }
            const bool self = c.Kind == K::CopyRect && c.SourceLayer == c.Layer;
            if ((!RasterOnly(c) && !self) || area.IsEmpty()) continue;
            FImages[i].emplace_back(area, BitmapToQImage(*layers[c.Layer])
                                              .copy(area.Left, area.Top, area.Right - area.Left,
                                                    area.Bottom - area.Top));
        }
        while (!runs.empty()) closeRun(runs.begin()->first);
        // The first command of a run stands for the run.
        for (const auto& [i, images] : FImages) FTaken[i] = false;
    }

    /// Before a copy from Layer (command Upto) of its area Src: what the layer held when first seen,
    /// where its drawing up to the copy does not cover Src with opaque paint.
    void PaintInitial(int Layer, size_t Upto, const TRect& Src) {
        const TCanvasLayer& l = FRec.Layers[static_cast<size_t>(Layer)];
        const TRect area = Intersect(Src, {0, 0, l.Width, l.Height});
        if (area.IsEmpty() || !l.Initial) return;
        const int w = area.Right - area.Left, h = area.Bottom - area.Top;
        std::vector<bool> covered(static_cast<size_t>(w) * static_cast<size_t>(h), false);
        for (size_t i = 0; i < Upto && i < FRec.Commands.size(); ++i) {
            const TCanvasCommand& c = FRec.Commands[i];
            if (c.Layer != Layer) continue;
            const TRect o = Intersect(OpaqueArea(c), area);
            if (o.IsEmpty()) continue;
            if (o.Left == area.Left && o.Top == area.Top && o.Right == area.Right && o.Bottom == area.Bottom) return;
            for (int y = o.Top; y < o.Bottom; ++y)
                std::fill_n(covered.begin() + static_cast<ptrdiff_t>((y - area.Top) * w + (o.Left - area.Left)),
                            o.Right - o.Left, true);
        }
        // Just the part not covered (its bounds).
        TRect open{};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!covered[static_cast<size_t>(y * w + x)])
                    open = Union(open, {area.Left + x, area.Top + y, area.Left + x + 1, area.Top + y + 1});
        if (open.IsEmpty()) return;
        FPainter.drawImage(QPoint(open.Left, open.Top),
                           BitmapToQImage(*l.Initial)
                               .copy(open.Left, open.Top, open.Right - open.Left, open.Bottom - open.Top));
    }

    void PaintCommand(const TCanvasCommand& c) {
        QPainter& p = FPainter;
        p.setPen(ToQPen(c.Pen));
        p.setBrush(c.Brush.Style == bsClear ? QBrush(Qt::NoBrush) : ToQBrush(c.Brush));
        const auto centre = [](TPoint P) { return QPointF(P.x + 0.5, P.y + 0.5); };
        const auto pt = [&](size_t i) { return i < c.Points.size() ? c.Points[i] : TPoint{}; };
        // Boxes: the outline runs through the centres of the outermost pixels.
        const auto box = [&](TPoint A, TPoint B) {
            const TRect r = Normalised(A, B);
            double inset = 0.5;
            if (c.Pen.Style == psInsideFrame) inset = std::max(1, c.Pen.Width) / 2.0;
            return QRectF(r.Left + inset, r.Top + inset, std::max(0.0, r.Right - r.Left - 2 * inset),
                          std::max(0.0, r.Bottom - r.Top - 2 * inset));
        };
        switch (c.Kind) {
        case K::LineTo: p.drawLine(centre(c.PenPos), centre(pt(0))); break;
        case K::Polyline:
        case K::Polygon: {
            QPolygonF poly;
            for (const TPoint q : c.Points) poly << centre(q);
            if (c.Kind == K::Polyline) {
                p.drawPolyline(poly);
            } else {
                p.drawPolygon(poly, Qt::OddEvenFill);
            }
            break;
        }
        case K::Rectangle: p.drawRect(box(pt(0), pt(1))); break;
        case K::Ellipse: p.drawEllipse(box(pt(0), pt(1))); break;
        case K::Arc:
        case K::Pie: {
            const QRectF b = box(pt(0), pt(1));
            const double a0 = RayAngle(b, pt(2));
            double span = RayAngle(b, pt(3)) - a0;
            while (span <= 0) span += 360;
            const int qa = static_cast<int>(std::lround(a0 * 16)),
                      qs = static_cast<int>(std::lround(span * 16));
            if (c.Kind == K::Arc) {
                p.drawArc(b, qa, qs);
            } else {
                p.drawPie(b, qa, qs);
            }
            break;
        }
        case K::FillRect:
            if (c.Brush.Style != bsClear && !c.Rect.IsEmpty())
                p.fillRect(
                    QRectF(c.Rect.Left, c.Rect.Top, c.Rect.Right - c.Rect.Left, c.Rect.Bottom - c.Rect.Top),
                    ToQBrush(c.Brush));
            break;
        case K::FrameRect:
            if (c.Brush.Style != bsClear && !c.Rect.IsEmpty()) {
                p.setPen(QPen(ToQColor(c.Brush.Color), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(c.Rect.Left + 0.5, c.Rect.Top + 0.5, c.Rect.Right - c.Rect.Left - 1,
                                  c.Rect.Bottom - c.Rect.Top - 1));
            }
            break;
        case K::SetPixel: p.fillRect(QRectF(pt(0).x, pt(0).y, 1, 1), ToQColor(c.Color)); break;
        case K::TextOut:
        case K::TextRect: PaintText(c); break;
        case K::Draw:
            if (c.Bitmap) p.drawImage(QPointF(pt(0).x, pt(0).y), BitmapToQImage(*c.Bitmap));
            break;
        case K::StretchDraw:
            if (c.Bitmap)
                p.drawImage(
                    QRectF(c.Rect.Left, c.Rect.Top, c.Rect.Right - c.Rect.Left, c.Rect.Bottom - c.Rect.Top),
                    BitmapToQImage(*c.Bitmap));
            break;
        default: break;
        }
    }

    /// Text as text: the cell's top-left at the position, the font's colour, the cell (TextOut) or
    /// the rectangle (TextRect) filled first when the brush is solid.
    void PaintText(const TCanvasCommand& c) {
        QPainter& p = FPainter;
        TCanvas metrics;
        if (c.Font) metrics.SetFont(c.Font.get());
        const TPoint at = c.Points.empty() ? TPoint{} : c.Points[0];
        const bool opaque = c.Brush.Style == bsSolid;
        if (c.Kind == K::TextRect) {
            const TRect r = c.Rect;
            if (r.IsEmpty()) return;
            p.setClipRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), Qt::IntersectClip);
            if (opaque)
                p.fillRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), ToQColor(c.Brush.Color));
        } else if (opaque && !c.Text.empty()) {
            p.fillRect(QRect(at.x, at.y, metrics.TextWidth(c.Text), metrics.TextHeight(c.Text)),
                       ToQColor(c.Brush.Color));
        }
        if (c.Text.empty() || !c.Font) return;
        const QFont font = ToQFont(*c.Font);
        p.setFont(font);
        p.setPen(ToQColor(c.Font->GetColor()));
        p.translate(at.x, at.y);
        if (c.Font->GetOrientation() != 0) p.rotate(-c.Font->GetOrientation() / 10.0);
        // The cell's height is the text engine's; the baseline sits at its ascent share.
        const QFontMetricsF fm(font);
        const double cell = metrics.TextHeight(c.Text);
        const double ascent = fm.height() > 0 ? cell * fm.ascent() / fm.height() : fm.ascent();
        p.drawText(QPointF(0, ascent), Cp1252ToQString(c.Text));
    }

    const TCanvasRecording& FRec;
    QPainter& FPainter;
    std::map<size_t, TImages> FImages; ///< drawing that goes out as images, by command
    std::vector<bool> FTaken;          ///< commands drawn by the images of an earlier one
    std::vector<bool> FChangedUnseen;  ///< draws of bitmaps whose recording misses changes
};

/// Raises EFCreateError when FileName cannot be written.
void CheckWritable(const std::string& FileName) {
    QFile f(QString::fromLocal8Bit(FileName.c_str()));
    if (!f.open(QIODevice::WriteOnly))
        throw EFCreateError("Cannot create file \"" + FileName + "\". " + f.errorString().toStdString());
}

} // namespace

#ifdef QYX_QT_SVG
namespace {

/// Drops the empty groups QSvgGenerator writes for every change of painter state (most of a large
/// picture's file otherwise); false when the file could not be read or written.
bool DropEmptySvgGroups(const QString& FileName) {
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QString svg = QString::fromUtf8(f.readAll());
    f.close();
    static const QRegularExpression empty(QStringLiteral("<g\\b[^>]*>\\s*</g>\\s*"));
    for (qsizetype before = -1; before != svg.size();) {
        before = svg.size();
        svg.remove(empty);
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray out = svg.toUtf8();
    return f.write(out) == out.size() && f.flush();
}

} // namespace
#endif

bool TagPdfFontSubsets(const QString& FileName) {
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray pdf = f.readAll();
    f.close();
    // Names end at white space or a delimiter.
    const auto nameEnd = [&](qsizetype At) {
        while (At < pdf.size() && !QByteArray(" \t\r\n/<>[]()%{}").contains(pdf[At])) ++At;
        return At;
    };
    // The tagged names of the descriptors: Name -> ABCDEF+Name.
    std::map<QByteArray, QByteArray> tagged;
    const QByteArray fontName("/FontName /"), baseFont("/BaseFont /");
    for (qsizetype at = pdf.indexOf(fontName); at >= 0; at = pdf.indexOf(fontName, at + 1)) {
        const qsizetype from = at + fontName.size();
        const QByteArray name = pdf.mid(from, nameEnd(from) - from);
        if (name.size() > 7 && name[6] == '+') tagged[name.mid(7)] = name;
    }
    // The base names to tag, with where they start.
    std::vector<std::pair<qsizetype, QByteArray>> inserts;
    for (qsizetype at = pdf.indexOf(baseFont); at >= 0; at = pdf.indexOf(baseFont, at + 1)) {
        const qsizetype from = at + baseFont.size();
        const auto it = tagged.find(pdf.mid(from, nameEnd(from) - from));
        if (it != tagged.end()) inserts.emplace_back(from, it->second.left(7));
    }
    if (inserts.empty()) return true;
    // The classic cross-reference table Qt writes: "xref", "0 N", N entries of 20 bytes.
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0) return true;
    bool ok = false;
    const qsizetype xref = pdf.mid(start + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || !pdf.mid(xref).startsWith("xref")) return true;
    const qsizetype head = pdf.indexOf('\n', xref + 5);
    const QList<QByteArray> range = pdf.mid(xref + 5, head - xref - 5).trimmed().split(' ');
    const qsizetype count = range.value(1).toLongLong(&ok);
    if (!ok || range.value(0) != "0" || head + 1 + count * 20 > start) return true;
    const auto shifted = [&](qsizetype Offset) {
        qsizetype by = 0;
        for (const auto& [at, text] : inserts)
            if (at < Offset) by += text.size();
        return Offset + by;
    };
    QByteArray out;
    out.reserve(pdf.size() + static_cast<qsizetype>(inserts.size()) * 7);
    qsizetype from = 0;
    for (const auto& [at, text] : inserts) {
        out += pdf.mid(from, at - from);
        out += text;
        from = at;
    }
    out += pdf.mid(from, xref - from);
    out += pdf.mid(xref, head + 1 - xref);
    for (qsizetype k = 0; k < count; ++k) {
        QByteArray entry = pdf.mid(head + 1 + k * 20, 20);
        if (entry.size() == 20 && entry[17] == 'n')
            entry.replace(0, 10, QByteArray::number(shifted(entry.left(10).toLongLong())).rightJustified(10, '0'));
        out += entry;
    }
    const qsizetype tail = head + 1 + count * 20;
    out += pdf.mid(tail, start - tail);
    out += "startxref\n" + QByteArray::number(shifted(xref)) + "\n%%EOF\n";
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(out) == out.size() && f.flush();
}

void PaintRecording(const TCanvasRecording& Recording, int Layer, QPainter& Painter) {
    if (Layer < 0 || static_cast<size_t>(Layer) >= Recording.Layers.size()) return;
    TVectorPainter v(Recording, Painter);
    v.PaintLayer(Layer, Recording.Commands.size());
}

// ---- Pages ----------------------------------------------------------------------------------------

struct TVectorPage::TItem {
    TCanvasRecording Recording; ///< a control's painting
    int Layer = -1;             ///< the control's picture in Recording
    QPoint At;
    std::function<void(QPainter&)> Paint; ///< or painting of the caller's
};

TVectorPage::TVectorPage(int Width, int Height) : FWidth(std::max(1, Width)), FHeight(std::max(1, Height)) {}

TVectorPage::~TVectorPage() = default;
TVectorPage::TVectorPage(TVectorPage&&) noexcept = default;
TVectorPage& TVectorPage::operator=(TVectorPage&&) noexcept = default;

void TVectorPage::AddControl(TControl* Control, int X, int Y) {
    if (Control == nullptr) throw EInvalidArgument("TVectorPage::AddControl: no control");
    TBitmap picture;
    TCanvasRecorder rec;
    PaintControlTo(Control, &picture);
    auto item = std::make_unique<TItem>();
    item->Recording = rec.TakeRecording();
    item->Layer = item->Recording.FindLayer(picture.GetSurface());
    item->At = QPoint(X, Y);
    FItems.push_back(std::move(item));
}

void TVectorPage::AddPainting(std::function<void(QPainter&)> Paint) {
    if (!Paint) return;
    auto item = std::make_unique<TItem>();
    item->Paint = std::move(Paint);
    FItems.push_back(std::move(item));
}

void TVectorPage::Paint(QPainter& Painter) const {
    for (const auto& item : FItems) {
        Painter.save();
        if (item->Paint) {
            item->Paint(Painter);
        } else {
            Painter.translate(item->At);
            PaintRecording(item->Recording, item->Layer, Painter);
        }
        Painter.restore();
    }
}

void TVectorPage::SaveAsPdf(const std::string& FileName) const {
    CheckWritable(FileName);
    QPdfWriter pdf(QString::fromLocal8Bit(FileName.c_str()));
    pdf.setResolution(TFont::PixelsPerInch);
    pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(FWidth * 72.0 / 96, FHeight * 72.0 / 96), QPageSize::Point),
                                  QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&pdf)) throw EFCreateError("Cannot create file \"" + FileName + "\".");
    Paint(p);
    if (!p.end() || !TagPdfFontSubsets(QString::fromLocal8Bit(FileName.c_str())))
        throw EFCreateError("Cannot write file \"" + FileName + "\".");
}

void TVectorPage::SaveAsSvg(const std::string& FileName) const {
#ifdef QYX_QT_SVG
    CheckWritable(FileName);
    QSvgGenerator svg;
    svg.setFileName(QString::fromLocal8Bit(FileName.c_str()));
    svg.setSize(QSize(FWidth, FHeight));
    svg.setViewBox(QRect(0, 0, FWidth, FHeight));
    svg.setResolution(TFont::PixelsPerInch);
    QPainter p;
    if (!p.begin(&svg)) throw EFCreateError("Cannot create file \"" + FileName + "\".");
    Paint(p);
    if (!p.end() || !DropEmptySvgGroups(QString::fromLocal8Bit(FileName.c_str())))
        throw EFCreateError("Cannot write file \"" + FileName + "\".");
#else
    throw EInvalidOperation("TVectorPage::SaveAsSvg: built without Qt SVG (" + FileName + ")");
#endif
}

namespace {

/// A page of Control's size holding its picture.
TVectorPage ControlPage(TControl* Control, const char* Who) {
    if (Control == nullptr) throw EInvalidArgument(std::string(Who) + ": no control");
    TVectorPage page(Control->GetClientWidth(), Control->GetClientHeight());
    page.AddControl(Control, 0, 0);
    return page;
}

} // namespace

void SaveControlAsPdf(TControl* Control, const std::string& FileName) {
    ControlPage(Control, "SaveControlAsPdf").SaveAsPdf(FileName);
}

void SaveControlAsSvg(TControl* Control, const std::string& FileName) {
#ifdef QYX_QT_SVG
    ControlPage(Control, "SaveControlAsSvg").SaveAsSvg(FileName);
#else
    if (Control == nullptr) throw EInvalidArgument("SaveControlAsSvg: no control");
    throw EInvalidOperation("SaveControlAsSvg: built without Qt SVG (" + FileName + ")");
#endif
}

} // namespace qyx
