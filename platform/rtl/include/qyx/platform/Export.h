/// @file
/// Export macros, one per library: QYX_RTL_API, QYX_GFX_API, QYX_UI_API, QYX_QT_API, QYX_CORE_API,
/// QYX_NUMERICS_API, QYX_WIDGETS_API, QYX_CARTO_API and QYX_MOLECULE_API. The libraries build with
/// hidden visibility: only a class, function or variable that carries its library's macro is
/// visible outside the library, everything else stays private to it (fewer symbols to resolve at
/// load, no clashes with the program's own names). Declarations in the public headers carry them:
///
/// @code
/// class QYX_WIDGETS_API TMeter : public TGraphicControl { ... };
/// QYX_CORE_API std::string XMLEscape(std::string_view S);
/// extern QYX_RTL_API char DecimalSeparator;
/// @endcode
///
/// A class with the macro exports all its out-of-line members, its static data, its virtual table
/// and its type information; its inline members stay inline in each user. On ELF and Mach-O
/// exporting and importing are the same attribute; on Windows the library being built exports
/// (CMake defines qyxcore_EXPORTS and the like while building a library) and its users import.
#pragma once

#if defined(_WIN32) || defined(__CYGWIN__)
#define QYX_DECL_EXPORT __declspec(dllexport)
#define QYX_DECL_IMPORT __declspec(dllimport)
#else
#define QYX_DECL_EXPORT __attribute__((visibility("default")))
#define QYX_DECL_IMPORT __attribute__((visibility("default")))
#endif

// A type with only inline members that must still be one type across libraries (an exception class
// caught in another library than the one raising it): its type information is visible. On Windows,
// types match by name, so nothing is needed there.
#if defined(_WIN32) || defined(__CYGWIN__)
#define QYX_TYPE_VISIBLE
#else
#define QYX_TYPE_VISIBLE __attribute__((visibility("default")))
#endif

#ifdef qyxrtl_EXPORTS
#define QYX_RTL_API QYX_DECL_EXPORT
#else
#define QYX_RTL_API QYX_DECL_IMPORT
#endif

#ifdef qyxgfx_EXPORTS
#define QYX_GFX_API QYX_DECL_EXPORT
#else
#define QYX_GFX_API QYX_DECL_IMPORT
#endif

#ifdef qyxui_EXPORTS
#define QYX_UI_API QYX_DECL_EXPORT
#else
#define QYX_UI_API QYX_DECL_IMPORT
#endif

#ifdef qyxqt_EXPORTS
#define QYX_QT_API QYX_DECL_EXPORT
#else
#define QYX_QT_API QYX_DECL_IMPORT
#endif

#ifdef qyxcore_EXPORTS
#define QYX_CORE_API QYX_DECL_EXPORT
#else
#define QYX_CORE_API QYX_DECL_IMPORT
#endif

#ifdef qyxnumerics_EXPORTS
#define QYX_NUMERICS_API QYX_DECL_EXPORT
#else
#define QYX_NUMERICS_API QYX_DECL_IMPORT
#endif

#ifdef qyxwidgets_EXPORTS
#define QYX_WIDGETS_API QYX_DECL_EXPORT
#else
#define QYX_WIDGETS_API QYX_DECL_IMPORT
#endif

#ifdef qyxcarto_EXPORTS
#define QYX_CARTO_API QYX_DECL_EXPORT
#else
#define QYX_CARTO_API QYX_DECL_IMPORT
#endif

#ifdef qyxmolecule_EXPORTS
#define QYX_MOLECULE_API QYX_DECL_EXPORT
#else
#define QYX_MOLECULE_API QYX_DECL_IMPORT
#endif
