// Include as "collab/structs.hpp"; link the CMake target brisklane_collab.
// The records of the Yjs update format (version 1): identifiers, item contents, the three
// kinds of struct (item, garbage-collected range, skipped range) and delete sets, with
// their reading and writing. Plain data; the document model builds on them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "collab/js_value.hpp"
#include "collab/lib0.hpp"

namespace brisklane::collab {

struct Id {
  std::uint64_t client = 0;
  std::uint64_t clock = 0;
  friend bool operator==(const Id&, const Id&) = default;
};

// Content kinds by their number in the format.
enum class ContentKind : std::uint8_t {
  Deleted = 1,
  Json = 2,
  Binary = 3,
  String = 4,
  Embed = 5,
  Format = 6,
  Type = 7,
  Any = 8,
  Doc = 9,
};

// Shared types by their number in the format.
enum class TypeRef : std::uint8_t {
  Array = 0,
  Map = 1,
  Text = 2,
  XmlElement = 3,
  XmlFragment = 4,
  XmlHook = 5,
  XmlText = 6,
};

struct Content {
  ContentKind kind = ContentKind::Deleted;
  std::uint64_t deleted_length = 0;   // Deleted
  std::vector<JsValue> values;        // Json, Any
  std::string binary;                 // Binary
  std::u16string text;                // String (UTF-16, as peers count it)
  JsValue value;                      // Embed, Format value, Doc options
  std::u16string key;                 // Format key, XmlElement/XmlHook name, Doc guid
  TypeRef type_ref = TypeRef::Array;  // Type

  std::uint64_t length() const;
  // Whether the content counts toward a type's length (deleted and format markers do not).
  bool countable() const { return kind != ContentKind::Deleted && kind != ContentKind::Format; }
  // Cuts the content at `offset` (0 < offset < length()) and returns the right part. A
  // surrogate pair cut in two becomes U+FFFD on both sides, as peers do it.
  Content splice(std::uint64_t offset);
  // Appends `right` when the kind can be joined; false otherwise.
  bool merge_with(const Content& right);
  void write(Writer& writer, std::uint64_t offset) const;
};

Content read_content(Reader& reader, std::uint8_t info);

// Where an item sits when it has neither origin: a root type's name or a parent item.
using ParentRef = std::variant<std::monostate, std::u16string, Id>;

struct Struct {
  enum class Kind : std::uint8_t { Item, Gc, Skip };
  Kind kind = Kind::Item;
  Id id;
  std::uint64_t length = 0;
  // Item only:
  std::optional<Id> origin;
  std::optional<Id> right_origin;
  ParentRef parent;
  std::optional<std::u16string> parent_sub;
  Content content;

  Id last_id() const { return {id.client, id.clock + length - 1}; }
  // Writes the struct from `offset` on, as the update format expects.
  void write(Writer& writer, std::uint64_t offset) const;
};

// The right part of `s` from `diff` on (structural: no document involved).
Struct slice_struct(const Struct& s, std::uint64_t diff);

// Reads the structs of an update one at a time, in the order they are written.
class StructReader {
 public:
  // `skip_skips` drops Skip structs, as merging wants.
  StructReader(Reader& reader, bool skip_skips);
  // The current struct, or nullptr when every struct has been read.
  Struct* current() { return done_ ? nullptr : &current_; }
  void next();
  // Which client section of the update the current struct came from (counting from 1).
  std::uint64_t section() const { return section_; }

 private:
  void read_one();
  Reader& reader_;
  bool skip_skips_;
  bool done_ = false;
  std::uint64_t clients_left_ = 0;
  std::uint64_t structs_left_ = 0;
  std::uint64_t client_ = 0;
  std::uint64_t clock_ = 0;
  std::uint64_t section_ = 0;
  Struct current_;
};

// Writes structs client by client, counting them as they come (the counts precede them).
class StructWriter {
 public:
  void write(const Struct& s, std::uint64_t offset);
  // The structs section: client count, then each client's count and structs.
  void finish(Writer& out);

 private:
  void flush();
  struct Part {
    std::uint64_t written;
    std::string bytes;
  };
  std::vector<Part> parts_;
  Writer current_;
  std::uint64_t current_client_ = 0;
  std::uint64_t written_ = 0;
};

struct DeleteRange {
  std::uint64_t clock = 0;
  std::uint64_t length = 0;
  friend bool operator==(const DeleteRange&, const DeleteRange&) = default;
};

// Deleted ranges by client. Written with the highest client first.
using DeleteSet = std::map<std::uint64_t, std::vector<DeleteRange>>;

DeleteSet read_delete_set(Reader& reader);
void write_delete_set(Writer& writer, const DeleteSet& set);
// Sorts each client's ranges and joins those that touch or overlap.
void sort_and_merge(DeleteSet& set);
DeleteSet merge_delete_sets(const std::vector<DeleteSet>& sets);

using StateVector = std::map<std::uint64_t, std::uint64_t>;

StateVector decode_state_vector(std::string_view bytes);
std::string encode_state_vector(const StateVector& state);

}  // namespace brisklane::collab
