// Calibration models: fitting, conversion between map pixels and geographic coordinates, extents,
// resolution and quality.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <qyx/QYX_math1.h>
#include <qyx/QYX_math2.h>
#include <qyx/QYX_matrix.h>
#include <qyx/QYX_vector.h>

#include "geomap_internal.h"

namespace qyx {

using geomap::RoundsToInt;
using geomap::SafeRound;

namespace {

// Fits four calibration models from the stored calibration data and uses the fitted coefficients
// to convert between map-image pixels and latitude/longitude. RecalcGratMat (parabolic model) and
// the biquadratic, conic and Miller fits write the shared fields FGratMat, FCX/FCY/FCLat/FCLong,
// FConic and FMillerKx/Dx/Ky/Dy. CalcPixelCoords, CalcLatitude and CalcLongitude read those
// fields, choosing the model by FCalibModel. CalcExtentsAndResolution and CalibQuality are built
// on these conversions, so their figures follow whatever was last fitted. The conversions report
// failure through a bool result or a Valid flag.
constexpr double Pi = std::numbers::pi;
/// 180 / (0.4 pi): degrees of Miller latitude per radian of the inverse projection.
constexpr double MillerLatFactor = 143.2394487827058;

// Keeps loops over the fixed 1-based arrays inside their bounds even when a stored count is
// negative or too large; e.g. -3 gives 0 and Max+5 gives Max.
int ClampedCount(int N, int Max) {
    return std::clamp(N, 0, Max);
}

/// The two rows of one kind whose distance is smallest: a smaller distance takes first place and
/// moves the former first to second, otherwise one smaller than the second takes second place.
struct TNearestTwo {
    // Row number 0 means unset; matrix rows are 1-based, so Complete can test against 0.
    int First = 0, Second = 0;
    // 1e20 is the starting distance, so any offered distance below it displaces the empty slots.
    double D1 = 1e20, D2 = 1e20;
    // Offers of 5, 2 and 3 end with First at the row with 2 and Second at the row with 3: 5 fills
    // First, 2 pushes it to Second, and 3 beats 5 for Second.
    void Offer(int Row, double D) {
        if (D < D1) {
            Second = First;
            D2 = D1;
            First = Row;
            D1 = D;
        } else if (D < D2) {
            Second = Row;
            D2 = D;
        }
    }
    // True only once two rows have been taken, so interpolations that divide by the two rows'
    // value difference are never tried with a single line.
    bool Complete() const { return First > 0 && Second > 0; }
};

/// Kind of a graticule matrix row: 0 meridian, 1 parallel, -1 neither.
int RowKind(const TMatrix& M, int Row) {
    // Column 1 holds the kind written by RecalcGratMat; rounding tolerates small drift, and any
    // other value gives -1 so the row joins neither search.
    const int k = SafeRound(M.GetVal(1, Row));
    return k == 0 || k == 1 ? k : -1;
}

// Columns 3 to 5 hold a0, a1, a2. For a parallel V is x and the result is y; for a meridian V is y
// and the result is x, matching how FitGratLine fits each kind.
double Parabola(const TMatrix& M, int Row, double V) {
    return M.GetVal(3, Row) + M.GetVal(4, Row) * V + M.GetVal(5, Row) * V * V;
}

/// Sets X and Y to the rounded pixel; false when either does not fit an integer.
bool StorePixel(double x, double y, int& X, int& Y) {
    // The clamped values are stored even when the result is false, so callers always receive some
    // pixel; NaN becomes 0.
    X = SafeRound(x);
    Y = SafeRound(y);
    return RoundsToInt(x) && RoundsToInt(y);
}

} // namespace

// ---- Fitting -------------------------------------------------------------------------------------

bool TGeoMap::RecalcGratMat() {
    // Rebuilds the 5-column graticule matrix with one row per line: column 1 kind (1 parallel, 0
    // meridian), column 2 the line's value in degrees, columns 3 to 5 the parabola coefficients.
    const int n = ClampedCount(FCalData.NumGratLines, MaxGratLines);
    FGratMat->Resize(5, n);
    FGratMat->Fill(0.0);
    int parallels = 0, meridians = 0;
    for (int i = 1; i <= n; ++i) {
        const TGratLine& G = FCalData.GratLines[i];
        FGratMat->SetVal(1, i, G.Kind == gtlParallel ? 1.0 : 0.0);
        FGratMat->SetVal(2, i, G.Value);
        const int np = ClampedCount(G.NumPoints, MaxGratLinePoints);
        if (np < 3) continue; // such a row keeps zero coefficients but still takes part in searches
        double a0 = 0, a1 = 0, a2 = 0;
        geomap::FitGratLine(G, np, a0, a1, a2);
        FGratMat->SetVal(3, i, a0);
        FGratMat->SetVal(4, i, a1);
        FGratMat->SetVal(5, i, a2);
        (G.Kind == gtlParallel ? parallels : meridians)++;
    }
    // Interpolation needs two fitted lines of each kind. Otherwise the matrix is cut back to one
    // zero row, which ParabolicPixel rejects by its row count and ParabolicLatLong by its kind
    // counts.
    if (parallels >= 2 && meridians >= 2) return true;
    FGratMat->Resize(5, 1);
    FGratMat->Fill(0.0);
    return false;
}

// Fits four second-order polynomials by least squares: latitude and longitude from pixel (x, y),
// and pixel x and y from (lat, long). Coefficient k pairs with the k-th term of 1, u, v, u², uv,
// v².
void TGeoMap::CalcBiquadraticCalibration() {
    // Zeroing first means that with no points, or when a regression fails and leaves its array
    // untouched, that mapping yields 0 everywhere.
    for (int k = 1; k <= 6; ++k) FCX[k] = FCY[k] = FCLat[k] = FCLong[k] = 0.0;
    const int n = ClampedCount(FCalData.NumCalPoints, MaxCalPoints);
    if (n == 0) return;
    // Products are taken in doubles: pixel coordinates squared may leave the 32-bit range.
    TMatrix ByPixel(6, n), ByGeo(6, n);
    TVector Lat(n), Long(n), X(n), Y(n);
    for (int i = 1; i <= n; ++i) {
        const TCalPoint& P = FCalData.CalPoints[i];
        const double x = P.X, y = P.Y;
        // E.g. a point at pixel (100, 50) gives the row 1, 100, 50, 10000, 5000, 2500.
        const std::array<double, 6> rp = {1.0, x, y, x * x, x * y, y * y};
        const std::array<double, 6> rg = {1.0, P.Lat, P.Long, P.Lat * P.Lat, P.Lat * P.Long, P.Long * P.Long};
        for (int c = 1; c <= 6; ++c) {
            ByPixel.SetVal(c, i, rp[static_cast<size_t>(c - 1)]);
            ByGeo.SetVal(c, i, rg[static_cast<size_t>(c - 1)]);
        }
        Lat.SetVal(i, P.Lat);
        Long.SetVal(i, P.Long);
        X.SetVal(i, x);
        Y.SetVal(i, y);
    }
    auto Regress = [](const TMatrix& Design, const TVector& Target, TFixedArray<double, 1, 6>& Coef) {
        TMatrix Copy;
        Copy.Clone(&Design); // the regression may alter its design matrix
        TVector Out(6);
        // Coef is written only when the regression succeeds.
        if (!MultiLinReg(&Copy, &Target, &Out, nullptr)) return;
        for (int k = 1; k <= 6; ++k) Coef[k] = Out.GetVal(k);
    };
    Regress(ByPixel, Lat, FCLat);
    Regress(ByPixel, Long, FCLong);
    Regress(ByGeo, X, FCX);
    Regress(ByGeo, Y, FCY);
}

// Fits two independent straight lines with TCurveFit: pixel x against longitude in radians, and
// pixel y against ln(tan(pi/4 + 0.4·lat)). The slopes and intercepts become FMillerKx/Dx and
// FMillerKy/Dy.
void TGeoMap::CalcMillerCylCalibration() {
    const int n = ClampedCount(FCalData.NumCalPoints, MaxCalPoints);
    // With fewer than three points the previous coefficients stay in place.
    if (n < 3) return;
    TCurveFit FitX, FitY;
    for (int i = 1; i <= n; ++i) {
        const TCalPoint& P = FCalData.CalPoints[i];
        FitX.EnterStatValue(P.Long / 180.0 * Pi, P.X);
        // E.g. latitude 0 gives ln(tan(pi/4)) = ln 1 = 0, so the equator maps to y = FMillerDy.
        FitY.EnterStatValue(std::log(std::tan(0.4 * P.Lat / 180.0 * Pi + Pi / 4)), P.Y);
    }
    // Only the slope and intercept are kept; q is a required output that is then discarded.
    double q = 0;
    FitX.CalcLinFit(FMillerKx, FMillerDx, q);
    FitY.CalcLinFit(FMillerKy, FMillerDy, q);
}

// Searches pixel space for the cone apex (p0, p1) with a shrinking grid. Each round tries 5×5
// candidates spaced step apart around the current centre, which starts at the map's middle. step
// halves each round from 1,000,000 down to 1. For each candidate, latitude is fitted as linear in
// the distance r from the apex and longitude as linear in the angle theta. The six parameters with
// the smallest summed squared RMS errors are kept.
void TGeoMap::CalcConicCalibration() {
    const int n = ClampedCount(FCalData.NumCalPoints, MaxCalPoints);
    if (n < 3) return;
    // Starting from the current FConic means that, if no candidate scores below 1e10, the stored
    // parameters are written back unchanged.
    std::array<double, 6> Remembered{};
    for (int k = 0; k <= 5; ++k) Remembered[static_cast<size_t>(k)] = FConic[k];
    bool AnyRemembered = false;
    double Best = 1e10;
    double cx = FW / 2, cy = FH / 2;
    std::vector<double> r(static_cast<size_t>(n) + 1), theta(static_cast<size_t>(n) + 1);
    for (int step = 1000000; step > 0; step /= 2) {
        for (int a = -2; a <= 2; ++a) {
            for (int b = -2; b <= 2; ++b) {
                const double p0 = a * static_cast<double>(step) + cx;
                const double p1 = b * static_cast<double>(step) + cy;
                TCurveFit FitLat, FitLong;
                for (int i = 1; i <= n; ++i) {
                    const TCalPoint& P = FCalData.CalPoints[i];
                    r[static_cast<size_t>(i)] = std::hypot(P.X - p0, P.Y - p1);
                    FitLat.EnterStatValue(r[static_cast<size_t>(i)], P.Lat);
                    // A point on the candidate's own row has no angle, so it is left out of the
                    // longitude fit and its error sum; its stale theta slot is not read for it.
                    if (P.Y != p1) {
                        theta[static_cast<size_t>(i)] = std::atan((P.X - p0) / (P.Y - p1));
                        FitLong.EnterStatValue(theta[static_cast<size_t>(i)], P.Long);
                    }
                }
                double p2 = 0, p3 = 0, p4 = 0, p5 = 0, q = 0;
                FitLat.CalcLinFit(p2, p3, q);
                FitLong.CalcLinFit(p4, p5, q);
                double s1 = 0, s2 = 0;
                for (int i = 1; i <= n; ++i) {
                    const TCalPoint& P = FCalData.CalPoints[i];
                    const double d1 = P.Lat - (p2 * r[static_cast<size_t>(i)] + p3);
                    s1 += d1 * d1;
                    if (P.Y != p1) {
                        const double d2 = P.Long - (p4 * theta[static_cast<size_t>(i)] + p5);
                        s2 += d2 * d2;
                    }
                }
                // Both sums are divided by all n points, even when the longitude sum covers fewer.
                const double e1 = std::sqrt(s1 / n), e2 = std::sqrt(s2 / n);
                const double e = e1 * e1 + e2 * e2;
                if (e < Best) {
                    Best = e;
                    Remembered = {p0, p1, p2, p3, p4, p5};
                    AnyRemembered = true;
                }
            }
        }
        // The next, finer grid is centred on the best apex so far, rounded to whole pixels; until
        // one is found, the centre stays put.
        if (AnyRemembered) {
            cx = std::nearbyint(Remembered[0]);
            cy = std::nearbyint(Remembered[1]);
        }
    }
    for (int k = 0; k <= 5; ++k) FConic[k] = Remembered[static_cast<size_t>(k)];
}

// ---- Geographic to map pixels --------------------------------------------------------------------

bool TGeoMap::ParabolicPixel(double Lat, double Long, int& X, int& Y) const {
    // Interpolates the coefficients of the two parallels nearest in latitude and the two meridians
    // nearest in longitude. It then intersects the resulting y(x) and x(y) parabolas by
    // fixed-point iteration.
    const TMatrix& M = *FGratMat;
    const int rows = M.GetNrOfRows();
    // Two lines of each kind need at least four rows.
    if (rows < 4) return false;
    TNearestTwo Mer, Par;
    for (int i = 1; i <= rows; ++i) {
        const int kind = RowKind(M, i);
        if (kind == 0) Mer.Offer(i, std::fabs(M.GetVal(2, i) - Long));
        if (kind == 1) Par.Offer(i, std::fabs(M.GetVal(2, i) - Lat));
    }
    if (!Mer.Complete() || !Par.Complete()) return false;
    // Linear inter- or extrapolation of coefficient k by degree value. E.g. parallels 40 (c=100)
    // and 50 (c=200) at V=45 give 200 + (100-200)·(45-50)/(40-50) = 150.
    auto Interpolate = [&M](const TNearestTwo& N, double V, int k) {
        const double c1 = M.GetVal(3 + k, N.First), c2 = M.GetVal(3 + k, N.Second);
        const double v1 = M.GetVal(2, N.First), v2 = M.GetVal(2, N.Second);
        return c2 + (c1 - c2) * (V - v2) / (v1 - v2);
    };
    const double pa0 = Interpolate(Par, Lat, 0), pa1 = Interpolate(Par, Lat, 1),
                 pa2 = Interpolate(Par, Lat, 2);
    const double pm0 = Interpolate(Mer, Long, 0), pm1 = Interpolate(Mer, Long, 1),
                 pm2 = Interpolate(Mer, Long, 2);
    // Starts at x = 500 and alternates: y from the interpolated parallel, then x from the
    // interpolated meridian, for 15 rounds.
    double x = 500, y = 0;
    bool Diverged = false;
    for (int it = 0; it < 15; ++it) {
        y = pa0 + pa1 * x + pa2 * x * x;
        x = pm0 + pm1 * y + pm2 * y * y;
        // Stops early only when both coordinates exceed 50000 in magnitude. The last pixel is
        // still stored, but the result is false.
        if (std::fabs(x) > 50000 && std::fabs(y) > 50000) {
            Diverged = true;
            break;
        }
    }
    return StorePixel(x, y, X, Y) && !Diverged;
}

// Applies the forward mapping of the current FCalibModel. A model outside the four cases gives (0,
// 0) and false.
bool TGeoMap::CalcPixelCoords(double Lat, double Long, int& X, int& Y) const {
    switch (FCalibModel) {
    case cmParabolicIp: return ParabolicPixel(Lat, Long, X, Y);
    case cmBiquadraticPn: {
        // q[0] is padding so that q[k] lines up with the 1-based FCX and FCY.
        const double q[7] = {0, 1, Lat, Long, Lat * Lat, Lat * Long, Long * Long};
        double x = 0, y = 0;
        for (int k = 1; k <= 6; ++k) {
            x += FCX[k] * q[k];
            y += FCY[k] * q[k];
        }
        return StorePixel(x, y, X, Y);
    }
    case cmConicConformal: {
        const double P0 = FConic[0], P1 = FConic[1], P2 = FConic[2], P3 = FConic[3], P4 = FConic[4],
                     P5 = FConic[5];
        // Zero slopes mean there is no conic fit; this case returns (0, 0) with true.
        if (P2 == 0 || P4 == 0) {
            X = Y = 0;
            return true;
        }
        // Inverts the conic fit: theta = (Long - P5)/P4 and r = (Lat - P3)/P2. t = tan theta =
        // dx/dy, and r/s with s = sqrt(1 + t²) is r·cos theta, the vertical offset from the apex.
        const double t = std::tan((Long - P5) / P4);
        const double s = std::sqrt(1 + t * t);
        const double r = (Lat - P3) / P2;
        // Negative latitudes subtract the offset from P1; all others add it.
        const double y = Lat < 0 ? P1 - r / s : P1 + r / s;
        // A row that cannot be represented is reported with x 0 and the clamped y.
        if (!RoundsToInt(y)) return StorePixel(0, y, X, Y);
        Y = SafeRound(y); // the longitude's x is taken from the rounded row
        const double x = t * (Y - P1) + P0;
        X = SafeRound(x);
        return RoundsToInt(x);
    }
    case cmMillerCylindrical: {
        // E.g. longitude 0 gives x = FMillerDx.
        const double x = Long / 180.0 * Pi * FMillerKx + FMillerDx;
        const double y = std::log(std::tan(Lat / 180.0 * Pi * 0.4 + Pi / 4)) * FMillerKy + FMillerDy;
        return StorePixel(x, y, X, Y);
    }
    }
    X = Y = 0;
    return false;
}

// ---- Map pixels to geographic --------------------------------------------------------------------

double TGeoMap::ParabolicLatLong(bool Lat, int X, int Y, bool& Valid) const {
    // Valid starts false, so every early return reports failure.
    Valid = false;
    const TMatrix& M = *FGratMat;
    int parallels = 0, meridians = 0;
    for (int i = 1; i <= M.GetNrOfRows(); ++i) {
        const int kind = RowKind(M, i);
        parallels += kind == 1;
        meridians += kind == 0;
    }
    if (parallels < 2 || meridians < 2) return 0.0;
    // Latitude: distance of Y from each parallel's y at X; longitude: of X from each meridian's x at Y.
    const double along = Lat ? X : Y, across = Lat ? Y : X;
    TNearestTwo N;
    for (int i = 1; i <= M.GetNrOfRows(); ++i)
        if (RowKind(M, i) == (Lat ? 1 : 0)) N.Offer(i, std::fabs(across - Parabola(M, i, along)));
    if (!N.Complete()) return 0.0;
    const double c1 = Parabola(M, N.First, along), c2 = Parabola(M, N.Second, along);
    const double v1 = M.GetVal(2, N.First), v2 = M.GetVal(2, N.Second);
    // E.g. parallels 40 at y=300 and 50 at y=200, with Y=250, give 50 +
    // (40-50)·(250-200)/(300-200) = 45.
    const double v = v2 + (v1 - v2) * (across - c2) / (c1 - c2);
    // Two lines meeting the pixel's column at the same place divide by zero; the resulting
    // non-finite value becomes Valid false.
    Valid = std::isfinite(v);
    return Valid ? v : 0.0;
}

double TGeoMap::CalcLatitude(int X, int Y, bool& Valid) const {
    double v = 0;
    Valid = true;
    switch (FCalibModel) {
    case cmParabolicIp: return ParabolicLatLong(true, X, Y, Valid);
    case cmBiquadraticPn: {
        const double x = X, y = Y;
        v = FCLat[1] + FCLat[2] * x + FCLat[3] * y + FCLat[4] * x * x + FCLat[5] * x * y + FCLat[6] * y * y;
        break;
    }
    // Conic: latitude is linear in the distance from the apex (FConic[0], FConic[1]).
    case cmConicConformal: v = std::hypot(X - FConic[0], Y - FConic[1]) * FConic[2] + FConic[3]; break;
    case cmMillerCylindrical:
        if (FMillerKy == 0)
            Valid = false;
        else
            v = (std::atan(std::exp((Y - FMillerDy) / FMillerKy)) - Pi / 4) * MillerLatFactor;
        break;
    }
    if (!Valid || !std::isfinite(v)) {
        Valid = false;
        return 0.0;
    }
    return v;
}

double TGeoMap::CalcLongitude(int X, int Y, bool& Valid) const {
    double v = 0;
    Valid = true;
    switch (FCalibModel) {
    case cmParabolicIp: return ParabolicLatLong(false, X, Y, Valid);
    case cmBiquadraticPn: {
        const double x = X, y = Y;
        v = FCLong[1] + FCLong[2] * x + FCLong[3] * y + FCLong[4] * x * x + FCLong[5] * x * y +
            FCLong[6] * y * y;
        break;
    }
    // Conic: longitude is linear in the angle atan(dx/dy) about the apex. On the apex's row the
    // ratio is infinite, giving ±pi/2. At the apex itself it is NaN, which the check below turns
    // into Valid false.
    case cmConicConformal: v = std::atan((X - FConic[0]) / (Y - FConic[1])) * FConic[4] + FConic[5]; break;
    case cmMillerCylindrical:
        if (FMillerKx == 0)
            Valid = false;
        else
            v = (X - FMillerDx) / FMillerKx / Pi * 180.0;
        break;
    }
    if (!Valid || !std::isfinite(v)) {
        Valid = false;
        return 0.0;
    }
    return v;
}

TPoint TGeoMap::ControlToMapImage(const TPoint& P) const {
    // Divides by FMag and rounds, then adds FTopLeft. E.g. FMag 2, FTopLeft (100, 50) and control
    // (31, 10) give (16+100, 5+50) = (116, 55), since 15.5 rounds to 16.
    return {SafeRound(static_cast<double>(SafeRound(P.x / FMag)) + FTopLeft.x),
            SafeRound(static_cast<double>(SafeRound(P.y / FMag)) + FTopLeft.y)};
}

TPoint TGeoMap::MapImageToControl(const TPoint& P) const {
    // Reverses ControlToMapImage: subtracts the offset first, then scales by FMag.
    return {SafeRound((static_cast<double>(P.x) - FTopLeft.x) * FMag),
            SafeRound((static_cast<double>(P.y) - FTopLeft.y) * FMag)};
}

// ---- Derived figures -----------------------------------------------------------------------------

void TGeoMap::CalcExtentsAndResolution() {
    // The corners are stored even when a conversion fails; in that case the value is 0.
    bool v = false;
    auto Corner = [&](TCorners c, int x, int y) {
        FCalData.Corners[c][1] = CalcLatitude(x, y, v);
        FCalData.Corners[c][2] = CalcLongitude(x, y, v);
    };
    // The corners are the outer image positions 0 and FW/FH, in the order PositionInMap walks
    // them.
    Corner(gcoTopLeft, 0, 0);
    Corner(gcoBottomLeft, 0, FH);
    Corner(gcoBottomRight, FW, FH);
    Corner(gcoTopRight, FW, 0);
    // Resolution is ground distance per pixel along the middle row, so a zero width would divide
    // by zero.
    if (FW < 1) {
        FCalData.Resolution = 0;
        return;
    }
    const int mid = FH / 2;
    const double long0 = CalcLongitude(0, mid, v), longW = CalcLongitude(FW, mid, v);
    if (std::fabs(longW - long0) < 180.0) {
        // The great-circle distance between the row's two ends, divided by its pixel width.
        FCalData.Resolution =
            SphereGreatCircleDist(6378000.0, CalcLatitude(0, mid, v), long0, CalcLatitude(FW, mid, v), longW) / FW;
        return;
    }
    // A row spanning half the globe or more: the shortest way between its ends is not along the row
    // (for a whole-earth map both ends are the same point), so walk the row in short steps.
    constexpr int Steps = 64;
    double dist = 0;
    double lat = CalcLatitude(0, mid, v), lon = long0;
    for (int i = 1; i <= Steps; ++i) {
        // x advances evenly to FW, e.g. 10, 20, … 640 for FW=640. The product is taken in 64 bits
        // so FW·i cannot overflow.
        const int x = static_cast<int>(static_cast<long long>(FW) * i / Steps);
        const double lat2 = CalcLatitude(x, mid, v), lon2 = CalcLongitude(x, mid, v);
        dist += SphereGreatCircleDist(6378000.0, lat, lon, lat2, lon2);
        lat = lat2;
        lon = lon2;
    }
    FCalData.Resolution = dist / FW;
}

// Recomputes each calibration point's pixel from its latitude and longitude and pairs it with the
// stored pixel. QualX and QualY are the quality figures TCurveFit::CalcStatistics gives for those
// pairs.
void TGeoMap::CalibQuality(double& QualX, double& QualY) const {
    TCurveFit FitX, FitY;
    // The parabolic model has no points in this list, so its fits stay empty.
    if (FCalibModel != cmParabolicIp) {
        const int n = ClampedCount(FCalData.NumCalPoints, MaxCalPoints);
        for (int i = 1; i <= n; ++i) {
            const TCalPoint& P = FCalData.CalPoints[i];
            int x = 0, y = 0;
            CalcPixelCoords(P.Lat, P.Long, x, y);
            FitX.EnterStatValue(P.X, x);
            FitY.EnterStatValue(P.Y, y);
        }
    }
    int N = 0;
    // Only the quality outputs are used; the other statistics are discarded.
    double s1, s2, s3, s4, s5, s6;
    FitX.CalcStatistics(N, s1, s2, s3, s4, s5, s6, QualX);
    FitY.CalcStatistics(N, s1, s2, s3, s4, s5, s6, QualY);
}

bool TGeoMap::IsPositionWithinMap(double Lat, double Long) const {
    // Tests against the corner coordinates left by the last CalcExtentsAndResolution.
    return PositionInMap(Lat, Long, FCalData.Corners);
}

void TGeoMap::GetMillerParams(double& kx, double& dx, double& ky, double& dy) const {
    kx = FMillerKx;
    dx = FMillerDx;
    ky = FMillerKy;
    dy = FMillerDy;
}

} // namespace qyx
