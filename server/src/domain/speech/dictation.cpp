/*
 * Runs live dictation sessions. Request-thread calls start a session, add Base64 chunks and end
 * it; decoding runs elsewhere through offload_. Interim and final pieces return to the request
 * side through post_back_ and go out via publish_. Each Session splits request-thread-only fields
 * from those guarded by its mutex. The running flag keeps at most one decoding job per session.
 * Recognisers are reused through a small spare pool.
 */
#include "domain/speech/dictation.hpp"

#include <chrono>
#include <exception>
#include <utility>

#include "config/log.hpp"
#include "domain/speech/audio_chunk.hpp"

namespace brisklane::domain::speech {

using ::brisklane::speech::kSampleRate;
using ::brisklane::speech::Recogniser;

namespace {

// give_back keeps at most this many idle recognisers; any more are destroyed.
constexpr std::size_t kSpareRecognisers = 2;
// How long end() waits for a decoding it was not prepared for (a request over the WebSocket).
constexpr std::chrono::seconds kEndWait{20};

const char* const kUnavailable = "Dictation is not available on this server.";
const char* const kNoSession = "This dictation session does not exist or has ended";

[[noreturn]] void refuse(DictationRefusal::Kind kind, std::string message) {
  throw DictationRefusal{kind, std::move(message)};
}

}  // namespace

// Fields above mutex are touched only by the request thread; the rest are shared with the decoding
// job and read or written under mutex.
struct Dictation::Session {
  std::string owner;
  std::string id;
  std::int64_t started = 0;     // request thread only
  std::int64_t last_audio = 0;  // request thread only
  std::int64_t samples = 0;     // received so far; request thread only
  bool ending = false;          // request thread only: no more audio is taken

  std::mutex mutex;
  std::condition_variable settled;
  std::vector<std::int16_t> pending;  // received, not decoded yet
  bool running = false;               // a decoding job is queued or running
  bool end_requested = false;
  bool finished = false;
  bool failed = false;
  bool dropped = false;
  std::string final_text;
  std::vector<std::function<void()>> on_finished;

  // The decoding job's own; only one job runs per session at a time.
  std::unique_ptr<Recogniser> recogniser;
  std::string last_interim;
};

Dictation::Dictation(std::optional<::brisklane::speech::RecogniserFactory> factory,
                     DictationSettings settings, PublishPiece publish)
    : factory_(std::move(factory)), settings_(settings), publish_(std::move(publish)) {
  // Installs the inline defaults until real executors are set, so a bare Dictation decodes on the
  // calling thread.
  set_executors({}, {});
}

Dictation::~Dictation() = default;

void Dictation::set_executors(Offload offload, PostBack post_back) {
  // The default offload runs the job at once and always reports it as accepted.
  offload_ = offload ? std::move(offload) : Offload([](std::function<void()> job) {
    job();
    return true;
  });
  post_back_ = post_back ? std::move(post_back) : PostBack([](std::function<void()> fn) { fn(); });
}

std::shared_ptr<Dictation::Session> Dictation::owned(const std::string& owner,
                                                     const std::string& id) const {
  auto it = sessions_.find(id);
  // Another user's session answers exactly as one that does not exist.
  if (it == sessions_.end() || it->second->owner != owner)
    refuse(DictationRefusal::Kind::NoSession, kNoSession);
  return it->second;
}

// Starting an id the same owner already has open does nothing. A foreign or ending session with
// that id is refused.
void Dictation::start(const std::string& owner, const std::string& id, std::int64_t now) {
  if (!available()) refuse(DictationRefusal::Kind::Unavailable, kUnavailable);
  if (auto it = sessions_.find(id); it != sessions_.end()) {
    if (it->second->owner != owner || it->second->ending)
      refuse(DictationRefusal::Kind::BadInput, "Choose another dictation session id");
    return;
  }
  // Stale sessions are reaped first so they do not count against the limits below.
  reap(now);
  // A user who left recordings open (a closed tab) makes way with their oldest.
  std::vector<std::shared_ptr<Session>> theirs;
  for (const auto& [_, s] : sessions_)
    if (s->owner == owner) theirs.push_back(s);
  // The session with the oldest last_audio is dropped to make room for the new one.
  if (theirs.size() >= settings_.max_sessions_per_user) {
    auto oldest = theirs.front();
    for (const auto& s : theirs)
      if (s->last_audio < oldest->last_audio) oldest = s;
    drop(oldest->id);
  }
  // Checked after making room, so one user at their own cap is not refused for that reason alone.
  if (sessions_.size() >= settings_.max_sessions)
    refuse(DictationRefusal::Kind::Busy, "Dictation is busy on this server; try again in a minute");
  auto s = std::make_shared<Session>();
  s->owner = owner;
  s->id = id;
  s->started = now;
  s->last_audio = now;
  sessions_.emplace(id, std::move(s));
}

void Dictation::add_chunk(const std::string& owner, const std::string& id, std::string_view base64,
                          std::int64_t now) {
  if (!available()) refuse(DictationRefusal::Kind::Unavailable, kUnavailable);
  auto s = owned(owner, id);
  if (s->ending) refuse(DictationRefusal::Kind::NoSession, kNoSession);
  ChunkSamples decoded = decode_audio_chunk(base64, settings_.max_chunk_bytes);
  if (auto* why = std::get_if<std::string>(&decoded))
    refuse(DictationRefusal::Kind::BadInput, *why);
  auto& samples = std::get<std::vector<std::int16_t>>(decoded);
  // The limit is in samples, and a chunk that would cross it is refused whole, not cut.
  const auto limit = settings_.max_seconds * static_cast<std::int64_t>(kSampleRate);
  if (s->samples + static_cast<std::int64_t>(samples.size()) > limit)
    refuse(
        DictationRefusal::Kind::BadInput,
        "A dictation may last at most " + std::to_string(settings_.max_seconds / 60) + " minutes");
  // Even an empty chunk refreshes last_audio, which keeps the session from being reaped as idle.
  s->last_audio = now;
  if (samples.empty()) return;
  {
    std::lock_guard lock(s->mutex);
    if (s->failed) refuse(DictationRefusal::Kind::Failed, "Transcription failed");
    // Caps audio waiting for the worker; a refused chunk is neither stored nor counted.
    if (s->pending.size() + samples.size() > settings_.max_backlog_samples)
      refuse(DictationRefusal::Kind::Busy,
             "Dictation cannot keep up on this server; this chunk was not transcribed");
    s->pending.insert(s->pending.end(), samples.begin(), samples.end());
  }
  s->samples += static_cast<std::int64_t>(samples.size());
  schedule(s);
}

// Non-blocking end: ready runs when decoding settles, or at once if the session is unknown or
// already settled. A drop also runs it, through post_back_.
void Dictation::prepare_end(const std::string& owner, const std::string& id,
                            std::function<void()> ready) {
  auto it = sessions_.find(id);
  if (it == sessions_.end() || it->second->owner != owner) return ready();
  auto s = it->second;
  s->ending = true;
  bool settled = false;
  {
    std::lock_guard lock(s->mutex);
    settled = s->finished || s->failed;
    if (!settled) {
      s->end_requested = true;
      s->on_finished.push_back(ready);
    }
  }
  if (settled) return ready();
  schedule(s);
}

// Blocking end: waits up to kEndWait for the final text. A timeout or failure drops the session
// and refuses. Success removes the session and returns its recogniser to the pool.
std::string Dictation::end(const std::string& owner, const std::string& id) {
  auto s = owned(owner, id);
  s->ending = true;
  bool settled = false;
  {
    std::lock_guard lock(s->mutex);
    s->end_requested = true;
    settled = s->finished || s->failed;
  }
  if (!settled) schedule(s);
  std::unique_lock lock(s->mutex);
  // The wait releases the mutex, so the decoding job can take it to settle the session.
  bool done = s->settled.wait_for(lock, kEndWait, [&] { return s->finished || s->failed; });
  if (!done || s->failed) {
    lock.unlock();
    drop(id);
    refuse(DictationRefusal::Kind::Failed, "Transcription failed");
  }
  std::string text = std::move(s->final_text);
  // The recogniser is taken under the lock; the job has stopped by now because finished is set.
  auto recogniser = std::move(s->recogniser);
  lock.unlock();
  sessions_.erase(id);
  if (recogniser) give_back(std::move(recogniser));
  return text;
}

std::size_t Dictation::reap(std::int64_t now) {
  std::vector<std::string> stale;
  // A session is stale when idle longer than idle_seconds or older than max_seconds plus
  // idle_seconds.
  const auto longest = settings_.max_seconds + settings_.idle_seconds;
  for (const auto& [id, s] : sessions_)
    if (now - s->last_audio > settings_.idle_seconds || now - s->started > longest)
      stale.push_back(id);
  for (const auto& id : stale) drop(id);
  return stale.size();
}

// Marks the session dropped so a running job stops at its next round, then posts any waiting end
// callbacks. The recogniser is not pooled and is freed with the last Session reference.
void Dictation::drop(const std::string& id) {
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  std::vector<std::function<void()>> waiting;
  {
    std::lock_guard lock(it->second->mutex);
    it->second->dropped = true;
    it->second->pending.clear();
    waiting.swap(it->second->on_finished);
  }
  sessions_.erase(it);
  for (auto& fn : waiting) post_back_(std::move(fn));
}

void Dictation::schedule(const std::shared_ptr<Session>& s) {
  {
    std::lock_guard lock(s->mutex);
    // When a job is already running, it picks up newly pending audio on its next loop, so no
    // second job is queued.
    if (s->running) return;
    s->running = true;
  }
  if (offload_([this, s] { decode(s); })) return;
  // No worker could take it: the session cannot be transcribed.
  std::vector<std::function<void()>> waiting;
  {
    std::lock_guard lock(s->mutex);
    s->running = false;
    s->failed = true;
    // Finished mirrors whether an end was asked, but failed is set either way, so end() refuses.
    s->finished = s->end_requested;
    waiting.swap(s->on_finished);
  }
  s->settled.notify_all();
  for (auto& fn : waiting) post_back_(std::move(fn));
}

// On a worker: decodes what has arrived, in order, until nothing is left; the last round after
// the end was asked for closes the utterance.
void Dictation::decode(const std::shared_ptr<Session>& s) {
  for (;;) {
    std::vector<std::int16_t> audio;
    bool ending = false;
    {
      std::lock_guard lock(s->mutex);
      // A dropped, failed or finished session stops the job and wakes any waiter.
      if (s->dropped || s->failed || s->finished) {
        s->running = false;
        s->settled.notify_all();
        return;
      }
      audio.swap(s->pending);
      ending = s->end_requested;
      // With nothing queued and no end asked, the job stops; a later chunk schedules a new one.
      if (audio.empty() && !ending) {
        s->running = false;
        return;
      }
    }
    std::vector<std::pair<std::string, bool>> pieces;
    std::string final_text;
    bool failed = false;
    try {
      // A session that never had audio ends empty without loading a model.
      if (!s->recogniser && !audio.empty()) s->recogniser = take_recogniser();
      if (!audio.empty()) {
        for (auto& text : s->recogniser->feed(audio.data(), audio.size())) {
          pieces.emplace_back(std::move(text), true);
          // Cleared after a final piece so the next interim is published even if its text repeats.
          s->last_interim.clear();
        }
        std::string interim = s->recogniser->interim();
        // An interim is sent only when it differs from the last one sent.
        if (!interim.empty() && interim != s->last_interim) pieces.emplace_back(interim, false);
        s->last_interim = std::move(interim);
      }
      if (ending && s->recogniser) final_text = s->recogniser->finish();
    } catch (const std::exception& e) {
      log::warn(std::string("dictation could not be transcribed: ") + e.what());
      failed = true;
    }
    if (!pieces.empty())
      post_back_([this, owner = s->owner, id = s->id, pieces = std::move(pieces)] {
        for (const auto& [text, is_final] : pieces) publish_(owner, id, text, is_final);
      });
    // Keeps decoding what arrived meanwhile until an end or a failure settles the session.
    if (!ending && !failed) continue;
    std::vector<std::function<void()>> waiting;
    {
      std::lock_guard lock(s->mutex);
      s->running = false;
      s->failed = s->failed || failed;
      s->finished = ending;
      s->final_text = std::move(final_text);
      waiting.swap(s->on_finished);
    }
    s->settled.notify_all();
    for (auto& fn : waiting) post_back_(std::move(fn));
    return;
  }
}

// Reuses the most recently returned spare if there is one; otherwise builds a new recogniser from
// the factory.
std::unique_ptr<Recogniser> Dictation::take_recogniser() {
  {
    std::lock_guard lock(spare_mutex_);
    if (!spare_.empty()) {
      auto r = std::move(spare_.back());
      spare_.pop_back();
      return r;
    }
  }
  return (*factory_)();
}

void Dictation::give_back(std::unique_ptr<Recogniser> r) {
  std::lock_guard lock(spare_mutex_);
  if (spare_.size() < kSpareRecognisers) spare_.push_back(std::move(r));
}

}  // namespace brisklane::domain::speech
