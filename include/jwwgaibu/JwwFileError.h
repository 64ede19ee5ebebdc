// Why a file of the exchange object could not be read or written.
#pragma once

#include "JwwMessages.h"

// Why the last OpenTempFile or SaveTempFile failed (TJGdata::LastFileError).
enum class TJwwFileError {
    None,        // it did not fail
    NotFound,    // the file, or a folder on its path, does not exist
    NotAFile,    // the name is a folder, a device or a pipe, not a regular file
    NoAccess,    // the system refused access (permissions, a read-only disk, a lock)
    DiskFull,    // no room left on the disk, or the file would exceed a size limit
    OutOfMemory, // memory ran out while reading or encoding
    ReadFailed,  // reading failed in mid-file (an input/output error)
    WriteFailed, // writing, flushing or replacing the file failed otherwise
    BadName,     // the name can name no file (empty, a NUL, an unpaired surrogate, too long)
    Other        // any other refusal of the system
};

// A short English text of the reason, such as "the file does not exist";
// never null.
const char* FileErrorText(TJwwFileError e);
// The same in language (in Japanese, "ファイルまたはパスのフォルダーがありません").
const char* FileErrorText(TJwwFileError e, TJwwLanguage language);
