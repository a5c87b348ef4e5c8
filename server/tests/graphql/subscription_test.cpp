/*
 * Checks Engine's subscription path. prepare validates the request once and records the operation
 * type, name, single root field, response key and coerced arguments. execute_event then runs the
 * selection against each event and builds a full response every time. A query can also be
 * prepared, but only execute runs it.
 */
#include <gtest/gtest.h>

#include "fixture.hpp"

namespace gql {
namespace {

TEST(Subscription, PreparesRootFieldAndRunsEachEvent) {
  Engine engine(testing::fixture_schema());
  Prepared p = engine.prepare({R"(subscription Watch($p: ID!) {
      changed: taskUpdated(projectId: $p) { id title __typename } })",
                               "",
                               {{"p", 42}}});
  ASSERT_TRUE(p.ok()) << p.errors[0].message;
  EXPECT_EQ(p.type, OperationType::Subscription);
  EXPECT_EQ(p.operation_name, "Watch");
  EXPECT_EQ(p.root_field, "taskUpdated");
  EXPECT_EQ(p.response_key, "changed");
  // The variable 42 is coerced for the ID argument, so the stored arguments hold the string "42".
  EXPECT_EQ(p.arguments.dump(), R"({"projectId":"42"})");

  // With no root resolver, the event member named by the root field feeds the selection.
  // Unselected members such as done are dropped, and the result goes under the alias.
  json first =
      engine.execute_event(p, {{"taskUpdated", {{"id", "k1"}, {"title", "One"}, {"done", true}}}});
  EXPECT_EQ(first.dump(), R"({"data":{"changed":{"id":"k1","title":"One","__typename":"Task"}}})");
  // A bad event only fails that event, with the path of the broken field.
  json broken = engine.execute_event(p, {{"taskUpdated", {{"id", "k2"}}}});
  // The missing non-null title nulls the whole changed value, and the error path starts at the
  // response key.
  EXPECT_EQ(broken["data"]["changed"], nullptr);
  EXPECT_EQ(broken["errors"][0]["path"], json::parse(R"(["changed","title"])"));
  json second = engine.execute_event(p, {{"taskUpdated", {{"id", "k3"}, {"title", "Three"}}}});
  EXPECT_EQ(second["data"]["changed"]["title"], "Three");
}

TEST(Subscription, RootResolverMapsTheEvent) {
  Schema s = testing::fixture_schema();
  s.resolve("Subscription", "pinged",
            [](const ResolveInfo& info) { return json("ping " + info.parent["n"].dump()); });
  Engine engine(s);
  Prepared p = engine.prepare({"subscription { pinged }", "", {}});
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(engine.execute_event(p, {{"n", 3}}).dump(), R"({"data":{"pinged":"ping 3"}})");
}

TEST(Subscription, PrepareReportsInvalidRequests) {
  Engine engine(testing::fixture_schema());
  // prepare reports a second root field and a missing required variable in errors instead of
  // throwing.
  EXPECT_NE(engine.prepare({"subscription { pinged taskUpdated(projectId: 1) { id } }", "", {}})
                .errors[0]
                .message.find("must select only one top level field"),
            std::string::npos);
  EXPECT_NE(engine.prepare({"subscription ($p: ID!) { taskUpdated(projectId: $p) { id } }", "", {}})
                .errors[0]
                .message.find("was not provided"),
            std::string::npos);
  // A query prepared here runs with execute; execute_event refuses it.
  Prepared q = engine.prepare({"{ failing }", "", {}});
  ASSERT_TRUE(q.ok());
  EXPECT_EQ(q.type, OperationType::Query);
  EXPECT_TRUE(engine.execute_event(q, json::object()).contains("errors"));
  EXPECT_TRUE(engine.execute(q).contains("data"));
}

}  // namespace
}  // namespace gql
