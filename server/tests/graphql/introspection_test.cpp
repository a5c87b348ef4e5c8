/*
 * Checks introspection answers over its own SDL, which has deprecated fields, arguments, enum
 * values and input fields, defaults, and a specifiedBy scalar. Queries run through an Engine with
 * three stub resolvers. data_of also fails the test if the response holds any errors. Separate
 * tests turn introspection off, and check that SDL using the reserved double-underscore prefix is
 * rejected.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphql/engine.hpp"

namespace gql {
namespace {

// The touch default {ids: ["a"]} leaves out role and note, whose own defaults appear when that
// default is reported.
const char* kSdl = R"(
"The service's own schema."
schema { query: Query mutation: Mutation }

type Query {
  user(id: ID!): User
  search(text: String!, limit: Int = 5 @deprecated(reason: "Ignored.")): [Result!]!
  node: Node
}

type Mutation { touch(input: TouchInput = {ids: ["a"]}): Boolean }

"A person."
type User implements Node {
  id: ID!
  name: String @deprecated
  fullName: String
  role: Role
}

type Task implements Node { id: ID! }

interface Node { id: ID! }

union Result = User | Task

enum Role {
  "Runs the team."
  ADMIN
  MEMBER
  GUEST @deprecated(reason: "Use MEMBER.")
}

input TouchInput {
  ids: [ID!]
  role: Role = MEMBER
  note: String = "say \"hi\""
  old: Int @deprecated
}

"A calendar day."
scalar Day @specifiedBy(url: "https://example.com/day")
)";

// Only node, search and touch are bound. User is only ever reached through __type here.
Schema schema_with_resolvers() {
  Schema s = Schema::parse(kSdl);
  s.resolve("Query", "node", [](const ResolveInfo&) -> json {
    return {{"__typename", "User"}, {"id", "u1"}};
  });
  s.resolve("Query", "search", [](const ResolveInfo&) -> json {
    return json::array({{{"__typename", "Task"}, {"id", "t1"}}});
  });
  s.resolve("Mutation", "touch", [](const ResolveInfo&) -> json { return true; });
  return s;
}

json run(Engine& engine, const std::string& query) {
  return engine.execute({query, "", json::object()});
}

json data_of(Engine& engine, const std::string& query) {
  json r = run(engine, query);
  EXPECT_FALSE(r.contains("errors")) << query << "\n" << r.dump();
  return r["data"];
}

class Introspection : public ::testing::Test {
 protected:
  Engine engine{schema_with_resolvers()};
};

// The deprecated field name is left out by default, so User lists three fields.
TEST_F(Introspection, TypeByNameDescribesFieldsWrappersAndRelations) {
  json user = data_of(engine, R"({ __type(name: "User") {
    kind name description specifiedByURL enumValues { name } inputFields { name } ofType { name }
    interfaces { name } possibleTypes { name }
    fields { name type { kind name ofType { kind name } } } } })")["__type"];
  EXPECT_EQ(user, json::parse(R"({
    "kind": "OBJECT", "name": "User", "description": "A person.", "specifiedByURL": null,
    "enumValues": null, "inputFields": null, "ofType": null,
    "interfaces": [{"name": "Node"}], "possibleTypes": null,
    "fields": [
      {"name": "id", "type": {"kind": "NON_NULL", "name": null,
                              "ofType": {"kind": "SCALAR", "name": "ID"}}},
      {"name": "fullName", "type": {"kind": "SCALAR", "name": "String", "ofType": null}},
      {"name": "role", "type": {"kind": "ENUM", "name": "Role", "ofType": null}}]})"));

  // An unknown type name gives null without an error. Query's second field, search, is [Result!]!,
  // which the nested ofType chain unwraps.
  json others = data_of(engine, R"({
    result: __type(name: "Result") { kind possibleTypes { name } fields { name } }
    node: __type(name: "Node") { kind possibleTypes { name } interfaces { name } }
    day: __type(name: "Day") { kind description specifiedByURL }
    nope: __type(name: "Nope") { name }
    search: __type(name: "Query") { fields { name type { kind ofType { kind ofType { kind
      ofType { name } } } } } } })");
  EXPECT_EQ(others["result"], json::parse(R"({"kind": "UNION",
    "possibleTypes": [{"name": "User"}, {"name": "Task"}], "fields": null})"));
  EXPECT_EQ(others["node"], json::parse(R"({"kind": "INTERFACE",
    "possibleTypes": [{"name": "User"}, {"name": "Task"}], "interfaces": []})"));
  EXPECT_EQ(others["day"], json::parse(R"({"kind": "SCALAR", "description": "A calendar day.",
    "specifiedByURL": "https://example.com/day"})"));
  EXPECT_TRUE(others["nope"].is_null());
  // The meta-fields are not fields of the query type itself.
  EXPECT_EQ(others["search"]["fields"].size(), 3u);
  EXPECT_EQ(others["search"]["fields"][1]["type"], json::parse(R"({"kind": "NON_NULL",
    "ofType": {"kind": "LIST", "ofType": {"kind": "NON_NULL", "ofType": {"name": "Result"}}}})"));
}

// The query uses $all, and the loop prepends the operation header that declares it. This lets one
// document run with the flag off and on.
TEST_F(Introspection, DeprecatedElementsShowOnlyWhenAskedFor) {
  const std::string query = R"({
    user: __type(name: "User") { fields(includeDeprecated: $all) { name isDeprecated
      deprecationReason } }
    role: __type(name: "Role") { enumValues(includeDeprecated: $all) { name description
      isDeprecated deprecationReason } }
    input: __type(name: "TouchInput") { inputFields(includeDeprecated: $all) { name
      isDeprecated deprecationReason } }
    query: __type(name: "Query") { fields { name args(includeDeprecated: $all) { name
      isDeprecated deprecationReason } } } })";
  auto names = [](const json& list) {
    std::string out;
    for (const auto& item : list) out += (out.empty() ? "" : " ") + item["name"].get<std::string>();
    return out;
  };
  for (bool all : {false, true}) {
    json r = engine.execute({"query Q($all: Boolean) " + query, "", {{"all", all}}});
    ASSERT_FALSE(r.contains("errors")) << r.dump();
    const json& d = r["data"];
    EXPECT_EQ(names(d["user"]["fields"]), all ? "id name fullName role" : "id fullName role");
    EXPECT_EQ(names(d["role"]["enumValues"]), all ? "ADMIN MEMBER GUEST" : "ADMIN MEMBER");
    EXPECT_EQ(names(d["input"]["inputFields"]), all ? "ids role note old" : "ids role note");
    EXPECT_EQ(names(d["query"]["fields"][1]["args"]), all ? "text limit" : "text");
    if (!all) continue;
    // A bare @deprecated reports the directive's default reason.
    EXPECT_EQ(d["user"]["fields"][1]["deprecationReason"], "No longer supported");
    EXPECT_EQ(d["role"]["enumValues"][2]["deprecationReason"], "Use MEMBER.");
    EXPECT_EQ(d["role"]["enumValues"][0]["description"], "Runs the team.");
    EXPECT_EQ(d["input"]["inputFields"][3]["isDeprecated"], true);
    EXPECT_EQ(d["query"]["fields"][1]["args"][1]["deprecationReason"], "Ignored.");
    EXPECT_EQ(d["user"]["fields"][0]["isDeprecated"], false);
    EXPECT_TRUE(d["user"]["fields"][0]["deprecationReason"].is_null());
  }
}

// defaultValue is printed as a GraphQL literal: enum values are unquoted, strings are quoted and
// escaped, an Int gives "5", and no default gives null.
TEST_F(Introspection, DefaultValuesAreGraphqlLiteralsOfTheirType) {
  json d = data_of(engine, R"({
    input: __type(name: "TouchInput") { inputFields { name defaultValue } }
    mutation: __type(name: "Mutation") { fields { args { defaultValue } } }
    query: __type(name: "Query") { fields { args(includeDeprecated: true) { defaultValue } } } })");
  EXPECT_EQ(d["input"]["inputFields"], json::parse(R"([
    {"name": "ids", "defaultValue": null}, {"name": "role", "defaultValue": "MEMBER"},
    {"name": "note", "defaultValue": "\"say \\\"hi\\\"\""}])"));
  // Defaults are given after coercion: the input object's own defaults are filled in.
  EXPECT_EQ(d["mutation"]["fields"][0]["args"][0]["defaultValue"],
            R"({ids: ["a"], role: MEMBER, note: "say \"hi\""})");
  EXPECT_EQ(d["query"]["fields"][1]["args"][1]["defaultValue"], "5");
}

TEST_F(Introspection, SchemaListsRootsTypesAndDirectives) {
  json s = data_of(engine, R"({ __schema { description queryType { name } mutationType { name }
    subscriptionType { name } types { name } directives { name isRepeatable locations
    args { name type { kind } defaultValue } } } })")["__schema"];
  EXPECT_EQ(s["description"], "The service's own schema.");
  EXPECT_EQ(s["queryType"]["name"], "Query");
  EXPECT_EQ(s["mutationType"]["name"], "Mutation");
  // kSdl's schema block declares no subscription root, so subscriptionType is null.
  EXPECT_TRUE(s["subscriptionType"].is_null());
  std::string types;
  for (const auto& t : s["types"]) types += t["name"].get<std::string>() + " ";
  // Built-in scalars, the schema's types in the order written, then the introspection types.
  EXPECT_EQ(types,
            "Int Float String Boolean ID Query Mutation User Task Node Result Role TouchInput "
            "Day __Schema __Type __TypeKind __Field __InputValue __EnumValue __Directive "
            "__DirectiveLocation ");
  ASSERT_EQ(s["directives"].size(), 4u);
  EXPECT_EQ(s["directives"][1], json::parse(R"({"name": "skip", "isRepeatable": false,
    "locations": ["FIELD", "FRAGMENT_SPREAD", "INLINE_FRAGMENT"],
    "args": [{"name": "if", "type": {"kind": "NON_NULL"}, "defaultValue": null}]})"));
  EXPECT_EQ(s["directives"][2]["args"][0]["defaultValue"], "\"No longer supported\"");
}

// __typename answers on the query and mutation roots and on introspection objects as well.
TEST_F(Introspection, TypenameAnswersOnEveryObjectIncludingRootsAndIntrospectionTypes) {
  json d = data_of(engine, R"({ __typename node { __typename ... on User { id __typename } }
    search(text: "") { __typename } __schema { __typename queryType { __typename } }
    __type(name: "Role") { enumValues { __typename } } })");
  EXPECT_EQ(d, json::parse(R"({"__typename": "Query",
    "node": {"__typename": "User", "id": "u1"}, "search": [{"__typename": "Task"}],
    "__schema": {"__typename": "__Schema", "queryType": {"__typename": "__Type"}},
    "__type": {"enumValues": [{"__typename": "__EnumValue"}, {"__typename": "__EnumValue"}]}})"));
  EXPECT_EQ(data_of(engine, "mutation { __typename touch }"),
            json::parse(R"({"__typename": "Mutation", "touch": true})"));
}

// With introspection off, the whole request is rejected without data, even though node alone would
// succeed.
TEST(IntrospectionSetting, TurnedOffRefusesSchemaAndTypeButKeepsTypename) {
  EngineOptions options;
  options.introspection = false;
  Engine engine(schema_with_resolvers(), options);
  for (const char* field : {"__schema", "__type"}) {
    std::string query = std::string("{ node { id } ") + field +
                        (std::string(field) == "__type" ? "(name: \"User\")" : "") +
                        " { __typename } }";
    json r = run(engine, query);
    EXPECT_FALSE(r.contains("data")) << r.dump();
    ASSERT_EQ(r["errors"].size(), 1u) << r.dump();
    EXPECT_EQ(r["errors"][0]["message"],
              std::string("GraphQL introspection has been disabled, but the requested query "
                          "contained the field \"") +
                  field + "\".");
    // Column 15 is where the meta-field starts after "{ node { id } ".
    EXPECT_EQ(r["errors"][0]["locations"][0]["column"], 15);
  }
  EXPECT_EQ(data_of(engine, "{ __typename node { __typename } }"),
            json::parse(R"({"__typename": "Query", "node": {"__typename": "User"}})"));
}

// A type name, a field name and an enum name each use the "__" prefix. Each must throw a
// SchemaError.
TEST(IntrospectionNames, SchemasMayNotClaimTheReservedPrefix) {
  for (const char* sdl : {"type Query { a: Int } type __Mine { a: Int }",
                          "type Query { __schema: Int }", "type Query { a: Int } enum __E { A }"}) {
    try {
      Schema::parse(sdl);
      ADD_FAILURE() << sdl;
    } catch (const SchemaError& e) {
      EXPECT_NE(std::string(e.what()).find("reserved by GraphQL introspection"), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace gql
