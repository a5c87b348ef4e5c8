// Include as "domain/ai/wire_format.hpp"; part of the CMake target brisklane_domain_ai.
// The text format AI answers stream in: lines of `data: "<text>"` (content) and
// `loading: <status>`, read by the client as they arrive. Inside the quotes a backslash escapes
// the next character; the reader then turns backslash-n into a line feed and backslash-quote
// into a quote, and nothing else.
#pragma once

#include <string>
#include <string_view>

namespace brisklane::domain::ai {

// Turns answer text, arriving in pieces, into content lines. A piece ending in a backslash
// keeps it for the next piece, so that no escape ever spans two lines.
class ContentEncoder {
 public:
  // The content line for `piece` ("" when nothing is ready to send yet).
  std::string line(std::string_view piece);
  // The line for whatever is still held back ("" when nothing is).
  std::string flush();
  // The answer as readers see it, from everything encoded so far.
  std::string answer() const;

 private:
  std::string held_;
  std::string quoted_;  // every line's quoted text, joined
};

// A status line; line breaks in the status are sent as blanks.
std::string status_line(std::string_view status);

// Marks an answer that broke off: readers that know it keep nothing of that answer.
std::string failure_line(std::string_view reason);

// What a reader makes of the quoted texts of content lines, joined: the answer the user sees.
std::string reader_view(std::string_view quoted);

}  // namespace brisklane::domain::ai
