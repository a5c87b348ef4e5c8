/*
 * Implements the test doubles. A hex reader builds the fixed Yjs updates. An in-memory store
 * applies the same fold rule as the SQL store and can be made to fail. A manual runtime keeps
 * background jobs, posts and timers in queues until settle or advance runs them.
 */
#include "rooms/tests/fakes.hpp"

#include <thread>

#include "input/percent_encoding.hpp"

namespace brisklane::rooms::fakes {

// Each pair of hex digits becomes one byte; an odd trailing digit is ignored.
std::string from_hex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(input::hex_digit_value(hex[i]) * 16 +
                                    input::hex_digit_value(hex[i + 1])));
  return out;
}

std::vector<Message> FakePeer::received() const {
  std::vector<Message> out;
  for (const auto& m : sent) out.push_back(decode_message(m));
  return out;
}

// operator[] creates an empty entry for an unknown room, so a first load returns an empty snapshot
// and an empty log.
StoredRoom MemoryStore::load(const std::string& room) {
  if (failing) throw std::runtime_error("disk gone");
  return rooms[room];
}

// before_append runs ahead of the failure check, so a test can look at the world just before every
// append, even one that then fails. Sequence numbers are shared by all rooms and start at 1.
std::int64_t MemoryStore::append(const std::string& room, std::string_view update) {
  if (before_append) before_append();
  if (failing) throw std::runtime_error("disk gone");
  std::int64_t seq = next_seq++;
  rooms[room].log.push_back({seq, std::string(update)});
  return seq;
}

void MemoryStore::fold(const std::string& room, std::string_view state, std::int64_t through) {
  if (failing) throw std::runtime_error("disk gone");
  auto& r = rooms[room];
  // Same rule as the SQL store: a fold that is not newer than the stored one changes nothing.
  if (r.folded_through >= through) return;
  r.snapshot = std::string(state);
  r.folded_through = through;
  std::erase_if(r.log, [through](const LoggedUpdate& u) { return u.seq <= through; });
}

RoomsRuntime ManualRuntime::runtime() {
  RoomsRuntime r;
  // Background jobs are always accepted, so no job ever falls back to the rooms' thread.
  r.background = [this](std::function<void()> job) {
    background.push_back(std::move(job));
    return true;
  };
  r.post = [this](std::function<void()> fn) { posted.push_back(std::move(fn)); };
  r.post_after = [this](std::chrono::milliseconds delay, std::function<void()> fn) {
    timers.emplace_back(delay, std::move(fn));
  };
  return r;
}

// Background jobs go first, and a post runs only when no job is waiting. Either may queue more, so
// the loop continues until both queues are empty.
void ManualRuntime::settle() {
  while (!background.empty() || !posted.empty()) {
    if (!background.empty()) {
      auto job = std::move(background.front());
      background.pop_front();
      job();
    } else {
      auto fn = std::move(posted.front());
      posted.pop_front();
      fn();
    }
  }
}

void ManualRuntime::advance(std::chrono::milliseconds by) {
  settle();
  // The rooms compare with the steady clock, so time really passes.
  std::this_thread::sleep_for(by);
  // Due timers are moved out first, so timers set while they run wait for the next advance. For
  // example, timers at 2000 and 3000 ms advanced by 2000: the first fires and the second stays
  // with 1000 ms left.
  auto due = std::move(timers);
  timers.clear();
  for (auto& [delay, fn] : due) {
    if (delay <= by)
      fn();
    else
      timers.emplace_back(delay - by, std::move(fn));
  }
  settle();
}

}  // namespace brisklane::rooms::fakes
