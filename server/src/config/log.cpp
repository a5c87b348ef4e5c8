/*
 * Writes timestamped log lines to standard error and drops any below a process-wide threshold that
 * set_level changes. The threshold is an atomic, so enabled can be checked from any thread without
 * locking, while a mutex keeps concurrent writes from interleaving.
 */
#include "config/log.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace brisklane::log {
namespace {
std::atomic<int> current_level{static_cast<int>(Level::info)};
std::mutex write_mutex;
// Returns "?" for a value outside the four named levels.
const char* level_name(Level level) {
  switch (level) {
    case Level::debug:
      return "debug";
    case Level::info:
      return "info";
    case Level::warn:
      return "warn";
    case Level::error:
      return "error";
  }
  return "?";
}
}  // namespace

// Any name other than debug, dev, warn or error sets info, including "info" itself, an empty name
// and unknown text.
void set_level(std::string_view name) {
  Level level = Level::info;
  if (name == "debug" || name == "dev")
    level = Level::debug;
  else if (name == "warn")
    level = Level::warn;
  else if (name == "error")
    level = Level::error;
  current_level = static_cast<int>(level);
}

bool enabled(Level level) {
  // Levels compare by their numbers: at threshold info (1), warn (2) is written and debug (0) is
  // not.
  return static_cast<int>(level) >= current_level.load();
}

void write(Level level, std::string_view message) {
  if (!enabled(level)) return;
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
  // The timestamp is formed before locking, so the lock covers only the print.
  std::lock_guard lock(write_mutex);
  std::fprintf(stderr, "%s %s %.*s\n", stamp, level_name(level), static_cast<int>(message.size()),
               message.data());
}

}  // namespace brisklane::log
