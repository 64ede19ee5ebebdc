// The write-back's replace policy, one for every platform, over the calls of
// FileSystem.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace jwwgaibu {

// Replaces the file at path piece by piece. Normally atomic: a new temporary
// file beside it ("<name>.<process id>-<n>.tmp", with the old file's
// permission bits and, where the process may set it, its owner) is renamed
// over it on Commit, and the rename is made durable where the system allows.
// A symbolic link is written through to the file it names. A path (or the
// file a link names) where something other than a regular file stands is
// refused as NotAFile and nothing is touched. Where the folder forbids
// creating the temporary file, or the file has other names (hard links),
// the file itself is emptied, made durable so, and rewritten on Commit from
// the bytes held until then, so that a killed run leaves at most a prefix of
// the new bytes. A replacer that fails, or is destroyed without a successful
// Commit, removes its temporary file; a file rewritten in place is then left
// empty. Temporary files of this pattern beside path whose process is gone
// (a killed run) are removed first.
class FileReplacer {
public:
    explicit FileReplacer(const std::u16string& path);
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // Appends bytes; false when the file could not be created or written,
    // and from then on.
    bool Write(std::string_view bytes);
    // Flushes and closes the file and renames it over path. False on any
    // failure, after the cleaning up above.
    bool Commit();
    // Why creating, writing or committing failed; None while all went well.
    TJwwFileError Error() const { return error_; }

private:
    enum class State { Writing, Failed, Done };

    // Keeps the first reason of a failure: what the cleaning up meets later
    // is its consequence.
    void Fail(TJwwFileError why);
    // Opens the target itself and empties it durably.
    void OpenInPlace();
    // Writes the bytes held for a rewrite in place; false when that failed.
    bool WritePending();
    // Abandons the write: the temporary file is removed; a target written in
    // place is left empty, never partial.
    void Discard();

    std::u16string target_;
    std::u16string temp_;
    platform::WritableFile file_;
    // The target itself is written: the folder forbids creating the
    // temporary file, or the target has more names than this one.
    bool inPlace_ = false;
    // The bytes of a rewrite in place, held until Commit so that the file
    // spends as little time as can be neither empty nor whole. A rewrite
    // that runs out of memory for them writes as it goes.
    std::vector<std::string> pending_;
    bool holdPending_ = true;
    State state_ = State::Writing;
    TJwwFileError error_ = TJwwFileError::None;
};

} // namespace jwwgaibu
