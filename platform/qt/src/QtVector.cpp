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
#ifdef QYX_QT_SVG
#include <QSvgGenerator>
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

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

/// The surface area a raster-only command touched (a bound: its geometry widened by the pen).
TRect TouchedArea(const TCanvasCommand& C) {
    TRect r{};
    if (C.Kind == K::InvertRect || C.Kind == K::CopyRect || C.Kind == K::StretchDraw) {
        r = Normalised(C.Rect.TopLeft(), {C.Rect.Right, C.Rect.Bottom});
    } else if (C.Kind == K::Draw && C.Bitmap) {
        r = {C.Points[0].x, C.Points[0].y, C.Points[0].x + C.Bitmap->GetWidth(),
             C.Points[0].y + C.Bitmap->GetHeight()};
    } else {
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
    return Intersect(Translated(r, C.Origin), ClipOf(C));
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
            if (c.Layer != Layer) continue;
            const TRect clip = ClipOf(c);
            if (clip.IsEmpty()) continue;
            FPainter.save();
            FPainter.setClipRect(QRect(clip.Left, clip.Top, clip.Right - clip.Left, clip.Bottom - clip.Top),
                                 Qt::IntersectClip);
            if (const auto img = FImages.find(i); img != FImages.end()) {
                FPainter.drawImage(QPoint(img->second.first.Left, img->second.first.Top), img->second.second);
            } else if (c.Kind == K::CopyRect) {
                // A plain copy of another layer's area: that layer's drawing, moved into place.
                if (c.SourceLayer >= 0 && c.SourceLayer != Layer && Depth < 32) {
                    const TRect dest = Translated(c.Rect, c.Origin);
                    const TRect src = Translated(c.Source, c.SourceOrigin);
                    FPainter.setClipRect(
                        QRect(dest.Left, dest.Top, dest.Right - dest.Left, dest.Bottom - dest.Top),
                        Qt::IntersectClip);
                    FPainter.translate(dest.Left - src.Left, dest.Top - src.Top);
                    PaintLayer(c.SourceLayer, i, Depth + 1);
                }
            } else {
                FPainter.translate(c.Origin.x, c.Origin.y);
                PaintCommand(c);
            }
            FPainter.restore();
        }
    }

private:
    /// Replays every command onto bitmaps and keeps, for each raster-only command, the image of the
    /// area it touched as it was right after it (or the whole copy of a layer onto itself).
    void RasterPass() {
        std::vector<std::unique_ptr<TBitmap>> layers;
        for (const TCanvasLayer& l : FRec.Layers) {
            auto b = std::make_unique<TBitmap>();
            b->Assign(l.Initial.get());
            layers.push_back(std::move(b));
        }
        for (size_t i = 0; i < FRec.Commands.size(); ++i) {
            const TCanvasCommand& c = FRec.Commands[i];
            TCanvasRecording::ReplayCommand(c, layers);
            const bool self = c.Kind == K::CopyRect && c.SourceLayer == c.Layer;
            if (!RasterOnly(c) && !self) continue;
            if (c.Layer < 0 || static_cast<size_t>(c.Layer) >= layers.size()) continue;
            const TRect a =
                Intersect(TouchedArea(c), {0, 0, layers[c.Layer]->GetWidth(), layers[c.Layer]->GetHeight()});
            if (a.IsEmpty()) continue;
            FImages[i] = {
                a, BitmapToQImage(*layers[c.Layer]).copy(a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top)};
        }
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
    std::map<size_t, std::pair<TRect, QImage>> FImages;
};

/// Records Control's painting; Layer becomes the layer of the picture.
TCanvasRecording RecordControl(TControl* Control, const char* Who, int& Layer, QSize& Size) {
    if (Control == nullptr) throw EInvalidArgument(std::string(Who) + ": no control");
    TBitmap picture;
    TCanvasRecorder rec;
    PaintControlTo(Control, &picture);
    TCanvasRecording r = rec.TakeRecording();
    Layer = r.FindLayer(picture.GetSurface());
    Size = QSize(picture.GetWidth(), picture.GetHeight());
    return r;
}

/// Raises EFCreateError when FileName cannot be written.
void CheckWritable(const std::string& FileName) {
    QFile f(QString::fromLocal8Bit(FileName.c_str()));
    if (!f.open(QIODevice::WriteOnly))
        throw EFCreateError("Cannot create file \"" + FileName + "\". " + f.errorString().toStdString());
}

} // namespace

void PaintRecording(const TCanvasRecording& Recording, int Layer, QPainter& Painter) {
    if (Layer < 0 || static_cast<size_t>(Layer) >= Recording.Layers.size()) return;
    TVectorPainter v(Recording, Painter);
    v.PaintLayer(Layer, Recording.Commands.size());
}

void SaveControlAsPdf(TControl* Control, const std::string& FileName) {
    int layer = -1;
    QSize size;
    const TCanvasRecording rec = RecordControl(Control, "SaveControlAsPdf", layer, size);
    CheckWritable(FileName);
    QPdfWriter pdf(QString::fromLocal8Bit(FileName.c_str()));
    pdf.setResolution(TFont::PixelsPerInch);
    pdf.setPageLayout(QPageLayout(
        QPageSize(QSizeF(std::max(1, size.width()) * 72.0 / 96, std::max(1, size.height()) * 72.0 / 96),
                  QPageSize::Point),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&pdf)) throw EFCreateError("Cannot create file \"" + FileName + "\".");
    PaintRecording(rec, layer, p);
    p.end();
}

void SaveControlAsSvg(TControl* Control, const std::string& FileName) {
#ifdef QYX_QT_SVG
    int layer = -1;
    QSize size;
    const TCanvasRecording rec = RecordControl(Control, "SaveControlAsSvg", layer, size);
    CheckWritable(FileName);
    QSvgGenerator svg;
    svg.setFileName(QString::fromLocal8Bit(FileName.c_str()));
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(TFont::PixelsPerInch);
    QPainter p;
    if (!p.begin(&svg)) throw EFCreateError("Cannot create file \"" + FileName + "\".");
    PaintRecording(rec, layer, p);
    p.end();
#else
    if (Control == nullptr) throw EInvalidArgument("SaveControlAsSvg: no control");
    throw EInvalidOperation("SaveControlAsSvg: built without Qt SVG (" + FileName + ")");
#endif
}

} // namespace qyx
