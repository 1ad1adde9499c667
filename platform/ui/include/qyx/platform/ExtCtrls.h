// TPanel: a container with a caption and a classic bevel; TSpeedButton comes along from Buttons.h.
//
// Frame, from the outside in: the outer bevel (BevelOuter) BevelWidth pixels wide, a border of
// BorderWidth pixels in Color, the inner bevel (BevelInner) BevelWidth pixels wide. bvRaised rings are
// highlight on the top and left sides and shadow on the bottom and right, bvLowered the reverse,
// bvSpace rings take Color, bvNone takes no room. Children are aligned (Align) inside the frame. The
// caption is drawn centred vertically and placed by Alignment (default taCenter) inside the frame,
// embossed when the panel is disabled.
#pragma once

#include <cstdint>

#include <qyx/platform/Buttons.h>
#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>

namespace qyx {

enum TPanelBevel : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

/// A container with a caption and a classic bevel (see above).
class QYX_UI_API TPanel : public TCustomControl {
public:
    /// A panel 185 x 41 pixels, clBtnFace, BevelOuter bvRaised, BevelInner bvNone, BevelWidth 1.
    explicit TPanel(TComponent* AOwner);
    ~TPanel() override;

    TPanelBevel GetBevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel Value);
    TPanelBevel GetBevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel Value);
    /// At least 1.
    int GetBevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    /// At least 0.
    int GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    /// The client area inside the frame, where children are aligned and the caption is drawn.
    TRect GetInnerRect() const;

    void Paint() override;

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;

private:
    void FrameChanged();

    TPanelBevel FBevelInner = bvNone;
    TPanelBevel FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TAlignment FAlignment = taCenter;
};

} // namespace qyx
