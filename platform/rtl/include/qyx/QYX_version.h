// The version of the Qyx libraries these headers belong to. The build reads its version from here.
#pragma once

#define QYX_VERSION_MAJOR 0
#define QYX_VERSION_MINOR 2
#define QYX_VERSION_PATCH 0
/// The version as one number, major * 10000 + minor * 100 + patch, for comparisons in #if.
#define QYX_VERSION (QYX_VERSION_MAJOR * 10000 + QYX_VERSION_MINOR * 100 + QYX_VERSION_PATCH)
#define QYX_VERSION_STRING "0.2.0"
