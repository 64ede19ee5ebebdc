// How a command line of the exchange file is put together and sent: numbers
// joined by single blanks after a key, each line written straight into the
// command buffer in its stored form (text/Wtf8.h); an entity's record as its
// kind's row lays it out. What may go on a line at all is in FormatRules.h.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "JwwGaibu.h"
#include "exchange/EntityKinds.h"
#include "exchange/ListGrowth.h"
#include "text/NumberText.h"
#include "text/Wtf8.h"

namespace jwwgaibu {

// Room for one number and its blank.
inline constexpr size_t kNumberRoom = kFloatRoom + 1;

// Room for a key of the record keys, in any form.
inline size_t KeyRoom(std::u16string_view key) { return key.size() * kWtf8UnitRoom; }

// Writes one line into d's command buffer as the command after t_MemN
// (clamped into the buffer, as every count is), with room for the bytes
// given. Nothing changes unless End is called; a failed allocation, or a
// line beyond the last the count can hold, throws first.
class TJwwLineWriter {
public:
    TJwwLineWriter(TJGdata& d, size_t bytes)
        : d_(d), slot_(ValidCount(d.t_Mem, d.t_MemN)), at_(d.t_Mem.Open(slot_, bytes))
    {
    }
    char* Begin() const { return at_; }
    void End(const char* end)
    {
        d_.t_Mem.Close(end);
        d_.t_MemN = static_cast<int32_t>(slot_ + 1);
    }

private:
    TJGdata& d_;
    size_t slot_;
    char* at_;
};

// Sends the line a followed by b.
inline void SendLine(TJGdata& d, std::u16string_view a, std::u16string_view b = {})
{
    // A pair split between the two is one character of the line.
    if (!a.empty() && !b.empty() && a.back() >= 0xD800 && a.back() <= 0xDBFF && b.front() >= 0xDC00 &&
        b.front() <= 0xDFFF) {
        std::u16string whole(a);
        whole += b;
        SendLine(d, whole);
        return;
    }
    TJwwLineWriter w(d, Wtf8Size(a) + Wtf8Size(b));
    w.End(PutWtf8(b, PutWtf8(a, w.Begin())));
}

// Sends key and a blank, then the values through FloatStr joined by single
// blanks, no blank after the last.
inline void SendNumberLine(TJGdata& d, std::u16string_view key, std::initializer_list<double> values)
{
    TJwwLineWriter w(d, KeyRoom(key) + 1 + values.size() * kNumberRoom);
    char* p = PutWtf8(key, w.Begin());
    for (double v : values) {
        *p++ = ' ';
        // May write beyond its end, within the room of one number.
        p = FormatFloat(v, p);
    }
    w.End(p);
}

// Sends rec, a record of kind K, as its command writes it: key (the kind's
// own unless given) and a blank, or nothing for a kind without a key; the
// fields in the row's order joined by single blanks, numbers through
// FloatStr, codes in decimal. A text field ends the line with a blank and a
// double quote and goes on the next line as it stands.
template <const auto& K>
void SendRecord(TJGdata& d, const typename std::remove_cvref_t<decltype(K)>::Record& rec,
                std::u16string_view key = K.keys)
{
    const std::u16string* text = nullptr;
    {
        TJwwLineWriter w(d, KeyRoom(key) + 1 + K.fields.size() * kNumberRoom + 2);
        char* p = PutWtf8(key, w.Begin());
        bool first = key.empty();
        ForEachField<K>(rec, [&](const auto&, const auto& v) {
            using V = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::u16string>) {
                text = &v;
                *p++ = ' ';
                *p++ = '"';
                return;
            } else {
                if (!first)
                    *p++ = ' ';
                first = false;
                // FormatFloat may write beyond its end, within the room of
                // one number.
                if constexpr (std::is_same_v<V, double>)
                    p = FormatFloat(v, p);
                else
                    p = FormatInt(v, p);
            }
        });
        w.End(p);
    }
    if (text != nullptr)
        SendLine(d, *text);
}

// The command of a shape of kind K: rec brought into range, then its record
// line, or nothing at all when the shape is not drawn.
template <const auto& K>
void SendShape(TJGdata& d, const typename std::remove_cvref_t<decltype(K)>::Record& shape)
{
    const auto rec = InRangeOf<K>(shape);
    if (Kept<K>(rec))
        SendRecord<K>(d, rec);
}

} // namespace jwwgaibu
