// The growth rule shared by the entity lists, the order list and the command
// buffer: the length grows in blocks of 1000 (1000 at the first element, 2000
// at the 1001st ...), so appending reallocates once every thousand elements,
// and the count, not the length, says how many elements are valid.
#pragma once

#include <cstdint>
#include <vector>

namespace jwwgaibu {

// Counts one more element and returns the slot it occupies; new slots are
// value-initialised, so the elements beyond the count stay zero.
template <typename T>
T& AppendSlot(std::vector<T>& list, int32_t& count)
{
    ++count;
    if (count % 1000 == 1)
        list.resize(static_cast<size_t>(count) + 999);
    return list[static_cast<size_t>(count) - 1];
}

} // namespace jwwgaibu
