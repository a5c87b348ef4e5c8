// The release manifest served by the update endpoint.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "semver.hpp"

namespace app::updater {

class UpdateError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kInvalidRelease =
    "Could not fetch a valid release JSON from the remote";
inline constexpr const char* kUrlMissing = "the `url` field was not set on the updater response";
inline constexpr const char* kSignatureMissing =
    "the `signature` field was not set on the updater response";

struct Release {
  std::string version;
  Version parsed_version;
  std::string notes;
  std::string pub_date;
  std::string url;
  std::string signature;
  nlohmann::json raw;
};

// `target` is "<os>-<arch>". Throws UpdateError with the messages above.
Release parse_release(const std::string& body, const std::string& target);

}  // namespace app::updater
