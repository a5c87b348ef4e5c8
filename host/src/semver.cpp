/*
 * Parses strict semantic versions into Version, compares them by precedence and prints them back.
 * parse_version splits off the build part at the first '+', then the pre-release at the first '-'
 * of what is left, and requires exactly three numeric core parts. Pre-release identifiers made
 * only of digits must pass numeric, which compare_versions then reads with stoull.
 */
#include "semver.hpp"

#include <cctype>

namespace app {
namespace {

bool all_digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Rejects leading zeros ("01") and more than 19 digits. This keeps stoull in range: the largest
// 19-digit number, 9999999999999999999, is below 2^64.
std::optional<unsigned long long> numeric(const std::string& s) {
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0') || s.size() > 19) return std::nullopt;
  return std::stoull(s);
}

bool valid_ident(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  return true;
}

// Keeps empty pieces: "1..2" gives "1", "", "2", and "" gives one empty piece, which the
// validators then reject.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t pos = s.find(sep, start);
    out.push_back(s.substr(start, pos - start));
    if (pos == std::string::npos) return out;
    start = pos + 1;
  }
}

}  // namespace

std::optional<Version> parse_version(const std::string& text) {
  Version v;
  std::string rest = text;
  // '+' is split off first, so a '-' inside build metadata ("1.0.0+a-b") is not taken for a
  // pre-release.
  if (auto plus = rest.find('+'); plus != std::string::npos) {
    v.build = rest.substr(plus + 1);
    rest = rest.substr(0, plus);
    for (const auto& id : split(v.build, '.'))
      if (!valid_ident(id)) return std::nullopt;
  }
  if (auto dash = rest.find('-'); dash != std::string::npos) {
    // Numeric identifiers may not have leading zeros but alphanumeric ones may: "alpha.01" fails,
    // while "alpha.0a" passes.
    for (const auto& id : split(rest.substr(dash + 1), '.')) {
      if (!valid_ident(id) || (all_digits(id) && !numeric(id))) return std::nullopt;
      v.prerelease.push_back(id);
    }
    rest = rest.substr(0, dash);
  }
  auto core = split(rest, '.');
  if (core.size() != 3) return std::nullopt;
  auto ma = numeric(core[0]), mi = numeric(core[1]), pa = numeric(core[2]);
  if (!ma || !mi || !pa) return std::nullopt;
  v.major = *ma;
  v.minor = *mi;
  v.patch = *pa;
  return v;
}

int compare_versions(const Version& a, const Version& b) {
  auto cmp = [](unsigned long long x, unsigned long long y) {
    return x < y ? -1 : (x > y ? 1 : 0);
  };
  if (int c = cmp(a.major, b.major)) return c;
  if (int c = cmp(a.minor, b.minor)) return c;
  if (int c = cmp(a.patch, b.patch)) return c;
  // A release ranks above any of its pre-releases.
  if (a.prerelease.empty() || b.prerelease.empty())
    return a.prerelease.empty() == b.prerelease.empty() ? 0 : (a.prerelease.empty() ? 1 : -1);
  // Identifiers are compared pairwise. Two numbers compare by value (2 < 10), a number ranks below
  // text, and two texts compare by bytes. For example, 1.0.0-alpha.1 < 1.0.0-alpha.beta.
  for (size_t i = 0; i < a.prerelease.size() && i < b.prerelease.size(); ++i) {
    const auto &x = a.prerelease[i], &y = b.prerelease[i];
    bool xn = all_digits(x), yn = all_digits(y);
    if (xn && yn) {
      if (int c = cmp(std::stoull(x), std::stoull(y))) return c;
    } else if (xn != yn) {
      return xn ? -1 : 1;
    } else if (x != y) {
      return x < y ? -1 : 1;
    }
  }
  // When all shared identifiers are equal, the longer list ranks higher: alpha < alpha.1.
  return cmp(a.prerelease.size(), b.prerelease.size());
}

std::string to_string(const Version& v) {
  std::string s =
      std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
  // The first identifier follows a '-', each later one a '.'.
  for (size_t i = 0; i < v.prerelease.size(); ++i) s += (i ? "." : "-") + v.prerelease[i];
  if (!v.build.empty()) s += "+" + v.build;
  return s;
}

}  // namespace app
