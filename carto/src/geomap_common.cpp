// Tables, records, the inside test and the small readers that the QYX_geomap sources share.
#include <climits>
#include <cmath>

#include <qyx/QYX_math1.h>
#include <qyx/QYX_math2.h>
#include <qyx/QYX_streams.h>
#include <qyx/platform/CodePage.h>

#include "geomap_internal.h"

namespace qyx {

// Holds lookup tables and helpers shared by the geomap sources: the XML names of the calibration
// models and landmark elements, a default landmark symbol, a point-in-quadrilateral test over the
// map's corners, saturating rounding, and a parabola fit for one graticule line. Two factories
// wrap either a text file or a stream behind the same TTagSource callbacks, so tag parsers can
// read from both alike.
const TFixedArray<std::string, cmParabolicIp, cmMillerCylindrical> xmlCalibModel = {
    {"parabolicip", "biquadraticpn", "conicconformal", "millercylindrical"}};

// Indexed by TLandMarkElement. ReadElement matches only up to lmSpade, so parsing never yields the
// user-defined entry.
const TFixedArray<std::string, lmCross, lmUserDef> LMTypeNames = {
    {"Cross", "Square", "Triangle", "Circle", "ArrowFrom", "ArrowTo", "CrossBox", "Spade", "User-Defined"}};

TSymbol DefaultSymbolRecord() {
    TSymbol S;
    S.Element = lmCross;
    S.Size = 8;
    S.ColorFg = 0;
    S.ColorBg = 255;
    S.Transp = false;
    S.Dir = 90;
    S.Leng = 40;
    S.Category = 0;
    return S;
}

// Each s is a cross product telling which side of a corner-to-corner edge the point lies on. The
// point is inside when all four edges share the sign of the first, so either winding works. A
// point exactly on an edge gives 0 and counts as outside.
bool PositionInMap(double Lat, double Long, const TCoords& Corners) {
    auto s = [&](TCorners a, TCorners b) {
        return (Corners[a][1] - Corners[b][1]) * (Corners[b][2] - Long) +
               (Corners[a][2] - Corners[b][2]) * (Lat - Corners[b][1]);
    };
    const double ref = s(gcoTopRight, gcoTopLeft);
    return s(gcoTopLeft, gcoBottomLeft) * ref > 0 && s(gcoBottomLeft, gcoBottomRight) * ref > 0 &&
           s(gcoBottomRight, gcoTopRight) * ref > 0;
}

namespace geomap {

bool RoundsToInt(double V) {
    if (std::isnan(V)) return false;
    const double r = std::nearbyint(V);
    // The test uses the rounded value, so 2147483647.4 passes but 2147483647.6 fails; infinities
    // fail the range test.
    return r >= static_cast<double>(INT_MIN) && r <= static_cast<double>(INT_MAX);
}

// Parallels fit y as a parabola in x; meridians fit x as a parabola in y. Near-vertical meridians
// thus stay single-valued in their variable.
void FitGratLine(const TGratLine& G, int Points, double& A0, double& A1, double& A2) {
    TCurveFit fit;
    for (int k = 1; k <= Points; ++k) {
        if (G.Kind == gtlParallel)
            fit.EnterStatValue(G.Points[k].x, G.Points[k].y);
        else
            fit.EnterStatValue(G.Points[k].y, G.Points[k].x);
    }
    double quality = 0;
    A0 = A1 = A2 = 0;
    fit.CalcParabolFit(A0, A1, A2, quality);
}

// NaN gives 0 and out-of-range values saturate at INT_MIN or INT_MAX, so callers always get a
// defined int.
int SafeRound(double V) {
    if (std::isnan(V)) return 0;
    const double r = std::nearbyint(V);
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(r);
}

const std::array<std::string, 13> GeoMapTags = {
    "geomap",   "/geomap",  "calline",   "corners",    "resolution", "gmlandmarks", "/gmlandmarks",
    "landmark", "calquads", "lmsymbols", "/lmsymbols", "symbol",     "invalidtag"};

// The lambdas capture F by reference, so the returned source must not be used after the file is
// gone.
TTagSource TextFileSource(TextFile& F) {
    TTagSource S;
    S.FindRoot = [&F](const std::string& Root, const std::string& ID, std::string& Line) {
        return FindXMLRoot(F, Root, ID, Line);
    };
    S.NextTag = [&F](std::string& Attr, std::string& Content) {
        return ReadNextTagInTextFile(F, GeoMapTags, Attr, Content);
    };
    S.Offset = [&F] { return ReadOffset(F); };
    return S;
}

// Only the raw pointer is captured; the stream must stay alive while the source is used.
TTagSource StreamSource(TStream* Stream) {
    TTagSource S;
    S.FindRoot = [Stream](const std::string& Root, const std::string& ID, std::string& Line) {
        return FindXMLRoot(Stream, Root, ID, Line);
    };
    S.NextTag = [Stream](std::string& Attr, std::string& Content) {
        return ReadNextTagInStream(Stream, GeoMapTags, Attr, Content);
    };
    S.Offset = [Stream] { return ReadOffset(Stream); };
    return S;
}

double ReadReal(const std::string& S, bool AllowExp, bool AnySeparator) {
    int Pos = 1;
    return ScanStringFPNum(S, Pos, AllowExp, AnySeparator ? dsBoth : dsDot);
}

int ReadInt(const std::string& S) {
    int Pos = 1;
    return ScanDecimal(S, Pos);
}

int ReadHex(const std::string& S) {
    int Pos = 1;
    return ScanHex(S, Pos);
}

TLandMarkElement ReadElement(const std::string& S) {
    // Case-insensitive match; unknown names fall back to lmCross.
    const std::string l = LowerCase(S);
    for (int e = lmCross; e <= lmSpade; ++e)
        if (l == LowerCase(LMTypeNames[e])) return static_cast<TLandMarkElement>(e);
    return lmCross;
}

} // namespace geomap
} // namespace qyx
