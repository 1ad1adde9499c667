// Calibration, landmark and symbol documents of QYX_geomap: round trips, the reader rules on
// hand-made documents, and damaged input.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <qyx/QYX_geomap.h>
#include <qyx/platform/Bitmap.h>
#include <qyx/platform/Convert.h>
#include <qyx/platform/Streams.h>
#include <qyx/platform/TextFile.h>

using namespace qyx;

namespace {

// The fixture directory comes from the QYX_TEST_DATA definition. The rules document holds several
// geomap roots with the ids used below ("NoModel", "model", "unknownmodel", "badtype",
// "linecount", "quadcount"), but none with the id "absent".
const std::string DataDir = QYX_TEST_DATA;
const std::string Rules = DataDir + "/geomap_cal_rules.xml";

// gtest's TempDir already ends in a path separator, so the name is simply appended. The "geomap_"
// prefix keeps these files apart from those of other tests in the same directory.
std::string TempPath(const std::string& Name) {
    return ::testing::TempDir() + "geomap_" + Name;
}

// Reads in binary mode so that "\r\n" line ends come back byte for byte, which the document
// comparisons below depend on.
std::string FileText(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

// Binary mode writes the text exactly as given, so the hand-made and damaged documents reach the
// readers unchanged.
void WriteText(const std::string& Path, const std::string& Text) {
    std::ofstream Out(Path, std::ios::binary);
    Out << Text;
}

/// A map calibrated with points whose values have at most five decimals, so they survive the file.
void FillPoints(TGeoMap& M, int N) {
    // Latitudes are 40.125 + 0.5 i and longitudes cycle through -3.25, -1.5, 0.25 and 2.0. With i
    // = 11 the pixel is (427, 137), so twelve points stay inside a 640 x 480 map. No value needs
    // more than five decimals, which matches the writer's fixed format.
    for (int i = 0; i < N; ++i)
        M.AddCalibPoint(40.125 + i * 0.5, -3.25 + (i % 4) * 1.75, 20 + 37 * i, 400 - 23 * i - 5 * (i % 3));
}

// Adds three parallels (44.5, 45.5, 46.5) and three meridians (7.25, 8.25, 9.25), each with three
// points. A point whose kind and value match an existing line joins that line. The line form of
// AddCalibPoint raises unless the model is cmParabolicIp, so callers must set that model first.
void FillLines(TGeoMap& M) {
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
            M.AddCalibPoint(gtlParallel, 44.5 + i, 10 + 200 * k, 400 - 100 * i + k);
            M.AddCalibPoint(gtlMeridian, 7.25 + i, 10 + 150 * i + k, 50 + 180 * k);
        }
}

// Points and lines must match exactly, because their values are integers or have few decimals.
// Corners are written with five decimals, so each may be off by up to 5e-6. The resolution is
// written with three, as 12.34567 becomes 12.346 (off by 3.3e-4), hence 5e-4. All arrays are
// indexed from 1.
void ExpectSameCalibration(const TCalibData& A, const TCalibData& B) {
    ASSERT_EQ(A.NumCalPoints, B.NumCalPoints);
    for (int i = 1; i <= A.NumCalPoints; ++i) {
        EXPECT_EQ(A.CalPoints[i].Lat, B.CalPoints[i].Lat);
        EXPECT_EQ(A.CalPoints[i].Long, B.CalPoints[i].Long);
        EXPECT_EQ(A.CalPoints[i].X, B.CalPoints[i].X);
        EXPECT_EQ(A.CalPoints[i].Y, B.CalPoints[i].Y);
    }
    ASSERT_EQ(A.NumGratLines, B.NumGratLines);
    for (int i = 1; i <= A.NumGratLines; ++i) {
        EXPECT_EQ(A.GratLines[i].Kind, B.GratLines[i].Kind);
        EXPECT_EQ(A.GratLines[i].Value, B.GratLines[i].Value);
        ASSERT_EQ(A.GratLines[i].NumPoints, B.GratLines[i].NumPoints);
        for (int k = 1; k <= A.GratLines[i].NumPoints; ++k)
            EXPECT_EQ(A.GratLines[i].Points[k], B.GratLines[i].Points[k]);
    }
    EXPECT_EQ(A.Caption, B.Caption);
    // Walks every corner, assuming the enumerators run without gaps from gcoTopLeft to
    // gcoTopRight. The written document lists the corners in that order.
    for (int c = gcoTopLeft; c <= gcoTopRight; ++c) {
        EXPECT_NEAR(A.Corners[c][1], B.Corners[c][1], 5e-6);
        EXPECT_NEAR(A.Corners[c][2], B.Corners[c][2], 5e-6);
    }
    EXPECT_NEAR(A.Resolution, B.Resolution, 5e-4);
}

} // namespace

// ---- Calibration documents ----------------------------------------------------------------------

TEST(GeoMapCalFile, EveryModelRoundTripsThroughFileStreamAndParser) {
    // Each document carries both graticule lines and calibration points, whatever its model, so
    // every model's data goes through the writer and both readers.
    for (TCalibModel Model : {cmParabolicIp, cmBiquadraticPn, cmConicConformal, cmMillerCylindrical}) {
        SCOPED_TRACE(xmlCalibModel[Model]);
        TGeoMap A(nullptr);
        A.SetMapSize(640, 480);
        // Lines can only be added under cmParabolicIp, while the point form raises there. So the
        // points are added under a point model, biquadratic when the target is parabolic, and only
        // then is the target model set.
        A.SetCalibModel(cmParabolicIp);
        FillLines(A);
        A.SetCalibModel(Model == cmParabolicIp ? cmBiquadraticPn : Model);
        FillPoints(A, 12);
        A.SetCalibModel(Model);
        const std::string Path = TempPath("roundtrip.xml");
        // The id is written as "Cal-1" and looked up below as "cal-1", "X" (for "x") and "CAL-1",
        // so matching ignores case.
        A.SaveCalDataAsXML(Path, "Cal-1");

        TGeoMap B(nullptr);
        B.SetMapSize(640, 480);
        EXPECT_TRUE(B.LoadCalDataFromXML(Path, "cal-1")); // identifiers compare without case
        EXPECT_EQ(B.GetCalibModel(), Model);
        ExpectSameCalibration(A.GetCalibData(), B.GetCalibData());
        // B's coefficients are fitted again from the points it read back. The tolerance grows with
        // the size of the value: a coefficient of 40 may differ by 4.1e-5.
        for (int k = 1; k <= 6; ++k) EXPECT_NEAR(A.GetCX(k), B.GetCX(k), 1e-6 * (1 + std::fabs(A.GetCX(k))));
        EXPECT_NEAR(A.GetConicParam(4), B.GetConicParam(4), 1e-6 * (1 + std::fabs(A.GetConicParam(4))));

        // The stream form must write exactly the same bytes as the file form. The expected text is
        // the file's content with its first "Cal-1" (five characters) replaced by "x".
        TMemoryStream S;
        A.SaveCalDataAsXML(&S, "x");
        EXPECT_EQ(std::string(static_cast<const char*>(S.Memory()), static_cast<size_t>(S.GetSize())),
                  FileText(Path).replace(FileText(Path).find("Cal-1"), 5, "x"));
        // Writing left the position at the end of the stream, so it is reset before reading.
        S.SetPosition(0);
        TGeoMap C(nullptr);
        EXPECT_TRUE(C.LoadCalDataFromXML(&S, "X"));
        ExpectSameCalibration(A.GetCalibData(), C.GetCalibData());

        // ParseCalibData fills a bare record and model without any control. The model starts as
        // conic so the check shows that it is overwritten from the document.
        TCalibData D;
        TCalibModel M = cmConicConformal;
        EXPECT_TRUE(ParseCalibData(Path, "CAL-1", D, M));
        EXPECT_EQ(M, Model);
        ExpectSameCalibration(A.GetCalibData(), D);
        std::remove(Path.c_str());
    }
}

// The record is filled by hand and written raw, so the exact text of each element can be checked
// without a fit or any extents being calculated.
TEST(GeoMapCalFile, WrittenDocumentHasTheDocumentedLines) {
    TCalibData D;
    D.MapName = "m.bmp";
    D.Caption = "Cap";
    D.Corners[gcoTopLeft][1] = 47.123456;
    D.Corners[gcoTopRight][2] = -0.5;
    D.Resolution = 12.34567;
    D.NumGratLines = 1;
    D.GratLines[1].Kind = gtlParallel;
    D.GratLines[1].Value = 45.5;
    D.GratLines[1].NumPoints = 2;
    D.GratLines[1].Points[1] = {1, 2};
    D.GratLines[1].Points[2] = {-3, 4};
    D.NumCalPoints = 1;
    D.CalPoints[1] = {45.5, -7.25, 10, 20};
    const std::string Path = TempPath("doc.xml");
    {
        TextFile F;
        AssignFile(F, Path);
        Rewrite(F);
        WriteRawCalDataToOpenXMLFile(F, false, "id7", D, cmMillerCylindrical);
        CloseFile(F);
    }
    // The numbers show the formats: corners and point coordinates get five fixed decimals
    // (47.123456 becomes 47.12346), the resolution gets three, the line value its short form
    // (45.5), and pixels are integers. Each list item is followed by a space, and every line ends
    // in "\r\n".
    EXPECT_EQ(FileText(Path),
              "\r\n"
              "<!-- TGeoMap Calibration / QYX Component Suite -->\r\n"
              "<geomap sig=\"QYXCSuite\" vers=\"1.0\" id=\"id7\" model=\"millercylindrical\" map=\"m.bmp\" "
              "caption=\"Cap\">\r\n"
              "<corners>\r\n"
              "[47.12346,0.00000] [0.00000,0.00000] [0.00000,0.00000] [0.00000,-0.50000] \r\n"
              "</corners>\r\n"
              "<resolution>12.346</resolution>\r\n"
              "<calline type=\"parallel\" value=\"45.5\" npoints=\"2\">\r\n"
              "[1,2] \r\n"
              "[-3,4] \r\n"
              "</calline>\r\n"
              "<calquads npoints=\"1\">\r\n"
              "[45.50000,-7.25000,10,20] \r\n"
              "</calquads>\r\n"
              "</geomap>\r\n");
    std::remove(Path.c_str());
}

// The separator is global state. It is restored right after saving and before any expectation, so
// the document with commas is read while the default separator is in force, and a failing check
// cannot leave ',' behind.
TEST(GeoMapCalFile, CommaLocaleValuesReadBack) {
    const char OldSep = DecimalSeparator;
    DecimalSeparator = ',';
    TGeoMap A(nullptr);
    A.SetCalibModel(cmParabolicIp);
    FillLines(A);
    const std::string Path = TempPath("comma.xml");
    A.SaveCalDataAsXML(Path, "");
    DecimalSeparator = OldSep;
    EXPECT_NE(FileText(Path).find("value=\"44,5\""), std::string::npos);
    TGeoMap B(nullptr);
    EXPECT_TRUE(B.LoadCalDataFromXML(Path, ""));
    ExpectSameCalibration(A.GetCalibData(), B.GetCalibData());
    std::remove(Path.c_str());
}

// The "NoModel" root has no model attribute. The control was set to conic first, so the
// biquadratic result comes from the reader, not from what the control held before.
TEST(GeoMapCalFile, ReaderRulesOnAHandMadeDocument) {
    TGeoMap M(nullptr);
    M.SetCalibModel(cmConicConformal);
    // One meridian of two points is dropped, so only parallels remain: the result is false.
    EXPECT_FALSE(M.LoadCalDataFromXML(Rules, "NoModel"));
    const TCalibData& D = M.GetCalibData();
    EXPECT_EQ(M.GetCalibModel(), cmBiquadraticPn);
    EXPECT_EQ(D.MapName, "c:\\maps\\alps_north.jpg");
    EXPECT_EQ(D.Caption, "Alps, North Part");
    // MapName keeps the path from the document even though the image cannot be loaded from it.
    EXPECT_EQ(M.GetMapImgName(), ""); // the map file does not exist
    EXPECT_DOUBLE_EQ(D.Corners[gcoTopLeft][1], 47.5);
    EXPECT_DOUBLE_EQ(D.Corners[gcoBottomLeft][1], 46.0);
    EXPECT_DOUBLE_EQ(D.Corners[gcoBottomLeft][2], 6.5);
    EXPECT_DOUBLE_EQ(D.Corners[gcoTopRight][2], 12.5);
    EXPECT_DOUBLE_EQ(D.Resolution, 150.0);
    ASSERT_EQ(D.NumGratLines, 2);
    EXPECT_EQ(D.GratLines[1].Kind, gtlParallel);
    EXPECT_DOUBLE_EQ(D.GratLines[1].Value, 47.5);
    EXPECT_EQ(D.GratLines[1].Points[3], (TPoint{590, 20}));
    EXPECT_DOUBLE_EQ(D.GratLines[2].Value, 46.0);
    ASSERT_EQ(D.NumCalPoints, 2);
    EXPECT_EQ(D.CalPoints[2].Long, 12.5);
    EXPECT_EQ(D.CalPoints[2].Y, 480);

    // The parser returns true where the control returned false, and it keeps all three lines, so
    // it does not apply the control's graticule check.
    TCalibData P;
    TCalibModel Model = cmConicConformal;
    EXPECT_TRUE(ParseCalibData(Rules, "nomodel", P, Model));
    EXPECT_EQ(Model, cmBiquadraticPn);
    ASSERT_EQ(P.NumGratLines, 3); // the parser keeps the short line
    EXPECT_EQ(P.GratLines[2].Kind, gtlMeridian);
    EXPECT_EQ(P.GratLines[2].NumPoints, 2);
    EXPECT_EQ(P.MapName, D.MapName);

    // Model names are trimmed and compared in lower case; an unknown tag ends the element list.
    EXPECT_FALSE(M.LoadCalDataFromXML(Rules, "model"));
    // The conic model comes from the "model" root after its name is trimmed and lowered.
    EXPECT_EQ(M.GetCalibModel(), cmConicConformal);
    EXPECT_EQ(M.GetCalibData().NumCalPoints, 3);
    EXPECT_EQ(M.GetCalibData().Resolution,
              150.0); // kept from before: the element after the unknown tag is not read
    // P still holds three lines and a map name from the earlier parse. Zero lines and an empty
    // name afterwards show that the parser resets the record before filling it. An unrecognised
    // model name falls back to biquadratic.
    EXPECT_TRUE(ParseCalibData(Rules, "unknownmodel", P, Model));
    EXPECT_EQ(Model, cmBiquadraticPn);
    EXPECT_EQ(P.NumGratLines, 0);
    EXPECT_EQ(P.MapName, "");
}

// Covers three ways of finding nothing: no root with the id, no file, and a null stream. Each must
// return false and leave both the control's calibration and the parser's outputs as they were.
TEST(GeoMapCalFile, MissingRootChangesNothing) {
    TGeoMap M(nullptr);
    FillPoints(M, 7);
    const TCalibData Before = M.GetCalibData();
    EXPECT_FALSE(M.LoadCalDataFromXML(Rules, "absent"));
    EXPECT_FALSE(M.LoadCalDataFromXML(DataDir + "/no_such_file.xml", ""));
    EXPECT_FALSE(M.LoadCalDataFromXML(static_cast<TMemoryStream*>(nullptr), ""));
    ExpectSameCalibration(Before, M.GetCalibData());
    TCalibData D;
    D.Caption = "keep";
    TCalibModel Model = cmConicConformal;
    EXPECT_FALSE(ParseCalibData(Rules, "absent", D, Model));
    EXPECT_FALSE(ParseCalibData(static_cast<TMemoryStream*>(nullptr), "", D, Model));
    EXPECT_EQ(D.Caption, "keep");
    EXPECT_EQ(Model, cmConicConformal);
}

// Each id names a root in the rules document that breaks one list rule. The control prefixes its
// message with the component name, and the parser prefixes it with "ParseCalibData: ".
TEST(GeoMapCalFile, MalformedListsRaiseInBothForms) {
    const struct {
        const char* ID;
        const char* Text;
    } Cases[] = {
        {"badtype", "invalid type of graticule line: type=\"diagonal\""},
        {"linecount", "specified number of calibration points and actual number does not match"},
        {"quadcount", "specified number of calibration points and actual number does not match"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.ID);
        TGeoMap M(nullptr);
        M.SetName("Map7");
        try {
            M.LoadCalDataFromXML(Rules, C.ID);
            ADD_FAILURE() << "no error";
        } catch (const EQYXGeoMapError& E) {
            EXPECT_EQ(std::string(E.what()), std::string("Component \"Map7\": ") + C.Text);
        }
        TCalibData D;
        // Left uninitialised on purpose: the parser raises before the value could matter, and it
        // is never read.
        TCalibModel Model;
        try {
            ParseCalibData(Rules, C.ID, D, Model);
            ADD_FAILURE() << "no error";
        } catch (const EQYXGeoMapError& E) {
            EXPECT_EQ(std::string(E.what()), std::string("ParseCalibData: ") + C.Text);
        }
    }
    // What was read before the error stays: the resolution and the three points of "quadcount".
    TGeoMap M(nullptr);
    EXPECT_THROW(M.LoadCalDataFromXML(Rules, "quadcount"), EQYXGeoMapError);
    EXPECT_EQ(M.GetCalibData().Resolution, 12.5);
    EXPECT_EQ(M.GetCalibData().NumCalPoints, 3);
}

// The image name has upper-case letters. After a save and load, both MapName and the loaded image
// name are the whole path in lower case, including the temp directory part.
TEST(GeoMapCalFile, MapImageIsLoadedAndItsNameComesBackInLowerCase) {
    const std::string Img = TempPath("Map_Upper.bmp");
    TBitmap B(40, 30);
    B.SaveToFile(Img);
    TGeoMap A(nullptr);
    A.SetMapImgName(Img);
    // Setting the image name loads the bitmap, and the control takes its width from it.
    ASSERT_EQ(A.GetW(), 40);
    FillPoints(A, 9);
    const std::string Path = TempPath("withmap.xml");
    A.SaveCalDataAsXML(Path, "");
    TGeoMap M(nullptr);
    M.LoadCalDataFromXML(Path, "");
    std::string Lower = Img;
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char& c : Lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(M.GetCalibData().MapName, Lower);
    EXPECT_EQ(M.GetMapImgName(), Lower); // the platform finds the file without regard to case
    EXPECT_EQ(M.GetW(), 40);
    EXPECT_EQ(M.GetH(), 30);
    std::remove(Img.c_str());
    std::remove(Path.c_str());
}

// The limit is 3000000 pixels: 2000 x 1500 is exactly 3000000 and is accepted, while 2000 x 1501
// is 3002000 and raises. One-bit bitmaps keep the files small.
TEST(GeoMapCalFile, OversizedMapImageIsRefused) {
    const struct {
        int W, H;
        bool Ok;
    } Cases[] = {{2000, 1500, true}, {2000, 1501, false}};
    for (const auto& C : Cases) {
        const std::string Img = TempPath("big.bmp");
        TBitmap B(C.W, C.H, pf1bit);
        B.SaveToFile(Img);
        TGeoMap M(nullptr);
        M.SetMapSize(7, 8);
        if (C.Ok) {
            M.SetMapImgName(Img);
            EXPECT_EQ(M.GetH(), C.H);
        } else {
            try {
                M.SetMapImgName(Img);
                ADD_FAILURE();
            } catch (const EQYXGeoMapError& E) {
                EXPECT_STREQ(E.what(),
                             "Component \"\": Cannot use map image, maximum of 3000000 pixels exceeded "
                             "(size of map is 2000 x 1501)");
            }
            // A refused image changes nothing: the width stays 7 from SetMapSize and no image name
            // is kept.
            EXPECT_EQ(M.GetW(), 7);
            EXPECT_EQ(M.GetMapImgName(), "");
        }
        std::remove(Img.c_str());
    }
}

// Damaged documents: nothing crashes; only the documented errors are raised.
TEST(GeoMapCalFile, DamagedDocumentsAreHandled) {
    // The root has an empty id, so a lookup with "" finds it. Its model is conic, so loading fits
    // the conic model from whatever points survive.
    const std::string Head = "<geomap sig=\"QYXCSuite\" id=\"\" model=\"conicconformal\">\r\n";
    const struct {
        const char* Name;
        std::string Text;
        bool Raises;
    } Cases[] = {
        {"empty", "", false},
        {"root only", Head, false},
        {"truncated element", Head + "<calquads npoints=\"2\">[45.0,5.0,1,2] [46", true},
        {"unclosed bracket", Head + "<calquads npoints=\"1\">[45.0,5.0,1,2] [46.0</calquads>", false},
        {"binary", std::string("\0\xff<\x01>\x80<<>>", 10), false},
        {"huge numbers",
         Head + "<calquads npoints=\"3\">[1e308,-1e308,2147483647,-2147483648] [9e999,1,99999999999,-9] "
                "[-45,5,0,0]</calquads><resolution>1e9999</resolution>",
         false},
        {"negative count", Head + "<calline type=\"parallel\" value=\"1\" npoints=\"-1\"></calline>", true},
        {"too many points",
         Head + "<calline type=\"meridian\" value=\"1\" npoints=\"12\">" +
             std::string("[1,2] [3,4] [5,6] [7,8] [9,10] [11,12] [13,14] [15,16] [17,18] [19,20] "
                         "[21,22] [23,24]") +
             "</calline>",
         false},
        // Corners so large that adding one degree does not change them: the graticule must still end.
        {"huge corners",
         Head + "<corners>[1.00000000000000512E17,5] [1E17,5] [1E17,6] [1.00000000000000512E17,6]"
                "</corners><calquads npoints=\"6\">[1,1,1,1] [2,2,2,2] [3,3,3,3] [4,4,4,4] "
                "[5,5,5,5] [6,6,6,6]</calquads>",
         false},
        {"no closing root",
         Head + "<resolution>5</resolution><corners>[1,2] [3,4] [5,6] [7,8] [9,10]</corners>", false},
    };
    // One path is rewritten for every case, and each case starts with a fresh control.
    const std::string Path = TempPath("damaged.xml");
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        WriteText(Path, C.Text);
        TGeoMap M(nullptr);
        // A non-zero map size gives the extents calculation and the graticule drawing an area to
        // work on.
        M.SetMapSize(100, 100);
        TCalibData D;
        TCalibModel Model;
        if (C.Raises) {
            EXPECT_THROW(M.LoadCalDataFromXML(Path, ""), EQYXGeoMapError);
            EXPECT_THROW(ParseCalibData(Path, "", D, Model), EQYXGeoMapError);
        } else {
            EXPECT_NO_THROW(M.LoadCalDataFromXML(Path, ""));
            EXPECT_NO_THROW(ParseCalibData(Path, "", D, Model));
        }
        // After each case the counts must stay within the limits. The "too many points" line
        // declares 12 points, while at most MaxGratLinePoints are kept, so no error is raised.
        EXPECT_LE(M.GetCalibData().NumCalPoints, MaxCalPoints);
        EXPECT_GE(M.GetCalibData().NumCalPoints, 0);
        EXPECT_LE(D.NumGratLines, MaxGratLines);
        for (int i = 1; i <= D.NumGratLines; ++i) EXPECT_LE(D.GratLines[i].NumPoints, MaxGratLinePoints);
        // Conversion and drawing run only to prove that they end without crashing. With corners
        // near 1e17 the spacing between doubles is 16, so adding one degree changes nothing. X and
        // Y are never read.
        int X, Y;
        M.CalcPixelCoords(45, 5, X, Y);
        M.SetShowGraticule(sgPointsAndLines);
    }
    std::remove(Path.c_str());
}

// ---- Landmark documents -------------------------------------------------------------------------

TEST(GeoMapLandmarkFile, ReaderRulesOnAHandMadeDocument) {
    // "towns" is read from a fresh file. Its first landmark shows how each attribute is mapped:
    // the class 300 is kept as its low byte, 300 - 256 = 44.
    TGeoMap M(nullptr);
    ASSERT_TRUE(M.LoadLandmarks(DataDir + "/geomap_landmarks.xml", "towns"));
    ASSERT_EQ(M.GetNumLandMarks(), 5);
    const TLandMark A = M.GetLandMarkData(1);
    EXPECT_EQ(A.Lat, 47.25);
    EXPECT_EQ(A.Long, 11.5);
    EXPECT_EQ(A.Height, 512.5);
    EXPECT_EQ(A.LMClass, 44); // 300, low byte
    EXPECT_EQ(A.UserTag, -7);
    EXPECT_EQ(A.ColorFg, 0x00FF00);
    EXPECT_EQ(A.ColorBg, 0xFF);
    EXPECT_EQ(A.Size, 9);
    EXPECT_TRUE(A.Transp);
    EXPECT_EQ(A.Dir, 45);
    EXPECT_EQ(A.Leng, 12);
    EXPECT_EQ(A.Element, lmCrossBox);
    EXPECT_EQ(A.Ident, "");
    EXPECT_EQ(A.Date, 0.0);
    const TLandMark U = M.GetLandMarkData(2);
    EXPECT_EQ(U.Element, lmCross); // "User-Defined" is not read back
    EXPECT_EQ(U.Size, 0);
    EXPECT_EQ(M.GetLandMarkData(3).Lat, 45);
    EXPECT_FALSE(M.GetLandMarkData(3).Transp);
    EXPECT_EQ(M.GetLandMarkData(4).Element, lmSpade);
    EXPECT_EQ(M.GetLandMarkData(4).Size, -3);
    EXPECT_EQ(M.GetLandMarkData(5).Element, lmArrowTo); // after a skipped known tag

    // The second document: an unknown tag ends it.
    ASSERT_TRUE(M.LoadLandmarks(DataDir + "/geomap_landmarks.xml", "Rivers"));
    // "Rivers" replaces the five landmarks with its one. The failed "lakes" load then leaves that
    // one in place.
    EXPECT_EQ(M.GetNumLandMarks(), 1);
    EXPECT_FALSE(M.LoadLandmarks(DataDir + "/geomap_landmarks.xml", "lakes"));
    EXPECT_EQ(M.GetNumLandMarks(), 1);
    EXPECT_FALSE(M.LoadLandmarks(DataDir + "/none.xml", ""));
}

TEST(GeoMapLandmarkFile, ManyLandmarksRoundTripAndTheRoomGrows) {
    TGeoMap A(nullptr);
    // Room for 1000 landmarks at first. The 1001st landmark makes it grow to 2000, and a reader
    // taking 1001 landmarks ends with the same room.
    EXPECT_EQ(A.GetLandMarkRoom(), 1000);
    A.SetSuppressPaint(true); // one picture per landmark is not what this test is about
    // The element cycles through i % 9, so lmUserDef occurs, and it must come back as lmCross. The
    // foreground colour 0x80000005 - i has its top bit set, so all 32 bits must survive the file.
    // The ident "id" is not read back.
    for (int i = 0; i < 1001; ++i)
        A.AddLandMark(-45.123456789012 + i * 0.1, 170.5 - i * 1e-7, i * 3.3,
                      static_cast<TLandMarkElement>(i % 9), static_cast<uint8_t>(i), "id", 45000.5, -i,
                      static_cast<TColor>(0x80000005 - i), i, i % 20, i % 2 == 0, i - 500, 2 * i);
    EXPECT_EQ(A.GetNumLandMarks(), 1001);
    EXPECT_EQ(A.GetLandMarkRoom(), 2000);
    const std::string Path = TempPath("lm.xml");
    A.SaveLandmarks(Path, "all");
    TGeoMap B(nullptr);
    ASSERT_TRUE(B.LoadLandmarks(Path, "ALL"));
    ASSERT_EQ(B.GetNumLandMarks(), 1001);
    EXPECT_EQ(B.GetLandMarkRoom(), 2000);
    for (int i = 1; i <= 1001; ++i) {
        const TLandMark a = A.GetLandMarkData(i), b = B.GetLandMarkData(i);
        EXPECT_EQ(a.Lat, b.Lat);
        EXPECT_EQ(a.Long, b.Long);
        EXPECT_EQ(a.Height, b.Height);
        EXPECT_EQ(a.LMClass, b.LMClass);
        EXPECT_EQ(a.UserTag, b.UserTag);
        EXPECT_EQ(a.ColorFg, b.ColorFg);
        EXPECT_EQ(a.ColorBg, b.ColorBg);
        EXPECT_EQ(a.Size, b.Size);
        EXPECT_EQ(a.Transp, b.Transp);
        EXPECT_EQ(a.Dir, b.Dir);
        EXPECT_EQ(a.Leng, b.Leng);
        EXPECT_EQ(b.Element, a.Element == lmUserDef ? lmCross : a.Element);
        EXPECT_EQ(b.Ident, "");
        // Stops at the first record that fails, so one fault does not produce thousands of
        // messages.
        if (HasFailure()) break;
    }
    // Two documents in one open file are read in order.
    {
        TextFile F;
        AssignFile(F, Path);
        Rewrite(F);
        A.WriteLandMarksToOpenXMLFile(F, true, "a");
        B.SetLandMarkData(1, TLandMark{});
        B.WriteLandMarksToOpenXMLFile(F, false, "b");
        CloseFile(F);
    }
    TextFile F;
    AssignFile(F, Path);
    Reset(F);
    TGeoMap C(nullptr);
    // Each read goes on from where the last one stopped. So "a" is found, then "b", and a second
    // "a" is behind the position and is not found.
    EXPECT_TRUE(C.ReadLandMarksFromOpenXMLFile(F, "a"));
    EXPECT_EQ(C.GetLandMarkData(1).Lat, A.GetLandMarkData(1).Lat);
    EXPECT_TRUE(C.ReadLandMarksFromOpenXMLFile(F, "b"));
    EXPECT_EQ(C.GetLandMarkData(1).Lat, 0.0);
    EXPECT_FALSE(C.ReadLandMarksFromOpenXMLFile(F, "a"));
    CloseFile(F);
    std::remove(Path.c_str());
}

TEST(GeoMapLandmarks, AddingAsksFirstAndUsesTheTemplate) {
    TGeoMap M(nullptr);
    int Asked = 0;
    M.OnLandMarkAction = [&](TObject* Sender, bool& Allowed, TLandMarkAction Action, const TLandMark& LM) {
        EXPECT_EQ(Sender, &M);
        EXPECT_EQ(Action, lmaAdd);
        Allowed = LM.Lat > 0;
        ++Asked;
    };
    // The handler runs before every add and refuses the negative latitude, so three requests yield
    // two landmarks.
    M.AddLandMark(10, 20, 30);
    M.AddLandMark(-10, 20, 30);
    M.AddLandMark(11, 21, 31, "Tower", 42000.25);
    EXPECT_EQ(Asked, 3);
    ASSERT_EQ(M.GetNumLandMarks(), 2);
    const TLandMark T = M.GetLandMarkData(1);
    // Without explicit values a landmark takes the template: size 7, red foreground, white
    // background, length 10.
    EXPECT_EQ(T.Size, 7);
    EXPECT_EQ(T.ColorFg, 0xFF0000);
    EXPECT_EQ(T.ColorBg, 0xFFFFFF);
    EXPECT_EQ(T.Leng, 10);
    EXPECT_EQ(M.GetLandMarkData(2).Ident, "Tower");
    EXPECT_EQ(M.GetLandMarkData(2).Date, 42000.25);
    EXPECT_EQ(M.GetLandMarkData(3).Lat, 0.0); // outside: an empty record
    // Index 3 is past the last landmark, so the call neither stores nor grows the list.
    M.SetLandMarkData(3, T);                  // ignored
    EXPECT_EQ(M.GetNumLandMarks(), 2);
}

// ---- Symbol repositories ------------------------------------------------------------------------

TEST(GeoMapSymbols, EntriesCountsBackupAndAssign) {
    TSymbolRepository R(nullptr);
    EXPECT_EQ(R.GetNumEntries(), 0);
    // New entries are all zero, while an index outside 1 to 3 (here 4 and 0) returns
    // DefaultSymbolRecord, with Size 8 and ColorBg 255. A negative count is ignored, as is
    // SetValues past the end.
    R.SetNEntries(3);
    EXPECT_EQ(R.GetNumEntries(), 3);
    EXPECT_EQ(R.GetValues(2).Size, 0); // all-zero, not the default record
    EXPECT_EQ(R.GetValues(2).Leng, 0);
    EXPECT_EQ(R.GetValues(4).Size, 8); // outside: the default record
    EXPECT_EQ(R.GetValues(0).ColorBg, 255);
    R.SetNEntries(-1);
    EXPECT_EQ(R.GetNumEntries(), 3);
    TSymbol S = DefaultSymbolRecord();
    S.Name = "Bridge";
    R.SetValues(2, S);
    R.SetValues(9, S); // ignored
    EXPECT_EQ(R.GetValues(2).Name, "Bridge");
    // Clear keeps the count of 3 but replaces the entries: entry 1 now has Dir 90 and entry 2 has
    // lost its name. Restore brings back the saved count and entries, even after SetNEntries(1).
    R.Backup();
    R.Clear();
    EXPECT_EQ(R.GetNumEntries(), 3);
    EXPECT_EQ(R.GetValues(1).Dir, 90);
    EXPECT_EQ(R.GetValues(2).Name, "");
    R.SetNEntries(1);
    R.Restore();
    EXPECT_EQ(R.GetNumEntries(), 3);
    EXPECT_EQ(R.GetValues(2).Name, "Bridge");

    TSymbolRepository Copy(nullptr);
    // Assign copies both the entries and the backup count into separate storage, so a later change
    // to the copy leaves R as it was.
    Copy.Assign(&R);
    EXPECT_EQ(Copy.GetNumEntries(), 3);
    EXPECT_EQ(Copy.GetBackupNumEntries(), 3);
    S.Name = "Mill";
    Copy.SetValues(2, S);
    EXPECT_EQ(R.GetValues(2).Name, "Bridge"); // independent copies
    TSymbolRepository Other(nullptr);
    R.SetNEntries(5);
    // Calling through the TPersistent reference gives the same result. A source that is not a
    // repository raises EConvertError.
    static_cast<TPersistent&>(Other).Assign(&R);
    EXPECT_EQ(Other.GetNumEntries(), 5);
    TGeoMap NotARepository(nullptr);
    EXPECT_THROW(Other.Assign(&NotARepository), EConvertError);
}

TEST(GeoMapSymbols, ReaderRulesAndRoundTrip) {
    TSymbolRepository R(nullptr);
    const std::string Fixture = DataDir + "/geomap_symbols.xml";
    // LoadFromFile opens the file afresh and searches it for the id, so "b" is found even though
    // "a" comes first.
    ASSERT_TRUE(R.LoadFromFile(Fixture, "b")); // from a fresh file, the second repository
    ASSERT_EQ(R.GetNumEntries(), 1);
    const TSymbol W = R.GetValues(1);
    EXPECT_EQ(W.Element, lmArrowFrom);
    EXPECT_EQ(W.Category, -1);
    EXPECT_EQ(W.ColorFg, -1);
    EXPECT_EQ(W.ColorBg, 0x12AB);
    EXPECT_EQ(W.Dir, 270);
    EXPECT_EQ(W.Leng, 33);
    EXPECT_FALSE(W.Transp);

    TextFile F;
    AssignFile(F, Fixture);
    Reset(F);
    // The open-file reader stops at the end tag of "a", so a second reader on the same file can
    // then find "b".
    ASSERT_TRUE(R.ReadFromOpenXMLFile(F, "a")); // stops at its end tag ...
    ASSERT_EQ(R.GetNumEntries(), 2);
    EXPECT_EQ(R.GetValues(1).Element, lmSquare);
    EXPECT_EQ(R.GetValues(1).Name, "Church");
    EXPECT_TRUE(R.GetValues(1).Transp);
    EXPECT_EQ(R.GetValues(1).ColorBg, 0xFFFFFF);
    const TSymbol L = R.GetValues(2);
    EXPECT_EQ(L.Element, lmCross);
    // Names are cut to 40 characters.
    EXPECT_EQ(L.Name, "A name that is much longer than forty ch");
    EXPECT_EQ(L.Size, 0); // missing attributes read as 0
    EXPECT_EQ(L.Dir, 0);
    TSymbolRepository R2(nullptr);
    EXPECT_TRUE(R2.ReadFromOpenXMLFile(F, "b")); // ... so the next one follows
    EXPECT_EQ(R2.GetValues(1).Name, "Wind");
    CloseFile(F);

    // Growing to 3 keeps entries 1 and 2. The third entry uses lmUserDef, which the writer stores
    // but which reads back as a cross.
    R.SetNEntries(3);
    TSymbol S = DefaultSymbolRecord();
    S.Element = lmUserDef;
    R.SetValues(3, S);
    const std::string Path = TempPath("sym.xml");
    R.StoreOnFile(Path, "set");
    const std::string Text = FileText(Path);
    EXPECT_NE(Text.find("<!-- TGeoMap Landmark Repository / QYX Component Suite -->"), std::string::npos);
    // In the written form colours are eight hex digits, booleans are "TRUE", and every attribute
    // of a symbol stands on one line.
    EXPECT_NE(Text.find("<symbol element=\"Square\" name=\"Church\" category=\"3\" colorfg=\"000000FF\" "
                        "colorbg=\"00FFFFFF\" size=\"6\" transp=\"TRUE\" dir=\"0\" leng=\"10\" />"),
              std::string::npos);
    TSymbolRepository Back(nullptr);
    ASSERT_TRUE(Back.LoadFromFile(Path, "SET"));
    ASSERT_EQ(Back.GetNumEntries(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Back.GetValues(i).Name, R.GetValues(i).Name);
        EXPECT_EQ(Back.GetValues(i).ColorFg, R.GetValues(i).ColorFg);
        EXPECT_EQ(Back.GetValues(i).Size, R.GetValues(i).Size);
    }
    EXPECT_EQ(Back.GetValues(3).Element, lmCross); // "User-Defined" reads as a cross
    EXPECT_FALSE(Back.LoadFromFile(Path, "other"));
    EXPECT_FALSE(Back.LoadFromFile(TempPath("missing.xml"), ""));
    std::remove(Path.c_str());
}

TEST(GeoMapSymbols, NamesWithMarkupCharactersRoundTrip) {
    // The names contain '>', a comment opener, quotes, '&', a literal "&amp;" and a tab. A name of
    // "&amp;" comes back as written only if the writer escapes '&' itself, so that the reader's
    // unescaping gives back the literal text.
    const std::string Names[] = {"a>b", "a>b<!--c", "say \"hi\"", "R&D", "&amp;", "tab\there"};
    TSymbolRepository R(nullptr);
    R.SetNEntries(static_cast<int>(std::size(Names)));
    for (int i = 1; i <= R.GetNumEntries(); ++i) {
        TSymbol S = DefaultSymbolRecord();
        S.Name = Names[i - 1];
        S.Size = 10 + i;
        S.Category = i;
        S.ColorFg = 0x123456;
        S.Element = lmSpade;
        R.SetValues(i, S);
    }
    const std::string Path = TempPath("sym_markup.xml");
    // The repository id contains '>' and quotes too, so the id is escaped on writing and matched
    // after unescaping on reading.
    R.StoreOnFile(Path, "a>\"b\"");
    TSymbolRepository Back(nullptr);
    ASSERT_TRUE(Back.LoadFromFile(Path, "a>\"b\""));
    ASSERT_EQ(Back.GetNumEntries(), R.GetNumEntries());
    for (int i = 1; i <= R.GetNumEntries(); ++i) {
        SCOPED_TRACE(Names[i - 1]);
        const TSymbol S = Back.GetValues(i);
        EXPECT_EQ(S.Name, Names[i - 1]);
        EXPECT_EQ(S.Size, 10 + i);
        EXPECT_EQ(S.Category, i);
        EXPECT_EQ(S.ColorFg, 0x123456);
        EXPECT_EQ(S.Element, lmSpade);
    }
    std::remove(Path.c_str());

    // A repository written before escaping, with "&" in a name, reads as it did.
    WriteText(Path, "<lmsymbols sig=\"QYXCSuite\" id=\"\">\r\n<symbol name=\"Tom & Jerry\" size=\"5\" />\r\n"
                    "</lmsymbols>\r\n");
    ASSERT_TRUE(Back.LoadFromFile(Path, ""));
    EXPECT_EQ(Back.GetValues(1).Name, "Tom & Jerry");
    std::remove(Path.c_str());
}

// The caption and map name are attributes of the root, so quotes, '>' and '&' in them must be
// escaped. The id "id\"1" checks the same for the root's id.
TEST(GeoMapCalFile, CaptionAndMapNameWithMarkupCharactersRoundTrip) {
    TCalibData D;
    D.Caption = "North > South \"A&B\"";
    D.MapName = "maps/a>b&c.jpg";
    const std::string Path = TempPath("cal_markup.xml");
    {
        TextFile F;
        AssignFile(F, Path);
        Rewrite(F);
        WriteRawCalDataToOpenXMLFile(F, true, "id\"1", D, cmConicConformal);
        CloseFile(F);
    }
    TCalibData Back;
    TCalibModel Model = cmBiquadraticPn;
    ASSERT_TRUE(ParseCalibData(Path, "id\"1", Back, Model));
    EXPECT_EQ(Model, cmConicConformal);
    EXPECT_EQ(Back.Caption, D.Caption);
    EXPECT_EQ(Back.MapName, D.MapName);
    std::remove(Path.c_str());
}

// GetLastReadError keeps a reason and a byte offset from the last read. The optional TReadError
// passed to ParseCalibData gets the same values.
TEST(GeoMapCalFile, ReadersTellWhereAndWhyTheyFailed) {
    const std::string Path = TempPath("cal_errors.xml");
    const std::string Head = "<geomap sig=\"QYXCSuite\" vers=\"1.0\" id=\"m\">\r\n";
    const std::string BadType =
        Head + "<calline type=\"ring\" value=\"1\" npoints=\"0\"></calline>\r\n</geomap>\r\n";
    WriteText(Path, BadType);
    TGeoMap M(nullptr);
    EXPECT_THROW(M.LoadCalDataFromXML(Path, "m"), EQYXGeoMapError);
    EXPECT_EQ(M.GetLastReadError().Reason, "invalid type of graticule line: type=\"ring\"");
    EXPECT_EQ(M.GetLastReadError().Offset,
              static_cast<int64_t>(BadType.find("\r\n</geomap>"))); // after </calline>
    TCalibData D;
    TCalibModel Model;
    TReadError E;
    EXPECT_THROW(ParseCalibData(Path, "m", D, Model, &E), EQYXGeoMapError);
    EXPECT_EQ(E.Offset, M.GetLastReadError().Offset);
    // A missing id is only found after the whole document has been read, so the offset equals the
    // file's size.
    EXPECT_FALSE(ParseCalibData(Path, "other", D, Model, &E));
    EXPECT_EQ(E.Reason, "no <geomap> with id \"other\"");
    EXPECT_EQ(E.Offset, static_cast<int64_t>(BadType.size()));

    EXPECT_FALSE(M.LoadCalDataFromXML(Path, "other"));
    EXPECT_EQ(M.GetLastReadError().Reason, "no <geomap> with id \"other\"");
    // A root with no model attribute and an empty point list is found, yet the load returns false
    // for lack of graticule lines.
    WriteText(Path, Head + "<calquads npoints=\"0\"></calquads>\r\n</geomap>\r\n");
    EXPECT_FALSE(M.LoadCalDataFromXML(Path, "m"));
    EXPECT_EQ(M.GetLastReadError().Reason, "the graticule needs at least two parallels and two meridians");
    // The landmark reader looks for its own root name, so a calibration document gives a not-found
    // reason.
    EXPECT_FALSE(M.LoadLandmarks(Path, "m"));
    EXPECT_EQ(M.GetLastReadError().Reason, "no <gmlandmarks> with id \"m\"");
    EXPECT_FALSE(M.LoadLandmarks(TempPath("none/lm.xml"), ""));
    EXPECT_EQ(M.GetLastReadError().Text(), "cannot open \"" + TempPath("none/lm.xml") + "\"");
    WriteText(Path, "<gmlandmarks sig=\"QYXCSuite\" id=\"\">\r\n</gmlandmarks>\r\n");
    // A successful load, even of an empty landmark list, clears the error left by the failed read
    // before it.
    EXPECT_TRUE(M.LoadLandmarks(Path, ""));
    EXPECT_TRUE(M.GetLastReadError().Empty());
    std::remove(Path.c_str());
}
