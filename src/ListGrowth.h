// The growth rule shared by the entity lists, the order list and the command
// buffer: the length grows in blocks of 1000 (1000 at the first element, 2000
// at the 1001st ...), so appending reallocates once every thousand elements,
// and the count, not the length, says how many elements are valid.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace jwwgaibu {

// The count as a length of list: the counts are public fields, and whatever
// a caller stored in one, nothing may read or write outside the list.
template <typename T>
size_t ValidCount(const std::vector<T>& list, int32_t count)
{
    return std::min(static_cast<size_t>(std::max(count, 0)), list.size());
}

// Clamps count into 0..the length of list in place and returns it.
template <typename T>
int32_t& ClampCount(const std::vector<T>& list, int32_t& count)
{
    count = static_cast<int32_t>(std::min<size_t>(ValidCount(list, count), std::numeric_limits<int32_t>::max() - 1));
    return count;
}

// One more, stopping at the largest value rather than overflowing.
inline void CountUp(int32_t& n)
{
    if (n < std::numeric_limits<int32_t>::max())
        ++n;
}

// Counts one more element and returns the slot it occupies; new slots are
// value-initialised, so the elements beyond the count stay zero. A count
// outside its list is clamped first.
template <typename T>
T& AppendSlot(std::vector<T>& list, int32_t& count)
{
    ++ClampCount(list, count);
    if (count % 1000 == 1 || static_cast<size_t>(count) > list.size())
        list.resize(static_cast<size_t>(count) + 999);
    return list[static_cast<size_t>(count) - 1];
}

} // namespace jwwgaibu
