// How a record's first token t0 is held against a row's keys: the tests a
// row may make, and which of its alternatives (separated by '|') passes.
// The reader's matching order and the checker's rules are both such rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace jwwgaibu {

enum class TKeyTest : uint8_t {
    Equal,     // t0 is the key
    Prefix,    // t0 begins with the key
    Contains,  // the key occurs in t0
    None,      // any t0
};

inline bool Passes(TKeyTest test, std::u16string_view t0, std::u16string_view key)
{
    switch (test) {
    case TKeyTest::Equal: return t0 == key;
    case TKeyTest::Prefix: return t0.starts_with(key);
    case TKeyTest::Contains:
        for (size_t i = 0; i + key.size() <= t0.size(); ++i) {
            if (t0[i] == key[0] && t0.substr(i, key.size()) == key)
                return true;
        }
        return false;
    case TKeyTest::None: return true;
    }
    return false;
}

// Index of the first of the alternatives of keys that t0 passes, or -1.
inline int32_t MatchKey(TKeyTest test, std::u16string_view keys, std::u16string_view t0)
{
    for (int32_t alt = 0;; ++alt) {
        const size_t bar = keys.find(u'|');
        if (Passes(test, t0, keys.substr(0, bar)))
            return alt;
        if (bar == std::u16string_view::npos)
            return -1;
        keys.remove_prefix(bar + 1);
    }
}

} // namespace jwwgaibu
