#include "services/badge.hpp"

#include <gio/gio.h>

#include <stdexcept>

namespace app::services {

void set_launcher_badge(const std::string& desktop_id, std::optional<int64_t> count) {
  GError* error = nullptr;
  // Held for the life of the process: dropping the last reference to the bus connection right
  // after emitting could discard the signal before it is written.
  static GDBusConnection* bus = nullptr;
  if (!bus) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("no desktop session bus for the badge: " + message);
  }
  GVariantBuilder props;
  g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&props, "{sv}", "count", g_variant_new_int64(count.value_or(0)));
  g_variant_builder_add(&props, "{sv}", "count-visible", g_variant_new_boolean(count.has_value()));
  std::string app_uri = "application://" + desktop_id;
  gboolean sent = g_dbus_connection_emit_signal(
      bus, nullptr, "/com/brisklane/org/launcher", "com.canonical.Unity.LauncherEntry", "Update",
      g_variant_new("(sa{sv})", app_uri.c_str(), &props), &error);
  if (sent) sent = g_dbus_connection_flush_sync(bus, nullptr, &error);
  if (!sent) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("the badge could not be set: " + message);
  }
}

}  // namespace app::services
