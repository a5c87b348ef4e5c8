#include "url.hpp"

#include <algorithm>
#include <cctype>

namespace app {
namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// -1 means "no default", which is also the value parse results use for "no explicit port".
int default_port(const std::string& scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  return -1;
}

std::optional<Url> parse_url(const std::string& text) {
  auto colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  Url u;
  u.scheme = lower(text.substr(0, colon));
  // Schemes must start with a letter and may contain only letters, digits, '+', '-' and '.'.
  if (!std::isalpha(static_cast<unsigned char>(u.scheme[0]))) return std::nullopt;
  for (char c : u.scheme)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return std::nullopt;
  // Any space or control character anywhere in the text rejects the whole URL.
  for (char c : text)
    if (static_cast<unsigned char>(c) <= 0x20) return std::nullopt;
  std::string rest = text.substr(colon + 1);
  if (rest.rfind("//", 0) == 0) {
    rest = rest.substr(2);
    auto end = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, end);
    rest = end == std::string::npos ? "" : rest.substr(end);
    // Authorities with user info or a backslash are rejected outright rather than interpreted.
    if (authority.find('@') != std::string::npos || authority.find('\\') != std::string::npos)
      return std::nullopt;
    std::string hostport = authority;
    size_t port_sep = std::string::npos;
    // A bracketed IPv6 host keeps its inner colons. Only a ':' right after ']' starts a port, and
    // any other text after ']' is rejected.
    if (!hostport.empty() && hostport[0] == '[') {
      auto close = hostport.find(']');
      if (close == std::string::npos) return std::nullopt;
      if (close + 1 < hostport.size()) {
        if (hostport[close + 1] != ':') return std::nullopt;
        port_sep = close + 1;
      }
    } else {
      port_sep = hostport.rfind(':');
    }
    if (port_sep != std::string::npos) {
      std::string port = hostport.substr(port_sep + 1);
      hostport = hostport.substr(0, port_sep);
      if (!port.empty()) {
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit))
          return std::nullopt;
        u.port = std::stoi(port);
        if (u.port > 65535) return std::nullopt;
      }
    }
    u.host = lower(hostport);
    if (u.host.empty()) return std::nullopt;
  }
  auto qpos = rest.find_first_of("?#");
  u.path = rest.substr(0, qpos);
  if (u.path.empty() && !u.host.empty()) u.path = "/";
  if (u.port == default_port(u.scheme)) u.port = -1;
  return u;
}

// Matches '*' against any run of characters, including '.' and '/'. On a mismatch it backtracks to
// the last star and lets it absorb one more character. For example "*.a.org" matches "x.y.a.org"
// but not "a.org".
bool glob_match(const std::string& pattern, const std::string& text) {
  size_t p = 0, t = 0, star = std::string::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string::npos) {
      // Retries from just after the last star, with that star covering one more text character
      // than before.
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Leftover stars at the end of the pattern have already been skipped, so they match an empty
  // tail.
  return p == pattern.size();
}

namespace {

struct Pattern {
  std::string scheme, host, path;
  int port = -1;
};

std::optional<Pattern> parse_pattern(const std::string& text) {
  auto sep = text.find("://");
  if (sep == std::string::npos || sep == 0) return std::nullopt;
  Pattern p;
  p.scheme = lower(text.substr(0, sep));
  std::string rest = text.substr(sep + 3);
  auto slash = rest.find('/');
  std::string hostport = rest.substr(0, slash);
  // A pattern without a path matches every path on that host.
  p.path = slash == std::string::npos ? "/*" : rest.substr(slash);
  auto colon = hostport.rfind(':');
  // A colon followed later by ']' lies inside an IPv6 literal, not before a port. A port, when
  // present, must be 1 to 5 digits.
  if (colon != std::string::npos && hostport.find(']', colon) == std::string::npos) {
    std::string port = hostport.substr(colon + 1);
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit))
      return std::nullopt;
    p.port = std::stoi(port);
    hostport = hostport.substr(0, colon);
  }
  p.host = lower(hostport);
  if (p.host.empty()) return std::nullopt;
  // A wildcard may only stand for whole leading labels ("*.example.org"), never inside
  // the registrable part, or "*example.org" would grant "evilexample.org".
  auto star = p.host.rfind('*');
  // A lone "*" is rejected, and so is a star that ends the host, as in "a*", because the character
  // after it is not '.'. Only the last star is checked.
  if (star != std::string::npos && (p.host.size() == 1 || p.host[star + 1] != '.'))
    return std::nullopt;
  // A default port is normalised to -1, the same way parse_url does, so the equality test below
  // works.
  if (p.port == default_port(p.scheme)) p.port = -1;
  return p;
}

}  // namespace

bool valid_url_pattern(const std::string& pattern) {
  return parse_pattern(pattern).has_value();
}

bool url_matches_pattern(const std::string& pattern, const Url& url) {
  auto p = parse_pattern(pattern);
  if (!p) return false;
  return p->scheme == url.scheme && p->port == url.port && glob_match(p->host, url.host) &&
         glob_match(p->path, url.path);
}

std::string origin_of(const Url& url) {
  std::string o = url.scheme + "://" + url.host;
  if (url.port != -1) o += ":" + std::to_string(url.port);
  return o;
}

std::string request_target(const std::string& text) {
  std::string rest = text.substr(0, text.find('#'));
  auto scheme_end = rest.find("://");
  if (scheme_end != std::string::npos) {
    auto path_start = rest.find_first_of("/?", scheme_end + 3);
    rest = path_start == std::string::npos ? "" : rest.substr(path_start);
  }
  if (rest.empty() || rest.front() != '/') rest.insert(0, "/");
  return rest;
}

std::string origin_pattern_of(const Url& url) {
  return origin_of(url) + "/*";
}

}  // namespace app
