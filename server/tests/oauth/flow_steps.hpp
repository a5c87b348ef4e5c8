// Steps of an OAuth flow as a browser takes them, shared by the sign-in and calendar tests.
#pragma once

#include <string>

#include "auth/oauth.hpp"
#include "http/cookies.hpp"
#include "support/client.hpp"

namespace brisklane::testing {

// The `state` query value a page sends to start a flow: base64url JSON, URL-encoded.
inline std::string state_for(const json& content) {
  return http::uri_encode_component(auth::oauth::encode_base64url(content.dump()));
}

// The value of a cookie the answer sets; empty when it sets none of that name.
inline std::string cookie_value(const HttpResult& r, const std::string& name) {
  for (const auto& c : r.set_cookies())
    if (c.rfind(name + "=", 0) == 0)
      return c.substr(name.size() + 1, c.find(';') - name.size() - 1);
  return {};
}

}  // namespace brisklane::testing
