// Every command the desktop host serves to its pages, registered in one place: registering a
// command with its handler and scope check is what grants it, so nothing is granted that
// nothing serves.
#pragma once

#include <string>

#include "context.hpp"
#include "dispatch.hpp"
#include "services/updater_service.hpp"
#include "updater/updater.hpp"

namespace app::services {

// Registers the services in the order the page expects them to be ready. Touches no window
// or desktop service itself: that happens only when a command runs.
void register_page_commands(Dispatcher& dispatcher, const Context& context,
                            const std::string& framework_version,
                            updater::UpdaterOptions updater_options, AsyncRunner run_async);

}  // namespace app::services
