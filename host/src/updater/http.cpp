/*
 * Performs one blocking GET per call on a fresh curl handle, collecting the whole body into
 * memory. libcurl's global setup runs once per process. The call throws only on transport failure
 * and hands every HTTP status back.
 */
#include "updater/http.hpp"

#include <curl/curl.h>

#include <mutex>

#include "updater/manifest.hpp"

namespace app::updater {
namespace {

// libcurl's write callback. Returning the full byte count tells curl the chunk was accepted; any
// other value would abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

}  // namespace

HttpResponse http_get(const std::string& url, const std::vector<std::string>& headers,
                      long timeout_seconds) {
  static std::once_flag init;
  // curl_global_init must run once before handles are created, including when several threads call
  // this at the same time.
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (!curl) throw UpdateError("could not start an HTTP request");
  curl_slist* list = nullptr;
  for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
  HttpResponse response;
  // libcurl fills this buffer with a detailed message on failure. When it stays empty, the generic
  // curl_easy_strerror text is used instead.
  char error[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  // At most 5 redirects are followed, and both the first request and every redirect are limited to
  // http and https.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout_seconds);
  // Stops libcurl from using signals for timeouts, which the libcurl documentation requires when
  // it runs on threads other than the main one.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Brisklane-updater");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  CURLcode rc = curl_easy_perform(curl);
  // The status is read before the handle is cleaned up. It stays 0 when no response arrived.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  // The header list and handle are released before the failure check, so a throw below leaks
  // neither.
  curl_slist_free_all(list);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK)
    throw UpdateError(std::string("request failed: ") +
                      (error[0] ? error : curl_easy_strerror(rc)));
  return response;
}

}  // namespace app::updater
