// Include as "collab/updates.hpp"; link the CMake target brisklane_collab.
// Operations on Yjs updates (format version 1) that need no document: merging a log of
// updates into one, the part of an update a peer lacks, and the state vector an update
// covers. Their bytes are those the yjs library produces for the same input
// (mergeUpdates, diffUpdate, encodeStateVectorFromUpdate), so peers and stored logs agree.
// Every function throws DecodeError on malformed input and leaves nothing half-done.
//
//   Bytes snapshot = merge_updates(log);                 // fold a room's log
//   Bytes answer = diff_update(snapshot, client_state);  // sync step 2 for a client
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "collab/lib0.hpp"

namespace brisklane::collab {

using Bytes = std::string;  // binary, as received from the socket

// One update holding everything in `updates`. Structs are taken by client (highest
// first) and clock, overlaps cut, clock gaps filled with skips, delete sets united. One
// update comes back unchanged (after checking it); none gives the empty update.
Bytes merge_updates(std::span<const std::string_view> updates);

// The part of `update` that a peer at `state_vector` lacks; the delete set is kept whole.
Bytes diff_update(std::string_view update, std::string_view state_vector);

// The state vector `update` brings a document to when applied on its own: for each client,
// the end of its structs that run unbroken from clock 0.
Bytes state_vector_from_update(std::string_view update);

// The state vector of an empty document.
Bytes empty_state_vector();

// Throws DecodeError unless `update` is a complete, well-formed update.
void validate_update(std::string_view update);

}  // namespace brisklane::collab
