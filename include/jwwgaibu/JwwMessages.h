// The messages the library and the kit give a person, in the user's
// language: English, or Japanese for a Japanese user. Each message is one
// row holding its whole text in each language, with numbered placeholders
// for what it names, so that each language orders its words as it must.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

enum class TJwwLanguage {
    English,
    Japanese,
};

// The user's language: on Windows the user's UI language; elsewhere the
// locale's messages category (LC_ALL, else LC_MESSAGES, else LANG, the first
// that is set and not empty). Japanese for a Japanese one, English for
// every other.
TJwwLanguage JwwUserLanguage();

// One message. The texts are UTF-8 with placeholders {1} .. {9}, each
// replaced by that argument ({{ for a brace of its own). englishOne, where
// not null, is the English text when the first argument is "1" (a count of
// one: "1 fault", against "2 faults"); Japanese has no such form.
struct TJwwMessage {
    const char* english;
    const char* englishOne;
    const char* japanese;
};

// The message's text in lang, its placeholders replaced by args; a
// placeholder with no argument stays as it is.
std::string JwwMessageText(const TJwwMessage& m, TJwwLanguage lang,
                           std::initializer_list<std::string_view> args = {});
