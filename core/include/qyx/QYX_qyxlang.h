// QYX_qyxlang: the language tables (month, weekday and number names, language names, ISO 639 codes)
// and the HTML entity names of the Latin-1 characters. Part of QYX_qyxbase.
#pragma once

#include <string>

#include <qyx/QYX_qyxenums.h>
#include <qyx/platform/Export.h>
#include <qyx/platform/FixedArray.h>

namespace qyx {

// ================================================================================================
// Language tables
// ================================================================================================

// Code page 1252 texts indexed by language; the lgUnknown row holds neutral placeholders
// ("M01".."M12", "D01".."D07", "N00".."N12", "???", "??"). Entries are stored exactly as given,
// including the trailing blank of the French February and the Spanish May "mai".

/// Month names, months 1..12: short (at most 4 characters) and long (at most 10).
extern QYX_CORE_API const TFixedArray2D<std::string, lgUnknown, lgSpanish, 1, 12> MonthShort;
extern QYX_CORE_API const TFixedArray2D<std::string, lgUnknown, lgSpanish, 1, 12> MonthLong;
/// Weekday names, days 1..7 with Monday first: short (at most 3 characters) and long (at most 10).
extern QYX_CORE_API const TFixedArray2D<std::string, lgUnknown, lgSpanish, 1, 7> WeekDayShort;
extern QYX_CORE_API const TFixedArray2D<std::string, lgUnknown, lgSpanish, 1, 7> WeekDayLong;
/// Number words 0..12 (at most 6 characters).
extern QYX_CORE_API const TFixedArray2D<std::string, lgUnknown, lgSpanish, 0, 12> NumWords;
/// LanguageID[written in][named]: language names (at most 15 characters); "???" for lgUnknown.
extern QYX_CORE_API const TFixedArray2D<std::string, lgUnknown, lgSpanish, lgUnknown, lgSpanish> LanguageID;
/// ISO 639 codes: "??", "en", "de", "fr", "es" and "???", "eng", "ger", "fre", "spa".
extern QYX_CORE_API const TFixedArray<std::string, lgUnknown, lgSpanish> ISO639_2Char;
extern QYX_CORE_API const TFixedArray<std::string, lgUnknown, lgSpanish> ISO639_3Char;

// ================================================================================================
// HTML entities
// ================================================================================================

/// The HTML 4 character entity reference of each Latin-1 character 160 ... 255, ampersand and
/// semicolon included: HTMLLat1Entities[160] is "&nbsp;", HTMLLat1Entities[255] is "&yuml;".
extern QYX_CORE_API const TFixedArray<const char*, 160, 255> HTMLLat1Entities;

} // namespace qyx
