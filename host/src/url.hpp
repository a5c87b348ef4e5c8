// Just enough URL parsing to compare a page's address against origin patterns.
#pragma once

#include <optional>
#include <string>

namespace app {

struct Url {
  std::string scheme;  // lower case, without ':'
  std::string host;    // lower case; empty for addresses without authority (mailto:)
  int port = -1;       // -1 when the scheme's default applies
  std::string path;    // "/" when empty
};

// Addresses with user information ("https://a.example@b.example/") are refused: they are
// a classic way to make one host look like another.
std::optional<Url> parse_url(const std::string& text);
int default_port(const std::string& scheme);
// "*" matches any run of characters, everything else matches itself.
bool glob_match(const std::string& pattern, const std::string& text);
// Pattern form: scheme://host-glob[:port]/path-glob (e.g. "https://*.example.org/*").
bool url_matches_pattern(const std::string& pattern, const Url& url);
bool valid_url_pattern(const std::string& pattern);
std::string origin_of(const Url& url);
// The path and query of an address as sent ("/graphql?x=1"; "/" when it has none), without
// the fragment and still percent-encoded.
std::string request_target(const std::string& text);
// The pattern that grants every page of the URL's origin ("http://127.0.0.1:4000/*").
std::string origin_pattern_of(const Url& url);

}  // namespace app
