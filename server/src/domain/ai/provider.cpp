/*
 * Sends a chat-completions request with libcurl and turns the server-sent-event reply into answer
 * text. curl hands body bytes to receive, which feeds them to an EventReader. Each completed event
 * goes through read_chunk and then to the caller's sink. The flags in Transfer record whether the
 * stream finished, was stopped, reported an error or broke. A non-2xx reply is kept as an error
 * body instead of being parsed. stream_chat runs the blocking transfer to its end, then ranks
 * those flags into one StreamOutcome.
 */
#include "domain/ai/provider.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "auth/outbound_http.hpp"
#include "input/json_text.hpp"

#include <nlohmann/json.hpp>

namespace brisklane::domain::ai {

namespace {

using json = nlohmann::json;

// A provider that sends nothing at all for this long has stalled.
constexpr long kStallSeconds = 90;
// Seconds allowed for setting up the connection before curl gives up.
constexpr long kConnectSeconds = 15;
// An error answer is read only this far.
constexpr std::size_t kErrorBodyLimit = 16 * 1024;

// State shared by stream_chat, the write and progress callbacks and the event lambda. It lives on
// stream_chat's stack for the whole blocking transfer, so the pointers it holds stay valid while
// curl calls back.
struct Transfer {
  CURL* curl = nullptr;
  const std::function<bool()>* cancelled = nullptr;
  const TextSink* on_text = nullptr;
  long status = 0;
  std::string error_body;  // of a refused request
  bool stopped = false;    // the sink asked to stop
  bool done = false;
  std::string provider_error;
  bool malformed = false;
  std::unique_ptr<EventReader> events;
};

// curl's write callback. Returning anything other than n makes curl abort with a write error. This
// is how cancellation, a stopping sink, a provider error or a malformed event end the transfer
// early.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  if ((*t->cancelled)()) return 0;
  // The status is read once, on the first body bytes, when the headers have already arrived.
  if (t->status == 0) curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &t->status);
  if (t->status < 200 || t->status >= 300) {
    // The limit is checked before appending, so the kept body can exceed it by up to one piece.
    if (t->error_body.size() < kErrorBodyLimit) t->error_body.append(data, n);
    return n;
  }
  t->events->feed(std::string_view(data, n));
  // Complete events were handed over inside feed, so these flags already reflect this piece.
  return t->stopped || !t->provider_error.empty() || t->malformed ? 0 : n;
}

// curl calls the transfer-info callback periodically even while no data flows, so cancellation is
// noticed during a silent provider. Returning 1 aborts the transfer.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return (*static_cast<Transfer*>(user)->cancelled)() ? 1 : 0;
}

void global_init_once() {
  static std::once_flag once;
  // curl_global_init is not thread-safe. call_once runs it a single time across worker threads.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string request_body(const config::AiProvider& provider, const std::vector<ChatTurn>& turns) {
  json messages = json::array();
  for (const auto& t : turns) messages.push_back({{"role", t.role}, {"content", t.content}});
  // The replace handler substitutes invalid UTF-8 in the turns instead of letting dump throw.
  return json{{"model", provider.model}, {"messages", messages}, {"stream", true}}.dump(
      -1, ' ', false, json::error_handler_t::replace);
}

// The provider's own message in an error answer, when it gives one in the usual shape.
std::string error_message(const std::string& body) {
  auto parsed = input::parse_json<json>(body);
  if (!parsed.ok() || !parsed.value.is_object()) return {};
  const json& e = parsed.value.value("error", json());
  if (e.is_object() && e.contains("message") && e["message"].is_string())
    return e["message"].get<std::string>();
  return {};
}

}  // namespace

// Lines may be split across pieces. Complete lines go to take_line, and the unfinished tail stays
// in partial_line_. Feeding "data: a\nda" then "ta: b\n" takes "data: a", keeps "da", then takes
// "data: b".
void EventReader::feed(std::string_view bytes) {
  partial_line_.append(bytes);
  std::size_t start = 0;
  for (std::size_t lf; (lf = partial_line_.find('\n', start)) != std::string::npos;
       start = lf + 1) {
    std::string_view line(partial_line_.data() + start, lf - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    take_line(line);
  }
  // The erase happens once, after the loop, so the string_views into partial_line_ stay valid
  // while lines are taken.
  partial_line_.erase(0, start);
}

void EventReader::finish() {
  // A last line without a line feed is still taken. The empty line after it then hands over any
  // pending event.
  if (!partial_line_.empty()) take_line(partial_line_);
  partial_line_.clear();
  take_line("");
}

void EventReader::take_line(std::string_view line) {
  // A blank line ends an event. Its joined data goes to the sink only if a data line was seen.
  if (line.empty()) {
    if (has_data_) sink_(data_);
    data_.clear();
    has_data_ = false;
    return;
  }
  // rfind at position 0 only tests for the prefix.
  if (line.rfind("data:", 0) != 0) return;  // comments, ids, event names, retry hints
  line.remove_prefix(5);
  if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  // Several data lines of one event are joined with line feeds.
  if (has_data_) data_.push_back('\n');
  data_.append(line);
  has_data_ = true;
}

// "[DONE]" marks the end. A JSON error yields its message, or "unknown error". Otherwise the delta
// content of every choice is concatenated, and any string finish_reason marks completion. Missing
// or non-array choices give an empty meaning.
ChunkMeaning read_chunk(std::string_view data) {
  ChunkMeaning out;
  if (data == "[DONE]") {
    out.done = true;
    return out;
  }
  auto parsed = input::parse_json<json>(data);
  if (!parsed.ok() || !parsed.value.is_object()) {
    out.malformed = true;
    return out;
  }
  const json& chunk = parsed.value;
  if (chunk.contains("error")) {
    const json& e = chunk["error"];
    out.error = e.is_object() && e.value("message", json()).is_string()
                    ? e["message"].get<std::string>()
                    : std::string("unknown error");
    return out;
  }
  const json& choices = chunk.value("choices", json::array());
  if (!choices.is_array()) return out;
  for (const auto& choice : choices) {
    if (!choice.is_object()) continue;
    const json& delta = choice.value("delta", json::object());
    if (delta.is_object() && delta.value("content", json()).is_string())
      out.text += delta["content"].get<std::string>();
    if (choice.value("finish_reason", json()).is_string()) out.done = true;
  }
  return out;
}

StreamOutcome stream_chat(const config::AiProvider& provider, const std::vector<ChatTurn>& turns,
                          const std::function<bool()>& cancelled, const TextSink& on_text) {
  StreamOutcome outcome;
  std::string url = provider.base_url + "/chat/completions";
  if (!auth::outbound::address_allowed(url)) {
    outcome.reason = "the provider address is neither HTTPS nor on this machine";
    return outcome;
  }
  global_init_once();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    outcome.reason = "could not start an HTTP transfer";
    return outcome;
  }
  Transfer t;
  t.curl = curl.get();
  t.cancelled = &cancelled;
  t.on_text = &on_text;
  // After the first terminal flag, every later event is ignored, so nothing after [DONE], an error
  // or a stop reaches the sink.
  t.events = std::make_unique<EventReader>([&t](std::string_view data) {
    if (t.done || t.stopped || !t.provider_error.empty() || t.malformed) return;
    ChunkMeaning m = read_chunk(data);
    if (m.malformed) {
      t.malformed = true;
      return;
    }
    if (!m.error.empty()) {
      t.provider_error = m.error;
      return;
    }
    // A sink returning false stops the transfer, yet done is still recorded for the same chunk.
    if (!m.text.empty() && !(*t.on_text)(m.text)) t.stopped = true;
    if (m.done) t.done = true;
  });

  std::string body = request_body(provider, turns);
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for timeouts, which matters because this runs on worker threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  // Together with LOW_SPEED_TIME: fewer than 1 byte per second over 90 seconds aborts the
  // transfer.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, receive);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  // The transfer-info callback only runs when NOPROGRESS is 0.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "brisklane");
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/json");
  list = curl_slist_append(list, "Accept: text/event-stream");
  std::string authorization;
  if (!provider.api_key.empty()) {
    authorization = "Authorization: Bearer " + provider.api_key;
    list = curl_slist_append(list, authorization.c_str());
  }
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(list, curl_slist_free_all);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  CURLcode code = curl_easy_perform(c);
  // Only a successful 2xx transfer is finished, which hands over a last event not closed by a
  // blank line.
  if (code == CURLE_OK && t.status >= 200 && t.status < 300) t.events->finish();
  // When no body byte arrived, receive never read the status.
  if (t.status == 0) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &t.status);

  // Cancellation and a stopping sink outrank everything else. After them come HTTP status,
  // provider error, malformed event, transport error and early end. A cancelled transfer that curl
  // reports as a write error is therefore counted as Cancelled, not as a failure.
  if (cancelled() || t.stopped) {
    outcome.kind = StreamOutcome::Kind::Cancelled;
  } else if (t.status != 0 && (t.status < 200 || t.status >= 300)) {
    std::string said = error_message(t.error_body);
    outcome.reason = "the provider answered with status " + std::to_string(t.status) +
                     (said.empty() ? "" : ": " + said);
  } else if (!t.provider_error.empty()) {
    outcome.reason = "the provider reported an error: " + t.provider_error;
  } else if (t.malformed) {
    outcome.reason = "the provider sent an event that is not JSON";
  } else if (code != CURLE_OK) {
    outcome.reason = std::string("the transfer failed: ") + curl_easy_strerror(code);
  } else if (!t.done) {
    outcome.reason = "the provider's stream ended before the answer did";
  } else {
    outcome.kind = StreamOutcome::Kind::Complete;
  }
  return outcome;
}

}  // namespace brisklane::domain::ai
