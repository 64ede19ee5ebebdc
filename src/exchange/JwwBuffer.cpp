// The command buffer's own operations: a line appended as it stands, the
// start of the output, and the buffer emptied.
#include "JwwGaibu.h"

#include "exchange/CommandLine.h"

void TJGdata::SendMem(const std::u16string& s)
{
    jwwgaibu::SendLine(*this, s);
}

void TJGdata::S_Init()
{
    ResetWorkAttr();
}

void TJGdata::StopJwwGaibu()
{
    t_MemN = 0;
    t_Mem.Release();
}
