/*
 * Builds the application context and runs that build on a dedicated thread with an 8 MiB stack.
 * build_context rejects a version that is not semantic and a service address that is not http or
 * https, then copies the configuration, expands the capabilities and keeps a pointer to the asset
 * table, which has to outlive the context. build_on_startup_thread runs a job on the new thread,
 * joins it, and reports an exception from the build as a Panicked outcome.
 */
#include "context.hpp"

#include <pthread.h>

#include <stdexcept>

#include "url.hpp"

namespace app {

Context build_context(const AppConfig& config, const assets::AssetTable& assets) {
  auto version = parse_version(config.version);
  if (!version)
    throw std::invalid_argument("the version \"" + config.version + "\" is not a semantic version");
  auto service = parse_url(config.service_url);
  if (!service || (service->scheme != "http" && service->scheme != "https"))
    throw std::invalid_argument("the service address \"" + config.service_url +
                                "\" is not an http or https address");
  Context c;
  c.config = config;
  c.capabilities = build_capabilities(config.capabilities);
  c.assets = &assets;
  c.package = {config.product_name, *version};
  return c;
}

namespace {

struct ThreadJob {
  const std::function<Context()>* build;
  ContextOutcome outcome;
};

// Exceptions are caught here because one escaping a thread's start routine ends the whole process.
void* run_job(void* arg) {
  auto* job = static_cast<ThreadJob*>(arg);
  try {
    job->outcome.context = std::make_unique<Context>((*job->build)());
  } catch (const std::exception& e) {
    job->outcome.status = ContextOutcome::Status::Panicked;
    job->outcome.error = e.what();
  } catch (...) {
    job->outcome.status = ContextOutcome::Status::Panicked;
    job->outcome.error = "unknown error";
  }
  return nullptr;
}

}  // namespace

ContextOutcome build_on_startup_thread(const std::function<Context()>& build) {
  ThreadJob job{&build, {}};
  pthread_attr_t attr;
  pthread_t thread;
  // The && chain stops at the first failing call, so thread is set only when pthread_create
  // succeeded.
  bool started = pthread_attr_init(&attr) == 0 &&
                 pthread_attr_setstacksize(&attr, kContextStackSize) == 0 &&
                 pthread_create(&thread, &attr, run_job, &job) == 0;
  pthread_attr_destroy(&attr);
  // Short-circuiting means join is attempted only on a started thread; a failed join is reported
  // as a thread failure too.
  if (!started || pthread_join(thread, nullptr) != 0) {
    ContextOutcome failed;
    failed.status = ContextOutcome::Status::ThreadFailed;
    failed.error = "unable to create thread with 8MiB stack";
    return failed;
  }
  // job lives in this frame, and the outcome is read only after the join has waited for the thread
  // to finish writing it.
  return std::move(job.outcome);
}

}  // namespace app
