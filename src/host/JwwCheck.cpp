// The command-file checker: the file as the host reads it (its encoding,
// its line ends, bytes that are no character), a piece at a time, each of
// its lines held against the rule of its key (CommandRules.cpp), and the
// summary. The whole result and the bounded stream are one walk.
#include "JwwCheck.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "exchange/RecordKeys.h"
#include "host/CheckMessages.h"
#include "host/CommandRules.h"
#include "JwwTool.h"
#include "platform/LineSplit.h"
#include "platform/Platform.h"
#include "text/Cp932Table.h"

namespace {

namespace keys = jwwgaibu::keys;
namespace m = jwwgaibu::messages;

// The characters of one line of bytes in code page 932; a fault for each
// byte that is no character.
std::u16string DecodeCp932Line(std::string_view bytes, std::string& fault, TJwwLanguage lang)
{
    // Only the first wrong byte of the line is worded, with its place counted from 1; each later
    // one still becomes a question mark, so the rules see a line of the right shape.
    std::u16string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (jwwgaibu::cp932::IsLead(b)) {
            // A lead byte that ends the line gets trail 0, which is below 0x40 and so fails the
            // range test.
            const unsigned char trail = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : static_cast<unsigned char>(0);
            const char16_t c = jwwgaibu::cp932::DecodePair(b, trail);
            const bool validTrail = trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
            // 0x30FB counts as "no such character" unless the pair is 81 45, the one pair that
            // really stands for it.
            if (!validTrail || (c == 0x30FB && !(b == 0x81 && trail == 0x45))) {
                if (fault.empty())
                    fault = JwwMessageText(m::kNoCp932Characters, lang, {std::to_string(i + 1)});
                out += u'?';
                // With a bad trail only the lead byte is used up, and the next byte is read again
                // on its own: 81 20 gives a question mark and a blank. An unassigned pair with a
                // good trail falls through to the step below and uses up both bytes.
                if (!validTrail)
                    continue;
            } else {
                out += c;
            }
            ++i;
            continue;
        }
        // Lead bytes were taken above, so what is left here is single bytes; these few have no
        // character in the code page.
        if (b == 0x80 || b == 0xA0 || b >= 0xFD) {
            if (fault.empty())
                fault = JwwMessageText(m::kNoCp932Character, lang, {std::to_string(i + 1)});
            out += u'?';
            continue;
        }
        out += jwwgaibu::cp932::DecodeSingle(b);
    }
    return out;
}

std::u16string DecodeUtf8Line(std::string_view bytes, std::string& fault, TJwwLanguage lang)
{
    std::u16string out = Utf8ToText(bytes);
    // Bytes that are no UTF-8 do not survive the way to text and back, so a difference shows them.
    // It gives no place in the line, unlike the code page 932 reading.
    if (TextToUtf8(out) != bytes)
        fault = JwwMessageText(m::kNotUtf8, lang);
    return out;
}

// A head of a line cut at a character's end: a lead byte or an unfinished
// UTF-8 sequence at its end is left out, not taken for a wrong byte.
std::string_view WholeCharacters(std::string_view head, bool utf8)
{
    if (utf8) {
        size_t k = head.size();
        size_t back = 0;
        // Steps back over continuation bytes (10xxxxxx) to the byte that began the sequence. If
        // that is a lead byte, the head ends before it; an ASCII end is kept as it is.
        while (k > 0 && back < 4 && (static_cast<unsigned char>(head[k - 1]) & 0xC0) == 0x80)
            --k, ++back;
        if (k > 0 && static_cast<unsigned char>(head[k - 1]) >= 0xC0)
            return head.substr(0, k - 1);
        return head;
    }
    // Code page 932 must be walked from the start, because a trail byte can have the value of a
    // lead byte. The walk overshoots only when a lead stands last: 41 82 A0 ends at 3 and is kept
    // whole, 41 82 ends at 3 of 2 and loses its last byte.
    size_t i = 0;
    while (i < head.size())
        i += jwwgaibu::cp932::IsLead(static_cast<unsigned char>(head[i])) ? 2 : 1;
    return i > head.size() ? head.substr(0, head.size() - 1) : head;
}

// How a line ended.
enum class TLineEnd { CrLf, Lf, Cr, None };

} // namespace

// The walk over a file's bytes: its byte-order mark, its lines split where
// the library's reader splits them, each decoded and handed to the rules.
struct TJwwCommandCheck::TImpl {
    TImpl(TJwwCheckFaultSink faultSink, TJwwCheckLineSink lineSink, std::vector<std::string>* everyAttribute,
          std::vector<std::string>* everyLine, TJwwLanguage lang)
        : onFault(std::move(faultSink)), onLine(std::move(lineSink)), text(everyLine), language(lang),
          checker(s, onFault, everyAttribute, lang)
    {
        s.read = true;
    }

    void Feed(std::string_view bytes)
    {
        if (stopped)
            return;
        // The mark may be spread over small pieces. With 2 bytes held and 10 coming, 2 complete
        // the head and the other 8 go on to Body, after Begin has passed on the head less its
        // mark.
        if (!begun) {
            // The byte-order mark is known after four bytes, or at the end.
            const size_t take = std::min(bytes.size(), 4 - std::min<size_t>(start.size(), 4));
            start.append(bytes.substr(0, take));
            bytes.remove_prefix(take);
            if (start.size() < 4)
                return;
            Begin();
            if (stopped)
                return;
        }
        Body(bytes);
    }

    // Call once, after the last Feed: it ends the line still open and only then lets the rules
    // report what was left unclosed.
    TJwwCheckSummary Finish()
    {
        // A file of fewer than four bytes never got to Begin in Feed.
        if (!begun)
            Begin();
        if (stopped)
            return s;
        // A CR held back has no LF to come any more, so it ends its line alone. Otherwise bytes
        // without a line end make a last, open line; a file ending in CR LF has neither and gets
        // no extra empty line.
        if (pendingCr)
            EndLine(TLineEnd::Cr);
        else if (lineBytes > 0)
            EndLine(TLineEnd::None);
        if (no == 0) {
            Fault(0, m::kEmptyFile, {TextToUtf8(keys::kQuit)});
            return s;
        }
        checker.End();
        if (s.hq && no > 1) {
            // Commands after it, or hq after commands (a fault of its own line).
            if (firstIsQuit)
                Fault(1, m::kQuitAlone, {TextToUtf8(keys::kQuit)});
            // The summary says hq only when it is the file's single line.
            s.hq = false;
        }
        return s;
    }

    void Fault(size_t at, std::string what)
    {
        ++s.faults;
        onFault({at, std::move(what)});
    }
    void Fault(size_t at, const TJwwMessage& msg, std::initializer_list<std::string_view> args = {})
    {
        Fault(at, JwwMessageText(msg, language, args));
    }

    void Begin()
    {
        begun = true;
        std::string_view b = start;
        // UTF-32 comes first: its little-endian mark FF FE 00 00 begins with the UTF-16 mark FF
        // FE. The lengths are given because the literals hold zero bytes, where a plain literal
        // would end.
        if (b.starts_with(std::string_view("\xFF\xFE\0\0", 4)) || b.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
            s.encoding = TJwwCheckEncoding::Utf32;
            Fault(0, m::kUtf32);
            stopped = true;
            return;
        }
        if (b.starts_with("\xFF\xFE") || b.starts_with("\xFE\xFF")) {
            s.encoding = TJwwCheckEncoding::Utf16;
            Fault(0, m::kUtf16);
            stopped = true;
            return;
        }
        // Without this mark the encoding stays as it was and EndLine decodes as code page 932.
        if (b.starts_with("\xEF\xBB\xBF")) {
            s.encoding = TJwwCheckEncoding::Utf8Bom;
            b.remove_prefix(3);
        }
        Body(b);
    }

    void Body(std::string_view bytes)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto* const end = p + bytes.size();
        // Settles a CR that ended the piece before: "a CR" then "LF b" is one CR LF and then b,
        // not two line ends. An empty piece decides nothing and leaves it pending.
        if (pendingCr && p != end) {
            pendingCr = false;
            const bool lf = *p == '\n';
            EndLine(lf ? TLineEnd::CrLf : TLineEnd::Cr);
            p += lf ? 1 : 0;
        }
        jwwgaibu::LineEnds ends(p, end);
        while (p != end) {
            const unsigned char* const e = ends.Next(p);
            // Held before the test for the piece's end, so the start of a line that runs into the
            // next piece is kept.
            Hold(p, e);
            if (e == end)
                return;
            if (*e == '\n') {
                EndLine(TLineEnd::Lf);
                p = e + 1;
            } else if (e + 1 == end) {
                // Its LF may come in the next piece.
                pendingCr = true;
                return;
            } else {
                // The branch above took the case of a CR as last byte, so e[1] lies inside the
                // piece.
                const bool lf = e[1] == '\n';
                EndLine(lf ? TLineEnd::CrLf : TLineEnd::Cr);
                p = e + (lf ? 2 : 1);
            }
        }
    }

    // The line so far, held to its first kJwwCheckLineHeld bytes.
    void Hold(const unsigned char* p, const unsigned char* e)
    {
        // lineBytes counts past the limit while line stops growing; EndLine tells a cut line by
        // the two being different.
        const auto n = static_cast<size_t>(e - p);
        lineBytes += n;
        if (line.size() < kJwwCheckLineHeld)
            line.append(reinterpret_cast<const char*>(p), std::min(n, kJwwCheckLineHeld - line.size()));
    }

    // Reports in a fixed order: the line end, the decoding, the length, then the line itself to
    // its sink, and last the faults of its rule. CR LF is the one ending without a fault.
    void EndLine(TLineEnd how)
    {
        ++no;
        const bool cut = lineBytes > line.size();
        const bool utf8 = s.encoding == TJwwCheckEncoding::Utf8Bom;
        // A cut head may stop inside a character; trimming it keeps the decoder from reporting a
        // byte that is wrong only because of the cut.
        const std::string_view raw = cut ? WholeCharacters(line, utf8) : std::string_view(line);
        if (how == TLineEnd::None)
            Fault(no, m::kLastLineOpen);
        else if (how == TLineEnd::Lf)
            Fault(no, m::kLfAlone);
        else if (how == TLineEnd::Cr)
            Fault(no, m::kCrAlone);
        std::string decodeFault;
        const std::u16string text16 = utf8 ? DecodeUtf8Line(raw, decodeFault, language)
                                          : DecodeCp932Line(raw, decodeFault, language);
        if (!decodeFault.empty())
            Fault(no, decodeFault);
        // Must be asked before checker.Line, which takes this line and moves the checker on to
        // what it expects next. Free text may be long without a fault.
        if (cut && !checker.FreeText(text16))
            Fault(no, m::kLongLine, {std::to_string(lineBytes), std::to_string(line.size())});
        // The whole line must equal the key; a blank after it is enough to make this false.
        if (no == 1)
            firstIsQuit = text16 == keys::kQuit;
        if (onLine || text != nullptr) {
            std::string utf8Line = TextToUtf8(text16);
            if (onLine)
                onLine(no, utf8Line);
            if (text != nullptr)
                text->push_back(std::move(utf8Line));
        }
        checker.Line(no, text16);
        line.clear();
        lineBytes = 0;
    }

    TJwwCheckFaultSink onFault;
    TJwwCheckLineSink onLine;
    std::vector<std::string>* text;
    TJwwLanguage language;
    TJwwCheckSummary s;
    // Keeps references to s and onFault, so it must stay declared after them, and a TImpl must not
    // be copied or moved.
    jwwgaibu::TCommandChecker checker;
    std::string start;      // the first bytes, until the byte-order mark is known
    bool begun = false;
    bool stopped = false;   // UTF-16 or UTF-32: nothing more is read
    std::string line;       // the line so far, its head when long
    size_t lineBytes = 0;   // its bytes in all
    bool pendingCr = false; // the last piece ended in a CR
    bool firstIsQuit = false;
    size_t no = 0;
};

// The two null lists mean that neither the lines nor all attribute lines are gathered, so a long
// file does not grow the check's memory with them.
TJwwCommandCheck::TJwwCommandCheck(TJwwCheckFaultSink onFault, TJwwCheckLineSink onLine, TJwwLanguage language)
    : impl_(std::make_unique<TImpl>(std::move(onFault), std::move(onLine), nullptr, nullptr, language))
{
}

// Defined here, where TImpl is complete, as unique_ptr needs that to delete it.
TJwwCommandCheck::~TJwwCommandCheck() = default;

void TJwwCommandCheck::Feed(std::string_view bytes)
{
    impl_->Feed(bytes);
}

TJwwCheckSummary TJwwCommandCheck::Finish()
{
    return impl_->Finish();
}

namespace {

// Reads the file at path a piece at a time into feed; false, with the
// error, when it cannot be read.
template <typename Feed>
bool ReadPieces(const std::filesystem::path& path, Feed&& feed, TJwwFileError& error)
{
    jwwgaibu::platform::FileReader file(PathToText(path));
    if (!file.IsOpen()) {
        error = file.Error();
        return false;
    }
    // Pieces of 64 KiB, cut anywhere, even within a character or between CR and LF. The view
    // handed to feed is good only during that call, as the buffer is used again.
    std::string buffer(size_t{1} << 16, '\0');
    for (;;) {
        const int64_t n = file.Read(buffer.data(), buffer.size());
        if (n == 0)
            return true;
        // The pieces before the error have been fed already; the callers answer with a fresh
        // result instead of calling Finish.
        if (n < 0) {
            error = file.Error();
            return false;
        }
        feed(std::string_view(buffer.data(), static_cast<size_t>(n)));
    }
}

std::string CannotBeRead(TJwwFileError e, TJwwLanguage language)
{
    return JwwMessageText(m::kCannotBeRead, language, {FileErrorText(e, language)});
}

// The whole result: every fault, every distinct attribute line, every line.
class TWholeCheck {
public:
    // The fault sink holds this, and impl_ points into r_, so the object must stay where it was
    // built.
    explicit TWholeCheck(TJwwLanguage language)
        : impl_([this](const TJwwCheckFault& f) { r_.faults.push_back(f); }, {}, &r_.attributes, &r_.text, language)
    {
    }

    void Feed(std::string_view bytes) { impl_.Feed(bytes); }

    TJwwCheckResult Finish()
    {
        const TJwwCheckSummary s = impl_.Finish();
        r_.read = s.read;
        r_.encoding = s.encoding;
        r_.lines = s.lines;
        r_.hq = s.hq;
        r_.kinds = s.kinds;
        std::stable_sort(r_.faults.begin(), r_.faults.end(),
                         [](const TJwwCheckFault& a, const TJwwCheckFault& b) { return a.line < b.line; });
        // Empties r_, so this too is for one call.
        return std::move(r_);
    }

private:
    // Declared before impl_, which is given the addresses of its lists and must be destroyed
    // first.
    TJwwCheckResult r_;
    TJwwCommandCheck::TImpl impl_;
};

} // namespace



namespace {

size_t ShapesOf(const std::array<size_t, kJwwCommandKinds>& kinds)
{
    size_t n = 0;
    for (size_t k = 0; k < kinds.size(); ++k) {
        const auto kind = static_cast<TJwwCommandKind>(k);
        // Attribute lines, comments and frame lines draw nothing of their own: 5 attributes, 1
        // comment and 3 segments make 3 shapes.
        if (kind != TJwwCommandKind::Attribute && kind != TJwwCommandKind::Comment && kind != TJwwCommandKind::Frame)
            n += kinds[k];
    }
    return n;
}

} // namespace

size_t TJwwCheckResult::Shapes() const
{
    return ShapesOf(kinds);
}

size_t TJwwCheckSummary::Shapes() const
{
    return ShapesOf(kinds);
}

// The names are looked up by the kind's number. This checks their count but not their order, so a
// new kind needs its name at the same position.
static_assert(std::size(jwwgaibu::messages::kKindNames) == kJwwCommandKinds);

const char* CommandKindName(TJwwCommandKind k, size_t n)
{
    const TJwwMessage& name = m::kKindNames[static_cast<size_t>(k)];
    return n == 1 ? name.englishOne : name.english;
}

TJwwCheckResult CheckCommandBytes(std::string_view bytes, TJwwLanguage language)
{
    TWholeCheck check(language);
    check.Feed(bytes);
    return check.Finish();
}

TJwwCheckResult CheckCommandFile(const std::filesystem::path& path, TJwwLanguage language)
{
    TWholeCheck check(language);
    TJwwFileError error = TJwwFileError::None;
    if (ReadPieces(path, [&](std::string_view piece) { check.Feed(piece); }, error))
        return check.Finish();
    TJwwCheckResult r;
    r.faults.push_back({0, CannotBeRead(error, language)});
    return r;
}

// Both sinks are called while the file is read, so faults arrive as the walk finds them, not
// sorted by line as in the whole result.
TJwwCheckSummary CheckCommandStream(const std::filesystem::path& path, const TJwwCheckFaultSink& onFault,
                                    const TJwwCheckLineSink& onLine, TJwwLanguage language)
{
    TJwwCommandCheck check(onFault, onLine, language);
    TJwwFileError error = TJwwFileError::None;
    if (ReadPieces(path, [&](std::string_view piece) { check.Feed(piece); }, error))
        return check.Finish();
    TJwwCheckSummary s;
    s.faults = 1;
    onFault({0, CannotBeRead(error, language)});
    return s;
}

std::string JwwShownText(std::string_view utf8)
{
    constexpr size_t kMost = 80;
    std::string out;
    size_t chars = 0;
    size_t i = 0;
    for (; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // Counts a character at its first byte and stops at the first byte of the 81st, so no
        // UTF-8 sequence is split. 100 ASCII characters give 80 and "... (20 more bytes)"; exactly
        // 80 get no such ending.
        if ((b & 0xC0) != 0x80 && chars++ == kMost)
            break;
        // Control bytes are written out, a tab as \x09, so quoted text cannot break the line it is
        // shown in.
        if (b < 0x20 || b == 0x7F) {
            constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += static_cast<char>(b);
        }
    }
    if (i < utf8.size())
        out += "... (" + std::to_string(utf8.size() - i) + " more bytes)";
    return out;
}

std::string CheckSummary(const TJwwCheckResult& r, TJwwLanguage language)
{
    // Fills only the fields the other overload reads.
    TJwwCheckSummary s;
    s.hq = r.hq;
    s.kinds = r.kinds;
    // The full count, taken apart from the shortened list below, so that the wording can say how
    // many are left out.
    s.distinctAttributes = r.attributes.size();
    s.attributes.assign(r.attributes.begin(), r.attributes.begin() + static_cast<std::ptrdiff_t>(
                                                  std::min(r.attributes.size(), kJwwSummaryAttributes)));
    return CheckSummary(s, language);
}

std::string CheckSummary(const TJwwCheckSummary& r, TJwwLanguage language)
{
    const auto text = [language](const TJwwMessage& msg, std::initializer_list<std::string_view> args = {}) {
        return JwwMessageText(msg, language, args);
    };
    if (r.hq)
        return text(m::kAccepted, {TextToUtf8(keys::kQuit)});
    size_t commands = 0;
    std::string kinds;
    for (size_t k = 0; k < r.kinds.size(); ++k) {
        if (r.kinds[k] == 0)
            continue;
        // Attribute lines count as commands but are left out of the list of kinds, having their
        // own wording below: 3 segments and 5 attributes are 8 commands, 3 shapes.
        commands += r.kinds[k];
        if (static_cast<TJwwCommandKind>(k) == TJwwCommandKind::Attribute)
            continue;
        const std::string n = std::to_string(r.kinds[k]);
        if (!kinds.empty())
            kinds += text(m::kKindSeparator);
        kinds += text(m::kKindCount, {n, text(m::kKindNames[k], {n})});
    }
    const std::string counted = text(m::kCommands, {std::to_string(commands)});
    const std::string shapes = text(m::kShapes, {std::to_string(r.Shapes())});
    const size_t attributes = r.kinds[static_cast<size_t>(TJwwCommandKind::Attribute)];
    if (attributes == 0)
        return kinds.empty() ? text(m::kSummaryBare, {counted, shapes}) : text(m::kSummaryKinds, {counted, kinds, shapes});
    // A long file sets hundreds: the first few say enough.
    std::string listed;
    for (size_t i = 0; i < r.attributes.size(); ++i)
        listed += (i ? " " : "") + JwwShownText(r.attributes[i]);
    const std::string n = std::to_string(attributes);
    const std::string name = text(m::kKindNames[static_cast<size_t>(TJwwCommandKind::Attribute)], {n});
    // Used only when more are counted than listed, 25 counted and 10 listed giving 15; in the
    // other case the unsigned difference means nothing, and the first choice below leaves it out.
    const std::string more = std::to_string(r.distinctAttributes - r.attributes.size());
    // Once the count reaches its bound there may be more distinct lines than it says, hence the
    // "at least" wording.
    const std::string attributeLines
        = r.distinctAttributes <= r.attributes.size()                  ? text(m::kAttributeLines, {n, name, listed})
        : r.distinctAttributes >= kJwwDistinctAttributesCounted ? text(m::kAttributeLinesAtLeast, {n, name, listed, more})
                                                                : text(m::kAttributeLinesMore, {n, name, listed, more});
    return kinds.empty() ? text(m::kSummaryAttributes, {counted, attributeLines, shapes})
                         : text(m::kSummaryKindsAttributes, {counted, kinds, attributeLines, shapes});
}
