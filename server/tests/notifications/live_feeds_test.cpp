/*
 * Checks who receives two live GraphQL feeds, using the TwoTeams fixture's service and users. A
 * transcript published for one speaker and session reaches only that speaker's subscription to
 * that session, and the GitHub installations feed opens to team members but refuses a user without
 * a team and an anonymous caller.
 */
#include <gtest/gtest.h>

#include "app/graphql_app.hpp"
#include "domain/speech/transcripts.hpp"
#include "graphql/engine.hpp"
#include "two_teams.hpp"

namespace brisklane::testing {
namespace {

class LiveFeeds : public TwoTeams {};

// A dictation's pieces go to the one who dictates, even when others guess the session id.
TEST_F(LiveFeeds, TranscriptsReachTheirSpeakerOnly) {
  // Ann subscribes to s-1 and to a second session of hers; Bob and Zed also ask for s-1, so
  // knowing the session id alone must open nothing.
  auto mine = s.subscribe(ann, op("SpeechTranscription"), {{"sessionId", "s-1"}});
  auto other_session = s.subscribe(ann, op("SpeechTranscription"), {{"sessionId", "s-2"}});
  auto teammate = s.subscribe(bob, op("SpeechTranscription"), {{"sessionId", "s-1"}});
  auto stranger = s.subscribe(zed, op("SpeechTranscription"), {{"sessionId", "s-1"}});
  domain::speech::publish_transcript(s.app().services, ann, "s-1", "hello there", true);

  auto events = mine->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["data"]["speechTranscription"],
            (json{{"text", "hello there"}, {"isFinal", true}}));
  EXPECT_TRUE(other_session->events().empty());
  EXPECT_TRUE(teammate->events().empty());
  EXPECT_TRUE(stranger->events().empty());
  EXPECT_THROW(s.subscribe("", op("SpeechTranscription"), {{"sessionId", "s-1"}}), gql::FieldError);
}

TEST_F(LiveFeeds, InstallationsFeedOpensForTeamMembersAndStaysSilentUnconfigured) {
  auto feed = s.subscribe(ann, op("SubGithubInstallation"));
  EXPECT_TRUE(feed->events().empty());
  std::string loner = s.user("Loner");
  EXPECT_THROW(s.subscribe(loner, op("SubGithubInstallation")), gql::FieldError);
  EXPECT_THROW(s.subscribe("", op("SubGithubInstallation")), gql::FieldError);
}

}  // namespace
}  // namespace brisklane::testing
