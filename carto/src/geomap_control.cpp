// TGeoMap: construction, view state and the properties that store and repaint.
#include <algorithm>
#include <cmath>

#include <qyx/QYX_matrix.h>
#include <qyx/platform/Canvas.h>

#include "geomap_internal.h"

namespace qyx {

// Builds the map control and keeps its view and drawing properties. Most setters store the value
// and call RepaintMap, which paints unless FPaintLock is positive. The calibration-model setter
// refits every model before repainting. The constructor creates the map, display and cache bitmaps
// and the one-row graticule matrix the calibration code starts from. It also sets a 500×400 size
// and makes every landmark class visible.
TGeoMap::TGeoMap(TComponent* AOwner)
    : TCustomControl(AOwner), FMapImage(std::make_unique<TBitmap>()),
      FImage(std::make_unique<TBitmap>(0, 0, pf15bit)), FGratMat(std::make_unique<TMatrix>(5, 1)),
      FCache(std::make_unique<TBitmap>(0, 0, pf15bit)) {
    SetControlStyle(GetControlStyle().Include(csCaptureMouse).Include(csOpaque));
    SetBounds(GetLeft(), GetTop(), 500, 400);
    std::fill(FClassVisible.begin(), FClassVisible.end(), true);
    ReserveLandMarks(1000);
    ClearZoomHistory();
}

TGeoMap::~TGeoMap() = default;

// ---- View ----------------------------------------------------------------------------------------

void TGeoMap::SetMagnification(double Value) {
    if (!(Value > 0) || !std::isfinite(Value)) return; // conversions divide by it
    FMag = Value;
    RepaintMap();
}

void TGeoMap::SetTopLeft(TPoint Value) {
    FTopLeft = Value;
    RepaintMap();
}

void TGeoMap::SetMapSize(int W, int H) {
    // Negative sizes become 0; with a zero width, CalcExtentsAndResolution sets the resolution to
    // 0.
    FW = std::max(W, 0);
    FH = std::max(H, 0);
    RepaintMap();
}

void TGeoMap::SetSuppressPaint(bool Value) {
    if (Value == FSuppressPaint) return;
    FSuppressPaint = Value;
    if (!Value) RepaintMap();
}

void TGeoMap::SetCacheMagLimit(double Value) {
    if (std::isnan(Value)) return;
    // NaN is ignored and other values are held to 0..2/3. A repaint happens only while FMag is
    // below 2/3.
    FCacheMagLimit = std::clamp(Value, 0.0, 2.0 / 3.0);
    if (FMag < 2.0 / 3.0) RepaintMap();
}

void TGeoMap::SetAntiAlias(bool Value) {
    FAntiAlias = Value;
    RepaintMap();
}

void TGeoMap::SetColorBackGnd(TColor Value) {
    FColorBackGnd = Value;
    RepaintMap();
}

void TGeoMap::SetColorFrame(TColor Value) {
    FColorFrame = Value;
    RepaintMap();
}

void TGeoMap::SetEmptyMsg(const std::string& Value) {
    FEmptyMsg = Value;
    RepaintMap();
}

void TGeoMap::SetFrameStyle(TFrameStyle Value) {
    if (Value == FFrameStyle) return;
    FFrameStyle = Value;
    RepaintMap();
}

void TGeoMap::SetConfinePanToMapImage(bool Value) {
    FConfinePan = Value;
    if (Value) {
        // Enabling confinement first pans the view to fill the window. Disabling it leaves the
        // view and paint untouched.
        PanMapToFillWindow();
        RepaintMap();
    }
}

// ---- Calibration properties ----------------------------------------------------------------------

void TGeoMap::SetCalibModel(TCalibModel Value) {
    FCalibModel = Value;
    RecalcCalibration();
}

void TGeoMap::SetShowGraticule(TShowGrat Value) {
    if (Value == FShowGraticule) return;
    FShowGraticule = Value;
    RepaintMap();
}

void TGeoMap::SetGratLineDist(double Value) {
    // NaN becomes 0; other values are held to 0..60.
    FGratLineDist = std::isnan(Value) ? 0.0 : std::clamp(Value, 0.0, 60.0);
    RepaintMap();
}

void TGeoMap::SetColorGraticule(TColor Value) {
    FColorGraticule = Value;
    RepaintMap();
}

void TGeoMap::SetColorCalibPoints(TColor Value) {
    FColorCalibPoints = Value;
    RepaintMap();
}

void TGeoMap::RepaintMap() {
    // Painting is skipped while FPaintLock is positive.
    if (FPaintLock > 0) return;
    Paint();
}

} // namespace qyx
