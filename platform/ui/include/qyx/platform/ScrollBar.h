// TScrollBar: a stand-alone scroll bar in either orientation, drawn in the classic look.
//
// Range. Position runs from Min to the largest position, Max - (PageSize - 1) when PageSize > 0 and
// Max otherwise, so a page of PageSize units fits exactly before Max. Setters clamp: Max below Min
// is raised to Min, PageSize to 0 ... Max - Min + 1, Position to the range. Writing Position (or
// SetParams) in code fires OnChange when the position changes, never OnScroll.
//
// Geometry (client coordinates, along the bar's length L and across its thickness T): an arrow
// button at each end, each min(T, L / 2) long; the track between them; the thumb inside the track,
// PageSize / (Max - Min + 1) of the track long (at least 8 pixels) when PageSize > 0, else as long
// as the bar is thick. No thumb shows when the range is empty (largest position = Min), the bar is
// disabled or the track is shorter than the thumb.
//
// User input fires OnScroll(Sender, ScrollCode, ScrollPos) with ScrollPos the position the action
// leads to (already clamped); the handler may change ScrollPos, which is then clamped again and
// becomes Position (OnChange when it changed). The actions:
// - left press on an arrow: scLineUp / scLineDown by SmallChange, repeated while the button is held
//   over that arrow (first after 400 ms, then every 50 ms on the control's own timer);
// - left press in the track before or after the thumb: scPageUp / scPageDown by LargeChange,
//   repeated the same way until the thumb reaches the pointer;
// - left press on the thumb and dragging: scTrack with the position under the pointer for every
//   move; the release gives scPosition with the final position;
// - every left-button release ends the action with scEndScroll (ScrollPos = Position);
// - keys while focused: Up/Left line up, Down/Right line down, PageUp/PageDown a page, Home scTop
//   (Min), End scBottom (largest position), each followed by scEndScroll. The bar keeps the arrow
//   keys from dialog navigation. A click gives the bar the focus only when TabStop is set.
#pragma once

#include <cstdint>
#include <functional>

#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>

namespace qyx {

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
enum TScrollCode : uint8_t {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

/// The parts of a scroll bar, as HitTest reports them.
enum TScrollBarPart : uint8_t { spNone, spLineUp, spPageUp, spThumb, spPageDown, spLineDown };

/// A stand-alone scroll bar (see above).
class QYX_UI_API TScrollBar : public TCustomControl {
public:
    /// A horizontal bar 121 x 17 pixels, range 0 ... 100, SmallChange 1, LargeChange 1, TabStop.
    explicit TScrollBar(TComponent* AOwner);
    ~TScrollBar() override;

    TScrollBarKind GetKind() const { return FKind; }
    /// Changes the orientation; width and height swap (except while loading).
    void SetKind(TScrollBarKind Value);
    int GetMin() const { return FMin; }
    void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
    int GetMax() const { return FMax; }
    void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
    int GetPosition() const { return FPosition; }
    void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
    int GetPageSize() const { return FPageSize; }
    void SetPageSize(int Value);
    int GetSmallChange() const { return FSmallChange; }
    void SetSmallChange(int Value) { FSmallChange = Value; }
    int GetLargeChange() const { return FLargeChange; }
    void SetLargeChange(int Value) { FLargeChange = Value; }
    /// Sets position and range in one step (one repaint, OnChange once when the position changed).
    void SetParams(int APosition, int AMin, int AMax);
    /// The largest position (see the range rule above).
    int GetMaxPosition() const;

    /// The part under P (client coordinates); spNone outside the bar.
    TScrollBarPart HitTest(TPoint P) const;
    /// The rectangle of a part (empty for spNone, and for spThumb when no thumb shows).
    TRect PartRect(TScrollBarPart Part) const;

    void Paint() override;

    TScrollEvent OnScroll;
    TNotifyEvent OnChange;

protected:
    /// Fires OnScroll.
    virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
    /// Fires OnChange.
    virtual void Change();

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void WMGetDlgCode(TMessage& Message) override;
    void WMTimer(TWMTimer& Message) override;
    void DoEnter() override;
    void DoExit() override;
    void EnabledChanged() override;
    void BoundsChanged(const TRect& OldBounds) override;

private:
    /// The user action Code: computes the new position, fires OnScroll and applies it.
    void DoScroll(TScrollCode Code, int TrackPos = 0);
    /// Length of the bar, its thickness, the arrow length and the thumb's extent along the bar.
    int Length() const;
    int Thickness() const;
    int ArrowLength() const;
    bool ThumbExtent(int& Start, int& Size) const;
    /// A rectangle from a span along the bar.
    TRect Span(int From, int To) const;
    int Along(TPoint P) const;
    /// The position whose thumb starts at ThumbStart along the bar.
    int PositionAt(int ThumbStart) const;
    /// Repeats the pressed part's action; false when the repeat should stop.
    bool RepeatAction();
    void StopRepeat();

    TScrollBarKind FKind = sbHorizontal;
    int FMin = 0, FMax = 100, FPosition = 0, FPageSize = 0;
    int FSmallChange = 1, FLargeChange = 1;
    TScrollBarPart FPressed = spNone; ///< the part held with the left button
    bool FPressedOver = false;        ///< the pointer is over the pressed part
    TPoint FPointer;                  ///< the last pointer position during a press
    int FDragOffset = 0;              ///< pointer minus thumb start when the drag began
    bool FRepeating = false;
};

} // namespace qyx
