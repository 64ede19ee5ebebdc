// The command buffer's storage: one text for every line and the end of each.
#include "JwwCommandBuffer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <limits>
#include <new>
#include <utility>

#include "exchange/ListGrowth.h"
#include "text/Wtf8.h"

// Keeps the lines back to back in one block of bytes, with ends_[i] the offset just past line i;
// line i therefore starts at ends_[i - 1], or at 0 for the first. length_ is the buffer's nominal
// length and may exceed the number of stored bounds. Writing at a slot drops the lines from there
// on and fills any gap before it with empty lines. The writers check limits and take memory before
// they change bounds, so a failure keeps the old content. A copy takes just the bytes in use.
TJwwCommandBuffer::TJwwCommandBuffer(const TJwwCommandBuffer& other)
    : used_(other.used_), capacity_(other.used_), ends_(other.ends_), length_(other.length_)
{
    // An empty buffer keeps a null block, which must not be handed to memcpy.
    if (used_ > 0) {
        text_ = std::make_unique_for_overwrite<char[]>(used_);
        std::memcpy(text_.get(), other.text_.get(), used_);
    }
}

TJwwCommandBuffer& TJwwCommandBuffer::operator=(const TJwwCommandBuffer& other)
{
    if (this != &other) {
        // The copy is made in full before anything here changes, so running out of memory leaves
        // this buffer as it was.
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
    other.ends_.clear();
}

TJwwCommandBuffer& TJwwCommandBuffer::operator=(TJwwCommandBuffer&& other) noexcept
{
    // Without this test, moving a buffer onto itself would clear its own bounds below.
    if (this != &other) {
        text_ = std::move(other.text_);
        used_ = std::exchange(other.used_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        ends_ = std::move(other.ends_);
        // A vector that was moved from by assignment has unspecified content; clearing it matches
        // the used_ of 0.
        other.ends_.clear();
        length_ = std::exchange(other.length_, 0);
    }
    return *this;
}

// Shrinking cuts the text at the end of the last line kept: with ends 3, 7, 9, resize(2) leaves
// used_ at 7. Growing past the stored lines changes length_ alone. The block keeps its capacity
// either way.
void TJwwCommandBuffer::resize(size_t n)
{
    if (n < ends_.size()) {
        used_ = n == 0 ? 0 : ends_[n - 1];
        ends_.resize(n);
    }
    length_ = n;
}

// Both arguments count what is to be added to the present content, not totals.
void TJwwCommandBuffer::reserve(size_t lines, size_t bytes)
{
    ends_.reserve(ends_.size() + lines);
    // Room beyond what the bounds can address would never be used.
    bytes = std::min(bytes, kMaxBytes - used_);
    if (capacity_ - used_ < bytes)
        Grow(used_ + bytes, used_);
}

void TJwwCommandBuffer::Release() noexcept
{
    text_.reset();
    used_ = 0;
    capacity_ = 0;
    // Swapping with an empty vector gives the memory back; clear() would keep it.
    std::vector<uint32_t>().swap(ends_);
    length_ = 0;
}

void TJwwCommandBuffer::ReserveEnds(size_t n)
{
    if (ends_.capacity() < n)
        ends_.reserve(std::max(n, ends_.capacity() * 2));
}

// Copies just the first keep bytes and leaves used_ to the caller. The old block is released once
// the new one exists, so a failed allocation loses nothing.
void TJwwCommandBuffer::Grow(size_t bytes, size_t keep)
{
    const size_t capacity = jwwgaibu::GrownCapacity(bytes, capacity_, kMaxBytes);
    auto text = std::make_unique_for_overwrite<char[]>(capacity);
    if (keep > 0)
        std::memcpy(text.get(), text_.get(), keep);
    text_ = std::move(text);
    capacity_ = capacity;
}

char* TJwwCommandBuffer::Open(size_t slot, size_t bytes)
{
    const size_t kept = std::min(slot, ends_.size());
    const size_t start = kept == 0 ? 0 : ends_[kept - 1];
    // Everything that can fail comes first, so that a failure changes nothing.
    if (slot >= kMaxLines || bytes > kMaxBytes - start)
        throw std::bad_alloc();
    // The bounds first: the text's Grow copies only the lines that stay.
    ReserveEnds(slot + 1);
    if (capacity_ - start < bytes)
        Grow(start + bytes, start);
    ends_.resize(kept);
    ends_.resize(slot, static_cast<uint32_t>(start));
    used_ = start;
    length_ = jwwgaibu::GrownLength(slot + 1, length_);
    return text_.get() + start;
}

void TJwwCommandBuffer::Close(const char* end)
{
    // end has to lie within the room Open gave. Fewer bytes than asked for are fine, as the next
    // line starts where this one really ended.
    used_ = static_cast<size_t>(end - text_.get());
    ends_.push_back(static_cast<uint32_t>(used_));
}

// The bounds may be a slice of a longer list, with base the offset where the slice's text began.
// With start 9 and base 100, ends 104 and 110 become 13 and 19. The text must not lie in this
// buffer, since Grow may release the block it points to.
void TJwwCommandBuffer::AppendLines(size_t slot, std::string_view text, std::span<const uint32_t> lineEnds,
                                    uint32_t base)
{
    const size_t n = lineEnds.size();
    if (n == 0)
        return;
    const size_t kept = std::min(slot, ends_.size());
    const size_t start = kept == 0 ? 0 : ends_[kept - 1];
    // As Open would fail for the last of them, before anything changes.
    if (slot + n > kMaxLines || text.size() > kMaxBytes - start)
        throw std::bad_alloc();
    ReserveEnds(slot + n);
    if (capacity_ - start < text.size())
        Grow(start + text.size(), start);
    ends_.resize(kept);
    ends_.resize(slot, static_cast<uint32_t>(start));
    if (!text.empty())
        std::memcpy(text_.get() + start, text.data(), text.size());
    for (size_t k = 0; k < n; ++k) {
        ends_.push_back(static_cast<uint32_t>(start + lineEnds[k] - base));
        // The length grows line by line, as one Open after another grows it.
        length_ = jwwgaibu::GrownLength(slot + k + 1, length_);
    }
    used_ = start + text.size();
}

// Makes room for lines whose text is written later by FillLines. Until then the bytes are
// uninitialised.
void TJwwCommandBuffer::AppendHole(size_t slot, size_t bytes, size_t lines)
{
    if (lines == 0)
        return;
    const size_t kept = std::min(slot, ends_.size());
    const size_t start = kept == 0 ? 0 : ends_[kept - 1];
    // As AppendLines would fail, before anything changes.
    if (slot + lines > kMaxLines || bytes > kMaxBytes - start)
        throw std::bad_alloc();
    ReserveEnds(slot + lines);
    if (capacity_ - start < bytes)
        Grow(start + bytes, start);
    ends_.resize(kept);
    ends_.resize(slot, static_cast<uint32_t>(start));
    // Every new bound stands at the end of the hole for now: its first line spans the whole and
    // the others are empty.
    ends_.resize(slot + lines, static_cast<uint32_t>(start + bytes));
    for (size_t k = 0; k < lines; ++k)
        length_ = jwwgaibu::GrownLength(slot + k + 1, length_);
    used_ = start + bytes;
}

// Takes no memory and leaves used_, length_ and the number of bounds alone, so parts of a hole can
// be filled in whatever order. Nothing is checked: the slots and bytes must already exist, and at
// counts from the start of the whole text.
void TJwwCommandBuffer::FillLines(size_t slot, size_t at, std::string_view text, std::span<const uint32_t> lineEnds,
                                  uint32_t base)
{
    if (!text.empty())
        std::memcpy(text_.get() + at, text.data(), text.size());
    uint32_t* ends = ends_.data() + slot;
    for (size_t k = 0; k < lineEnds.size(); ++k)
        ends[k] = static_cast<uint32_t>(at + lineEnds[k] - base);
}

void TJwwCommandBuffer::Assign(size_t i, std::u16string_view s)
{
    if (i < length_)
        AssignBytes(i, jwwgaibu::ToWtf8(s));
}

// Replaces one line and shifts those after it; an index at or past length_ is ignored. s must not
// point into this buffer, whose bytes move before s is copied.
void TJwwCommandBuffer::AssignBytes(size_t i, std::string_view s)
{
    if (i >= length_)
        return;
    const size_t lines = ends_.size();
    // A line with no stored bound yet is an empty one at the end of the text, so start and end are
    // both used_ and tail is 0.
    const size_t start = i < lines ? (i == 0 ? 0 : ends_[i - 1]) : used_;
    const size_t end = i < lines ? ends_[i] : used_;
    const size_t tail = used_ - end;
    // Everything that can fail comes first, so that a failure changes nothing.
    if (i >= kMaxLines || s.size() > kMaxBytes - start - tail)
        throw std::bad_alloc();
    if (i >= lines)
        ReserveEnds(i + 1);
    const size_t used = start + s.size() + tail;
    if (used > capacity_) {
        const size_t capacity = jwwgaibu::GrownCapacity(used, capacity_, kMaxBytes);
        auto text = std::make_unique_for_overwrite<char[]>(capacity);
        std::copy_n(text_.get(), start, text.get());
        std::copy_n(text_.get() + end, tail, text.get() + start + s.size());
        text_ = std::move(text);
        capacity_ = capacity;
    } else {
        // The lines after it move up or down to follow it.
        if (s.size() > end - start)
            std::copy_backward(text_.get() + end, text_.get() + used_, text_.get() + used);
        else if (s.size() < end - start)
            std::copy(text_.get() + end, text_.get() + used_, text_.get() + start + s.size());
    }
    std::copy(s.begin(), s.end(), text_.get() + start);
    if (i < lines) {
        for (size_t k = i; k < lines; ++k)
            ends_[k] = static_cast<uint32_t>(ends_[k] - end + start + s.size());
    } else {
        // Lines between the last stored one and i get empty bounds first, so that the new bound
        // lands at index i.
        ends_.resize(i, static_cast<uint32_t>(start));
        ends_.push_back(static_cast<uint32_t>(start + s.size()));
    }
    used_ = used;
}

// ---- The lines ------------------------------------------------------------

TJwwCommandBuffer::ConstLine::operator std::u16string() const
{
    return jwwgaibu::Wtf8ToUnits(Read());
}

// Counts units of the converted text, not stored bytes, and works it out anew on each call.
size_t TJwwCommandBuffer::ConstLine::size() const
{
    return jwwgaibu::Wtf8Units(Read());
}

std::strong_ordering TJwwCommandBuffer::ConstLine::Compare(std::string_view stored, std::u16string_view text)
{
    return jwwgaibu::CompareWtf8(stored, text);
}

std::strong_ordering TJwwCommandBuffer::ConstLine::Compare(std::string_view a, std::string_view b)
{
    return jwwgaibu::CompareWtf8(a, b);
}
