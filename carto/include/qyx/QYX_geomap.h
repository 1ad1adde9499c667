// QYX_geomap: the map control TGeoMap with its calibration, its landmark list and the symbol
// repository, and the documents in which they are saved.
//
// Three kinds of coordinates occur: geographic (latitude and longitude in degrees, north and east
// positive), map pixels (position in the map image, x to the right, y downwards, origin at the
// image's top-left pixel) and control pixels. Four calibration models relate map pixels to
// geographic coordinates; each is fitted from the calibration data (graticule lines for
// cmParabolicIp, calibration points for the other three).
//
// Sections of this unit:
//   1. Calibration types
//   2. Landmark and symbol records
//   3. Errors and free routines
//   4. TSymbolRepository
//   5. TGeoMap
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <qyx/QYX_qyxerrors.h>
#include <qyx/QYX_streams.h>
#include <qyx/platform/Controls.h>
#include <qyx/platform/DateTime.h>
#include <qyx/platform/Export.h>
#include <qyx/platform/FixedArray.h>
#include <qyx/platform/ShortString.h>
#include <qyx/platform/Types.h>

namespace qyx {

class TMatrix;
class TStream;
class TMemoryStream;
class TextFile;
namespace geomap {
struct TTagSource;
}

// ================================================================================================
// 1. Calibration types
// ================================================================================================

enum TCalibModel : uint8_t { cmParabolicIp, cmBiquadraticPn, cmConicConformal, cmMillerCylindrical };
/// A meridian is a line of constant longitude, a parallel one of constant latitude.
enum TGratLineKind : uint8_t { gtlMeridian, gtlParallel };
enum TCorners : uint8_t { gcoTopLeft, gcoBottomLeft, gcoBottomRight, gcoTopRight };
enum TShowGrat : uint8_t { sgNone, sgPoints, sgLines, sgPointsAndLines };

/// The names of the models in calibration documents: "parabolicip", "biquadraticpn", ...
extern QYX_CARTO_API const TFixedArray<std::string, cmParabolicIp, cmMillerCylindrical> xmlCalibModel;

/// Geographic position of each image corner: Corners[c][1] latitude, Corners[c][2] longitude.
using TCoords = TFixedArray2D<double, gcoTopLeft, gcoTopRight, 1, 2>;

constexpr int MaxGratLines = 25;
constexpr int MaxGratLinePoints = 10;
constexpr int MaxCalPoints = 200;

/// A graticule line: its kind, its longitude (meridian) or latitude (parallel), and up to ten map
/// pixels that lie on it.
struct TGratLine {
    TGratLineKind Kind = gtlMeridian;
    double Value = 0;
    int NumPoints = 0;
    TFixedArray<TPoint, 1, MaxGratLinePoints> Points{};
};

/// A calibration point: a geographic position and the map pixel where it lies.
struct TCalPoint {
    double Lat = 0;
    double Long = 0;
    int X = 0;
    int Y = 0;
};

/// The calibration record. Corners and Resolution (metres per map pixel along the middle row) are
/// derived; graticule lines serve cmParabolicIp, calibration points the other models.
struct TCalibData {
    std::string MapName;
    std::string Caption;
    TCoords Corners{};
    double Resolution = 0;
    int NumGratLines = 0;
    TFixedArray<TGratLine, 1, MaxGratLines> GratLines{};
    int NumCalPoints = 0;
    TFixedArray<TCalPoint, 1, MaxCalPoints> CalPoints{};
};

// ================================================================================================
// 2. Landmark and symbol records
// ================================================================================================

enum TLandMarkElement : uint8_t {
    lmCross,
    lmSquare,
    lmTriangle,
    lmCircle,
    lmArrowFrom,
    lmArrowTo,
    lmCrossBox,
    lmSpade,
    lmUserDef
};
/// "Cross", "Square", "Triangle", "Circle", "ArrowFrom", "ArrowTo", "CrossBox", "Spade", "User-Defined".
extern QYX_CARTO_API const TFixedArray<std::string, lmCross, lmUserDef> LMTypeNames;

enum TLandMarkAction : uint8_t { lmaAdd, lmaRemove };

using TLMIdentifier = TShortString<15>;

/// A landmark: position, class (0 to 255, for visibility), a free tag and its symbol's appearance.
struct TLandMark {
    double Lat = 0;
    double Long = 0;
    double Height = 0;
    uint8_t LMClass = 0;
    int UserTag = 0;
    TLandMarkElement Element = lmCross;
    int Size = 0;
    TColor ColorFg = 0;
    TColor ColorBg = 0;
    bool Transp = false;
    int Dir = 0;
    int Leng = 0;
    TLMIdentifier Ident;
    TDateTime Date = 0;
};

/// A predefined landmark appearance of a symbol repository.
struct TSymbol {
    TLandMarkElement Element = lmCross;
    int Size = 0;
    TColor ColorFg = 0;
    TColor ColorBg = 0;
    bool Transp = false;
    int Dir = 0;
    int Leng = 0;
    TShortString<40> Name;
    int Category = 0;
};

/// The default symbol: lmCross, size 8, black on red, opaque, direction 90, length 40.
QYX_CARTO_API TSymbol DefaultSymbolRecord();

// ================================================================================================
// 3. Errors and free routines
// ================================================================================================

/// Errors of unit QYX_geomap.
class QYX_CARTO_API EQYXGeoMapError : public EQYXError {
public:
    using EQYXError::EQYXError;
};

/// Strict inside test of (Lat, Long) against the quadrilateral of Corners; edges are outside.
QYX_CARTO_API bool PositionInMap(double Lat, double Long, const TCoords& Corners);

/// Writes one calibration document (root "geomap") at the current position of F; the header line
/// only when CreateHeader. Text-file errors raise EInOutError.
QYX_CARTO_API void WriteRawCalDataToOpenXMLFile(TextFile& F, bool CreateHeader, const std::string& DataID,
                                                const TCalibData& CalData, TCalibModel Model);

/// Reads a calibration document for DataID without a control: true when its root was found. CalData
/// starts empty; graticule lines of any length are kept and nothing is fitted. Unknown or missing
/// model names give cmBiquadraticPn. False when the file cannot be opened (or Stream is null);
/// malformed graticule or point lists raise EQYXGeoMapError. When Error is given, it tells why the
/// result is false or the error was raised (and is emptied otherwise).
QYX_CARTO_API bool ParseCalibData(const std::string& FileName, const std::string& DataID, TCalibData& CalData,
                                  TCalibModel& Model, TReadError* Error = nullptr);
QYX_CARTO_API bool ParseCalibData(TMemoryStream* Stream, const std::string& DataID, TCalibData& CalData,
                                  TCalibModel& Model, TReadError* Error = nullptr);

// ================================================================================================
// 4. TSymbolRepository
// ================================================================================================

/// A list of predefined landmark appearances (entries 1 to NumEntries) with a backup copy, saved as
/// a document with root "lmsymbols".
class QYX_CARTO_API TSymbolRepository : public TComponent {
public:
    explicit TSymbolRepository(TComponent* AOwner);
    ~TSymbolRepository() override;

    int GetNumEntries() const { return static_cast<int>(FEntries.size()); }
    /// Ignored when negative; otherwise exactly Value entries, new ones all-zero records.
    void SetNEntries(int Value);
    void SetNumEntries(int Value) { SetNEntries(Value); }
    /// Entry Index (1-based); the default record outside 1 ... NumEntries.
    TSymbol GetValues(int Index) const;
    /// Stores entry Index when it is in 1 ... NumEntries.
    void SetValues(int Index, const TSymbol& Value);
    /// Every entry becomes the default record; the count stays.
    void Clear();
    /// The backup becomes a copy of the entries; Restore copies them back.
    void Backup();
    void Restore();
    int GetBackupNumEntries() const { return static_cast<int>(FBackup.size()); }

    /// From another repository: entries, backup and both counts (independent copies).
    void Assign(const TPersistent* Source) override;

    /// Creates or overwrites FileName with one repository document; I/O errors raise EInOutError.
    void StoreOnFile(const std::string& FileName, const std::string& DataID) const;
    /// Reads the entries of the document for DataID from the current position of F: true when its
    /// root was found (the entries are then replaced; the backup is not touched).
    bool ReadFromOpenXMLFile(TextFile& F, const std::string& DataID);
    /// False when the file cannot be opened; otherwise opens, reads, closes.
    bool LoadFromFile(const std::string& FileName, const std::string& DataID);

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    std::vector<TSymbol> FEntries;
    std::vector<TSymbol> FBackup;
};

// ================================================================================================
// 5. TGeoMap
// ================================================================================================

/// Before a landmark is added or removed; Allowed false cancels that landmark.
using TLandMarkActionEvent = std::function<void(TObject* Sender, bool& Allowed, TLandMarkAction Action,
                                                const TLandMark& LandMarkData)>;

/// The map control: a raster map image, calibrated by one of four models, with graticule,
/// calibration markers and landmarks. This part holds the calibration (data, fits, conversions,
/// extents, quality, editing), the graticule drawing, the landmark list and the documents.
class QYX_CARTO_API TGeoMap : public TCustomControl {
public:
    /// Width 500, height 400, model cmBiquadraticPn, empty calibration, room for 1000 landmarks.
    explicit TGeoMap(TComponent* AOwner);
    ~TGeoMap() override;

    /// Builds the picture (background, graticule and calibration markers) and copies it to the
    /// control; nothing while SuppressPaint.
    void Paint() override;

    // --- View (map image size, magnification, scroll position) -----------------------------------
    /// Control pixels per map pixel; values that are not positive and finite are ignored.
    double GetMagnification() const { return FMag; }
    void SetMagnification(double Value);
    /// The map pixel shown at control pixel (0, 0).
    TPoint GetTopLeft() const { return FTopLeft; }
    void SetTopLeft(TPoint Value);
    /// Size of the map image in pixels.
    int GetW() const { return FW; }
    int GetH() const { return FH; }
    /// Sets the map image size without an image (negative sizes count as 0).
    void SetMapSize(int W, int H);
    /// File name of the map image; empty when no map is shown.
    const std::string& GetMapImgName() const { return FMapImgName; }
    /// Loads the map image FileName (BMP, JPEG or PNG, recognised by content), takes its size and
    /// scrolls to (0, 0). A missing file empties the name and the size without an error; unreadable
    /// images raise the platform's error and images above 3 000 000 pixels EQYXGeoMapError, both
    /// leaving the map as it was.
    void SetMapImgName(const std::string& FileName);
    bool GetSuppressPaint() const { return FSuppressPaint; }
    /// When it becomes false the control repaints.
    void SetSuppressPaint(bool Value);

    // --- Calibration properties -----------------------------------------------------------------
    TCalibModel GetCalibModel() const { return FCalibModel; }
    /// Stores the model and runs RecalcCalibration.
    void SetCalibModel(TCalibModel Value);
    TShowGrat GetShowGraticule() const { return FShowGraticule; }
    void SetShowGraticule(TShowGrat Value);
    /// Spacing of graticule lines in degrees, clamped to 0 ... 60; 0 chooses it from the extent.
    double GetGratLineDist() const { return FGratLineDist; }
    void SetGratLineDist(double Value);
    TColor GetColorGraticule() const { return FColorGraticule; }
    void SetColorGraticule(TColor Value);
    TColor GetColorCalibPoints() const { return FColorCalibPoints; }
    void SetColorCalibPoints(TColor Value);
    /// The calibration record (read only; change it through the editing operations and readers).
    const TCalibData& GetCalibData() const { return FCalData; }

    // --- Fitted parameters (read only) ----------------------------------------------------------
    /// 5 columns, one row per graticule line: kind (0 meridian, 1 parallel), value, a0, a1, a2.
    const TMatrix* GetGratMatrix() const { return FGratMat.get(); }
    /// Coefficient I (1 ... 6) of the biquadratic sets: x and y from (lat, long), lat and long
    /// from (x, y).
    double GetCX(int I) const { return FCX[I]; }
    double GetCY(int I) const { return FCY[I]; }
    double GetCLat(int I) const { return FCLat[I]; }
    double GetCLong(int I) const { return FCLong[I]; }
    /// Miller parameters: x = kx * long[rad] + dx, y = ky * ln(tan(0.4 lat[rad] + pi/4)) + dy.
    void GetMillerParams(double& kx, double& dx, double& ky, double& dy) const;
    /// Conic parameter I (0 ... 5): apex x and y, latitude scale and offset, longitude scale and offset.
    double GetConicParam(int I) const { return FConic[I]; }

    // --- Conversions ----------------------------------------------------------------------------
    /// Map pixel of a geographic position under the current model; false when there is none.
    bool CalcPixelCoords(double Lat, double Long, int& X, int& Y) const;
    /// Latitude and longitude of a map pixel; Valid false (and 0) when the model cannot tell.
    double CalcLatitude(int X, int Y, bool& Valid) const;
    double CalcLatitude(const TPoint& P, bool& Valid) const { return CalcLatitude(P.x, P.y, Valid); }
    double CalcLongitude(int X, int Y, bool& Valid) const;
    double CalcLongitude(const TPoint& P, bool& Valid) const { return CalcLongitude(P.x, P.y, Valid); }
    TPoint ControlToMapImage(const TPoint& P) const;
    TPoint MapImageToControl(const TPoint& P) const;

    // --- Editing --------------------------------------------------------------------------------
    /// Adds a point to the graticule line of that kind and value (created when missing; at most 25
    /// lines of 10 points); cmParabolicIp only, other models raise EQYXGeoMapError.
    bool AddCalibPoint(TGratLineKind Kind, double Value, int X, int Y);
    /// Adds a calibration point (at most 200); not for cmParabolicIp (raises EQYXGeoMapError).
    bool AddCalibPoint(double Lat, double Long, int X, int Y);
    /// Removes the point (X, Y) of the graticule line of that kind and value; cmParabolicIp only.
    bool RemoveCalibPoint(TGratLineKind Kind, double Value, int X, int Y);
    /// Removes the point nearest to map pixel (X, Y) (graticule points for cmParabolicIp,
    /// calibration points otherwise) and keeps it for RestoreLastDeletedCalPoint.
    bool RemoveCalibPoint(int X, int Y);
    /// Adds the point removed last by the nearest-point removal again.
    bool RestoreLastDeletedCalPoint();
    /// Empties the calibration (the conic and Miller parameters and Resolution stay).
    void ClearCalibData();

    // --- Fitting and derived figures ------------------------------------------------------------
    /// Runs every fit and CalcExtentsAndResolution, then repaints.
    void RecalcCalibration();
    /// Fits the graticule matrix: true when at least two parallels and two meridians were fitted.
    bool RecalcGratMat();
    void CalcBiquadraticCalibration();
    void CalcConicCalibration();
    void CalcMillerCylCalibration();
    /// Derives Corners and Resolution from the current model and map size.
    void CalcExtentsAndResolution();
    /// Correlation of the calibration points' pixels with the pixels the model gives for their
    /// positions, in x and in y (1 is perfect; 0 for cmParabolicIp or without points).
    void CalibQuality(double& QualX, double& QualY) const;
    /// PositionInMap with the control's Corners.
    bool IsPositionWithinMap(double Lat, double Long) const;

    // --- Calibration documents ------------------------------------------------------------------
    /// Refreshes Corners, Resolution and MapName, then writes the calibration document.
    void WriteCalDataToOpenXMLFile(TextFile& F, bool CreateHeader, const std::string& DataID);
    /// Creates or overwrites FileName with the calibration document (header included).
    void SaveCalDataAsXML(const std::string& FileName, const std::string& DataID);
    /// Appends the document (header included) to Stream.
    void SaveCalDataAsXML(TStream* Stream, const std::string& DataID);
    /// Reads the calibration document for DataID and refits; the result is RecalcGratMat's (false,
    /// with nothing changed, when no root matches). Malformed lists raise EQYXGeoMapError.
    bool ReadCalDataFromOpenXMLFile(TextFile& F, const std::string& DataID);
    /// False when the file cannot be opened; otherwise opens, reads, closes.
    bool LoadCalDataFromXML(const std::string& FileName, const std::string& DataID);
    /// Reads from the stream's current position (false for a null stream).
    bool LoadCalDataFromXML(TMemoryStream* Stream, const std::string& DataID);

    // --- Landmarks ------------------------------------------------------------------------------
    int GetNumLandMarks() const { return FNumLandMarks; }
    /// Room reserved for landmarks (grows in steps of 1000).
    int GetLandMarkRoom() const { return static_cast<int>(FLandMarks.size()); }
    /// A copy of landmark Index (1 ... NumLandMarks); a default record outside.
    TLandMark GetLandMarkData(int Index) const;
    /// Replaces landmark Index when it is in 1 ... NumLandMarks, then repaints.
    void SetLandMarkData(int Index, const TLandMark& LM);
    /// Adds a landmark made from the template (and Ident and Date), or with every field given,
    /// after OnLandMarkAction has allowed it.
    void AddLandMark(double Lat, double Long, double Height);
    void AddLandMark(double Lat, double Long, double Height, const TLMIdentifier& Ident, TDateTime Date);
    void AddLandMark(double Lat, double Long, double Height, TLandMarkElement Element, uint8_t LMClass,
                     const TLMIdentifier& Ident, TDateTime Date, int UserTag, TColor ColorFg, TColor ColorBg,
                     int Size, bool Transp, int Dir, int Leng);

    // --- Landmark documents ---------------------------------------------------------------------
    /// Replaces all landmarks by those of the document for DataID: true when its root was found.
    bool ReadLandMarksFromOpenXMLFile(TextFile& F, const std::string& DataID);
    /// False when the file cannot be opened.
    bool LoadLandmarks(const std::string& FileName, const std::string& DataID);
    /// Writes the landmark document (root "gmlandmarks"); identifiers and dates are not written.
    void WriteLandMarksToOpenXMLFile(TextFile& F, bool CreateHeader, const std::string& DataID) const;
    void SaveLandmarks(const std::string& FileName, const std::string& DataID) const;

    /// Why the last calibration or landmark read returned false or raised (empty after a
    /// successful one): "offset 412: invalid type of graticule line: type=\"ring\"".
    const TReadError& GetLastReadError() const { return FLastReadError; }

    TLandMarkActionEvent OnLandMarkAction;

private:
    void RepaintMap();
    void RefitAll();
    void RefitCurrentModel();
    bool ReadCalData(geomap::TTagSource& Src, const std::string& DataID);
    bool ReadLandMarks(geomap::TTagSource& Src, const std::string& DataID);
    void StoreLandMark(const TLandMark& LM);
    void ReserveLandMarks(int Room);
    void DrawGraticule(TCanvas* C);
    void DrawGratLinesOfPoints(TCanvas* C);
    void DrawParabolicLines(TCanvas* C);
    void DrawCalibMarkers(TCanvas* C);
    double ParabolicLatLong(bool Lat, int X, int Y, bool& Valid) const;
    bool ParabolicPixel(double Lat, double Long, int& X, int& Y) const;

    // View
    double FMag = 1.0;
    TPoint FTopLeft;
    int FW = 0;
    int FH = 0;
    std::string FMapImgName;
    bool FSuppressPaint = false;
    int FPaintLock = 0; // bulk operations repaint once at their end
    TReadError FLastReadError;
    std::unique_ptr<TBitmap> FMapImage;
    std::unique_ptr<TBitmap> FImage;

    // Calibration
    TCalibModel FCalibModel = cmBiquadraticPn;
    TShowGrat FShowGraticule = sgNone;
    double FGratLineDist = 0;
    TColor FColorGraticule = 0xFF0000;
    TColor FColorCalibPoints = 255;
    TCalibData FCalData;
    std::unique_ptr<TMatrix> FGratMat;
    TFixedArray<double, 1, 6> FCX{}, FCY{}, FCLat{}, FCLong{};
    double FMillerKx = 0, FMillerDx = 0, FMillerKy = 0, FMillerDy = 0;
    TFixedArray<double, 0, 5> FConic{};
    TCalPoint FLastDelCalPoint;
    bool FCalPointRestorable = false;
    TGratLineKind FLastDelGratKind = gtlMeridian;
    double FLastDelGratValue = 0;
    TPoint FLastDelGratPoint;
    bool FGratPointRestorable = false;

    // Landmarks
    std::vector<TLandMark> FLandMarks; // the room; landmark i is FLandMarks[i - 1]
    int FNumLandMarks = 0;
};

} // namespace qyx
