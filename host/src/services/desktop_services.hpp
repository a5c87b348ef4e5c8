// Desktop services that talk to the session: default handlers, notifications, badges,
// windows and host events. Each registers its page commands into the dispatcher.
#pragma once

#include "context.hpp"
#include "dispatch.hpp"

namespace app::services {

// shell: open a URL with the system's default handler (its open operation only).
void register_shell(Dispatcher& dispatcher);
// opener: open URLs in the default browser.
void register_opener(Dispatcher& dispatcher);
// notification: the desktop notification service.
void register_notification(Dispatcher& dispatcher, const Context& context);
// window and webview: windows by label, creation, badges.
void register_windows(Dispatcher& dispatcher, const Context& context);
// event: host events between pages.
void register_events(Dispatcher& dispatcher);

// Hands an address to the desktop's default handler; never goes through a shell.
void launch_default_handler(const std::string& uri);

}  // namespace app::services
