// Blocking HTTP GET through libcurl (http and https only).
#pragma once

#include <string>
#include <vector>

namespace app::updater {

struct HttpResponse {
  long status = 0;
  std::string body;
};

// Throws UpdateError on a transport failure; any status is returned to the caller.
HttpResponse http_get(const std::string& url, const std::vector<std::string>& headers,
                      long timeout_seconds);

}  // namespace app::updater
