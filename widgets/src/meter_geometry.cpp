// TMeter's geometry: arc span, radius and pivot from the size and the rims, the angles of values,
// the conversions between values and pixels, the scale ticks and the mouse.
#include <qyx/QYX_Meter.h>
#include <qyx/platform/Arith.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qyx {

namespace {

constexpr double DegToRad = std::numbers::pi / 180.0;

} // namespace

void TMeter::CalcMeterLayoutParams() {
    const double w = GetWidth(), h = GetHeight();
    const double top = FRimTop, bottom = FRimBottom, side = FRimSide;
    const int halfWidth = GetWidth() / 2; // W div 2: the pivot sits on a whole pixel
    const double halfW = halfWidth;
    const double freeH = h - bottom - top - 16;
    FSpan = 90;
    FR = freeH;
    FCx = halfWidth;
    FCy = RoundI(h - bottom - 8);
    switch (FMeterLayout) {
    case mlCirc120:
        FSpan = 120;
        FR = std::min(FR, (w / 2 - side - 8) * 1.1547);
        break;
    case mlCirc180:
        // A half circle standing on the bottom rim.
        FSpan = 180;
        FR = std::min(FR, halfW - side - 8);
        break;
    case mlCirc270:
    case mlCirc300:
    case mlCirc360: {
        // The arc hangs from the top rim; its lowest point lies cos(span/2 - 90) * R (the whole
        // radius for the full circle) below the pivot.
        const double depth = FMeterLayout == mlCirc270 ? 1.7071 : FMeterLayout == mlCirc300 ? 1.866 : 2.0;
        FSpan = FMeterLayout == mlCirc270 ? 270 : FMeterLayout == mlCirc300 ? 300 : 360;
        FR = std::min(halfW - side - 8, freeH / depth);
        FCy = RoundI(top + 8 + FR);
        break;
    }
    default: break;
    }
}

void TMeter::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    CalcMeterLayoutParams();
}

// Where V lies in the range: 0 at the minimum, 1 at the maximum (0.5 for an empty range, which
// only limits stored while loading can give). Ranges wider than the largest double are halved.
double TMeter::RangeFraction(double V) const {
    const double range = FMeterMaxValue - FMeterMinValue;
    if (!(range > 0)) return 0.5;
    if (std::isinf(range)) return (V / 2 - FMeterMinValue / 2) / (FMeterMaxValue / 2 - FMeterMinValue / 2);
    return (V - FMeterMinValue) / range;
}

double TMeter::ScaleAngle(double V) const {
    return 90.0 + FSpan / 2.0 - FSpan * RangeFraction(V);
}

double TMeter::CalcNeedleAngle(double Value) const {
    return 180.0 - FSpan / 2.0 + FSpan * RangeFraction(Value);
}

void TMeter::ConvertToPixelCoords(double Value, double Percent, int& X, int& Y) const {
    const double theta = (-90.0 - CalcNeedleAngle(Value)) * DegToRad;
    const double d = 0.01 * Percent * FR;
    X = RoundI(FCx + std::cos(theta) * d);
    Y = RoundI(FCy - std::sin(theta) * d);
}

bool TMeter::ConvertPixelToValue(int X, int Y, double& Value) const {
    const double dx = double(X) - FCx, dy = double(Y) - FCy;
    // Direction clockwise on screen from the positive x axis, 0 <= psi < 360.
    double psi;
    if (dx != 0) {
        psi = std::atan(dy / dx) / DegToRad;
        if (dx < 0) psi += 180;
        if (psi < 0) psi += 360;
    } else {
        psi = dy > 0 ? 90 : 270;
    }
    double g = psi - 90;
    if (g < 0) g += 360;
    const double e = 180 - FSpan / 2.0, f = 180 + FSpan / 2.0;
    if (g < e || g > f) {
        Value = 0;
        return false;
    }
    const double t = (g - e) / (f - e);
    const double range = FMeterMaxValue - FMeterMinValue;
    Value = std::isinf(range) ? FMeterMinValue * (1 - t) + FMeterMaxValue * t : FMeterMinValue + t * range;
    return true;
}

int TMeter::CalcM(int Decimals, double A, double B) const {
    if (Decimals != -2) return Decimals;
    const double d = std::abs(A - B);
    if (std::isnan(d) || d >= 1000000 || d <= 0.0001) return -1;
    if (d >= 100) return 0;
    return 2 - RoundI(std::log(d) / 2.5);
}

TMeterScale CalcMeterScale(double Min, double Max, int NrTicks) {
    TMeterScale r;
    r.First = Min;
    if (Max == Min || !std::isfinite(Min) || !std::isfinite(Max)) return r;
    const double s = Min < Max ? 1 : -1;
    const double n = std::max(NrTicks, 1);
    double range = std::abs(Max - Min);
    double L = std::isinf(range) ? std::log10(std::abs(Max / 2 - Min / 2)) + std::log10(2 / n)
                                 : std::log10(range / n);
    double F = L - std::trunc(L);
    if (std::abs(F) < 1e-10 || std::abs(F) > 0.9999999999) {
        F = 0;
        L = std::nearbyint(L);
    }
    if (L < 0 && F != 0) L -= 1;
    if (F < 0) F += 1;
    // The step is mantissa * 10^exponent, the mantissa chosen by the fraction of the logarithm.
    const double log2 = std::log10(2.0) + 1e-10, log5 = std::log10(5.0) + 1e-10;
    double mantissa = 1;
    r.MinorIntervals = 5;
    if (F >= log5) {
        mantissa = 5;
    } else if (F >= log2) {
        mantissa = 2;
        r.MinorIntervals = 4;
    }
    const double step = s * mantissa * std::pow(10.0, std::trunc(L));
    if (!std::isfinite(step) || step == 0) {
        r.MinorIntervals = 1;
        return r;
    }
    r.Step = step;
    // The first multiple of the step that is not below the minimum (within a thousandth of a step).
    const double q = std::trunc(Min / step);
    double first = (q - 1) * step;
    if (!std::isfinite(first)) first = q * step; // one step below would leave the doubles
    for (int guard = 0; guard < 8 && s * (Min - first) > 0.001 * std::abs(step); ++guard) first += step;
    r.First = first;
    return r;
}

void TMeter::MouseMoveInMeter(bool WithinRange, TShiftState Shift, double MeterValue) {
    if (OnMouseMoveInMeter) OnMouseMoveInMeter(this, WithinRange, Shift, MeterValue);
}

void TMeter::WMMouseMoveInMeter(TWMMouse& Message) {
    TGraphicControl::WMMouseMove(Message);
    double value = 0;
    const bool within = ConvertPixelToValue(Message.XPos, Message.YPos, value);
    MouseMoveInMeter(within, KeysToShiftState(Message.Keys), within ? value : 0.0);
}

void TMeter::WMMouseMove(TWMMouse& Message) {
    WMMouseMoveInMeter(Message);
}

} // namespace qyx
