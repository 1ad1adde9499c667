// TNumLab: the number's text for each display type, with the decimal separator normalised and the
// optional plus sign.
#include <qyx/QYX_NumLab.h>

#include <cmath>
#include <cstdint>
#include <string>

#include <qyx/platform/Arith.h>
#include <qyx/platform/Convert.h>
#include <qyx/platform/DateTime.h>

namespace qyx {

namespace {

constexpr char DegreeSign = '\xB0'; // code page 1252

// "NAN", "INF" or "-INF", as the platform's number formatting writes them.
std::string NonFinite(double V) {
    return std::isnan(V) ? "NAN" : V > 0 ? "INF" : "-INF";
}

// The rounded value in base 2, 8 or 16 (upper-case digits) with at least Digits digits; negative
// values as "-" and the magnitude. Values beyond the 64-bit range saturate.
std::string InBase(double V, unsigned Base, int Digits) {
    const int64_t r = Round(V);
    uint64_t m = r < 0 ? uint64_t(0) - uint64_t(r) : uint64_t(r);
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[m % Base]);
        m /= Base;
    } while (m != 0);
    if (int(digits.size()) < Digits) digits.insert(0, Digits - digits.size(), '0');
    return r < 0 ? "-" + digits : digits;
}

// Non-negative N with at least Width digits.
std::string Padded(int64_t N, int Width) {
    std::string s = std::to_string(N);
    if (int(s.size()) < Width) s.insert(0, Width - s.size(), '0');
    return s;
}

// Degrees with minutes (Parts 1) or minutes and seconds (Parts 2); the last part carries Decimals
// decimals. The value is rounded once in units of the last decimal, so carries reach the degrees
// ("0°59.996'" with two decimals becomes "1°00.00'").
std::string DegreeText(double V, int Parts, int Decimals) {
    constexpr long double Limit = 9e18; // units that still fit an int64_t
    const long double perDegree = Parts == 1 ? 60.0L : 3600.0L;
    long double scale = std::pow(10.0L, Decimals);
    while (Decimals > 0 && std::fabs(V) * perDegree * scale >= Limit) {
        --Decimals;
        scale /= 10;
    }
    if (std::fabs(V) * perDegree * scale >= Limit) return Format("%.0f", {V}) + DegreeSign;
    const int64_t units = Round(std::fabs(V) * perDegree * scale);
    const int64_t unitsPerDegree = static_cast<int64_t>(perDegree * scale);
    const int64_t unitsPerMinute = unitsPerDegree / 60;
    const int64_t lastUnit = static_cast<int64_t>(scale);
    std::string s = (V < 0 && units != 0) ? "-" : "";
    s += std::to_string(units / unitsPerDegree) + DegreeSign;
    int64_t rest = units % unitsPerDegree;
    if (Parts == 2) {
        s += Padded(rest / unitsPerMinute, 2) + "'";
        rest %= unitsPerMinute;
    }
    s += Padded(rest / lastUnit, 2);
    if (Decimals > 0) s += "." + Padded(rest % lastUnit, Decimals);
    return s + (Parts == 1 ? "'" : "\"");
}

} // namespace

std::string TNumLab::ValueText() const {
    const double v = FValue;
    const int p = FPrecision;
    std::string t;
    switch (FDisplayType) {
    case dtFloat: t = Format("%*.*g", {1, p, v}); break;
    case dtFixP: t = Format("%*.*f", {1, p, v}); break;
    case dtExp: t = Format("%*.*e", {1, p, v}); break;
    case dtState: t = FStateText; break;
    case dtDateTime:
        if (!std::isfinite(v)) {
            t = NonFinite(v);
            break;
        }
        try {
            t = FormatDateTime(FDTFormat, v);
        } catch (const Exception&) {
            // A value outside the calendar has no date to show.
            t = FOverflowIndicator;
        }
        break;
    default:
        if (!std::isfinite(v)) {
            t = NonFinite(v);
            break;
        }
        switch (FDisplayType) {
        case dtHex: t = InBase(v, 16, p); break;
        case dtBin: t = InBase(v, 2, p); break;
        case dtOct: t = InBase(v, 8, p); break;
        case dtZeroInt: t = Format("%*.*d", {1, p, static_cast<long long>(Round(v))}); break;
        case dtDeg: t = Format("%.*f", {p, v}) + DegreeSign; break;
        case dtDegMin: t = DegreeText(v, 1, p); break;
        case dtDegMinSec: t = DegreeText(v, 2, p); break;
        default: t = Format("%*.*d", {1, 0, static_cast<long long>(Round(v))}); break; // dtInt
        }
    }
    // The separator shown does not depend on the process setting; the plus sign is put in front.
    if (FDisplayType != dtHex && FDisplayType != dtDateTime && FDisplayType != dtState &&
        FDisplayType != dtBin) {
        for (char& c : t)
            if (c == (FComma ? '.' : ',')) c = FComma ? ',' : '.';
        if (FForcePlusSign && v > 0) t.insert(t.begin(), '+');
    }
    return t;
}

} // namespace qyx
