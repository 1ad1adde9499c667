// QYX_qyxenums: the enumerations the libraries share with their XML name tables, the shared event
// and array types, TRectDouble and the global variables of the numeric routines. Part of QYX_qyxbase.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <qyx/platform/Export.h>
#include <qyx/platform/FixedArray.h>
#include <qyx/platform/Object.h>
#include <qyx/platform/Types.h>

namespace qyx {

// ================================================================================================
// Shared enumerations and their XML name tables
// ================================================================================================

// Values count from 0 in the order given and are stored in one byte. Each xml... table holds the
// text an XML writer emits for a value (its identifier; "bool" for Bool), indexed by the value.

enum TBkgFill : uint8_t { bfSimple, bfStretch, bfTile };
enum TBoundingBox : uint8_t { bbNone, bbFrame, bbFaces };
/// csBWG: frames in fixed grey and white; csSystem: the current button shadow and highlight colours.
enum TColorScheme : uint8_t { csBWG, csSystem };
/// Decimal separator a number reader accepts: the system's, only ".", only ",", or either.
enum TDecPSep : uint8_t { dsSystem, dsDot, dsComma, dsBoth };
enum TFigType : uint8_t { ftNoFigs, ftNum, ftTime, ftDateTime, ftUserText };
enum TScaleType : uint8_t { sctXB, sctXT, sctYL, sctYR };
enum TVerticalAlignment : uint8_t { vaTop, vaCenter, vaBottom };
enum TYearLength : uint8_t { ylNone, ylYY, ylYYYY };
enum TDateOrder : uint8_t { doMMDDYY, doDDMMYY, doYYMMDD };
enum TDateForTime : uint8_t { dtNone, dtOnePerChart, dtOnePerDay, dtAllTicks };
enum TShadowStyle : uint8_t { ssFlying, ssBox };
enum TFrameStyle : uint8_t { fsNone, fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved };
enum TTimeFormat : uint8_t { tfHHMMSS, tfHHhMM, tfAMPM };
/// The direction in which a bar grows.
enum TDirection : uint8_t { dirUpward, dirDownward, dirLeftward, dirRightward };
enum TCrossHMode : uint8_t { chOff, chHoriz, chVert, chBoth };
enum TTxtLblAttachMode : uint8_t { tlamNone, tlamXOnly, tlamYOnly, tlamBoth };
enum TTxtLblMode : uint8_t { tlOff, tlsimple, tlBox, tlUnderline, tlShadow };
/// Angles as decimal degrees, degrees and minutes, degrees, minutes and seconds, or a plain number.
enum TDegreeFormat : uint8_t { dfDeg, dfDegMin, dfDegMinSec, dfNumeric };
enum TLanguage : uint8_t { lgUnknown, lgEnglish, lgGerman, lgFrench, lgSpanish };
enum TVarKind : uint8_t { rnum, dnum, snum, inum, lnum, Bool, strg };
enum TMouseBoxState : uint8_t { msNormal, msFirstCorner, msRectDraw, msFinished };
enum TMouseActMode : uint8_t {
    maNone,
    maPan,
    maPanHoriz,
    maPanVert,
    maRubberBand,
    maZoom,
    maZoomWind,
    maZoomWindPos,
    maZoomDrag,
    maDragCrossH,
    maDragLabel,
    maRotate,
    maRotAndZoom,
    maRotXOnly,
    maRotZOnly
};
enum TZoomState : uint8_t { zsNormal, zsDrawWin };

/// The XML name table of an enumeration whose values run 0..Last.
template <int Last> using TXmlNameTable = TFixedArray<std::string, 0, Last>;

extern QYX_CORE_API const TXmlNameTable<bfTile> xmlBkgFill;
extern QYX_CORE_API const TXmlNameTable<bbFaces> xmlBoundingBox;
extern QYX_CORE_API const TXmlNameTable<csSystem> xmlColorScheme;
extern QYX_CORE_API const TXmlNameTable<ftUserText> xmlFigType;
extern QYX_CORE_API const TXmlNameTable<sctYR> xmlScaleType;
extern QYX_CORE_API const TXmlNameTable<vaBottom> xmlVerticalAlignment;
extern QYX_CORE_API const TXmlNameTable<ylYYYY> xmlYearLength;
extern QYX_CORE_API const TXmlNameTable<doYYMMDD> xmlDateOrder;
extern QYX_CORE_API const TXmlNameTable<dtAllTicks> xmlDateForTime;
extern QYX_CORE_API const TXmlNameTable<ssBox> xmlShadowStyle;
extern QYX_CORE_API const TXmlNameTable<fsEngraved> xmlFrameStyle;
extern QYX_CORE_API const TXmlNameTable<tfAMPM> xmlTimeFormat;
extern QYX_CORE_API const TXmlNameTable<dirRightward> xmlDirection;
extern QYX_CORE_API const TXmlNameTable<chBoth> xmlCrossHMode;
extern QYX_CORE_API const TXmlNameTable<tlamBoth> xmlTxtLblAttachMode;
extern QYX_CORE_API const TXmlNameTable<tlShadow> xmlTxtLblMode;
extern QYX_CORE_API const TXmlNameTable<lgSpanish> xmlLanguage;
extern QYX_CORE_API const TXmlNameTable<strg> xmlVarKind;
extern QYX_CORE_API const TXmlNameTable<msFinished> xmlMouseBoxState;
extern QYX_CORE_API const TXmlNameTable<maRotZOnly> xmlMouseActMode;
extern QYX_CORE_API const TXmlNameTable<zsDrawWin> xmlZoomState;
/// Names of the platform's horizontal alignment (TAlignment) and font style members (TFontStyle).
extern QYX_CORE_API const TXmlNameTable<taCenter> xmlAlignment;
extern QYX_CORE_API const TXmlNameTable<fsStrikeOut> xmlFontStyle;

// ================================================================================================
// Event types, array types and TRectDouble
// ================================================================================================

/// Progress of a long operation; PercentDone runs 0..100.
using TOnPercentDoneEvent = std::function<void(TObject* Sender, int PercentDone)>;
/// Exchange notification while sorting: what is exchanged, the two indices and the range sorted.
using TSortExchgEvent =
    std::function<void(TObject* Sender, uint8_t ExchgWhat, int index1, int index2, int first, int last)>;
using TZoomPanEvent = std::function<void(TObject* Sender)>;

/// Dynamic array of bytes.
using TBytes = std::vector<uint8_t>;
/// Dynamic array of pairs of doubles (16 bytes each).
using TPDblArray = std::vector<std::array<double, 2>>;

/// A rectangle of doubles; in degrees where it is an area on a map.
struct TRectDouble {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    friend bool operator==(const TRectDouble&, const TRectDouble&) = default;
};

// ================================================================================================
// Global variables
// ================================================================================================

/// A plain routine (not a method) through which numerical routines may report their progress.
using TMathFeedBackProc = void (*)(int PercentDone);
/// Empty at start; the libraries themselves never call it.
extern QYX_CORE_API TMathFeedBackProc MathFeedBackProc;
/// Process status word for the numerics package and applications; 0 after the library has loaded.
extern QYX_CORE_API int32_t ProcStat;

} // namespace qyx
