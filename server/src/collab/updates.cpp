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

using MergeQueue = std::priority_queue<std::size_t, std::vector<std::size_t>, MergeOrder>;

// Takes the input to read from next. yjs sorts its inputs on every step with a comparator
// that calls a gc range and an item starting at the same id each smaller than the other;
// what comes first then is what its sort (a binary insertion over the inputs in their
// previous order) makes of that. Such a tie is resolved the same way here, which is exact
// for two inputs (a snapshot and a batch, or pending structs and a new update) and close
// for more.
std::size_t take_next(MergeQueue& queue, std::vector<MergeInput>& inputs, std::int64_t& next_rank) {
  const std::size_t top = queue.top();
  queue.pop();
  const Struct* head = inputs[top].structs->current();
  std::vector<std::size_t> tied = {top};
  bool mixed = false;
  while (!queue.empty()) {
    const Struct* other = inputs[queue.top()].structs->current();
    if (other->id.client != head->id.client || other->id.clock != head->id.clock) break;
    mixed = mixed || other->kind != head->kind;
    tied.push_back(queue.top());
    queue.pop();
  }
  if (!mixed) {
    for (std::size_t i = 1; i < tied.size(); ++i) queue.push(tied[i]);
    return top;
  }
  // `tied` is in the inputs' previous order; insert each into the order built so far.
  std::vector<std::size_t> order;
  for (const std::size_t pivot : tied) {
    std::size_t left = 0;
    std::size_t right = order.size();
    while (left < right) {
      const std::size_t mid = left + (right - left) / 2;
      const bool pivot_first =
          inputs[pivot].structs->current()->kind != inputs[order[mid]].structs->current()->kind;
      if (pivot_first) {
        right = mid;
      } else {
        left = mid + 1;
      }
    }
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(left), pivot);
  }
  // The others keep the order just made, ahead of inputs that were not part of the tie.
  for (std::size_t i = order.size(); i-- > 1;) {
    inputs[order[i]].rank = next_rank--;
    queue.push(order[i]);
  }
  return order[0];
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
  MergeQueue queue(MergeOrder{&inputs});
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (inputs[i].structs->current() != nullptr) queue.push(i);

  StructWriter writer;
  std::optional<Struct> pending;  // the struct being assembled, written once complete

  while (!queue.empty()) {
    const std::size_t top = take_next(queue, inputs, next_rank);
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
