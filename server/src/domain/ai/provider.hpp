// Include as "domain/ai/provider.hpp"; part of the CMake target brisklane_domain_ai.
// The adapter for an OpenAI-compatible chat-completions API that streams its answer as
// server-sent events. Blocking: run it on a worker thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/options.hpp"

namespace brisklane::domain::ai {

struct ChatTurn {
  std::string role;  // "system", "user" or "assistant"
  std::string content;
};

struct StreamOutcome {
  enum class Kind { Complete, Cancelled, Failed };
  Kind kind = Kind::Failed;
  // Why it failed, fit for the log: a status or a transport error, never the conversation.
  std::string reason;
};

// Takes each piece of answer text as it arrives; false stops the transfer.
using TextSink = std::function<bool(std::string_view piece)>;

// Reads server-sent events fed in arbitrary pieces and hands over each event's data.
class EventReader {
 public:
  using DataSink = std::function<void(std::string_view data)>;
  explicit EventReader(DataSink sink) : sink_(std::move(sink)) {}
  void feed(std::string_view bytes);
  // The stream ended: an event not closed by a blank line still counts.
  void finish();

 private:
  void take_line(std::string_view line);
  DataSink sink_;
  std::string partial_line_;
  std::string data_;
  bool has_data_ = false;
};

// What one event of a chat-completions stream says.
struct ChunkMeaning {
  std::string text;   // the answer's next piece, if any
  bool done = false;  // "[DONE]" or a finish reason
  std::string error;  // the provider reported an error (its message)
  bool malformed = false;
};
ChunkMeaning read_chunk(std::string_view data);

// Asks the provider and streams its answer into `on_text`. `cancelled` turning true (the client
// left, or the service stops) ends the transfer within about a second even while the provider is
// silent.
StreamOutcome stream_chat(const config::AiProvider& provider, const std::vector<ChatTurn>& turns,
                          const std::function<bool()>& cancelled, const TextSink& on_text);

}  // namespace brisklane::domain::ai
