// The frame-style table: each 3-D style and look as two rings of colour roles.
#include <qyx/qyxbase/FrameRings.h>

namespace qyx {

namespace {

// Colour roles that Of maps to Hilite, Light, Shadow and Dark.
enum TRole : uint8_t { H, L, S, D };

struct TRingRoles {
    TRole TopLeft, BottomRight;
};

struct TLookRow {
    TRingRoles Outer, Inner;
};

// Rows in the order fsLowered, fsRaised, fsEmbossed, fsEngraved.
constexpr TLookRow kClassic[] = {{{S, H}, {D, L}}, {{H, D}, {L, S}}, {{H, S}, {S, H}}, {{S, H}, {H, S}}};
// The box look, with rows in the same style order as kClassic.
constexpr TLookRow kBox[] = {{{S, H}, {D, S}}, {{S, D}, {H, S}}, {{H, S}, {S, H}}, {{S, H}, {H, S}}};

TColor Of(TRole Role, const TFrameColors& C) {
    switch (Role) {
    case H: return C.Hilite;
    case L: return C.Light;
    case S: return C.Shadow;
    default: return C.Dark;
    }
}

} // namespace

// A style outside fsLowered..fsEngraved returns a default-constructed result. Otherwise Ring[0] is
// the outer ring and Ring[1] the inner ring from the style's row, and Count is 2. The classic look
// gives both rings the corners bcTopLeft and bcBottomRight. The box look leaves the outer ring's
// corners open and gives both inner corners bcBottomRight. Example: fsRaised with the classic look
// gives an outer Hilite/Dark ring and an inner Light/Shadow ring.
TFrameRings FrameRings(TFrameStyle Style, TFrameLook Look, const TFrameColors& Colors) {
    TFrameRings result;
    if (Style < fsLowered || Style > fsEngraved) return result;
    const bool classic = Look == flClassic;
    const TLookRow& row = (classic ? kClassic : kBox)[Style - fsLowered];
    const auto ring = [&Colors](TRingRoles Roles, TBevelCorner TopRight, TBevelCorner BottomLeft) {
        return TBevelRing{Of(Roles.TopLeft, Colors), Of(Roles.BottomRight, Colors), TopRight, BottomLeft};
    };
    result.Ring[0] = ring(row.Outer, classic ? bcTopLeft : bcOpen, classic ? bcBottomRight : bcOpen);
    result.Ring[1] = ring(row.Inner, classic ? bcTopLeft : bcBottomRight, bcBottomRight);
    result.Count = 2;
    return result;
}

void DrawFrameRings(TCanvas* Canvas, TRect& R, TFrameStyle Style, TFrameLook Look,
                    const TFrameColors& Colors) {
    DrawBevelRings(Canvas, R, FrameRings(Style, Look, Colors).Rings());
}

} // namespace qyx
