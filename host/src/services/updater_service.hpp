// `updater` service: the page's check, download and install commands. The network and disk
// work runs on a worker thread; the page is answered asynchronously.
#pragma once

#include <memory>

#include "dispatch.hpp"
#include "updater/updater.hpp"

namespace app::services {

// `run_async` starts a job off the caller's thread (tests may run it inline).
using AsyncRunner = std::function<void(std::function<void()>)>;

void register_updater(Dispatcher& dispatcher, updater::UpdaterOptions options,
                      AsyncRunner run_async);
AsyncRunner detached_thread_runner();

}  // namespace app::services
