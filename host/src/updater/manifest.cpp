/*
 * Turns a manifest body into a Release and checks the required fields. The version is validated as
 * semver after an optional leading "v". The url and signature come from the `platforms` entry for
 * the target when one exists, and otherwise from the top level.
 */
#include "updater/manifest.hpp"

#include "json_text.hpp"

namespace app::updater {
namespace {

// A missing or null field reads as empty text. Any non-string value makes the whole manifest
// invalid.
std::string optional_text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return {};
  if (!it->is_string()) throw UpdateError(kInvalidRelease);
  return it->get<std::string>();
}

}  // namespace

Release parse_release(const std::string& body, const std::string& target) {
  auto manifest = parse_json(body);
  if (!manifest || !manifest->is_object()) throw UpdateError(kInvalidRelease);
  const nlohmann::json& j = *manifest;
  Release r;
  r.raw = j;
  auto v = j.find("version");
  if (v == j.end() || !v->is_string()) throw UpdateError(kInvalidRelease);
  r.version = v->get<std::string>();
  // Only the first "v" is stripped, and only for parsing: `version` keeps the text as served, such
  // as "v1.2.0".
  std::string bare = !r.version.empty() && r.version[0] == 'v' ? r.version.substr(1) : r.version;
  auto parsed = parse_version(bare);
  if (!parsed) throw UpdateError(kInvalidRelease);
  r.parsed_version = *parsed;
  r.notes = optional_text(j, "notes");
  r.pub_date = optional_text(j, "pub_date");

  // When `platforms` lacks the target key, the top-level url and signature are used instead of
  // failing.
  const nlohmann::json* source = &j;
  if (auto p = j.find("platforms"); p != j.end() && !p->is_null()) {
    if (!p->is_object()) throw UpdateError(kInvalidRelease);
    if (auto t = p->find(target); t != p->end()) {
      if (!t->is_object()) throw UpdateError(kInvalidRelease);
      source = &*t;
    }
  }
  r.url = optional_text(*source, "url");
  r.signature = optional_text(*source, "signature");
  // An empty string counts as missing, the same as an absent or null field.
  if (r.url.empty()) throw UpdateError(kUrlMissing);
  if (r.signature.empty()) throw UpdateError(kSignatureMissing);
  return r;
}

}  // namespace app::updater
