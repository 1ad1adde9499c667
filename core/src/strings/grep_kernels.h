// The processor paths of TGrep's literal search. Searches take the fastest path the processor offers;
// tests switch paths to compare each with the reference on the same machine.
#pragma once

// Exported although the header is not installed: the tests call it.
#include <qyx/platform/Export.h>

namespace qyx::grep_kernels {

enum TLiteralPath { lpPlain, lpAvx2, lpAvx512 };

/// The fastest path this processor offers.
QYX_CORE_API TLiteralPath BestLiteralPath();
/// Makes literal searches take Path; false, and nothing changed, when the processor lacks it. Not
/// for use while other threads search.
QYX_CORE_API bool UseLiteralPath(TLiteralPath Path);

} // namespace qyx::grep_kernels
