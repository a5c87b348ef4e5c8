#include "domain/speech/resolvers.hpp"

namespace brisklane::domain::speech {

namespace {

constexpr std::size_t kMaxSessionIdBytes = 64;

// Pieces are addressed to the session's owner, so the hub's audience check keeps another
// user's subscription to the same id silent; the session id only picks one recording.
SubscriptionSource open_transcription(RequestContext& ctx, const json& args) {
  require_user(ctx);
  std::string session = args.value("sessionId", "");
  if (session.empty() || session.size() > kMaxSessionIdBytes)
    throw bad_input("Choose a dictation session");
  return {"speechTranscription", [session](const pubsub::Event& e) {
            return e.payload["speechTranscription"].value("_session", "") == session;
          }};
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.subscription("speechTranscription", open_transcription);
}

}  // namespace brisklane::domain::speech
