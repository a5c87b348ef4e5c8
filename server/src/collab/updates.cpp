#include "collab/updates.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <queue>
#include <vector>

#include "collab/structs.hpp"

namespace brisklane::collab {
namespace {

// One update being read during a merge, with its place in the merge order.
struct MergeInput {
  std::unique_ptr<Reader> reader;
  std::unique_ptr<StructReader> structs;
  // Among inputs at the same client and clock, the one most recently put back goes first,
  // then the others in input order: the order a stable sort of the inputs on every step
  // gives, without sorting on every step.
  std::int64_t rank = 0;
};

struct MergeOrder {
  const std::vector<MergeInput>* inputs;
  // True when a comes after b (std::priority_queue keeps the greatest on top).
  bool operator()(std::size_t a, std::size_t b) const {
    const MergeInput& x = (*inputs)[a];
    const MergeInput& y = (*inputs)[b];
    const Struct* sx = x.structs->current();
    const Struct* sy = y.structs->current();
    if (sx->id.client != sy->id.client) return sx->id.client < sy->id.client;
    if (sx->id.clock != sy->id.clock) return sx->id.clock > sy->id.clock;
    return x.rank > y.rank;
  }
};

std::uint64_t end_clock(const Struct& s) {
  return s.id.clock + s.length;
}

}  // namespace

void validate_update(std::string_view update) {
  Reader reader(update);
  StructReader structs(reader, false);
  while (structs.current() != nullptr) structs.next();
  read_delete_set(reader);
}

Bytes merge_updates(std::span<const std::string_view> updates) {
  if (updates.size() == 1) {
    validate_update(updates[0]);
    return Bytes(updates[0]);
  }
  std::vector<MergeInput> inputs(updates.size());
  for (std::size_t i = 0; i < updates.size(); ++i) {
    inputs[i].reader = std::make_unique<Reader>(updates[i]);
    inputs[i].structs = std::make_unique<StructReader>(*inputs[i].reader, true);
    inputs[i].rank = static_cast<std::int64_t>(i);
  }
  std::int64_t next_rank = -1;
  std::priority_queue<std::size_t, std::vector<std::size_t>, MergeOrder> queue(MergeOrder{&inputs});
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (inputs[i].structs->current() != nullptr) queue.push(i);

  StructWriter writer;
  std::optional<Struct> pending;  // the struct being assembled, written once complete

  while (!queue.empty()) {
    const std::size_t top = queue.top();
    queue.pop();
    StructReader& source = *inputs[top].structs;
    const std::uint64_t first_client = source.current()->id.client;

    if (pending) {
      Struct* curr = source.current();
      bool iterated = false;
      // Skip what has already been written; higher clients are written first.
      while (curr != nullptr && end_clock(*curr) <= end_clock(*pending) &&
             curr->id.client >= pending->id.client) {
        source.next();
        curr = source.current();
        iterated = true;
      }
      if (curr == nullptr || curr->id.client != first_client ||
          (iterated && curr->id.clock > end_clock(*pending))) {
        if (curr != nullptr) {
          inputs[top].rank = next_rank--;
          queue.push(top);
        }
        continue;
      }
      if (first_client != pending->id.client) {
        writer.write(*pending, 0);
        pending = std::move(*curr);
        source.next();
      } else if (end_clock(*pending) < curr->id.clock) {
        if (pending->kind == Struct::Kind::Skip) {
          pending->length = end_clock(*curr) - pending->id.clock;
        } else {
          writer.write(*pending, 0);
          Struct skip;
          skip.kind = Struct::Kind::Skip;
          skip.id = {first_client, end_clock(*pending)};
          skip.length = curr->id.clock - end_clock(*pending);
          pending = std::move(skip);
        }
      } else {
        const std::uint64_t diff = end_clock(*pending) - curr->id.clock;
        std::optional<Struct> sliced;
        if (diff > 0) {
          if (pending->kind == Struct::Kind::Skip) {
            pending->length -= diff;
          } else {
            sliced = slice_struct(*curr, diff);
          }
        }
        const Struct& right = sliced ? *sliced : *curr;
        // Only gc and skip ranges join here; items never do (they lack a right neighbour).
        const bool joined = pending->kind != Struct::Kind::Item && pending->kind == right.kind;
        if (joined) {
          pending->length += right.length;
        } else {
          writer.write(*pending, 0);
          pending = sliced ? std::move(*sliced) : std::move(*curr);
          source.next();
        }
      }
    } else {
      pending = std::move(*source.current());
      source.next();
    }
    for (Struct* next = source.current();
         next != nullptr && next->id.client == first_client &&
         next->id.clock == end_clock(*pending) && next->kind != Struct::Kind::Skip;
         next = source.current()) {
      writer.write(*pending, 0);
      pending = std::move(*next);
      source.next();
    }
    if (source.current() != nullptr) {
      inputs[top].rank = next_rank--;
      queue.push(top);
    }
  }
  if (pending) writer.write(*pending, 0);

  Writer out;
  writer.finish(out);
  std::vector<DeleteSet> delete_sets;
  delete_sets.reserve(inputs.size());
  for (MergeInput& input : inputs) delete_sets.push_back(read_delete_set(*input.reader));
  write_delete_set(out, merge_delete_sets(delete_sets));
  return out.take();
}

Bytes diff_update(std::string_view update, std::string_view state_vector) {
  const StateVector state = decode_state_vector(state_vector);
  Reader reader(update);
  StructReader structs(reader, false);
  StructWriter writer;
  while (Struct* curr = structs.current()) {
    const std::uint64_t client = curr->id.client;
    const auto known = state.find(client);
    const std::uint64_t sv_clock = known == state.end() ? 0 : known->second;
    if (curr->kind == Struct::Kind::Skip) {
      structs.next();
      continue;
    }
    if (end_clock(*curr) > sv_clock) {
      writer.write(*curr, sv_clock > curr->id.clock ? sv_clock - curr->id.clock : 0);
      structs.next();
      while (structs.current() != nullptr && structs.current()->id.client == client) {
        writer.write(*structs.current(), 0);
        structs.next();
      }
    } else {
      while (structs.current() != nullptr && structs.current()->id.client == client &&
             end_clock(*structs.current()) <= sv_clock)
        structs.next();
    }
  }
  Writer out;
  writer.finish(out);
  write_delete_set(out, read_delete_set(reader));
  return out.take();
}

Bytes state_vector_from_update(std::string_view update) {
  Reader reader(update);
  StructReader structs(reader, false);
  StateVector state;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> written;
  if (const Struct* first = structs.current()) {
    std::uint64_t client = first->id.client;
    bool stop_counting = first->id.clock != 0;
    std::uint64_t clock = stop_counting ? 0 : end_clock(*first);
    for (const Struct* curr = first; curr != nullptr; curr = structs.current()) {
      if (client != curr->id.client) {
        if (clock != 0) written.emplace_back(client, clock);
        client = curr->id.client;
        clock = 0;
        stop_counting = curr->id.clock != 0;
      }
      if (curr->kind == Struct::Kind::Skip) stop_counting = true;
      if (!stop_counting) clock = end_clock(*curr);
      structs.next();
    }
    if (clock != 0) written.emplace_back(client, clock);
  }
  // Keep reading so that a malformed tail is refused like everywhere else.
  read_delete_set(reader);
  // Clients come out in the order the update lists them, not sorted.
  Writer out;
  out.write_var_uint(written.size());
  for (const auto& [client, clock] : written) {
    out.write_var_uint(client);
    out.write_var_uint(clock);
  }
  return out.take();
}

Bytes empty_state_vector() {
  return Bytes(1, '\0');
}

}  // namespace brisklane::collab
