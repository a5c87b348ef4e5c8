// Update check, verified download and install.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "updater/manifest.hpp"

namespace app::updater {

struct UpdaterOptions {
  std::vector<std::string> endpoints;
  std::string pubkey;  // Base64 of the minisign public key text
  std::string current_version;
  std::string target;  // "<os>-<arch>"
  std::string arch;
  std::string install_path;  // the program file that an install replaces
  long timeout_seconds = 30;
};

inline constexpr const char* kNoEndpoints = "Updater does not have any endpoints set.";
inline constexpr const char* kBadStatus =
    "update endpoint did not respond with a successful status code";

// "linux-x86_64", "linux-aarch64", ... for the running machine.
std::string current_arch();
std::string current_target();

// Replaces {{current_version}}, {{target}} and {{arch}}, also in their URL-encoded forms.
std::string substitute_endpoint(const std::string& endpoint, const std::string& version,
                                const std::string& target, const std::string& arch);

// The newer release, or nothing when up to date. Throws UpdateError.
std::optional<Release> check_for_update(const UpdaterOptions& options);

// Verifies `package` against the release's signature and the configured key.
void verify_package(const UpdaterOptions& options, const Release& release,
                    const std::vector<unsigned char>& package);

// Fetches the package and returns it only once verified. Throws UpdateError.
std::vector<unsigned char> download_verified(const UpdaterOptions& options, const Release& release);

void install_package(const UpdaterOptions& options, const std::vector<unsigned char>& verified);

}  // namespace app::updater
