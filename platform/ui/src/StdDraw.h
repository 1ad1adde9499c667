// Drawing pieces shared by the standard controls: arrows, the dithered track, and captions that look
// embossed when disabled.
#pragma once

#include <qyx/platform/Canvas.h>

#include <string>

namespace qyx {

enum TArrowDirection : uint8_t { adUp, adDown, adLeft, adRight };

/// Fills R with a checkerboard: pixels whose x + y is even in A, the others in B.
void DrawDitherRect(TCanvas* Canvas, const TRect& R, TColor A, TColor B);

/// A solid triangle pointing Dir, centred in R and moved by Offset pixels right and down (a held
/// button); black when Enabled, else embossed (highlight one pixel lower right, shadow on top).
void DrawArrow(TCanvas* Canvas, const TRect& R, TArrowDirection Dir, int Offset, bool Enabled);

/// The drop-down button of combo boxes and date pickers in R: a button face with a raised edge
/// (pressed while Down) and a small black triangle pointing down (grey when not Enabled).
void DrawDropDownButton(TCanvas* Canvas, const TRect& R, bool Down, bool Enabled);

/// Text at (X, Y) with a clear background in Color; disabled text is embossed like the arrows.
void DrawStateText(TCanvas* Canvas, int X, int Y, const std::string& Text, TColor Color, bool Enabled);

} // namespace qyx
