// What people type becomes a match expression in which nothing typed is an operator.
#include <gtest/gtest.h>

#include "domain/search/query_text.hpp"

namespace brisklane::domain::search {
namespace {

// Each whitespace-separated token becomes a double-quoted prefix term with inner quotes doubled,
// so OR or NOT stay plain words. A token with no letter or digit is dropped, and input with
// nothing left gives no value.
TEST(MatchExpression, EveryWordIsAQuotedPrefixAndNothingTypedIsSyntax) {
  struct Case {
    const char* typed;
    const char* expected;  // nullptr: nothing to search for
  };
  const Case cases[] = {
      {"road map", R"("road"* "map"*)"},
      {"  spaced\tout\n", R"("spaced"* "out"*)"},
      {"c++ (draft", R"("c++"* "(draft"*)"},
      {"say \"hi\"", R"("say"* """hi"""*)"},
      {"a OR b NOT c", R"("a"* "OR"* "b"* "NOT"* "c"*)"},
      {"title:secret", R"("title:secret"*)"},
      {"Überprüfung 日本語", "\"Überprüfung\"* \"日本語\"*"},
      {"\"", nullptr},
      {"AND ( * ^ -", R"("AND"*)"},
      {"* ( ) \" : ^", nullptr},
      {"", nullptr},
      {"   ", nullptr},
  };
  for (const auto& c : cases) {
    auto got = match_expression(c.typed);
    if (c.expected == nullptr)
      EXPECT_FALSE(got.has_value()) << c.typed << " gave " << got.value_or("");
    else
      EXPECT_EQ(got.value_or("<none>"), c.expected) << c.typed;
  }
}

// Forty words are typed; the expression keeps word0 through word11, the first twelve, and drops
// the rest.
TEST(MatchExpression, AParagraphIsCutToTheFirstWords) {
  std::string typed;
  for (int i = 0; i < 40; ++i) typed += "word" + std::to_string(i) + " ";
  auto got = match_expression(typed);
  ASSERT_TRUE(got.has_value());
  EXPECT_NE(got->find("\"word11\"*"), std::string::npos);
  EXPECT_EQ(got->find("word12"), std::string::npos);
}

}  // namespace
}  // namespace brisklane::domain::search
