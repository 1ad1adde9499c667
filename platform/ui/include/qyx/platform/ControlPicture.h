// Pictures of controls: what a control shows, as a bitmap or an image file, without a window, a test
// driver or a running loop.
//
// The control is painted afresh with its children (windowed ones composed on top, as a window shows
// them), also when it is hidden or its form has not been shown, so a control made in code can be
// drawn right after its properties were set. Pending paints stay pending for the loop.
#pragma once

#include <string>

#include <qyx/platform/Bitmap.h>
#include <qyx/platform/Controls.h>
#include <qyx/platform/Export.h>

namespace qyx {

/// Paints Control into Dest, which becomes a pf32bit bitmap of the control's client size. Nothing
/// happens when either is null.
QYX_UI_API void PaintControlTo(TControl* Control, TBitmap* Dest);
/// Saves the picture of Control as TBitmap::SaveToFile writes it: a PNG file when the name ends in
/// ".png", BMP otherwise. Raises what SaveToFile raises (EFCreateError when the file cannot be
/// created), and EInvalidArgument for a null control.
QYX_UI_API void SaveControlPicture(TControl* Control, const std::string& FileName);

} // namespace qyx
