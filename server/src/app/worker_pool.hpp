#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brisklane::app {

// A few threads for slow outside calls, so that the request thread never waits on them.
// Destruction sets `stopping` (jobs should give up early when they see it) and joins.
class WorkerPool {
 public:
  using Job = std::function<void(const std::atomic<bool>& stopping)>;

  WorkerPool(std::size_t threads, std::size_t max_queued);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False when the queue is full or the pool is stopping; the job is then not run.
  bool submit(Job job);

 private:
  void run();

  std::size_t max_queued_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<std::thread> threads_;
};

}  // namespace brisklane::app
