// QYX_ProgBar: a progress bar that shows a value between a minimum and a maximum as a bar inside a
// framed area, plain or coloured from a table of 1024 colours, with an optional grid, a background
// picture and a rotatable value text. It composes its picture off-screen and copies it in one step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <qyx/QYX_qyxenums.h>
#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>

namespace qyx {

/// How the colour table maps onto the bar: spread over the whole inner area (the bar shows its
/// part), squeezed onto the bar, or with its end travelling with the bar's tip.
enum TColorMapping : uint8_t { cgmCover, cgmStretch, cgmMove };

/// Lets the application rewrite the value text before it is drawn.
using TBeforeShowValueEvent = std::function<void(TObject* Sender, std::string& ValueText)>;

/// A bar graph of Value within Min ... Max. Setters store and repaint at once (Paint).
class QYX_WIDGETS_API TProgBar : public TGraphicControl {
public:
    /// Number of entries of the bar's colour table.
    static constexpr int BarColorCount = 1024;

    /// 300 x 28, value 10 of 0 ... 100, growing rightward, colour table blue to red.
    explicit TProgBar(TComponent* AOwner);
    ~TProgBar() override;

    double GetValue() const { return FValue; }
    void SetValue(double Value);
    double GetMin() const { return FMin; }
    void SetMin(double Value);
    double GetMax() const { return FMax; }
    void SetMax(double Value);
    /// Min := the smaller, Max := the larger of A and B; repaints.
    void SetRange(double A, double B);
    TDirection GetDirection() const { return FDirection; }
    void SetDirection(TDirection Value);

    /// The first and last entries of the colour table; setting either recomputes the entries between
    /// them as a linear blend and repaints.
    TColor GetColorMin() const { return FBarColors[0]; }
    void SetColorMin(TColor Value);
    TColor GetColorMax() const { return FBarColors[BarColorCount - 1]; }
    void SetColorMax(TColor Value);
    /// One entry of the colour table (0 ... 1023), without repainting. Reading outside the table gives
    /// clBlack; writing outside it is ignored.
    TColor GetBarColorElem(int Index) const;
    void SetBarColorElem(int Index, TColor Value);

    /// False: a plain bar in ColorMin; true: the bar coloured from the table.
    bool GetShowColorGradient() const { return FShowColorGradient; }
    void SetShowColorGradient(bool Value);
    TColorMapping GetColorMapMode() const { return FColorMapMode; }
    void SetColorMapMode(TColorMapping Value);

    TColor GetColorBackGnd() const { return FColorBackGnd; }
    void SetColorBackGnd(TColor Value);
    TColor GetColorMargin() const { return FColorMargin; }
    void SetColorMargin(TColor Value);
    TColor GetColorGrid() const { return FColorGrid; }
    void SetColorGrid(TColor Value);
    /// Grid spacing in pixels along the bar; no grid unless above 1.
    int GetGridDist() const { return FGridDist; }
    void SetGridDist(int Value);

    /// Margins between the control's edge and the inner area that holds the bar.
    int GetMarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(int Value);
    int GetMarginRight() const { return FMarginRight; }
    void SetMarginRight(int Value);
    int GetMarginTop() const { return FMarginTop; }
    void SetMarginTop(int Value);
    int GetMarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(int Value);

    /// Frames at the control's edge and at the inner area's edge.
    TFrameStyle GetFrameStyleOuter() const { return FFrameStyleOuter; }
    void SetFrameStyleOuter(TFrameStyle Value);
    TFrameStyle GetFrameStyleInner() const { return FFrameStyleInner; }
    void SetFrameStyleInner(TFrameStyle Value);
    /// Frame colours: csBWG grey and white, csSystem the button shadow and highlight colours.
    TColorScheme GetColorScheme() const { return FColorScheme; }
    void SetColorScheme(TColorScheme Value);

    /// Name of an image file stretched over the inner area. A non-empty name is kept only when the
    /// image loads (a failure keeps the old name and picture); an empty name stops drawing it.
    const std::string& GetBackGroundImg() const { return FBackGroundImg; }
    void SetBakGndFile(const std::string& FileName);
    void SetBackGroundImg(const std::string& FileName) { SetBakGndFile(FileName); }
    /// The picture behind BackGroundImg (owned by the control).
    const TBitmap* GetBackGroundBitmap() const { return FBackGround.get(); }

    /// The value text: visibility, anchor point (limited to the control's width and height), which
    /// point of the text sits at the anchor, decimals (-2 ... 10; -1 short and -2 long exponential
    /// form) and angle in degrees (0 ... 360, counterclockwise). Each setter repaints.
    bool GetTextVisible() const { return FTextVisible; }
    void SetTextVisible(bool Value);
    int GetTextPosX() const { return FTextPosX; }
    void SetTextPosX(int Value);
    int GetTextPosY() const { return FTextPosY; }
    void SetTextPosY(int Value);
    TAlignment GetTextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(TAlignment Value);
    int GetTextDecPlaces() const { return FTextDecPlaces; }
    void SetTextDecPlaces(int Value);
    int GetTextAngle() const { return FTextAngle; }
    void SetTextAngle(int Value);

    /// The value text as it is drawn, before OnShowValue.
    std::string ValueText() const;

    /// Draws the control (nothing unless visible or being designed).
    void Paint() override;

    /// From another TProgBar: every setting, the colour table, the background picture and
    /// OnShowValue, then repaints; other sources go to the inherited assignment.
    void Assign(const TPersistent* Source) override;
    /// Into a TProgBar through its Assign; otherwise the inherited behaviour.
    void AssignTo(TPersistent* Dest) const override;

    TBeforeShowValueEvent OnShowValue;

private:
    void SetColorEnd(int Index, TColor Value);
    void DrawBar(TCanvas* C, int W, int H) const;
    void DrawValueText(TCanvas* C);

    double FValue = 10.0;
    double FMin = 0.0;
    double FMax = 100.0;
    TDirection FDirection = dirRightward;
    std::vector<TColor> FBarColors;
    bool FShowColorGradient = false;
    TColorMapping FColorMapMode = cgmStretch;
    TColor FColorBackGnd = clSilver;
    TColor FColorMargin = clSilver;
    TColor FColorGrid = clBlack;
    int FGridDist = 0;
    int FMarginLeft = 4, FMarginRight = 4, FMarginTop = 4, FMarginBottom = 4;
    TFrameStyle FFrameStyleOuter = fsRaised;
    TFrameStyle FFrameStyleInner = fsLowered;
    TColorScheme FColorScheme = csBWG;
    TColor FColorShadow = clGray;
    TColor FColorHilite = clWhite;
    TColor FColorDark = clBlack;
    std::string FBackGroundImg;
    std::unique_ptr<TBitmap> FBackGround;
    bool FTextVisible = true;
    int FTextPosX = 14, FTextPosY = 14;
    TAlignment FTextAlignment = taCenter;
    int FTextDecPlaces = 0;
    int FTextAngle = 0;
};

} // namespace qyx
