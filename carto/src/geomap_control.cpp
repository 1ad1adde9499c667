// TGeoMap: construction, view state, properties, the landmark list and painting.
#include <algorithm>
#include <cmath>
#include <new>

#include <qyx/QYX_matrix.h>
#include <qyx/platform/Canvas.h>
#include <qyx/platform/FileSystem.h>

#include "geomap_internal.h"

namespace qyx {

namespace {

/// The largest map image the control accepts, in pixels.
constexpr int64_t MaxMapPixels = 3000000;

/// The template of the short AddLandMark forms.
TLandMark LandMarkTemplate() {
    TLandMark LM;
    LM.Element = lmCross;
    LM.Size = 7;
    LM.ColorFg = 0xFF0000;
    LM.ColorBg = 0xFFFFFF;
    LM.Transp = false;
    LM.Dir = 0;
    LM.Leng = 10;
    return LM;
}

} // namespace

TGeoMap::TGeoMap(TComponent* AOwner)
    : TCustomControl(AOwner), FMapImage(std::make_unique<TBitmap>()),
      FImage(std::make_unique<TBitmap>(0, 0, pf15bit)), FGratMat(std::make_unique<TMatrix>(5, 1)) {
    SetBounds(GetLeft(), GetTop(), 500, 400);
    ReserveLandMarks(1000);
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
    FW = std::max(W, 0);
    FH = std::max(H, 0);
    RepaintMap();
}

void TGeoMap::SetMapImgName(const std::string& FileName) {
    if (FileName.empty() || !FileExists(FileName)) {
        FMapImgName.clear();
        FW = FH = 0;
        RepaintMap();
        return;
    }
    auto Img = std::make_unique<TBitmap>();
    Img->LoadFromFile(FileName);
    if (static_cast<int64_t>(Img->GetWidth()) * Img->GetHeight() > MaxMapPixels)
        RaiseComponentError<EQYXGeoMapError>(
            this, "Cannot use map image, maximum of " + std::to_string(MaxMapPixels) +
                      " pixels exceeded (size of map is " + std::to_string(Img->GetWidth()) + " x " +
                      std::to_string(Img->GetHeight()) + ")");
    FMapImage = std::move(Img);
    FMapImgName = FileName;
    FW = FMapImage->GetWidth();
    FH = FMapImage->GetHeight();
    FTopLeft = TPoint{0, 0};
    RepaintMap();
}

void TGeoMap::SetSuppressPaint(bool Value) {
    if (Value == FSuppressPaint) return;
    FSuppressPaint = Value;
    if (!Value) RepaintMap();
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

// ---- Landmarks -----------------------------------------------------------------------------------

void TGeoMap::ReserveLandMarks(int Room) {
    try {
        FLandMarks.resize(static_cast<size_t>(Room));
    } catch (const std::bad_alloc&) {
        RaiseComponentError<EQYXGeoMapError>(this, "insufficient memory");
    } catch (const std::length_error&) {
        RaiseComponentError<EQYXGeoMapError>(this, "insufficient memory");
    }
}

void TGeoMap::StoreLandMark(const TLandMark& LM) {
    const int Count = FNumLandMarks + 1;
    if (Count > GetLandMarkRoom()) ReserveLandMarks(((Count - 1) / 1000) * 1000 + 1000);
    FLandMarks[static_cast<size_t>(Count - 1)] = LM;
    FNumLandMarks = Count;
}

TLandMark TGeoMap::GetLandMarkData(int Index) const {
    if (Index < 1 || Index > FNumLandMarks) return TLandMark{};
    return FLandMarks[static_cast<size_t>(Index - 1)];
}

void TGeoMap::SetLandMarkData(int Index, const TLandMark& LM) {
    if (Index < 1 || Index > FNumLandMarks) return;
    FLandMarks[static_cast<size_t>(Index - 1)] = LM;
    RepaintMap();
}

void TGeoMap::AddLandMark(double Lat, double Long, double Height) {
    const TLandMark T = LandMarkTemplate();
    AddLandMark(Lat, Long, Height, T.Element, T.LMClass, T.Ident, T.Date, T.UserTag, T.ColorFg, T.ColorBg,
                T.Size, T.Transp, T.Dir, T.Leng);
}

void TGeoMap::AddLandMark(double Lat, double Long, double Height, const TLMIdentifier& Ident,
                          TDateTime Date) {
    const TLandMark T = LandMarkTemplate();
    AddLandMark(Lat, Long, Height, T.Element, T.LMClass, Ident, Date, T.UserTag, T.ColorFg, T.ColorBg, T.Size,
                T.Transp, T.Dir, T.Leng);
}

void TGeoMap::AddLandMark(double Lat, double Long, double Height, TLandMarkElement Element, uint8_t LMClass,
                          const TLMIdentifier& Ident, TDateTime Date, int UserTag, TColor ColorFg,
                          TColor ColorBg, int Size, bool Transp, int Dir, int Leng) {
    TLandMark LM;
    LM.Lat = Lat;
    LM.Long = Long;
    LM.Height = Height;
    LM.LMClass = LMClass;
    LM.UserTag = UserTag;
    LM.Element = Element;
    LM.Size = Size;
    LM.ColorFg = ColorFg;
    LM.ColorBg = ColorBg;
    LM.Transp = Transp;
    LM.Dir = Dir;
    LM.Leng = Leng;
    LM.Ident = Ident;
    LM.Date = Date;
    bool Allowed = true;
    if (OnLandMarkAction) OnLandMarkAction(this, Allowed, lmaAdd, LM);
    if (!Allowed) return;
    StoreLandMark(LM);
    RepaintMap();
}

// ---- Painting ------------------------------------------------------------------------------------

void TGeoMap::RepaintMap() {
    Paint();
}

void TGeoMap::Paint() {
    if (FSuppressPaint) return;
    const int w = GetWidth(), h = GetHeight();
    if (FImage->GetWidth() < w || FImage->GetHeight() < h)
        FImage->SetSize(std::max(FImage->GetWidth(), w), std::max(FImage->GetHeight(), h));
    TCanvas* C = FImage->GetCanvas();
    C->GetPen()->SetStyle(psSolid);
    C->GetPen()->SetMode(pmCopy);
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(0xC0C0C0);
    C->FillRect(TRect{0, 0, w, h});
    if (!IsDesigning() && GetVisible()) DrawGraticule(C);
    GetCanvas()->CopyRect(TRect{0, 0, w, h}, C, TRect{0, 0, w, h});
}

} // namespace qyx
