// QYX_NumLab: a label that shows one number in a framed value box, with an optional caption on each
// side (typically a name and a unit). The number is formatted by a display type and a precision with
// a fixed decimal separator; a text too wide for the box is replaced by an overflow indicator.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <qyx/QYX_qyxenums.h>
#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>

namespace qyx {

/// How the number is written (Precision is the number of digits each uses):
/// dtFloat general ("%g", Precision significant digits), dtFixP fixed (Precision decimals), dtExp
/// exponential (Precision significant digits), dtHex / dtBin / dtOct the rounded value in base 16 /
/// 2 / 8 with at least Precision digits ("-" and the magnitude for negatives), dtZeroInt the rounded
/// value with leading zeros to Precision digits, dtInt the rounded value, dtDateTime the value as a
/// date and time in DTFormat, dtState the text StateText, dtDeg degrees with Precision decimals
/// ("12.50°"), dtDegMin degrees and minutes with Precision decimals of a minute ("12°30.00'"),
/// dtDegMinSec degrees, minutes and seconds with Precision decimals of a second ("12°30'15.0\"").
/// Rounding is to the nearest, halves to even; values that are not finite show "NAN", "INF", "-INF".
enum TDisplay : uint8_t {
    dtFloat,
    dtFixP,
    dtExp,
    dtHex,
    dtZeroInt,
    dtInt,
    dtDateTime,
    dtState,
    dtBin,
    dtOct,
    dtDeg,
    dtDegMin,
    dtDegMinSec
};

/// Lets the application rewrite the number's text before it is measured and drawn.
using TBeforeDisplayEvent = std::function<void(TObject* Sender, std::string& Text)>;

/// The numeric label. Horizontally: the left caption area is x < LeftSpace, the value box's frame
/// covers x = LeftSpace ... LeftSpace + LabelWidth + 1, the right caption area lies beyond. Setters
/// store and repaint when the value differs (through the loop while Transparent).
class QYX_WIDGETS_API TNumLab : public TGraphicControl {
public:
    /// 160 x 28, value 0.0 as dtFixP with 2 digits, box at x = 35, 80 pixels wide, lowered frame.
    explicit TNumLab(TComponent* AOwner);

    double GetValue() const { return FValue; }
    void SetValue(double Value);
    TDisplay GetDisplayType() const { return FDisplayType; }
    void SetDisplayType(TDisplay Value);
    /// Digits of the formats, 0 ... 15: negative values are ignored, larger ones become 15.
    int GetPrecision() const { return FPrecision; }
    void SetPrecision(int Value);
    /// The decimal separator shown: "," when true, "." when false, whatever the process setting.
    bool GetComma() const { return FComma; }
    void SetComma(bool Value);
    /// Puts "+" before positive numbers.
    bool GetForcePlusSign() const { return FForcePlusSign; }
    void SetForcePlusSign(bool Value);
    /// The box shows no text.
    bool GetEmpty() const { return FEmpty; }
    void SetEmpty(bool Value);
    /// Date-time format of dtDateTime (default "mmm-dd, yyyy").
    const std::string& GetDTFormat() const { return FDTFormat; }
    void SetDTFormat(const std::string& Value);
    /// Text of dtState (default "undefined"); it is never replaced by the overflow indicator.
    const std::string& GetStateText() const { return FStateText; }
    void SetStateText(const std::string& Value);
    /// Shown instead of a text wider than LabelWidth - 6 (default nine asterisks).
    const std::string& GetOverflowIndicator() const { return FOverflowIndicator; }
    void SetOverflowIndicator(const std::string& Value);
    const std::string& GetLeftText() const { return FLeftText; }
    void SetLeftText(const std::string& Value);
    const std::string& GetRightText() const { return FRightText; }
    void SetRightText(const std::string& Value);

    /// Width of the left caption area: negative values are ignored, values above the control's width
    /// become the width.
    int GetLeftSpace() const { return FLeftSpace; }
    void SetLeftSpace(int Value);
    /// Width of the value box; negative values are ignored.
    int GetLabelWidth() const { return FLabelWidth; }
    void SetLabelWidth(int Value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TAlignment GetLeftTextAlignment() const { return FLeftTextAlignment; }
    void SetLeftTextAlignment(TAlignment Value);
    TAlignment GetRightTextAlignment() const { return FRightTextAlignment; }
    void SetRightTextAlignment(TAlignment Value);

    /// Background and number colour of the value box; background and caption colour outside it.
    TColor GetColorLabBakG() const { return FColorLabBakG; }
    void SetColorLabBakG(TColor Value);
    TColor GetColorLabText() const { return FColorLabText; }
    void SetColorLabText(TColor Value);
    TColor GetColorOutBakG() const { return FColorOutBakG; }
    void SetColorOutBakG(TColor Value);
    TColor GetColorOutText() const { return FColorOutText; }
    void SetColorOutText(TColor Value);
    TFrameStyle GetFrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle Value);
    /// Frame colours: csBWG grey and white, csSystem the button shadow and highlight colours.
    TColorScheme GetColorScheme() const { return FColorScheme; }
    void SetColorScheme(TColorScheme Value);
    /// Outside the value box the parent shows through (the control's white is ANDed onto it).
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);

    /// The number's text by DisplayType, Precision, Comma and ForcePlusSign, before OnBeforeDisplay.
    std::string ValueText() const;
    /// The area the mouse last moved over: 0 the left caption (x <= LeftSpace), 1 the value box
    /// (up to LeftSpace + LabelWidth), 2 the right caption; -1 before the first move. Set before
    /// OnMouseMove fires.
    int GetMouseArea() const { return FMouseArea; }

    /// Draws the control (nothing unless visible or being designed).
    void Paint() override;
    /// From another TNumLab: the layout, texts, value, colours, frame and display type (not Comma,
    /// ForcePlusSign, DTFormat or OnBeforeDisplay), then repaints; other sources go to the inherited
    /// assignment.
    void Assign(const TPersistent* Source) override;
    /// Into a TNumLab through its Assign; otherwise the inherited behaviour.
    void AssignTo(TPersistent* Dest) const override;

    TBeforeDisplayEvent OnBeforeDisplay;

protected:
    void MouseMove(TShiftState Shift, int X, int Y) override;

private:
    /// Repaints at once, or through the loop while Transparent so the parent is drawn first.
    void ShowIt();
    template <class T> void Store(T& Field, const T& Value);

    double FValue = 0.0;
    TDisplay FDisplayType = dtFixP;
    int FPrecision = 2;
    bool FComma = false;
    bool FForcePlusSign = false;
    bool FEmpty = false;
    std::string FDTFormat = "mmm-dd, yyyy";
    std::string FStateText = "undefined";
    std::string FOverflowIndicator = "*********";
    std::string FLeftText;
    std::string FRightText;
    int FLeftSpace = 35;
    int FLabelWidth = 80;
    TAlignment FAlignment = taCenter;
    TAlignment FLeftTextAlignment = taRightJustify;
    TAlignment FRightTextAlignment = taLeftJustify;
    TColor FColorLabBakG = clBtnFace;
    TColor FColorLabText = clBlack;
    TColor FColorOutBakG = clBtnFace;
    TColor FColorOutText = clBlack;
    TFrameStyle FFrameStyle = fsLowered;
    TColorScheme FColorScheme = csBWG;
    TColor FColorShadow = clGray;
    TColor FColorHilite = clWhite;
    TColor FColorDark = clBlack;
    bool FTransparent = false;
    int FMouseArea = -1;
};

} // namespace qyx
