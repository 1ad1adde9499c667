// Colours: the 32-bit TColor value, the named colour constants, the fixed system colour table and the
// conversions between colours, RGB channels and their textual names.
//
// A TColor is $00BBGGRR (red in the lowest byte). $80000000 + n names system colour n, resolved
// through one fixed table (the classic desktop scheme) so that pixels are the same on every machine;
// an application may override entries. clNone ($1FFFFFFF) and clDefault ($20000000) are markers;
// like every value whose high byte is neither 0 nor $80, they resolve to their low three bytes.
#pragma once

#include <cstdint>
#include <string>

#include <qyx/platform/Export.h>

namespace qyx {

/// A colour: $00BBGGRR, a system colour ($80000000 + index) or a marker (see above).
using TColor = int32_t;

// The standard colours.
constexpr TColor clBlack = 0x000000;      ///< red, green, blue (0, 0, 0)
constexpr TColor clMaroon = 0x000080;     ///< red, green, blue (128, 0, 0)
constexpr TColor clGreen = 0x008000;      ///< red, green, blue (0, 128, 0)
constexpr TColor clOlive = 0x008080;      ///< red, green, blue (128, 128, 0)
constexpr TColor clNavy = 0x800000;       ///< red, green, blue (0, 0, 128)
constexpr TColor clPurple = 0x800080;     ///< red, green, blue (128, 0, 128)
constexpr TColor clTeal = 0x808000;       ///< red, green, blue (0, 128, 128)
constexpr TColor clGray = 0x808080;       ///< red, green, blue (128, 128, 128)
constexpr TColor clSilver = 0xC0C0C0;     ///< red, green, blue (192, 192, 192)
constexpr TColor clRed = 0x0000FF;        ///< red, green, blue (255, 0, 0)
constexpr TColor clLime = 0x00FF00;       ///< red, green, blue (0, 255, 0)
constexpr TColor clYellow = 0x00FFFF;     ///< red, green, blue (255, 255, 0)
constexpr TColor clBlue = 0xFF0000;       ///< red, green, blue (0, 0, 255)
constexpr TColor clFuchsia = 0xFF00FF;    ///< red, green, blue (255, 0, 255)
constexpr TColor clAqua = 0xFFFF00;       ///< red, green, blue (0, 255, 255)
constexpr TColor clWhite = 0xFFFFFF;      ///< red, green, blue (255, 255, 255)
constexpr TColor clLtGray = 0xC0C0C0;     ///< red, green, blue (192, 192, 192), as clSilver
constexpr TColor clDkGray = 0x808080;     ///< red, green, blue (128, 128, 128), as clGray
constexpr TColor clMoneyGreen = 0xC0DCC0; ///< red, green, blue (192, 220, 192)
constexpr TColor clSkyBlue = 0xF0CAA6;    ///< red, green, blue (166, 202, 240)
constexpr TColor clCream = 0xF0FBFF;      ///< red, green, blue (255, 251, 240)
constexpr TColor clMedGray = 0xA4A0A0;    ///< red, green, blue (160, 160, 164)
constexpr TColor clNone = 0x1FFFFFFF;     ///< marker: no colour (transparent where a control allows it)
constexpr TColor clDefault = 0x20000000;  ///< marker: the default colour of the place it is used

// The system colours: $80000000 + index into the system colour table.
/// The flag of system colours; clSystemColor | n is system colour n.
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clScrollBar = clSystemColor | 0;            ///< scroll bar track
constexpr TColor clBackground = clSystemColor | 1;           ///< desktop background
constexpr TColor clActiveCaption = clSystemColor | 2;        ///< active window caption
constexpr TColor clInactiveCaption = clSystemColor | 3;      ///< inactive window caption
constexpr TColor clMenu = clSystemColor | 4;                 ///< menu background
constexpr TColor clWindow = clSystemColor | 5;               ///< window background
constexpr TColor clWindowFrame = clSystemColor | 6;          ///< window frame
constexpr TColor clMenuText = clSystemColor | 7;             ///< menu text
constexpr TColor clWindowText = clSystemColor | 8;           ///< window text
constexpr TColor clCaptionText = clSystemColor | 9;          ///< caption text
constexpr TColor clActiveBorder = clSystemColor | 10;        ///< active window border
constexpr TColor clInactiveBorder = clSystemColor | 11;      ///< inactive window border
constexpr TColor clAppWorkSpace = clSystemColor | 12;        ///< background of multiple-document windows
constexpr TColor clHighlight = clSystemColor | 13;           ///< selected items
constexpr TColor clHighlightText = clSystemColor | 14;       ///< text of selected items
constexpr TColor clBtnFace = clSystemColor | 15;             ///< face of buttons and 3-D objects
constexpr TColor clBtnShadow = clSystemColor | 16;           ///< shadow of 3-D objects
constexpr TColor clGrayText = clSystemColor | 17;            ///< disabled text
constexpr TColor clBtnText = clSystemColor | 18;             ///< button text
constexpr TColor clInactiveCaptionText = clSystemColor | 19; ///< text of inactive captions
constexpr TColor clBtnHighlight = clSystemColor | 20;        ///< highlight of 3-D objects
constexpr TColor cl3DDkShadow = clSystemColor | 21;          ///< dark shadow of 3-D objects
constexpr TColor cl3DLight = clSystemColor | 22;             ///< light side of 3-D objects
constexpr TColor clInfoText = clSystemColor | 23;            ///< tooltip text
constexpr TColor clInfoBk = clSystemColor | 24;              ///< tooltip background

/// Number of entries of the system colour table (indices 0 ... 24).
constexpr int SysColorCount = 25;

/// The colour from its three channels.
constexpr TColor RGB(uint8_t R, uint8_t G, uint8_t B) {
    return static_cast<TColor>(R | (G << 8) | (B << 16));
}
/// The red channel of an RGB colour.
constexpr uint8_t GetRValue(TColor C) {
    return static_cast<uint8_t>(C & 0xFF);
}
/// The green channel of an RGB colour.
constexpr uint8_t GetGValue(TColor C) {
    return static_cast<uint8_t>((C >> 8) & 0xFF);
}
/// The blue channel of an RGB colour.
constexpr uint8_t GetBValue(TColor C) {
    return static_cast<uint8_t>((C >> 16) & 0xFF);
}

/// The RGB value of system colour Index (0 ... 24); other indices give black.
QYX_GFX_API TColor GetSysColor(int Index);
/// Overrides one entry of the system colour table (indices outside 0 ... 24 are ignored).
QYX_GFX_API void SetSysColor(int Index, TColor Color);
/// Restores the classic scheme in every entry of the system colour table.
QYX_GFX_API void ResetSysColors();

/// The RGB value ($00BBGGRR) of a colour: system colours through the table, any other value its low
/// three bytes.
QYX_GFX_API TColor ColorToRGB(TColor Color);

/// The identifier of a named colour ("clBtnFace"); false for other values.
[[nodiscard]] QYX_GFX_API bool ColorToIdent(TColor Color, std::string& Ident);
/// The colour of an identifier, compared without regard to ASCII case; false when unknown.
[[nodiscard]] QYX_GFX_API bool IdentToColor(const std::string& Ident, TColor& Color);
/// The identifier of a named colour, otherwise "$" and eight upper-case hex digits ("$0088FFF0").
QYX_GFX_API std::string ColorToString(TColor Color);
/// Inverse of ColorToString: an identifier, "$" hex, "0x" hex or a decimal integer. Raises
/// EConvertError "'<S>' is not a valid integer value" otherwise.
QYX_GFX_API TColor StringToColor(const std::string& S);

} // namespace qyx
