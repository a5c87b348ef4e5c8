/*
 * Decodes and encodes awareness updates as lib0 varints: a count, then client, clock and a JSON
 * state string for each entry. Each decoded state must be JSON. AwarenessTable keeps the latest
 * clock, state and owning connection for each client. apply accepts newer entries and records
 * their owner. withdraw turns an owner's present states into "null" under the next clock so peers
 * accept the removal. present lists what new peers need.
 */
#include "rooms/awareness.hpp"

#include <nlohmann/json.hpp>

#include "collab/lib0.hpp"
#include "input/json_text.hpp"

namespace brisklane::rooms {

namespace {

// The withdrawn marker, compared as exact text: a state spelled differently, such as " null",
// counts as present.
constexpr std::string_view kNull = "null";

bool present_state(const std::string& state) {
  return state != kNull;
}

}  // namespace

std::vector<AwarenessEntry> decode_awareness_update(std::string_view bytes) {
  collab::Reader in(bytes);
  std::uint64_t count = in.read_var_uint();
  // Each entry takes at least three bytes, so the count cannot ask for more than that.
  if (count > in.remaining() / 3) throw collab::DecodeError("awareness count exceeds the message");
  std::vector<AwarenessEntry> entries;
  // Bounded by the check above, so a forged count cannot reserve more than the message could hold.
  entries.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    AwarenessEntry entry;
    entry.client = in.read_var_uint();
    entry.clock = in.read_var_uint();
    entry.state = std::string(in.read_var_string());
    // Depth is checked before parsing, so deeply nested text is refused before
    // nlohmann::json::accept runs.
    if (input::json_nesting(entry.state, input::kMaxJsonDepth) > input::kMaxJsonDepth ||
        !nlohmann::json::accept(entry.state))
      throw collab::DecodeError("awareness state is not JSON");
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string encode_awareness_update(const std::vector<AwarenessEntry>& entries) {
  collab::Writer out;
  out.write_var_uint(entries.size());
  for (const auto& entry : entries) {
    out.write_var_uint(entry.client);
    out.write_var_uint(entry.clock);
    out.write_var_string(entry.state);
  }
  return out.take();
}

std::vector<AwarenessEntry> AwarenessTable::apply(Owner owner,
                                                  const std::vector<AwarenessEntry>& entries) {
  std::vector<AwarenessEntry> applied;
  for (const auto& entry : entries) {
    auto it = clients_.find(entry.client);
    // An unknown client counts as clock 0. A first entry with clock 0 then fails the test below (0
    // >= 0, and there is no present state to withdraw) and is dropped.
    const std::uint64_t known_clock = it == clients_.end() ? 0 : it->second.clock;
    const bool withdraws_present = it != clients_.end() && entry.clock == known_clock &&
                                   !present_state(entry.state) && present_state(it->second.state);
    // Example: with clock 5 and a present state known, an entry with clock 5 and "null" is
    // applied, the same clock with a state is skipped, and clock 6 is applied.
    if (known_clock >= entry.clock && !withdraws_present) continue;
    clients_[entry.client] = Known{entry.clock, entry.state, owner};
    applied.push_back(entry);
  }
  return applied;
}

std::vector<AwarenessEntry> AwarenessTable::withdraw(Owner owner) {
  std::vector<AwarenessEntry> withdrawn;
  for (auto& [client, known] : clients_) {
    if (known.owner != owner) continue;
    // Ownership is dropped even for states already null, so a later withdraw of the same owner
    // skips them.
    known.owner = nullptr;
    if (!present_state(known.state)) continue;
    // One past the known clock, so peers accept it under the higher-clock rule.
    known.clock += 1;
    known.state = std::string(kNull);
    withdrawn.push_back({client, known.clock, known.state});
  }
  return withdrawn;
}

std::vector<AwarenessEntry> AwarenessTable::present() const {
  std::vector<AwarenessEntry> out;
  for (const auto& [client, known] : clients_)
    if (present_state(known.state)) out.push_back({client, known.clock, known.state});
  return out;
}

}  // namespace brisklane::rooms
