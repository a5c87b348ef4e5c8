#include "app/ai_routes.hpp"

#include <atomic>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "config/log.hpp"
#include "domain/ai/conversations.hpp"
#include "domain/ai/provider.hpp"
#include "domain/ai/texts.hpp"
#include "domain/ai/wire_format.hpp"
#include "domain/ai/writing_prompt.hpp"
#include "graphql/json_writer.hpp"
#include "input/json_text.hpp"

namespace brisklane::app {

namespace ai = domain::ai;
using gql::json;

namespace {

constexpr std::size_t kProviderThreads = 8;
constexpr std::size_t kMaxWaitingAnswers = 64;
constexpr std::int64_t kHourSeconds = 3600;

constexpr const char* kConversationPrompt =
    "You are Brisklane AI, the assistant of a team-work platform. Answer helpfully and "
    "concisely, in Markdown, in the language the user writes in.";

std::int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

http::Response error(unsigned status, const std::string& message, const char* code) {
  http::Response r;
  r.status = status;
  r.content_type = "application/json; charset=utf-8";
  r.headers.emplace_back("Cache-Control", "no-store");
  // `details` is where the client's REST calls look for the text of a refusal they show.
  gql::write_json(
      json{{"errors", json::array({{{"message", message}, {"extensions", {{"code", code}}}}})},
           {"details", {{"message", message}}}},
      r.body);
  return r;
}

http::Response stream_head() {
  http::Response r;
  r.content_type = "text/plain; charset=utf-8";
  r.headers.emplace_back("Cache-Control", "no-store");
  // Proxies in front of the service would otherwise hold the answer back until it is whole.
  r.headers.emplace_back("X-Accel-Buffering", "no");
  return r;
}

// A whole answer of one content line; `unusable` also marks it as no answer to keep, for the
// writing tool, which would otherwise offer to put the line into the document.
http::Response said(std::string_view text, bool unusable = false) {
  http::Response r = stream_head();
  ai::ContentEncoder encoder;
  r.body = encoder.line(text) + encoder.flush() + (unusable ? ai::failure_line(text) : "");
  return r;
}

std::string text_field(const json& body, const char* name) {
  auto it = body.find(name);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Takes a place for the user's next answer; false when the limits are reached.
bool take_place(AiRuntime& rt, const config::AiProvider& limits, const std::string& user) {
  auto& times = rt.asked[user];
  std::int64_t now = unix_now();
  while (!times.empty() && times.front() <= now - kHourSeconds) times.pop_front();
  if (static_cast<int>(times.size()) >= limits.requests_per_hour) return false;
  if (rt.streaming[user] >= limits.concurrent_requests) return false;
  times.push_back(now);
  ++rt.streaming[user];
  return true;
}

void give_back_place(AiRuntime& rt, const std::string& user) {
  if (--rt.streaming[user] <= 0) rt.streaming.erase(user);
}

// One answer: relayed from the provider, piece by piece, as it arrives.
class AnswerStream : public http::BodySource, public std::enable_shared_from_this<AnswerStream> {
 public:
  AnswerStream(GraphqlApp& app, AiRuntime& runtime, std::string user, std::string conversation,
               std::string language, std::vector<ai::ChatTurn> turns)
      : app_(app),
        runtime_(runtime),
        user_(std::move(user)),
        conversation_(std::move(conversation)),
        language_(std::move(language)),
        turns_(std::move(turns)) {}

  void start(std::shared_ptr<http::BodyWriter> writer) override {
    writer_ = std::move(writer);
    writer_->write(ai::status_line(ai::text_in(language_, ai::Text::Thinking)));
    bool queued = runtime_.workers.submit(
        [self = shared_from_this()](const std::atomic<bool>& stopping) { self->run(stopping); });
    if (queued) return;
    give_back_place(runtime_, user_);
    fail(ai::text_in(language_, ai::Text::Busy));
  }

  void client_gone() override { gone_ = true; }

 private:
  // On a worker thread.
  void run(const std::atomic<bool>& stopping) {
    std::function<bool()> cancelled = [this, &stopping] { return gone_.load() || stopping.load(); };
    ai::StreamOutcome outcome = ai::stream_chat(
        app_.services.options.ai, turns_, cancelled, [this](std::string_view piece) {
          std::string line = encoder_.line(piece);
          return line.empty() || writer_->write(std::move(line));
        });
    app_.defer([self = shared_from_this(), outcome] { self->finish(outcome); });
  }

  // On the server's thread, once the provider is done.
  void finish(const ai::StreamOutcome& outcome) {
    give_back_place(runtime_, user_);
    if (gone_) return writer_->end();
    if (outcome.kind != ai::StreamOutcome::Kind::Complete) {
      // Cancelled without the client leaving: the service is stopping.
      if (!outcome.reason.empty()) log::warn("an AI answer broke off: " + outcome.reason);
      return fail(ai::text_in(language_, ai::Text::Failed));
    }
    std::string tail = encoder_.flush();
    if (!tail.empty()) writer_->write(std::move(tail));
    std::string answer = encoder_.answer();
    // Stored before the body ends, so the client's copy, sent after the end, finds it.
    if (!conversation_.empty() && !blank(answer))
      ai::store_streamed_answer(app_.services.db, conversation_, answer);
    writer_->end();
  }

  // Ends the stream with a readable line and the failure mark; nothing of it is stored.
  void fail(const std::string& text) {
    ai::ContentEncoder line;
    std::string shown = blank(encoder_.answer()) ? text : "\n\n" + text;
    writer_->write(line.line(shown) + line.flush() + ai::failure_line(text));
    writer_->end();
  }

  GraphqlApp& app_;
  AiRuntime& runtime_;
  std::string user_, conversation_, language_;
  std::vector<ai::ChatTurn> turns_;
  std::shared_ptr<http::BodyWriter> writer_;
  ai::ContentEncoder encoder_;  // the worker's until it hands over to finish()
  std::atomic<bool> gone_{false};
};

}  // namespace

AiRuntime::AiRuntime(const config::Options&) : workers(kProviderThreads, kMaxWaitingAnswers) {}

bool is_ai_path(std::string_view path) {
  return path == "/api/brain" || path == "/api/ai-request" || path == "/api/ai-request-2";
}

void handle_ai(GraphqlApp& app, AiRuntime& runtime, const http::Request& request,
               http::Respond respond) {
  if (request.method != "POST") {
    http::Response r = error(405, "Ask the assistant with POST", "BAD_REQUEST");
    r.headers.emplace_back("Allow", "POST");
    return respond(std::move(r));
  }
  if (request.header("content-type").rfind("application/json", 0) != 0)
    return respond(error(415, "Send questions as application/json", "BAD_REQUEST"));
  domain::RequestContext ctx = make_context(app, request);
  if (!ctx.user_id) return respond(error(401, ctx.auth_error, "UNAUTHENTICATED"));
  const std::string& user = *ctx.user_id;

  auto parsed = input::parse_json<json>(request.body);
  if (!parsed.ok() || !parsed.value.is_object())
    return respond(error(400, "Malformed JSON body", "BAD_REQUEST"));
  const json& body = parsed.value;
  std::string message = text_field(body, "message");
  const bool in_conversation = request.path == "/api/brain";
  // The writing tool asks with no selection for the actions that write from the title.
  if (in_conversation && blank(message))
    return respond(error(400, "The question cannot be empty", "BAD_USER_INPUT"));
  if (in_conversation && message.size() > ai::kMaxMessageBytes)
    return respond(error(400, "The question is too long", "BAD_USER_INPUT"));
  if (!body.value("message", json("")).is_string())
    return respond(error(400, "The message must be text", "BAD_USER_INPUT"));

  auto& db = app.services.db;
  std::string conversation;
  if (in_conversation) {
    conversation = text_field(body, "conversation");
    if (conversation.empty() || !ai::owns_conversation(db, user, conversation))
      return respond(error(404, "No such conversation", "FORBIDDEN"));
  }
  std::string language = ai::language_of(db, user);
  const config::AiProvider& provider = app.services.options.ai;
  if (!provider.configured())
    return respond(said(ai::text_in(language, ai::Text::NotConfigured), !in_conversation));

  std::vector<ai::ChatTurn> turns;
  if (in_conversation) {
    turns = ai::conversation_turns(db, conversation, message);
    turns.insert(turns.begin(), {"system", kConversationPrompt});
  } else {
    auto context = body.find("context");
    ai::WritingPrompt prompt = ai::writing_prompt(text_field(body, "action"), message,
                                                  context != body.end() ? *context : json());
    if (!prompt.refusal.empty()) return respond(error(400, prompt.refusal, "BAD_USER_INPUT"));
    turns = std::move(prompt.turns);
  }
  if (!take_place(runtime, provider, user))
    return respond(
        error(429, "Too many questions to the assistant; try again later", "RATE_LIMITED"));
  http::Response r = stream_head();
  r.stream =
      std::make_shared<AnswerStream>(app, runtime, user, conversation, language, std::move(turns));
  respond(std::move(r));
}

}  // namespace brisklane::app
