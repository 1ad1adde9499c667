// QYX_gradfl: a control that fills its area with a stepped colour gradient between two colours, in
// horizontal or vertical bands, once across or up to the last colour in the middle and back; a
// decorative background or a colour scale.
#pragma once

#include <cstdint>

#include <qyx/QYX_qyxenums.h>
#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>

namespace qyx {

/// Band layout: gtHoriz bands stacked from top to bottom, gtVert side by side from left to right;
/// the MidBand kinds reach the last colour in the middle band and return to the first.
enum TGradType : uint8_t { gtHoriz, gtVert, gtMidBandHoriz, gtMidBandVert };
/// Grid lines over the bands: none, horizontal, vertical or both.
enum TGridMode : uint8_t { gmNone, gmHoriz, gmVert, gmBoth };

/// A stepped gradient. Every setter invalidates the control, so the toolkit repaints it.
class QYX_WIDGETS_API TGradFill : public TGraphicControl {
public:
    /// 121 x 121, 16 horizontal bands from maroon to yellow, no frame, no grid.
    explicit TGradFill(TComponent* AOwner);

    /// The colours in use at the first and the last band. While ColorFlipped the stored colours are
    /// exchanged: setting ColorFirst then changes the stored last colour, and the other way round.
    TColor GetColorFirst() const { return FColorFirst; }
    void SetColorFirst(TColor Value);
    TColor GetColorLast() const { return FColorLast; }
    void SetColorLast(TColor Value);
    /// Exchanges the colours in use (true) or puts the stored colours back in their places (false).
    bool GetColorFlipped() const { return FColorFlipped; }
    void SetColorFlipped(bool Value);

    TGradType GetFillType() const { return FFillType; }
    void SetFillType(TGradType Value);
    /// Number of bands, limited to 1 ... 255.
    int GetNrColors() const { return FNrColors; }
    void SetNrColors(int Value);
    TFrameStyle GetFrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle Value);
    TColor GetGridColor() const { return FGridColor; }
    void SetGridColor(TColor Value);
    /// Grid lines in GridColor on the band boundaries: gmHoriz draws the horizontal lines, gmVert
    /// the vertical ones, gmBoth both. Across the bands the area is divided into as many equal parts
    /// as there are bands, so the lines form a grid of NrColors x NrColors cells.
    TGridMode GetGridMode() const { return FGridMode; }
    void SetGridMode(TGridMode Value);

    /// The colour of band Index (0 ... NrColors - 1) as DrawGradient paints it; clBlack outside.
    TColor BandColor(int Index) const;
    /// Draws the bands, the grid and the frame into Bitmap at the bitmap's own size (Paint passes one
    /// of the control's size). A null bitmap draws nothing.
    void DrawGradient(TBitmap* Bitmap) const;
    /// Draws the control through an off-screen bitmap, then fires OnPaint.
    void Paint() override;

    /// Fired after each paint.
    TNotifyEvent OnPaint;

private:
    void Changed() { Invalidate(); }

    TColor FStoredFirst = clMaroon;
    TColor FStoredLast = clYellow;
    TColor FColorFirst = clMaroon;
    TColor FColorLast = clYellow;
    bool FColorFlipped = false;
    TGradType FFillType = gtHoriz;
    int FNrColors = 16;
    TFrameStyle FFrameStyle = fsNone;
    TColor FGridColor = clNavy;
    TGridMode FGridMode = gmNone;
};

} // namespace qyx
