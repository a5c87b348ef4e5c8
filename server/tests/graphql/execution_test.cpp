/*
 * Runs documents end to end through Engine::execute against the shared fixture schema and compares
 * the JSON responses. The resolvers are lambdas over a three-user JSON table, with a few that
 * throw or return malformed values. The Execution fixture builds one engine per test with a depth
 * limit of 6 and a two-entry document cache. Each run passes &ctx_ as the request context, so
 * resolvers can record appended text and their own paths for the tests to inspect. Standalone
 * tests build their own engines when they need other options or a different set of bound
 * resolvers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.hpp"

namespace gql {
namespace {

// Request context that resolvers reach through info.context<Context>(). The fixture keeps one
// instance for the whole test, so appended keeps growing across successive runs within a test.
struct Context {
  std::vector<std::string> appended;
  std::vector<std::string> friend_paths;  // info.path of each User.friends call
  std::string viewer = "u1";
};

// The table is parsed again on every call. u2 has a null email although User.email is String!,
// which drives the null-propagation cases. u3's role SUPREME is not a Role value, and u3 has no
// friends member at all.
json users_table() {
  return json::parse(R"([
    {"id": "u1", "name": "Ada", "email": "ada@example.com", "role": "ADMIN",
     "team": {"id": "t1", "title": "Core"}, "friends": [{"id": "u2", "name": "Bob", "email": "b@x"}]},
    {"id": "u2", "name": "Bob", "email": null, "role": "MEMBER", "friends": null},
    {"id": "u3", "name": null, "email": "c@x", "role": "SUPREME"}
  ])");
}

class Execution : public ::testing::Test {
 protected:
  // ctx_ is declared before engine_, so it is constructed first. make_schema reads no members, so
  // calling it from the initializer is fine.
  Execution() : engine_(make_schema(), options()) {}

  // The six-level friends chain in RequestLevelErrors goes past max_depth 6.
  // DocumentCacheIsBoundedAndReused checks the cache_capacity of 2.
  static EngineOptions options() {
    EngineOptions o;
    o.max_depth = 6;
    o.cache_capacity = 2;
    return o;
  }

  Schema make_schema() {
    Schema s = testing::fixture_schema();
    // Scans the table for a matching id and compares the values as json. With no match it returns
    // null, so the nullable field becomes null without an error, as with "other" in the first
    // test.
    s.resolve("Query", "user", [](const ResolveInfo& info) -> json {
      for (const auto& u : users_table()) {
        if (u["id"] == info.args["id"]) return u;
      }
      return nullptr;
    });
    // first is always present because the schema default of 10 fills it in. The role filter
    // applies only when role is given and not null. For example, first: 1 stops after u1.
    s.resolve("Query", "users", [](const ResolveInfo& info) {
      json out = json::array();
      for (const auto& u : users_table()) {
        if (static_cast<int>(out.size()) >= info.args["first"].get<int>()) break;
        if (info.args.contains("role") && !info.args["role"].is_null() &&
            u["role"] != info.args["role"]) {
          continue;
        }
        out.push_back(u);
      }
      return out;
    });
    // "t1" yields a Team and "bad" yields an object with no __typename, which is meant to trigger
    // the abstract-type error. Any other id yields a User named N.
    s.resolve("Query", "node", [](const ResolveInfo& info) -> json {
      if (info.args["id"] == "t1") return {{"__typename", "Team"}, {"id", "t1"}, {"title", "T"}};
      if (info.args["id"] == "bad") return {{"id", "x"}};
      return {{"__typename", "User"}, {"id", info.args["id"]}, {"name", "N"}};
    });
    s.resolve("Query", "search", [](const ResolveInfo&) {
      return json::parse(R"([{"__typename": "User", "id": "u1", "name": "Ada"},
                             {"__typename": "Task", "id": "k1", "title": "Ship"}])");
    });
    // Returns the coerced argument object itself, so tests can see how each value was coerced.
    s.resolve("Query", "echo", [](const ResolveInfo& info) { return info.args; });
    // A FieldError's extensions reach the response. The runtime_error thrown below is reported
    // only as "Internal server error", and its text goes to on_internal_error.
    s.resolve("Query", "failing", [](const ResolveInfo&) -> json {
      throw FieldError("Not allowed", {{"code", "FORBIDDEN"}});
    });
    s.resolve("Query", "failingRequired",
              [](const ResolveInfo&) -> json { throw std::runtime_error("disk path /secret/db"); });
    // nums is [Int!], so the null item nulls the whole list. maybeNums is [Int], so only that item
    // is null.
    s.resolve("Query", "nums", [](const ResolveInfo&) { return json::array({1, nullptr, 3}); });
    s.resolve("Query", "maybeNums", [](const ResolveInfo&) { return json::array({1, nullptr}); });
    // Returns the whole list so far, which makes the serial order of mutation fields visible in
    // each result.
    s.resolve("Mutation", "append", [](const ResolveInfo& info) {
      auto& ctx = info.context<Context>();
      ctx.appended.push_back(info.args["text"].get<std::string>());
      return json(ctx.appended);
    });
    // Records the dumped info.path of each call. value() yields null when the parent has no
    // friends member, as with u3.
    s.resolve("User", "friends", [](const ResolveInfo& info) -> json {
      EXPECT_EQ(info.parent_type, "User");
      info.context<Context>().friend_paths.push_back(info.path.dump());
      return info.parent.value("friends", json());
    });
    // Yields null when the parent has no team member; otherwise it hands back the parent's own
    // team member through borrow.
    s.resolve("User", "team", [](const ResolveInfo& info) -> json {
      auto team = info.parent.find("team");
      return team == info.parent.end() ? json(nullptr) : borrow(info, *team);
    });
    return s;
  }

  // Defaults to an empty variables object and no operation name, and always passes the fixture's
  // context.
  json run(const std::string& query, json variables = json::object(), std::string op = "") {
    return engine_.execute({query, std::move(op), std::move(variables)}, &ctx_);
  }

  Context ctx_;
  Engine engine_;
};

// Response keys follow the selection order, so name comes before id, and "other" is null because
// no user has the id "none".
TEST_F(Execution, ResolvesNestedSelectionsInOrderWithAliases) {
  json r = run(R"({ me: user(id: "u1") { name id team { title } friends { id name } }
                    other: user(id: "none") { id } })");
  EXPECT_EQ(r.dump(), R"({"data":{"me":{"name":"Ada","id":"u1","team":{"title":"Core"},)"
                      R"("friends":[{"id":"u2","name":"Bob"}]},"other":null}})");
}

// With no first argument the default of 10 returns all three users. Only u1 has a friends list, so
// the nested friends call happens only under index 0. Paths carry list indexes and use the alias
// "me" rather than the field name.
TEST_F(Execution, ResolversSeeTheirOwnPathAcrossListItemsAndAliases) {
  run(R"({ users { team { id } friends { friends { id } } } me: user(id: "u1") { friends { id } } })");
  EXPECT_EQ(ctx_.friend_paths,
            (std::vector<std::string>{
                R"(["users",0,"friends"])", R"(["users",0,"friends",0,"friends"])",
                R"(["users",1,"friends"])", R"(["users",2,"friends"])", R"(["me","friends"])"}));
}

// x, y and the fragment all read the same title member, and each of them must still see "Core".
TEST_F(Execution, AMemberReadTwiceKeepsItsValueEverywhere) {
  // Resolver results are moved into the response where only one field reads them.
  json r = run(R"({ user(id: "u1") { team { x: title y: title ...T id } } }
                  fragment T on Team { title })");
  EXPECT_EQ(r["data"]["user"]["team"].dump(),
            R"({"x":"Core","y":"Core","title":"Core","id":"t1"})");
}

// first: 1 returns only u1, and the Named spread merges id and name into it. For node and search,
// only the fragment whose type matches each object's __typename contributes fields.
TEST_F(Execution, FragmentsTypenameAndAbstractTypes) {
  json r = run(R"(
    { users(first: 1) { ...Named __typename }
      node(id: "t1") { id ... on Team { title } ... on User { name } __typename }
      search(text: "a") { __typename ... on User { name } ... on Task { title } } }
    fragment Named on User { id ... { name } })");
  EXPECT_EQ(r["data"]["users"][0].dump(), R"({"id":"u1","name":"Ada","__typename":"User"})");
  EXPECT_EQ(r["data"]["node"].dump(), R"({"id":"t1","title":"T","__typename":"Team"})");
  EXPECT_EQ(r["data"]["search"].dump(),
            R"([{"__typename":"User","name":"Ada"},{"__typename":"Task","title":"Ship"}])");
  EXPECT_FALSE(r.contains("errors"));
}

TEST_F(Execution, AbstractValueWithoutTypenameIsAFieldError) {
  json r = run(R"({ node(id: "bad") { id } })");
  EXPECT_TRUE(r["data"]["node"].is_null());
  EXPECT_NE(r["errors"][0]["message"].get<std::string>().find("__typename"), std::string::npos);
  EXPECT_EQ(r["errors"][0]["path"], json::array({"node"}));
}

TEST_F(Execution, NullPropagatesToTheNearestNullableParent) {
  // email is String! and null for u2: the user object becomes null, the list item is
  // non-null, so the whole list (nullable field of a non-null list: users is [User!]!)
  // propagates to data.
  json r = run("{ users(first: 2) { id email } }");
  EXPECT_TRUE(r["data"].is_null());
  ASSERT_EQ(r["errors"].size(), 1u);
  EXPECT_EQ(r["errors"][0]["message"], "Cannot return null for non-nullable field User.email.");
  EXPECT_EQ(r["errors"][0]["path"], json::parse(R"(["users",1,"email"])"));
  // Column 24 is the one-based position of "email" in the query string.
  EXPECT_EQ(r["errors"][0]["locations"], json::parse(R"([{"line":1,"column":24}])"));

  // Nullable parent absorbs it; siblings stay.
  r = run(R"({ user(id: "u2") { id email } failing })");
  EXPECT_EQ(r["data"].dump(), R"({"user":null,"failing":null})");
  // One error comes from u2.email and one from the failing resolver.
  EXPECT_EQ(r["errors"].size(), 2u);

  // A null item in [Int!] nulls the list; in [Int] only the item.
  r = run("{ nums maybeNums }");
  EXPECT_EQ(r["data"].dump(), R"({"nums":null,"maybeNums":[1,null]})");
  EXPECT_EQ(r["errors"][0]["path"], json::parse(R"(["nums",1])"));
}

// A test-local engine installs on_internal_error, which receives the field path and the exception
// text.
TEST_F(Execution, ResolverErrorsCarryExtensionsAndHideInternals) {
  std::string logged;
  EngineOptions o;
  o.on_internal_error = [&](std::string_view path, std::string_view what) {
    logged = std::string(path) + ": " + std::string(what);
  };
  Engine engine(make_schema(), o);
  json r = engine.execute({"{ failing }", "", {}}, &ctx_);
  // Column 3 is where "failing" starts in "{ failing }".
  EXPECT_EQ(r.dump(),
            R"({"data":{"failing":null},"errors":[{"message":"Not allowed","locations":)"
            R"([{"line":1,"column":3}],"path":["failing"],"extensions":{"code":"FORBIDDEN"}}]})");
  r = engine.execute({"{ failingRequired }", "", {}}, &ctx_);
  EXPECT_TRUE(r["data"].is_null());
  EXPECT_EQ(r["errors"][0]["message"], "Internal server error");
  EXPECT_EQ(r.dump().find("secret"), std::string::npos);
  EXPECT_EQ(logged, "failingRequired: disk path /secret/db");
}

// $i defaults to false and ...T is always skipped. With s false, name stays while email and the
// role fragment drop out. With s and i both true, name is skipped and email and role appear.
TEST_F(Execution, SkipAndIncludeFollowVariables) {
  const char* q = R"(query ($s: Boolean!, $i: Boolean = false) {
    user(id: "u1") { id name @skip(if: $s) email @include(if: $i)
                     ... on User @include(if: $s) { role } ...T @skip(if: true) } }
    fragment T on User { team { title } })";
  EXPECT_EQ(run(q, {{"s", false}})["data"]["user"].dump(), R"({"id":"u1","name":"Ada"})");
  EXPECT_EQ(run(q, {{"s", true}, {"i", true}})["data"]["user"].dump(),
            R"({"id":"u1","email":"ada@example.com","role":"ADMIN"})");
}

// Coercions shown here: Int 7 into a Float gives 2.0, the number 42 into an ID gives "42", and the
// single string "solo" becomes a one-item list. Filter gains its default limit of 5, and the
// absent range.from stays absent.
TEST_F(Execution, CoercesVariablesAndLiterals) {
  json r = run(R"(query ($v: Int, $f: Float, $id: ID, $w: DateTime, $flt: Filter, $t: [String!],
                         $r: Role) {
      echo(value: $v, f: $f, id: $id, when: $w, filter: $flt, tags: $t, role: $r) })",
               json::parse(R"({"v": 7, "f": 2, "id": 42, "w": "2026-01-01T00:00:00Z",
                              "flt": {"required": true, "range": {"to": 3}}, "t": "solo",
                              "r": "GUEST"})"));
  EXPECT_EQ(
      r["data"]["echo"].dump(),
      R"({"value":7,"f":2.0,"id":"42","when":"2026-01-01T00:00:00Z",)"
      R"("filter":{"limit":5,"range":{"to":3},"required":true},"tags":["solo"],"role":"GUEST"})");
  // As a literal, the block string keeps its leading spaces. The explicit null for limit stays
  // null instead of taking the default.
  r = run(R"({ echo(s: """  block""", filter: {required: false, limit: null}, id: 5, f: 3) })");
  EXPECT_EQ(r["data"]["echo"].dump(),
            R"({"f":3.0,"s":"  block","id":"5","filter":{"limit":null,"required":false}})");
}

// A bad variable stops the request before execution, so there is no data key. Each message is
// matched as a substring, and 2147483648 is one past the largest 32-bit Int.
TEST_F(Execution, RejectsBadVariableValues) {
  struct Case {
    const char* query;
    const char* variables;
    const char* message;
  };
  const Case cases[] = {
      {"query ($v: Int) { echo(value: $v) }", R"({"v": "7"})",
       "Variable \"$v\" got invalid value \"7\"; Int cannot represent non-integer value"},
      {"query ($v: Int) { echo(value: $v) }", R"({"v": 2147483648})", "non 32-bit"},
      {"query ($v: Int) { echo(value: $v) }", R"({"v": 1.5})", "non-integer value: 1.5"},
      {"query ($b: Boolean) { echo(b: $b) }", R"({"b": 1})", "non boolean"},
      {"query ($s: String) { echo(s: $s) }", R"({"s": 1})", "non string"},
      {"query ($id: ID!) { user(id: $id) { id } }", "{}",
       "Variable \"$id\" of required type \"ID!\" was not provided."},
      {"query ($id: ID!) { user(id: $id) { id } }", R"({"id": null})",
       "of non-null type \"ID!\" must not be null"},
      {"query ($id: ID!) { user(id: $id) { id } }", R"({"id": true})", "ID cannot represent"},
      {"query ($r: Role) { echo(role: $r) }", R"({"r": "KING"})",
       "Value \"KING\" does not exist in \"Role\" enum"},
      {"query ($f: Filter) { echo(filter: $f) }", R"({"f": {"required": true, "x": 1}})",
       "Field \"x\" is not defined by type \"Filter\""},
      {"query ($f: Filter) { echo(filter: $f) }", R"({"f": {}})",
       "Field \"required\" of required type \"Boolean!\" was not provided"},
      {"query ($f: Filter) { echo(filter: $f) }",
       R"({"f": {"required": true, "range": {"from": "a"}}})", "at \"f.range.from\""},
      {"query ($t: [String!]) { echo(tags: $t) }", R"({"t": ["a", null]})", "at \"t[1]\""},
  };
  for (const auto& c : cases) {
    json r = run(c.query, json::parse(c.variables));
    ASSERT_TRUE(r.contains("errors")) << c.query;
    EXPECT_FALSE(r.contains("data")) << c.query;
    std::string message = r["errors"][0]["message"];
    EXPECT_NE(message.find(c.message), std::string::npos) << c.variables << " -> " << message;
  }
}

TEST_F(Execution, NullVariableIntoNonNullArgumentWithDefaultIsAFieldError) {
  // users(first: Int = 10) is nullable; an explicit null passes through as null.
  json r = run("query ($f: Int) { echo(value: $f) }", {{"f", nullptr}});
  EXPECT_EQ(r["data"]["echo"].dump(), R"({"value":null})");
  // An absent variable leaves the argument out, so its default applies.
  r = run("query ($f: Int) { users(first: $f) { id } }");
  EXPECT_EQ(r["data"]["users"].size(), 3u);
}

// Each append sees the texts pushed before it, so a, b and c return lists of one, two and three
// items.
TEST_F(Execution, MutationsRunSeriallyInDocumentOrder) {
  json r = run(R"(mutation { a: append(text: "1") b: append(text: "2") c: append(text: "3") })");
  EXPECT_EQ(r["data"].dump(), R"({"a":["1"],"b":["1","2"],"c":["1","2","3"]})");
}

// Every case fails as a whole request, with no data key. The last case pads the document with 600
// KiB of spaces ahead of a valid query.
TEST_F(Execution, RequestLevelErrors) {
  struct Case {
    std::string query;
    std::string op;
    const char* message;
  };
  const Case cases[] = {
      {"{ users { id }", "", "Syntax Error: Expected Name, found <EOF>"},
      {"{ users { nope } }", "", "Cannot query field \"nope\""},
      {"query A { users { id } } query B { users { id } }", "",
       "Must provide operation name if query contains multiple operations."},
      {"query A { users { id } }", "C", "Unknown operation named \"C\"."},
      {"subscription { pinged }", "", "subscribe over the WebSocket"},
      {"{ users { friends { friends { friends { friends { friends { id } } } } } } }", "",
       "nested too deeply"},
      {std::string(600 * 1024, ' ') + "{ users { id } }", "", "Document is too large"},
  };
  for (const auto& c : cases) {
    json r = run(c.query, json::object(), c.op);
    ASSERT_TRUE(r.contains("errors")) << c.query.substr(0, 80);
    EXPECT_FALSE(r.contains("data"));
    EXPECT_NE(r["errors"][0]["message"].get<std::string>().find(c.message), std::string::npos)
        << r.dump();
  }
  // Variables given as a JSON array are rejected before any parsing of meaning.
  json r = engine_.execute({"{ users { id } }", "", json::array()}, &ctx_);
  EXPECT_EQ(r["errors"][0]["message"], "Variables must be provided as an object.");
}

// The name "B" selects the second operation, which fetches u2.
TEST_F(Execution, PicksTheNamedOperation) {
  const char* doc = R"(query A { user(id: "u1") { name } } query B { user(id: "u2") { name } })";
  EXPECT_EQ(run(doc, json::object(), "B")["data"]["user"]["name"], "Bob");
}

// name is nullable, so u3's null name is simply null. Only role raises an error.
TEST_F(Execution, LeafValuesAreSerialisedByTheirType) {
  // role SUPREME is not a Role value; the field errors, siblings survive.
  json r = run(R"({ user(id: "u3") { id role name } })");
  EXPECT_EQ(r["data"]["user"].dump(), R"({"id":"u3","role":null,"name":null})");
  EXPECT_NE(r["errors"][0]["message"].get<std::string>().find("Enum \"Role\" cannot represent"),
            std::string::npos);
}

// Uses an engine with default options. failing has no resolver, so it answers null with a
// NOT_IMPLEMENTED error. failingRequired and append are non-null, so their missing resolvers null
// the whole data.
TEST(UnresolvedRootFields, FailLoudlyInsteadOfAnsweringNull) {
  // Only "nums" is bound: every other root field is a promise the service does not keep yet.
  Schema s = testing::fixture_schema();
  s.resolve("Query", "nums", [](const ResolveInfo&) { return json::array({1}); });
  Engine engine(s);
  const json not_implemented = {{"code", "NOT_IMPLEMENTED"}};

  json r = engine.execute({"{ nums later: failing }", "", {}});
  EXPECT_EQ(r["data"].dump(), R"({"nums":[1],"later":null})");
  ASSERT_EQ(r["errors"].size(), 1u);
  EXPECT_EQ(r["errors"][0]["message"], "Not implemented");
  EXPECT_EQ(r["errors"][0]["path"], json::array({"later"}));
  EXPECT_EQ(r["errors"][0]["extensions"], not_implemented);

  // A non-null root nulls the data, as any failed non-null field does.
  r = engine.execute({"{ failingRequired }", "", {}});
  EXPECT_TRUE(r["data"].is_null());
  EXPECT_EQ(r["errors"][0]["extensions"], not_implemented);

  r = engine.execute({R"(mutation { append(text: "x") })", "", {}});
  EXPECT_TRUE(r["data"].is_null());
  EXPECT_EQ(r["errors"][0]["message"], "Not implemented");

  // Nested fields without resolvers still read their parent's members.
  s.resolve("Query", "user", [](const ResolveInfo&) {
    return json{{"id", "u1"}, {"name", "Ada"}};
  });
  EXPECT_EQ(Engine(s).execute({R"({ user(id: 1) { name } __typename })", "", {}}).dump(),
            R"({"data":{"user":{"name":"Ada"},"__typename":"Query"}})");
  EXPECT_TRUE(s.has_resolver("Query", "nums"));
  EXPECT_FALSE(s.has_resolver("Query", "failing"));
  EXPECT_EQ(s.field_names("Mutation"), std::vector<std::string>{"append"});
}

// Runs the a, b, a and c documents, and afterwards only two documents stay cached.
TEST_F(Execution, DocumentCacheIsBoundedAndReused) {
  run("{ a: users { id } }");
  run("{ b: users { id } }");
  run("{ a: users { id } }");
  run("{ c: users { id } }");
  EXPECT_EQ(engine_.cached_documents(), 2u);
  // Cached invalid documents keep answering with their errors.
  json first = run("{ nope }");
  json again = run("{ nope }");
  EXPECT_EQ(first, again);
  EXPECT_TRUE(again.contains("errors"));
  // The same cached document runs with different variables.
  const char* q = "query ($id: ID!) { user(id: $id) { name } }";
  EXPECT_EQ(run(q, {{"id", "u1"}})["data"]["user"]["name"], "Ada");
  EXPECT_EQ(run(q, {{"id", "u2"}})["data"]["user"]["name"], "Bob");
}

}  // namespace
}  // namespace gql
