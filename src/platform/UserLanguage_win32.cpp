// The user's language on Windows: the language of the user's interface.
#include "JwwMessages.h"

#include <windows.h>

TJwwLanguage JwwUserLanguage()
{
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? TJwwLanguage::Japanese
                                                                      : TJwwLanguage::English;
}
