// What the fault tests share about the processes they start: the
// unprivileged user that permissions bind (the suite may run as root), and
// whether the sanitizers are in, whose shadow memory an address-space cap
// breaks.
#pragma once

#ifndef _WIN32
#include <grp.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace testutil {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

#ifndef _WIN32
// The unprivileged user: permissions do not bind root.
inline constexpr uid_t kNobody = 65534;

// In a child process: becomes nobody when running as root. False when that
// failed, so the child must not go on.
inline bool DropToNobody()
{
    return ::geteuid() != 0
        || (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
}
#endif

} // namespace testutil
