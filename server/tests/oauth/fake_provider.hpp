#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "auth/jwt.hpp"
#include "http/server.hpp"

namespace brisklane::testing {

// Signing keys made fresh for a test.
struct TestKeys {
  auth::jwt::Key rsa;
  auth::jwt::Key other_rsa;  // same shape, not published
  auth::jwt::Key ec;
  TestKeys();
};

// header.payload.signature with RS256, or with whatever header the test wants.
std::string sign_rs256(const nlohmann::json& header, const nlohmann::json& claims,
                       const auth::jwt::Key& key);
// A JWKS document publishing the RSA key as "rsa-1" and the EC key as "ec-1".
std::string jwks_of(const TestKeys& keys);
// Whether an ES256 token's signature holds for the key (for secrets this service mints).
bool es256_signature_holds(const std::string& token, const auth::jwt::Key& key);

// An OpenID provider on loopback: a token endpoint that answers with an ID token signed by
// the test's key, and the key set. Runs its own server thread.
class FakeProvider {
 public:
  static constexpr const char* kIssuer = "https://id.provider.test";

  FakeProvider();
  ~FakeProvider();

  std::string address(const std::string& path) const;  // e.g. address("/api/token")

  // What the next token request gets: these claims (over the defaults) in an ID token, or a
  // raw status and body.
  void next_claims(const nlohmann::json& claims);
  void next_answer(unsigned status, const std::string& body);
  // The next request waits this long before it is answered.
  void delay_next(std::chrono::milliseconds delay);

  // Form fields of each token request, in order.
  std::vector<std::map<std::string, std::string>> token_requests() const;
  int jwks_fetches() const;

  const TestKeys& keys() const { return keys_; }

  // Google's calendar API beside the token endpoint, under /api/calendar/v3. Access tokens are
  // checked: only the one handed out last is accepted.
  void set_calendars(const nlohmann::json& items);                            // calendarList items
  void set_events(const std::string& googleid, const nlohmann::json& items);  // events items
  // The access token stops working (as when it expires); a renewal gives a new one.
  void expire_access();
  // The user revoked the grant: renewals answer invalid_grant and tokens stop working.
  void revoke();
  int event_requests() const;
  // timeMin and timeMax of the last events request.
  std::pair<std::string, std::string> last_window() const;

 private:
  http::Response serve(const http::Request& request);
  http::Response serve_calendar(const http::Request& request);

  TestKeys keys_;
  mutable std::mutex mutex_;
  nlohmann::json claims_ = nlohmann::json::object();
  unsigned status_ = 0;
  std::string body_;
  std::vector<std::map<std::string, std::string>> token_requests_;
  int jwks_fetches_ = 0;
  nlohmann::json calendars_ = nlohmann::json::array();
  std::map<std::string, nlohmann::json> events_;
  std::string access_token_ = "provider-access";
  int renewals_ = 0;
  bool revoked_ = false;
  int event_requests_ = 0;
  std::pair<std::string, std::string> last_window_;
  std::chrono::milliseconds delay_{0};
  std::unique_ptr<http::Server> server_;
  std::thread thread_;
  unsigned short port_ = 0;
};

}  // namespace brisklane::testing
