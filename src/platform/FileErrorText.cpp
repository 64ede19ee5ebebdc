// Why a file could not be read or written, as a text for a message.
#include "JwwTool.h"

namespace {

// By TJwwFileError, in its order.
constexpr TJwwMessage kReasons[] = {
    {"no error", nullptr, "エラーはありません"},
    {"the file or a folder on its path does not exist", nullptr, "ファイルまたはパスのフォルダーがありません"},
    {"not a regular file", nullptr, "通常のファイルではありません"},
    {"access denied", nullptr, "アクセスが拒否されました"},
    {"the disk is full or the file too large", nullptr, "ディスクがいっぱいか、ファイルが大きすぎます"},
    {"out of memory", nullptr, "メモリーが足りません"},
    {"reading failed", nullptr, "読み込みに失敗しました"},
    {"writing failed", nullptr, "書き込みに失敗しました"},
    {"the name cannot name a file", nullptr, "ファイル名として使えない名前です"},
    {"the system refused the file", nullptr, "システムがファイルを拒否しました"},
};
static_assert(std::size(kReasons) == static_cast<size_t>(TJwwFileError::Other) + 1);

} // namespace

const char* FileErrorText(TJwwFileError e, TJwwLanguage language)
{
    const auto i = static_cast<size_t>(e);
    const TJwwMessage& m = kReasons[i < std::size(kReasons) ? i : std::size(kReasons) - 1];
    return language == TJwwLanguage::Japanese ? m.japanese : m.english;
}

const char* FileErrorText(TJwwFileError e)
{
    return FileErrorText(e, TJwwLanguage::English);
}
