/*
 * Exercises Schema::parse, which reads SDL with descriptions, directives, schema blocks and every
 * extend form into schema data. On invalid SDL it throws one SchemaError that lists each problem
 * with its locations. The tests also check that binding resolvers rejects unknown names, and that
 * the service's own schema file parses when it exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fixture.hpp"
#include "graphql/schema_data.hpp"

namespace gql {
namespace {

TEST(Schema, ParsesTypeSystemSdl) {
  Schema s = Schema::parse(R"(
    """
    Described schema
    """
    schema @tag(name: "x") { query: Root mutation: Change }
    directive @auth(role: String = "user") repeatable on FIELD_DEFINITION | OBJECT
    "A root" type Root @auth { me(
      "which" id: ID = 7 @deprecated
    ): Person @auth(role: "x") old: String @deprecated(reason: "gone") }
    type Change { noop: Boolean }
    interface Named { name: String }
    type Person implements Named & Node { name: String id: ID! }
    interface Node { id: ID! }
    extend type Person { age: Int }
    extend interface Named @auth
    union Anything = | Person | Root
    enum Color { "red" RED GREEN @deprecated }
    extend enum Color { BLUE }
    input Opts { n: Int = 3, color: Color = RED, nested: [Opts!] }
    extend input Opts { flag: Boolean }
    scalar Url @specifiedBy(url: "https://example.com")
    extend schema { subscription: Root }
  )");
  // Query and mutation come from the schema block, and subscription comes from the later extend
  // schema, so extensions merge into the definition.
  EXPECT_EQ(s.query_type(), "Root");
  EXPECT_EQ(s.mutation_type(), "Change");
  EXPECT_EQ(s.subscription_type(), "Root");
  EXPECT_TRUE(s.has_field("Person", "age"));
  EXPECT_TRUE(s.has_type("Url"));
  const auto& d = s.data();
  // Extensions add to their base type: Color gains BLUE for 3 values, Opts gains flag for 4 input
  // fields, and Person gains age.
  EXPECT_EQ(d.type("Color")->enum_values.size(), 3u);
  EXPECT_TRUE(d.type("Anything")->possible_types.count("Person"));
  // Node is declared after Person implements it, yet Person is among Node's possible types, so
  // declaration order does not matter.
  EXPECT_TRUE(d.type("Node")->possible_types.count("Person"));
  EXPECT_EQ(d.type("Opts")->input_fields.size(), 4u);
  // Defaults are coerced to the declared type: the Int 3 stays a number, while the enum value RED
  // is stored as the string "RED".
  EXPECT_EQ(d.type("Opts")->input_field("n")->default_value, 3);
  EXPECT_EQ(d.type("Opts")->input_field("color")->default_value, "RED");
  EXPECT_EQ(d.type("Root")->field("me")->arg("id")->default_value, "7");  // ID coerces to text
  EXPECT_EQ(d.type("Root")->description, "A root");
  EXPECT_TRUE(d.type("Root")->field("old")->deprecation.deprecated);
}

TEST(Schema, ReportsEveryProblemWithItsPosition) {
  struct Case {
    const char* sdl;
    const char* message;
    int line;
  };
  const Case cases[] = {
      {"type Query { a: Missing }", "Unknown type \"Missing\" in Query.a", 1},
      {"type Query { a: Int }\ntype Query { b: Int }", "only one type named \"Query\"", 2},
      {"type Query { a: Int }\nextend type Nope { b: Int }", "Cannot extend type \"Nope\"", 2},
      {"type Query { a(x: Query): Int }", "must be an input type", 1},
      {"type Query { a: In }\ninput In { x: Int }", "must be an output type", 1},
      {"type Query { a: Int a: String }", "Field \"Query.a\" can only be defined once", 1},
      {"type Query { a(x: Int = \"no\"): Int }", "Default value of Query.a(x:) is invalid", 1},
      {"type Other { a: Int }", "Query root type must be provided", 1},
      {"type Query implements Nope { a: Int }", "must only implement Interface types", 1},
      {"interface I { x: Int }\ntype Query implements I { a: Int }",
       "Interface field \"I.x\" expected", 2},
      {"type Query { a: Int }\nunion U = Query | String", "can only include Object types", 2},
      {"type Query { a: Int }\nenum E { A A }", "Enum value \"E.A\" can only be defined once", 2},
      {"type Query { a: Int", "Expected Name, found <EOF>", 1},
      {"type Query { a: Int }\nenum E { true }", "is reserved", 2},
  };
  // One SchemaError may carry several errors, so a case passes when any error contains the
  // message, and each matching error must have a location on the expected line.
  for (const auto& c : cases) {
    try {
      Schema::parse(c.sdl);
      ADD_FAILURE() << "accepted: " << c.sdl;
    } catch (const SchemaError& e) {
      ASSERT_FALSE(e.errors.empty());
      bool found = false;
      for (const auto& err : e.errors) {
        if (err.message.find(c.message) != std::string::npos) {
          found = true;
          ASSERT_FALSE(err.locations.empty()) << err.message;
          EXPECT_EQ(err.locations[0].line, c.line) << err.message;
        }
      }
      EXPECT_TRUE(found) << c.sdl << " -> " << e.what();
    }
  }
}

TEST(Schema, BindingResolversChecksNames) {
  Schema s = testing::fixture_schema();
  // resolve checks both the type name and the field name when binding, and throws SchemaError for
  // either unknown name. resolve_type is refused for User in the fixture.
  EXPECT_NO_THROW(s.resolve("Query", "user", [](const ResolveInfo&) { return json(); }));
  EXPECT_THROW(s.resolve("Query", "nope", [](const ResolveInfo&) { return json(); }), SchemaError);
  EXPECT_THROW(s.resolve("Nope", "user", [](const ResolveInfo&) { return json(); }), SchemaError);
  EXPECT_THROW(s.resolve_type("User", [](const json&) { return std::string(); }), SchemaError);
}

TEST(Schema, ParsesTheServiceSchema) {
  std::filesystem::path path =
      std::filesystem::path(BRISKLANE_SOURCE_DIR) / "server/schema.graphql";
  // The path is built from the BRISKLANE_SOURCE_DIR definition, and the test is skipped rather
  // than failed when the file is absent.
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no service schema yet";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  try {
    Schema s = Schema::parse(text.str());
    EXPECT_FALSE(s.query_type().empty());
  } catch (const SchemaError& e) {
    // The SchemaError's text becomes the failure message.
    FAIL() << e.what();
  }
}

}  // namespace
}  // namespace gql
