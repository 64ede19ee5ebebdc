// The command buffer of the exchange object (TJGdata::t_Mem) and the range
// of its commands (TJGdata::Commands()): lines of UTF-16 text, read by index
// or iterated like a list of texts.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class TJGdata;

namespace jwwgaibu {
class TJwwLineWriter;
}

// A read-only random-access iterator over the texts that Owner gives by
// index (Owner::operator[]).
template <typename Owner>
class TJwwTextIterator;

// The command buffer (t_Mem): every line sent, in order. It reads like the
// list of texts it stands for: size() is its length, which grows in blocks
// of 1000 (1000 at the first line, 2000 at the 1001st ...), and element i is
// line i, an empty text from the last line sent up to the length and
// beyond. A view it gives stays valid until the buffer next changes.
//
// Lines go in through SendMem and the S_ commands. The count t_MemN says how
// many lines are valid and where the next one goes: a line sent after a
// lowered t_MemN drops the lines from there on, one after a raised t_MemN
// follows empty lines.
class TJwwCommandBuffer {
public:
    using iterator = TJwwTextIterator<TJwwCommandBuffer>;
    using value_type = std::u16string_view;

    TJwwCommandBuffer() = default;
    TJwwCommandBuffer(const TJwwCommandBuffer& other);
    TJwwCommandBuffer& operator=(const TJwwCommandBuffer& other);
    TJwwCommandBuffer(TJwwCommandBuffer&& other) noexcept;
    TJwwCommandBuffer& operator=(TJwwCommandBuffer&& other) noexcept;
    ~TJwwCommandBuffer() = default;

    // The length: a multiple of 1000 at least the lines sent (0 when empty).
    size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    // Line i; an empty text for i at or beyond the lines sent.
    std::u16string_view operator[](size_t i) const;
    // Every element, 0 .. size() - 1.
    iterator begin() const;
    iterator end() const;

    // Sets the length to n; lines at or beyond n are dropped.
    void resize(size_t n);
    // Length 0; the storage is kept for the next lines.
    void clear() { resize(0); }
    // Makes room, without a length, for lines more lines of units code
    // units together: the text and the bounds need not move as they fill.
    void reserve(size_t lines, size_t units);
    // Length 0 and the storage given back.
    void Release() noexcept;

    // The lines sent as one text, and the end of each line in it. The text
    // holds at most 2^32 - 1 code units (8 GiB); a line beyond fails as
    // memory does.
    std::u16string_view Text() const { return {text_.get(), used_}; }
    std::span<const uint32_t> Ends() const { return ends_; }

private:
    // The storage, written only by the command writer (CommandLine.h).
    friend class jwwgaibu::TJwwLineWriter;

    // Starts line slot with room for units code units: lines from slot on
    // are dropped, empty lines fill up to it, the length grows by the rule.
    // Throws (out of memory) with the buffer unchanged.
    char16_t* Open(size_t slot, size_t units);
    // Ends the line opened last at end.
    void Close(const char16_t* end);
    // Room for units code units, the first keep of them copied over.
    void Grow(size_t units, size_t keep);

    std::unique_ptr<char16_t[]> text_;
    size_t used_ = 0;
    size_t capacity_ = 0;
    std::vector<uint32_t> ends_;
    size_t length_ = 0;
};

// The commands in the buffer as a range of texts, first to last:
// for (std::u16string_view c : jg.Commands()). A view of the object, not a
// copy: valid while the object lives; a command sent later is not in it, and
// a text it gave stays valid until the buffer changes.
class TJwwCommands {
public:
    using iterator = TJwwTextIterator<TJwwCommands>;
    using value_type = std::u16string_view;

    // How many commands (t_MemN, clamped into 0 .. the buffer's length).
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    // Command i, 0-based; an empty text for i outside 0 .. size() - 1.
    std::u16string_view operator[](size_t i) const;
    iterator begin() const;
    iterator end() const;

private:
    friend class TJGdata;
    TJwwCommands(const TJGdata& d, size_t n) : d_(&d), n_(n) {}
    const TJGdata* d_;
    size_t n_;
};

// ---- Inline definitions ---------------------------------------------------

template <typename Owner>
class TJwwTextIterator {
public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::input_iterator_tag;
    using value_type = typename Owner::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = decltype(std::declval<const Owner&>()[size_t{0}]);

    TJwwTextIterator() = default;
    TJwwTextIterator(const Owner* owner, size_t i) : owner_(owner), i_(i) {}
    reference operator*() const { return (*owner_)[i_]; }
    reference operator[](difference_type k) const { return (*owner_)[i_ + static_cast<size_t>(k)]; }
    TJwwTextIterator& operator++() { ++i_; return *this; }
    TJwwTextIterator operator++(int) { TJwwTextIterator was = *this; ++i_; return was; }
    TJwwTextIterator& operator--() { --i_; return *this; }
    TJwwTextIterator operator--(int) { TJwwTextIterator was = *this; --i_; return was; }
    TJwwTextIterator& operator+=(difference_type k) { i_ += static_cast<size_t>(k); return *this; }
    TJwwTextIterator& operator-=(difference_type k) { i_ -= static_cast<size_t>(k); return *this; }
    friend TJwwTextIterator operator+(TJwwTextIterator it, difference_type k) { return it += k; }
    friend TJwwTextIterator operator+(difference_type k, TJwwTextIterator it) { return it += k; }
    friend TJwwTextIterator operator-(TJwwTextIterator it, difference_type k) { return it -= k; }
    friend difference_type operator-(const TJwwTextIterator& a, const TJwwTextIterator& b)
    {
        return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const TJwwTextIterator& a, const TJwwTextIterator& b) { return a.i_ == b.i_; }
    friend auto operator<=>(const TJwwTextIterator& a, const TJwwTextIterator& b) { return a.i_ <=> b.i_; }

private:
    const Owner* owner_ = nullptr;
    size_t i_ = 0;
};

inline std::u16string_view TJwwCommandBuffer::operator[](size_t i) const
{
    if (i >= ends_.size())
        return {};
    const size_t start = i == 0 ? 0 : ends_[i - 1];
    return {text_.get() + start, ends_[i] - start};
}

inline TJwwCommandBuffer::iterator TJwwCommandBuffer::begin() const { return {this, 0}; }
inline TJwwCommandBuffer::iterator TJwwCommandBuffer::end() const { return {this, length_}; }
inline TJwwCommands::iterator TJwwCommands::begin() const { return {this, 0}; }
inline TJwwCommands::iterator TJwwCommands::end() const { return {this, n_}; }
