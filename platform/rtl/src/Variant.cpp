// Variants and currency amounts: construction, conversion, text and equality.
#include <qyx/platform/Arith.h>
#include <qyx/platform/CodePage.h>
#include <qyx/platform/Convert.h>
#include <qyx/platform/DateTime.h>
#include <qyx/platform/Exceptions.h>
#include <qyx/platform/Variant.h>

#include <climits>
#include <cmath>

namespace qyx {

namespace {

// Exactly 2^63, one past INT64_MAX, used as the bound of 64-bit ranges.
constexpr long double Two63 = 9223372036854775808.0L;

bool IsSigned(TVarType T) {
    return T == varShortInt || T == varSmallint || T == varInteger || T == varInt64;
}
bool IsUnsigned(TVarType T) {
    return T == varByte || T == varWord || T == varLongWord || T == varUInt64;
}
bool IsNumber(TVarType T) {
    return IsSigned(T) || IsUnsigned(T) || T == varSingle || T == varDouble || T == varCurrency ||
           T == varDate;
}

} // namespace

bool TCurrency::TryFromReal(long double x, TCurrency& C) {
    // A currency holds four decimal places as a scaled integer. For example, 1.23456 scales to
    // 12345.6, which rounds to 12346.
    const long double scaled = x * 10000;
    // NaN and values whose scaled form rounds beyond the int64 range are rejected before Round.
    if (std::isnan(scaled) || scaled >= Two63 + 0.5L || scaled < -Two63 - 0.5L) return false;
    const int64_t r = Round(scaled);
    // Round saturates: a value that rounded to 2^63 does not fit.
    if (r == INT64_MAX && scaled >= Two63 - 0.5L) return false;
    C.Scaled = r;
    return true;
}

TCurrency TCurrency::FromReal(long double x) {
    TCurrency c;
    // An out-of-range or NaN value throws EConvertError naming it.
    if (!TryFromReal(x, c)) throw EConvertError("'" + FloatToStr(x) + "' is not a valid currency value");
    return c;
}

std::string CurrToStr(TCurrency C) {
    const bool neg = C.Scaled < 0;
    // The magnitude is taken in unsigned arithmetic so that INT64_MIN does not overflow on
    // negation.
    const uint64_t mag =
        neg ? uint64_t{0} - static_cast<uint64_t>(C.Scaled) : static_cast<uint64_t>(C.Scaled);
    std::string r = (neg ? "-" : "") + std::to_string(mag / 10000);
    std::string frac = std::to_string(mag % 10000);
    // The fraction is padded to four digits and its trailing zeros dropped. Scaled -12300 gives
    // "-1" and "23", and Scaled 5 gives "0" and "0005". A whole number gets no separator.
    frac.insert(0, 4 - frac.size(), '0');
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) r += DecimalSeparator + frac;
    return r;
}

std::string VarTypeName(TVarType T) {
    switch (T) {
    case varEmpty: return "Empty";
    case varNull: return "Null";
    case varSmallint: return "Smallint";
    case varInteger: return "Integer";
    case varSingle: return "Single";
    case varDouble: return "Double";
    case varCurrency: return "Currency";
    case varDate: return "Date";
    case varString: return "String";
    case varBoolean: return "Boolean";
    case varShortInt: return "ShortInt";
    case varByte: return "Byte";
    case varWord: return "Word";
    case varLongWord: return "LongWord";
    case varInt64: return "Int64";
    case varUInt64: return "UInt64";
    }
    // Any other type code gives "Unknown".
    return "Unknown";
}

TVariant TVariant::Null() {
    TVariant v;
    v.FType = varNull;
    return v;
}

TVariant TVariant::FromDate(TDateTime V) {
    // Built as a plain value, then retagged so it reports as a date.
    TVariant v(V);
    v.FType = varDate;
    return v;
}

void TVariant::ConvertError(TVarType To) const {
    throw EVariantError("Could not convert variant of type (" + VarTypeName(FType) + ") into type (" +
                        VarTypeName(To) + ")");
}

// The value as an extended real for the numeric targets (exact for every integer type).
long double TVariant::NumberOrRaise(TVarType To) const {
    // Every integer type is read from its own field; the remaining types go through the switch.
    if (IsSigned(FType)) return static_cast<long double>(FInt);
    if (IsUnsigned(FType)) return static_cast<long double>(FUInt);
    switch (FType) {
    case varEmpty: return 0;
    case varSingle: return FSingle;
    case varDouble:
    case varDate: return FDouble;
    case varCurrency: return TCurrency::FromScaled(FInt).ToReal();
    case varBoolean: return FBool ? 1 : 0;
    // Strings try integer parsing first, so large integers keep full precision, and then fall back
    // to float parsing.
    case varString: {
        int64_t i = 0;
        long double r = 0;
        if (TryStrToInt64(FString, i)) return static_cast<long double>(i);
        if (TryStrToFloat(FString, r)) return r;
        break;
    }
    default: break;
    }
    // ConvertError throws, so null, unparsable strings and unknown types never return from here.
    ConvertError(To);
}

int64_t TVariant::AsInt64() const {
    // Empty converts to 0.
    if (IsSigned(FType) || FType == varEmpty) return FType == varEmpty ? 0 : FInt;
    if (FType == varString) {
        int64_t i = 0;
        // A string that is not an integer falls through to the real path, where float text is
        // rounded.
        if (TryStrToInt64(FString, i)) return i;
    }
    // UInt64 values above INT64_MAX cannot be represented.
    if (FType == varUInt64 && FUInt > static_cast<uint64_t>(INT64_MAX)) ConvertError(varInt64);
    if (IsUnsigned(FType)) return static_cast<int64_t>(FUInt);
    // Currency is unscaled and rounded directly.
    if (FType == varCurrency) return Round(static_cast<long double>(FInt) / 10000);
    const long double r = NumberOrRaise(varInt64);
    // The upper bound is 2^63 - 0.5 because values from there round to 2^63, past INT64_MAX.
    if (std::isnan(r) || r >= Two63 - 0.5L || r < -Two63 - 0.5L) ConvertError(varInt64);
    return Round(r);
}

int TVariant::AsInteger() const {
    int64_t v = 0;
    try {
        v = AsInt64();
    } catch (const EVariantError&) {
        // Failures inside AsInt64 are rethrown naming Integer as the target.
        ConvertError(varInteger);
    }
    // 64-bit results outside the int range are rejected.
    if (v < INT_MIN || v > INT_MAX) ConvertError(varInteger);
    return static_cast<int>(v);
}

double TVariant::AsDouble() const {
    return static_cast<double>(NumberOrRaise(varDouble));
}

TCurrency TVariant::AsCurrency() const {
    if (FType == varCurrency) return TCurrency::FromScaled(FInt);
    TCurrency c;
    // Signed integers that still fit after multiplying by 10000 are scaled exactly, skipping the
    // real path. For example, 5 gives Scaled 50000.
    if (IsSigned(FType) && FInt >= INT64_MIN / 10000 && FInt <= INT64_MAX / 10000)
        return TCurrency::FromScaled(FInt * 10000);
    if (!TCurrency::TryFromReal(NumberOrRaise(varCurrency), c)) ConvertError(varCurrency);
    return c;
}

bool TVariant::AsBoolean() const {
    if (FType == varBoolean) return FBool;
    if (FType == varString) {
        // "true" and "false" match in any case. Other strings must be numbers, with non-zero
        // meaning true.
        if (SameText(FString, "true")) return true;
        if (SameText(FString, "false")) return false;
    }
    return NumberOrRaise(varBoolean) != 0;
}

TDateTime TVariant::AsDate() const {
    // Strings are parsed only as dates, so a numeric string is an error here.
    if (FType == varString) {
        TDateTime dt = 0;
        if (TryStrToDateTime(FString, dt)) return dt;
        ConvertError(varDate);
    }
    // Booleans cannot be dates, and any number is used as the date value directly.
    if (FType == varBoolean) ConvertError(varDate);
    return static_cast<TDateTime>(NumberOrRaise(varDate));
}

std::string TVariant::AsString() const {
    // Null is rejected, while Empty gives an empty string.
    if (FType == varNull) ConvertError(varString);
    return VarToStr(*this);
}

bool operator==(const TVariant& A, const TVariant& B) {
    const TVarType a = A.FType, b = B.FType;
    // Empty and Null equal only a value of the same type.
    if (a == varEmpty || a == varNull || b == varEmpty || b == varNull) return a == b;
    // Booleans and strings equal only values of the same type. Strings compare byte for byte, so
    // "1" differs from the integer 1.
    if (a == varBoolean || b == varBoolean) return a == b && A.FBool == B.FBool;
    if (a == varString || b == varString) return a == b && A.FString == B.FString;
    // Any non-number type left here compares unequal.
    if (!IsNumber(a) || !IsNumber(b)) return false;
    // Two currencies compare by scaled value, avoiding real rounding.
    if (a == varCurrency && b == varCurrency) return A.FInt == B.FInt;
    // Integers are exact as extended reals; comparing there covers every mix of number types.
    return A.NumberOrRaise(varDouble) == B.NumberOrRaise(varDouble);
}

TVarType VarType(const TVariant& V) {
    return V.VarType();
}
bool VarIsNull(const TVariant& V) {
    return V.IsNull();
}
bool VarIsEmpty(const TVariant& V) {
    return V.IsEmpty();
}

std::string VarToStr(const TVariant& V) {
    switch (V.VarType()) {
    case varEmpty:
    case varNull: return "";
    // Singles are formatted with 7 significant digits in general format.
    case varSingle: return FloatToStrF(V.AsDouble(), ffGeneral, 7, 0);
    case varDouble: return FloatToStr(V.AsDouble());
    case varCurrency: return CurrToStr(V.AsCurrency());
    case varDate: return DateTimeToStr(V.AsDate());
    case varBoolean: return V.AsBoolean() ? "True" : "False";
    case varString: return V.FString;
    case varUInt64:
    case varByte:
    case varWord:
    case varLongWord: return std::to_string(V.FUInt);
    // The signed integer types print from FInt.
    default: return std::to_string(V.FInt);
    }
}

} // namespace qyx
