#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace brisklane::testing {

// A chat-completions provider on loopback that streams server-sent events as the test directs:
// it sends each piece only when the test releases it, can stall until the service hangs up or
// break off mid-stream, and records every request it received. One request at a time.
class FakeChatProvider {
 public:
  FakeChatProvider();
  ~FakeChatProvider();

  std::string base_url() const;

  // What the next answer does after the released pieces.
  enum class Ending { Done, Stall, BreakOff };
  // Queues the next answer's pieces; each goes out once release() lets it.
  void script(std::vector<std::string> pieces, Ending ending);
  // Lets `count` more pieces go out.
  void release(int count = 1);

  // The JSON bodies and Authorization headers of the requests so far.
  std::vector<nlohmann::json> requests() const;
  std::vector<std::string> authorizations() const;
  // Waits until the service hung up on a stalled answer; false when it did not within `seconds`.
  bool wait_for_hang_up(int seconds);

 private:
  void serve();
  void answer(int fd);

  int listener_ = -1;
  unsigned short port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> pieces_;
  Ending ending_ = Ending::Done;
  int released_ = 0;
  bool hung_up_ = false;
  std::atomic<bool> stopping_{false};
  std::vector<nlohmann::json> requests_;
  std::vector<std::string> authorizations_;
  std::thread thread_;
};

}  // namespace brisklane::testing
