#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace brisklane::auth::outbound {

struct Answer {
  long status = 0;  // 0 when no HTTP answer arrived
  std::string body;
  std::string error;  // transport failure, fit for the log (never carries the request body)
};

struct Limits {
  long timeout_seconds = 10;
  std::size_t max_body_bytes = 256 * 1024;
};

// HTTPS only, except plain HTTP to a loopback host (a provider run on this machine, as in
// tests). Redirects are not followed.
bool address_allowed(const std::string& url);

// `cancel` set from another thread ends the transfer early (the service is stopping).
Answer get(const std::string& url, const std::atomic<bool>& cancel, const Limits& limits = {});
// A GET with the given header lines ("Authorization: Bearer …").
Answer get(const std::string& url, const std::vector<std::string>& headers,
           const std::atomic<bool>& cancel, const Limits& limits = {});
Answer post_form(const std::string& url, const std::string& form_body,
                 const std::atomic<bool>& cancel, const Limits& limits = {});
// A POST of raw bytes with the given header lines ("Name: value").
Answer post(const std::string& url, const std::string& body,
            const std::vector<std::string>& headers, const std::atomic<bool>& cancel,
            const Limits& limits = {});

}  // namespace brisklane::auth::outbound
