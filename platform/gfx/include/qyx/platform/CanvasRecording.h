// Recorded drawing: while a TCanvasRecorder is alive, every drawing operation of every canvas on its
// thread is also kept as a command with the canvas state it ran with (pen, brush, font, modes, clip,
// pen position), so that the drawing can be replayed, onto bitmaps for the same pixels or onto a
// vector target with lines as lines and text as text. The canvases still draw their pixels, so pixel
// reads and copies from a canvas being recorded behave as without recording.
//
// Reads of a canvas's pixels are kept as markers (consecutive reads of one surface as one area), since
// what is drawn from read pixels is only right where the vector picture has the same pixels.
//
// Each distinct pixel surface drawn on (or copied from) is a layer; its contents when first seen are
// kept, so replaying from those gives exactly the pixels the surfaces had. Copies between surfaces
// refer to the source layer, which lets a vector target follow a composed picture (a window and its
// children) back to the drawings of each part.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <qyx/platform/Canvas.h>
#include <qyx/platform/Export.h>

namespace qyx {

class TBitmap;

enum class TCanvasCommandKind : uint8_t {
    LineTo,      ///< Points[0] is the end point; PenPos the start
    Polyline,    ///< Points
    Polygon,     ///< Points
    Rectangle,   ///< Points[0], Points[1]: corners
    Ellipse,     ///< Points[0], Points[1]: box corners
    Arc,         ///< Points[0], Points[1]: box corners; Points[2], Points[3]: start and end rays
    Pie,         ///< as Arc
    FillRect,    ///< Rect
    FrameRect,   ///< Rect
    InvertRect,  ///< Rect
    SetPixel,    ///< Points[0], Color
    TextOut,     ///< Points[0], Text, Font
    TextRect,    ///< Rect, Points[0], Text, Font
    Draw,        ///< Points[0], Bitmap, SourceLayer (the bitmap's layer when it was drawn on, or -1)
    StretchDraw, ///< Rect, Bitmap, SourceLayer
    CopyRect,    ///< Rect (destination), SourceLayer, SourceOrigin, Source
    ReadPixels,  ///< Rect: the area whose pixels were read (draws nothing; what is drawn after it may
                 ///< depend on the pixels, so a vector target takes that drawing from the pixels)
};

/// Pen and brush attributes of a recorded command.
struct TCanvasPenState {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

struct TCanvasBrushState {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

/// One drawing operation with the canvas state it ran with. Geometry is in canvas coordinates as
/// the caller gave it; Origin maps them to the layer's surface.
struct TCanvasCommand {
    TCanvasCommandKind Kind = TCanvasCommandKind::LineTo;
    int Layer = -1; ///< the surface drawn on
    TPoint Origin;  ///< surface position of the canvas's (0, 0)
    TRect ViewClip; ///< the part of the surface the canvas could touch (surface coordinates)
    bool Clipping = false;
    TRect ClipRect; ///< the canvas's own clip when Clipping (canvas coordinates)
    TPoint PenPos;
    int StylePos = 0; ///< position in the pen's dash pattern
    TCanvasPenState Pen;
    TCanvasBrushState Brush;
    std::shared_ptr<const TFont> Font;
    TCopyMode CopyMode = cmSrcCopy;
    TStretchMode StretchMode = smColorOnColor;

    std::vector<TPoint> Points;
    TRect Rect;
    TColor Color = clNone;
    std::string Text;
    std::shared_ptr<const TBitmap> Bitmap; ///< a copy of the bitmap drawn
    int SourceLayer = -1;                  ///< CopyRect, Draw, StretchDraw: the surface copied from
    TPoint SourceOrigin;                   ///< CopyRect: surface position of the source canvas's (0, 0)
    TRect Source;                          ///< CopyRect: source rectangle (source canvas coordinates)
};

/// A surface seen while recording: its contents when first seen.
struct TCanvasLayer {
    std::shared_ptr<const TBitmap> Initial;
    const uint8_t* Bits = nullptr; ///< identity of the surface while recording (not to be read)
    int Width = 0;
    int Height = 0;
    int Stride = 0;
    TPixelFormat Format = pf32bit;
};

/// A display list: layers and the commands in the order they ran.
class QYX_GFX_API TCanvasRecording {
public:
    std::vector<TCanvasLayer> Layers;
    std::vector<TCanvasCommand> Commands;

    /// The latest layer that is Surface (same memory, size and format); -1 when none is.
    int FindLayer(const TPixelSurface& Surface) const;
    /// Replays all commands onto copies of the layers' first contents and returns the layers'
    /// final pictures (index = layer). Nothing of the replay is recorded.
    std::vector<std::unique_ptr<TBitmap>> Replay() const;
    /// Replays the command onto Layers (one bitmap per layer, as Replay makes them).
    static void ReplayCommand(const TCanvasCommand& Command,
                              const std::vector<std::unique_ptr<TBitmap>>& Layers);
};

/// Records the drawing of all canvases on the calling thread from construction to destruction.
/// Recorders nest; the innermost one receives the commands.
class QYX_GFX_API TCanvasRecorder {
public:
    TCanvasRecorder();
    ~TCanvasRecorder();
    TCanvasRecorder(const TCanvasRecorder&) = delete;
    TCanvasRecorder& operator=(const TCanvasRecorder&) = delete;

    const TCanvasRecording& GetRecording() const { return FRecording; }
    /// Moves the recording out, leaving this recorder empty and still recording.
    TCanvasRecording TakeRecording();
    /// Makes the next drawing on Surface start a new layer, for memory that now holds a different
    /// picture (a new bitmap at the address of a freed one).
    void ForgetSurface(const TPixelSurface& Surface);
    /// Starts a new layer for Surface whose contents are Initial (the same size and format), for a
    /// surface whose picture is known, so that it is not copied (a fresh printer page).
    void AddLayer(const TPixelSurface& Surface, std::shared_ptr<const TBitmap> Initial);
    /// The innermost recorder of this thread, or null.
    static TCanvasRecorder* Active();

private:
    friend struct TCanvasRecordAccess;
    int LayerFor(const TPixelSurface& Surface);
    TCanvasRecording FRecording;
    std::vector<bool> FForgotten;
    TCanvasRecorder* FOuter = nullptr;
};

} // namespace qyx
