/*
 * Runs one HTTP exchange through libcurl and turns curl's two callbacks into the caller's
 * handlers. Header lines are gathered into a ServiceHead, which goes to on_head when the blank
 * line ending a block with a final status (200 or more) arrives; each body piece goes to on_body
 * as it comes. Transfer is the state both callbacks share through curl's user pointer, and it
 * lives on forward's stack for the whole of curl_easy_perform. Interim 1xx blocks are cleared and
 * never reach on_head.
 */
#include "proxy/forward.hpp"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace app::proxy {
namespace {

// head_sent keeps on_head to one call even if curl reports another blank header line later.
struct Transfer {
  const OnHead* on_head;
  const OnBody* on_body;
  ServiceHead head;
  bool head_sent = false;
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Called by curl once per header line, CRLF included. Returning anything but size * count makes
// curl abort, so every line is reported as consumed.
size_t on_header_line(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  // A status line resets the head, so a 100 Continue block's status and headers are dropped. For
  // example, "HTTP/1.1 200 OK" gives status 200 from the digits after the first space.
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line: an interim answer (100 Continue) or the final one.
    t->head = {};
    auto space = line.find(' ');
    if (space != std::string_view::npos)
      t->head.status = std::strtol(line.data() + space + 1, nullptr, 10);
    return size * count;
  }
  std::string_view content = trim(line);
  if (content.empty()) {
    // The blank line ends a block. Only a final status hands the head on, and only once.
    if (t->head.status >= 200 && !t->head_sent) {
      t->head_sent = true;
      (*t->on_head)(std::move(t->head));
    }
    return size * count;
  }
  auto colon = content.find(':');
  if (colon != std::string_view::npos)
    t->head.headers.emplace_back(std::string(trim(content.substr(0, colon))),
                                 std::string(trim(content.substr(colon + 1))));
  return size * count;
}

// Returning 0 instead of the byte count makes curl stop with a write error; this is how a false
// from on_body abandons the transfer.
size_t on_body_bytes(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  return (*t->on_body)(std::string_view(data, size * count)) ? size * count : 0;
}

}  // namespace

std::string forward(const ServiceRequest& request, const OnHead& on_head, const OnBody& on_body) {
  // curl_global_init must run before the first easy handle and is not thread-safe. call_once runs
  // it once even when several forwards start at the same time on worker threads.
  static std::once_flag init;
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (!curl) return "could not start an HTTP request";
  curl_slist* list = nullptr;
  for (const auto& [name, value] : request.headers)
    list = curl_slist_append(list, (name + ": " + value).c_str());
  // No "Expect: 100-continue" round trip before larger bodies.
  list = curl_slist_append(list, "Expect:");

  Transfer transfer{&on_head, &on_body, {}, false};
  char error[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  // CUSTOMREQUEST only changes the method word. NOBODY keeps curl from waiting for a body that a
  // HEAD answer never has.
  if (request.method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  // POST, PUT and PATCH get a body even when it is empty, so a size is always declared. curl reads
  // the body pointer during perform, which the borrowed request outlives.
  if (!request.body.empty() || request.method == "POST" || request.method == "PUT" ||
      request.method == "PATCH") {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Only http and https URLs are accepted.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  // Answers may stream for a long time; only a service silent for minutes is given up on.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 300L);
  // NOSIGNAL keeps curl's timeouts from using signals, since forward runs off the main thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header_line);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body_bytes);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  CURLcode rc = curl_easy_perform(curl);
  curl_slist_free_all(list);
  curl_easy_cleanup(curl);
  // A transfer can end without error yet without a final head (only a 1xx block, or a close before
  // any header). That case is reported as a failure.
  if (rc == CURLE_OK) return transfer.head_sent ? std::string() : "the service sent no answer";
  return error[0] ? std::string(error) : std::string(curl_easy_strerror(rc));
}

}  // namespace app::proxy
