// QYX_qyxdraw: the drawing primitives every control uses for frames, rectangles and marks, bitmap
// printing and the cross-hair settings. Part of QYX_qyxbase.
#pragma once

#include <cstdint>
#include <memory>

#include <qyx/QYX_qyxenums.h>
#include <qyx/platform/Color.h>
#include <qyx/platform/Export.h>
#include <qyx/platform/Object.h>
#include <qyx/platform/Types.h>

namespace qyx {

// Free routines every control uses to draw frames and marks the same way. They draw on any canvas
// with the canvas's pixel rules (a line leaves out its end point; rectangle and ellipse boxes exclude
// their right and bottom edge) and keep nothing between calls. A null canvas draws nothing.

class TCanvas;
class TBitmap;

/// A frame of style FrameStyle whose outermost pixels are the columns Left, Right and the rows Top,
/// Bottom (all inclusive: 0, 0, Width - 1, Height - 1 frames a whole control). The 3-D styles draw
/// two nested one-pixel rings, each as a top-left half and a bottom-right half; fsSimple draws the
/// DrawRectangle outline in FrameColor; fsNone and unknown values draw nothing. The pen colour is
/// left at the last colour used.
QYX_CORE_API void DrawFrame(TCanvas* Canvas, TFrameStyle FrameStyle, int Left, int Top, int Right, int Bottom,
                            TColor HiliteColor, TColor LightColor, TColor ShadowColor, TColor DarkColor,
                            TColor FrameColor);
/// The outline through the four corners with the current pen: MoveTo(X1, Y1), LineTo(X1, Y2),
/// LineTo(X2, Y2), LineTo(X2, Y1), LineTo(X1, Y1).
QYX_CORE_API void DrawRectangle(TCanvas* Canvas, int X1, int Y1, int X2, int Y2);
/// Draws mark Mark centred on (X, Y). Marks 0 ... 47 are symbols in the pen colour (dots, plus signs,
/// crosses, squares, diamonds, circles, triangles, ...) that fit a 7 x 7 cell (a few reach one pixel
/// further); eight of them are pixel patterns on screen and bitmap canvases and lines on the printer
/// canvas. The brush colour is kept; outline symbols leave the brush style solid. Marks 48 ... 255
/// are the character of that code, centred with the canvas's font.
QYX_CORE_API void DrawMarkOnCanvas(TCanvas* Canvas, uint8_t Mark, int X, int Y);
/// A new square bitmap of side 2 Size + 7 (Size limited to 0 ... 255) filled with BkgColor, with mark
/// Mark drawn in MarkColor on its centre pixel (Size + 3, Size + 3); symbols reaching past the
/// bitmap are cut at its edge. The caller owns the bitmap.
QYX_CORE_API std::unique_ptr<TBitmap> CreateMarkAsBitmap(uint8_t Mark, TColor MarkColor, TColor BkgColor,
                                                         int Size);
/// Copies the whole bitmap onto the page of the global printer with its top-left corner at (X, Y),
/// one printer dot per pixel. Raises EPrinter when no printer is installed or no document is being
/// printed. A null or empty bitmap prints nothing.
QYX_CORE_API void PrintBitmap(TBitmap* Bitmap, int X, int Y);

/// Settings of a cross-hair (position in the owner's data units, colour, which lines are shown,
/// line style and width, drawing layer) with change notification; drawing it is the owner's job.
/// Everything starts at zero (chOff, psSolid, width 0, layer 0). Every setter stores without
/// comparing and fires OnChange; the layer is limited to 1 ... 2.
class QYX_CORE_API TCrossHair : public TPersistent {
public:
    double GetPosX() const { return FPosX; }
    void SetCrossHPosX(double Value);
    void SetPosX(double Value) { SetCrossHPosX(Value); }
    double GetPosY() const { return FPosY; }
    void SetCrossHPosY(double Value);
    void SetPosY(double Value) { SetCrossHPosY(Value); }
    TColor GetColor() const { return FColor; }
    void SetCrossHColor(TColor Value);
    void SetColor(TColor Value) { SetCrossHColor(Value); }
    TCrossHMode GetMode() const { return FMode; }
    void SetCrossHMode(TCrossHMode Value);
    void SetMode(TCrossHMode Value) { SetCrossHMode(Value); }
    TPenStyle GetLineType() const { return FLineType; }
    void SetCrossHLineType(TPenStyle Value);
    void SetLineType(TPenStyle Value) { SetCrossHLineType(Value); }
    int GetLineWid() const { return FLineWid; }
    void SetCrossHLineWid(int Value);
    void SetLineWid(int Value) { SetCrossHLineWid(Value); }
    /// 0 until assigned; a value of 0 or less is stored as 1, above 2 as 2.
    int GetLayer() const { return FLayer; }
    void SetCrossHLayer(int Value);
    void SetLayer(int Value) { SetCrossHLayer(Value); }

    TNotifyEvent OnChange;

protected:
    /// Calls OnChange with this object as sender, if assigned.
    void Changed();

private:
    double FPosX = 0;
    double FPosY = 0;
    TColor FColor = 0;
    TCrossHMode FMode = chOff;
    TPenStyle FLineType = psSolid;
    int FLineWid = 0;
    int FLayer = 0;
};

} // namespace qyx
