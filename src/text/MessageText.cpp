// A message's text with its placeholders filled in.
#include "JwwMessages.h"

// Chooses a message's pattern by language and count, then fills {1} to {9} in one pass, so braces
// inside an argument are never expanded.
std::string JwwMessageText(const TJwwMessage& m, TJwwLanguage lang, std::initializer_list<std::string_view> args)
{
    const std::string_view* const a = args.begin();
    const char* pattern = m.english;
    // A null Japanese text falls through to English, its singular included.
    if (lang == TJwwLanguage::Japanese && m.japanese != nullptr)
        pattern = m.japanese;
    else if (m.englishOne != nullptr && args.size() > 0 && a[0] == "1")
        pattern = m.englishOne;
    const std::string_view p = pattern != nullptr ? pattern : "";
    std::string out;
    out.reserve(p.size() + 32);
    for (size_t i = 0; i < p.size(); ++i) {
        // Tested before placeholders, so "{{1}" yields a literal "{1}".
        if (p[i] == '{' && i + 1 < p.size() && p[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (p[i] == '{' && i + 2 < p.size() && p[i + 1] >= '1' && p[i + 1] <= '9' && p[i + 2] == '}'
                   && static_cast<size_t>(p[i + 1] - '1') < args.size()) {
            out += a[static_cast<size_t>(p[i + 1] - '1')];
            i += 2;
        } else {
            // "{3}" with only two arguments also lands here and stays as written.
            out += p[i];
        }
    }
    return out;
}
