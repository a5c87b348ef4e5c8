// The application context: configuration, capabilities and asset table, built once at start.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "assets/asset_table.hpp"
#include "capabilities.hpp"
#include "config.hpp"
#include "semver.hpp"

namespace app {

struct PackageInfo {
  std::string name;
  Version version;
};

struct Context {
  AppConfig config;
  CapabilityTable capabilities;
  const assets::AssetTable* assets = nullptr;
  PackageInfo package;
};

// Throws std::invalid_argument when a configuration value does not parse.
Context build_context(const AppConfig& config, const assets::AssetTable& assets);

inline constexpr size_t kContextStackSize = 0x800000;  // 8 MiB

struct ContextOutcome {
  enum class Status { Built, ThreadFailed, Panicked } status = Status::Built;
  std::unique_ptr<Context> context;
  std::string error;
};

// Runs `build` on a thread with an 8 MiB stack and waits for it.
ContextOutcome build_on_startup_thread(const std::function<Context()>& build);

}  // namespace app
