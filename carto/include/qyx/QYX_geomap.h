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

#include <qyx/QYX_qyxenums.h>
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
/// Before a landmark symbol is drawn at APoint (control pixels) on Canvas (the control's internal
/// image); Handled true suppresses the built-in symbol.
using TDrawLandMarkEvent = std::function<void(TObject* Sender, bool& Handled, TCanvas* Canvas, TPoint APoint,
                                              const TLandMark& LandMarkData)>;
/// At the start of SetMapImgName; the handler may change the file that is read.
using TMapImgRequestEvent = std::function<void(TObject* Sender, std::string& FileName)>;
/// After the landmarks are drawn, with the canvas of the internal image.
using TRenderEvent = std::function<void(TObject* Sender, TCanvas* Canvas)>;
/// Rubber band actions; APoint is the map pixel of the click.
using TOnRubberBandActionEvent = std::function<void(TObject* Sender, TPoint APoint)>;

/// One view of the zoom history: TopLeft and the magnification. All three 0 means empty.
struct TZoomStackEntry {
    int x = 0;
    int y = 0;
    double Mag = 0;
};

/// Draws one landmark symbol centred on (X, Y): Size is its half extent, Dir the direction of arrows
/// and triangles in degrees (0 up, clockwise), Leng the length of arrows; Transp leaves the
/// background unfilled. Sets the pen and brush colours it needs and restores nothing (only the
/// clear brush of a transparent circle is set back to solid).
QYX_CARTO_API void DrawLandMarkSymbolOnCanvas(TCanvas* Canvas, int X, int Y, TLandMarkElement Element,
                                              TColor ColorFg, TColor ColorBg, int Size, int Dir, int Leng,
                                              bool Transp);

/// The map control: a raster map image (BMP, JPEG or PNG, at most 3 000 000 pixels) shown at a
/// magnification and scroll position, calibrated by one of four models, with graticule,
/// calibration markers, landmarks and a frame. The mouse pans, zooms by window or by dragging,
/// draws a rubber-band line or answers MouseBox. Rendering composes the picture in an internal
/// image: below CacheMagLimit the whole map is scaled once into a cache image and panning copies
/// from it; above it only the visible part of the map is stretched.
class QYX_CARTO_API TGeoMap : public TCustomControl {
public:
    /// Width 500, height 400, model cmBiquadraticPn, empty calibration, room for 1000 landmarks.
    explicit TGeoMap(TComponent* AOwner);
    ~TGeoMap() override;

    /// Builds the internal image (background, map, graticule and markers, landmarks, frame) and
    /// copies it to the control; nothing while SuppressPaint.
    void Paint() override;

    // --- Map image ------------------------------------------------------------------------------
    /// File name of the map image; empty when no map is shown.
    const std::string& GetMapImgName() const { return FMapImgName; }
    /// Loads the map image FileName (BMP, JPEG or PNG, recognised by content) after
    /// OnMapImageRequest may have redirected it, takes its size and scrolls to (0, 0); MapImgName
    /// keeps the name passed in. A missing file empties the name and the size without an error;
    /// unreadable images raise the platform's error and images above 3 000 000 pixels
    /// EQYXGeoMapError, both leaving the map (picture, name, size, scroll position) as it was.
    void SetMapImgName(const std::string& FileName);
    /// Takes a copy of Bitmap as the map image under the name "$unknown$" (same size check; a null
    /// or empty bitmap empties the map).
    void SetMapBitMap(const TBitmap* Bitmap);
    /// Moves the map image file to NewName (reduced to 8.3-compliant characters, in the same
    /// directory, with the same extension); false when there is no file or the move fails.
    bool RenameMapImg(const std::string& NewName);
    /// The map picture (read only; empty without a map).
    const TBitmap* GetMapBitmap() const { return FMapImage.get(); }
    /// Name of the last calibration file given to SetCalDatName.
    const std::string& GetCalDatName() const { return FCalDatName; }
    /// Loads the calibration file (and the map image it names); a missing file empties the map.
    void SetCalDatName(const std::string& FileName);
    /// Writes a graticule picture of ImgWidth x ImgHeight pixels covering Lat1 ... Lat2 and Long1 ...
    /// Long2 as "<FileName base>.bmp" with its calibration "<FileName base>.xml" (nine points), then
    /// loads both. Sizes below 61 x 61 or above the pixel limit raise EQYXGeoMapError; write errors
    /// are the platform's.
    void CreateAndLoadEmptyMap(const std::string& FileName, double Lat1, double Long1, double Lat2, double Long2,
                               double LatStep, double LongStep, int ImgWidth, int ImgHeight);
    /// Empties the calibration and the map; the landmarks stay.
    void Clear();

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
    bool GetSuppressPaint() const { return FSuppressPaint; }
    /// When it becomes false the control repaints.
    void SetSuppressPaint(bool Value);
    /// Magnification below which the whole map is scaled once into the cache; clamped to 0 ... 2/3.
    double GetCacheMagLimit() const { return FCacheMagLimit; }
    void SetCacheMagLimit(double Value);
    /// The magnification the cache image was made for (0: none) and the cache image itself.
    double GetCacheMagnification() const { return FCacheMag; }
    const TBitmap* GetCacheImage() const { return FCache.get(); }
    /// How often the cache image has been built (it is rebuilt only for a new magnification or
    /// anti-alias setting, or a new map).
    int GetCacheBuildCount() const { return FCacheBuilds; }
    /// The internal image the picture is composed in (at least the control's size).
    const TBitmap* GetInternalImage() const { return FImage.get(); }
    /// Halftone (true) or colour-on-colour stretching.
    bool GetAntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(bool Value);
    TColor GetColorBackGnd() const { return FColorBackGnd; }
    void SetColorBackGnd(TColor Value);
    /// Text colour of EmptyMsg.
    TColor GetColorFrame() const { return FColorFrame; }
    void SetColorFrame(TColor Value);
    /// Shown at (10, 10) when no map is loaded.
    const std::string& GetEmptyMsg() const { return FEmptyMsg; }
    void SetEmptyMsg(const std::string& Value);
    TFrameStyle GetFrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle Value);
    /// Keeps pans inside the map image; setting it true moves the view back at once.
    bool GetConfinePanToMapImage() const { return FConfinePan; }
    void SetConfinePanToMapImage(bool Value);
    /// What the mouse does: maPan, maPanHoriz, maPanVert, maZoomWind, maZoomDrag, maRubberBand, maNone.
    TMouseActMode GetMouseAction() const { return FMouseAction; }
    void SetMouseAction(TMouseActMode Value) { FMouseAction = Value; }
    /// True exactly when MouseAction is maPan; true sets maPan, false maNone.
    bool GetAllowPan() const { return FMouseAction == maPan; }
    void SetAllowPan(bool Value) { FMouseAction = Value ? maPan : maNone; }

    /// Mag fits the whole map into the control; TopLeft (0, 0). Without a map only TopLeft changes.
    void ZoomFitPage();
    /// Keeps the map filling the control where it is large enough (no repaint).
    void PanMapToFillWindow();
    /// Puts map pixel P in the middle of the control (confined to the map), repaints.
    void BringMapPixelToCenter(const TPoint& P);
    /// Puts a geographic position in the middle of the control, as far as the map's edges allow.
    void BringLocationToCenter(double Lat, double Long);

    // --- Zoom history (16 views) ----------------------------------------------------------------
    /// Stores the current view at the write index (after 16 comes 1).
    void ZoomStateOnStack();
    /// Empties the history and stores the current view.
    void ClearZoomHistory();
    /// Returns to the view Steps back (0: the one stored last, -15 the oldest); empty entries and
    /// Steps outside -15 ... 0 change nothing.
    void ZoomHistory(int Steps);
    /// A copy of that entry; an empty entry for Steps outside -15 ... 0.
    TZoomStackEntry GetZoomStackEntry(int Steps) const;

    // --- Mouse ----------------------------------------------------------------------------------
    /// Lets the user draw a rectangle (control pixels) with the mouse, running a nested message loop:
    /// true with the corners ordered; false (X1 ... Y2 unchanged) when the right button or
    /// MouseBoxAbort cancelled it, or when another MouseBox is already running.
    bool MouseBox(int& X1, int& Y1, int& X2, int& Y2);
    /// Ends a running MouseBox with false.
    void MouseBoxAbort();
    TMouseBoxState GetMouseBoxState() const { return FBoxState; }
    TZoomState GetZoomState() const { return FZoomState; }
    bool GetRubberBandActive() const { return FRubberBand; }
    /// Latitude and longitude of the map pixel under the last mouse press (0 when not valid).
    double GetLastMClickLatitude() const;
    double GetLastMClickLongitude() const;
    /// Map pixel under the last mouse press.
    TPoint GetLastMClick() const { return FLastClick; }
    /// Fires OnZoomPan.
    void DoZoomPanEvent();

    // --- Output ---------------------------------------------------------------------------------
    /// The visible picture (without the outer two pixels, with a black outline) to the clipboard.
    void CopyToClipboard();
    /// The whole map image at scale 1 with graticule and landmarks to the clipboard.
    void CopyEntireMapToClipboard();
    /// Renders map pixels SrcLeft ... SrcRight - 1 x SrcTop ... SrcBottom - 1 at Scale bitmap pixels
    /// per map pixel into Bitmap with the top-left at DestOrigin (the bitmap grows to hold it), with
    /// graticule, markers and landmarks. Nothing for an empty source, a Scale that is not positive or
    /// a picture above 3 000 000 pixels.
    void CopyToBMP(TBitmap* Bitmap, const TPoint& DestOrigin, double Scale, int SrcLeft, int SrcTop, int SrcRight,
                   int SrcBottom);
    /// Prints the visible part on one page of the printer, Scale times as large as the largest copy
    /// that fits the page (Scale in 0 ... 1; 0 or less means 1), centred.
    void PrintIt(double Scale);
    /// Draws the visible part on the open printer page at (X, Y) in printer pixels with Width mm
    /// across (0: the whole page width); X and Y return the bottom-right corner drawn.
    void CopyToOpenPrinter(int& X, int& Y, double WidthMM);
    /// Draws the visible part into the printer rectangle Dest less Border pixels on each side (aspect
    /// kept, centred), with a black frame FrameWidth pixels wide around it (0: none); Flags 1 leaves
    /// out the landmarks.
    void CopyToOpenPrinter(const TRect& Dest, int Border, int FrameWidth, int Flags);
    /// Draws map pixels SrcLeft ... SrcRight - 1 x SrcTop ... SrcBottom - 1 with the top-left at printer
    /// pixel Origin, Percent / 100 printer pixels per map pixel (Percent below 1 draws nothing).
    void CopyToOpenPrinter(const TPoint& Origin, int SrcLeft, int SrcTop, int SrcRight, int SrcBottom,
                           int Percent);
    /// The printer-pixel width and height that CopyToOpenPrinter(Dest, Border, ...) covers.
    void CalcExtentsOfPrint(const TRect& Dest, int Border, int& PrintWidth, int& PrintHeight) const;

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
    /// Removes the landmarks of class LMClass (-1: any) within Radius degrees, or strictly inside
    /// Area (Left/Right west/east longitude, Top/Bottom north/south latitude), each after
    /// OnLandMarkAction allowed it; the number removed.
    int RemoveLandMark(double Lat, double Long, int LMClass, double Radius);
    int RemoveLandMark(const TRectDouble& Area, int LMClass);
    /// Removes the nearest landmark of the class (the last landmark takes its number); 0 or 1.
    int RemoveLandMark(double Lat, double Long, int LMClass);
    void RemoveLastLandMark();
    /// Removes every landmark of class LMClass (asking OnLandMarkAction), or all without asking.
    void RemoveAllLandMarks(uint8_t LMClass);
    void RemoveAllLandMarks();
    /// Number of the nearest landmark of class LMClass (-1: any), 0 if none.
    int FindLandMark(double Lat, double Long, int LMClass) const;
    /// The highlighted landmark (0: none); values outside 0 ... NumLandMarks give 0.
    int GetHighLM() const { return FHighLM; }
    void SetHighLM(int Value);
    /// Colours and transparency the highlighted landmark is drawn with.
    void SetHighLightProperties(TColor ColorFg, TColor ColorBg, bool Transp);
    TColor GetHighLightColorFg() const { return FHighFg; }
    TColor GetHighLightColorBg() const { return FHighBg; }
    bool GetHighLightTransp() const { return FHighTransp; }
    /// Whether landmarks of class LMClass are drawn.
    bool GetClassVisibility(uint8_t LMClass) const { return FClassVisible[LMClass]; }
    void SetClassVisibility(uint8_t LMClass, bool Value);
    /// Above this many visible landmarks a random sample of about this many is drawn per paint;
    /// only values above 1000 are taken.
    int GetRandSampleLimit() const { return FRandSampleLimit; }
    void SetRandSampleLimit(int Value);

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
    TDrawLandMarkEvent OnDrawLandmark;
    /// Progress of reading a map image file.
    TProgressEvent OnDataLoading;
    TMapImgRequestEvent OnMapImageRequest;
    TRenderEvent OnDataRendered;
    TZoomPanEvent OnZoomPan;
    TOnRubberBandActionEvent OnBeginRubberBand;
    TOnRubberBandActionEvent OnContinueRubberBand;
    TOnRubberBandActionEvent OnEndRubberBand;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void RepaintMap();
    void TakeMapImage(std::unique_ptr<TBitmap> Img, const std::string& Name);
    void CheckMapSize(const TBitmap& Img);
    void RenderMap(TCanvas* C, int Width, int Height);
    void DrawOverlays(TCanvas* C, int Width, int Height);
    void DrawLandMarks(TCanvas* C, int Width, int Height);
    void DrawOneLandMark(TCanvas* C, int Width, int Height, const TLandMark& LM, bool Highlight);
    void XorRect(const TPoint& A, const TPoint& B);
    void XorLine(const TPoint& A, const TPoint& B);
    int RemoveMarked(const std::vector<int>& Candidates);
    void AfterRemoval();
    int ZoomStackIndex(int Steps) const;
    /// Renders the view (TopLeft, Mag) of Width x Height pixels onto C without cache and frame.
    void RenderView(TCanvas* C, int Width, int Height, TPoint TopLeft, double Mag);
    /// The size of the view being drawn: the control's, or an output's while RenderView runs.
    int ViewWidth() const { return FViewW >= 0 ? FViewW : GetWidth(); }
    int ViewHeight() const { return FViewH >= 0 ? FViewH : GetHeight(); }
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
    TFixedArray<bool, 0, 255> FClassVisible{};
    int FHighLM = 0;
    TColor FHighFg = 0xFF0000;
    TColor FHighBg = 0x00FFFF;
    bool FHighTransp = false;
    int FRandSampleLimit = 20000;

    // Rendering
    std::unique_ptr<TBitmap> FCache;
    double FCacheMag = 0;
    bool FCacheAntiAlias = true;
    int FCacheBuilds = 0;
    double FCacheMagLimit = 2.0 / 3.0;
    bool FAntiAlias = true;
    TColor FColorBackGnd = 0xC0C0C0;
    TColor FColorFrame = 0x000000;
    std::string FEmptyMsg = "GeoMap: empty";
    TFrameStyle FFrameStyle = fsSimple;
    std::string FCalDatName;
    int FViewW = -1;
    int FViewH = -1;
    bool FSkipLandmarks = false;

    // Zoom history
    TFixedArray<TZoomStackEntry, 1, 16> FZoomStack{};
    int FZoomIndex = 1;

    // Mouse
    TMouseActMode FMouseAction = maPan;
    bool FConfinePan = true;
    TMouseBoxState FBoxState = msNormal;
    TZoomState FZoomState = zsNormal;
    bool FRubberBand = false;
    TPoint FBoxStart, FBoxEnd, FCurrent, FZoomStart, FBandStart, FBandEnd, FDragStart, FDragTopLeft;
    bool FDragging = false;
    TPoint FLastClick;
};

} // namespace qyx
