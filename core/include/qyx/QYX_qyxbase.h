// QYX_qyxbase: the vocabulary every library of the system shares. Include this header to have all of
// it; the libraries' own headers include only the parts they need:
//
//   QYX_qyxerrors.h  errors and the four message forms
//   QYX_qyxenums.h   shared enumerations and their XML name tables, event and array types,
//                    TRectDouble, global variables
//   QYX_qyxlang.h    language tables and HTML entity names
//   QYX_qyxdraw.h    drawing primitives: frames, rectangles, marks, bitmap printing, cross-hair
//                    settings
//   QYX_qyxlabels.h  date/time label settings (TDTLabel) and text labels (TCustomTextLabel)
#pragma once

#include <qyx/QYX_qyxdraw.h>
#include <qyx/QYX_qyxenums.h>
#include <qyx/QYX_qyxerrors.h>
#include <qyx/QYX_qyxlabels.h>
#include <qyx/QYX_qyxlang.h>
