// The command buffer's storage: one text for every line and the end of each.
#include "JwwGaibu.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

// Keeps the lines end to end in one array, with ends_[i] the offset just past line i, so line i
// starts where the line before it ends, or at 0. The length_ may run past ends_.size(); such lines
// are empty and have no bound yet. A line is written by calling Open for room, filling it, then
// calling Close with the pointer past the last unit. Assign instead replaces a single line and
// shifts those after it.
TJwwCommandBuffer::TJwwCommandBuffer(const TJwwCommandBuffer& other)
    : used_(other.used_), capacity_(other.used_), ends_(other.ends_), length_(other.length_)
{
    if (used_ > 0) {
        text_ = std::make_unique_for_overwrite<char16_t[]>(used_);
        std::memcpy(text_.get(), other.text_.get(), used_ * sizeof(char16_t));
    }
}

TJwwCommandBuffer& TJwwCommandBuffer::operator=(const TJwwCommandBuffer& other)
{
    if (this != &other) {
        // The copy is made first: if its allocation throws, this buffer is unchanged, and the move
        // after it cannot fail.
        TJwwCommandBuffer copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TJwwCommandBuffer::TJwwCommandBuffer(TJwwCommandBuffer&& other) noexcept
    : text_(std::move(other.text_)), used_(std::exchange(other.used_, 0)),
      capacity_(std::exchange(other.capacity_, 0)), ends_(std::move(other.ends_)),
      length_(std::exchange(other.length_, 0))
{
    // A moved-from vector has no promised content, and a bound left here would contradict the zero
    // used_ and length_.
    other.ends_.clear();
}

TJwwCommandBuffer& TJwwCommandBuffer::operator=(TJwwCommandBuffer&& other) noexcept
{
    if (this != &other) {
        text_ = std::move(other.text_);
        used_ = std::exchange(other.used_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        ends_ = std::move(other.ends_);
        other.ends_.clear();
        length_ = std::exchange(other.length_, 0);
    }
    return *this;
}

void TJwwCommandBuffer::resize(size_t n)
{
    // Only a cut below the stored lines touches the bounds: with ends of 3, 5 and 9, n = 2 leaves
    // used_ at 5. Growing only raises length_.
    if (n < ends_.size()) {
        used_ = n == 0 ? 0 : ends_[n - 1];
        ends_.resize(n);
    }
    length_ = n;
}

void TJwwCommandBuffer::reserve(size_t lines, size_t units)
{
    ends_.reserve(ends_.size() + lines);
    if (capacity_ - used_ < units)
        Grow(used_ + units, used_);
}

void TJwwCommandBuffer::Release() noexcept
{
    text_.reset();
    used_ = 0;
    capacity_ = 0;
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<uint32_t>().swap(ends_);
    length_ = 0;
}

void TJwwCommandBuffer::Grow(size_t units, size_t keep)
{
    // Doubling when not reserved: appending stays linear.
    const size_t capacity = std::max({units, capacity_ * 2, size_t{4096}});
    auto text = std::make_unique_for_overwrite<char16_t[]>(capacity);
    if (keep > 0)
        std::memcpy(text.get(), text_.get(), keep * sizeof(char16_t));
    text_ = std::move(text);
    capacity_ = capacity;
}

char16_t* TJwwCommandBuffer::Open(size_t slot, size_t units)
{
    const size_t kept = std::min(slot, ends_.size());
    const size_t start = kept == 0 ? 0 : ends_[kept - 1];
    // Everything that can fail comes first, so that a failure changes nothing.
    if (units > std::numeric_limits<uint32_t>::max() - start)
        throw std::bad_alloc();
    // The bounds first: the text's Grow copies only the lines that stay.
    if (ends_.capacity() < slot + 1)
        ends_.reserve(std::max(slot + 1, ends_.capacity() * 2));
    if (capacity_ - start < units)
        Grow(start + units, start);
    ends_.resize(kept);
    ends_.resize(slot, static_cast<uint32_t>(start));
    used_ = start;
    // As a list of texts grows by the rule: to count + 999 at every
    // thousand-and-first line, or whenever the count outruns it.
    const size_t count = slot + 1;
    if (count % 1000 == 1 || count > length_)
        length_ = count + 999;
    return text_.get() + start;
}

void TJwwCommandBuffer::Close(const char16_t* end)
{
    // The pointer must lie in the array that Open returned, so nothing may reallocate the text
    // between the two calls.
    used_ = static_cast<size_t>(end - text_.get());
    ends_.push_back(static_cast<uint32_t>(used_));
}
