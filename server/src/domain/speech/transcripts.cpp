/*
 * Publishes one transcript piece on the speechTranscription topic, scoped to the owner's current
 * team and addressed to the owner alone. The session id rides along as _session so subscriptions
 * can filter on it.
 */
#include "domain/speech/transcripts.hpp"

#include "domain/membership.hpp"

namespace brisklane::domain::speech {

void publish_transcript(const Services& s, const std::string& owner, const std::string& session_id,
                        const std::string& text, bool is_final) {
  auto team = current_team_of(s.db, owner);
  // A user with no current team gets nothing published.
  if (!team) return;
  nlohmann::ordered_json piece = {{"__typename", "SpeechTranscript"},
                                  {"text", text},
                                  {"isFinal", is_final},
                                  {"_session", session_id}};
  s.hub.publish(
      pubsub::Event{"speechTranscription", *team, "", {{"speechTranscription", piece}}, owner});
}

}  // namespace brisklane::domain::speech
