// TThumbnails: a scrollable grid of slides whose pictures the application supplies on request.
#pragma once

#include <functional>

#include <qyx/QYX_qyxenums.h>
#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>

namespace qyx {

class TBitFld;
class TBitmap;
class TCanvas;

/// What a slide shows: an empty slide with its number, the picture in the buffer, only the slide's
/// frame, or nothing.
enum TImageRequestProcessing : uint8_t { irpShowEmpty, irpShowSlide, irpShowFrameOnly, irpShowNothing };
/// What clicks do to the selection: nothing, one slide, any number of slides.
enum TSlideSelectMode : uint8_t { ssmDisabled, ssmSingle, ssmMultiple };

/// Asked for each visible slide: HowToProcess (irpShowEmpty at first), MarkIt (a mark 0 ... 255 put
/// on the slide, -1 for none) and the picture, drawn by the handler into ImgBuffer (a work bitmap
/// reused for all slides of a paint; the handler sizes it).
using TImageRequestEvent = std::function<void(
    TObject* Sender, int ThumbID, TImageRequestProcessing& HowToProcess, int& MarkIt, TBitmap* ImgBuffer)>;
/// A click on slide ThumbID (0: between slides) at (X, Y).
using TImageClickEvent = std::function<void(TObject* Sender, int X, int Y, int ThumbID)>;
/// After slide ThumbID has been drawn at (X, Y) on Canvas (the off-screen picture of the control).
using TSlideRenderedEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int X, int Y, int ThumbID)>;

/// The thumbnail strip: slides for the IDs Min ... Max in columns that fit the width, scrolled
/// vertically by fractions of a row. The control keeps no pictures; it keeps the selection, the
/// slide under the pointer (framed in ColorFocus) and reports clicks. 260 x 400 after construction.
class QYX_WIDGETS_API TThumbnails : public TGraphicControl {
public:
    explicit TThumbnails(TComponent* AOwner);
    ~TThumbnails() override;

    /// The ID range (1 ... 100). Max below 1 becomes 1; changing either resizes the selection to the
    /// range (a new Min clears it, as every ID moves to another flag) and repaints.
    int GetMin() const { return FMin; }
    void SetMin(int Value);
    int GetMax() const { return FMax; }
    void SetMax(int Value);
    /// Slide size S (120; 50 ... the control's width), distance D (2; 0 ... 100) and margin M (7;
    /// 0 ... 100). A cell is S + D + 2M pixels square.
    int GetSlideSize() const { return FSlideSize; }
    void SetSlideSize(int Value);
    int GetSlideDistance() const { return FSlideDistance; }
    void SetSlideDistance(int Value);
    int GetSlideMargin() const { return FSlideMargin; }
    void SetSlideMargin(int Value);
    /// What clicks select (ssmSingle); a change clears the selection. In ssmMultiple a plain click
    /// selects one slide, Ctrl+click toggles a slide and Shift+click adds the slides from the last
    /// clicked one.
    TSlideSelectMode GetSlideSelectMode() const { return FSlideSelectMode; }
    void SetSlideSelectMode(TSlideSelectMode Value);
    /// Thickness of the focus frame (1; 0 ... 10); 0 switches focus tracking off.
    int GetFocusLinewidth() const { return FFocusLinewidth; }
    void SetFocusLinewidth(int Value);
    /// The slide under the pointer, 0 for none.
    int GetFocusedSlide() const { return FFocusedSlide; }
    /// The slide of the last click (0 when it was between slides).
    int GetLastClickedSlide() const { return FLastClicked; }
    /// Pictures are stretched smoothly (halftone) instead of by nearest pixel (false).
    bool GetAntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(bool Value);

    /// Colours: background (button face), unselected and selected slide areas (silver, navy), the
    /// focus frame (blue) and the marks (black). Setters repaint when the value changes.
    TColor GetColorBackGnd() const { return FColorBackGnd; }
    void SetColorBackGnd(TColor Value) { SetColorField(FColorBackGnd, Value); }
    TColor GetColorCover() const { return FColorCover; }
    void SetColorCover(TColor Value) { SetColorField(FColorCover, Value); }
    TColor GetColorSelected() const { return FColorSelected; }
    void SetColorSelected(TColor Value) { SetColorField(FColorSelected, Value); }
    TColor GetColorFocus() const { return FColorFocus; }
    void SetColorHilite(TColor Value) { SetColorField(FColorFocus, Value); }
    void SetColorFocus(TColor Value) { SetColorHilite(Value); }
    TColor GetColorMark() const { return FColorMark; }
    void SetMarkColor(TColor Value) { SetColorField(FColorMark, Value); }
    void SetColorMark(TColor Value) { SetMarkColor(Value); }
    /// Frames of the control (lowered), of each slide (raised) and around each picture (lowered).
    TFrameStyle GetFrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle Value) { SetFrameField(FFrameStyle, Value); }
    TFrameStyle GetOuterFrameStyle() const { return FOuterFrameStyle; }
    void SetOuterFrameStyle(TFrameStyle Value) { SetFrameField(FOuterFrameStyle, Value); }
    TFrameStyle GetInnerFrameStyle() const { return FInnerFrameStyle; }
    void SetInnerFrameStyle(TFrameStyle Value) { SetFrameField(FInnerFrameStyle, Value); }
    /// Stored with its shadow and highlight colours; the frames here use fixed greys.
    TColorScheme GetColorScheme() const { return FColorScheme; }
    void SetColorScheme(TColorScheme Value);

    /// The first visible position: an ID plus the fraction of its row scrolled away. Setting it
    /// limits x to Min ... Max and aligns it to its row: F = d + (x - d) / Columns, d the row's first
    /// ID. Repaints when it changes.
    double GetFirstThumbIx() const { return FFirst; }
    void SetFirstThumbIx(double X);
    /// Columns (2 until the first paint fits them to the width) and rows of the last paint.
    int GetColumns() const { return FColumns; }
    int GetRows() const { return FRows; }

    /// Selection flag of an ID; IDs outside Min ... Max read false and are not stored.
    bool GetSelectedSlide(int Id) const;
    void SetSelectedSlide(int Id, bool Value);
    void ResetAllSelections();
    /// Min + the index of the first selected ID (Min - 1 when none is selected).
    int FirstSelectedSlide() const;
    int NumSlidesSelected() const;

    /// The ID of the slide at (X, Y), 0 when none.
    int CalcSlideIndex(int X, int Y) const;
    /// Top-left corner of the slide of Id in the current scroll position.
    void CalcSlidePos(int Id, int& X, int& Y) const;
    /// Draws the focus frame of Id (Min ... Max) on the control.
    void HiLite(int Id);
    /// Removes the focus frame of the focused slide.
    void ResetLastHiLite();

    void Assign(const TPersistent* Source) override;
    void Paint() override;

    TImageRequestEvent OnImageRequest;
    TImageClickEvent OnImageClick;
    TImageClickEvent OnImageDblClick;
    TNotifyEvent OnFocusChange;
    TNotifyEvent OnFirstImageRequest;
    TNotifyEvent OnLastImageRequest;
    TSlideRenderedEvent OnSlideRendered;

protected:
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void WMLButtonUp(TWMMouse& Message) override;
    void WMLButtonDblClk(TWMMouse& Message) override;

private:
    int Cell() const;
    double AlignedFirst(double X) const;
    void KeepFirstInRange();
    void SetColorField(TColor& Field, TColor Value);
    void SetFrameField(TFrameStyle& Field, TFrameStyle Value);
    void ResizeSelection();
    void DrawFocusFrame(int Id, TColor Color);

    int FMin = 1;
    int FMax = 100;
    int FSlideSize = 120;
    int FSlideDistance = 2;
    int FSlideMargin = 7;
    TSlideSelectMode FSlideSelectMode = ssmSingle;
    int FFocusLinewidth = 1;
    int FFocusedSlide = 0;
    int FLastClicked = 0;
    bool FAntiAlias = false;
    TColor FColorBackGnd = clBtnFace;
    TColor FColorCover = 0xC0C0C0;
    TColor FColorSelected = 0x800000;
    TColor FColorFocus = 0xFF0000;
    TColor FColorMark = 0x000000;
    TFrameStyle FFrameStyle = fsLowered;
    TFrameStyle FOuterFrameStyle = fsRaised;
    TFrameStyle FInnerFrameStyle = fsLowered;
    TColorScheme FColorScheme = csBWG;
    TColor FColorShadow = 0x808080;
    TColor FColorHighlight = 0xFFFFFF;
    TColor FColorDark = 0x000000;
    int FColumns = 2;
    int FRows = 1;
    double FFirst = 1.0;
    bool FPainting = false;
    TBitFld* FSelection = nullptr;
};

} // namespace qyx
