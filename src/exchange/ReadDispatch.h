// The reader's dispatch over its matching order: from a table of rows (keys,
// key test, count of tokens, handler) an index made when compiling, which
// finds the first row that takes a record without trying the rows its first
// characters rule out, and tells from the head of a line alone whether only
// certain rows could take it. The rows themselves are the reader's
// (JwwRead.cpp); nothing here knows what they hold.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "exchange/KeyMatch.h"
#include "exchange/Tokenizer.h"
#include "platform/LineSplit.h"

namespace jwwgaibu {

// One row of a matching order: the first row whose key test and count both
// hold takes the record. A row whose key matches but whose count does not
// lets the record fall through to the rows below.
template <typename Handler>
struct TReadRow {
    std::u16string_view keys; // alternatives separated by '|'
    TKeyTest test;
    int32_t minCount;         // the record's count of tokens must lie in
    int32_t maxCount;         // minCount .. maxCount
    Handler handler;
};

// Rows as bits: bit i stands for row i + 1, so the rows stay in their order.
using TRowSet = uint64_t;
inline constexpr size_t kMostRows = 64;

// The alternatives of a row begin with the same character, so that the first
// character of t0 rules a row out at once.
template <typename Rows>
constexpr bool AlternativesShareTheFirstCharacter(const Rows& rows)
{
    for (const auto& row : rows) {
        if (row.test != TKeyTest::None && row.keys.empty())
            return false;
        for (size_t i = 0; i < row.keys.size(); ++i) {
            if (row.keys[i] == u'|' && (i + 1 == row.keys.size() || row.keys[i + 1] != row.keys[0]))
                return false;
        }
    }
    return true;
}

// The rows whose handler is one of handlers.
template <typename Rows, typename Handlers>
constexpr TRowSet RowsWithHandlers(const Rows& rows, const Handlers& handlers)
{
    TRowSet set = 0;
    for (size_t i = 0; i < std::size(rows); ++i) {
        for (const auto& h : handlers) {
            if (rows[i].handler == h)
                set |= TRowSet{1} << i;
        }
    }
    return set;
}

// What the first characters of t0 tell about a table's rows.
struct TRowIndex {
    // The rows that can take a record by the first character of its t0:
    // each row whose key begins with that character, and every row whose
    // test looks at no first character ("contains", none).
    std::array<TRowSet, 128> byFirst{};
    TRowSet anyFirst = 0;
    // The rows each of whose keys holds an equals sign: no t0 without one
    // passes them.
    TRowSet equalsRows = 0;
    // The second character of every key of a row whose keys all have the
    // same one, else 0: an "equal" or "prefix" row is ruled out by a t0
    // whose second character differs.
    std::array<char16_t, kMostRows> second{};
};

template <typename Rows>
constexpr TRowIndex MakeRowIndex(const Rows& rows)
{
    TRowIndex x;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        const TRowSet bit = TRowSet{1} << i;
        const bool byKey = row.test == TKeyTest::Equal || row.test == TKeyTest::Prefix;
        if (byKey) {
            if (row.keys[0] < x.byFirst.size())
                x.byFirst[row.keys[0]] |= bit;
        } else {
            x.anyFirst |= bit;
            for (TRowSet& set : x.byFirst)
                set |= bit;
        }
        bool equals = row.test != TKeyTest::None;
        bool first = true;
        for (std::u16string_view keys = row.keys;;) {
            const size_t bar = keys.find(u'|');
            const std::u16string_view key = keys.substr(0, bar);
            equals = equals && key.find(u'=') != std::u16string_view::npos;
            const char16_t c = key.size() >= 2 ? key[1] : u'\0';
            if (byKey)
                x.second[i] = first || c == x.second[i] ? c : u'\0';
            first = false;
            if (bar == std::u16string_view::npos)
                break;
            keys.remove_prefix(bar + 1);
        }
        if (equals)
            x.equalsRows |= bit;
    }
    return x;
}

// Whether the second character of t0 leaves row i possible.
inline bool SecondFits(const TRowIndex& x, size_t i, std::u16string_view t0)
{
    const char16_t second = x.second[i];
    return second == 0 || (t0.size() >= 2 && t0[1] == second);
}

// The first row of rows that takes a record of count tokens whose first is
// t0, with the index of the key alternative that matched in alt; -1 when
// none takes it.
template <typename Rows>
int FindRow(const Rows& rows, const TRowIndex& x, std::u16string_view t0, int32_t count, int32_t& alt)
{
    TRowSet set = !t0.empty() && t0[0] < x.byFirst.size() ? x.byFirst[t0[0]] : x.anyFirst;
    for (; set != 0; set &= set - 1) {
        const int i = std::countr_zero(set);
        const auto& row = rows[static_cast<size_t>(i)];
        if (count < row.minCount || count > row.maxCount || !SecondFits(x, static_cast<size_t>(i), t0))
            continue;
        alt = MatchKey(row.test, row.keys, t0);
        if (alt >= 0)
            return i;
    }
    return -1;
}

// True when head, the beginning of a record (whole: all of it), shows a t0
// that only the rows of only take, whatever the record's count: a record
// that the caller does not want from those rows need not even be split.
// False whenever head cannot tell (see FirstToken). Such a t0 holds no
// equals sign, so the rows that need one are passed over.
template <typename Rows>
bool OnlyRowsTake(const Rows& rows, const TRowIndex& x, TRowSet only, std::string_view head, bool whole)
{
    const std::string_view first = TTokenizer::FirstToken(head, whole);
    if (first.empty())
        return false;
    // Most records are gone here: no other row begins with their first
    // character.
    TRowSet set = x.byFirst[static_cast<unsigned char>(first[0])] & ~(only | x.equalsRows);
    if (set == 0)
        return true;
    std::array<char16_t, kLineHeadUnits> units{};
    std::copy(first.begin(), first.end(), units.begin());
    const std::u16string_view t0(units.data(), first.size());
    for (; set != 0; set &= set - 1) {
        const int i = std::countr_zero(set);
        const auto& row = rows[static_cast<size_t>(i)];
        if (SecondFits(x, static_cast<size_t>(i), t0) && MatchKey(row.test, row.keys, t0) >= 0)
            return false;
    }
    return true;
}

} // namespace jwwgaibu
