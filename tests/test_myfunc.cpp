// The common helpers: number formats, slicing, character classes, file and
// key helpers, colour packing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string_view>

#include "FileFixtures.h"
#include "MyFunc.h"
#include "text/NumberText.h"
#include "TestUtil.h"

using testutil::U;
using testutil::Utf8;

namespace {

struct IntCase {
    std::u16string text;
    int32_t expected;
};

struct FloatCase {
    std::u16string text;
    double expected;
};

struct FloatStrCase {
    double value;
    const char* expected;
};

// The value rounded to 15 significant digits, by a route of its own.
// to_chars breaks an exact tie to even; the format rounds it up, as does any
// value just beyond the tie. The exact expansion (at most 767 significant
// digits) tells a tie: 16 digits, the last a 5.
double RoundTo15(double v)
{
    std::array<char, 820> exact{};
    const auto all = std::to_chars(exact.data(), exact.data() + exact.size(), v, std::chars_format::scientific, 780);
    const std::string_view digits(exact.data(), static_cast<size_t>(std::find(exact.data(), all.ptr, 'e') - exact.data()));
    const size_t at16 = (digits[0] == '-' ? 1 : 0) + 16; // after "d." and 14 more digits
    if (digits[at16] == '5' && digits.find_first_not_of('0', at16 + 1) == std::string_view::npos)
        v = std::nextafter(v, v > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity());
    std::array<char, 40> buf{};
    auto written = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific, 14);
    double back = 0;
    std::from_chars(buf.data(), written.ptr, back);
    return back;
}

void WriteFile(const std::filesystem::path& p, std::string_view bytes)
{
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST(myfunc, ToInt_grammar)
{
    const IntCase cases[] = {
        {u"", 0},
        {u" 12", 12},
        {u"   -12", -12},
        {u"12 ", 0},
        {u"\t12", 0},
        {u"+7", 7},
        {u"-0x10", -16},
        {u"$1F", 31},
        {u"x1f", 31},
        {u"X1F", 31},
        {u"0X1f", 31},
        {u"-$a", -10},
        {u"$", 0},
        {u"0x", 0},
        {u"$-1", 0},
        {u"+-1", 0},
        {u"+", 0},
        {u" ", 0},
        {u"1e3", 0},
        {u"3.5", 0},
        {u"1 2", 0},
        {u"0", 0},
        {u"-0", 0},
        {u"000000000000000012", 12},
        {u"2147483647", 2147483647},
        {u"2147483648", 0},
        {u"-2147483648", std::numeric_limits<int32_t>::min()},
        {u"-2147483649", 0},
        {u"99999999999999999999999", 0},
        {u"$7FFFFFFF", 2147483647},
        {u"$80000000", std::numeric_limits<int32_t>::min()},
        {u"$FFFFFFFF", -1},
        {u"-$FFFFFFFF", 1},
        {u"-$80000000", std::numeric_limits<int32_t>::min()},
        {u"0x00000000FFFFFFFF", -1},
        {u"$100000000", 0},
        {u"$1G", 0},
        // Code units whose low byte is a digit are no digits.
        {u"\u0131", 0},
        {u"\uFF11\uFF12", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToInt(c.text), c.expected) << Utf8(c.text);
}

TEST(myfunc, IntStr_decimal)
{
    EXPECT_EQ(IntStr(0), u"0");
    EXPECT_EQ(IntStr(42), u"42");
    EXPECT_EQ(IntStr(-7), u"-7");
    EXPECT_EQ(IntStr(std::numeric_limits<int32_t>::max()), u"2147483647");
    EXPECT_EQ(IntStr(std::numeric_limits<int32_t>::min()), u"-2147483648");
}

TEST(myfunc, ToFloat_grammar)
{
    const FloatCase cases[] = {
        {u"", 0},
        {u" -1.5E2", -150},
        {u"1,5", 0},
        {u".5", 0.5},
        {u"-.5", -0.5},
        {u"5.", 5},
        {u".", 0},
        {u"+.25e1", 2.5},
        {u"1e", 0},
        {u"1e+", 0},
        {u"1E-3", 0.001},
        {u"1e+3", 1000},
        {u"12abc", 0},
        {u"1.5 ", 0},
        {u"\t1.5", 0},
        {u"+", 0},
        {u"-", 0},
        {u" ", 0},
        {u"E5", 0},
        {u"1.2.3", 0},
        {u"inf", 0},
        {u"INF", 0},
        {u"nan", 0},
        {u"infinity", 0},
        {u"0x10", 0},
        {u"0x1p3", 0},
        {u"1_000", 0},
        {u"\u0661", 0},
        {u"1e400", 0},
        {u"-1e400", 0},
        {u"1e-400", 0},
        {u"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {u"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {u"0.1", 0.1},
        {u"123456.789", 123456.789},
        {u"00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         u"00000000000000000000000000000000000000001.25", 1.25},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToFloat(c.text), c.expected) << Utf8(c.text);
}

// The checked conversions tell "0" from no number; where the text is one,
// they give what ToInt and ToFloat give, and elsewhere leave the value.
TEST(myfunc, TryToInt_TryToFloat_tell_a_number_from_none)
{
    struct Case {
        std::u16string text;
        bool isInt;
        bool isFloat;
    };
    const Case cases[] = {
        {u"0", true, true},         {u"-0", true, true},       {u"abc", false, false},
        {u"", false, false},        {u" 12", true, true},      {u"12 ", false, false},
        {u"$1F", true, false},      {u"0x10", true, false},    {u"3.5", false, true},
        {u".", false, true},        {u"-", false, false},      {u"1e3", false, true},
        {u"1e", false, false},      {u"2147483648", false, true}, {u"-2147483648", true, true},
        {u"$FFFFFFFF", true, false}, {u"1e400", false, false}, {u"1e-400", false, false},
        {u"4.9406564584124654e-324", false, true}, {u"inf", false, false}, {u"1,5", false, false},
    };
    for (const auto& c : cases) {
        int32_t i = 77;
        EXPECT_EQ(TryToInt(c.text, i), c.isInt) << Utf8(c.text);
        EXPECT_EQ(i, c.isInt ? ToInt(c.text) : 77) << Utf8(c.text);
        double f = 7.5;
        EXPECT_EQ(TryToFloat(c.text, f), c.isFloat) << Utf8(c.text);
        EXPECT_EQ(f, c.isFloat ? ToFloat(c.text) : 7.5) << Utf8(c.text);
    }
}

// Fixed decimals round half up from the value the double holds exactly.
TEST(myfunc, FixedStr_decimals)
{
    struct Case {
        double v;
        int32_t decimals;
        std::u16string expected;
    };
    const Case cases[] = {
        {0.0, 2, u"0.00"},
        {1.0, 0, u"1"},
        {0.125, 2, u"0.13"},    // an exact tie goes up, not to even
        {0.375, 2, u"0.38"},
        {2.5, 0, u"3"},
        {-2.5, 0, u"-3"},
        {2.345, 2, u"2.35"},    // held as 2.34500000000000019984
        {1.005, 2, u"1.00"},    // held as 1.00499999999999989342
        {-0.001, 2, u"0.00"},   // no sign on a zero
        {1234.5678, 1, u"1234.6"},
        {3.0, -4, u"3"},        // fewer than none: none
        {0.1, 20, u"0.100000000000000"},  // more than 15: 15
        {2251799813685248.5, 0, u"2251799813685249"},  // 2^51 + 1/2, exact
        {1e20, 2, u"100000000000000000000.00"},
        {std::numeric_limits<double>::infinity(), 2, u"INF"},
        {-std::numeric_limits<double>::infinity(), 2, u"-INF"},
        {std::numeric_limits<double>::quiet_NaN(), 2, u"NAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedStr(c.v, c.decimals), c.expected) << c.v << " " << c.decimals;
    EXPECT_EQ(DimText(0, 0, 3, 4, 3), u"5.000");
    EXPECT_EQ(DimText(0, 0, 1, 1, 4), u"1.4142");
}

TEST(myfunc, FloatStr_layout)
{
    const FloatStrCase cases[] = {
        {0.5, "0.5"},
        {100, "100"},
        {1.0 / 3, "0.333333333333333"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.000099999, "9.9999E-5"},
        {1e-5, "1E-5"},
        {123456789012345, "123456789012345"},
        {100000000000000, "100000000000000"},
        {1e15, "1E15"},
        {999999999999999.9, "1E15"},
        // Exact ties in the 16th digit round up, at every magnitude.
        {123.0001220703125, "123.000122070313"},
        {123456789012344.5, "123456789012345"},
        {0x1p-22, "2.38418579101563E-7"},
        {1234567890123445.0, "1.23456789012345E15"},
        {999999999999999.5, "1E15"},
        // Just below a tie is no tie.
        {123.00012207031249, "123.000122070312"},
        {1.5e20, "1.5E20"},
        {-2.25, "-2.25"},
        {123.456, "123.456"},
        {0.1 + 0.2, "0.3"},
        {-1e-100, "-1E-100"},
        {1.25e100, "1.25E100"},
        {12345678901234567890.0, "1.23456789012346E19"},
        {0.0, "0"},
        {-0.0, "0"},
        {std::numeric_limits<double>::max(), "1.79769313486231E308"},   // not past the range
        {1.797693134862315e308, "1.79769313486231E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(FloatStr(c.value)), c.expected) << c.expected;
}

// FloatStr then ToFloat gives back every finite value rounded to 15
// significant digits: random bit patterns cover all magnitudes and both
// signs; a second run draws subnormals only.
TEST(myfunc, FloatStr_round_trip_all_magnitudes)
{
    std::mt19937_64 rng(0x6D323834u);
    auto check = [](double v) {
        const std::u16string text = FloatStr(v);
        ASSERT_EQ(text.find(u','), std::u16string::npos) << Utf8(text);
        ASSERT_EQ(ToFloat(text), RoundTo15(v)) << Utf8(text);
    };
    for (int k = 0; k < 200000; ++k) {
        const double v = std::bit_cast<double>(rng());
        if (std::isfinite(v))
            check(v);
    }
    for (int k = 0; k < 20000; ++k) {
        const uint64_t bits = (rng() & 0x800FFFFFFFFFFFFFu);
        check(std::bit_cast<double>(bits));
    }
}

// FormatFloat's fast route for the fixed notation against the exact route
// it stands in for, where the fast one could slip: every decade and its
// bounds, 15-digit values that are carried to the next decade, and values
// at and around exact ties of the 16th digit, besides random ones.
TEST(myfunc, FormatFloat_fast_route_matches_exact)
{
    auto expectSame = [](double v) {
        std::array<char16_t, jwwgaibu::kFloatRoom> fast{}, exact{};
        const std::u16string_view f(fast.data(), static_cast<size_t>(jwwgaibu::FormatFloat(v, fast.data()) - fast.data()));
        const std::u16string_view x(exact.data(),
                                    static_cast<size_t>(jwwgaibu::FormatFloatExact(v, exact.data()) - exact.data()));
        ASSERT_EQ(Utf8(std::u16string(f)), Utf8(std::u16string(x))) << std::bit_cast<uint64_t>(v);
    };
    auto around = [&expectSame](double v, int steps) {
        for (int k = 0; k < steps; ++k) {
            v = std::nextafter(v, 0.0);
        }
        for (int k = 0; k <= 2 * steps; ++k) {
            expectSame(v);
            expectSame(-v);
            v = std::nextafter(v, std::numeric_limits<double>::infinity());
        }
    };
    std::mt19937_64 rng(0x46617374u);
    for (int e = -6; e <= 16; ++e) {
        const double p = std::pow(10.0, e);
        around(p, 4);
        around(p * (1 - 5e-16), 4); // rounds up to the power
        for (int k = 0; k < 20000; ++k)
            expectSame(p * std::uniform_real_distribution<double>(1, 10)(rng));
    }
    // 16 significant digits ending in 5, read to the nearest double: the tie
    // itself where a double holds it, else the doubles on either side.
    for (int k = 0; k < 40000; ++k) {
        const uint64_t digits = 100000000000000u + rng() % 900000000000000u;
        const int exp10 = static_cast<int>(rng() % 21) - 6;
        const std::string text = std::to_string(digits) + "5e" + std::to_string(exp10 - 15);
        double tie = 0;
        std::from_chars(text.data(), text.data() + text.size(), tie);
        around(tie, 2);
    }
    // Exact ties: i + f / 2^k with 16 - k digits in i and f odd has 16
    // significant digits, the last a 5; below 1, f / 2^(16 + z) does, for
    // z zeros after the point.
    for (int k = 1; k <= 15; ++k) {
        const auto low = static_cast<uint64_t>(std::pow(10.0, 15 - k));
        for (int n = 0; n < 2000; ++n) {
            const uint64_t whole = low + rng() % (9 * low);
            const uint64_t odd = (rng() % (uint64_t{1} << k)) | 1;
            expectSame(static_cast<double>(whole) + std::ldexp(static_cast<double>(odd), -k));
        }
    }
    for (int z = 0; z <= 3; ++z) {
        const double scale = std::ldexp(1.0, 16 + z);
        const auto low = static_cast<uint64_t>(std::ceil(scale / std::pow(10.0, z + 1)));
        const auto high = static_cast<uint64_t>(scale / std::pow(10.0, z));
        for (int n = 0; n < 2000; ++n)
            expectSame(static_cast<double>((low + rng() % (high - low)) | 1) / scale);
    }
    // Decimals of up to 16 digits with 0 to 6 of them after the point, and
    // their neighbours: the route of values exact at four decimals, its
    // bound of 15 digits (about 10^11 with four decimals) and what lies
    // just beyond either.
    for (int k = 0; k < 200000; ++k) {
        const uint64_t digits = rng() % 10000000000000000u / static_cast<uint64_t>(std::pow(10.0, rng() % 16));
        const double v = static_cast<double>(digits) / std::pow(10.0, static_cast<double>(rng() % 7));
        around(v, 1);
    }
    for (const double v : {99999999999.9999, 100000000000.0001, 99999999.9999, 100000000.5, 12345678.0625,
                           0.0001, 0.00015, 1e11, 1e12 + 0.5, 999999999999999.0})
        around(v, 3);
    for (int k = 0; k < 200000; ++k) {
        const double v = std::bit_cast<double>(rng());
        if (std::isfinite(v))
            expectSame(v);
    }
}

TEST(myfunc, Distance2P_extended_precision)
{
    EXPECT_EQ(Distance2P(0, 0, 3, 4), 5);
    EXPECT_EQ(Distance2P(-1, -1, 2, 3), 5);
    EXPECT_EQ(Distance2P(7, 7, 7, 7), 0);
    // The squares would overflow a double; the extended sum does not.
    EXPECT_DOUBLE_EQ(Distance2P(0, 0, 3e200, 4e200), 5e200);
}

TEST(myfunc, StrLen_CharAt_code_units)
{
    const std::u16string face = u"a\U0001F600b";
    EXPECT_EQ(StrLen(u""), 0);
    EXPECT_EQ(StrLen(face), 4);
    EXPECT_EQ(CharAt(face, 0), u"a");
    EXPECT_EQ(CharAt(face, 1), std::u16string(1, char16_t{0xD83D}));
    EXPECT_EQ(CharAt(face, 3), u"b");
    // Outside the text: the empty text, never a read beyond it.
    EXPECT_EQ(CharAt(face, 4), u"");
    EXPECT_EQ(CharAt(face, -1), u"");
    EXPECT_EQ(CharAt(u"", 0), u"");
}

TEST(myfunc, IndexOfStr_first_occurrence)
{
    EXPECT_EQ(IndexOfStr(u"-", u"hp12-"), 4);
    EXPECT_EQ(IndexOfStr(u"ab", u"xabab"), 1);
    EXPECT_EQ(IndexOfStr(u"hp", u"hp"), 0);
    EXPECT_EQ(IndexOfStr(u"A", u"a"), -1);
    EXPECT_EQ(IndexOfStr(u"abc", u"ab"), -1);
    EXPECT_EQ(IndexOfStr(u"", u"abc"), -1);
    EXPECT_EQ(IndexOfStr(u"a", u""), -1);
}

TEST(myfunc, SubStr_clamping)
{
    struct Case {
        int32_t i;
        int32_t n;
        std::u16string expected;
    };
    const Case cases[] = {
        {-1, 2, u"ab"}, {1, 5, u"bc"}, {0, 3, u"abc"}, {1, 1, u"b"}, {3, 1, u""},
        {2, 0, u""}, {0, -1, u""}, {-5, 1, u"a"}, {100, 100, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubStr(u"abc", c.i, c.n), c.expected) << c.i << " " << c.n;

    EXPECT_EQ(SubStrFrom(u"abc", 3), u"");
    EXPECT_EQ(SubStrFrom(u"abc", 4), u"");
    EXPECT_EQ(SubStrFrom(u"abc", 1), u"bc");
    EXPECT_EQ(SubStrFrom(u"abc", 0), u"abc");
    EXPECT_EQ(SubStrFrom(u"abc", -2), u"abc");
}

TEST(myfunc, StripBlanks_blanks_and_controls)
{
    EXPECT_EQ(StripBlanks(u"a b\u3000c\t\r\n"), u"abc");
    EXPECT_EQ(StripBlanks(u""), u"");
    EXPECT_EQ(StripBlanks(u" \u3000\x01\x1F"), u"");
    // Only those: no-break space and DEL stay.
    EXPECT_EQ(StripBlanks(u"\u00A0x\x7F"), u"\u00A0x\x7F");
}

TEST(myfunc, IsHankaku_bounds)
{
    const std::pair<std::u16string, bool> cases[] = {
        {u"A", true}, {U("ｱ"), true}, {u" ", true}, {u"~", true}, {u"\uFF61", true}, {u"\uFF9F", true},
        {U("あ"), false}, {U("Ａ"), false}, {u"\t", false}, {u"\x7F", false}, {u"\uFF60", false},
        {u"\uFFA0", false}, {u"", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IsHankaku(text), expected) << Utf8(text);
}

TEST(myfunc, SurrogateKind_first_unit)
{
    const std::u16string face = u"\U0001F600";
    EXPECT_EQ(SurrogateKind(face), 1);
    EXPECT_EQ(SurrogateKind(face.substr(1)), 2);
    EXPECT_EQ(SurrogateKind(u"a\xD800"), 0);
    EXPECT_EQ(SurrogateKind(U("線")), 0);
    EXPECT_EQ(SurrogateKind(u""), 0);
}

TEST(myfunc, FileExistsSafe_files_only)
{
    const testutil::TempDir temp("m284-myfunc-");
    const std::filesystem::path& dir = temp.path();
    WriteFile(dir / "f.txt", "x");
    std::filesystem::create_directory(dir / "sub");

    EXPECT_TRUE(FileExistsSafe((dir / "f.txt").u16string()));
    EXPECT_FALSE(FileExistsSafe((dir / "sub").u16string()));
    EXPECT_FALSE(FileExistsSafe((dir / "missing.txt").u16string()));
    EXPECT_FALSE(FileExistsSafe((dir / "missing" / "f.txt").u16string()));
    EXPECT_FALSE(FileExistsSafe(u""));
    EXPECT_FALSE(FileExistsSafe((dir / "f.txt").u16string() + u'\0' + u"x"));
#ifndef _WIN32
    std::filesystem::create_symlink(dir / "f.txt", dir / "link");
    std::filesystem::create_symlink(dir / "gone.txt", dir / "dangling");
    std::filesystem::create_directory_symlink(dir / "sub", dir / "dirlink");
    EXPECT_TRUE(FileExistsSafe((dir / "link").u16string()));
    EXPECT_FALSE(FileExistsSafe((dir / "dangling").u16string()));
    EXPECT_FALSE(FileExistsSafe((dir / "dirlink").u16string()));
#endif
}

TEST(myfunc, DeleteFileSafe_reports_failure)
{
    const testutil::TempDir temp("m284-myfunc-");
    const std::filesystem::path& dir = temp.path();
    WriteFile(dir / "f.txt", "x");
    std::filesystem::create_directory(dir / "sub");

    EXPECT_TRUE(DeleteFileSafe((dir / "f.txt").u16string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "f.txt"));
    EXPECT_FALSE(DeleteFileSafe((dir / "f.txt").u16string()));
    EXPECT_FALSE(DeleteFileSafe((dir / "sub").u16string()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
    EXPECT_FALSE(DeleteFileSafe((dir / "missing" / "f.txt").u16string()));
    EXPECT_FALSE(DeleteFileSafe(u""));
}

TEST(myfunc, EscPressed_source)
{
    SetEscKeySource([] { return true; });
    EXPECT_TRUE(EscPressed());
    SetEscKeySource([] { return false; });
    EXPECT_FALSE(EscPressed());
    SetEscKeySource(nullptr);
    // Nobody holds the key during the tests; elsewhere it is never down.
    EXPECT_FALSE(EscPressed());
}

TEST(myfunc, MakeRGB_layout)
{
    struct Case {
        int32_t r, g, b, expected;
    };
    const Case cases[] = {
        {255, 0, 0, 255}, {0, 0, 255, 16711680}, {0, 255, 0, 65280}, {255, 255, 255, 16777215},
        {1, 2, 3, 197121}, {256, 0, 0, 256}, {-1, 0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeRGB(c.r, c.g, c.b), c.expected) << c.r << " " << c.g << " " << c.b;
}
