// Shared inside the numeric table editor's sources: texts of attributes and the clicked cell that all
// editors share.
#pragma once

#include <cstdint>
#include <string>

#include <qyx/QYX_ntabed.h>

namespace qyx::ntabed {

/// An attribute byte as text (strff(attribute, 1, 0)).
std::string AttribText(uint8_t Attrib);

/// The grid cell and client position of the last press on any editor (one menu or overlay editor is
/// active at a time).
struct TClicked {
    TGridCoord Cell{-1, -1};
    TPoint Pos{0, 0};
};
TClicked& Clicked();

/// Loads the bitmap resource Name into Dest; false when it is missing.
bool LoadPicture(const std::string& Name, TBitmap* Dest);

} // namespace qyx::ntabed
