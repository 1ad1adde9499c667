// The bevels of the 3-D frame styles as rings for the platform's bevel routine: one table for every
// control, so a lowered, raised, embossed or engraved frame is drawn the same way everywhere.
#pragma once

#include <qyx/QYX_qyxbase.h>
#include <qyx/platform/Bevel.h>
#include <qyx/platform/Export.h>

#include <array>
#include <span>

namespace qyx {

/// The colours a frame is drawn in. The box look does not use Light.
struct TFrameColors {
    TColor Hilite;
    TColor Light;
    TColor Shadow;
    TColor Dark;
};

/// The two drawings of the 3-D frame styles.
enum TFrameLook : uint8_t {
    /// DrawFrame's: two whole rings, each ring's top-right corner in its top-left colour.
    ///   fsLowered  shadow / hilite outside, dark / light inside
    ///   fsRaised   hilite / dark outside, light / shadow inside
    flClassic,
    /// The value boxes' (numeric fields and labels, bars, dot-matrix labels, structure views): the
    /// outer ring leaves its top-right and bottom-left corner pixels open, and there is no light.
    ///   fsLowered  shadow / hilite outside, dark / shadow inside
    ///   fsRaised   shadow / dark outside, hilite / shadow inside
    flBox,
};
// Both looks: fsEmbossed hilite / shadow outside, shadow / hilite inside; fsEngraved the reverse.

/// The rings of a frame, outermost first; their number is how far the frame insets its inside.
struct TFrameRings {
    std::array<TBevelRing, 2> Ring{};
    int Count = 0;
    std::span<const TBevelRing> Rings() const { return {Ring.data(), static_cast<size_t>(Count)}; }
};

/// The rings of Style in Look: two for the 3-D styles, none for fsNone, fsSimple (an outline, not a
/// bevel) and values outside the enumeration.
QYX_CORE_API TFrameRings FrameRings(TFrameStyle Style, TFrameLook Look, const TFrameColors& Colors);

/// Draws the rings of Style in Look on the outermost pixels of R (right and bottom exclusive) and
/// shrinks R by their number; the canvas's pen and brush are kept.
QYX_CORE_API void DrawFrameRings(TCanvas* Canvas, TRect& R, TFrameStyle Style, TFrameLook Look,
                                 const TFrameColors& Colors);

} // namespace qyx
