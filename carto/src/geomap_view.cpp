// TGeoMap: fitting, confining and centring the view, and the zoom history of 16 views.
#include <algorithm>

#include "geomap_internal.h"

namespace qyx {

using geomap::SafeRound;

void TGeoMap::ZoomFitPage() {
    if (FW > 0 && FH > 0 && GetWidth() > 0 && GetHeight() > 0) {
        // The smaller ratio fits the whole map. For a 500 x 400 control and a 1600 x 800 map, 0.25
        // beats 0.5. With no sizes, FMag is kept but the top-left is still reset.
        const double byHeight = static_cast<double>(GetHeight()) / FH, byWidth = static_cast<double>(GetWidth()) / FW;
        FMag = byHeight < byWidth ? byHeight : byWidth;
    }
    SetTopLeft(TPoint{0, 0});
}

void TGeoMap::PanMapToFillWindow() {
    // The right and bottom are clamped first and then the top-left to 0, so a map smaller than the
    // window sits at 0.
    if (FTopLeft.x > FW - GetWidth() / FMag) FTopLeft.x = SafeRound(FW - GetWidth() / FMag);
    if (FTopLeft.y > FH - GetHeight() / FMag) FTopLeft.y = SafeRound(FH - GetHeight() / FMag);
    FTopLeft.x = std::max(FTopLeft.x, 0);
    FTopLeft.y = std::max(FTopLeft.y, 0);
}

void TGeoMap::BringMapPixelToCenter(const TPoint& P) {
    // Centring is always confined here, whatever FConfinePan says.
    FTopLeft = TPoint{SafeRound(P.x - GetWidth() / FMag / 2), SafeRound(P.y - GetHeight() / FMag / 2)};
    PanMapToFillWindow();
    RepaintMap();
}

void TGeoMap::BringLocationToCenter(double Lat, double Long) {
    int px = 0, py = 0;
    if (!CalcPixelCoords(Lat, Long, px, py)) return;
    // 64-bit values keep the subtractions below from overflowing int; the clamping matches
    // PanMapToFillWindow.
    const int64_t hx = SafeRound(GetWidth() / FMag / 2), hy = SafeRound(GetHeight() / FMag / 2);
    int64_t x = px - hx, y = py - hy;
    x = std::min(x, FW - 2 * hx);
    y = std::min(y, FH - 2 * hy);
    FTopLeft = TPoint{static_cast<int>(std::max<int64_t>(x, 0)), static_cast<int>(std::max<int64_t>(y, 0))};
    RepaintMap();
}

// ---- Zoom history --------------------------------------------------------------------------------

void TGeoMap::ZoomStateOnStack() {
    // Views set while loading are not recorded.
    if (IsLoading()) return;
    // FZoomIndex is the next slot to write. Slots run from 1 to 16, so 16 wraps to 1 and 5 becomes
    // 6.
    FZoomStack[FZoomIndex] = TZoomStackEntry{FTopLeft.x, FTopLeft.y, FMag};
    FZoomIndex = FZoomIndex % 16 + 1;
}

void TGeoMap::ClearZoomHistory() {
    std::fill(FZoomStack.begin(), FZoomStack.end(), TZoomStackEntry{});
    FZoomIndex = 1;
    // After clearing, the current view becomes entry 1 and the index moves to 2.
    ZoomStateOnStack();
}

int TGeoMap::ZoomStackIndex(int Steps) const {
    // Steps 0 is the latest entry and -1 the one before it; only -15 to 0 is allowed. With
    // FZoomIndex 1 and Steps 0, k = 0 becomes 16.
    if (Steps <= -16 || Steps > 0) return 0;
    int k = FZoomIndex + Steps - 1;
    if (k < 1) k += 16;
    return k;
}

TZoomStackEntry TGeoMap::GetZoomStackEntry(int Steps) const {
    const int k = ZoomStackIndex(Steps);
    return k == 0 ? TZoomStackEntry{} : FZoomStack[k];
}

void TGeoMap::ZoomHistory(int Steps) {
    const int k = ZoomStackIndex(Steps);
    if (k == 0) return;
    const TZoomStackEntry& E = FZoomStack[k];
    // An all-zero entry marks a slot never written, so it is ignored.
    if (E.x == 0 && E.y == 0 && E.Mag == 0) return;
    FTopLeft = TPoint{E.x, E.y};
    if (E.Mag > 0) FMag = E.Mag;
    RepaintMap();
}

} // namespace qyx
