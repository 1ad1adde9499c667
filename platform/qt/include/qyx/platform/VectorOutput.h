// Vector pictures of controls: a control's painting recorded as canvas commands and drawn again
// through Qt as lines, shapes and text (text stays text), so that PDF and SVG files stay sharp at
// any zoom. Drawing that has no vector form (XOR and other raster modes, inverted areas, bitmaps
// copied with raster operations) goes in as an image of just the area it touched.
#pragma once

#include <string>

#include <qyx/platform/Export.h>

class QPainter;

namespace qyx {

class TCanvasRecording;
class TControl;

/// Draws layer Layer of Recording into Painter, one device pixel as one painter unit: commands as
/// vectors, copies from other layers as those layers' commands up to the copy, raster-only commands
/// as images of their area. The layers' first contents are not drawn (painting covers its area).
QYX_QT_API void PaintRecording(const TCanvasRecording& Recording, int Layer, QPainter& Painter);

/// Saves Control's picture as a one-page PDF of the control's size at 96 pixels per inch, with
/// embedded font subsets. Raises EInvalidArgument for a null control and EFCreateError when the
/// file cannot be written.
QYX_QT_API void SaveControlAsPdf(TControl* Control, const std::string& FileName);
/// Saves Control's picture as an SVG image of the control's size (one unit per pixel); as
/// SaveControlAsPdf otherwise.
QYX_QT_API void SaveControlAsSvg(TControl* Control, const std::string& FileName);

} // namespace qyx
