// The bodies of the UTF-8 codec that work on whole texts, into a buffer, and
// the public conversions of JwwTool.h over them.
#include "text/Utf8.h"

#include "JwwTool.h"

namespace jwwgaibu {

char16_t* DecodeUtf8(std::string_view bytes, char16_t* out)
{
    return DecodeByRuns(bytes, out, [](const unsigned char* p, const unsigned char* end, char16_t*& o) {
        const Utf8Sequence s = Utf8SequenceAt(p, end);
        if (s.valid)
            o = PutUtf16(s.cp, o);
        else
            *o++ = kReplacement;
        return p + s.length;
    });
}

void EncodeUtf8(std::u16string_view text, std::string& out)
{
    for (size_t i = 0; i < text.size(); ++i) {
        i = AppendAscii(text, i, out);
        if (i == text.size())
            break;
        uint32_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            c = CombineSurrogates(c, text[++i]);
        else if (IsSurrogate(c))
            c = kReplacement;
        AppendUtf8(out, c);
    }
}

} // namespace jwwgaibu

// ---- The conversions of JwwTool.h --------------------------------------------

std::u16string Utf8ToText(std::string_view s)
{
    std::u16string text(s.size(), u'\0');
    text.resize(static_cast<size_t>(jwwgaibu::DecodeUtf8(s, text.data()) - text.data()));
    return text;
}

std::string TextToUtf8(std::u16string_view s)
{
    std::string bytes;
    bytes.reserve(s.size());
    jwwgaibu::EncodeUtf8(s, bytes);
    return bytes;
}
