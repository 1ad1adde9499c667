// What the gallery window's tests share.
#pragma once

#include <qyx/platform/Timers.h>

#include <cstdint>

namespace qyxgallery {

/// A clock that stands still: no timer of the layer comes due (a manual clock would be moved on to
/// the next timer whenever the loop waits), so that pages keep showing what they showed.
class TFrozenClock : public qyx::TClock {
public:
    uint64_t Now() const override { return 50000000; }
};

} // namespace qyxgallery
