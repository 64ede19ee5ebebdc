// The file-system calls the write-back's policy (FileReplace.cpp) is written
// over. Each backend implements them with its own system calls; every
// decision about what to create, keep or remove is the policy's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "JwwFileError.h"

namespace jwwgaibu::platform {

// A file open for writing; closed when destroyed. Every call gives None or
// why it failed.
class WritableFile {
public:
    WritableFile() = default;
    // Takes over a descriptor or handle of the backend.
    explicit WritableFile(intptr_t handle) : handle_(handle) {}
    ~WritableFile()
    {
        if (IsOpen())
            (void)Close();
    }
    WritableFile(WritableFile&& other) noexcept : handle_(other.handle_) { other.handle_ = kNone; }
    WritableFile& operator=(WritableFile&& other) noexcept
    {
        if (this != &other) {
            if (IsOpen())
                (void)Close();
            handle_ = std::exchange(other.handle_, kNone);
        }
        return *this;
    }
    WritableFile(const WritableFile&) = delete;
    WritableFile& operator=(const WritableFile&) = delete;

    bool IsOpen() const { return handle_ != kNone; }
    // Writes all of bytes at the current position.
    TJwwFileError Write(std::string_view bytes);
    // Empties the file; the next write goes to its start.
    TJwwFileError Truncate();
    // Makes what was written durable.
    TJwwFileError Flush();
    // Closes the file; a failure means written bytes may be lost.
    TJwwFileError Close();
    // Gives the file the permission bits and, where the process may set it,
    // the owner of the file at from (where the system has such things).
    void TakeOverAttributes(const std::u16string& from);

private:
    static constexpr intptr_t kNone = -1;
    intptr_t handle_ = kNone;
};

// What stands at a path, links followed.
struct PathStatus {
    bool exists = false;
    bool regular = false;
    uint32_t links = 1;
};
PathStatus StatPath(const std::u16string& path);

// The file a path names once its links are followed, so that a link is
// written through and stays a link (a link that leads nowhere gives the
// path it names, a loop the path itself). nullopt: no path can hold it.
std::optional<std::u16string> FollowLinks(const std::u16string& path);

enum class CreateOutcome { Created, NameTaken, Refused };
// Creates the file at path, never opening one that is there already. With
// ownerOnly, only the owner may read it until it is given other attributes.
// error: why it was refused.
CreateOutcome CreateNewFile(const std::u16string& path, bool ownerOnly, WritableFile& file, TJwwFileError& error);

// Opens the regular file at path for writing, as it is; NotAFile for
// anything else, which is left untouched.
TJwwFileError OpenForRewrite(const std::u16string& path, WritableFile& file);

// Renames from over to and makes the rename durable where the system allows.
TJwwFileError RenameOver(const std::u16string& from, const std::u16string& to);

// True for a character that ends a folder's name in a path.
bool IsPathSeparator(char16_t c);

// The names in folder (a path that ends in a separator, or empty for the
// current folder) that begin with prefix, and maybe others.
std::vector<std::u16string> FolderEntries(const std::u16string& folder, std::u16string_view prefix);

uint64_t CurrentProcessId();

// True when no process with this id runs; one we may not ask about runs.
bool ProcessGone(uint64_t pid);

} // namespace jwwgaibu::platform
