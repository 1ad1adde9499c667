// The menu pictures of the numeric table editor, carried as bitmap resources of the library: CHECKMRK
// (a blue check mark on white) and CROSS (a red diagonal cross on white), 16 x 16 in 16 colours.
#include <qyx/platform/Bitmap.h>
#include <qyx/platform/Resources.h>

#include "ntabed_internal.h"

namespace qyx {

namespace {

// Registered by name during static initialisation, so LoadPicture can find it as "CHECKMRK". Each
// string is one pixel row, and '.' and '#' take the colours paired with them in the list.
// OpenDataMenu shows this picture while editing is off.
const TResourceRegistrar RegCheckMark("CHECKMRK", rkBitmap,
                                      PictureToBitmap({"................",
                                                       "................",
                                                       "..............#.",
                                                       ".............##.",
                                                       "............###.",
                                                       "...........###..",
                                                       "..........###...",
                                                       ".##......###....",
                                                       ".###....###.....",
                                                       "..###..###......",
                                                       "...######.......",
                                                       "....####........",
                                                       ".....##.........",
                                                       "................",
                                                       "................",
                                                       "................"},
                                                      {{'.', 0xFFFFFF}, {'#', 0xFF0000}}, 4));

// Built the same way as the check mark and registered as "CROSS". OpenDataMenu shows it on the
// editing item while editing is on.
const TResourceRegistrar RegCross("CROSS", rkBitmap,
                                  PictureToBitmap({"................",
                                                   ".##..........##.",
                                                   ".###........###.",
                                                   "..###......###..",
                                                   "...###....###...",
                                                   "....###..###....",
                                                   ".....######.....",
                                                   "......####......",
                                                   "......####......",
                                                   ".....######.....",
                                                   "....###..###....",
                                                   "...###....###...",
                                                   "..###......###..",
                                                   ".###........###.",
                                                   ".##..........##.",
                                                   "................"},
                                                  {{'.', 0xFFFFFF}, {'#', 0x0000FF}}, 4));

} // namespace

namespace ntabed {

// Looks the resource up by name and bitmap kind. When it is missing, Dest is left untouched and
// false is returned. Otherwise Dest loads the registered bytes. Dest must not be null.
bool LoadPicture(const std::string& Name, TBitmap* Dest) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!FindResource(Name, rkBitmap, data, size)) return false;
    Dest->LoadFromMemory(data, size);
    return true;
}

} // namespace ntabed

} // namespace qyx
