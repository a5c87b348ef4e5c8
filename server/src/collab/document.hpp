// Include as "collab/document.hpp"; link the CMake target brisklane_collab.
// A Yjs document held in memory: updates are integrated with the Yjs conflict rules
// (concurrent inserts ordered by origin, right origin and client id), updates that arrive
// before what they build on wait as pending structs and deletes until it arrives, and the
// whole state can be written back as one update. Its bytes, and the document's state
// vector, are those yjs writes for the same document, so a snapshot made here is one a
// peer would make.
//
//   Document doc;
//   apply_update(doc, update);                 // throws DecodeError, doc left unchanged
//   Bytes snapshot = encode_state_as_update(doc);
//   nlohmann::json blocks = blocks_json(doc, "document-store");
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "collab/structs.hpp"
#include "collab/updates.hpp"

namespace brisklane::collab {

struct DocumentState;  // the model, see doc_model.hpp

class Document {
 public:
  Document();
  ~Document();
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;

  DocumentState& state() { return *state_; }
  const DocumentState& state() const { return *state_; }

 private:
  std::unique_ptr<DocumentState> state_;
};

// Integrates `update` (format version 1). Malformed input throws DecodeError before the
// document is touched.
void apply_update(Document& doc, std::string_view update);

// Everything the document holds (pending parts included) that a peer at `state_vector`
// lacks, as one update.
// An empty `state_vector` stands for the empty document's.
Bytes encode_state_as_update(const Document& doc, std::string_view state_vector = {});
Bytes encode_state_vector(const Document& doc);

// Declares the kind of a root type, as a peer does by asking for it (getText, getMap, ...).
// Text roots declared so get the peer's formatting clean-up on later remote changes.
void declare_root(Document& doc, std::string_view name, TypeRef kind);

// The content of root type `name` read as `kind`, as plain JSON: text as its string, maps
// as objects, arrays as arrays. XML roots come out as trees: elements as
// {"name","attributes","children"}, text as its delta [{"insert","attributes"}]. Binary
// values are {"$bytes": base64}, sub-documents {"$doc": guid}. A missing root is null.
nlohmann::ordered_json root_json(const Document& doc, std::string_view name, TypeRef kind);

}  // namespace brisklane::collab
