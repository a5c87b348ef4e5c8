#include "domain/ai/wire_format.hpp"

namespace brisklane::domain::ai {

namespace {

std::string one_line(std::string_view text) {
  std::string out(text);
  for (auto& c : out)
    if (c == '\n' || c == '\r') c = ' ';
  return out;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (std::size_t hit; (hit = text.find(from, at)) != std::string::npos; at = hit + from.size())
    out.append(text, at, hit - at).append(to);
  out.append(text, at, std::string::npos);
  text = std::move(out);
}

}  // namespace

std::string ContentEncoder::line(std::string_view piece) {
  std::string text = std::move(held_);
  held_.clear();
  text.append(piece);
  std::string quoted;
  quoted.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      quoted += "\\\"";
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\\') {
      if (i + 1 == text.size()) {
        held_ = "\\";
        break;
      }
      // The backslash escapes the character after it, which therefore goes out as it is; a
      // line feed still has to become backslash-n to keep the line whole.
      char next = text[++i];
      quoted += '\\';
      quoted += next == '\n' ? std::string("\\n") : std::string(1, next);
    } else {
      quoted += c;
    }
  }
  if (quoted.empty()) return {};
  quoted_ += quoted;
  return "data: \"" + quoted + "\"\n";
}

std::string ContentEncoder::flush() {
  if (held_.empty()) return {};
  held_.clear();
  quoted_ += "\\\\";
  // A lone backslash at the very end has nothing to escape: it goes out escaped by itself.
  return "data: \"\\\\\"\n";
}

std::string ContentEncoder::answer() const {
  return reader_view(quoted_);
}

std::string status_line(std::string_view status) {
  return "loading: " + one_line(status) + "\n";
}

std::string failure_line(std::string_view reason) {
  return "error: " + one_line(reason) + "\n";
}

std::string reader_view(std::string_view quoted) {
  std::string text(quoted);
  replace_all(text, "\\n", "\n");
  replace_all(text, "\\\"", "\"");
  return text;
}

}  // namespace brisklane::domain::ai
