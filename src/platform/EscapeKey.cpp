// The Escape key of MyFunc.h: the platform's key state, or the source a
// test puts in its place.
#include "MyFunc.h"

#include "platform/Platform.h"

namespace {

// The test hook for the Escape key; nullptr reads the platform's own state.
TEscKeySource escKeySource = nullptr;

} // namespace

bool EscPressed()
{
    return escKeySource ? escKeySource() : jwwgaibu::platform::EscapeKeyDown();
}

void SetEscKeySource(TEscKeySource source)
{
    escKeySource = source;
}
