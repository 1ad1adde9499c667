// Helpers of the standard controls' tests: where a control's picture has ink.
#pragma once

#include "UiTestSupport.h"

namespace qyx::test {

/// The smallest rectangle holding every pixel of Control's picture that is not Background (empty
/// when there is none).
inline TRect InkBounds(const TTestDriver& Driver, TControl* Control, TColor Background) {
    TRect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    const TColor bg = ColorToRGB(Background);
    for (int y = 0; y < Control->GetHeight(); ++y)
        for (int x = 0; x < Control->GetWidth(); ++x)
            if (Driver.Pixel(Control, x, y) != bg) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r.Left == INT32_MAX ? TRect{} : r;
}

/// How many pixels of the rectangle R of Control's picture have the colour C.
inline int CountPixels(const TTestDriver& Driver, TControl* Control, const TRect& R, TColor C) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x) n += Driver.Pixel(Control, x, y) == ColorToRGB(C) ? 1 : 0;
    return n;
}

} // namespace qyx::test
