/*
 * Registers every page service into one dispatcher in a fixed order. The updater takes its options
 * and async runner by move; the others read the shared context.
 */
#include "services/page_commands.hpp"

#include "services/app_info.hpp"
#include "services/desktop_services.hpp"

namespace app::services {

void register_page_commands(Dispatcher& dispatcher, const Context& context,
                            const std::string& framework_version,
                            updater::UpdaterOptions updater_options, AsyncRunner run_async) {
  register_updater(dispatcher, std::move(updater_options), std::move(run_async));
  register_shell(dispatcher);
  register_opener(dispatcher);
  register_notification(dispatcher, context);
  register_app_info(dispatcher, context, framework_version);
  register_windows(dispatcher, context);
  register_events(dispatcher);
}

}  // namespace app::services
