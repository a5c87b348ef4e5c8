/*
 * A fixed thread pool with a bounded FIFO queue: submit appends under the mutex and wakes one
 * thread, each thread pops and runs jobs, and destruction lets threads finish every queued job
 * before they exit.
 */
#include "app/worker_pool.hpp"

#include <exception>
#include <string>

#include "config/log.hpp"

namespace brisklane::app {

WorkerPool::WorkerPool(std::size_t threads, std::size_t max_queued) : max_queued_(max_queued) {
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

bool WorkerPool::submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= max_queued_) return false;
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void WorkerPool::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Reached empty only when stopping, so jobs queued before destruction still run, seeing
      // stopping as true.
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      job(stopping_);
    } catch (const std::exception& e) {
      log::error(std::string("background job failed: ") + e.what());
    }
  }
}

}  // namespace brisklane::app
