// Vector pictures of controls: a control's painting recorded as canvas commands and drawn again
// through Qt as lines, shapes and text (text stays text), so that PDF and SVG files stay sharp at
// any zoom. Drawing that has no vector form (XOR and other raster modes, inverted areas, bitmaps
// copied with raster operations) goes in as an image of just the area it touched, and so does drawing
// written from pixels the painting read back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <qyx/platform/Export.h>

class QPainter;

namespace qyx {

class TCanvasRecording;
class TControl;

/// Draws layer Layer of Recording into Painter, one device pixel as one painter unit: commands as
/// vectors, copies from other layers as those layers' commands up to the copy, raster-only commands
/// as images of their area. The layers' first contents are not drawn (painting covers its area).
QYX_QT_API void PaintRecording(const TCanvasRecording& Recording, int Layer, QPainter& Painter);

/// A one-page vector document composed of controls' pictures at their places and of painting of the
/// caller's own (a window's frames and labels around the controls), drawn in the order added, one
/// page pixel as one unit. Saved as PDF (96 pixels per inch, embedded font subsets) or SVG.
class QYX_QT_API TVectorPage {
public:
    TVectorPage(int Width, int Height);
    ~TVectorPage();
    TVectorPage(TVectorPage&&) noexcept;
    TVectorPage& operator=(TVectorPage&&) noexcept;

    int GetWidth() const { return FWidth; }
    int GetHeight() const { return FHeight; }
    /// Records Control's picture as it is now and places its top-left at (X, Y). Raises
    /// EInvalidArgument for a null control.
    void AddControl(TControl* Control, int X, int Y);
    /// Adds painting through a QPainter in page coordinates (run when the page is drawn).
    void AddPainting(std::function<void(QPainter&)> Paint);
    /// Draws the page into Painter.
    void Paint(QPainter& Painter) const;
    /// Raise EFCreateError when the file cannot be written (EInvalidOperation for SVG in a build
    /// without Qt SVG).
    void SaveAsPdf(const std::string& FileName) const;
    void SaveAsSvg(const std::string& FileName) const;

private:
    struct TItem;
    std::vector<std::unique_ptr<TItem>> FItems;
    int FWidth;
    int FHeight;
};

/// Saves Control's picture as a one-page PDF of the control's size at 96 pixels per inch, with
/// embedded font subsets. Raises EInvalidArgument for a null control and EFCreateError when the
/// file cannot be written.
QYX_QT_API void SaveControlAsPdf(TControl* Control, const std::string& FileName);
/// Saves Control's picture as an SVG image of the control's size (one unit per pixel); as
/// SaveControlAsPdf otherwise.
QYX_QT_API void SaveControlAsSvg(TControl* Control, const std::string& FileName);

} // namespace qyx
