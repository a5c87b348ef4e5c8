// Dock and taskbar badges through the launcher entry D-Bus signal that Linux docks read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app::services {

// Emits com.canonical.Unity.LauncherEntry.Update for "application://<desktop_id>";
// nothing clears the badge. Throws std::runtime_error without a session bus.
void set_launcher_badge(const std::string& desktop_id, std::optional<int64_t> count);

}  // namespace app::services
