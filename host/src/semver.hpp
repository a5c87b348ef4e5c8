// Strict semantic versions (major.minor.patch[-pre][+build]) and their precedence.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Version {
  unsigned long long major = 0, minor = 0, patch = 0;
  std::vector<std::string> prerelease;
  std::string build;
};

std::optional<Version> parse_version(const std::string& text);
// <0, 0, >0 like strcmp; build metadata does not count.
int compare_versions(const Version& a, const Version& b);
std::string to_string(const Version& v);

}  // namespace app
