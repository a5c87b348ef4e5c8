/*
 * Signs upload and download grants with HMAC-SHA-256 over a length-prefixed text, and checks them
 * back from a request's query. The query builders and the checkers must agree: each checker
 * rebuilds the same text from the path it is given and the query's fields, so any field changed in
 * transit alters the signature. The checks run in a fixed order (missing sig, malformed fields,
 * signature, expiry), and the grant is filled only when it is valid.
 */
#include "storage/url_signing.hpp"

#include <sodium.h>

#include <charconv>

#include "input/percent_encoding.hpp"

namespace brisklane::storage {

namespace {

// Each field carries its length, so no choice of field values can make two different grants
// read as the same text.
void append_field(std::string& out, std::string_view field) {
  // For example, the path "ab/cd" is appended as "5:ab/cd\n".
  out += std::to_string(field.size());
  out += ':';
  out += field;
  out += '\n';
}

std::string upload_text(const UploadGrant& g) {
  // The leading method keeps an upload signature from ever verifying as a download, and the
  // reverse.
  std::string text = "PUT\n";
  append_field(text, g.path);
  append_field(text, g.content_type);
  append_field(text, g.uploader);
  append_field(text, std::to_string(g.expires));
  return text;
}

std::string download_text(const DownloadGrant& g) {
  std::string text = "GET\n";
  append_field(text, g.path);
  append_field(text, std::to_string(g.expires));
  append_field(text, g.filename);
  return text;
}

std::string signature(const SigningKey& key, std::string_view text) {
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, key.data(), key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(text.data()),
                                text.size());
  crypto_auth_hmacsha256_final(&state, mac);
  char hex[sizeof mac * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
  // 64 lowercase hex digits, with the terminating zero dropped.
  return std::string(hex, sizeof mac * 2);
}

bool signature_matches(const SigningKey& key, std::string_view text, std::string_view given) {
  std::string expected = signature(key, text);
  // sodium_memcmp takes the same time whichever bytes differ, but it compares a fixed length, so
  // the size check must come first. An uppercase signature never matches.
  if (given.size() != expected.size()) return false;
  return sodium_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

std::string encode(std::string_view text) {
  return input::percent_encode(text, input::kRfc3986Unreserved);
}

bool parse_seconds(std::string_view text, std::int64_t& out) {
  // At most 18 digits keep the value within int64_t, whose maximum has 19, and zero or negative
  // times are refused.
  if (text.empty() || text.size() > 18) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

std::string value_of(const std::map<std::string, std::string, std::less<>>& params,
                     std::string_view name) {
  auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

}  // namespace

std::string upload_query(const SigningKey& key, const UploadGrant& grant) {
  return "type=" + encode(grant.content_type) + "&by=" + encode(grant.uploader) +
         "&expires=" + std::to_string(grant.expires) + "&sig=" + signature(key, upload_text(grant));
}

std::string download_query(const SigningKey& key, const DownloadGrant& grant) {
  std::string query = "expires=" + std::to_string(grant.expires);
  // With no filename the name field is left out. check_download reads an absent name as empty, so
  // both sides sign the same text.
  if (!grant.filename.empty()) query += "&name=" + encode(grant.filename);
  return query + "&sig=" + signature(key, download_text(grant));
}

std::map<std::string, std::string, std::less<>> query_parameters(std::string_view query) {
  std::map<std::string, std::string, std::less<>> out;
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    // Empty pairs from "&&" or a trailing "&" are skipped, and a pair without '=' gets an empty
    // value. For a repeated name, emplace keeps the first.
    if (pair.empty()) continue;
    auto eq = pair.find('=');
    std::string name = input::percent_decode(pair.substr(0, eq));
    std::string value =
        eq == std::string_view::npos ? std::string() : input::percent_decode(pair.substr(eq + 1));
    out.emplace(std::move(name), std::move(value));
  }
  return out;
}

GrantCheck check_upload(const SigningKey& key, std::string_view path, std::string_view query,
                        std::int64_t now, UploadGrant& grant) {
  auto params = query_parameters(query);
  std::string sig = value_of(params, "sig");
  if (sig.empty()) return GrantCheck::Unsigned;
  UploadGrant read;
  read.path = std::string(path);
  read.content_type = value_of(params, "type");
  read.uploader = value_of(params, "by");
  // The uploader must be named, but the type may be empty.
  if (!parse_seconds(value_of(params, "expires"), read.expires) || read.uploader.empty())
    return GrantCheck::Malformed;
  if (!signature_matches(key, upload_text(read), sig)) return GrantCheck::BadSignature;
  // Checked after the signature, so an expired address cannot be told apart from a forged one
  // only by someone who holds a genuine one.
  if (now > read.expires) return GrantCheck::Expired;
  grant = std::move(read);
  return GrantCheck::Valid;
}

GrantCheck check_download(const SigningKey& key, std::string_view path, std::string_view query,
                          std::int64_t now, DownloadGrant& grant) {
  auto params = query_parameters(query);
  std::string sig = value_of(params, "sig");
  if (sig.empty()) return GrantCheck::Unsigned;
  DownloadGrant read;
  read.path = std::string(path);
  read.filename = value_of(params, "name");
  if (!parse_seconds(value_of(params, "expires"), read.expires)) return GrantCheck::Malformed;
  if (!signature_matches(key, download_text(read), sig)) return GrantCheck::BadSignature;
  // An address is still valid in the very second it expires; it fails only once now is past
  // expires.
  if (now > read.expires) return GrantCheck::Expired;
  grant = std::move(read);
  return GrantCheck::Valid;
}

}  // namespace brisklane::storage
