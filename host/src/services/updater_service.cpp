/*
 * Serves the updater commands, each run through the given AsyncRunner, with its result or
 * exception message sent back through reply. check stores a found release under a new resource id
 * (rid). download fetches and verifies that release's package into the same entry, and install
 * proceeds only from a verified package. One UpdaterState is shared by all commands; its mutex
 * guards the pending map, the id counter and each entry's package.
 */
#include "services/updater_service.hpp"

#include <map>
#include <mutex>
#include <thread>

namespace app::services {
namespace {

// One checked release. verified_package is set only once download_verified has returned, so
// install can tell a verified package from none.
struct Pending {
  updater::Release release;
  std::optional<std::vector<unsigned char>> verified_package;
};

struct UpdaterState {
  updater::UpdaterOptions options;
  std::mutex mutex;
  std::map<long long, std::shared_ptr<Pending>> pending;
  // Ids start at 1 and are never reused. Entries stay in pending once added.
  long long next_rid = 1;

  // Throws UpdateError for a missing or non-integer rid, or for an id that check never handed out.
  // The returned shared_ptr keeps the entry alive after the lock is released.
  std::shared_ptr<Pending> find(const nlohmann::json& args) {
    auto it = args.find("rid");
    if (it == args.end() || !it->is_number_integer())
      throw updater::UpdateError("an update resource id (`rid`) is required");
    std::lock_guard lock(mutex);
    auto p = pending.find(it->get<long long>());
    if (p == pending.end())
      throw updater::UpdateError("no pending update with this resource id; run check first");
    return p->second;
  }
};

}  // namespace

AsyncRunner detached_thread_runner() {
  // Each job gets its own detached thread and nothing waits for it, so a job must own what it
  // uses; the wrapper below copies args and reply into it.
  return [](std::function<void()> job) { std::thread(std::move(job)).detach(); };
}

void register_updater(Dispatcher& dispatcher, updater::UpdaterOptions options,
                      AsyncRunner run_async) {
  auto state = std::make_shared<UpdaterState>();
  state->options = std::move(options);

  // Wraps blocking work into a Handler. Any std::exception becomes reply(false, message); a result
  // becomes reply(true, result).
  auto async = [state,
                run_async](std::function<nlohmann::json(const nlohmann::json&)> work) -> Handler {
    return [work, run_async](const nlohmann::json& args, const CallContext&, Reply reply) {
      run_async([work, args, reply] {
        try {
          auto result = work(args);
          reply(true, result);
        } catch (const std::exception& e) {
          reply(false, std::string(e.what()));
        }
      });
    };
  };

  dispatcher.add("plugin:updater|check", async([state](const nlohmann::json&) -> nlohmann::json {
                   // The check runs without the lock held, so lookups by other commands are not
                   // held up meanwhile.
                   auto release = updater::check_for_update(state->options);
                   // With no newer release the page gets null and no rid is allocated.
                   if (!release) return nullptr;
                   auto pending = std::make_shared<Pending>();
                   pending->release = *release;
                   long long rid;
                   {
                     std::lock_guard lock(state->mutex);
                     rid = state->next_rid++;
                     state->pending[rid] = pending;
                   }
                   // An empty date or empty notes go out as null rather than as an empty string.
                   return {{"rid", rid},
                           {"currentVersion", state->options.current_version},
                           {"version", release->version},
                           {"date", release->pub_date.empty() ? nlohmann::json()
                                                              : nlohmann::json(release->pub_date)},
                           {"body", release->notes.empty() ? nlohmann::json()
                                                           : nlohmann::json(release->notes)},
                           {"rawJson", release->raw}};
                 }));

  auto download = [state](const std::shared_ptr<Pending>& p) {
    // Downloading and verifying happen outside the lock; only storing the bytes takes it. A second
    // download of the same rid replaces the package.
    auto bytes = updater::download_verified(state->options, p->release);
    std::lock_guard lock(state->mutex);
    p->verified_package = std::move(bytes);
  };
  auto install = [state](const std::shared_ptr<Pending>& p) {
    std::vector<unsigned char> bytes;
    {
      std::lock_guard lock(state->mutex);
      if (!p->verified_package)
        throw updater::UpdateError("the update has not been downloaded and verified");
      // The package is copied out under the lock, so install_package runs without holding it even
      // if a download replaces the package meanwhile.
      bytes = *p->verified_package;
    }
    updater::install_package(state->options, bytes);
  };

  dispatcher.add("plugin:updater|download", async([state, download](const nlohmann::json& args) {
                   download(state->find(args));
                   return nlohmann::json();
                 }));
  dispatcher.add("plugin:updater|install", async([state, install](const nlohmann::json& args) {
                   install(state->find(args));
                   return nlohmann::json();
                 }));
  dispatcher.add("plugin:updater|download_and_install",
                 async([state, download, install](const nlohmann::json& args) {
                   // A failed download throws before install is reached, so this command never
                   // installs a package stored by an earlier download.
                   auto p = state->find(args);
                   download(p);
                   install(p);
                   return nlohmann::json();
                 }));
}

}  // namespace app::services
