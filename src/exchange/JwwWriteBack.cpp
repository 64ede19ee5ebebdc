// The write-back: the command buffer saved as the exchange file the host
// reads, or no file at all when that fails.
#include "JwwGaibu.h"

#include <exception>

#include "exchange/ListGrowth.h"
#include "exchange/RecordKeys.h"
#include "MyFunc.h"
#include "platform/OrderedPipeline.h"
#include "platform/TextFile.h"
#include "text/Wtf8.h"

using jwwgaibu::TextEncoding;

bool TJGdata::SaveTempFile(const std::u16string& fn)
{
    const std::string quit = jwwgaibu::ToWtf8(jwwgaibu::keys::kQuit);
    const uint32_t quitEnd[] = {static_cast<uint32_t>(quit.size())};
    // The count, not the length, says how many commands there are; never
    // read past the buffer even if a caller set the count by hand.
    const size_t n = jwwgaibu::ValidCount(t_Mem, t_MemN);
    const jwwgaibu::PackedLines lines = n == 0 ? jwwgaibu::PackedLines{quit, quitEnd, 1}
                                               : jwwgaibu::PackedLines{t_Mem.Text(), t_Mem.Ends(), n};
    const TextEncoding enc = MojiCode ? TextEncoding::Utf8 : TextEncoding::Ansi;
    FileErr = TJwwFileError::None;
    try {
        // Large buffers are encoded on threads (the same bytes).
        const int32_t threads = n >= static_cast<size_t>(Split.reemitFrom)
                                    ? jwwgaibu::ResolveThreadCount(Threads, kJwwMaxThreads)
                                    : 1;
        if (jwwgaibu::SaveTextLines(fn, lines, enc, &FileErr, threads, static_cast<size_t>(Split.saveChunk)))
            return true;
    } catch (const std::exception&) {
        // Out of memory while encoding: a failed write like any other.
        FileErr = TJwwFileError::OutOfMemory;
    }
    if (FileErr == TJwwFileError::None)
        FileErr = TJwwFileError::WriteFailed;
    // The host would read its own input, or a partial file, back as
    // commands: leave no file at all.
    if (FileExistsSafe(fn))
        DeleteFileSafe(fn);
    return false;
}
