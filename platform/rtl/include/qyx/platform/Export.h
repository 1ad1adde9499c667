// Export macros: one per library. Each public class and free function of a library carries its
// library's macro; everything else stays inside the library (the libraries build with hidden
// visibility). On ELF and Mach-O exporting and importing are the same attribute; on Windows the
// library being built exports (CMake defines <target>_EXPORTS while building it) and users import.
#pragma once

#if defined(_WIN32) || defined(__CYGWIN__)
#define QYX_DECL_EXPORT __declspec(dllexport)
#define QYX_DECL_IMPORT __declspec(dllimport)
#else
#define QYX_DECL_EXPORT __attribute__((visibility("default")))
#define QYX_DECL_IMPORT __attribute__((visibility("default")))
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
