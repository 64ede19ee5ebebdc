// Why a file could not be read or written, as a text for a message.
#include "JwwTool.h"

const char* FileErrorText(TJwwFileError e)
{
    switch (e) {
    case TJwwFileError::None: return "no error";
    case TJwwFileError::NotFound: return "the file or a folder on its path does not exist";
    case TJwwFileError::NotAFile: return "not a regular file";
    case TJwwFileError::NoAccess: return "access denied";
    case TJwwFileError::DiskFull: return "the disk is full or the file too large";
    case TJwwFileError::OutOfMemory: return "out of memory";
    case TJwwFileError::ReadFailed: return "reading failed";
    case TJwwFileError::WriteFailed: return "writing failed";
    case TJwwFileError::BadName: return "the name cannot name a file";
    case TJwwFileError::Other: break;
    }
    return "the system refused the file";
}
