// TGeoMap: the mouse. Panning, zooming by window or by dragging, the rubber-band line and the
// rectangle query MouseBox with its nested message loop. Feedback figures are XOR-drawn on the
// control's own canvas, so drawing one twice restores the screen.
#include <algorithm>
#include <cmath>

#include <qyx/platform/Application.h>
#include <qyx/platform/Canvas.h>

#include "geomap_internal.h"

namespace qyx {

using geomap::SafeRound;

namespace {

// Both bounds are inclusive, so a point on the right or bottom edge counts as inside. For example,
// with W = 500, X = 500 passes and X = 501 or X = -1 fails.
bool Inside(int X, int Y, int W, int H) {
    return X >= 0 && X <= W && Y >= 0 && Y <= H;
}

/// Sets the canvas up for XOR feedback, runs Draw and returns to copy mode and a solid brush.
template <typename F> void XorDraw(TCanvas* C, F Draw) {
    // A white XOR pen inverts every pixel it touches, which is what lets a second identical call
    // wipe the figure out.
    C->GetPen()->SetMode(pmXor);
    C->GetPen()->SetColor(0xFFFFFF);
    C->GetPen()->SetStyle(psSolid);
    // A clear brush makes rectangles outlines only; a filled XOR rectangle would invert its whole
    // interior as well.
    C->GetBrush()->SetStyle(bsClear);
    Draw();
    // Only the pen mode and the brush style are set back; the pen colour and style stay as set
    // above.
    C->GetPen()->SetMode(pmCopy);
    C->GetBrush()->SetStyle(bsSolid);
}

} // namespace

// Callers erase a rectangle by calling this again with the same two corners, so they must remember
// the corners they drew last.
void TGeoMap::XorRect(const TPoint& A, const TPoint& B) {
    TCanvas* C = GetCanvas();
    XorDraw(C, [&] { C->Rectangle(A.x, A.y, B.x, B.y); });
}

// Like XorRect, a line is removed by drawing it again with the same endpoints.
void TGeoMap::XorLine(const TPoint& A, const TPoint& B) {
    TCanvas* C = GetCanvas();
    XorDraw(C, [&] {
        C->MoveTo(A.x, A.y);
        C->LineTo(B.x, B.y);
    });
}

// Called after each view change made by the mouse; nothing happens while no handler is assigned.
void TGeoMap::DoZoomPanEvent() {
    if (OnZoomPan) OnZoomPan(this);
}

// FLastClick is the map-image pixel of the last press, taken in MouseDown. An invalid conversion
// yields 0, which cannot be told apart from a real latitude of 0.
double TGeoMap::GetLastMClickLatitude() const {
    bool Valid = false;
    const double v = CalcLatitude(FLastClick, Valid);
    return Valid ? v : 0;
}

double TGeoMap::GetLastMClickLongitude() const {
    bool Valid = false;
    const double v = CalcLongitude(FLastClick, Valid);
    return Valid ? v : 0;
}

void TGeoMap::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // This is set before any mode handling, so the rubber-band callbacks below already receive
    // this press's map pixel.
    FLastClick = ControlToMapImage(TPoint{X, Y});
    // While MouseBox waits for its first corner, a right press cancels the query and ends its wait
    // with false. Any other button starts the rectangle at the press point.
    if (FBoxState == msFirstCorner) {
        if (Button == mbRight) {
            FBoxState = msNormal;
        } else {
            FBoxStart = FCurrent = TPoint{X, Y};
            FBoxState = msRectDraw;
        }
    }
    // FCurrent is shared with the box query. MouseBox switches FMouseAction to maNone, so the zoom
    // window and the box never track it at the same time.
    if (FMouseAction == maZoomWind && FZoomState == zsNormal && Button == mbLeft &&
        Inside(X, Y, GetWidth(), GetHeight())) {
        FZoomState = zsDrawWin;
        FZoomStart = FCurrent = TPoint{X, Y};
    }
    if (FMouseAction == maRubberBand && Button == mbLeft) {
        // A Ctrl-click while the band is active keeps it active and moves its start to this point.
        if (Shift.Contains(ssCtrl) && FRubberBand) {
            if (OnContinueRubberBand) OnContinueRubberBand(this, FLastClick);
            FBandStart = TPoint{X, Y};
        } else {
            // A plain left click toggles the band. The first click starts it with start equal to
            // end; the second click erases the last drawn line before reporting the end.
            FRubberBand = !FRubberBand;
            if (FRubberBand) {
                if (OnBeginRubberBand) OnBeginRubberBand(this, FLastClick);
                FBandStart = FBandEnd = TPoint{X, Y};
            } else {
                XorLine(FBandStart, FBandEnd);
                if (OnEndRubberBand) OnEndRubberBand(this, FLastClick);
            }
        }
    }
    // The base handler runs last, so OnMouseDown handlers see the state already updated for this
    // press.
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TGeoMap::MouseMove(TShiftState Shift, int X, int Y) {
    if (FBoxState == msRectDraw) {
        // The rectangle is kept within 1 and the control's size. std::max keeps the upper bound no
        // lower than 1 for a control of no size, because std::clamp needs lo <= hi. The clamped X
        // and Y also flow into the switch below and into the base handler.
        X = std::clamp(X, 1, std::max(1, GetWidth()));
        Y = std::clamp(Y, 1, std::max(1, GetHeight()));
        XorRect(FBoxStart, FCurrent);
        XorRect(FBoxStart, TPoint{X, Y});
        FCurrent = TPoint{X, Y};
    }
    // Drag modes read the button from each move rather than from MouseDown; the first move with
    // the left button held sets the anchor.
    const bool Left = Shift.Contains(ssLeft);
    switch (FMouseAction) {
    case maPan:
    case maPanHoriz:
    case maPanVert:
    case maZoomDrag:
        if (!Left) {
            FDragging = false;
        } else if (!FDragging) {
            // Pan positions are computed from this anchor and the saved top-left, not added up
            // move by move, so rounding does not accumulate.
            FDragStart = TPoint{X, Y};
            FDragTopLeft = FTopLeft;
            FDragging = true;
        } else if (Inside(X, Y, GetWidth(), GetHeight())) {
            if (FMouseAction == maZoomDrag) {
                // c is the map pixel at the view's centre. The view is re-centred on it after the
                // magnification changes, so the zoom happens about the centre.
                const TPoint c{SafeRound(GetWidth() / FMag / 2) + FTopLeft.x,
                               SafeRound(GetHeight() / FMag / 2) + FTopLeft.y};
                // The factor is f = 1 - 0.05 * (start.x - X) / width + (start.y - Y) / height. It
                // is measured from the drag start but applied to the current FMag on every move,
                // so it compounds. With height 400, a move 20 up gives f = 1.05 (FMag 1 becomes
                // 1.05); a further 20 up gives f = 1.1, making 1.155.
                const double f = 1 - static_cast<double>(FDragStart.x - X) / std::max(1, GetWidth()) * 0.05 +
                                 static_cast<double>(FDragStart.y - Y) / std::max(1, GetHeight());
                const double NewMag = f * FMag;
                if (NewMag > 0 && std::isfinite(NewMag)) FMag = NewMag; // a drag never turns the map over
                // With width 500 and FMag 2, the half-width is 125 map pixels, so the top-left x
                // becomes c.x - 125.
                FTopLeft = TPoint{c.x - SafeRound(GetWidth() / FMag / 2), c.y - SafeRound(GetHeight() / FMag / 2)};
            } else {
                // The map follows the pointer. Dragging 100 control pixels right at FMag 2 moves
                // the top-left 50 map pixels left. maPanVert leaves x alone and maPanHoriz leaves
                // y alone.
                if (FMouseAction != maPanVert)
                    FTopLeft.x = FDragTopLeft.x + SafeRound((FDragStart.x - X) / FMag);
                if (FMouseAction != maPanHoriz)
                    FTopLeft.y = FDragTopLeft.y + SafeRound((FDragStart.y - Y) / FMag);
                if (FConfinePan) PanMapToFillWindow();
            }
            RepaintMap();
            DoZoomPanEvent();
        }
        break;
    case maZoomWind:
        if (FZoomState == zsDrawWin) {
            // The zoom window may reach column and row 0, unlike the box query, which stops at 1.
            X = std::clamp(X, 0, std::max(0, GetWidth()));
            Y = std::clamp(Y, 0, std::max(0, GetHeight()));
            XorRect(FZoomStart, FCurrent);
            XorRect(FZoomStart, TPoint{X, Y});
            FCurrent = TPoint{X, Y};
        }
        break;
    case maRubberBand:
        if (FRubberBand) {
            // The previous line is erased before the new one is drawn, so only the band's current
            // segment stays visible.
            XorLine(FBandStart, FBandEnd);
            XorLine(FBandStart, TPoint{X, Y});
            FBandEnd = TPoint{X, Y};
        }
        break;
    default:
        break;
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TGeoMap::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Unlike in MouseDown and MouseMove, the base handler runs first here. OnMouseUp handlers
    // therefore still see, for example, FBoxState as msRectDraw.
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (FBoxState == msRectDraw) {
        if (Button == mbRight) {
            FBoxState = msNormal;
        } else {
            // FBoxEnd takes the release point as given; it is not clamped as FCurrent was.
            // MouseBox reads it once its wait ends.
            FBoxEnd = TPoint{X, Y};
            FBoxState = msFinished;
        }
        // The feedback is erased both on a finished query and on a cancelled one.
        XorRect(FBoxStart, FCurrent);
    }
    if (FMouseAction == maZoomWind && FZoomState == zsDrawWin) {
        if (Button == mbRight) {
            FZoomState = zsNormal;
            XorRect(FZoomStart, FCurrent);
        } else if (Button == mbLeft) {
            XorRect(FZoomStart, FCurrent); // also when the window is too thin to zoom to
            // The window counts only if the clamped corners differ in both x and y; otherwise it
            // has just been erased.
            if (FZoomStart.x != FCurrent.x && FZoomStart.y != FCurrent.y) {
                // Normalising the corners lets the window be dragged in any direction.
                const TPoint a{std::min(FZoomStart.x, X), std::min(FZoomStart.y, Y)};
                const TPoint b{std::max(FZoomStart.x, X), std::max(FZoomStart.y, Y)};
                const TPoint p1 = ControlToMapImage(a), p2 = ControlToMapImage(b);
                if (p1.x != p2.x && p1.y != p2.y) {
                    const double dx = static_cast<double>(p2.x) - p1.x, dy = static_cast<double>(p2.y) - p1.y;
                    // The magnification fits the window's larger side. Take a 500 x 400 control
                    // and a window of 200 x 100 map pixels: dy < dx, so FMag = 500 / 200 = 2.5.
                    // The height then shows 400 / 2.5 = 160 map pixels, and the next line sets
                    // top-left y to p1.y - 30, which centres the window.
                    FMag = dy < dx ? GetWidth() / dx : GetHeight() / dy;
                    if (!(FMag > 0)) FMag = 1; // a control of no size
                    FTopLeft = TPoint{p1.x + SafeRound((dx - GetWidth() / FMag) / 2),
                                      p1.y + SafeRound((dy - GetHeight() / FMag) / 2)};
                    RepaintMap();
                    DoZoomPanEvent();
                }
            }
            FZoomState = zsNormal;
        }
    }
    if (FMouseAction == maPan || FMouseAction == maPanHoriz || FMouseAction == maPanVert ||
        FMouseAction == maZoomDrag) {
        // The next press starts a new drag even when the pointer has not moved in between.
        if (!Shift.Contains(ssLeft)) FDragging = false;
        // Every release in these modes records a history entry, even one after a click without
        // movement.
        ZoomStateOnStack();
    }
}

// ---- Rectangle query -----------------------------------------------------------------------------

bool TGeoMap::MouseBox(int& X1, int& Y1, int& X2, int& Y2) {
    // A call made while a query is running, for example from an event handler inside the wait,
    // returns at once.
    if (FBoxState != msNormal) return false; // one query at a time
    const TMouseActMode Saved = FMouseAction;
    // maNone keeps the pan, zoom and rubber-band branches of the mouse handlers out of the way
    // during the query.
    FMouseAction = maNone;
    FBoxState = msFirstCorner;
    // The destructor restores the state and the mode on every way out of this method, including an
    // exception thrown from the wait.
    struct TRestore {
        TGeoMap& M;
        TMouseActMode Mode;
        ~TRestore() {
            M.FBoxState = msNormal;
            M.FMouseAction = Mode;
        }
    } Restore{*this, Saved};
    // The mouse handlers move FBoxState. The wait ends at msFinished, on a release other than the
    // right button, or at msNormal, on a right press or release or a call to MouseBoxAbort.
    Application()->RunUntil([this] { return FBoxState == msFinished || FBoxState == msNormal; });
    if (FBoxState != msFinished) return false;
    // The corners come back ordered. A drag from (300, 50) to (100, 200) gives X1 = 100, X2 = 300,
    // Y1 = 50, Y2 = 200 in control pixels.
    X1 = std::min(FBoxStart.x, FBoxEnd.x);
    X2 = std::max(FBoxStart.x, FBoxEnd.x);
    Y1 = std::min(FBoxStart.y, FBoxEnd.y);
    Y2 = std::max(FBoxStart.y, FBoxEnd.y);
    return true;
}

// Setting msNormal ends MouseBox's wait with false; the rectangle is erased only if one is being
// drawn.
void TGeoMap::MouseBoxAbort() {
    if (FBoxState == msRectDraw) XorRect(FBoxStart, FCurrent); // take the feedback off the screen
    FBoxState = msNormal;
}

} // namespace qyx
