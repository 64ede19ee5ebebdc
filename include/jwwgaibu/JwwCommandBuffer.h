// The command buffer of the exchange object (TJGdata::t_Mem) and the range
// of its commands (TJGdata::Commands()): lines of text, read by index or
// iterated like a list of texts. The lines are held as UTF-8 generalised to
// every UTF-16 text (a lone surrogate as its own three-byte form), so that a
// line reads back exactly as it was sent and ASCII, nearly every command,
// takes a byte a character.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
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
// beyond.
//
// Lines go in through SendMem and the S_ commands, and t_Mem[i] = s replaces
// one. The count t_MemN says how many lines are valid and where the next one
// goes: a line sent after a lowered t_MemN drops the lines from there on, one
// after a raised t_MemN follows empty lines. The buffer holds at most
// 2^31 - 1 lines (the most t_MemN can count) of 2^32 - 1 bytes together (4
// GiB of the stored form: a byte for each ASCII character, at most three for
// any other code unit); a line beyond either fails as memory does:
// std::bad_alloc, with the buffer and t_MemN as they were.
class TJwwCommandBuffer {
public:
    class ConstLine;
    class Line;
    using iterator = TJwwTextIterator<TJwwCommandBuffer>;
    using value_type = std::u16string;

    TJwwCommandBuffer() = default;
    TJwwCommandBuffer(const TJwwCommandBuffer& other);
    TJwwCommandBuffer& operator=(const TJwwCommandBuffer& other);
    TJwwCommandBuffer(TJwwCommandBuffer&& other) noexcept;
    TJwwCommandBuffer& operator=(TJwwCommandBuffer&& other) noexcept;
    ~TJwwCommandBuffer() = default;

    // The length: a multiple of 1000 at least the lines sent (0 when empty).
    size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    // Line i, read when used; an empty text for i at or beyond the lines
    // sent.
    ConstLine operator[](size_t i) const;
    // The same, and assignable: t_Mem[i] = u"lc3" replaces line i (the lines
    // after it follow it, t_MemN stays); below the length and beyond the
    // lines sent, empty lines fill up to it; at or beyond the length it
    // changes nothing. The text goes in as it stands, as with SendMem.
    Line operator[](size_t i);
    // Every element, 0 .. size() - 1.
    iterator begin() const;
    iterator end() const;

    // Sets the length to n; lines at or beyond n are dropped.
    void resize(size_t n);
    // Length 0; the storage is kept for the next lines.
    void clear() { resize(0); }
    // Makes room, without a length, for lines more lines of bytes bytes of
    // the stored form together: the text and the bounds need not move as
    // they fill.
    void reserve(size_t lines, size_t bytes);
    // Length 0 and the storage given back.
    void Release() noexcept;

    // The lines sent in their stored form as one text, and the end of each
    // line in it, in bytes; valid until the buffer next changes.
    std::string_view Text() const { return {text_.get(), used_}; }
    std::span<const uint32_t> Ends() const { return ends_; }
    // Line i in its stored form; empty at or beyond the lines sent. Valid
    // until the buffer next changes.
    std::string_view Bytes(size_t i) const;

private:
    // The storage, written by the command writer (CommandLine.h) and by an
    // assigned line, read by the lines and by the object's commands.
    friend class jwwgaibu::TJwwLineWriter;
    friend class TJGdata;

    // The most lines and bytes the count and the bounds can address.
    static constexpr size_t kMaxLines = 0x7FFFFFFF;
    static constexpr size_t kMaxBytes = 0xFFFFFFFF;

    // Starts line slot with room for bytes bytes: lines from slot on are
    // dropped, empty lines fill up to it, the length grows by the rule.
    // Throws (out of memory, or beyond the limits) with the buffer unchanged.
    char* Open(size_t slot, size_t bytes);
    // Ends the line opened last at end.
    void Close(const char* end);
    // Opens and closes lines slot, slot + 1 ... at once, as many as ends
    // holds: their bytes are text, line k ending at ends[k] - base in it.
    void AppendLines(size_t slot, std::string_view text, std::span<const uint32_t> ends, uint32_t base);
    // Opens and closes lines slot .. slot + lines - 1 at once over bytes bytes
    // left as they are, for FillLines to write later (a re-emission on
    // threads); they end where the last of them ends.
    void AppendHole(size_t slot, size_t bytes, size_t lines);
    // Writes lines slot, slot + 1 ... of a hole in place from byte at on:
    // their bytes are text, line k ending at lineEnds[k] - base in it. Touches
    // nothing else, so that threads may fill distinct holes at once.
    void FillLines(size_t slot, size_t at, std::string_view text, std::span<const uint32_t> lineEnds,
                   uint32_t base);
    // Replaces line i by s, as t_Mem[i] = s does.
    void Assign(size_t i, std::u16string_view s);
    // Replaces line i by the stored form bytes.
    void AssignBytes(size_t i, std::string_view bytes);
    // Room in the bounds for n lines.
    void ReserveEnds(size_t n);
    // Room for bytes bytes, the first keep of them copied over.
    void Grow(size_t bytes, size_t keep);

    std::unique_ptr<char[]> text_;
    size_t used_ = 0;
    size_t capacity_ = 0;
    std::vector<uint32_t> ends_;
    size_t length_ = 0;
};

// Line i of a command buffer, as t_Mem[i] of a const buffer gives it. It
// converts to std::u16string (so it passes where a const std::u16string& is
// taken) and compares with texts and other lines; it reads the buffer when
// used, so it is valid while the buffer lives. Bytes() is the stored form,
// for a caller that wants the line without a copy.
class TJwwCommandBuffer::ConstLine {
public:
    // A copy of the line's text, code unit for code unit as it was sent.
    operator std::u16string() const;
    // Its length in code units.
    size_t size() const;
    bool empty() const { return Read().empty(); }
    // The line in the buffer's stored form (TJwwCommandBuffer::Bytes).
    std::string_view Bytes() const { return Read(); }

    // Compared code unit by code unit, as texts compare.
    friend bool operator==(const ConstLine& a, std::u16string_view b) { return Compare(a.Read(), b) == 0; }
    friend std::strong_ordering operator<=>(const ConstLine& a, std::u16string_view b) { return Compare(a.Read(), b); }
    friend bool operator==(const ConstLine& a, const ConstLine& b) { return a.Read() == b.Read(); }
    friend std::strong_ordering operator<=>(const ConstLine& a, const ConstLine& b)
    {
        return Compare(a.Read(), b.Read());
    }

protected:
    friend class TJwwCommandBuffer;
    ConstLine(const TJwwCommandBuffer* buffer, size_t i) : buffer_(buffer), i_(i) {}
    std::string_view Read() const { return buffer_->Bytes(i_); }
    static std::strong_ordering Compare(std::string_view stored, std::u16string_view text);
    static std::strong_ordering Compare(std::string_view a, std::string_view b);
    const TJwwCommandBuffer* buffer_;
    size_t i_;
};

// Line i of a command buffer that may change, as t_Mem[i] gives it: a
// ConstLine that can be assigned a text or another line.
class TJwwCommandBuffer::Line : public ConstLine {
public:
    Line(const Line&) = default;
    // Replaces the line by s (see TJwwCommandBuffer::operator[]).
    Line& operator=(std::u16string_view s)
    {
        Mutable().Assign(i_, s);
        return *this;
    }
    // Replaces the line by the text of another line, not by the line itself.
    Line& operator=(const Line& other) { return *this = static_cast<const ConstLine&>(other); }
    Line& operator=(const ConstLine& other)
    {
        Mutable().AssignBytes(i_, std::string(other.Read()));
        return *this;
    }
    Line& operator=(const std::u16string& s) { return *this = std::u16string_view(s); }
    Line& operator=(const char16_t* s) { return *this = std::u16string_view(s != nullptr ? s : u""); }

private:
    friend class TJwwCommandBuffer;
    Line(TJwwCommandBuffer* buffer, size_t i) : ConstLine(buffer, i) {}
    // Made from a buffer that may change.
    TJwwCommandBuffer& Mutable() const { return const_cast<TJwwCommandBuffer&>(*buffer_); }
};

// The commands in the buffer as a range of lines, first to last, each as
// t_Mem[i] gives it: for (const std::u16string c : jg.Commands()). A view of
// the object, not a copy: valid while the object lives; a command sent later
// is not in it.
class TJwwCommands {
public:
    using iterator = TJwwTextIterator<TJwwCommands>;
    using value_type = std::u16string;

    // How many commands (t_MemN, clamped into 0 .. the buffer's length).
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    // Command i, 0-based, as TJGdata::CommandLine(i) gives it; an empty line
    // for i outside 0 .. size() - 1.
    TJwwCommandBuffer::ConstLine operator[](size_t i) const;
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

inline TJwwCommandBuffer::ConstLine TJwwCommandBuffer::operator[](size_t i) const { return {this, i}; }
inline TJwwCommandBuffer::Line TJwwCommandBuffer::operator[](size_t i) { return {this, i}; }

inline std::string_view TJwwCommandBuffer::Bytes(size_t i) const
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
