/*
 * Wires dictation into the service. open_dictation builds sessions over the recogniser factory
 * with limits from the settings. start_dictation_workers later routes decoding to a worker pool
 * and starts a repeating idle sweep on the server's timer. prepare_speech_end lets an ending
 * request wait for its last audio, and pool results return to the server's thread through
 * app.defer.
 */
#include "app/speech_runtime.hpp"

#include <chrono>

#include "config/log.hpp"
#include "domain/speech/resolvers.hpp"
#include "domain/speech/transcripts.hpp"
#include "input/json_text.hpp"
#include "speech/pocketsphinx_recogniser.hpp"

namespace brisklane::app {

namespace {

constexpr std::chrono::seconds kBetweenSweeps{15};
constexpr std::size_t kQueuedJobs = 256;

// Each run posts the next one, so sweeps repeat every 15 seconds for as long as the server runs
// its timers.
void sweep_and_reschedule(http::Server& server, domain::speech::Dictation& dictation) {
  std::size_t dropped = dictation.reap(domain::speech::dictation_clock());
  if (dropped > 0) log::info("dropped " + std::to_string(dropped) + " idle dictation sessions");
  server.post_after(kBetweenSweeps,
                    [&server, &dictation] { sweep_and_reschedule(server, dictation); });
}

}  // namespace

std::unique_ptr<domain::speech::Dictation> open_dictation(const config::SpeechSettings& settings,
                                                          GraphqlApp& app) {
  auto factory = speech::pocketsphinx_recognisers(settings.model_dir);
  // An empty model folder means dictation was left off on purpose, so only a named folder without
  // a model is worth a warning.
  if (!factory && !settings.model_dir.empty())
    log::warn("dictation is off: no speech model in " + settings.model_dir);
  domain::speech::DictationSettings limits;
  limits.max_sessions = static_cast<std::size_t>(settings.max_sessions);
  // Widened before multiplying so that a large minute count cannot overflow an int; 30 minutes
  // gives 1800 seconds.
  limits.max_seconds = static_cast<std::int64_t>(settings.max_minutes) * 60;
  return std::make_unique<domain::speech::Dictation>(
      std::move(factory), limits,
      [&app](const std::string& owner, const std::string& session, const std::string& text,
             bool is_final) {
        domain::speech::publish_transcript(app.services, owner, session, text, is_final);
      });
}

std::unique_ptr<WorkerPool> start_dictation_workers(const config::SpeechSettings& settings,
                                                    domain::speech::Dictation& dictation,
                                                    GraphqlApp& app, http::Server& server) {
  if (!dictation.available()) return nullptr;
  auto pool = std::make_unique<WorkerPool>(static_cast<std::size_t>(settings.workers), kQueuedJobs);
  dictation.set_executors(
      [&pool = *pool](std::function<void()> job) {
        // The pool's stopping flag is ignored here; submit's result goes back to dictation and is
        // false once 256 jobs are already queued.
        return pool.submit([job = std::move(job)](const std::atomic<bool>&) { job(); });
      },
      [&app](std::function<void()> fn) { app.defer(std::move(fn)); });
  server.post_after(kBetweenSweeps,
                    [&server, &dictation] { sweep_and_reschedule(server, dictation); });
  return pool;
}

bool ends_speech_session(const std::string& body) {
  // A plain substring test with no parsing, so it is cheap and may also match bodies that mention
  // the name elsewhere.
  return body.find("endSpeechSession") != std::string::npos;
}

void prepare_speech_end(GraphqlApp& app, domain::speech::Dictation& dictation,
                        const http::Request& request, std::function<void()> then) {
  auto user = make_context(app, request).user_id;
  auto parsed = input::parse_json<gql::json>(request.body);
  // Anonymous callers and bodies that are not a JSON object have nothing to ready, so `then` runs
  // at once.
  if (!user || !parsed.ok() || !parsed.value.is_object()) return then();
  auto variables = parsed.value.value("variables", gql::json::object());
  if (!variables.is_object() || !variables.contains("sessionId") ||
      !variables["sessionId"].is_string())
    return then();
  dictation.prepare_end(*user, variables["sessionId"].get<std::string>(), std::move(then));
}

}  // namespace brisklane::app
