// TGeoMap: the landmark list (adding, removing, finding, editing under the veto event), class
// visibility, the highlighted landmark and the drawing pass of the rendering.
#include <algorithm>
#include <new>

#include <qyx/QYX_dstruct.h>
#include <qyx/QYX_math1.h>
#include <qyx/platform/Canvas.h>

#include "geomap_internal.h"

namespace qyx {

namespace {

/// The template of the short AddLandMark forms.
TLandMark LandMarkTemplate() {
    // Fields not set here (class, identifier, date, user tag) keep the default values of
    // TLandMark.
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

/// Class arguments below -1 or above 255 mean any class (-1).
int ClassArg(int LMClass) {
    // Example: 300 and -5 both become -1 (any class), while 7 stays 7.
    return LMClass < -1 || LMClass > 255 ? -1 : LMClass;
}

bool OfClass(const TLandMark& LM, int LMClass) {
    return LMClass == -1 || LM.LMClass == LMClass;
}

// This is a squared distance in degrees, with no map projection. Callers compare it with a squared
// radius, so no square root is needed.
double Dist2(const TLandMark& LM, double Lat, double Long) {
    return (LM.Lat - Lat) * (LM.Lat - Lat) + (LM.Long - Long) * (LM.Long - Long);
}

} // namespace

// ---- The list ------------------------------------------------------------------------------------

void TGeoMap::ReserveLandMarks(int Room) {
    try {
        // Shrinking swaps in a fresh vector of exactly Room entries so the memory is given back;
        // growing keeps the existing entries. Entries beyond Room are lost, so the callers shrink
        // only when FNumLandMarks is 0.
        if (static_cast<size_t>(Room) < FLandMarks.size())
            std::vector<TLandMark>(static_cast<size_t>(Room)).swap(FLandMarks); // give the memory back
        else
            FLandMarks.resize(static_cast<size_t>(Room));
    } catch (const std::bad_alloc&) {
        // Both allocation failures are reported with the same component error.
        RaiseComponentError<EQYXGeoMapError>(this, "insufficient memory");
    } catch (const std::length_error&) {
        RaiseComponentError<EQYXGeoMapError>(this, "insufficient memory");
    }
}

void TGeoMap::StoreLandMark(const TLandMark& LM) {
    const int Count = FNumLandMarks + 1;
    // Room grows in blocks of 1000 to the next multiple above the current count. Example: storing
    // landmark 1001 reserves ((1000)/1000)*1000+1000 = 2000 entries; storing the first reserves
    // 1000.
    if (Count > GetLandMarkRoom()) ReserveLandMarks(((Count - 1) / 1000) * 1000 + 1000);
    FLandMarks[static_cast<size_t>(Count - 1)] = LM;
    FNumLandMarks = Count;
}

TLandMark TGeoMap::GetLandMarkData(int Index) const {
    // Indices are 1-based; an index out of range gives a default landmark rather than failing.
    if (Index < 1 || Index > FNumLandMarks) return TLandMark{};
    return FLandMarks[static_cast<size_t>(Index - 1)];
}

void TGeoMap::SetLandMarkData(int Index, const TLandMark& LM) {
    // An index out of range is ignored. This edit neither asks OnLandMarkAction nor repaints.
    if (Index < 1 || Index > FNumLandMarks) return;
    FLandMarks[static_cast<size_t>(Index - 1)] = LM;
    RepaintMap();
}

void TGeoMap::AddLandMark(double Lat, double Long, double Height) {
    const TLandMark T = LandMarkTemplate();
    // The short forms pass through the full overload, so the veto event sees them too.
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
    // The handler can veto the new landmark by clearing Allowed; a vetoed landmark is neither
    // stored nor repainted.
    if (OnLandMarkAction) OnLandMarkAction(this, Allowed, lmaAdd, LM);
    if (!Allowed) return;
    StoreLandMark(LM);
    RepaintMap();
}

// ---- Removing ------------------------------------------------------------------------------------

void TGeoMap::AfterRemoval() {
    // Once the list is empty, its room shrinks back to one block of 1000.
    if (FNumLandMarks == 0) ReserveLandMarks(1000);
    RepaintMap();
}

// Candidates are 1-based indices, listed once each by the callers in ascending order. Each one is
// offered to the veto event, and the approved ones are marked in the bit field.
int TGeoMap::RemoveMarked(const std::vector<int>& Candidates) {
    const int N = FNumLandMarks;
    TBitFld Marks(nullptr);
    if (N > Marks.GetSize()) Marks.SetSize(N);
    int Removed = 0;
    for (int k : Candidates) {
        bool Allowed = true;
        if (OnLandMarkAction) OnLandMarkAction(this, Allowed, lmaRemove, FLandMarks[static_cast<size_t>(k - 1)]);
        if (!Allowed) continue;
        Marks.SetBit(k, true);
        ++Removed;
    }
    // When every landmark goes, no compaction is needed.
    if (Removed == N) {
        FNumLandMarks = 0;
    } else if (Removed > 0) {
        // The last survivors fill the holes from the front.
        int j = 1, i = N;
        // Compaction runs from both ends: j finds the first hole and i the last survivor, and the
        // survivor moves into the hole. Example: N=5 with 2 and 4 removed moves 5 into slot 2 and
        // stops with j=4 and i=3, leaving 1, 5, 3. Survivor order is not kept.
        for (;;) {
            while (j <= N && !Marks.GetBit(j)) ++j;
            while (i >= 1 && Marks.GetBit(i)) --i;
            if (j >= i) break;
            FLandMarks[static_cast<size_t>(j - 1)] = FLandMarks[static_cast<size_t>(i - 1)];
            Marks.SetBit(i, true);
            Marks.SetBit(j, false);
        }
        FNumLandMarks = i;
    }
    AfterRemoval();
    return Removed;
}

int TGeoMap::RemoveLandMark(double Lat, double Long, int LMClass, double Radius) {
    if (FNumLandMarks == 0) return 0;
    LMClass = ClassArg(LMClass);
    std::vector<int> Candidates;
    for (int k = 1; k <= FNumLandMarks; ++k) {
        const TLandMark& LM = FLandMarks[static_cast<size_t>(k - 1)];
        // The comparison is strict, so a landmark exactly Radius degrees away stays. Radius is in
        // degrees.
        if (OfClass(LM, LMClass) && Dist2(LM, Lat, Long) < Radius * Radius) Candidates.push_back(k);
    }
    return RemoveMarked(Candidates);
}

int TGeoMap::RemoveLandMark(const TRectDouble& Area, int LMClass) {
    if (FNumLandMarks == 0) return 0;
    LMClass = ClassArg(LMClass);
    std::vector<int> Candidates;
    for (int k = 1; k <= FNumLandMarks; ++k) {
        const TLandMark& LM = FLandMarks[static_cast<size_t>(k - 1)];
        // All four bounds are strict: Top is the northern latitude and Bottom the southern one, so
        // landmarks on the edge stay.
        if (OfClass(LM, LMClass) && Area.Left < LM.Long && LM.Long < Area.Right && Area.Bottom < LM.Lat &&
            LM.Lat < Area.Top)
            Candidates.push_back(k);
    }
    return RemoveMarked(Candidates);
}

void TGeoMap::RemoveAllLandMarks(uint8_t LMClass) {
    if (FNumLandMarks == 0) return;
    std::vector<int> Candidates;
    for (int k = 1; k <= FNumLandMarks; ++k)
        if (FLandMarks[static_cast<size_t>(k - 1)].LMClass == LMClass) Candidates.push_back(k);
    RemoveMarked(Candidates);
}

void TGeoMap::RemoveAllLandMarks() {
    // This removal bypasses OnLandMarkAction; no landmark can veto it.
    FNumLandMarks = 0;
    AfterRemoval();
}

int TGeoMap::RemoveLandMark(double Lat, double Long, int LMClass) {
    if (FNumLandMarks == 0) return 0;
    // Only the single nearest landmark of the class is taken, however far away it is.
    const int k = FindLandMark(Lat, Long, LMClass);
    int Removed = 0;
    if (k > 0) {
        bool Allowed = true;
        if (OnLandMarkAction) OnLandMarkAction(this, Allowed, lmaRemove, FLandMarks[static_cast<size_t>(k - 1)]);
        if (Allowed) {
            // The last landmark moves into the freed slot. This takes constant time but changes
            // the order, and any index held outside, such as FHighLM, may then name a different
            // landmark.
            if (k < FNumLandMarks)
                FLandMarks[static_cast<size_t>(k - 1)] = FLandMarks[static_cast<size_t>(FNumLandMarks - 1)];
            --FNumLandMarks;
            Removed = 1;
        }
    }
    AfterRemoval();
    return Removed;
}

void TGeoMap::RemoveLastLandMark() {
    if (FNumLandMarks == 0) return;
    bool Allowed = true;
    if (OnLandMarkAction)
        OnLandMarkAction(this, Allowed, lmaRemove, FLandMarks[static_cast<size_t>(FNumLandMarks - 1)]);
    if (Allowed) --FNumLandMarks;
    AfterRemoval();
}

int TGeoMap::FindLandMark(double Lat, double Long, int LMClass) const {
    LMClass = ClassArg(LMClass);
    // Landmarks whose squared distance is 1e10 or more are never found. With the strict
    // comparison, an exact tie keeps the lower index, and 0 means no match.
    double Best = 1e10;
    int Found = 0;
    for (int k = 1; k <= FNumLandMarks; ++k) {
        const TLandMark& LM = FLandMarks[static_cast<size_t>(k - 1)];
        if (!OfClass(LM, LMClass)) continue;
        const double d = Dist2(LM, Lat, Long);
        if (d < Best) {
            Best = d;
            Found = k;
        }
    }
    return Found;
}

// ---- Appearance ----------------------------------------------------------------------------------

void TGeoMap::SetHighLM(int Value) {
    // An index out of range turns into 0, meaning no landmark is highlighted.
    if (Value < 0 || Value > FNumLandMarks) Value = 0;
    if (Value == FHighLM) return;
    FHighLM = Value;
    RepaintMap();
}

void TGeoMap::SetHighLightProperties(TColor ColorFg, TColor ColorBg, bool Transp) {
    FHighFg = ColorFg;
    FHighBg = ColorBg;
    FHighTransp = Transp;
    RepaintMap();
}

void TGeoMap::SetClassVisibility(uint8_t LMClass, bool Value) {
    FClassVisible[LMClass] = Value;
    RepaintMap();
}

void TGeoMap::SetRandSampleLimit(int Value) {
    // Values of 1000 or below are ignored, so this setter never lowers the limit to 1000 or less.
    if (Value <= 1000 || Value == FRandSampleLimit) return;
    FRandSampleLimit = Value;
    RepaintMap();
}

// ---- Drawing pass --------------------------------------------------------------------------------

void TGeoMap::DrawOneLandMark(TCanvas* C, int Width, int Height, const TLandMark& LM, bool Highlight) {
    int x = 0, y = 0;
    // A landmark without a pixel position is skipped, and the draw event is not raised for it.
    if (!CalcPixelCoords(LM.Lat, LM.Long, x, y)) return;
    const TPoint c = MapImageToControl(TPoint{x, y});
    bool Handled = false;
    // The handler can draw the landmark itself and set Handled. It is called before the visibility
    // test, so it also sees points outside the view.
    if (OnDrawLandmark) OnDrawLandmark(this, Handled, C, c, LM);
    // The bounds are strict, so a symbol centered on the outermost row or column is not drawn.
    if (Handled || c.x <= 0 || c.x >= Width || c.y <= 0 || c.y >= Height) return;
    if (Highlight)
        DrawLandMarkSymbolOnCanvas(C, c.x, c.y, LM.Element, FHighFg, FHighBg, LM.Size, LM.Dir, LM.Leng, FHighTransp);
    else
        DrawLandMarkSymbolOnCanvas(C, c.x, c.y, LM.Element, LM.ColorFg, LM.ColorBg, LM.Size, LM.Dir, LM.Leng,
                                   LM.Transp);
}

void TGeoMap::DrawLandMarks(TCanvas* C, int Width, int Height) {
    C->GetPen()->SetColor(0x00FF00);
    const int N = FSkipLandmarks ? 0 : FNumLandMarks;
    double p = 1;
    // Sampling only starts above FRandSampleLimit. Each visible-class landmark is then drawn with
    // probability p = limit / visible. Example: a limit of 5000 and 20000 visible gives p = 0.25,
    // or about 5000 symbols.
    if (N > FRandSampleLimit) {
        // The visible landmarks are counted inside the geographic corners of the view.
        TCoords K{};
        // Corner is indexed with the corner enumerators, so its entries follow their order from
        // gcoTopLeft to gcoTopRight.
        const TPoint Corner[4] = {{0, 0}, {0, Height}, {Width, Height}, {Width, 0}};
        for (int c = gcoTopLeft; c <= gcoTopRight; ++c) {
            const TPoint m = ControlToMapImage(Corner[c]);
            bool Valid = false;
            K[c][1] = CalcLatitude(m, Valid);
            K[c][2] = CalcLongitude(m, Valid);
        }
        int Visible = 0;
        for (int k = 0; k < N; ++k) {
            const TLandMark& LM = FLandMarks[static_cast<size_t>(k)];
            if (FClassVisible[LM.LMClass] && PositionInMap(LM.Lat, LM.Long, K)) ++Visible;
        }
        if (Visible > FRandSampleLimit) p = static_cast<double>(FRandSampleLimit) / Visible;
    }
    for (int k = 0; k < N; ++k) {
        const TLandMark& LM = FLandMarks[static_cast<size_t>(k)];
        if (FClassVisible[LM.LMClass] && BRandom(p)) DrawOneLandMark(C, Width, Height, LM, false);
    }
    if (OnDataRendered) OnDataRendered(this, C);
    // The highlighted landmark is drawn last, after OnDataRendered, so it lies on top. It is
    // exempt from sampling but still depends on class visibility.
    if (!FSkipLandmarks && FHighLM > 0 && FHighLM <= FNumLandMarks) {
        const TLandMark& LM = FLandMarks[static_cast<size_t>(FHighLM - 1)];
        if (FClassVisible[LM.LMClass]) DrawOneLandMark(C, Width, Height, LM, true);
    }
}

} // namespace qyx
