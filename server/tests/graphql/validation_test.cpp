/*
 * Tests validate, which checks a parsed Document against schema data and returns ValidationErrors,
 * each with its ValidationRule, a message and source locations. The check helper parses a document
 * and validates it against the fixture schema, with an optional depth limit. The tests cover
 * documents that must pass, one failing case per rule with its position, a schema with no mutation
 * root, and fragment spreads that double or loop, which must be answered rather than expanded
 * without end.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixture.hpp"
#include "graphql/parser.hpp"
#include "graphql/validation.hpp"

namespace gql::detail {
namespace {

std::vector<ValidationError> check(const char* src, std::size_t max_depth = 0) {
  // The fixture schema is built on the first call and shared by every later check.
  static const Schema schema = testing::fixture_schema();
  Document doc = parse_document(src);
  // The options carry only the maximum selection depth.
  return validate(schema.data(), doc, {max_depth});
}

TEST(Validation, AcceptsValidDocuments) {
  // Among these, a single string is accepted where tags expects a list. Two user fields with the
  // same arguments merge even with different subfields. Alias x may stand for different fields
  // under inline fragments on distinct object types. __typename may be selected on a union and on
  // the mutation root.
  const char* good[] = {
      "{ user(id: 1) { id name team { title } } }",
      "query Q($id: ID!) { user(id: $id) { ...U friends { ...U } } } fragment U on User { id }",
      "{ node(id: \"1\") { id ... on User { name } ... on Task { title } __typename } }",
      "{ search(text: \"a\") { ... on User { id } ... on Task { id } } }",
      "{ users { id } a: users(first: 2) { id } }",
      "{ echo(filter: {required: true, range: {from: 1}}, tags: \"one\", role: ADMIN) }",
      "query ($f: Int = 3) { users(first: $f) { id } }",
      "query ($f: Int) { users(first: $f) { id } }",  // nullable into a position with default
      "query ($b: Boolean!) { users { id @skip(if: $b) name @include(if: true) } }",
      "query ($id: ID!) { user(id: $id) { name } user(id: $id) { name email } }",
      "{ node(id: 1) { ... on User { x: name } ... on Team { x: title } } }",
      "mutation { append(text: \"x\") }",
      "subscription { taskUpdated(projectId: \"p\") { id title } }",
      "query ($t: [String!]) { echo(tags: $t) }",
      "query ($r: Range) { echo(filter: {required: false, range: $r}) }",
      "{ __typename __schema { queryType { name } } __type(name: \"User\") { kind } }",
      "{ search(text: \"a\") { __typename } }",
      "mutation { __typename }",
  };
  for (const char* src : good) {
    auto errors = check(src);
    // errors[0] is read only when the expectation fails, that is when the list is not empty.
    EXPECT_TRUE(errors.empty()) << src << " -> " << errors[0].message;
  }
}

TEST(Validation, RejectsInvalidDocumentsWithPositions) {
  using R = ValidationRule;
  struct Case {
    const char* src;
    R rule;
    const char* message;
    int line;
    int column;
  };
  // Each error points at the node its rule is about. That is the unknown field name (column 11 in
  // "{ users { nope } }"), the argument name, the $ of the definition for VariableUsed and
  // VariableInAllowedPosition, the first of two conflicting fields for FieldsMerge, or the literal
  // for value errors ("ten" at column 16). For NoSubscriptionIntrospection it is the __typename
  // inside the fragment at column 54, not the spread.
  const Case cases[] = {
      {"query A { users { id } } query A { users { id } }", R::UniqueOperationName,
       "only one operation named \"A\"", 1, 1},
      {"{ users { id } } query B { users { id } }", R::LoneAnonymousOperation,
       "anonymous operation must be the only", 1, 1},
      {"{ users { nope } }", R::FieldKnown, "Cannot query field \"nope\" on type \"User\"", 1, 11},
      {"{ search(text: \"\") { id } }", R::FieldKnown,
       "Cannot query field \"id\" on type \"SearchResult\"", 1, 22},
      {"{ users(size: 1) { id } }", R::ArgumentKnown,
       "Unknown argument \"size\" on field \"Query.users\"", 1, 9},
      {"{ user { id } }", R::RequiredArgument, "argument \"id\" of type \"ID!\" is required", 1, 3},
      {"{ users }", R::LeafFieldSelections, "must have a selection of subfields", 1, 3},
      {"{ users { id { x } } }", R::LeafFieldSelections,
       "must not have a selection since type \"ID!\"", 1, 14},
      {"{ users(first: 1, first: 2) { id } }", R::UniqueArgument,
       "only one argument named \"first\"", 1, 9},
      {"{ users { ...F } } fragment F on Role { x }", R::FragmentOnCompositeType,
       "cannot condition on non composite", 1, 20},
      {"{ users { ...Missing } }", R::FragmentKnown, "Unknown fragment \"Missing\"", 1, 11},
      {"{ users { id } } fragment F on User { id }", R::FragmentUsed,
       "Fragment \"F\" is never used", 1, 18},
      {"{ users { ...A } } fragment A on User { ...B } fragment B on User { ...A }",
       R::NoFragmentCycles, "Cannot spread fragment", 1, 20},
      {"{ users { ... on Nope { id } } }", R::FragmentTypeKnown, "Unknown type \"Nope\"", 1, 11},
      {"{ users { ... on Task { id } } }", R::FragmentSpreadPossible,
       "can never be of type \"Task\"", 1, 11},
      {"query ($x: Int) { users { id } }", R::VariableUsed, "Variable \"$x\" is never used", 1, 8},
      {"{ users(first: $n) { id } }", R::VariableDefined, "Variable \"$n\" is not defined", 1, 16},
      {"query Q { users(first: $n) { id } }", R::VariableDefined,
       "is not defined by operation \"Q\"", 1, 24},
      {"query ($x: String) { users(first: $x) { id } }", R::VariableInAllowedPosition,
       "Variable \"$x\" of type \"String\" used in position expecting type \"Int\"", 1, 8},
      {"query ($x: ID) { user(id: $x) { id } }", R::VariableInAllowedPosition,
       "position expecting type \"ID!\"", 1, 8},
      {"query ($x: [String]) { echo(tags: $x) }", R::VariableInAllowedPosition,
       "expecting type \"[String!]\"", 1, 8},
      {"query ($x: User) { users { id } }", R::VariableIsInputType,
       "cannot be non-input type \"User\"", 1, 12},
      {"query ($x: Nope) { users { id } }", R::VariableTypeKnown, "Unknown type \"Nope\"", 1, 12},
      {"query ($x: Int, $x: Int) { users(first: $x) { id } }", R::UniqueVariable,
       "only one variable named", 1, 17},
      {"query ($x: Int = \"a\") { users(first: $x) { id } }", R::VariableDefaultValid,
       "has invalid default value", 1, 18},
      {"{ users(first: \"ten\") { id } }", R::ValueOfCorrectType,
       "Expected value of type \"Int\", found \"ten\"", 1, 16},
      {"{ users(first: 3000000000) { id } }", R::ValueOfCorrectType, "non 32-bit signed integer", 1,
       16},
      {"{ users(role: BOSS) { id } }", R::ValueOfCorrectType,
       "Value BOSS does not exist in \"Role\" enum", 1, 15},
      {"{ users(role: \"ADMIN\") { id } }", R::ValueOfCorrectType,
       "does not exist in \"Role\" enum", 1, 15},
      {"{ echo(filter: {required: true, bogus: 1}) }", R::InputFieldKnown,
       "Field \"bogus\" is not defined by type", 1, 40},
      {"{ echo(filter: {text: \"x\"}) }", R::RequiredInputField,
       "Field \"Filter.required\" of required type", 1, 16},
      {"{ user(id: null) { id } }", R::ValueOfCorrectType,
       "Expected value of type \"ID!\", found null", 1, 12},
      {"{ users { id @skip } }", R::RequiredArgument,
       "argument \"if\" of type \"Boolean!\" is required", 1, 14},
      {"{ users { id @unknown } }", R::DirectiveKnown, "Unknown directive \"@unknown\"", 1, 14},
      {"query @skip(if: true) { users { id } }", R::DirectiveInValidLocation,
       "may not be used on QUERY", 1, 7},
      {"{ users { id @skip(if: true) @skip(if: false) } }", R::UniqueDirectivePerLocation,
       "can only be used once", 1, 30},
      {"{ users { x: id x: name } }", R::FieldsMerge,
       "Fields \"x\" conflict because \"id\" and \"name\"", 1, 11},
      {"{ users(first: 1) { id } users(first: 2) { id } }", R::FieldsMerge, "differing arguments",
       1, 3},
      {"{ node(id: 1) { ... on User { x: name } ... on Task { x: done } } }", R::FieldsMerge,
       "conflicting types", 1, 31},
      {"{ a: user(id: 1) { n: name } a: user(id: 1) { n: email } }", R::FieldsMerge,
       "Fields \"n\" conflict", 1, 20},
      {"subscription S { taskUpdated(projectId: 1) { id } pinged }", R::SingleSubscriptionRoot,
       "Subscription \"S\" must select only one top level field", 1, 1},
      {"mutation { nope }", R::FieldKnown, "Cannot query field \"nope\" on type \"Mutation\"", 1,
       12},
      {"{ users { __typename { a } } }", R::LeafFieldSelections, "must not have a selection", 1,
       22},
      {"subscription { __typename }", R::NoSubscriptionIntrospection,
       "Anonymous Subscription must not select an introspection top level field", 1, 16},
      {"subscription S { ...F } fragment F on Subscription { __typename }",
       R::NoSubscriptionIntrospection,
       "Subscription \"S\" must not select an introspection top level field", 1, 54},
      {"query Q($a: ID @skip(if: true)) { echo(id: $a) }", R::DirectiveInValidLocation,
       "Directive \"@skip\" may not be used on VARIABLE_DEFINITION", 1, 16},
      {"query Q($a: ID = 1 @include(if: false)) { echo(id: $a) }", R::DirectiveInValidLocation,
       "Directive \"@include\" may not be used on VARIABLE_DEFINITION", 1, 20},
      {"{ users { __schema { types { name } } } }", R::FieldKnown,
       "Cannot query field \"__schema\" on type", 1, 11},
      {"{ __type { name } }", R::RequiredArgument,
       "argument \"name\" of type \"String!\" is required", 1, 3},
  };
  for (const auto& c : cases) {
    auto errors = check(c.src);
    bool found = false;
    for (const auto& e : errors) {
      // A document may yield several errors. A case passes if any error has the expected rule and
      // contains the message, and every such error must have the expected position.
      if (e.rule != c.rule || e.message.find(c.message) == std::string::npos) continue;
      found = true;
      ASSERT_FALSE(e.locations.empty()) << e.message;
      EXPECT_EQ(e.locations[0].line, c.line) << c.src << " -> " << e.message;
      EXPECT_EQ(e.locations[0].column, c.column) << c.src << " -> " << e.message;
    }
    EXPECT_TRUE(found) << c.src << " -> "
                       << (errors.empty() ? std::string("no errors") : errors[0].message);
  }
}

TEST(Validation, SchemaWithoutMutationsSaysSo) {
  Schema s = Schema::parse("type Query { a: Int }");
  Document doc = parse_document("mutation { a }");
  auto errors = validate(s.data(), doc, {});
  // Exactly one error is expected: with no mutation root, field a is not also reported as unknown.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rule, ValidationRule::OperationRootKnown);
  EXPECT_EQ(errors[0].message, "Schema is not configured for mutations.");
}

TEST(Validation, DepthLimitCountsThroughFragments) {
  // Depth counts through the spread: users is 1, friends 2, F's two friends 3 and 4, and id 5. So
  // a maximum of 5 passes, and 4 yields one DepthLimit error naming depth 5.
  const char* src =
      "{ users { friends { ...F } } } fragment F on User { friends { friends { id } } }";
  EXPECT_TRUE(check(src, 5).empty());
  auto errors = check(src, 4);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rule, ValidationRule::DepthLimit);
  EXPECT_NE(errors[0].message.find("depth 5 exceeds the maximum of 4"), std::string::npos);
}

TEST(Validation, FragmentChainsThatDoubleAtEachStepFinishQuickly) {
  // Each fragment spreads the next one twice under the same key: naive expansion
  // costs 2^n. Validation must answer (and refuse the depth) without hanging.
  std::string doc = "{ users { ...F0 } }";
  // Each fragment spreads the next one twice under the key friends, so a full expansion would hold
  // 2^60 copies of F60. The check must still return, with a DepthLimit error for a maximum of 15.
  for (int i = 0; i < 60; ++i) {
    doc += " fragment F" + std::to_string(i) + " on User { friends { ...F" + std::to_string(i + 1) +
           " } friends { ...F" + std::to_string(i + 1) + " } }";
  }
  doc += " fragment F60 on User { id }";
  auto errors = check(doc.c_str(), 15);
  ASSERT_FALSE(errors.empty());
  bool depth_reported = false;
  for (const auto& e : errors) depth_reported |= e.rule == ValidationRule::DepthLimit;
  EXPECT_TRUE(depth_reported);
}

TEST(Validation, FragmentCyclesDoNotHang) {
  // A fragment that spreads itself through friends must be reported by NoFragmentCycles, first in
  // the list, instead of being followed forever.
  auto errors = check("{ users { ...A } } fragment A on User { friends { ...A } }");
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].rule, ValidationRule::NoFragmentCycles);
  EXPECT_NE(errors[0].message.find("Cannot spread fragment \"A\" within itself"),
            std::string::npos);
}

}  // namespace
}  // namespace gql::detail
