// Thin window-toolkit layer: everything the host needs from the desktop's windowing and
// webview. Only the GTK 3 + WebKitGTK back-end is built; no toolkit type leaks out of it.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "context.hpp"
#include "dispatch.hpp"

namespace app::platform {

struct WindowOptions {
  std::string label;
  std::string url;
  std::string title;
  double width = 800;
  double height = 600;
  bool focus = true;
  bool visible = true;
};

// Prepares the toolkit and the host's URI scheme; false when no display can be opened.
bool init(int* argc, char*** argv);
// The dispatcher that answers every page's calls; must outlive the event loop.
void set_dispatcher(const Context& context, const Dispatcher& dispatcher);
// Adds a script that every later window runs in its top frame at document start, after the
// host's own. The product adds none; tests drive pages with it.
void add_page_script(std::string source);
// Throws std::runtime_error (duplicate label, address the host will not load).
void create_window(const WindowOptions& options);
std::vector<std::string> window_labels();
bool has_window(const std::string& label);
// Read-only window queries by name ("title", "inner_size", "is_maximized", "current_monitor", ...)
// and the maximise toggle. Throws std::runtime_error for an unknown window or query.
nlohmann::json window_query(const std::string& label, const std::string& query,
                            const nlohmann::json& args);
void toggle_maximize(const std::string& label);
// Delivers a host event to one window's page (by label) or to every page (empty label).
void emit(const std::string& label, const std::string& event, const nlohmann::json& payload);
// Runs `job` on the main thread (queued when called from another thread).
void run_on_main(std::function<void()> job);
// Runs the event loop until the last window closes.
void run();
std::string framework_version();

}  // namespace app::platform
