// The command buffer, its frame commands and the write-back of the exchange
// file.
#include "JwwGaibu.h"

#include <algorithm>
#include <exception>
#include <span>

#include "CommandLine.h"
#include "FormatRules.h"
#include "ListGrowth.h"
#include "MyFunc.h"
#include "TextFile.h"

using jwwgaibu::AppendSlot;
using jwwgaibu::NumberLine;
using jwwgaibu::TextEncoding;

void TJGdata::SendMem(const std::u16string& s)
{
    AppendSlot(t_Mem, t_MemN) = s;
}

void TJGdata::S_Init()
{
    ResetWorkAttr();
}

void TJGdata::S_Comment(const std::u16string& s)
{
    SendMem(u"h#" + jwwgaibu::OneLine(s));
}

void TJGdata::S_Area()
{
    if (jwwgaibu::AllFinite({AreaX1, AreaY1, AreaX2, AreaY2}))
        SendMem(NumberLine(u"hn ", {AreaX1, AreaY1, AreaX2, AreaY2}));
}

bool TJGdata::SaveTempFile(const std::u16string& fn)
{
    const std::u16string quit[] = {u"hq"};
    // The count, not the length, says how many commands there are; never
    // read past the array even if a caller set the count by hand.
    const size_t n = jwwgaibu::ValidCount(t_Mem, t_MemN);
    const std::span<const std::u16string> lines =
        n == 0 ? std::span<const std::u16string>(quit) : std::span<const std::u16string>(t_Mem.data(), n);
    const TextEncoding enc = MojiCode ? TextEncoding::Utf8 : TextEncoding::Ansi;
    FileErr = TJwwFileError::None;
    try {
        if (jwwgaibu::SaveTextLines(fn, lines, enc, &FileErr))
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

void TJGdata::StopJwwGaibu()
{
    t_MemN = 0;
    std::vector<std::u16string>().swap(t_Mem);
}
