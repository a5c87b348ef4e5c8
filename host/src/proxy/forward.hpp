// One request to the platform service through libcurl, with its answer handed on as it arrives
// (AI answers stream), for the embedded client's pages.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "proxy/service_proxy.hpp"

namespace app::proxy {

struct ServiceHead {
  long status = 0;
  Headers headers;
};

// Called once with the status and headers, before any body.
using OnHead = std::function<void(ServiceHead head)>;
// Called with each piece of the body; returning false abandons the transfer (the page left).
using OnBody = std::function<bool(std::string_view chunk)>;

// Blocking: run it off the main thread. Redirects are handed to the page, not followed. Returns
// an empty string when the answer arrived in full, else why not. `on_head` is called at most
// once; not at all when no answer came (the service could not be reached, for one).
std::string forward(const ServiceRequest& request, const OnHead& on_head, const OnBody& on_body);

}  // namespace app::proxy
