// Calibration of TGeoMap: fitting each model from synthetic maps, conversions both ways, degenerate
// input, extents and quality, editing with restore, and the graticule drawing.
#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include <qyx/QYX_geomap.h>
#include <qyx/QYX_matrix.h>
#include <qyx/platform/Canvas.h>

using namespace qyx;

namespace {

constexpr double Pi = std::numbers::pi;

/// A synthetic map: the exact pixel (fractional) of a geographic position.
struct TSynthMap {
    const char* Name;
    TCalibModel Model;
    std::function<void(double Lat, double Long, double& x, double& y)> Project;
};

// An affine map (rotated a little): the biquadratic model holds it exactly in both directions.
void Affine(double Lat, double Long, double& x, double& y) {
    x = 300 + 40 * (Long - 6) + 5 * (Lat - 45);
    y = 250 - 45 * (Lat - 45) + 3 * (Long - 6);
}

// Miller's cylindrical projection with kx = 2000, dx = -50, ky = -1800, dy = 1700.
void Miller(double Lat, double Long, double& x, double& y) {
    x = Long / 180 * Pi * 2000 - 50;
    y = std::log(std::tan(0.4 * Lat / 180 * Pi + Pi / 4)) * -1800 + 1700;
}

// A conic map: apex at (310, -2900), latitude falling 0.01 degree per pixel away from the apex,
// longitude 40 degrees per radian of the angle at the apex.
void Conic(double Lat, double Long, double& x, double& y) {
    const double r = (Lat - 76.0) / -0.01;
    const double th = (Long - 6.0) / 40.0;
    x = 310 + r * std::sin(th);
    y = -2900 + r * std::cos(th);
}

const TSynthMap SynthMaps[] = {
    {"biquadratic", cmBiquadraticPn, Affine},
    {"miller", cmMillerCylindrical, Miller},
    {"conic", cmConicConformal, Conic},
};

/// A map of 600 x 500 pixels calibrated with a 5 x 5 grid of points of lat 41 ... 49, long 1 ... 11.
void Calibrate(TGeoMap& M, const TSynthMap& S) {
    M.SetMapSize(600, 500);
    M.SetCalibModel(S.Model);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            const double lat = 41 + 2 * i, lon = 1 + 2.5 * j;
            double x = 0, y = 0;
            S.Project(lat, lon, x, y);
            ASSERT_TRUE(M.AddCalibPoint(lat, lon, static_cast<int>(std::lround(x)),
                                        static_cast<int>(std::lround(y))));
        }
}

class GeoMapCalib : public ::testing::Test {
protected:
    TGeoMap M{nullptr};
};

} // namespace

// Each model is fitted from points whose pixels are rounded to integers (up to half a pixel off), so
// the fitted model may place a position up to about a pixel away from the exact projection; pixel ->
// geographic -> pixel adds one more rounding. Hence: 1.5 pixels against the projection, 1 pixel for
// the round trip.
TEST_F(GeoMapCalib, EveryModelFitsItsSyntheticMapAndConvertsBothWays) {
    for (const TSynthMap& S : SynthMaps) {
        SCOPED_TRACE(S.Name);
        TGeoMap Map(nullptr);
        Calibrate(Map, S);
        for (double lat = 41.5; lat < 49; lat += 1.7)
            for (double lon = 1.5; lon < 11; lon += 2.1) {
                int X = 0, Y = 0;
                ASSERT_TRUE(Map.CalcPixelCoords(lat, lon, X, Y));
                double x = 0, y = 0;
                S.Project(lat, lon, x, y);
                EXPECT_NEAR(X, x, 1.5) << lat << " " << lon;
                EXPECT_NEAR(Y, y, 1.5) << lat << " " << lon;
            }
        for (int px = 60; px < 560; px += 70)
            for (int py = 60; py < 460; py += 60) {
                bool v1 = false, v2 = false;
                const double lat = Map.CalcLatitude(px, py, v1), lon = Map.CalcLongitude(TPoint{px, py}, v2);
                ASSERT_TRUE(v1 && v2);
                int X = 0, Y = 0;
                ASSERT_TRUE(Map.CalcPixelCoords(lat, lon, X, Y));
                EXPECT_LE(std::abs(X - px), 1) << px << " " << py;
                EXPECT_LE(std::abs(Y - py), 1) << px << " " << py;
            }
        double qx = 0, qy = 0;
        Map.CalibQuality(qx, qy);
        EXPECT_GT(qx, 0.9999);
        EXPECT_GT(qy, 0.9999);
    }
}

TEST_F(GeoMapCalib, MillerAndConicRecoverTheirParameters) {
    Calibrate(M, SynthMaps[1]);
    double kx, dx, ky, dy;
    M.GetMillerParams(kx, dx, ky, dy);
    EXPECT_NEAR(kx, 2000, 5);
    EXPECT_NEAR(dx, -50, 1);
    EXPECT_NEAR(ky, -1800, 5);
    EXPECT_NEAR(dy, 1700, 2);

    TGeoMap C(nullptr);
    Calibrate(C, SynthMaps[2]);
    EXPECT_NEAR(C.GetConicParam(0), 310, 20);
    EXPECT_NEAR(C.GetConicParam(1), -2900, 60);
    EXPECT_NEAR(C.GetConicParam(4), 40, 1);
}

// Parallels are parabolas y = f(x) and meridians vertical lines: 4 parallels, 4 meridians, three
// points each.
void CalibrateParabolic(TGeoMap& M, int Meridians = 4) {
    M.SetMapSize(600, 500);
    M.SetCalibModel(cmParabolicIp);
    for (int i = 0; i < 4; ++i) {
        const double lat = 40 + 3 * i;
        for (int x : {60, 300, 540}) {
            const double y = 450 - 40 * (lat - 40) + 0.0004 * (x - 300) * (x - 300);
            ASSERT_TRUE(M.AddCalibPoint(gtlParallel, lat, x, static_cast<int>(std::lround(y))));
        }
    }
    for (int i = 0; i < Meridians; ++i) {
        const double lon = 1 + 3 * i;
        for (int y : {50, 250, 450})
            ASSERT_TRUE(M.AddCalibPoint(gtlMeridian, lon, static_cast<int>(50 + 50 * lon), y));
    }
}

TEST_F(GeoMapCalib, ParabolicInterpolationConvertsBothWays) {
    CalibrateParabolic(M);
    ASSERT_TRUE(M.RecalcGratMat());
    EXPECT_EQ(M.GetGratMatrix()->GetNrOfRows(), 8);
    for (double lat : {40.5, 43.0, 47.9})
        for (double lon : {1.5, 5.0, 9.7}) {
            int X = 0, Y = 0;
            ASSERT_TRUE(M.CalcPixelCoords(lat, lon, X, Y));
            const double x = 50 + 50 * lon, y = 450 - 40 * (lat - 40) + 0.0004 * (x - 300) * (x - 300);
            EXPECT_NEAR(X, x, 1.0);
            EXPECT_NEAR(Y, y, 1.0);
            bool v1 = false, v2 = false;
            EXPECT_NEAR(M.CalcLatitude(X, Y, v1), lat, 0.05);
            EXPECT_NEAR(M.CalcLongitude(X, Y, v2), lon, 0.03);
            EXPECT_TRUE(v1 && v2);
        }
}

TEST_F(GeoMapCalib, ParabolicWithOneMeridianIsInvalid) {
    CalibrateParabolic(M, 1);
    EXPECT_FALSE(M.RecalcGratMat());
    EXPECT_EQ(M.GetGratMatrix()->GetNrOfRows(), 1);
    bool valid = true;
    EXPECT_EQ(M.CalcLatitude(300, 300, valid), 0.0);
    EXPECT_FALSE(valid);
    int X = 0, Y = 0;
    EXPECT_FALSE(M.CalcPixelCoords(42, 1, X, Y));
}

// Too few, collinear and repeated points: no crash, no NaN, and each model's documented answer.
TEST_F(GeoMapCalib, DegenerateCalibrationPointsGiveClearResults) {
    struct Case {
        const char* Name;
        std::vector<TCalPoint> Points;
    };
    const std::vector<Case> Cases = {
        {"none", {}},
        {"two", {{45, 5, 100, 100}, {46, 6, 200, 50}}},
        {"collinear",
         {{45, 5, 100, 100},
          {46, 6, 200, 200},
          {47, 7, 300, 300},
          {48, 8, 400, 400},
          {49, 9, 500, 500},
          {50, 10, 600, 600},
          {51, 11, 700, 700}}},
        {"same longitude", {{45, 5, 100, 100}, {46, 5, 100, 200}, {47, 5, 100, 300}}},
        {"duplicates",
         {{45, 5, 100, 100},
          {45, 5, 100, 100},
          {45, 5, 100, 100},
          {45, 5, 100, 100},
          {45, 5, 100, 100},
          {45, 5, 100, 100},
          {45, 5, 100, 100}}},
        {"apex row", {{45, 5, 300, 250}, {46, 6, 300, 250}, {47, 7, 300, 250}}},
    };
    for (TCalibModel Model : {cmBiquadraticPn, cmConicConformal, cmMillerCylindrical}) {
        for (const Case& C : Cases) {
            SCOPED_TRACE(std::string(C.Name) + " model " + std::to_string(Model));
            TGeoMap Map(nullptr);
            Map.SetMapSize(600, 500);
            Map.SetCalibModel(Model);
            for (const TCalPoint& P : C.Points) Map.AddCalibPoint(P.Lat, P.Long, P.X, P.Y);
            for (TPoint P : {TPoint{0, 0}, TPoint{300, 250}, TPoint{100, 100}, TPoint{600, 500}}) {
                bool v1 = false, v2 = false;
                const double lat = Map.CalcLatitude(P, v1), lon = Map.CalcLongitude(P, v2);
                EXPECT_TRUE(std::isfinite(lat) && std::isfinite(lon));
                if (!v1) {
                    EXPECT_EQ(lat, 0.0);
                }
                if (!v2) {
                    EXPECT_EQ(lon, 0.0);
                }
            }
            int X = 0, Y = 0;
            Map.CalcPixelCoords(45.5, 5.5, X, Y);
            double qx = 0, qy = 0;
            Map.CalibQuality(qx, qy);
            EXPECT_TRUE(std::isfinite(qx) && std::isfinite(qy));
            EXPECT_TRUE(std::isfinite(Map.GetCalibData().Resolution));
            // Fewer than six points (or a singular design) leave every biquadratic coefficient 0.
            if (Model == cmBiquadraticPn && (C.Points.size() < 6 || std::string(C.Name) == "duplicates")) {
                for (int k = 1; k <= 6; ++k) {
                    EXPECT_EQ(Map.GetCLat(k), 0.0);
                    EXPECT_EQ(Map.GetCX(k), 0.0);
                }
            }
        }
    }
}

TEST_F(GeoMapCalib, MillerWithTwoPointsKeepsItsParametersAndLongitudeIsInvalid) {
    M.SetCalibModel(cmMillerCylindrical);
    M.AddCalibPoint(45, 5, 100, 100);
    M.AddCalibPoint(46, 6, 200, 50);
    double kx = 1, dx = 1, ky = 1, dy = 1;
    M.GetMillerParams(kx, dx, ky, dy);
    EXPECT_EQ(kx, 0.0);
    EXPECT_EQ(dy, 0.0);
    bool valid = true;
    M.CalcLongitude(100, 100, valid);
    EXPECT_FALSE(valid);
    int X = 5, Y = 5;
    EXPECT_TRUE(M.CalcPixelCoords(45, 5, X, Y)); // all parameters 0: the origin
    EXPECT_EQ(X, 0);
}

TEST_F(GeoMapCalib, ConicPlacesSouthernLatitudesOnTheOtherSideOfTheApexRow) {
    Calibrate(M, SynthMaps[2]);
    const double apexRow = M.GetConicParam(1);
    int X = 0, Y = 0, Xs = 0, Ys = 0;
    ASSERT_TRUE(M.CalcPixelCoords(45, 6, X, Y));
    ASSERT_TRUE(M.CalcPixelCoords(-45, 6, Xs, Ys));
    EXPECT_GT(Y, apexRow);
    EXPECT_LT(Ys, apexRow);
}

TEST_F(GeoMapCalib, ExtentsResolutionAndInsideTest) {
    Calibrate(M, SynthMaps[0]);
    M.CalcExtentsAndResolution();
    const TCalibData& D = M.GetCalibData();
    // Affine: pixel (0, 0) and (600, 500) as solved from the map's equations.
    bool v = false;
    EXPECT_NEAR(D.Corners[gcoTopLeft][1], M.CalcLatitude(0, 0, v), 1e-9);
    EXPECT_NEAR(D.Corners[gcoBottomRight][2], M.CalcLongitude(600, 500, v), 1e-9);
    EXPECT_GT(D.Corners[gcoTopLeft][1], D.Corners[gcoBottomLeft][1]);
    EXPECT_LT(D.Corners[gcoTopLeft][2], D.Corners[gcoTopRight][2]);
    // About 40 pixels per degree of longitude at 45.6 degrees north: 111.3 km * cos(lat) / 40.
    EXPECT_NEAR(D.Resolution, 6378000 * Pi / 180 * std::cos(45.6 * Pi / 180) / 40.3, 30);
    EXPECT_TRUE(M.IsPositionWithinMap(45, 6));
    EXPECT_FALSE(M.IsPositionWithinMap(60, 6));

    M.SetMapSize(0, 500);
    M.CalcExtentsAndResolution();
    EXPECT_EQ(M.GetCalibData().Resolution, 0.0);
}

TEST_F(GeoMapCalib, PositionInMapIsStrict) {
    TCoords K{};
    K[gcoTopLeft][1] = 50, K[gcoTopLeft][2] = 0;
    K[gcoBottomLeft][1] = 40, K[gcoBottomLeft][2] = 0;
    K[gcoBottomRight][1] = 40, K[gcoBottomRight][2] = 10;
    K[gcoTopRight][1] = 50, K[gcoTopRight][2] = 10;
    const struct {
        double Lat, Long;
        bool Inside;
    } Cases[] = {{45, 5, true},     {45, 0, false},     {50, 5, false},     {40, 10, false},
                 {39.99, 5, false}, {45, 10.01, false}, {49.99, 0.01, true}};
    for (const auto& C : Cases)
        EXPECT_EQ(PositionInMap(C.Lat, C.Long, K), C.Inside) << C.Lat << " " << C.Long;
    EXPECT_FALSE(PositionInMap(45, 5, TCoords{})); // a degenerate map holds nothing
}

TEST_F(GeoMapCalib, LimitsOfLinesPointsAndCalibrationPoints) {
    M.SetCalibModel(cmParabolicIp);
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(M.AddCalibPoint(gtlParallel, 45, k * 10, 100));
    EXPECT_FALSE(M.AddCalibPoint(gtlParallel, 45, 200, 100)); // the eleventh on one line
    EXPECT_EQ(M.GetCalibData().GratLines[1].NumPoints, 10);
    for (int k = 2; k <= 25; ++k) EXPECT_TRUE(M.AddCalibPoint(gtlMeridian, k, 5, 5));
    EXPECT_FALSE(M.AddCalibPoint(gtlMeridian, 99, 5, 5)); // a 26th line is not created
    EXPECT_EQ(M.GetCalibData().NumGratLines, 25);

    TGeoMap B(nullptr);
    for (int k = 0; k < 200; ++k) EXPECT_TRUE(B.AddCalibPoint(40 + k * 0.01, 5, k, k));
    EXPECT_FALSE(B.AddCalibPoint(50, 5, 1, 1));
    EXPECT_EQ(B.GetCalibData().NumCalPoints, 200);
}

TEST_F(GeoMapCalib, WrongModelRaisesAndChangesNothing) {
    M.SetName("Map1");
    M.AddCalibPoint(45, 5, 10, 10);
    try {
        M.AddCalibPoint(gtlParallel, 45, 1, 1);
        FAIL();
    } catch (const EQYXGeoMapError& E) {
        EXPECT_STREQ(E.what(),
                     "Component \"Map1\": current calibration model does not support this version of "
                     "AddCalibPoint");
    }
    EXPECT_THROW(M.RemoveCalibPoint(gtlParallel, 45, 1, 1), EQYXGeoMapError);
    EXPECT_EQ(M.GetCalibData().NumGratLines, 0);
    M.SetCalibModel(cmParabolicIp);
    try {
        M.AddCalibPoint(45.0, 5.0, 1, 1);
        FAIL();
    } catch (const EQYXGeoMapError& E) {
        EXPECT_STREQ(E.what(),
                     "Component \"Map1\": current calibration model does not support this version of "
                     "AddCalibPoint");
    }
    EXPECT_EQ(M.GetCalibData().NumCalPoints, 1);
    EXPECT_NO_THROW(M.RemoveCalibPoint(10, 10)); // the nearest-point removal works in every model
}

TEST_F(GeoMapCalib, RemovingTheNearestPointAndRestoringIt) {
    M.AddCalibPoint(41, 1, 100, 100);
    M.AddCalibPoint(42, 2, 200, 100);
    M.AddCalibPoint(43, 3, 300, 100);
    M.AddCalibPoint(44, 4, 150, 300);
    // (150, 100) is equally near the first two: the first in the list goes, the last takes its place.
    EXPECT_TRUE(M.RemoveCalibPoint(150, 100));
    const TCalibData& D = M.GetCalibData();
    ASSERT_EQ(D.NumCalPoints, 3);
    EXPECT_EQ(D.CalPoints[1].X, 150);
    EXPECT_EQ(D.CalPoints[1].Lat, 44);
    EXPECT_TRUE(M.RestoreLastDeletedCalPoint());
    ASSERT_EQ(D.NumCalPoints, 4);
    EXPECT_EQ(D.CalPoints[4].Lat, 41);
    EXPECT_EQ(D.CalPoints[4].X, 100);
    EXPECT_FALSE(M.RestoreLastDeletedCalPoint()); // the flag is used up

    TGeoMap E(nullptr);
    EXPECT_FALSE(E.RemoveCalibPoint(1, 1)); // nothing to remove
    EXPECT_FALSE(E.RestoreLastDeletedCalPoint());
}

TEST_F(GeoMapCalib, RemovingGraticulePoints) {
    CalibrateParabolic(M);
    const TCalibData& D = M.GetCalibData();
    // Removing all three points of the first parallel by value and position: the last line moves in.
    const TGratLine First = D.GratLines[1];
    const TGratLine Last = D.GratLines[D.NumGratLines];
    EXPECT_FALSE(M.RemoveCalibPoint(gtlParallel, 40, 1, 1));                                 // no such point
    EXPECT_FALSE(M.RemoveCalibPoint(gtlMeridian, 40, First.Points[1].x, First.Points[1].y)); // wrong kind
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(M.RemoveCalibPoint(gtlParallel, 40, First.Points[k].x, First.Points[k].y));
    EXPECT_EQ(D.NumGratLines, 7);
    EXPECT_EQ(D.GratLines[1].Kind, Last.Kind);
    EXPECT_EQ(D.GratLines[1].Value, Last.Value);

    // The nearest-point removal keeps the point with its line's kind and value for restoring.
    const TPoint P = D.GratLines[2].Points[2];
    const double V = D.GratLines[2].Value;
    EXPECT_TRUE(M.RemoveCalibPoint(P.x + 2, P.y - 1));
    EXPECT_EQ(D.GratLines[2].NumPoints, 2);
    EXPECT_TRUE(M.RestoreLastDeletedCalPoint());
    EXPECT_EQ(D.GratLines[2].NumPoints, 3);
    EXPECT_EQ(D.GratLines[2].Value, V);
    EXPECT_EQ(D.GratLines[2].Points[3], P);
}

TEST_F(GeoMapCalib, ClearKeepsConicMillerAndResolution) {
    Calibrate(M, SynthMaps[2]);
    M.CalcExtentsAndResolution();
    const double p0 = M.GetConicParam(0), res = M.GetCalibData().Resolution;
    M.ClearCalibData();
    const TCalibData& D = M.GetCalibData();
    EXPECT_EQ(D.NumCalPoints, 0);
    EXPECT_EQ(D.Corners[gcoTopRight][2], 0.0);
    EXPECT_EQ(M.GetConicParam(0), p0);
    EXPECT_EQ(D.Resolution, res);
    EXPECT_EQ(M.GetGratMatrix()->GetNrOfRows(), 1);
}

TEST_F(GeoMapCalib, PropertySetters) {
    const struct { double In, Out; } Dist[] = {{75, 60}, {-3, 0}, {0.5, 0.5}, {NAN, 0}};
    for (const auto& C : Dist) {
        M.SetGratLineDist(C.In);
        EXPECT_EQ(M.GetGratLineDist(), C.Out);
    }
    M.SetMagnification(2.5);
    M.SetMagnification(0);
    M.SetMagnification(-1);
    EXPECT_EQ(M.GetMagnification(), 2.5);
    M.SetTopLeft(TPoint{10, 20});
    EXPECT_EQ(M.ControlToMapImage(TPoint{5, 5}), (TPoint{12, 22})); // 2 rounds to even
    EXPECT_EQ(M.ControlToMapImage(TPoint{8, 5}), (TPoint{13, 22})); // 3.2
    EXPECT_EQ(M.MapImageToControl(TPoint{12, 22}), (TPoint{5, 5}));
    EXPECT_EQ(M.MapImageToControl(TPoint{11, 21}), (TPoint{2, 2})); // 2.5 rounds to even
    M.SetMagnification(2);
    M.SetTopLeft(TPoint{11, 20});
    EXPECT_EQ(M.ControlToMapImage(TPoint{5, 5}), (TPoint{13, 22})); // round(2.5) + 11, not round(13.5)
    EXPECT_EQ(M.GetCalibModel(), cmBiquadraticPn);
    EXPECT_EQ(M.GetWidth(), 500);
    EXPECT_EQ(M.GetHeight(), 400);
}

// ---- Graticule drawing ------------------------------------------------------------------------------

/// The background $C0C0C0 as the control's 15-bit picture stores it (5 bits per channel).
constexpr TColor Silver15 = 0xC6C6C6;

/// Gives the control a plain silver map picture of 600 x 500 pixels, so that it draws the map.
void SilverMap(TGeoMap& M) {
    TBitmap B(600, 500, pf24bit);
    B.GetCanvas()->GetBrush()->SetColor(0xC0C0C0);
    B.GetCanvas()->FillRect(TRect{0, 0, 600, 500});
    M.SetMapBitMap(&B);
}

class GeoMapGraticulePaint : public ::testing::Test {
protected:
    void SetUp() override {
        M.SetBounds(0, 0, 600, 500);
        Calibrate(M, SynthMaps[0]);
        SilverMap(M);
        M.SetColorGraticule(0xFF0000);
        M.SetColorCalibPoints(0x0000FF);
    }
    TColor At(int x, int y) { return M.GetCanvas()->GetPixels(x, y); }
    TGeoMap M{nullptr};
};

TEST_F(GeoMapGraticulePaint, MarkersSitOnCalibrationPoints) {
    M.SetShowGraticule(sgPoints);
    const TCalPoint& P = M.GetCalibData().CalPoints[1]; // (41, 1) at about (95, 450)
    M.SetTopLeft(TPoint{P.X - 100, P.Y - 100});
    const int x = 100, y = 100;
    EXPECT_EQ(At(x - 4, y), 0x0000FF); // cross
    EXPECT_EQ(At(x, y + 7), 0x0000FF);
    EXPECT_EQ(At(x - 4, y - 4), 0x0000FF); // inner diamond
    EXPECT_EQ(At(x - 9, y), 0xFFFFFF);     // white diamond
    EXPECT_EQ(At(x - 10, y), 0x0000FF);    // outer diamond
    EXPECT_EQ(At(x - 3, y - 1), Silver15);
    // At magnification 2 the marker follows the map pixel; its size stays.
    M.SetMagnification(2);
    M.SetTopLeft(TPoint{P.X - 50, P.Y - 50});
    EXPECT_EQ(At(100 - 10, 100), 0x0000FF);
    EXPECT_EQ(At(100 - 9, 100), 0xFFFFFF);
}

TEST_F(GeoMapGraticulePaint, ParallelsAndMeridiansFollowTheModel) {
    M.SetGratLineDist(1);
    M.SetShowGraticule(sgLines);
    int X = 0, Y = 0;
    ASSERT_TRUE(M.CalcPixelCoords(45, 5.5, X, Y)); // on the parallel 45 and between meridians
    EXPECT_EQ(At(X, Y), 0xFF0000);
    EXPECT_NE(At(X, Y - 6), 0xFF0000);
    ASSERT_TRUE(M.CalcPixelCoords(45.5, 6, X, Y)); // on the meridian 6
    EXPECT_EQ(At(X, Y), 0xFF0000);
    M.SetShowGraticule(sgNone);
    EXPECT_EQ(At(X, Y), Silver15);
    // A spacing so fine that it would take millions of lines draws no lines and returns.
    M.SetGratLineDist(1e-9);
    M.SetShowGraticule(sgLines);
    EXPECT_EQ(At(X, Y), Silver15);
}

// Without a spacing the parallels of a map spanning less than a degree come every tenth of a degree.
TEST_F(GeoMapGraticulePaint, AutomaticSpacingFollowsTheExtent) {
    TGeoMap S(nullptr);
    S.SetBounds(0, 0, 600, 500);
    SilverMap(S);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) // 1000 pixels per degree: the map spans 0.5 x 0.6 degrees
            S.AddCalibPoint(45.0 + 0.25 * i, 7.0 + 0.3 * j, 600 * j / 2, 500 - 250 * i);
    S.SetShowGraticule(sgLines);
    int X = 0, Y = 0;
    ASSERT_TRUE(S.CalcPixelCoords(45.2, 7.15, X, Y));
    EXPECT_EQ(S.GetCanvas()->GetPixels(X, Y), 0xFF0000);
    ASSERT_TRUE(S.CalcPixelCoords(45.25, 7.15, X, Y)); // between two parallels and two meridians
    EXPECT_EQ(S.GetCanvas()->GetPixels(X, Y), Silver15);
    S.SetGratLineDist(0.05); // now there is one
    EXPECT_EQ(S.GetCanvas()->GetPixels(X, Y), 0xFF0000);
}

TEST_F(GeoMapGraticulePaint, ParabolicLinesAreDrawnThroughTheirPoints) {
    TGeoMap P(nullptr);
    P.SetBounds(0, 0, 600, 500);
    CalibrateParabolic(P);
    SilverMap(P);
    P.SetShowGraticule(sgLines);
    const TGratLine& G = P.GetCalibData().GratLines[1]; // parallel 40
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(P.GetCanvas()->GetPixels(G.Points[k].x, G.Points[k].y), 0xFF0000);
    P.SetSuppressPaint(true);
    P.SetShowGraticule(sgNone);
    EXPECT_EQ(P.GetCanvas()->GetPixels(G.Points[2].x, G.Points[2].y), 0xFF0000); // not yet repainted
    P.SetSuppressPaint(false);
    EXPECT_EQ(P.GetCanvas()->GetPixels(G.Points[2].x, G.Points[2].y), Silver15);
}

TEST_F(GeoMapCalib, WholeEarthMapHasTheResolutionOfItsEquator) {
    // Plate carree 720 x 360: the ends of the middle row are one point, yet the row is the equator.
    M.SetMapSize(720, 360);
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) M.AddCalibPoint(90 - 90.0 * i, -180 + 180.0 * j, 360 * j, 180 * i);
    M.CalcExtentsAndResolution();
    EXPECT_NEAR(M.GetCalibData().Resolution, 2 * Pi * 6378000 / 720, 50);
}
