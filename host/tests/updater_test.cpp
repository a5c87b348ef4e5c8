/*
 * Tests the update check and install flow against a loopback HTTP server that serves canned
 * manifests and packages. `Keypair` builds minisign-format key settings and signatures with
 * libsodium, so each case controls exactly which signature check should fail. `check_for_update`
 * is tested directly. The install path goes through the updater service registered on a
 * `Dispatcher`: `check` returns a `rid`, which `download_and_install` or `install` then receives.
 * The installed file's bytes and mode are checked afterwards.
 */
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "config.hpp"
#include "dispatch.hpp"
#include "loopback_server.hpp"
#include "services/updater_service.hpp"
#include "updater/base64.hpp"
#include "updater/minisign.hpp"
#include "updater/updater.hpp"

namespace fs = std::filesystem;
using namespace app;
using namespace app::updater;
using nlohmann::json;
using Bytes = std::vector<unsigned char>;

namespace {

struct Keypair {
  unsigned char key_id[8];
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];

  // Each instance has a fresh random key pair and an 8-byte key id, so two instances never share a
  // key unless one is copied.
  Keypair() {
    if (sodium_init() < 0) throw std::runtime_error("sodium");
    crypto_sign_keypair(pk, sk);
    randombytes_buf(key_id, sizeof key_id);
  }

  // The updater's setting: Base64 of the public key file's text.
  std::string pubkey_setting() const {
    // The key line is "Ed", the 8-byte id and the 32-byte public key, which is 42 bytes before
    // Base64. The whole text is then Base64-encoded again to form the setting.
    Bytes line = {'E', 'd'};
    line.insert(line.end(), key_id, key_id + 8);
    line.insert(line.end(), pk, pk + sizeof pk);
    std::string text = "untrusted comment: minisign public key\n" + base64_encode(line) + "\n";
    return base64_encode(Bytes(text.begin(), text.end()));
  }

  // The manifest's `signature`: Base64 of the .minisig file's text.
  std::string sign(const Bytes& message, const char* algorithm = "ED",
                   const std::string& trusted = "timestamp:1700000000\tfile:brisklane") const {
    unsigned char sig[64];
    // "Ed" signs the package bytes directly. Any other two-letter label signs the 64-byte BLAKE2b
    // hash instead, so "Xx" still yields a valid-looking signature that only its label makes
    // unacceptable.
    if (std::string(algorithm) == "Ed") {
      crypto_sign_detached(sig, nullptr, message.data(), message.size(), sk);
    } else {
      unsigned char digest[64];
      crypto_generichash(digest, sizeof digest, message.data(), message.size(), nullptr, 0);
      crypto_sign_detached(sig, nullptr, digest, sizeof digest, sk);
    }
    // Only the first two characters of `algorithm` are copied, so it must have at least two.
    Bytes line(algorithm, algorithm + 2);
    line.insert(line.end(), key_id, key_id + 8);
    line.insert(line.end(), sig, sig + 64);
    // The global signature covers the 64-byte signature followed by the trusted comment. Editing
    // the comment therefore breaks verification even though the package signature still matches.
    Bytes global_message(sig, sig + 64);
    global_message.insert(global_message.end(), trusted.begin(), trusted.end());
    unsigned char global[64];
    crypto_sign_detached(global, nullptr, global_message.data(), global_message.size(), sk);
    std::string text = "untrusted comment: signature from minisign secret key\n" +
                       base64_encode(line) + "\ntrusted comment: " + trusted + "\n" +
                       base64_encode(Bytes(global, global + 64)) + "\n";
    return base64_encode(Bytes(text.begin(), text.end()));
  }
};

std::string manifest(const std::string& version, const json& platforms) {
  return json{{"version", version},
              {"notes", "Fixes"},
              {"pub_date", "2026-12-01T00:00:00Z"},
              {"platforms", platforms}}
      .dump();
}

// Fields in order: endpoints, key setting, current version, target, arch, install path, and a
// final 5 passed as it stands. The placeholder test confirms that the target is "linux-x86_64",
// the arch is "x86_64" and the current version is "3.1.54".
UpdaterOptions options_for(const LoopbackServer& server, const std::string& pubkey,
                           const std::string& install = {}) {
  return {{server.url("/update-metadata.json")},
          pubkey,
          "3.1.54",
          "linux-x86_64",
          "x86_64",
          install,
          5};
}

// Turns any `std::exception` into its message, so that an expected error can be compared as text.
std::string error_of(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

// The "c2ln" signatures are never valid, yet "newer version" still yields a release. This shows
// that the check does not verify signatures; only the download does.
TEST(UpdaterCheck, ManifestAnswers) {
  Keypair key;
  LoopbackServer server;
  const json target = {{"linux-x86_64", {{"url", "https://example.com/p"}, {"signature", "c2ln"}}}};
  struct Case {
    const char* name;
    CannedResponse response;
    std::string expected;  // "none", a version, or the error text
  };
  const std::vector<Case> cases = {
      {"no content", {204, ""}, "none"},
      {"equal version", {200, manifest("3.1.54", target)}, "none"},
      {"older version", {200, manifest("3.1.53", target)}, "none"},
      {"newer version", {200, manifest("3.1.55", target)}, "3.1.55"},
      {"top-level fields",
       {200, json{{"version", "4.0.0"}, {"url", "u"}, {"signature", "s"}}.dump()},
       "4.0.0"},
      {"other target only",
       {200, manifest("3.1.55", {{"darwin-aarch64", {{"url", "u"}, {"signature", "s"}}}})},
       kUrlMissing},
      {"no signature",
       {200, manifest("3.1.55", {{"linux-x86_64", {{"url", "u"}}}})},
       kSignatureMissing},
      {"bad json", {200, "{\"version\": "}, kInvalidRelease},
      {"nested far too deeply",
       {200, R"({"version":"4.0.0","url":"u","signature":"s","notes_extra":)" +
                 std::string(50000, '[') + std::string(50000, ']') + "}"},
       kInvalidRelease},
      {"version not semantic", {200, manifest("3.1", target)}, kInvalidRelease},
      {"server error", {500, "oops"}, kBadStatus},
  };
  // One server serves every case, and `set` replaces the canned response for the path before each
  // check.
  for (const auto& c : cases) {
    server.set("/update-metadata.json", c.response);
    std::string got;
    try {
      auto release = check_for_update(options_for(server, key.pubkey_setting()));
      got = release ? release->version : "none";
    } catch (const UpdateError& e) {
      got = e.what();
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
  // With no endpoints at all, the check fails before any request is made.
  auto no_endpoints = options_for(server, key.pubkey_setting());
  no_endpoints.endpoints.clear();
  EXPECT_EQ(error_of([&] { check_for_update(no_endpoints); }), kNoEndpoints);
}

TEST(UpdaterCheck, BuiltInConfigurationIsUsable) {
  auto config = default_config();
  ASSERT_EQ(config.updater.endpoints.size(), 1u);
  EXPECT_EQ(config.updater.pubkey.size(), 152u);
  EXPECT_NO_THROW(parse_public_key_setting(config.updater.pubkey));
}

TEST(UpdaterCheck, EndpointPlaceholdersAreSubstituted) {
  LoopbackServer server;
  server.set("/linux-x86_64/x86_64/3.1.54", {204, ""});
  // An empty key setting is enough here because the 204 answer means no release is returned.
  auto options = options_for(server, "");
  // Both the literal `{{target}}` form and the percent-encoded `{{arch}}` form must end up
  // substituted, as the requested path below shows.
  options.endpoints = {server.url("/{{target}}/%7B%7Barch%7D%7D/{{current_version}}")};
  EXPECT_FALSE(check_for_update(options).has_value());
  EXPECT_EQ(server.requested_paths().back(), "/linux-x86_64/x86_64/3.1.54");
}

// The page's command flow: check, then download and install; only a verified package
// replaces the program file.
TEST(UpdaterInstall, OnlyAVerifiedPackageIsInstalled) {
  Keypair trusted, other;
  const Bytes package = {'n', 'e', 'w', ' ', 'b', 'u', 'i', 'l', 'd', 0, 1, 2};
  Bytes tampered = package;
  // Flipping the last byte keeps the size but breaks the signature.
  tampered.back() ^= 0xFF;
  std::string good = trusted.sign(package);
  std::string wrong_algorithm = trusted.sign(package, "Xx");
  std::string bad_trusted_comment = [&] {
    auto text = base64_decode(good).value();
    std::string s(text.begin(), text.end());
    // The 14-character replacement has the same length as the text it replaces. Only the trusted
    // comment changes, not the layout.
    s.replace(s.find("file:brisklane"), 14, "file:something");
    return base64_encode(Bytes(s.begin(), s.end()));
  }();
  std::string same_id_other_key = [&] {
    // A copy of `other` given `trusted`'s key id passes the key-id match. Its failure must
    // therefore come from the signature itself (`kVerificationFailed`), not from `kDifferentKey`.
    Keypair k = other;
    std::copy(trusted.key_id, trusted.key_id + 8, k.key_id);
    return k.sign(package);
  }();

  struct Case {
    const char* name;
    std::string signature;
    Bytes served;
    std::string expected;  // "installed" or the error text
  };
  const std::vector<Case> cases = {
      {"good ED signature", good, package, "installed"},
      {"good Ed signature", trusted.sign(package, "Ed"), package, "installed"},
      {"other key", other.sign(package), package, kDifferentKey},
      {"same key id, other key", same_id_other_key, package, kVerificationFailed},
      {"tampered package", good, tampered, kVerificationFailed},
      {"tampered trusted comment", bad_trusted_comment, package, kVerificationFailed},
      {"wrong algorithm", wrong_algorithm, package, kUnexpectedAlgorithm},
      {"signature not base64", "%%% not base64 %%%", package,
       "The signature could not be decoded, please check if it is a valid base64 string. The "
       "signature must be "
       "the contents of the package's `.sig` file"},
      {"signature text not minisign", base64_encode(Bytes{'h', 'i'}), package, kInvalidEncoding},
  };

  // The process id in the folder name keeps parallel test runs from sharing the program file.
  fs::path dir = fs::temp_directory_path() / ("brisklane-update-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path program = dir / "brisklane";
  LoopbackServer server;
  CapabilityTable table = build_capabilities({"brisklane-app://localhost", {}, {"main"}});

  // The program is reset to "old build" with mode 0750 for each case, so every case starts from
  // the same state.
  for (const auto& c : cases) {
    { std::ofstream(program, std::ios::binary | std::ios::trunc) << "old build"; }
    ::chmod(program.c_str(), 0750);
    server.set("/package", {200, std::string(c.served.begin(), c.served.end())});
    server.set("/update-metadata.json",
               {200, manifest("3.2.0",
                              {{"linux-x86_64",
                                {{"url", server.url("/package")}, {"signature", c.signature}}}})});

    Dispatcher dispatcher(table);
    // The runner executes each job at once on the calling thread. The replies therefore arrive
    // before the checks below read `checked` and `outcome`.
    services::register_updater(dispatcher,
                               options_for(server, trusted.pubkey_setting(), program.string()),
                               [](std::function<void()> job) { job(); });
    // The caller's label and origin match those the capability table was built with, so both
    // commands are permitted.
    const CallContext caller{"main", "brisklane-app://localhost/"};
    json checked;
    dispatcher.dispatch("plugin:updater|check", json::object(), caller,
                        [&](bool ok, const json& payload) {
                          ASSERT_TRUE(ok) << payload;
                          checked = payload;
                        });
    ASSERT_TRUE(checked.is_object()) << c.name;
    EXPECT_EQ(checked["version"], "3.2.0");

    std::string outcome;
    // The `rid` from the check's reply selects the release to download. A refusal's payload is its
    // error text.
    dispatcher.dispatch("plugin:updater|download_and_install", {{"rid", checked["rid"]}}, caller,
                        [&](bool ok, const json& payload) {
                          outcome = ok ? "installed" : payload.get<std::string>();
                        });
    EXPECT_EQ(outcome, c.expected) << c.name;

    std::ifstream in(program, std::ios::binary);
    Bytes now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (c.expected == "installed") {
      EXPECT_EQ(now, package) << c.name;
      struct stat st;
      ASSERT_EQ(::stat(program.c_str(), &st), 0);
      // A verified install must keep the old file's permission bits, not just its name.
      EXPECT_EQ(st.st_mode & 0777, 0750u) << c.name;
    } else {
      EXPECT_EQ(std::string(now.begin(), now.end()), "old build") << c.name;
    }
    size_t leftovers = 0;
    // Any file other than the program counts as a leftover, so a download or temporary copy left
    // behind in the folder fails the case.
    for (const auto& e : fs::directory_iterator(dir)) leftovers += e.path() != program;
    EXPECT_EQ(leftovers, 0u) << c.name;
  }
  fs::remove_all(dir);
}

// The install path does not exist, but the refusal comes earlier: the release was only checked,
// never downloaded and verified.
TEST(UpdaterInstall, InstallWithoutAVerifiedDownloadIsRefused) {
  Keypair key;
  LoopbackServer server;
  server.set(
      "/update-metadata.json",
      {200,
       manifest("3.2.0", {{"linux-x86_64", {{"url", server.url("/p")}, {"signature", "c2ln"}}}})});
  CapabilityTable table = build_capabilities({"brisklane-app://localhost", {}, {"main"}});
  Dispatcher dispatcher(table);
  services::register_updater(dispatcher,
                             options_for(server, key.pubkey_setting(), "/nonexistent/brisklane"),
                             [](std::function<void()> job) { job(); });
  const CallContext caller{"main", "brisklane-app://localhost/"};
  json rid;
  dispatcher.dispatch("plugin:updater|check", {}, caller,
                      [&](bool, const json& p) { rid = p.value("rid", json()); });
  std::string error;
  dispatcher.dispatch("plugin:updater|install", {{"rid", rid}}, caller,
                      [&](bool ok, const json& p) {
                        EXPECT_FALSE(ok);
                        error = p.get<std::string>();
                      });
  EXPECT_EQ(error, "the update has not been downloaded and verified");
  // A `rid` that no check handed out must be refused as well.
  dispatcher.dispatch("plugin:updater|install", {{"rid", 999}}, caller,
                      [&](bool ok, const json&) { EXPECT_FALSE(ok); });
}
