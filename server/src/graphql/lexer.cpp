/*
 * Turns GraphQL source text into tokens on demand. Lexer::next skips insignificant characters,
 * then looks at the first byte to choose punctuation, a name, a number, a string or a block
 * string. The lexer tracks a byte offset, the current line number and the offset where that line
 * starts, and every path that consumes a line break updates the last two through newline_at, so
 * here() yields a 1-based line and column. Strings are decoded into Token::value while Token::raw
 * keeps the source slice; block strings are collected raw, then passed through
 * dedent_block_string. Lexing errors are thrown as SyntaxError carrying the location where they
 * were found.
 */
#include "graphql/lexer.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "input/percent_encoding.hpp"

namespace gql::detail {
namespace {

// Only ASCII letters and underscore start a name; bytes of non-ASCII characters fall through to
// the unexpected-character error in next().
bool is_name_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_name_char(char c) {
  return is_name_start(c) || is_digit(c);
}

// Encodes one code point as 1 to 4 UTF-8 bytes; the callers keep cp at most 0x10FFFF and outside
// the surrogate range. Example: U+00E9 takes the two-byte branch, giving 0xC0|(0xE9>>6)=0xC3 and
// 0x80|(0xE9&0x3F)=0xA9.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Formats a byte for error messages: printable ASCII is quoted, anything else is shown as U+00
// plus two hex digits of the byte itself, so a tab becomes U+0009 and a UTF-8 lead byte 0xC3
// becomes U+00C3 rather than the decoded character.
std::string describe_char(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7F) return std::string("\"") + c + "\"";
  static const char* digits = "0123456789ABCDEF";
  return std::string("U+00") + digits[u >> 4] + digits[u & 0xF];
}

// True for lines made only of spaces and tabs, the empty line included.
bool is_blank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Counts spaces and tabs at the front of a line; each counts as one column of indentation.
std::size_t leading_whitespace(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i;
}

}  // namespace

// Names token kinds for "Expected X, found Y" messages; the trailing return only serves values
// outside the enumeration.
const char* token_kind_name(TokenKind kind) {
  switch (kind) {
    case TokenKind::End:
      return "<EOF>";
    case TokenKind::Bang:
      return "\"!\"";
    case TokenKind::Dollar:
      return "\"$\"";
    case TokenKind::Amp:
      return "\"&\"";
    case TokenKind::ParenL:
      return "\"(\"";
    case TokenKind::ParenR:
      return "\")\"";
    case TokenKind::Spread:
      return "\"...\"";
    case TokenKind::Colon:
      return "\":\"";
    case TokenKind::Equals:
      return "\"=\"";
    case TokenKind::At:
      return "\"@\"";
    case TokenKind::BracketL:
      return "\"[\"";
    case TokenKind::BracketR:
      return "\"]\"";
    case TokenKind::BraceL:
      return "\"{\"";
    case TokenKind::Pipe:
      return "\"|\"";
    case TokenKind::BraceR:
      return "\"}\"";
    case TokenKind::Name:
      return "Name";
    case TokenKind::Int:
      return "Int";
    case TokenKind::Float:
      return "Float";
    case TokenKind::String:
      return "String";
    case TokenKind::BlockString:
      return "BlockString";
  }
  return "token";
}

void Lexer::fail(const std::string& message) const {
  fail_at(message, here());
}

void Lexer::fail_at(const std::string& message, Location loc) const {
  throw SyntaxError("Syntax Error: " + message, loc);
}

// Called with the offset just past a line break, so here() computes the column as offset minus
// line_start_ plus one.
void Lexer::newline_at(std::size_t next_pos) {
  ++line_;
  line_start_ = next_pos;
}

// Commas are insignificant, like whitespace. A comment runs up to the line break but not through
// it, so the next pass of the loop counts that break. A byte order mark is ignored wherever it
// appears between tokens, not only at the start.
void Lexer::skip_ignored() {
  while (pos_ < src_.size()) {
    char c = src_[pos_];
    if (c == ' ' || c == '\t' || c == ',') {
      ++pos_;
    } else if (c == '\n') {
      newline_at(++pos_);
    } else if (c == '\r') {
      ++pos_;
      if (pos_ < src_.size() && src_[pos_] == '\n') ++pos_;
      newline_at(pos_);
    } else if (c == '#') {
      while (pos_ < src_.size() && src_[pos_] != '\n' && src_[pos_] != '\r') ++pos_;
    } else if (static_cast<unsigned char>(c) == 0xEF && src_.substr(pos_, 3) == "\xEF\xBB\xBF") {
      pos_ += 3;  // byte order mark
    } else {
      return;
    }
  }
}

// The location is recorded after skipping ignored text, so it points at the token's first byte; at
// end of input an End token with an empty raw is returned.
Token Lexer::next() {
  skip_ignored();
  Token tok;
  tok.loc = here();
  if (pos_ >= src_.size()) {
    tok.kind = TokenKind::End;
    return tok;
  }
  const std::size_t start = pos_;
  const char c = src_[pos_];
  // All punctuation shares this: advance pos_ by the token's length and slice raw from the source.
  auto punct = [&](TokenKind kind, std::size_t len) {
    pos_ += len;
    tok.kind = kind;
    tok.raw = src_.substr(start, len);
    return tok;
  };
  switch (c) {
    case '!':
      return punct(TokenKind::Bang, 1);
    case '$':
      return punct(TokenKind::Dollar, 1);
    case '&':
      return punct(TokenKind::Amp, 1);
    case '(':
      return punct(TokenKind::ParenL, 1);
    case ')':
      return punct(TokenKind::ParenR, 1);
    case ':':
      return punct(TokenKind::Colon, 1);
    case '=':
      return punct(TokenKind::Equals, 1);
    case '@':
      return punct(TokenKind::At, 1);
    case '[':
      return punct(TokenKind::BracketL, 1);
    case ']':
      return punct(TokenKind::BracketR, 1);
    case '{':
      return punct(TokenKind::BraceL, 1);
    case '|':
      return punct(TokenKind::Pipe, 1);
    case '}':
      return punct(TokenKind::BraceR, 1);
    case '.':
      // A lone or double dot is an error; fail never returns, so control does not fall into the
      // string case.
      if (src_.substr(pos_, 3) == "...") return punct(TokenKind::Spread, 3);
      fail("Unexpected \".\"; did you mean \"...\"?");
    case '"':
      // Three quotes open a block string and one quote an ordinary string, so an empty string ""
      // is read by read_string.
      if (src_.substr(pos_, 3) == "\"\"\"") return read_block_string(tok.loc);
      return read_string(tok.loc);
    default:
      break;
  }
  // Names are the longest run of ASCII letters, digits and underscores; keywords are not told
  // apart here, so true, null or query all come back as Name tokens.
  if (is_name_start(c)) {
    while (pos_ < src_.size() && is_name_char(src_[pos_])) ++pos_;
    tok.kind = TokenKind::Name;
    tok.raw = src_.substr(start, pos_ - start);
    return tok;
  }
  // A minus sign always starts a number; the number reader reports a minus with no digit after it.
  if (c == '-' || is_digit(c)) return read_number(tok.loc);
  fail("Unexpected character " + describe_char(c) + ".");
}

// Checks the shape of a number without converting it: optional minus, a lone 0 or a run of digits,
// an optional fraction and an optional exponent, either of which makes it a Float. Example:
// "-0.5e+3" passes each step and yields Float with raw "-0.5e+3"; "012" fails on the digit after
// 0; "1." and "1e" fail in digits().
Token Lexer::read_number(Location start_loc) {
  const std::size_t start = pos_;
  bool is_float = false;
  // Requires at least one digit at pos_, then consumes the whole run.
  auto digits = [&]() {
    if (pos_ >= src_.size() || !is_digit(src_[pos_])) {
      fail(pos_ >= src_.size()
               ? "Invalid number, expected digit but got <EOF>."
               : "Invalid number, expected digit but got " + describe_char(src_[pos_]) + ".");
    }
    while (pos_ < src_.size() && is_digit(src_[pos_])) ++pos_;
  };
  // pos_ is in range here because next() only calls this at a '-' or a digit.
  if (src_[pos_] == '-') ++pos_;
  if (pos_ < src_.size() && src_[pos_] == '0') {
    ++pos_;
    if (pos_ < src_.size() && is_digit(src_[pos_])) {
      fail("Invalid number, unexpected digit after 0: " + describe_char(src_[pos_]) + ".");
    }
  } else {
    digits();
  }
  if (pos_ < src_.size() && src_[pos_] == '.') {
    is_float = true;
    ++pos_;
    digits();
  }
  if (pos_ < src_.size() && (src_[pos_] == 'e' || src_[pos_] == 'E')) {
    is_float = true;
    ++pos_;
    if (pos_ < src_.size() && (src_[pos_] == '+' || src_[pos_] == '-')) ++pos_;
    digits();
  }
  // A number may not run straight into a dot or a name, so "1.2.3", "123abc" and "0x1F" are errors
  // rather than two tokens.
  if (pos_ < src_.size() && (src_[pos_] == '.' || is_name_start(src_[pos_]))) {
    fail("Invalid number, expected digit but got " + describe_char(src_[pos_]) + ".");
  }
  Token tok;
  tok.kind = is_float ? TokenKind::Float : TokenKind::Int;
  tok.raw = src_.substr(start, pos_ - start);
  tok.loc = start_loc;
  return tok;
}

// Decodes a quoted string into tok.value, keeping the quotes in tok.raw. Raw line breaks, control
// characters other than tab, and a backslash at the end of input are errors; unknown escapes are
// reported at the backslash.
Token Lexer::read_string(Location start_loc) {
  const std::size_t start = pos_;
  ++pos_;  // opening quote
  Token tok;
  tok.kind = TokenKind::String;
  tok.loc = start_loc;
  std::string& out = tok.value;
  // Reads exactly four hex digits at `at`, returning -1 if fewer than four bytes remain or any
  // byte is not a hex digit.
  auto read_hex4 = [&](std::size_t at) -> int {
    if (at + 4 > src_.size()) return -1;
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      int h = brisklane::input::hex_digit_value(src_[at + i]);
      if (h < 0) return -1;
      v = v * 16 + h;
    }
    return v;
  };
  while (pos_ < src_.size()) {
    const char c = src_[pos_];
    if (c == '"') {
      ++pos_;
      tok.raw = src_.substr(start, pos_ - start);
      return tok;
    }
    // A line break inside a quoted string ends the loop, and it is reported as an unterminated
    // string at the break.
    if (c == '\n' || c == '\r') break;
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
      fail("Invalid character within String: " + describe_char(c) + ".");
    }
    if (c != '\\') {
      out += c;
      ++pos_;
      continue;
    }
    // Escape errors point at the backslash, not at the bad character.
    const Location esc_loc = here();
    if (pos_ + 1 >= src_.size()) break;
    const char e = src_[pos_ + 1];
    switch (e) {
      case '"':
        out += '"';
        pos_ += 2;
        continue;
      case '\\':
        out += '\\';
        pos_ += 2;
        continue;
      case '/':
        out += '/';
        pos_ += 2;
        continue;
      case 'b':
        out += '\b';
        pos_ += 2;
        continue;
      case 'f':
        out += '\f';
        pos_ += 2;
        continue;
      case 'n':
        out += '\n';
        pos_ += 2;
        continue;
      case 'r':
        out += '\r';
        pos_ += 2;
        continue;
      case 't':
        out += '\t';
        pos_ += 2;
        continue;
      case 'u':
        break;
      default:
        fail_at("Invalid character escape sequence: \"\\" + std::string(1, e) + "\".", esc_loc);
    }
    // \u{XXXXXX} or \uXXXX, with surrogate pairs joined
    std::uint32_t cp = 0;
    if (pos_ + 2 < src_.size() && src_[pos_ + 2] == '{') {
      std::size_t i = pos_ + 3;
      int count = 0;
      while (i < src_.size() && src_[i] != '}' && brisklane::input::hex_digit_value(src_[i]) >= 0 &&
             count < 8) {
        cp = cp * 16 + static_cast<std::uint32_t>(brisklane::input::hex_digit_value(src_[i]));
        ++i;
        ++count;
      }
      if (i >= src_.size() || src_[i] != '}' || count == 0 || cp > 0x10FFFF ||
          (cp >= 0xD800 && cp <= 0xDFFF)) {
        fail_at("Invalid Unicode escape sequence.", esc_loc);
      }
      pos_ = i + 1;
    } else {
      int v = read_hex4(pos_ + 2);
      if (v < 0) fail_at("Invalid Unicode escape sequence.", esc_loc);
      pos_ += 6;
      cp = static_cast<std::uint32_t>(v);
      if (cp >= 0xD800 && cp <= 0xDBFF) {
        int low = (pos_ + 1 < src_.size() && src_[pos_] == '\\' && src_[pos_ + 1] == 'u')
                      ? read_hex4(pos_ + 2)
                      : -1;
        if (low < 0xDC00 || low > 0xDFFF) fail_at("Invalid Unicode escape sequence.", esc_loc);
        cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00);
        pos_ += 6;
      } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
        // A low surrogate without a high surrogate before it is rejected.
        fail_at("Invalid Unicode escape sequence.", esc_loc);
      }
    }
    append_utf8(out, cp);
  }
  fail("Unterminated string.");
}

// Collects the text between triple quotes without decoding escapes; only \""" becomes three
// quotes, and every other backslash stays as written. Tab, LF and CR are the only control
// characters allowed. Line breaks update the line count so later tokens get correct locations, and
// the collected text is dedented into tok.value.
Token Lexer::read_block_string(Location start_loc) {
  const std::size_t start = pos_;
  pos_ += 3;
  std::string raw;
  while (pos_ < src_.size()) {
    if (src_.compare(pos_, 3, "\"\"\"") == 0) {
      pos_ += 3;
      Token tok;
      tok.kind = TokenKind::BlockString;
      tok.loc = start_loc;
      tok.raw = src_.substr(start, pos_ - start);
      tok.value = dedent_block_string(raw);
      return tok;
    }
    // The four source bytes of an escaped triple quote are consumed together, so its quotes are
    // never taken as the closing delimiter.
    if (src_.compare(pos_, 4, "\\\"\"\"") == 0) {
      raw += "\"\"\"";
      pos_ += 4;
      continue;
    }
    const char c = src_[pos_];
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      fail("Invalid character within String: " + describe_char(c) + ".");
    }
    raw += c;
    ++pos_;
    if (c == '\n') {
      newline_at(pos_);
    } else if (c == '\r') {
      // CR LF is kept as both bytes in raw but counted as one line.
      if (pos_ < src_.size() && src_[pos_] == '\n') {
        raw += '\n';
        ++pos_;
      }
      newline_at(pos_);
    }
  }
  fail("Unterminated string.");
}

// Splits on LF, CR or CR LF, removes the smallest indentation of the lines after the first that
// hold non-whitespace text, drops blank lines at both ends and joins with LF; the first line keeps
// its own indentation. Example: "\n    Hello\n      world\n  " gives lines "", "    Hello", "
// world", "  "; common is 4, since the last line is whitespace only, leaving "Hello\n  world".
std::string dedent_block_string(std::string_view raw) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\n' || raw[i] == '\r') {
      lines.push_back(raw.substr(begin, i - begin));
      if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      begin = i + 1;
    }
  }
  // The text after the last break is always a line, so a trailing break yields an empty last line.
  lines.push_back(raw.substr(begin));

  std::size_t common = std::string_view::npos;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::size_t indent = leading_whitespace(lines[i]);
    if (indent < lines[i].size()) common = std::min(common, indent);
  }
  // npos means no line after the first has content, and then nothing is stripped.
  if (common != std::string_view::npos) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
      // Whitespace-only lines shorter than common are emptied rather than trimmed past their end.
      lines[i].remove_prefix(std::min(common, lines[i].size()));
    }
  }
  std::size_t first = 0;
  std::size_t last = lines.size();
  while (first < last && is_blank(lines[first])) ++first;
  while (last > first && is_blank(lines[last - 1])) --last;
  std::string out;
  for (std::size_t i = first; i < last; ++i) {
    if (i > first) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace gql::detail
