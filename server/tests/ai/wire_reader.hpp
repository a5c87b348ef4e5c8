#pragma once

#include <string>
#include <string_view>

#include "domain/ai/wire_format.hpp"

namespace brisklane::testing {

// A streamed answer read the way the client reads it.
struct ReadAnswer {
  std::string answer;
  std::string status;   // the last status line's text
  std::string failure;  // the failure mark's text, when the answer broke off
};

inline ReadAnswer read_like_client(std::string_view stream) {
  ReadAnswer out;
  std::string quoted;
  std::size_t start = 0;
  while (start < stream.size()) {
    std::size_t end = stream.find('\n', start);
    if (end == std::string_view::npos) end = stream.size();
    std::string_view line = stream.substr(start, end - start);
    start = end + 1;
    if (line.rfind("loading: ", 0) == 0) out.status = line.substr(9);
    if (line.rfind("error: ", 0) == 0) out.failure = line.substr(7);
    for (std::size_t at = line.find("data: \""); at != std::string_view::npos;
         at = line.find("data: \"", at)) {
      std::size_t i = at + 7;
      for (; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) quoted += line[i++];
        quoted += line[i];
      }
      at = i;
    }
  }
  out.answer = domain::ai::reader_view(quoted);
  return out;
}

}  // namespace brisklane::testing
