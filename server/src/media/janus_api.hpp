// Include as "media/janus_api.hpp"; part of the CMake target brisklane_media.
// The VideoRoom requests the service makes over Janus's HTTP API. Each call opens a Janus
// session, attaches the plugin, sends one request and destroys the session, so nothing needs
// keeping alive between calls.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace brisklane::media {

// Janus could not be reached, or refused a request; the text is fit for the log (it never
// carries a token or a secret).
struct MediaError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class JanusApi {
 public:
  // `base_url` ends in /janus; `token` makes a fresh signed token for each request.
  JanusApi(std::string base_url, std::function<std::string()> token);

  // The plugin's answer data ({"videoroom": ...}); throws MediaError when Janus answers an
  // error, or the plugin does ("error_code").
  nlohmann::json videoroom(const nlohmann::json& request) const;
  // Whether GET <base>/info answers.
  bool answers() const;

 private:
  nlohmann::json post(const std::string& url, nlohmann::json body) const;

  std::string base_url_;
  std::function<std::string()> token_;
};

}  // namespace brisklane::media
