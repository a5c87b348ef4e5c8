// `app` service: information about the running application.
#pragma once

#include <string>

#include "context.hpp"
#include "dispatch.hpp"

namespace app::services {

void register_app_info(Dispatcher& dispatcher, const Context& context,
                       const std::string& framework_version);

}  // namespace app::services
