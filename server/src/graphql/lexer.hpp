// Tokens of the GraphQL language, read one at a time from source text.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "graphql/engine.hpp"

namespace gql::detail {

struct SyntaxError : std::runtime_error {
  SyntaxError(const std::string& message, Location where)
      : std::runtime_error(message), loc(where) {}
  Location loc;
};

enum class TokenKind {
  End,
  Bang,
  Dollar,
  Amp,
  ParenL,
  ParenR,
  Spread,
  Colon,
  Equals,
  At,
  BracketL,
  BracketR,
  BraceL,
  Pipe,
  BraceR,
  Name,
  Int,
  Float,
  String,
  BlockString,
};

const char* token_kind_name(TokenKind kind);

struct Token {
  TokenKind kind = TokenKind::End;
  std::string_view raw;  // the source text of the token
  std::string value;     // decoded value of strings and block strings
  Location loc;
};

class Lexer {
 public:
  explicit Lexer(std::string_view source) : src_(source) {}
  // Reads the next token, skipping whitespace, commas and comments.
  Token next();

 private:
  Location here() const { return {line_, static_cast<int>(pos_ - line_start_) + 1}; }
  [[noreturn]] void fail(const std::string& message) const;
  [[noreturn]] void fail_at(const std::string& message, Location loc) const;
  void skip_ignored();
  Token read_number(Location start);
  Token read_string(Location start);
  Token read_block_string(Location start);
  void newline_at(std::size_t next_pos);

  std::string_view src_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::size_t line_start_ = 0;
};

// Applies the block string indentation rules to the raw lines of a block string.
std::string dedent_block_string(std::string_view raw);

}  // namespace gql::detail
