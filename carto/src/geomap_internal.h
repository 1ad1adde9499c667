// Shared pieces of the QYX_geomap sources: safe rounding, the tag list of the three documents and
// the element parser of calibration documents.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <qyx/QYX_geomap.h>

namespace qyx::geomap {

/// The largest map image the control accepts, in pixels.
constexpr int64_t MaxMapPixels = 3000000;

/// Holds back the repaints of a bulk operation while it lives.
class TPaintLock {
public:
    explicit TPaintLock(int& Count) : FCount(Count) { ++FCount; }
    ~TPaintLock() { --FCount; }
    TPaintLock(const TPaintLock&) = delete;
    TPaintLock& operator=(const TPaintLock&) = delete;

private:
    int& FCount;
};

/// Rounds halves to even; NaN gives 0 and values beyond the integer range are limited to it.
int SafeRound(double V);
/// True when V rounds to a value inside the integer range (and is not NaN).
bool RoundsToInt(double V);

/// The tag list all three readers scan with; the last entry never occurs.
enum TGeoMapTag : int {
    tgGeomap,
    tgGeomapEnd,
    tgCalline,
    tgCorners,
    tgResolution,
    tgLandmarks,
    tgLandmarksEnd,
    tgLandmark,
    tgCalquads,
    tgSymbols,
    tgSymbolsEnd,
    tgSymbol,
    tgInvalid
};
extern const std::array<std::string, 13> GeoMapTags;

/// Where a reader takes its root line and its elements from (an open text file or a stream).
struct TTagSource {
    /// Finds the root line of RootTag for DataID forward; the line as written goes to RootLine.
    std::function<bool(const std::string& RootTag, const std::string& DataID, std::string& RootLine)>
        FindRoot;
    /// The next element: its index in GeoMapTags, its attribute text and its content.
    std::function<int(std::string& Attributes, std::string& Content)> NextTag;
    /// The byte offset the next read starts at, for read errors.
    std::function<int64_t()> Offset;
};
TTagSource TextFileSource(TextFile& F);
TTagSource StreamSource(TStream* Stream);

/// The model, map name (lower case) and caption (letter case kept) of a calibration root line.
void ParseCalibRootLine(const std::string& Line, TCalibModel& Model, std::string& MapName,
                        std::string& Caption);

/// Reads the elements of a calibration document into CalData until "/geomap" or the end. Graticule
/// lines with fewer than three points are dropped unless KeepShortLines. Raise is called with the
/// text of a format error and must throw.
void ReadCalibElements(TTagSource& Src, TCalibData& CalData, bool KeepShortLines,
                       const std::function<void(const std::string& Text)>& Raise);

/// The parabola through the first Points points of graticule line G: a parallel as y = a0 + a1 x +
/// a2 x^2, a meridian as x = a0 + a1 y + a2 y^2 (map pixels).
void FitGratLine(const TGratLine& G, int Points, double& A0, double& A1, double& A2);

/// Reals and integers of the documents.
double ReadReal(const std::string& S, bool AllowExp, bool AnySeparator);
int ReadInt(const std::string& S);
int ReadHex(const std::string& S);
/// The element named by S (compared in lower case); texts not in the list give lmCross.
TLandMarkElement ReadElement(const std::string& S);

} // namespace qyx::geomap
