/*
 * Turns typed search text into a full-text match expression. Blank-separated words are kept only
 * if they hold a letter, a digit or a non-ASCII byte, and at most kMaxWords of them are taken.
 * Each kept word becomes a quoted prefix phrase, and the phrases are joined with spaces.
 */
#include "domain/search/query_text.hpp"

#include <vector>

namespace brisklane::domain::search {

namespace {

bool is_blank(char c) {
  // Vertical tab is not in this set, so it stays inside a word.
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool holds_word_character(std::string_view word) {
  for (char c : word) {
    auto byte = static_cast<unsigned char>(c);
    // OR-ing 0x20 folds 'A'..'Z' onto 'a'..'z', so one range test covers both cases; any byte of a
    // multi-byte UTF-8 character passes the first test.
    if (byte >= 0x80 || (byte >= '0' && byte <= '9') ||
        ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z'))
      return true;
  }
  return false;
}

// A phrase in double quotes takes everything literally; a quote inside is written twice.
std::string quoted_prefix(std::string_view word) {
  // For example, a"b becomes "a""b"*.
  std::string out = "\"";
  for (char c : word) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"*";
}

}  // namespace

std::optional<std::string> match_expression(std::string_view typed) {
  std::string out;
  std::size_t words = 0;
  std::size_t i = 0;
  // Only accepted words count towards kMaxWords. A trailing run of blanks yields an empty word,
  // which is skipped, and the loop then ends at the end of the text.
  while (i < typed.size() && words < kMaxWords) {
    while (i < typed.size() && is_blank(typed[i])) ++i;
    std::size_t start = i;
    while (i < typed.size() && !is_blank(typed[i])) ++i;
    std::string_view word = typed.substr(start, i - start);
    // For example, `foo -- x` keeps foo and x; -- has no word character and adds nothing.
    if (word.empty() || !holds_word_character(word)) continue;
    if (!out.empty()) out += ' ';
    out += quoted_prefix(word);
    ++words;
  }
  // Empty or all-symbol input gives no expression, and the caller returns no hits instead of
  // running a query.
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace brisklane::domain::search
