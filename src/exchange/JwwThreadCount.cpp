// How many threads a large read or re-emission may use.
#include "JwwGaibu.h"

void TJGdata::SetThreadCount(int32_t n)
{
    Threads = n < 0 ? 0 : (n > kJwwMaxThreads ? kJwwMaxThreads : n);
}

int32_t TJGdata::ThreadCount() const
{
    return Threads;
}
