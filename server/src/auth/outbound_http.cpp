/*
 * Performs the auth and calendar code's outbound HTTP requests, with one libcurl easy handle per
 * call. Every public entry point goes through perform. perform first checks the address with
 * address_allowed, then runs one blocking transfer. Its body is collected into a Transfer up to a
 * byte limit, and a shared atomic flag can abort it through the progress callback. The result is
 * an Answer that holds either an error text with status 0, or the HTTP status and the collected
 * body.
 */
#include "auth/outbound_http.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "auth/oauth.hpp"

namespace brisklane::auth::outbound {
namespace {

// Shared by collect and progress through curl's user pointers; it lives on perform's stack for
// exactly the length of the transfer.
struct Transfer {
  std::string body;
  std::size_t limit = 0;
  bool too_large = false;
  const std::atomic<bool>* cancel = nullptr;
};

// Appends each chunk until the total would pass limit. With a 262144-byte limit and 262000 bytes
// held, a 16384-byte chunk is refused whole rather than trimmed, so the body never exceeds the
// limit.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  if (t->body.size() + n > t->limit) {
    t->too_large = true;
    return 0;  // makes curl stop with a write error
  }
  t->body.append(data, n);
  return n;
}

// A non-zero return from the transfer-info callback makes curl abort with an error, which perform
// then reports as the service stopping.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

// curl_global_init must not run concurrently with other curl calls; call_once makes the first
// caller run it and any concurrent callers wait.
void global_init_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A null form_body makes a GET; a non-null one sets POSTFIELDS, which turns the request into a
// POST of exactly those bytes.
Answer perform(const std::string& url, const std::string* form_body,
               const std::atomic<bool>& cancel, const Limits& limits,
               const std::vector<std::string>& extra_headers = {}) {
  Answer answer;
  if (!address_allowed(url)) {
    answer.error = "refused to contact a non-HTTPS address";
    return answer;
  }
  global_init_once();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    answer.error = "could not start an HTTP transfer";
    return answer;
  }
  Transfer transfer;
  transfer.limit = limits.max_body_bytes;
  transfer.cancel = &cancel;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // Limiting protocols and refusing redirects keeps curl on the address that address_allowed
  // checked.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.timeout_seconds);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.timeout_seconds);
  // This cap refuses early when the server announces a larger Content-Length; collect enforces the
  // limit for bodies sent without one.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_body_bytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "brisklane");
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      curl_slist_append(nullptr, "Accept: application/json"), curl_slist_free_all);
  // Appending keeps the list's head; a line that cannot be added fails the request below.
  bool all_headers = true;
  for (const auto& line : extra_headers)
    all_headers = curl_slist_append(headers.get(), line.c_str()) != nullptr && all_headers;
  if (!all_headers) {
    answer.error = "could not prepare the request";
    return answer;
  }
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  if (form_body) {
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, form_body->c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form_body->size()));
  }
  CURLcode code = curl_easy_perform(c);
  if (code != CURLE_OK) {
    // A refused write and a cancellation both end curl with an error code, so their flags are
    // checked before falling back to curl's own text.
    answer.error = transfer.too_large ? "the answer is larger than allowed"
                   : cancel.load()    ? "the service is stopping"
                                      : curl_easy_strerror(code);
    return answer;
  }
  // Any completed exchange counts as an answer, 4xx and 5xx included; callers judge the status
  // themselves.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
  answer.body = std::move(transfer.body);
  return answer;
}

bool loopback_host(std::string_view authority) {
  if (authority.rfind("[::1]", 0) == 0) return authority.size() == 5 || authority[5] == ':';
  std::string_view host = authority.substr(0, authority.find(':'));
  return host == "127.0.0.1" || host == "localhost";
}

}  // namespace

// Only the origin is examined, so the path plays no part. Any other scheme, and plain http to a
// non-loopback host, is refused.
bool address_allowed(const std::string& url) {
  std::string origin = oauth::origin_of(url);
  if (origin.rfind("https://", 0) == 0) return true;
  constexpr std::string_view http = "http://";
  return origin.rfind(http, 0) == 0 && loopback_host(std::string_view(origin).substr(http.size()));
}

Answer get(const std::string& url, const std::atomic<bool>& cancel, const Limits& limits) {
  return perform(url, nullptr, cancel, limits);
}

Answer get(const std::string& url, const std::vector<std::string>& headers,
           const std::atomic<bool>& cancel, const Limits& limits) {
  return perform(url, nullptr, cancel, limits, headers);
}

Answer post_form(const std::string& url, const std::string& form_body,
                 const std::atomic<bool>& cancel, const Limits& limits) {
  return perform(url, &form_body, cancel, limits);
}

Answer post(const std::string& url, const std::string& body,
            const std::vector<std::string>& headers, const std::atomic<bool>& cancel,
            const Limits& limits) {
  return perform(url, &body, cancel, limits, headers);
}

}  // namespace brisklane::auth::outbound
