// The rules of a command file's lines: each line split as the host splits
// it, then held against the rule of its key (a table over keys, as the
// reader's matching order is). The file around the lines, its encoding and
// line ends, is JwwCheck.cpp's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "JwwCheck.h"
#include "JwwMessages.h"
#include "exchange/Tokenizer.h"

namespace jwwgaibu {

// The most characters of a token a fault quotes.
inline constexpr size_t kShownChars = 80;

// Holds the lines of one command file, one at a time, against their rules,
// into the summary given (the kinds counted, the attribute lines, hq), each
// fault to the sink. With every, each distinct attribute line goes there
// too; without, what is kept of them is bounded.
class TCommandChecker {
public:
    TCommandChecker(TJwwCheckSummary& s, const TJwwCheckFaultSink& fault, std::vector<std::string>* every,
                    TJwwLanguage language)
        : s_(s), fault_(fault), every_(every), language_(language) {}

    // Checks line no (1 for the first) of the file.
    void Line(size_t no, std::u16string_view line);
    // After the last line: what is left open is a fault.
    void End();
    // The line, coming next, is free text: a text's own line or a comment.
    bool FreeText(std::u16string_view line) const;

    // The rules of the lines, by the key that matched: the whole line and
    // which of the row's keys t0 passed.
    void HostRecord(std::u16string_view line, std::u16string_view key);
    void HostRecordKey(std::u16string_view line, std::u16string_view key);
    void Quit(std::u16string_view line, std::u16string_view key);
    void Segment(std::u16string_view line, std::u16string_view key);
    void PolylineEnd(std::u16string_view line, std::u16string_view key);
    void Mark(std::u16string_view line, std::u16string_view key);
    void Text(std::u16string_view line, std::u16string_view key);
    void PolylineStart(std::u16string_view line, std::u16string_view key);
    void DimensionStart(std::u16string_view line, std::u16string_view key);
    void Zusun(std::u16string_view line, std::u16string_view key);
    void Area(std::u16string_view line, std::u16string_view key);
    void CircleOrArc(std::u16string_view line, std::u16string_view key);
    void PointOrMark(std::u16string_view line, std::u16string_view key);
    void Solid(std::u16string_view line, std::u16string_view key);
    void RoundSolid(std::u16string_view line, std::u16string_view key);
    void Ring(std::u16string_view line, std::u16string_view key);
    void Font(std::u16string_view line, std::u16string_view key);
    void LayerAttribute(std::u16string_view line, std::u16string_view key);
    void NumberAttribute(std::u16string_view line, std::u16string_view key);
    void TextKindAttribute(std::u16string_view line, std::u16string_view key);
    void TextCodeAttribute(std::u16string_view line, std::u16string_view key);
    void NoCommand(std::u16string_view line, std::u16string_view key);

private:
    enum class TExpect { Command, Text, DimLine, DimHeader };

    void Fault(const TJwwMessage& m, std::initializer_list<std::string_view> args = {}) { FaultAt(no_, m, args); }
    void FaultAt(size_t line, const TJwwMessage& m, std::initializer_list<std::string_view> args = {})
    {
        ++s_.faults;
        fault_({line, JwwMessageText(m, language_, args)});
    }
    std::string Text(const TJwwMessage& m, std::initializer_list<std::string_view> args = {}) const
    {
        return JwwMessageText(m, language_, args);
    }
    void Count(TJwwCommandKind k) { ++s_.kinds[static_cast<size_t>(k)]; }
    // An attribute line, counted and listed once.
    void Attribute(std::u16string_view line);
    // t0 in double quotes, as a fault names the line.
    std::string Key() const;
    // One token only, else a fault.
    bool OneValue();

    // The tokens from first on are reals; count tokens in all, else a fault
    // naming the shape as what (with its arguments) says, worded only then.
    bool Numbers(int32_t first, int32_t count, const TJwwMessage& what,
                 std::initializer_list<std::string_view> whatArgs = {});
    // The tokens first .. last - 1 are reals, else a fault.
    bool Reals(int32_t first, int32_t last);
    bool IsSegment() const;
    void Command(std::u16string_view line);
    void TextHeader(std::u16string_view line, bool dimension);
    // A line inside an open polyline that is none of its own: the host ends
    // the polyline there.
    void BreakPolyline();

    TJwwCheckSummary& s_;
    const TJwwCheckFaultSink& fault_;
    std::vector<std::string>* every_;
    TJwwLanguage language_;
    std::unordered_set<std::string> seen_;  // the attribute lines listed so far
    std::unordered_set<size_t> hashes_;     // those after them, bounded
    TTokenizer t_;
    size_t no_ = 0;
    TExpect expect_ = TExpect::Command;
    size_t openedAt_ = 0;
    bool inPolyline_ = false;
    bool brokenPolyline_ = false;
    size_t polylineAt_ = 0;
};

} // namespace jwwgaibu
