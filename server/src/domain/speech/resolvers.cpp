/*
 * Serves the dictation mutations and the live transcript subscription on top of the Dictation
 * service found in the request's services. Each mutation reads the caller and a checked session
 * id, then forwards to Dictation with the steady clock in seconds. Any DictationRefusal is turned
 * into a GraphQL field error. The subscription only filters hub events by session id; which users
 * receive them is decided by how each event is addressed.
 */
#include "domain/speech/resolvers.hpp"

#include <cctype>
#include <chrono>

#include "domain/speech/dictation.hpp"

namespace brisklane::domain::speech {

using gql::ResolveInfo;

namespace {

constexpr std::size_t kMaxSessionIdBytes = 64;

std::int64_t now_seconds() {
  // steady_clock is monotonic, so idle and length limits are not moved by wall-clock changes; the
  // count only has meaning next to other readings, never as a date.
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Client-made ids are UUIDs; anything of that alphabet and a sane length is taken.
std::string session_arg(const ResolveInfo& info) {
  std::string id = id_arg(info, "sessionId").value_or("");
  // Missing or non-string ids arrive as "" and fail here; a 65-byte id fails too, as does "a_b",
  // since '_' is neither alphanumeric nor '-'.
  bool plain = !id.empty() && id.size() <= kMaxSessionIdBytes;
  // The cast to unsigned char keeps isalnum defined for bytes above 127.
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') plain = false;
  if (!plain) throw bad_input("Choose a dictation session");
  return id;
}

Dictation& dictation_of(const ResolveInfo& info) {
  Dictation* d = context_of(info).services->dictation;
  // With no Dictation wired into the services, the call fails as not configured before Dictation
  // can refuse it.
  if (!d) throw not_configured("Dictation is not available on this server.");
  return *d;
}

gql::FieldError error_for(const DictationRefusal& r) {
  switch (r.kind) {
    case DictationRefusal::Kind::Unavailable:
      return not_configured(r.message);
    case DictationRefusal::Kind::NoSession:
      return forbidden(r.message);
    case DictationRefusal::Kind::BadInput:
      return bad_input(r.message);
    case DictationRefusal::Kind::Busy:
    case DictationRefusal::Kind::Failed:
      break;
  }
  // Busy and Failed both end here as UNAVAILABLE, and the user-facing message is kept.
  return gql::FieldError(r.message, {{"code", "UNAVAILABLE"}});
}

json session_record(const std::string& id, const json& final_transcript) {
  return {
      {"__typename", "SpeechSession"}, {"sessionId", id}, {"finalTranscript", final_transcript}};
}

json start_speech_session(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  std::string id = session_arg(info);
  try {
    dictation_of(info).start(me, id, now_seconds());
  } catch (const DictationRefusal& r) {
    throw error_for(r);
  }
  return session_record(id, nullptr);
}

json send_audio_chunk(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  std::string id = session_arg(info);
  try {
    dictation_of(info).add_chunk(me, id, text_arg(info, "chunk"), now_seconds());
  } catch (const DictationRefusal& r) {
    throw error_for(r);
  }
  return true;
}

json end_speech_session(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  std::string id = session_arg(info);
  try {
    // end() can wait for outstanding decoding; the text it returns is the last utterance, sent
    // back as finalTranscript.
    return session_record(id, dictation_of(info).end(me, id));
  } catch (const DictationRefusal& r) {
    throw error_for(r);
  }
}

// Pieces are addressed to the session's owner, so the hub's audience check keeps another
// user's subscription to the same id silent; the session id only picks one recording.
SubscriptionSource open_transcription(RequestContext& ctx, const json& args) {
  require_user(ctx);
  std::string session = args.value("sessionId", "");
  if (session.empty() || session.size() > kMaxSessionIdBytes)
    throw bad_input("Choose a dictation session");
  return {"speechTranscription", [session](const pubsub::Event& e) {
            // Matches the hidden _session field that publish_transcript puts on each piece.
            return e.payload["speechTranscription"].value("_session", "") == session;
          }};
}

}  // namespace

std::int64_t dictation_clock() {
  return now_seconds();
}

void bind_resolvers(Binder& area) {
  area.field("Mutation", "startSpeechSession", start_speech_session);
  area.field("Mutation", "sendAudioChunk", send_audio_chunk);
  area.field("Mutation", "endSpeechSession", end_speech_session);
  area.subscription("speechTranscription", open_transcription);
}

}  // namespace brisklane::domain::speech
