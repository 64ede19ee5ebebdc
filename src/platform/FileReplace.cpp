// The write-back's replace policy: which file is written, what is kept of
// the old one, and what a failure leaves. The system calls are the
// backends' (FileSystem.h).

#include "platform/FileReplace.h"

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Platform.h"

namespace jwwgaibu {

namespace {

using platform::CreateOutcome;

void AppendDecimal(std::u16string& out, uint64_t n)
{
    char16_t digits[20];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count > 0)
        out += digits[--count];
}

// The process id in a name of our temporary files, "<prefix><pid>-<n>.tmp";
// nullopt for any other name.
std::optional<uint64_t> LeftoverPid(std::u16string_view name, std::u16string_view prefix)
{
    constexpr std::u16string_view kSuffix = u".tmp";
    if (name.size() <= prefix.size() + kSuffix.size() || !name.starts_with(prefix) || !name.ends_with(kSuffix))
        return std::nullopt;
    const std::u16string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
    const size_t dash = middle.find(u'-');
    if (dash == 0 || dash == std::u16string_view::npos || dash + 1 == middle.size() || dash > 10)
        return std::nullopt;
    uint64_t pid = 0;
    for (size_t i = 0; i < middle.size(); ++i) {
        if (i == dash)
            continue;
        const char16_t c = middle[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (i < dash)
            pid = pid * 10 + static_cast<uint64_t>(c - u'0');
    }
    return pid;
}

// Removes our temporary files beside target whose process is gone: what a
// killed run left behind. A process that exists, or that we may not ask
// about, keeps its file.
void RemoveLeftovers(const std::u16string& target)
{
    size_t cut = target.size();
    while (cut > 0 && !platform::IsPathSeparator(target[cut - 1]))
        --cut;
    const std::u16string folder = target.substr(0, cut);
    const std::u16string prefix = target.substr(cut) + u'.';
    for (const std::u16string& name : platform::FolderEntries(folder, prefix)) {
        const auto pid = LeftoverPid(name, prefix);
        if (pid && platform::ProcessGone(*pid))
            platform::RemoveFile(folder + name);
    }
}

} // namespace

FileReplacer::FileReplacer(const std::u16string& path)
{
    const auto resolved = path.empty() ? std::nullopt : platform::FollowLinks(path);
    if (!resolved || resolved->empty()) {
        Fail(TJwwFileError::BadName);
        state_ = State::Failed;
        return;
    }
    target_ = *resolved;
    const platform::PathStatus old = platform::StatPath(target_);
    if (old.exists && !old.regular) {
        // A FIFO, a device or a folder is no file of ours to replace.
        Fail(TJwwFileError::NotAFile);
        state_ = State::Failed;
        return;
    }
    RemoveLeftovers(target_);

    const bool exists = old.exists;
    if (exists && old.links > 1) {
        // A rename would give only this name the new content.
        OpenInPlace();
    } else {
        // A name of our own beside the target; an exclusive create never
        // reuses a file that is there already, so a clash just tries the
        // next name. Until it has the old file's attributes, only we may
        // read it.
        std::u16string stem = target_ + u'.';
        AppendDecimal(stem, platform::CurrentProcessId());
        stem += u'-';
        bool refused = false;
        TJwwFileError refusal = TJwwFileError::Other;
        for (int attempt = 0; attempt < 100 && !file_.IsOpen(); ++attempt) {
            std::u16string temp = stem;
            AppendDecimal(temp, static_cast<uint64_t>(attempt));
            temp += u".tmp";
            TJwwFileError why = TJwwFileError::None;
            const CreateOutcome outcome = platform::CreateNewFile(temp, exists, file_, why);
            if (outcome == CreateOutcome::Created) {
                temp_ = std::move(temp);
            } else if (outcome == CreateOutcome::Refused) {
                refused = true;
                refusal = why;
                break;
            }
        }
        if (file_.IsOpen() && exists)
            file_.TakeOverAttributes(target_);
        else if (refused && exists)
            OpenInPlace();
        if (!file_.IsOpen())
            Fail(refusal);
    }
    if (!file_.IsOpen())
        state_ = State::Failed;
}

FileReplacer::~FileReplacer()
{
    if (state_ == State::Writing)
        Discard();
}

void FileReplacer::Fail(TJwwFileError why)
{
    if (error_ == TJwwFileError::None)
        error_ = why;
}

void FileReplacer::OpenInPlace()
{
    inPlace_ = true;
    platform::WritableFile file;
    TJwwFileError why = platform::OpenForRewrite(target_, file);
    if (why == TJwwFileError::None)
        why = file.Truncate();
    // Empty on the disk before any new byte: never the old records mixed in.
    if (why == TJwwFileError::None)
        why = file.Flush();
    if (why != TJwwFileError::None) {
        Fail(why);
        return;
    }
    file_ = std::move(file);
}

void FileReplacer::Discard()
{
    if (inPlace_) {
        if (file_.IsOpen()) {
            file_.Truncate();
        } else if (state_ == State::Writing) {
            platform::WritableFile file;
            if (platform::OpenForRewrite(target_, file) == TJwwFileError::None)
                file.Truncate();
        }
    }
    pending_.clear();
    if (file_.IsOpen())
        file_.Close();
    if (!temp_.empty())
        platform::RemoveFile(temp_);
    temp_.clear();
    state_ = State::Failed;
}

bool FileReplacer::WritePending()
{
    TJwwFileError why = TJwwFileError::None;
    for (size_t i = 0; i < pending_.size() && why == TJwwFileError::None; ++i)
        why = file_.Write(pending_[i]);
    pending_.clear();
    if (why != TJwwFileError::None) {
        Fail(why);
        Discard();
        return false;
    }
    return true;
}

bool FileReplacer::Write(std::string_view bytes)
{
    if (state_ != State::Writing)
        return false;
    if (inPlace_ && holdPending_) {
        try {
            pending_.emplace_back(bytes);
            return true;
        } catch (const std::bad_alloc&) {
            holdPending_ = false;
            if (!WritePending())
                return false;
        }
    }
    const TJwwFileError why = file_.Write(bytes);
    if (why != TJwwFileError::None) {
        Fail(why);
        Discard();
    }
    return state_ == State::Writing;
}

bool FileReplacer::Commit()
{
    if (state_ != State::Writing || !WritePending())
        return false;
    TJwwFileError why = file_.Flush();
    if (why == TJwwFileError::None) {
        why = file_.Close();
        if (why == TJwwFileError::None && !inPlace_)
            why = platform::RenameOver(temp_, target_);
        // Something put in the file's place meanwhile may be refused as an
        // access: say what it was.
        if (why != TJwwFileError::None) {
            const platform::PathStatus now = platform::StatPath(target_);
            if (now.exists && !now.regular)
                why = TJwwFileError::NotAFile;
        }
    }
    if (why != TJwwFileError::None) {
        Fail(why);
        Discard();
        return false;
    }
    temp_.clear();
    state_ = State::Done;
    return true;
}

} // namespace jwwgaibu
