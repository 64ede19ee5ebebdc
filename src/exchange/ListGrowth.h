// The growth rule shared by the entity lists, the order list and the command
// buffer: the length grows in blocks of 1000 (1000 at the first element, 2000
// at the 1001st ...), so appending reallocates once every thousand elements,
// and the count, not the length, says how many elements are valid. Every
// entity is appended through TJGdata::AppendEntity, defined here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "JwwGaibu.h"

namespace jwwgaibu {

// The count as a length of list (a vector, or the command buffer): the
// counts are public fields, and whatever a caller stored in one, nothing may
// read or write outside the list.
template <typename List>
size_t ValidCount(const List& list, int32_t count)
{
    return std::min(static_cast<size_t>(std::max(count, 0)), list.size());
}

// Clamps count into 0..the length of list in place and returns it.
template <typename List>
int32_t& ClampCount(const List& list, int32_t& count)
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

// The length of a list of length elements once it holds count: count + 999
// at every thousand-and-first element, or whenever the count outruns the
// length; else as it was.
constexpr size_t GrownLength(size_t count, size_t length)
{
    return count % 1000 == 1 || count > length ? count + 999 : length;
}

// The storage of a growing text once it must hold needed units (at most
// limit): doubling, so that appending stays linear, from 4096 units on, and
// never more than limit, the most its bounds can address.
constexpr size_t GrownCapacity(size_t needed, size_t capacity, size_t limit)
{
    const size_t doubled = capacity > limit / 2 ? limit : capacity * 2;
    return std::max({needed, doubled, std::min(size_t{4096}, limit)});
}

// Counts one more element and returns the slot it occupies; new slots are
// value-initialised, so the elements beyond the count stay zero. A count
// outside its list is clamped first.
template <typename T>
T& AppendSlot(std::vector<T>& list, int32_t& count)
{
    const auto n = static_cast<size_t>(++ClampCount(list, count));
    const size_t length = GrownLength(n, list.size());
    if (length != list.size())
        list.resize(length);
    return list[n - 1];
}

// Grows a list the way AppendSlot would, before any count moves, so that a
// failed allocation leaves every count matching its list.
template <typename T>
void MakeRoom(std::vector<T>& list, int32_t count)
{
    const auto room = static_cast<size_t>(count) + 1000;
    if (count % 1000 == 0 && list.size() < room)
        list.resize(room);
}

} // namespace jwwgaibu

template <typename T>
T& TJGdata::AppendEntity(int32_t kind, std::vector<T>& list, int32_t& count)
{
    jwwgaibu::MakeRoom(EntNo, jwwgaibu::ClampCount(EntNo, EntN));
    jwwgaibu::MakeRoom(list, jwwgaibu::ClampCount(list, count));
    AddEntNo(kind, count);
    return jwwgaibu::AppendSlot(list, count);
}

template <typename T>
T& TJGdata::AppendStamped(int32_t kind, std::vector<T>& list, int32_t& count, T rec)
{
    MakeEntAttr(rec.att);
    return AppendEntity(kind, list, count) = std::move(rec);
}
