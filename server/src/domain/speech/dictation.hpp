// Include as "domain/speech/dictation.hpp"; part of the CMake target brisklane_domain_speech.
// Dictation sessions: each user's recordings in memory, their audio decoded off the request
// thread, their transcript pieces handed back to it to publish.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/recogniser.hpp"

namespace brisklane::domain::speech {

struct DictationSettings {
  std::size_t max_sessions = 4;           // at once on the service: each holds a recogniser
  std::size_t max_sessions_per_user = 2;  // a user's forgotten sessions make way for new ones
  std::int64_t max_seconds = 600;         // of audio in one session
  std::int64_t idle_seconds = 60;         // without audio before a session is dropped
  std::size_t max_chunk_bytes = 320000;   // ten seconds of audio
  std::size_t max_backlog_samples = 60 * ::brisklane::speech::kSampleRate;  // not yet decoded
};

// Why a call was refused; `message` is for the user.
struct DictationRefusal {
  enum class Kind { Unavailable, NoSession, BadInput, Busy, Failed } kind;
  std::string message;
};

// Runs a job away from the request thread; false when it could not be queued.
using Offload = std::function<bool(std::function<void()>)>;
// Runs a function on the request thread, after the current request.
using PostBack = std::function<void(std::function<void()>)>;
// Delivers one transcript piece to the owner of a session (on the request thread).
using PublishPiece = std::function<void(const std::string& owner, const std::string& session,
                                        const std::string& text, bool is_final)>;

class Dictation {
 public:
  // Without a factory (no model installed) every call is refused as unavailable. Jobs run
  // inline until set_executors() is called.
  Dictation(std::optional<::brisklane::speech::RecogniserFactory> factory,
            DictationSettings settings, PublishPiece publish);
  ~Dictation();
  Dictation(const Dictation&) = delete;
  Dictation& operator=(const Dictation&) = delete;

  void set_executors(Offload offload, PostBack post_back);

  // The calls below run on the request thread and throw DictationRefusal. `now` is in seconds.

  // Opens `id` for `owner`; opening one's own open session again changes nothing.
  void start(const std::string& owner, const std::string& id, std::int64_t now);
  // Queues a chunk's audio for decoding.
  void add_chunk(const std::string& owner, const std::string& id, std::string_view base64,
                 std::int64_t now);
  // Closes the session and returns the text of its last utterance, not yet published as a
  // final piece. Waits for the decoding still to do unless prepare_end() readied it.
  std::string end(const std::string& owner, const std::string& id);
  // Decodes what is left of `owner`'s session `id` and closes its last utterance off the
  // request thread, then calls `ready` on the request thread, so that end() answers at once.
  // Calls `ready` straight away when there is no such session of theirs.
  void prepare_end(const std::string& owner, const std::string& id, std::function<void()> ready);
  // Drops sessions idle for too long or past their length; returns how many.
  std::size_t reap(std::int64_t now);

  bool available() const { return factory_.has_value(); }
  std::size_t open_sessions() const { return sessions_.size(); }

 private:
  struct Session;
  std::shared_ptr<Session> owned(const std::string& owner, const std::string& id) const;
  void schedule(const std::shared_ptr<Session>& s);
  void decode(const std::shared_ptr<Session>& s);
  std::unique_ptr<::brisklane::speech::Recogniser> take_recogniser();
  void give_back(std::unique_ptr<::brisklane::speech::Recogniser> r);
  void drop(const std::string& id);

  std::optional<::brisklane::speech::RecogniserFactory> factory_;
  DictationSettings settings_;
  PublishPiece publish_;
  Offload offload_;
  PostBack post_back_;
  std::map<std::string, std::shared_ptr<Session>> sessions_;  // request thread only
  std::mutex spare_mutex_;
  // Loading a model takes a while: recognisers of ended sessions wait here for the next.
  std::vector<std::unique_ptr<::brisklane::speech::Recogniser>> spare_;
};

}  // namespace brisklane::domain::speech
