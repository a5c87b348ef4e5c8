/*
 * Exercises parse_document, which turns GraphQL source into a Document of operations and fragments
 * with values, selections, directives and 1-based locations, and throws SyntaxError with a message
 * and a line and column on bad input. The tests check the tree field by field, string escapes,
 * block strings, the position given for each kind of error, the optional token limit, and very
 * deep nesting.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphql/parser.hpp"

namespace gql::detail {
namespace {

TEST(Parser, ParsesEveryExecutableConstruct) {
  const char* src = R"(
    # a comment
    query Q($id: ID! = "x", $list: [Int!]! = [1, 2], $o: Filter = {a: 1, b: [true, null]}) @dir {
      a: user(id: $id) { ...F @skip(if: false) ... on User { name } ... @include(if: true) { id } }
      e: echo(value: -12, f: 1.5e3, s: "q\"\u00e9\u{1F600}", b: false, role: ADMIN, n: null)
    }
    mutation { x }
    subscription S { y }
    { shorthand }
    fragment F on User { id }
  )";
  // The source holds each operation form, including the bare shorthand selection set, so four
  // operations and one fragment come back in document order.
  Document doc = parse_document(src);
  ASSERT_EQ(doc.operations.size(), 4u);
  ASSERT_EQ(doc.fragments.size(), 1u);
  const Operation& q = doc.operations[0];
  EXPECT_EQ(q.name, "Q");
  ASSERT_EQ(q.variables.size(), 3u);
  EXPECT_EQ(type_to_string(*q.variables[1].type), "[Int!]!");
  // Default values are full Value trees: the third variable's object default has field b, whose
  // list's second element must be Kind::Null.
  EXPECT_EQ(q.variables[2].default_value.fields[1].value.list[1].kind, Value::Kind::Null);
  const Selection& user = q.selection.items[0];
  EXPECT_EQ(user.alias, "a");
  EXPECT_EQ(user.name, "user");
  // key() yields the alias when one is given and the field name otherwise.
  EXPECT_EQ(user.key(), "a");
  ASSERT_EQ(user.selection.items.size(), 3u);
  EXPECT_EQ(user.selection.items[0].kind, Selection::Kind::FragmentSpread);
  EXPECT_EQ(user.selection.items[1].type_condition, "User");
  EXPECT_EQ(user.selection.items[2].type_condition, "");
  EXPECT_EQ(user.selection.items[2].directives[0].name, "include");
  const auto& args = q.selection.items[1].args;
  EXPECT_EQ(args[0].value.text, "-12");
  EXPECT_EQ(args[1].value.kind, Value::Kind::Float);
  EXPECT_EQ(args[2].value.text, "q\"\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(args[4].value.kind, Value::Kind::Enum);
  EXPECT_EQ(doc.operations[1].type, OperationType::Mutation);
  EXPECT_EQ(doc.operations[2].type, OperationType::Subscription);
  EXPECT_EQ(doc.operations[3].name, "");
  EXPECT_EQ(q.loc.line, 3);
  EXPECT_EQ(q.loc.column, 5);
}

TEST(Parser, SurrogatePairEscapesJoin) {
  Document doc = parse_document(R"({ f(s: "\uD83D\uDE00") })");
  // The two surrogate escapes must join into one four-byte UTF-8 sequence, not two encoded halves.
  EXPECT_EQ(doc.operations[0].selection.items[0].args[0].value.text, "\xF0\x9F\x98\x80");
}

TEST(Parser, BlockStringsFollowIndentationRules) {
  struct Case {
    const char* raw;
    const char* expected;
  };
  // Common indentation is taken from lines after the first, skipping whitespace-only lines, then
  // blank lines are trimmed at both ends: in the first case the indent is 4, so World! keeps two
  // spaces. Only \""" is an escape, so \n stays two characters, and CRLF becomes \n.
  const Case cases[] = {
      {"\"\"\"\n    Hello,\n      World!\n\n    Yours\n  \"\"\"", "Hello,\n  World!\n\nYours"},
      {"\"\"\"first line\n   second\n   third\"\"\"", "first line\nsecond\nthird"},
      {"\"\"\"  \n\n  x\n  \n\"\"\"", "x"},
      {"\"\"\"a \\\"\"\" b \\n\"\"\"", "a \"\"\" b \\n"},
      {"\"\"\"\"\"\"", ""},
      {"\"\"\"\r\n  crlf\r\n    lines\r\n\"\"\"", "crlf\n  lines"},
  };
  for (const auto& c : cases) {
    Document doc = parse_document(std::string("{ f(s: ") + c.raw + ") }");
    EXPECT_EQ(doc.operations[0].selection.items[0].args[0].value.text, c.expected) << c.raw;
  }
}

TEST(Parser, BlockStringLineNumbersCarryOn) {
  Document doc = parse_document("{ a(s: \"\"\"\n\n\"\"\") b }");
  EXPECT_EQ(doc.operations[0].selection.items[1].loc.line, 3);
  EXPECT_EQ(doc.operations[0].selection.items[1].loc.column, 6);
}

TEST(Parser, RejectsBadDocumentsWithPositions) {
  struct Case {
    const char* src;
    const char* message;
    int line;
    int column;
  };
  // Columns point at the offending character, or just past the end for <EOF>: in "{ a(b: 1.) }"
  // the error is at the ")" in column 10, where a digit was needed. A string cut off by a newline
  // is reported at that newline.
  const Case cases[] = {
      {"", "Unexpected <EOF>", 1, 1},
      {"{", "Expected Name, found <EOF>", 1, 2},
      {"{ a", "Expected Name, found <EOF>", 1, 4},
      {"{}", "Unexpected \"}\"", 1, 2},
      {"query { a(b: ) }", "Unexpected \")\"", 1, 14},
      {"{ a(b: \"open) }", "Unterminated string", 1, 16},
      {"{ a(b: \"x\ny\") }", "Unterminated string", 1, 10},
      {"{ a(b: \"\\q\") }", "Invalid character escape sequence", 1, 9},
      {"{ a(b: \"\\u12G4\") }", "Invalid Unicode escape sequence", 1, 9},
      {"{ a(b: \"\\uDC00\") }", "Invalid Unicode escape sequence", 1, 9},
      {"{ a(b: 012) }", "unexpected digit after 0", 1, 9},
      {"{ a(b: 1.) }", "expected digit", 1, 10},
      {"{ a(b: 1e) }", "expected digit", 1, 10},
      {"{ a(b: 12abc) }", "expected digit", 1, 10},
      {"\n\n  { a ? }", "Unexpected character \"?\"", 3, 7},
      {"{ a(b: .5) }", "Unexpected \".\"", 1, 8},
      {"type Foo { a: Int }", "Unexpected Name \"type\"", 1, 1},
      {"fragment on on User { a }", "Unexpected Name \"on\"", 1, 10},
      {"query Q($a: Int = $b) { a }", "Unexpected variable", 1, 19},
      {"query ($x) { a }", "Expected \":\"", 1, 10},
      {"{ a(\"\"\"open", "Unterminated string", 1, 12},
  };
  for (const auto& c : cases) {
    try {
      parse_document(c.src);
      ADD_FAILURE() << "accepted: " << c.src;
    } catch (const SyntaxError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.src << " -> " << e.what();
      EXPECT_EQ(e.loc.line, c.line) << c.src << " -> " << e.what();
      EXPECT_EQ(e.loc.column, c.column) << c.src << " -> " << e.what();
    }
  }
}

TEST(Parser, LimitsTokensAndNesting) {
  std::string many = "{";
  for (int i = 0; i < 200; ++i) many += " f" + std::to_string(i);
  many += " }";
  // The second argument caps the token count; just over 200 tokens fit under 500 but not under
  // 100.
  EXPECT_NO_THROW(parse_document(many, 500));
  try {
    parse_document(many, 100);
    ADD_FAILURE() << "token limit not applied";
  } catch (const SyntaxError& e) {
    EXPECT_NE(std::string(e.what()).find("more than 100 tokens"), std::string::npos);
  }
  // Deep nesting fails cleanly instead of exhausting the stack.
  std::string deep = "{ a(x: " + std::string(100000, '[') + std::string(100000, ']') + ") }";
  // 100000 nested lists and 5000 nested selection sets must both end in SyntaxError.
  EXPECT_THROW(parse_document(deep), SyntaxError);
  std::string deep_sel;
  for (int i = 0; i < 5000; ++i) deep_sel += "{ a ";
  EXPECT_THROW(parse_document(deep_sel), SyntaxError);
}

}  // namespace
}  // namespace gql::detail
