/*
 * Implements the loopback OpenID provider and the signing helpers the tests use. The constructor
 * starts an http::Server on a free port with its own thread, and every API request goes to serve,
 * which answers the key set, the calendar routes and POSTs to the token endpoint. Test setters and
 * serve share one mutex: setters queue the next token answer, a delay or calendar data, while
 * serve consumes any delay, records each token request and builds the reply. ID tokens carry
 * default claims overlaid by the queued ones and are signed with the RS256 key published in the
 * JWKS as rsa-1.
 */
#include "oauth/fake_provider.hpp"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>

#include <ctime>
#include <stdexcept>
#include <utility>

#include "auth/oauth.hpp"

namespace brisklane::testing {
namespace {

using json = nlohmann::json;
namespace oauth = auth::oauth;

// Makes a 2048-bit RSA key, or an EC key on the named curve; parameter is ignored for RSA. The
// returned Key frees the key with EVP_PKEY_free.
auth::jwt::Key generate(const char* type, const char* parameter) {
  EVP_PKEY* key = type == std::string("RSA") ? EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", 2048)
                                             : EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", parameter);
  if (!key) throw std::runtime_error("key generation failed");
  return auth::jwt::Key(key, EVP_PKEY_free);
}

// Reads a big-number parameter such as RSA n or e as unsigned big-endian bytes with no leading
// zeros, base64url-encoded as JWKS wants. Throws when the key lacks it.
std::string bn_param(const auth::jwt::Key& key, const char* name) {
  BIGNUM* bn = nullptr;
  if (EVP_PKEY_get_bn_param(key.get(), name, &bn) != 1) throw std::runtime_error("no parameter");
  std::string bytes(static_cast<std::size_t>(BN_num_bytes(bn)), '\0');
  BN_bn2bin(bn, reinterpret_cast<unsigned char*>(bytes.data()));
  BN_free(bn);
  return oauth::encode_base64url(bytes);
}

// Signs SHA-256 of data. The first EVP_DigestSign with a null buffer only reports the maximum
// length; the second writes the signature, and resize trims it to the real length, which for ECDSA
// can be shorter.
std::string digest_sign(const std::string& data, const auth::jwt::Key& key) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  std::size_t length = 0;
  EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key.get());
  EVP_DigestSign(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()),
                 data.size());
  std::string signature(length, '\0');
  EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &length,
                 reinterpret_cast<const unsigned char*>(data.data()), data.size());
  EVP_MD_CTX_free(ctx);
  signature.resize(length);
  return signature;
}

// Keeps only the listed token-request fields and leaves absent ones out, so operator[] on a
// missing field later yields an empty string.
std::map<std::string, std::string> form_fields(const std::string& body) {
  std::map<std::string, std::string> out;
  for (const char* name : {"grant_type", "code", "redirect_uri", "client_id", "client_secret",
                           "code_verifier", "refresh_token"})
    if (auto v = oauth::form_param(body, name)) out[name] = *v;
  return out;
}

}  // namespace

// Each instance generates its own keys, so tokens from one provider do not verify against another
// provider's key set.
TestKeys::TestKeys()
    : rsa(generate("RSA", nullptr)),
      other_rsa(generate("RSA", nullptr)),
      ec(generate("EC", "P-256")) {}

// Compact JWS: base64url of the header JSON and of the claims JSON joined by '.', then the
// signature over that joined text.
std::string sign_rs256(const json& header, const json& claims, const auth::jwt::Key& key) {
  std::string signed_part =
      oauth::encode_base64url(header.dump()) + "." + oauth::encode_base64url(claims.dump());
  return signed_part + "." + oauth::encode_base64url(digest_sign(signed_part, key));
}

std::string jwks_of(const TestKeys& keys) {
  // An uncompressed P-256 public point is 65 bytes: one prefix byte, then 32 bytes of x and 32 of
  // y.
  unsigned char point[65];
  std::size_t length = 0;
  EVP_PKEY_get_octet_string_param(keys.ec.get(), OSSL_PKEY_PARAM_PUB_KEY, point, sizeof point,
                                  &length);
  // Skips the prefix byte and splits the two coordinates.
  std::string x(reinterpret_cast<char*>(point) + 1, 32), y(reinterpret_cast<char*>(point) + 33, 32);
  json doc{{"keys",
            {{{"kty", "RSA"},
              {"kid", "rsa-1"},
              {"use", "sig"},
              {"alg", "RS256"},
              {"n", bn_param(keys.rsa, OSSL_PKEY_PARAM_RSA_N)},
              {"e", bn_param(keys.rsa, OSSL_PKEY_PARAM_RSA_E)}},
             {{"kty", "EC"},
              {"kid", "ec-1"},
              {"crv", "P-256"},
              {"x", oauth::encode_base64url(x)},
              {"y", oauth::encode_base64url(y)}}}}};
  return doc.dump();
}

// An ES256 signature is raw r then s, 32 bytes each, while OpenSSL verifies DER. The pair is
// rebuilt as an ECDSA_SIG, DER-encoded and checked over the text before the last dot; any other
// length yields false.
bool es256_signature_holds(const std::string& token, const auth::jwt::Key& key) {
  auto dot = token.rfind('.');
  auto raw = oauth::decode_base64(token.substr(dot + 1));
  if (!raw || raw->size() != 64) return false;
  ECDSA_SIG* sig = ECDSA_SIG_new();
  ECDSA_SIG_set0(sig, BN_bin2bn(reinterpret_cast<const unsigned char*>(raw->data()), 32, nullptr),
                 BN_bin2bn(reinterpret_cast<const unsigned char*>(raw->data()) + 32, 32, nullptr));
  unsigned char* der = nullptr;
  int der_length = i2d_ECDSA_SIG(sig, &der);
  ECDSA_SIG_free(sig);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  std::string data = token.substr(0, dot);
  bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
            EVP_DigestVerify(ctx, der, static_cast<std::size_t>(der_length),
                             reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
  EVP_MD_CTX_free(ctx);
  OPENSSL_free(der);
  return ok;
}

FakeProvider::FakeProvider() {
  http::ServerSettings settings;
  // Port 0 lets the system choose a free port, which start returns.
  settings.port = 0;
  settings.client_dir = "/nonexistent";
  http::Routes routes;
  routes.api = [this](const http::Request& r) { return serve(r); };
  server_ = std::make_unique<http::Server>(settings, routes);
  port_ = server_->start();
  // run blocks, so it gets its own thread; the destructor stops the server and joins that thread.
  thread_ = std::thread([this] { server_->run(false); });
}

FakeProvider::~FakeProvider() {
  server_->stop();
  thread_.join();
}

std::string FakeProvider::address(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void FakeProvider::next_claims(const json& claims) {
  std::lock_guard lock(mutex_);
  claims_ = claims;
  // Resetting status_ makes a queued raw answer give way to these claims.
  status_ = 0;
}

// A nonzero status makes serve send this raw answer instead of a token until next_claims resets
// it.
void FakeProvider::next_answer(unsigned status, const std::string& body) {
  std::lock_guard lock(mutex_);
  status_ = status;
  body_ = body;
}

std::vector<std::map<std::string, std::string>> FakeProvider::token_requests() const {
  std::lock_guard lock(mutex_);
  return token_requests_;
}

int FakeProvider::jwks_fetches() const {
  std::lock_guard lock(mutex_);
  return jwks_fetches_;
}

void FakeProvider::delay_next(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delay_ = delay;
}

http::Response FakeProvider::serve(const http::Request& request) {
  std::chrono::milliseconds delay{0};
  {
    std::lock_guard lock(mutex_);
    // The swap takes the delay and leaves zero behind, so a delay applies to one request only,
    // whatever its route.
    std::swap(delay, delay_);
  }
  // Sleeps with the lock released, so the test thread's setters and getters are not held up
  // meanwhile.
  std::this_thread::sleep_for(delay);
  std::lock_guard lock(mutex_);
  http::Response r;
  if (request.path == "/api/jwks") {
    ++jwks_fetches_;
    r.body = jwks_of(keys_);
    return r;
  }
  if (request.path.rfind("/api/calendar/v3/", 0) == 0) return serve_calendar(request);
  // Any other path, or a non-POST to the token path, gets 404.
  if (request.path != "/api/token" || request.method != "POST") {
    r.status = 404;
    return r;
  }
  auto fields = form_fields(request.body);
  // Recorded before a queued raw answer is applied, so refused exchanges are counted too.
  token_requests_.push_back(fields);
  if (status_ != 0) {
    r.status = status_;
    r.body = body_;
    return r;
  }
  // A renewal works only with the refresh token handed out below and only before revoke; each one
  // issues a numbered access token that replaces the one calendar calls accept.
  if (fields["grant_type"] == "refresh_token") {
    if (revoked_ || fields["refresh_token"] != "provider-refresh") {
      r.status = 400;
      r.body = R"({"error":"invalid_grant"})";
      return r;
    }
    access_token_ = "provider-access-" + std::to_string(++renewals_);
    r.body = json{{"access_token", access_token_}, {"expires_in", 3600}}.dump();
    return r;
  }
  // aud echoes the client_id the request sent, and exp is 600 s after now.
  json claims{{"iss", kIssuer},
              {"aud", fields["client_id"]},
              {"sub", "subject-1"},
              {"email", "ada@example.com"},
              {"email_verified", true},
              {"given_name", "Ada"},
              {"family_name", "Lovelace"},
              {"iat", std::time(nullptr)},
              {"exp", std::time(nullptr) + 600}};
  // update overwrites top-level keys, and a null stays as a null claim. claims_ is never cleared
  // here, so the same overrides apply to later exchanges until next_claims replaces them.
  claims.update(claims_);
  r.body = json{{"access_token", access_token_},
                {"refresh_token", "provider-refresh"},
                {"expires_in", 3600},
                {"token_type", "Bearer"},
                {"id_token", sign_rs256({{"alg", "RS256"}, {"kid", "rsa-1"}}, claims, keys_.rsa)}}
               .dump();
  return r;
}

void FakeProvider::set_calendars(const json& items) {
  std::lock_guard lock(mutex_);
  calendars_ = items;
}

void FakeProvider::set_events(const std::string& googleid, const json& items) {
  std::lock_guard lock(mutex_);
  events_[googleid] = items;
}

void FakeProvider::expire_access() {
  std::lock_guard lock(mutex_);
  // Calendar calls now get 401 until a renewal issues a new token.
  access_token_ = "expired";
}

void FakeProvider::revoke() {
  std::lock_guard lock(mutex_);
  // Also blocks renewals in serve.
  revoked_ = true;
  access_token_ = "revoked";
}

int FakeProvider::event_requests() const {
  std::lock_guard lock(mutex_);
  return event_requests_;
}

std::pair<std::string, std::string> FakeProvider::last_window() const {
  std::lock_guard lock(mutex_);
  return last_window_;
}

// Called with the mutex held.
http::Response FakeProvider::serve_calendar(const http::Request& request) {
  http::Response r;
  // Only the exact latest access token passes.
  if (request.header("authorization") != "Bearer " + access_token_) {
    r.status = 401;
    r.body = R"({"error":{"code":401,"message":"Invalid Credentials"}})";
    return r;
  }
  if (request.path == "/api/calendar/v3/users/me/calendarList") {
    r.body = json{{"items", calendars_}}.dump();
    return r;
  }
  const std::string prefix = "/api/calendar/v3/calendars/", suffix = "/events";
  // The strict length test requires at least one character of calendar id between prefix and
  // suffix.
  if (request.path.size() > prefix.size() + suffix.size() &&
      request.path.compare(request.path.size() - suffix.size(), suffix.size(), suffix) == 0) {
    ++event_requests_;
    std::string id =
        request.path.substr(prefix.size(), request.path.size() - prefix.size() - suffix.size());
    // A missing timeMin or timeMax is recorded as an empty string.
    last_window_ = {oauth::query_param(request.query, "timeMin").value_or(""),
                    oauth::query_param(request.query, "timeMax").value_or("")};
    auto it = events_.find(id);
    // An unknown calendar id gets an empty items array.
    r.body = json{{"items", it == events_.end() ? json::array() : it->second}}.dump();
    return r;
  }
  r.status = 404;
  return r;
}

}  // namespace brisklane::testing
