// Include as "domain/search/query_text.hpp"; part of brisklane_domain_search.
// Turns what a person typed into a full-text match expression in which nothing typed has a
// meaning of its own: every word is one quoted phrase matched as a prefix, so operators,
// brackets, stars and stray quotes are only text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brisklane::domain::search {

// At most this many words are matched; the rest of a pasted paragraph narrows nothing useful.
inline constexpr std::size_t kMaxWords = 12;

// `"word"*` for each blank-separated word that holds a letter or a digit (any non-ASCII
// character counts as one), joined so that every word must match; none when no word is left.
std::optional<std::string> match_expression(std::string_view typed);

}  // namespace brisklane::domain::search
