// JSON text from outside the host (the page's command calls, the update manifest) parsed with a
// bound on its nesting: copying or writing a value recurses once per level, so a small text
// nested tens of thousands of levels deep would otherwise exhaust the stack after parsing.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace app {

// Far deeper than any call or manifest the host reads, far shallower than what a stack bears;
// the same bound as the service's.
inline constexpr std::size_t kMaxJsonDepth = 128;

// The value, or nullopt when the text is not JSON or nests arrays and objects deeper than
// `max_depth`.
std::optional<nlohmann::json> parse_json(std::string_view text,
                                         std::size_t max_depth = kMaxJsonDepth);

}  // namespace app
