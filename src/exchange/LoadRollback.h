// What a load may change, taken before it, so that a failed load can put
// the object back (JwwData.cpp, beside the other walks over the lists).
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "JwwEntities.h"

namespace jwwgaibu {

// The entity lists only grow while loading: their lengths and counts are
// enough to cut them back, and the rest of the object is small enough to
// copy.
class TLoadRollback {
public:
    // Throws (out of memory) with the object unchanged.
    explicit TLoadRollback(TJGdata& d);

    // Puts the object back as it was when taken.
    void Undo();

private:
    TJGdata& d_;
    std::array<size_t, kJwwEntityListCount> lengths_{};
    std::array<size_t, kJwwEntityListCount> counts_{};
    std::optional<TJGdata> rest_;
};

} // namespace jwwgaibu
