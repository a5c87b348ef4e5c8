/*
 * Declares a logging threshold and a writer, with one inline helper per level that forwards to
 * write.
 */
#pragma once

#include <string_view>

namespace brisklane::log {

// Values rise with severity, and enabled depends on that order.
enum class Level { debug = 0, info = 1, warn = 2, error = 3 };

void set_level(std::string_view name);
bool enabled(Level level);
void write(Level level, std::string_view message);

inline void debug(std::string_view m) {
  write(Level::debug, m);
}
inline void info(std::string_view m) {
  write(Level::info, m);
}
inline void warn(std::string_view m) {
  write(Level::warn, m);
}
inline void error(std::string_view m) {
  write(Level::error, m);
}

}  // namespace brisklane::log
