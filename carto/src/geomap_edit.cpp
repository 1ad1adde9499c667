// Editing of the calibration: adding and removing graticule and calibration points, restoring the
// point removed last, clearing, and the refits that follow each change.
#include <algorithm>
#include <limits>

#include <qyx/QYX_matrix.h>

#include "geomap_internal.h"

namespace qyx {

namespace {

/// Number (1-based) of the first graticule line with that kind and exactly that value, or 0.
int FindGratLine(const TCalibData& D, TGratLineKind Kind, double Value) {
    // Edits the calibration data in FCalData and keeps the fitted models in step, refitting and
    // repainting after each change. Graticule points (parabolic model) are grouped into lines
    // found by kind and exact value; the other models use one flat list of calibration points. The
    // add methods and the kind-specific remove raise an error under the wrong model. Removals move
    // the last element into the freed slot, so order is not kept. RemoveCalibPoint(X, Y) remembers
    // what it took, so RestoreLastDeletedCalPoint can add it back once.
    const int n = std::clamp(D.NumGratLines, 0, MaxGratLines);
    for (int i = 1; i <= n; ++i)
        if (D.GratLines[i].Kind == Kind && D.GratLines[i].Value == Value) return i;
    return 0;
}

/// Removes point k of line L (the line's last point takes its place) and, when the line is left
/// empty, the line itself (the last line takes its place).
void RemoveGratPoint(TCalibData& D, int L, int k) {
    TGratLine& G = D.GratLines[L];
    // Swap-with-last: removing A from A, B, C leaves C, B.
    G.Points[k] = G.Points[G.NumPoints];
    --G.NumPoints;
    if (G.NumPoints <= 0) {
        // Only the last line moves into the emptied slot; the lines between keep their numbers.
        G = D.GratLines[D.NumGratLines];
        --D.NumGratLines;
    }
}

} // namespace

// Refits every model, not only the active one, so switching FCalibModel later finds current
// coefficients. The extents are computed with the model active now.
void TGeoMap::RefitAll() {
    RecalcGratMat();
    CalcBiquadraticCalibration();
    CalcConicCalibration();
    CalcMillerCylCalibration();
    CalcExtentsAndResolution();
}

// Refits only the active model; extents are not updated here.
void TGeoMap::RefitCurrentModel() {
    switch (FCalibModel) {
    case cmParabolicIp: RecalcGratMat(); break;
    case cmBiquadraticPn: CalcBiquadraticCalibration(); break;
    case cmConicConformal: CalcConicCalibration(); break;
    case cmMillerCylindrical: CalcMillerCylCalibration(); break;
    }
}

void TGeoMap::RecalcCalibration() {
    RefitAll();
    RepaintMap();
}

bool TGeoMap::AddCalibPoint(TGratLineKind Kind, double Value, int X, int Y) {
    if (FCalibModel != cmParabolicIp)
        RaiseComponentError<EQYXGeoMapError>(this,
                                             "current calibration model does not support this version of "
                                             "AddCalibPoint");
    int L = FindGratLine(FCalData, Kind, Value);
    // A new line opens only while the table has room. When it is full, an unknown line leaves L at
    // 0 and nothing is stored, though the refit and repaint still run.
    if (L == 0 && FCalData.NumGratLines < MaxGratLines) {
        L = ++FCalData.NumGratLines;
        FCalData.GratLines[L] = TGratLine{};
        FCalData.GratLines[L].Kind = Kind;
        FCalData.GratLines[L].Value = Value;
    }
    bool Stored = false;
    if (L > 0 && FCalData.GratLines[L].NumPoints < MaxGratLinePoints) {
        TGratLine& G = FCalData.GratLines[L];
        G.Points[++G.NumPoints] = TPoint{X, Y};
        Stored = true;
    }
    RefitAll();
    RepaintMap();
    return Stored;
}

bool TGeoMap::AddCalibPoint(double Lat, double Long, int X, int Y) {
    if (FCalibModel == cmParabolicIp)
        RaiseComponentError<EQYXGeoMapError>(this,
                                             "current calibration model does not support this version of "
                                             "AddCalibPoint");
    bool Stored = false;
    if (FCalData.NumCalPoints < MaxCalPoints) {
        // max with 0 keeps a negative count from placing the first point below slot 1.
        FCalData.NumCalPoints = std::max(FCalData.NumCalPoints, 0) + 1;
        FCalData.CalPoints[FCalData.NumCalPoints] = TCalPoint{Lat, Long, X, Y};
        // Unlike the other edit paths, only the active model is refitted here.
        RefitCurrentModel();
        CalcExtentsAndResolution();
        Stored = true;
    }
    RepaintMap();
    return Stored;
}

bool TGeoMap::RemoveCalibPoint(TGratLineKind Kind, double Value, int X, int Y) {
    if (FCalibModel != cmParabolicIp)
        RaiseComponentError<EQYXGeoMapError>(this,
                                             "current calibration model does not support this version of "
                                             "RemoveCalibPoint");
    bool Removed = false;
    if (const int L = FindGratLine(FCalData, Kind, Value); L > 0) {
        const TGratLine& G = FCalData.GratLines[L];
        for (int k = 1; k <= G.NumPoints && !Removed; ++k) {
            // Only the first matching point is removed; duplicates stay.
            if (G.Points[k] == TPoint{X, Y}) {
                RemoveGratPoint(FCalData, L, k);
                Removed = true;
            }
        }
    }
    RefitAll();
    RepaintMap();
    return Removed;
}

bool TGeoMap::RemoveCalibPoint(int X, int Y) {
    double Best = std::numeric_limits<double>::max();
    int BestLine = 0, BestPoint = 0;
    // Keeps the strictly nearest point; on a tie, the one found first wins.
    auto Offer = [&](int L, int k, int px, int py) {
        const double dx = static_cast<double>(px) - X, dy = static_cast<double>(py) - Y;
        if (dx * dx + dy * dy < Best) {
            Best = dx * dx + dy * dy;
            BestLine = L;
            BestPoint = k;
        }
    };
    if (FCalibModel == cmParabolicIp) {
        for (int L = 1; L <= FCalData.NumGratLines; ++L)
            for (int k = 1; k <= FCalData.GratLines[L].NumPoints; ++k)
                Offer(L, k, FCalData.GratLines[L].Points[k].x, FCalData.GratLines[L].Points[k].y);
    } else {
        for (int k = 1; k <= FCalData.NumCalPoints; ++k)
            Offer(0, k, FCalData.CalPoints[k].X, FCalData.CalPoints[k].Y);
    }
    // There were no points to choose from.
    if (BestPoint == 0) return false;
    if (FCalibModel == cmParabolicIp) {
        const TGratLine& G = FCalData.GratLines[BestLine];
        // Saved before removal, because RemoveGratPoint overwrites the slot.
        FLastDelGratKind = G.Kind;
        FLastDelGratValue = G.Value;
        FLastDelGratPoint = G.Points[BestPoint];
        FGratPointRestorable = true;
        RemoveGratPoint(FCalData, BestLine, BestPoint);
    } else {
        FLastDelCalPoint = FCalData.CalPoints[BestPoint];
        FCalPointRestorable = true;
        // Swap-with-last, as in RemoveGratPoint.
        FCalData.CalPoints[BestPoint] = FCalData.CalPoints[FCalData.NumCalPoints];
        --FCalData.NumCalPoints;
    }
    RefitAll();
    RepaintMap();
    return true;
}

bool TGeoMap::RestoreLastDeletedCalPoint() {
    if (FCalibModel == cmParabolicIp) {
        // The flag is cleared before re-adding, so a second call does nothing until another point
        // is removed.
        if (!FGratPointRestorable) return false;
        FGratPointRestorable = false;
        // Which kind is restored depends on the model active now. AddCalibPoint may still refuse
        // the point when the line table or the line is full.
        return AddCalibPoint(FLastDelGratKind, FLastDelGratValue, FLastDelGratPoint.x, FLastDelGratPoint.y);
    }
    if (!FCalPointRestorable) return false;
    FCalPointRestorable = false;
    return AddCalibPoint(FLastDelCalPoint.Lat, FLastDelCalPoint.Long, FLastDelCalPoint.X, FLastDelCalPoint.Y);
}

void TGeoMap::ClearCalibData() {
    FCalData.NumGratLines = 0;
    // Every line's point count is zeroed, not only the lines in use.
    for (TGratLine& G : FCalData.GratLines) G.NumPoints = 0;
    for (int c = gcoTopLeft; c <= gcoTopRight; ++c) FCalData.Corners[c][1] = FCalData.Corners[c][2] = 0.0;
    // The same empty state that RecalcGratMat leaves when too few lines are fitted.
    FGratMat->Resize(5, 1);
    FGratMat->Fill(0.0);
    for (TCalPoint& P : FCalData.CalPoints) P = TCalPoint{};
    FCalData.NumCalPoints = 0;
    for (int k = 1; k <= 6; ++k) FCX[k] = FCY[k] = FCLat[k] = FCLong[k] = 0.0;
    RepaintMap();
}

} // namespace qyx
