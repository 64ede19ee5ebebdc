// The rows of the entity kinds: what a kind's command writes, the reader
// reads back field for field into a record of that kind; and a shape with
// any one number that is not finite is dropped, whatever field it is in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "JwwEntities.h"
#include "JwwGaibu.h"
#include "TestPeer.h"
#include "exchange/CommandLine.h"
#include "exchange/EntityKinds.h"

namespace {

using namespace jwwgaibu;

template <const auto& K>
using RecordOf = typename std::remove_cvref_t<decltype(K)>::Record;

// The fields of a record, each as a text, in the row's order.
template <const auto& K>
std::vector<std::u16string> FieldTexts(const RecordOf<K>& rec)
{
    std::vector<std::u16string> out;
    ForEachField<K>(rec, [&](const auto&, const auto& v) {
        using V = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::u16string>)
            out.push_back(v);
        else if constexpr (std::is_same_v<V, double>)
            out.push_back(FloatStr(v));
        else
            out.push_back(IntStr(v));
    });
    return out;
}

// Writes rec as its kind's command and reads the lines back as the host's
// file would hold them (a text's two lines as one record).
template <const auto& K>
TJGdata WrittenAndRead(const RecordOf<K>& rec, std::u16string_view key = K.keys)
{
    TJGdata out;
    out.S_Init();
    SendRecord<K>(out, rec, key);
    TJGdata in;
    std::u16string pending;
    for (int32_t i = 0; i < out.t_MemN; ++i) {
        pending += out.CommandLine(i);
        if (!pending.ends_with(u'"')) {
            TJGdataTestPeer::ParseTempFile(in, pending);
            pending.clear();
        }
    }
    return in;
}

template <const auto& K>
void ExpectReadBack(const RecordOf<K>& rec, std::u16string_view key = K.keys)
{
    const TJGdata in = WrittenAndRead<K>(rec, key);
    using List = TJwwListOfKind<K.code>;
    ASSERT_EQ(in.EntN, 1) << "kind " << K.code;
    ASSERT_EQ(in.EntNo[0].yn, K.code);
    ASSERT_EQ(in.*List::count, 1);
    EXPECT_EQ(FieldTexts<K>((in.*List::list)[0]), FieldTexts<K>(rec)) << "kind " << K.code;
}

// Every number of rec, one at a time, made not finite drops the shape.
template <const auto& K>
void ExpectEveryNumberCounts(const RecordOf<K>& rec)
{
    ASSERT_TRUE(Kept<K>(rec)) << "kind " << K.code << ": the sample is a shape";
    size_t numbers = 0;
    ForEachField<K>(rec, [&](const auto&, const auto& v) {
        numbers += std::is_same_v<std::remove_cvref_t<decltype(v)>, double>;
    });
    for (size_t n = 0; n < numbers; ++n) {
        for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
            RecordOf<K> broken = rec;
            size_t at = 0;
            ForEachField<K>(broken, [&](const auto&, auto& v) {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(v)>, double>) {
                    if (at++ == n)
                        v = bad;
                }
            });
            EXPECT_FALSE(Kept<K>(broken)) << "kind " << K.code << ", number " << n;
        }
    }
}

TJwwEntText SampleText()
{
    TJwwEntText t{};
    t.x1 = 1.5;
    t.y1 = 2;
    t.x2 = 1;
    t.y2 = 0.25;
    t.st = u"ab c";
    return t;
}

// A shape of every kind a command writes, its numbers apart from each other.
const TJwwEntLine kSampleLine{{}, 0, 1.5, 2, 3, 4};
const TJwwEntCircle kSampleCircle{{}, 1.5, 2, 3};
const TJwwEntArc kSampleArc{{}, 1.5, 2, 3, 10, 80, 0.5, 30};
const TJwwEntPnt kSamplePoint{{}, 1.5, 2};
const TJwwEntMark kSampleMark{{}, 1.5, 2, 1.25, 30, 5};
const TJwwEntSld2 kSampleSolid2{{}, 0, 1.5, 2, 3, 4};
const TJwwEntSld3 kSampleSolid3{{}, 0, 0, 0, 4, 0, 0, 3};
const TJwwEntSld4 kSampleSolid4{{}, 0, 0, 0, 4, 0, 4, 3, 0, 3.5};
const TJwwEntSldC kSampleSolidC{{}, 0, 1.5, 2, 3, 0.5, 10, 20, 90, 5};
const TJwwEntSldC kSampleSolidE{{}, 0, 1.5, 2, 3, 0.5, 10, 20, 90, 100};
const TJwwEntSldD kSampleRing{{}, 0, 1.5, 2, 3, 0.5, 10, 20, 90, 1.25};

TEST(kinds, each_kinds_command_reads_back_field_for_field)
{
    ExpectReadBack<kLine>(kSampleLine);
    ExpectReadBack<kCircle>(kSampleCircle);
    ExpectReadBack<kArc>(kSampleArc);
    ExpectReadBack<kText>(SampleText(), TextKey(0));
    ExpectReadBack<kPoint>(kSamplePoint);
    ExpectReadBack<kMark>(kSampleMark);
    ExpectReadBack<kSolid2>(kSampleSolid2);
    ExpectReadBack<kSolid3>(kSampleSolid3);
    ExpectReadBack<kSolid4>(kSampleSolid4);
    ExpectReadBack<kSolidC>(kSampleSolidC);
    ExpectReadBack<kSolidE>(kSampleSolidE);
    ExpectReadBack<kSolidO>(kSampleRing);
    ExpectReadBack<kSolidG>(kSampleRing);
}

TEST(kinds, a_texts_key_is_its_kind_and_reads_back_as_it)
{
    for (int32_t no = 0; no < 10; ++no) {
        const TJGdata in = WrittenAndRead<kText>(SampleText(), TextKey(no));
        ASSERT_EQ(in.EntTextN, 1) << no;
        EXPECT_EQ(in.EntText[0].no, no);
    }
    // A kind outside the keys is the first.
    EXPECT_EQ(TextKey(10), TextKey(0));
    EXPECT_EQ(TextKey(-1), TextKey(0));
}

TEST(kinds, any_number_not_finite_drops_the_shape)
{
    ExpectEveryNumberCounts<kLine>(kSampleLine);
    ExpectEveryNumberCounts<kCircle>(kSampleCircle);
    ExpectEveryNumberCounts<kArc>(kSampleArc);
    ExpectEveryNumberCounts<kText>(SampleText());
    ExpectEveryNumberCounts<kPoint>(kSamplePoint);
    ExpectEveryNumberCounts<kMark>(kSampleMark);
    ExpectEveryNumberCounts<kSolid2>(kSampleSolid2);
    ExpectEveryNumberCounts<kSolid3>(kSampleSolid3);
    ExpectEveryNumberCounts<kSolid4>(kSampleSolid4);
    ExpectEveryNumberCounts<kSolidC>(kSampleSolidC);
    ExpectEveryNumberCounts<kSolidE>(kSampleSolidE);
    ExpectEveryNumberCounts<kSolidO>(kSampleRing);
    ExpectEveryNumberCounts<kSolidG>(kSampleRing);
}

TEST(kinds, the_points_of_a_record_are_its_coordinates_in_pairs)
{
    std::vector<double> seen;
    ForEachPoint<kSolid4>(kSampleSolid4, [&](double x, double y) { seen.insert(seen.end(), {x, y}); });
    EXPECT_EQ(seen, (std::vector<double>{0, 0, 4, 0, 4, 3, 0, 3.5}));
    // A text's run is a direction, no point.
    seen.clear();
    const TJwwEntText text = SampleText();
    ForEachPoint<kText>(text, [&](double x, double y) { seen.insert(seen.end(), {x, y}); });
    EXPECT_EQ(seen, (std::vector<double>{1.5, 2}));
}

} // namespace
