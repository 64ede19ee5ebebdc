// The font the host assumes when no "cn$" record names another: the
// reader's and the host-side writer's alike.
#pragma once

#include <string_view>

namespace jwwgaibu {

inline constexpr std::u16string_view kDefaultFont = u"<ＭＳ ゴシック>";

} // namespace jwwgaibu
