/*
 * Implements the update flow used by the service. check_for_update fills each endpoint template
 * and asks the endpoints in order until one responds. download_verified fetches the package and
 * returns it only after verify_package has checked it against the configured minisign key.
 * install_package then writes those bytes over the program file. Options are read-only throughout.
 */
#include "updater/updater.hpp"

#include <sys/utsname.h>

#include "updater/base64.hpp"
#include "updater/http.hpp"
#include "updater/install.hpp"
#include "updater/minisign.hpp"

namespace app::updater {
namespace {

void replace_all(std::string& s, const std::string& from, const std::string& to) {
  // Searching resumes after the inserted text, so a value that contains the pattern is not
  // expanded again.
  for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
    s.replace(pos, from.size(), to);
}

}  // namespace

std::string current_arch() {
  struct utsname u;
  if (uname(&u) != 0) return "unknown";
  std::string m = u.machine;
  // Spellings of the same architecture are folded into one name. Unrecognised machines pass
  // through unchanged, such as "riscv64".
  if (m == "x86_64" || m == "amd64") return "x86_64";
  if (m == "aarch64" || m == "arm64") return "aarch64";
  if (m == "i386" || m == "i486" || m == "i586" || m == "i686") return "x86";
  // Any other "arm" prefix, such as "armv7l", becomes "arm". The x86 and aarch64 names were
  // already handled above.
  if (m.rfind("arm", 0) == 0) return "arm";
  return m;
}

std::string current_target() {
  return "linux-" + current_arch();
}

std::string substitute_endpoint(const std::string& endpoint, const std::string& version,
                                const std::string& target, const std::string& arch) {
  std::string out = endpoint;
  // Each placeholder is replaced in its literal form and in both percent-encoded letter cases. For
  // example "…/{{target}}/{{current_version}}" becomes "…/linux-x86_64/1.0.0".
  for (const auto& [name, value] : {std::pair{"current_version", version},
                                    std::pair{"target", target}, std::pair{"arch", arch}}) {
    replace_all(out, std::string("{{") + name + "}}", value);
    replace_all(out, std::string("%7B%7B") + name + "%7D%7D", value);
    replace_all(out, std::string("%7b%7b") + name + "%7d%7d", value);
  }
  return out;
}

std::optional<Release> check_for_update(const UpdaterOptions& options) {
  if (options.endpoints.empty()) throw UpdateError(kNoEndpoints);
  auto current = parse_version(options.current_version);
  if (!current) throw UpdateError("the running version is not a semantic version");
  std::string last_error;
  // Endpoints are tried in order. Only transport failures and non-2xx statuses move on to the next
  // one.
  for (const auto& endpoint : options.endpoints) {
    std::string url =
        substitute_endpoint(endpoint, options.current_version, options.target, options.arch);
    HttpResponse response;
    try {
      response = http_get(url, {"Accept: application/json"}, options.timeout_seconds);
    } catch (const UpdateError& e) {
      last_error = e.what();
      continue;
    }
    // A 204 from any endpoint means no update and ends the search.
    if (response.status == 204) return std::nullopt;
    if (response.status < 200 || response.status > 299) {
      last_error = kBadStatus;
      continue;
    }
    // The first 2xx response decides the result. A malformed manifest throws from here rather than
    // falling through to the next endpoint.
    Release release = parse_release(response.body, options.target);
    // Only a strictly newer version counts. An equal or older release also yields nothing.
    if (compare_versions(release.parsed_version, *current) > 0) return release;
    return std::nullopt;
  }
  // Reached only when every endpoint failed. The error text comes from the last failure.
  throw UpdateError(last_error);
}

void verify_package(const UpdaterOptions& options, const Release& release,
                    const std::vector<unsigned char>& package) {
  // The manifest's signature field is Base64 of the whole .sig file text, which in turn holds
  // Base64 lines.
  auto signature_text = base64_decode(release.signature);
  if (!signature_text)
    throw UpdateError(
        "The signature could not be decoded, please check if it is a valid base64 string. The "
        "signature must be the contents of the package's `.sig` file");
  // minisign errors are rethrown as UpdateError with the same message, so callers handle a single
  // error type.
  try {
    auto key = parse_public_key_setting(options.pubkey);
    auto sig = parse_signature(std::string(signature_text->begin(), signature_text->end()));
    verify(key, sig, package);
  } catch (const VerifyError& e) {
    throw UpdateError(e.what());
  }
}

std::vector<unsigned char> download_verified(const UpdaterOptions& options,
                                             const Release& release) {
  auto response =
      http_get(release.url, {"Accept: application/octet-stream"}, options.timeout_seconds);
  // Non-2xx statuses are reported with their number, e.g. "Download request failed with status:
  // 404".
  if (response.status < 200 || response.status > 299)
    throw UpdateError("Download request failed with status: " + std::to_string(response.status));
  std::vector<unsigned char> package(response.body.begin(), response.body.end());
  // The package bytes leave this function only after verification succeeds.
  verify_package(options, release, package);
  return package;
}

void install_package(const UpdaterOptions& options, const std::vector<unsigned char>& verified) {
  // An empty install path is rejected before any file is touched.
  if (options.install_path.empty()) throw UpdateError("the program's own file could not be found");
  replace_file_atomically(options.install_path, verified);
}

}  // namespace app::updater
