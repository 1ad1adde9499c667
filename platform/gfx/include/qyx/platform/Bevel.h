// The one routine for 3-D bevels and frames: classic raised, sunken, etched and bumped edges drawn
// as nested one-pixel rings in the system colours, so every control's frames look alike.
#pragma once

#include <qyx/platform/Color.h>
#include <qyx/platform/Export.h>
#include <qyx/platform/Types.h>

#include <cstdint>
#include <span>

namespace qyx {

class TCanvas;

/// Which colour takes a ring's top-right or bottom-left corner pixel, where its two halves meet.
enum TBevelCorner : uint8_t {
    bcBottomRight,  ///< the bottom-right colour (the default for both corners)
    bcTopLeft,      ///< the top-left colour
    bcOpen,         ///< not drawn: what lies below shows through
};

/// The colours of one ring: the top and left sides in TopLeft, the bottom and right sides in
/// BottomRight, and the two corners where the halves meet as TopRight and BottomLeft say.
struct TBevelRing {
    TColor TopLeft;
    TColor BottomRight;
    TBevelCorner TopRight = bcBottomRight;
    TBevelCorner BottomLeft = bcBottomRight;
};

/// Draws Ring on the outermost pixels of R (right and bottom edges exclusive, as for FillRect): the
/// top row without its last pixel and the left column without its last pixel in TopLeft, the bottom
/// row and the right column without their first pixels in BottomRight, and the corner pixels
/// (Right - 1, Top) and (Left, Bottom - 1) as the ring says. Then shrinks R by one pixel on every
/// side. An empty R draws nothing; the canvas's pen and brush are kept.
QYX_GFX_API void DrawBevelRing(TCanvas* Canvas, TRect& R, const TBevelRing& Ring);

/// Draws one ring on the outermost pixels of R (R's right and bottom edges are exclusive, as for
/// FillRect): the top row from Left to Right - 2 and the left column from Top to Bottom - 2 in
/// TopLeft; the bottom row and the right column, both whole, in BottomRight (so the top-right and
/// bottom-left corner pixels take BottomRight). Then shrinks R by one pixel on every side. Rings of
/// Width > 1 repeat that. An empty R draws nothing; the canvas's pen and brush are kept.
QYX_GFX_API void Frame3D(TCanvas* Canvas, TRect& R, TColor TopLeft, TColor BottomRight, int Width = 1);

/// Draws the rings from the outermost inwards (see Frame3D) and shrinks R by their number.
QYX_GFX_API void DrawBevelRings(TCanvas* Canvas, TRect& R, std::span<const TBevelRing> Rings);

/// The classic edges. Two rings each, except the single-ring kinds.
enum TEdgeKind : uint8_t {
    ekRaised,       ///< a button at rest: highlight / dark shadow outside, light / shadow inside
    ekPressed,      ///< a button held down: dark shadow / highlight outside, shadow / light inside
    ekSunken,       ///< an edit or list frame: shadow / highlight outside, dark shadow / light inside
    ekEtched,       ///< a groove: shadow / highlight outside, highlight / shadow inside
    ekBump,         ///< a ridge: light / dark shadow outside, highlight / shadow inside
    ekRaisedOuter,  ///< one ring, highlight / shadow (flat buttons under the pointer, panel bevels)
    ekSunkenOuter,  ///< one ring, shadow / highlight (flat buttons held down, lowered panel bevels)
};

/// The rings of an edge kind, outermost first (one or two).
QYX_GFX_API std::span<const TBevelRing> EdgeRings(TEdgeKind Kind);

/// Draws the edge of kind Kind on the outermost pixels of R and shrinks R by its width (1 or 2).
QYX_GFX_API void DrawEdge(TCanvas* Canvas, TRect& R, TEdgeKind Kind);

/// A dotted one-pixel focus rectangle on R's outermost pixels: the pixels whose x + y has the parity
/// of the top-left corner's are inverted (XOR with white), so drawing it twice restores the picture.
QYX_GFX_API void DrawFocusRect(TCanvas* Canvas, const TRect& R);

}  // namespace qyx
