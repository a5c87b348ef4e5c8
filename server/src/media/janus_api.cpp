/*
 * Talks to Janus over its HTTP JSON API using libcurl. http_exchange performs one request with
 * bounded time and size. post stamps each body with a random transaction and a fresh token, then
 * parses the answer. videoroom chains the create-session, attach-plugin and message steps through
 * post and destroys the session on every exit. answers is the health check the child-process
 * startup polls.
 */
#include "media/janus_api.hpp"

#include <curl/curl.h>

#include <memory>
#include <random>

namespace brisklane::media {

namespace {

using json = nlohmann::json;

// libcurl write callback that appends each chunk. Returning 0 once the body would pass 4 MiB makes
// libcurl abort with a write error, which http_exchange reports as Janus being unreachable.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
  auto* body = static_cast<std::string*>(out);
  if (body->size() + size * count > 4 * 1024 * 1024) return 0;
  body->append(data, size * count);
  return size * count;
}

// One HTTP exchange; `payload` empty means GET.
std::string http_exchange(const std::string& url, const std::string* payload) {
  // The handle and the header list are released by unique_ptr on every path, including throws.
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw MediaError("cannot start an HTTP request to Janus");
  std::string body;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> header_list(headers,
                                                                          curl_slist_free_all);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  // Timeouts must not use signals, because requests run on several threads.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 5000L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, 2000L);
  // Only http and https URLs are accepted.
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  // The JSON header and body are set only for a POST; with a null payload libcurl performs its
  // default GET.
  if (payload) {
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, payload->c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(payload->size()));
  }
  CURLcode rc = curl_easy_perform(curl.get());
  long status = 0;
  // The status is read before rc is checked. A transport failure is reported first, then any
  // status other than 200.
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  if (rc != CURLE_OK)
    throw MediaError(std::string("Janus is unreachable: ") + curl_easy_strerror(rc));
  if (status != 200) throw MediaError("Janus answered HTTP " + std::to_string(status));
  return body;
}

std::string transaction() {
  // Each thread has its own generator, seeded once from random_device, so concurrent calls share
  // no state. The transaction is the generator's next value in decimal.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  return std::to_string(random());
}

std::string reason(const json& answer) {
  // Janus puts a "reason" inside an "error" object; any other answer counts as unexpected.
  if (answer.contains("error") && answer["error"].is_object())
    return answer["error"].value("reason", "unknown error");
  return "unexpected answer";
}

}  // namespace

JanusApi::JanusApi(std::string base_url, std::function<std::string()> token)
    : base_url_(std::move(base_url)), token_(std::move(token)) {}

json JanusApi::post(const std::string& url, json body) const {
  // These overwrite any transaction or token already in the body. token_ is called for each post,
  // so each request carries its own expiry.
  body["transaction"] = transaction();
  body["token"] = token_();
  std::string payload = body.dump();
  // Parsing without exceptions gives a discarded value on bad JSON, and that value is turned into
  // a MediaError.
  json answer = json::parse(http_exchange(url, &payload), nullptr, false);
  if (answer.is_discarded() || !answer.is_object())
    throw MediaError("Janus answered something other than JSON");
  return answer;
}

json JanusApi::videoroom(const json& request) const {
  // The session id from data.id extends the URL to base/<session>; the plugin handle id is
  // appended the same way below.
  json created = post(base_url_, {{"janus", "create"}});
  if (created.value("janus", "") != "success")
    throw MediaError("Janus refused a session: " + reason(created));
  std::string session_url =
      base_url_ + "/" + std::to_string(created["data"]["id"].get<std::uint64_t>());
  // The session goes whatever happens, so a failing request leaves nothing behind.
  struct Destroy {
    const JanusApi& api;
    std::string url;
    // Runs when videoroom returns or throws after this point. Any error from the destroy request
    // is swallowed, so cleanup never replaces the exception already in flight.
    ~Destroy() {
      try {
        api.post(url, {{"janus", "destroy"}});
      } catch (...) {
      }
    }
  } destroy{*this, session_url};
  json attached = post(session_url, {{"janus", "attach"}, {"plugin", "janus.plugin.videoroom"}});
  if (attached.value("janus", "") != "success")
    throw MediaError("Janus refused the VideoRoom plugin: " + reason(attached));
  std::string handle_url =
      session_url + "/" + std::to_string(attached["data"]["id"].get<std::uint64_t>());
  json answer = post(handle_url, {{"janus", "message"}, {"body", request}});
  if (answer.value("janus", "") != "success")
    throw MediaError("Janus refused a VideoRoom request: " + reason(answer));
  // A plugin-level refusal still comes back as janus "success", with error_code inside the plugin
  // data, so it is checked separately.
  const json& data = answer["plugindata"]["data"];
  if (data.contains("error_code"))
    throw MediaError("VideoRoom refused " + request.value("request", std::string("a request")) +
                     ": " + data.value("error", std::string("unknown error")));
  return data;
}

bool JanusApi::answers() const {
  try {
    // The info endpoint is sent no token. Unparsable text fails the is_object test, and transport
    // errors are caught as MediaError, so either gives false.
    json info = json::parse(http_exchange(base_url_ + "/info", nullptr), nullptr, false);
    return info.is_object() && info.value("janus", "") == "server_info";
  } catch (const MediaError&) {
    return false;
  }
}

}  // namespace brisklane::media
