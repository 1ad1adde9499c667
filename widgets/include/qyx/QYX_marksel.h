// TMarkSel: picks one of the 48 marks of the drawing helpers from a grid.
#pragma once

#include <array>
#include <functional>

#include <qyx/QYX_qyxenums.h>
#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>

namespace qyx {

class TBitmap;

/// A mark was clicked: the position in client coordinates and the mark (0 ... 47).
using TMarkClickEvent = std::function<void(TObject* Sender, int X, int Y, int Mark)>;

/// A graphic control showing marks 0 ... 47 in a grid (mark 0, "no mark", as a cross in the first
/// cell). The visible marks are packed in mark order, row by row; the mark nearest the pointer is
/// highlighted and a click selects the nearest mark. 236 x 178 pixels after construction.
class QYX_WIDGETS_API TMarkSel : public TGraphicControl {
public:
    explicit TMarkSel(TComponent* AOwner);

    /// Grid columns and rows (8 and 6); values outside 1 ... 47 are ignored.
    int GetNrOfColumns() const { return FNrOfColumns; }
    void SetNrOfColumns(int Value);
    int GetNrOfRows() const { return FNrOfRows; }
    void SetNrOfRows(int Value);
    /// The selected mark, -1 for none; values outside -1 ... 47 are ignored.
    int GetSelected() const { return FSelected; }
    void SetSelected(int Value);

    /// Background (button face), marks and frame (black), selected cell (white on navy) and
    /// highlighted cell (white symbol on red). Setters repaint when the value changes.
    TColor GetColorBackGnd() const { return FColorBackGnd; }
    void SetColorBackGnd(TColor Value) { SetColorField(FColorBackGnd, Value); }
    TColor GetColorMarks() const { return FColorMarks; }
    void SetColorMarks(TColor Value) { SetColorField(FColorMarks, Value); }
    TColor GetColorSelBG() const { return FColorSelBG; }
    void SetColorSelBG(TColor Value) { SetColorField(FColorSelBG, Value); }
    TColor GetColorSelFG() const { return FColorSelFG; }
    void SetColorSelFG(TColor Value) { SetColorField(FColorSelFG, Value); }
    TColor GetColorHiLiteBG() const { return FColorHiLiteBG; }
    void SetColorHiLiteBG(TColor Value) { SetColorField(FColorHiLiteBG, Value); }
    TColor GetColorHiLiteSymbol() const { return FColorHiLiteSymbol; }
    void SetColorHiLiteSymbol(TColor Value) { SetColorField(FColorHiLiteSymbol, Value); }
    /// Frame around the control (engraved).
    TFrameStyle GetFrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle Value);

    /// Visibility of mark i; indices outside 0 ... 47 read mark 0's flag. Only marks 1 ... 47 can be
    /// hidden or shown; each change repaints.
    bool GetVis(int i) const;
    void SetVis(int i, bool Value);
    bool GetMarkVisible(int i) const { return GetVis(i); }
    void SetMarkVisible(int i, bool Value) { SetVis(i, Value); }
    /// Shows or hides marks 1 ... 47 and repaints.
    void ShowAllMarks();
    void HideAllMarks();

    /// Draws the whole control (background, cells, marks, frame) into Bitmap at its top-left corner.
    void DrawMarks(TBitmap* Bitmap);
    /// Draws mark M highlighted on the control and makes it the highlighted mark (M outside 0 ... 47
    /// is ignored).
    void HiLite(int M);
    /// Draws the highlighted mark in its normal (or selected) look.
    void ResetLastHiLite();
    /// The highlighted mark (0 after construction).
    int GetHighlighted() const { return FHiLited; }
    /// The visible mark whose centre is nearest to (X, Y), the lower number on ties; 0 when none.
    int NearestMark(int X, int Y) const;
    /// Centre of mark M's cell in the current layout; (0, 0) for a hidden or invalid mark.
    TPoint MarkCentre(int M) const;

    void Paint() override;

    TMarkClickEvent OnMarkClick;
    TMarkClickEvent OnMarkDblClick;
    TNotifyEvent OnPaint;

protected:
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void WMLButtonUp(TWMMouse& Message) override;
    void WMLButtonDblClk(TWMMouse& Message) override;

private:
    struct TLayout {
        int Cw, Ch, Hw, Hh;
    };
    TLayout Layout() const;
    void SetColorField(TColor& Field, TColor Value);
    void DrawSymbol(TCanvas* C, int M, const TLayout& L);
    void MarkClicked(const TWMMouse& Message, const TMarkClickEvent& Event);

    int FNrOfColumns = 8;
    int FNrOfRows = 6;
    int FSelected = -1;
    int FHiLited = 0;
    TColor FColorBackGnd = clBtnFace;
    TColor FColorMarks = 0x000000;
    TColor FColorSelBG = 0xFFFFFF;
    TColor FColorSelFG = 0x800000;
    TColor FColorHiLiteBG = 0x0000FF;
    TColor FColorHiLiteSymbol = 0xFFFFFF;
    TFrameStyle FFrameStyle = fsEngraved;
    std::array<bool, 48> FVisible;
};

} // namespace qyx
