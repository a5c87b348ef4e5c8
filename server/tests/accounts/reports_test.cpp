// Team statistics and the AI's daily reports: members of a space see its figures and reports,
// nobody else does; without a provider the reports answer that they are not configured; with
// one, a day's activity is written up once in the background and kept.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fake_chat_provider.hpp"
#include "support/client.hpp"
#include "support/client_documents.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

// Writes a task row straight into the database, bypassing the API, so its creation and update
// times can be set to exact ISO strings.
void add_task(InProcessService& s, const std::string& id, const std::string& space,
              const std::string& created, const std::string& updated) {
  s.sql("INSERT INTO tasks (id, project_id, name, created_at, updated_at) VALUES (?, ?, ?, ?, ?)",
        {id, space, "Task " + id, created, updated});
}

// The three tasks lie before, inside and after March 2026; only "live", created and updated in
// March, falls inside the queried period.
TEST(TeamStatistics, CountsTheTasksAliveInThePeriodOfTheCallersSpaces) {
  InProcessService s;
  std::string ada = s.user("Ada"), eve = s.user("Eve");
  std::string acme = s.team("Acme", ada);
  std::string other = s.team("Other", eve);
  std::string launch = s.space(acme, "Launch", ada);
  std::string secret = s.space(other, "Secret", eve);
  add_task(s, "old", launch, "2025-01-01T00:00:00.000Z", "2025-01-02T00:00:00.000Z");
  add_task(s, "live", launch, "2026-03-01T00:00:00.000Z", "2026-03-05T00:00:00.000Z");
  add_task(s, "later", launch, "2026-04-01T00:00:00.000Z", "2026-04-01T00:00:00.000Z");
  const std::string& report = client_operation("GetReport");

  json stats = s.list(ada, report,
                      {{"projects", {launch}},
                       {"startdate", "2026-03-01T00:00:00.000Z"},
                       {"enddate", "2026-03-31T23:59:59.999Z"}});
  ASSERT_EQ(ids(stats["teamTasks"]), std::vector<std::string>{"live"});

  // Eve is outside Acme, so Launch does not exist for her; asking for one's own space together
  // with a foreign one fails as a whole instead of dropping the foreign space.
  EXPECT_EQ(s.error(eve, report, {{"projects", {launch}}}), "No such space");
  EXPECT_EQ(s.error(ada, report, {{"projects", {launch, secret}}}), "No such space");
  // A date that cannot be parsed is refused by name, so the caller learns which argument was
  // wrong.
  EXPECT_EQ(s.error(ada, report, {{"projects", {launch}}, {"startdate", "last week"}}),
            "The startdate is not a date");
  // An empty list of spaces gives an empty result, not an error.
  EXPECT_EQ(s.list(ada, report, {{"projects", json::array()}})["teamTasks"], json::array());
}

// No AI options are set here; s.run returns the whole response, so the error's extensions.code can
// be checked as well as its message.
TEST(DailyReports, AnswerNotConfiguredWithoutAProvider) {
  InProcessService s;
  std::string ada = s.user("Ada");
  s.team("Acme", ada);
  json r = s.run(ada, client_operation("GetReports"), {{"date", "2026-03-01"}});
  ASSERT_TRUE(r.contains("errors"));
  EXPECT_EQ(r["errors"][0]["message"], "AI reports are not configured on this service");
  EXPECT_EQ(r["errors"][0]["extensions"]["code"], "NOT_CONFIGURED");
}

TEST(DailyReports, StoredReportsReachOnlyTheSpacesMembers) {
  // Setting the AI options turns reports on; every report this test reads is inserted directly
  // below, so nothing here depends on reaching that address.
  InProcessService s([](config::Options& o) {
    o.ai.base_url = "http://127.0.0.1:9/v1";
    o.ai.model = "test-model";
  });
  std::string ada = s.user("Ada"), bob = s.user("Bob"), eve = s.user("Eve");
  // Bob joins Acme but is not added to the Launch space, so team membership alone must not show
  // him Launch's report.
  std::string acme = s.team("Acme", ada, {bob});
  std::string other = s.team("Other", eve);
  std::string launch = s.space(acme, "Launch", ada);
  std::string secret = s.space(other, "Secret", eve);
  // One stored report per space for the same day, one in each team, so each user should see
  // exactly one.
  for (const auto& [space, team] : {std::pair{launch, acme}, std::pair{secret, other}})
    s.sql(
        "INSERT INTO reports (id, team_id, project_id, content, date_start, date_end, day, "
        "created_at) VALUES (?, ?, ?, '# Stand-up', '2026-03-01T00:00:00.000Z', "
        "'2026-03-01T23:59:59.999Z', '2026-03-01', '')",
        {"r-" + space, team, space});
  const std::string& reports = client_operation("GetReports");

  json seen = s.list(ada, reports, {{"date", "2026-03-01"}});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0]["space"]["id"], launch);
  EXPECT_EQ(seen[0]["content"], "# Stand-up");
  EXPECT_EQ(s.list(bob, reports, {{"date", "2026-03-01"}}), json::array());  // not in Launch
  EXPECT_EQ(s.list(eve, reports, {{"date", "2026-03-01"}}).size(), 1u);
  // Naming a foreign space outright is an error, while leaving the space out just lists the
  // caller's own spaces.
  EXPECT_EQ(s.error(eve, reports, {{"project", launch}, {"date", "2026-03-01"}}), "No such space");
  // Only the YYYY-MM-DD form is accepted; a written-out date is refused with that rule in the
  // message.
  EXPECT_EQ(s.error(ada, reports, {{"date", "March 1"}}), "The date must be written YYYY-MM-DD");
}

TEST(DailyReports, ADaysActivityIsWrittenOnceThroughTheProvider) {
  FakeChatProvider provider;
  // Both pieces are released before the service starts, so the answer streams out without waiting
  // on the test.
  provider.script({"## Launch", " went well"}, FakeChatProvider::Ending::Done);
  provider.release(2);
  RunningService service([&](config::Options& o) {
    o.ai.base_url = provider.base_url();
    o.ai.model = "test-model";
  });
  Browser ada(service.port());
  json up = ada.graphql(client_operation("SetUserBasic"), {{"firstname", "Ada"},
                                                           {"lastname", "Tester"},
                                                           {"email", "ada@example.com"},
                                                           {"password", "long enough secret"}});
  std::string team = ada.graphql("{ getTeam { id } }")["data"]["getTeam"]["id"];
  json space = ada.graphql(client_operation("SetProject"), {{"name", "Launch"}});
  std::string launch = space["data"]["setProject"]["id"];
  // The task's times lie on the report day, so the day's activity the service describes includes
  // it.
  service.sql("INSERT INTO tasks (id, project_id, name, created_at, updated_at) VALUES ('t1', '" +
              launch +
              "', 'Write the press note', '2026-03-01T09:00:00.000Z', "
              "'2026-03-01T10:00:00.000Z')");
  const std::string& reports = client_operation("GetReports");

  // The first request answers at once with an empty list; the report is written in the background
  // after it.
  EXPECT_EQ(ada.graphql(reports, {{"date", "2026-03-01"}})["data"]["getReports"], json::array());
  json written;
  // Polls up to 100 times at 50 ms, about 5 seconds, stopping at the first non-empty answer; the
  // null check covers a response without that field.
  for (int i = 0; i < 100 && (written.is_null() || written.empty()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    written = ada.graphql(reports, {{"date", "2026-03-01"}})["data"]["getReports"];
  }
  ASSERT_EQ(written.size(), 1u);
  // The stored content is the two released pieces joined in order.
  EXPECT_EQ(written[0]["content"], "## Launch went well");
  EXPECT_EQ(written[0]["space"]["id"], launch);
  // Exactly one provider request despite all the polling, so the day was written up once and then
  // kept.
  ASSERT_EQ(provider.requests().size(), 1u);
  // The prompt sent to the provider carries the task's name, so the report is built from that
  // day's tasks.
  EXPECT_NE(provider.requests()[0].dump().find("Write the press note"), std::string::npos);
  (void)up;
  (void)team;
}

}  // namespace
}  // namespace brisklane::testing
