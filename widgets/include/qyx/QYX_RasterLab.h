// TRasterLab: a label that imitates a dot-matrix display, with a built-in 7 x 12 dot font or one
// rasterised from any font, an optional raster of unlit dots and timer-driven scrolling.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <qyx/QYX_qyxenums.h>
#include <qyx/QYX_qyxerrors.h>
#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>

namespace qyx {

class TCanvas;

/// Errors of the dot-matrix label ("no timer available").
class QYX_WIDGETS_API EQYXRasterLabError : public EQYXError {
public:
    using EQYXError::EQYXError;
};

/// Unlit dots: rdbmOff plain background, rdbmOn a dot raster with an empty column between
/// characters, rdbmRaster a dot raster everywhere.
enum TRDBlockMode : uint8_t { rdbmOff, rdbmOn, rdbmRaster };
/// Direction of the timer-driven scrolling.
enum TRDScrollMode : uint8_t { rdsmOff, rdsmLeft, rdsmRight, rdsmDown, rdsmUp };

/// A character matrix: for every code its dot rows (bit j = dot column j) and its first and last
/// column; MaxWidth is the widest glyph, NumRows the rows used. Copied whole.
struct TRDCharMatrix {
    int32_t MaxWidth = 0;
    int32_t NumRows = 0;
    std::array<uint8_t, 256> FirstCol{};
    std::array<uint8_t, 256> LastCol{};
    std::array<std::array<uint32_t, 32>, 256> Bits{};
};

/// The dot-matrix label. Opaque, 400 x 68 pixels after construction, painted through an off-screen
/// bitmap. Its Text (the control's text, "Text" at first) is drawn from the character matrix,
/// which the font's changes rebuild (the font name "default", any case, gives the built-in one).
class QYX_WIDGETS_API TRasterLab : public TGraphicControl {
public:
    explicit TRasterLab(TComponent* AOwner);
    ~TRasterLab() override;

    /// Dot size 1 ... 32 (3; 0 or less gives 1) and spacing 0 ... 3 (1); a change re-heights and
    /// re-centres when those are on, then repaints.
    int GetDotSize() const { return FDotSize; }
    void SetDotSize(int Value);
    int GetDotSpacing() const { return FDotSpacing; }
    void SetDotSpacing(int Value);
    /// Position in pixels of the text's first dot (1, 1).
    int GetPosX() const { return FPosX; }
    void SetPosX(int Value);
    int GetPosY() const { return FPosY; }
    void SetPosY(int Value);
    /// Proportional (true) or fixed-pitch characters.
    bool GetProportional() const { return FProportional; }
    void SetProportional(bool Value);
    TRDBlockMode GetCharBlockMode() const { return FCharBlockMode; }
    void SetCharBlockMode(TRDBlockMode Value);
    /// Lit dots (green), unlit dots (dark grey) and background and gaps (black).
    TColor GetColorDotOn() const { return FColorDotOn; }
    void SetColorDotOn(TColor Value);
    TColor GetColorDotOff() const { return FColorDotOff; }
    void SetColorDotOff(TColor Value);
    TColor GetColorLabBakG() const { return FColorLabBakG; }
    void SetColorLabBakG(TColor Value);
    /// Frame (lowered) and its colour scheme (csBWG: grey and white; csSystem: button shadow and
    /// highlight); the dark frame colour is black.
    TFrameStyle GetFrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle Value);
    TColorScheme GetColorScheme() const { return FColorScheme; }
    void SetColorScheme(TColorScheme Value);
    /// Keep the height fitted to the matrix rows; setting true re-heights.
    bool GetAutoHeight() const { return FAutoHeight; }
    void SetAutoHeight(bool Value);
    /// Keep the text centred; setting true centres, setting false puts PosX back to 1.
    bool GetAutoCenter() const { return FAutoCenter; }
    void SetAutoCenter(bool Value);

    /// Scrolling: direction (off), period in ms (100; below 10 gives 10), pixels per step (1; 0
    /// gives 1, a negative value its absolute value), restart after leaving the control (true).
    /// Starting the timer raises EQYXRasterLabError "no timer available" when the platform refuses.
    TRDScrollMode GetScrollMode() const { return FScrollMode; }
    void SetScrollMode(TRDScrollMode Value);
    int GetScrollInterval() const { return FScrollInterval; }
    void SetScrollInterval(int Value);
    int GetScrollIncrement() const { return FScrollIncrement; }
    void SetScrollIncrement(int Value);
    bool GetScrollLoop() const { return FScrollLoop; }
    void SetScrollLoop(bool Value);
    /// The scroll offsets applied to PosX and PosY.
    int GetScrollOffsetX() const { return FOffX; }
    int GetScrollOffsetY() const { return FOffY; }

    /// Builds the matrix of Font (the built-in one for a null font or the name "default").
    static void CreateBitFont(const TFont* Font, TRDCharMatrix& M);
    /// The built-in 7 x 12 dot matrix.
    static const TRDCharMatrix& BuiltInMatrix();
    /// Replaces the control's matrix and repaints.
    void SetCharMatrix(const TRDCharMatrix& M);
    const TRDCharMatrix& GetCharMatrix() const { return FMatrix; }
    /// Width of Text in pixels under the current matrix, pitch, dot size and spacing.
    int CalcTextBitLength(const std::string& Text) const;
    /// Height := frame width + (DotSize + DotSpacing) x NumRows.
    void AdjustAutoHeight();
    /// PosX := (Width - CalcTextBitLength(Text)) div 2 + frame width + 1.
    void AdjustAutoCenter();
    /// Draws the lit dots of Ch with its top-left dot at (X, Y); returns its width in pixels.
    static int PaintChar(TCanvas* Canvas, const TRDCharMatrix& M, int X, int Y, char Ch, int DotSize,
                         int DotSpacing, TColor ColorOn, TColor ColorOff, TColor ColorBkg, bool FixedPitch);
    /// Draws Text from (X, Y); with rdbmOn a background bar before every character. Length is the
    /// width drawn.
    void PaintString(TCanvas* Canvas, const TRDCharMatrix& M, int X, int Y, const std::string& Text,
                     int DotSize, int DotSpacing, TColor ColorOn, TColor ColorOff, TColor ColorBkg,
                     TRDBlockMode BlockMode, bool Proportional, int& Length);
    /// Width in pixels of the text as last painted.
    int GetTextLength() const { return FTextLength; }

    /// One scroll step, then OnScrollTimer.
    virtual void DoTimer();
    /// Fires OnScrollLoopRestart.
    virtual void DoScrLoopRestart();

    /// From another TRasterLab: frame style, text, background, lit-dot colour, frame colours and
    /// scheme; then repaints.
    void Assign(const TPersistent* Source) override;
    void Paint() override;

    TNotifyEvent OnScrollTimer;
    TNotifyEvent OnScrollLoopRestart;

protected:
    void FontChanged() override;
    void TextChanged() override;

private:
    int FrameWidth() const;
    void ScrollTimerEvent();
    void UpdateTimer();
    void Changed();

    int FDotSize = 3;
    int FDotSpacing = 1;
    int FPosX = 1;
    int FPosY = 1;
    bool FProportional = true;
    TRDBlockMode FCharBlockMode = rdbmOn;
    TColor FColorDotOn = 0x00FF00;
    TColor FColorDotOff = 0x404040;
    TColor FColorLabBakG = 0x000000;
    TFrameStyle FFrameStyle = fsLowered;
    TColorScheme FColorScheme = csBWG;
    TColor FColorShadow = 0x808080;
    TColor FColorHighlight = 0xFFFFFF;
    TColor FColorDark = 0x000000;
    bool FAutoHeight = false;
    bool FAutoCenter = false;
    TRDScrollMode FScrollMode = rdsmOff;
    int FScrollInterval = 100;
    int FScrollIncrement = 1;
    bool FScrollLoop = true;
    bool FScrollEnabled = false;
    int FOffX = 0;
    int FOffY = 0;
    int FTextLength = 0;
    bool FBuilding = true;
    HWND FTimerWnd = 0;
    TRDCharMatrix FMatrix;
};

} // namespace qyx
