// The user's language where the system is not Windows: the locale's
// messages category as the environment names it.
#include "JwwMessages.h"

#include <cstdlib>
#include <string_view>

TJwwLanguage JwwUserLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v == nullptr || *v == '\0')
            continue;
        const std::string_view locale(v);
        // "ja", "ja_JP.UTF-8", "ja_JP.eucJP" ...
        const bool japanese = locale.starts_with("ja") && (locale.size() == 2 || locale[2] == '_' || locale[2] == '.');
        return japanese ? TJwwLanguage::Japanese : TJwwLanguage::English;
    }
    return TJwwLanguage::English;
}
