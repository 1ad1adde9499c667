// Hooks through which the canvas's drawing operations reach the active recorder (if any). Each is
// called at the start of the operation, before anything is drawn.
#pragma once

#include <qyx/platform/CanvasRecording.h>

#include <initializer_list>
#include <span>

namespace qyx {

/// Shapes and lines given by points (LineTo's end point, polylines, boxes, arcs, pixels).
void RecordPoints(const TCanvas& Canvas, TCanvasCommandKind Kind, std::span<const TPoint> Points,
                  TColor Color = clNone);
inline void RecordPoints(const TCanvas& Canvas, TCanvasCommandKind Kind, std::initializer_list<TPoint> Points,
                         TColor Color = clNone) {
    RecordPoints(Canvas, Kind, std::span<const TPoint>(Points.begin(), Points.size()), Color);
}
/// FillRect, FrameRect, InvertRect.
void RecordRect(const TCanvas& Canvas, TCanvasCommandKind Kind, const TRect& R);
/// TextOut (R unused) and TextRect.
void RecordText(const TCanvas& Canvas, TCanvasCommandKind Kind, const TRect& R, TPoint P,
                const std::string& Text);
/// Draw (at R's top-left) and StretchDraw.
void RecordBitmap(const TCanvas& Canvas, TCanvasCommandKind Kind, const TRect& R, const TBitmap* Bitmap);
/// A read of the pixels of R (GetPixels).
void RecordRead(const TCanvas& Canvas, const TRect& R);
void RecordCopy(const TCanvas& Canvas, const TRect& Dest, const TCanvas* Source, const TRect& SourceRect);

} // namespace qyx
