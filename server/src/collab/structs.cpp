/*
 * Reads and writes the version-1 update records on top of lib0's Reader and Writer. StructReader
 * walks the structs section one struct at a time and tracks each section's client and running
 * clock, so each struct's id is implied by the structs before it. StructWriter does the reverse,
 * buffering each client's run so that its count can be written first. Contents can be spliced and
 * merged, so structs can be cut at any unit and joined again. Struct::write with an offset writes
 * only the part from that unit on. Delete sets and state vectors are maps keyed by client, written
 * with the highest client first.
 */
#include "collab/structs.hpp"

#include <algorithm>
#include <utility>

namespace brisklane::collab {
namespace {

// In the info byte, 0x80 marks an origin, 0x40 a right origin and 0x20 a parent_sub. The low five
// bits give the content kind. On read, low bits of zero mean a GC range, and the whole byte 10
// means a skip.
constexpr std::uint8_t kBit6 = 0x20, kBit7 = 0x40, kBit8 = 0x80, kBits5 = 0x1f;
constexpr std::uint8_t kGcRef = 0, kSkipRef = 10;

// Keeps clock + length within 2^53 - 1, and is written so that the check itself cannot overflow.
// With clock 2^53 - 10, a length of 10 is refused because only 9 fits.
std::uint64_t checked_end(std::uint64_t clock, std::uint64_t length) {
  if (length > kMaxSafeInteger - clock) throw DecodeError("clock out of range");
  return clock + length;
}

Id read_id(Reader& reader) {
  Id id;
  id.client = reader.read_var_uint();
  id.clock = reader.read_var_uint();
  return id;
}

void write_id(Writer& writer, const Id& id) {
  writer.write_var_uint(id.client);
  writer.write_var_uint(id.clock);
}

std::u16string read_string16(Reader& reader) {
  return utf8_to_utf16(reader.read_var_string());
}

void write_string16(Writer& writer, std::u16string_view text) {
  writer.write_var_string(utf16_to_utf8(text));
}

JsValue read_json_string(Reader& reader) {
  return parse_json(read_string16(reader));
}

// Sub-document options as a peer re-derives them from the document it creates: only `gc`
// (when off), `autoLoad` (when on) and `meta` (when given) survive, in that order.
JsValue normalise_doc_options(const JsValue& given) {
  JsValue options;
  options.kind = JsValue::Kind::Object;
  // Input that is not an object yields an empty object, not undefined.
  if (given.kind != JsValue::Kind::Object) return options;
  const JsValue* gc = given.member(u"gc");
  // A gc member that is present, not undefined and falsy is kept as false. A truthy gc is dropped.
  if (gc != nullptr && gc->kind != JsValue::Kind::Undefined && !gc->truthy())
    options.set_member(u"gc", JsValue::from_bool(false));
  const JsValue* auto_load = given.member(u"autoLoad");
  if (auto_load != nullptr && auto_load->truthy())
    options.set_member(u"autoLoad", JsValue::from_bool(true));
  const JsValue* meta = given.member(u"meta");
  if (meta != nullptr && meta->kind != JsValue::Kind::Undefined &&
      meta->kind != JsValue::Kind::Null)
    options.set_member(u"meta", *meta);
  return options;
}

}  // namespace

// Counts units the way a peer does: UTF-16 code units for strings, elements for Json and Any, and
// the stored count for deleted ranges. Every single-value kind counts as 1.
std::uint64_t Content::length() const {
  switch (kind) {
    case ContentKind::Deleted:
      return deleted_length;
    case ContentKind::Json:
    case ContentKind::Any:
      return values.size();
    case ContentKind::String:
      return text.size();
    default:
      return 1;
  }
}

Content Content::splice(std::uint64_t offset) {
  Content right;
  right.kind = kind;
  switch (kind) {
    case ContentKind::Deleted:
      right.deleted_length = deleted_length - offset;
      deleted_length = offset;
      break;
    case ContentKind::Json:
    case ContentKind::Any:
      right.values.assign(values.begin() + static_cast<std::ptrdiff_t>(offset), values.end());
      values.resize(static_cast<std::size_t>(offset));
      break;
    case ContentKind::String: {
      right.text = text.substr(static_cast<std::size_t>(offset));
      text.resize(static_cast<std::size_t>(offset));
      // Example: for the text a, U+D83D, U+DE00 cut at 2, the left part becomes a, U+FFFD and the
      // right part U+FFFD. Both lengths stay at what the offset says, so clocks still line up.
      const char16_t last = text.empty() ? 0 : text.back();
      if (last >= 0xd800 && last <= 0xdbff) {
        text.back() = 0xfffd;
        right.text = u"\ufffd" + right.text.substr(right.text.empty() ? 0 : 1);
      }
      break;
    }
    default:
      // Single-unit contents are never cut: callers only cut at offsets inside a struct.
      break;
  }
  return right;
}

// Only the run-length kinds join. Binary, Embed, Format, Type and Doc refuse. Whether the two
// contents belong to adjacent structs is left to the caller.
bool Content::merge_with(const Content& right) {
  if (kind != right.kind) return false;
  switch (kind) {
    case ContentKind::Deleted:
      deleted_length += right.deleted_length;
      return true;
    case ContentKind::Json:
    case ContentKind::Any:
      values.insert(values.end(), right.values.begin(), right.values.end());
      return true;
    case ContentKind::String:
      text += right.text;
      return true;
    default:
      return false;
  }
}

// `offset` drops the first units of the run-length kinds. The single-unit kinds ignore it.
void Content::write(Writer& writer, std::uint64_t offset) const {
  switch (kind) {
    case ContentKind::Deleted:
      writer.write_var_uint(deleted_length - offset);
      return;
    case ContentKind::Json:
      // An undefined element stringifies to "undefined", which read_content turns back into
      // undefined instead of parsing it as JSON.
      writer.write_var_uint(values.size() - offset);
      for (std::size_t i = static_cast<std::size_t>(offset); i < values.size(); ++i)
        write_string16(writer, stringify_json(values[i]));
      return;
    case ContentKind::Binary:
      writer.write_var_bytes(binary);
      return;
    case ContentKind::String:
      write_string16(writer, std::u16string_view(text).substr(static_cast<std::size_t>(offset)));
      return;
    case ContentKind::Embed:
      write_string16(writer, stringify_json(value));
      return;
    case ContentKind::Format:
      write_string16(writer, key);
      write_string16(writer, stringify_json(value));
      return;
    case ContentKind::Type:
      writer.write_var_uint(static_cast<std::uint8_t>(type_ref));
      // Only element and hook types carry a name, and read_content reads it under the same
      // condition.
      if (type_ref == TypeRef::XmlElement || type_ref == TypeRef::XmlHook)
        write_string16(writer, key);
      return;
    case ContentKind::Any:
      writer.write_var_uint(values.size() - offset);
      for (std::size_t i = static_cast<std::size_t>(offset); i < values.size(); ++i)
        write_any(writer, values[i]);
      return;
    case ContentKind::Doc:
      write_string16(writer, key);
      write_any(writer, value);
      return;
  }
}

Content read_content(Reader& reader, std::uint8_t info) {
  Content content;
  const std::uint8_t ref = info & kBits5;
  switch (ref) {
    case 1:
      content.kind = ContentKind::Deleted;
      content.deleted_length = reader.read_var_uint();
      if (content.deleted_length == 0) throw DecodeError("empty deleted content");
      break;
    case 2: {
      content.kind = ContentKind::Json;
      const std::uint64_t count = reader.read_var_uint();
      // Each element takes at least one byte, so a count beyond the bytes left is refused before
      // reserve can allocate by it.
      if (count > reader.remaining()) throw DecodeError("length beyond the end of the update");
      content.values.reserve(static_cast<std::size_t>(count));
      for (std::uint64_t i = 0; i < count; ++i) {
        std::u16string text = read_string16(reader);
        content.values.push_back(text == u"undefined" ? JsValue::undefined() : parse_json(text));
      }
      break;
    }
    case 3:
      content.kind = ContentKind::Binary;
      content.binary = std::string(reader.read_var_bytes());
      break;
    case 4:
      content.kind = ContentKind::String;
      content.text = read_string16(reader);
      break;
    case 5:
      content.kind = ContentKind::Embed;
      content.value = read_json_string(reader);
      break;
    case 6:
      content.kind = ContentKind::Format;
      content.key = read_string16(reader);
      content.value = read_json_string(reader);
      break;
    case 7: {
      content.kind = ContentKind::Type;
      const std::uint64_t ref_number = reader.read_var_uint();
      // TypeRef is numbered 0 to 6, and anything higher is refused.
      if (ref_number > 6) throw DecodeError("unknown shared type " + std::to_string(ref_number));
      content.type_ref = static_cast<TypeRef>(ref_number);
      if (content.type_ref == TypeRef::XmlElement || content.type_ref == TypeRef::XmlHook)
        content.key = read_string16(reader);
      break;
    }
    case 8: {
      content.kind = ContentKind::Any;
      const std::uint64_t count = reader.read_var_uint();
      if (count > reader.remaining()) throw DecodeError("length beyond the end of the update");
      content.values.reserve(static_cast<std::size_t>(count));
      for (std::uint64_t i = 0; i < count; ++i) content.values.push_back(read_any(reader));
      break;
    }
    case 9:
      content.kind = ContentKind::Doc;
      content.key = read_string16(reader);
      // The guid comes first. The options are normalised as they are read, so what is stored and
      // written again is what a peer would re-derive.
      content.value = normalise_doc_options(read_any(reader));
      break;
    default:
      throw DecodeError("unknown content kind " + std::to_string(ref));
  }
  // Empty contents would make zero-length structs, which no peer writes.
  if (content.length() == 0) throw DecodeError("empty content");
  return content;
}

// Gc and Skip structs write only their ref byte and the remaining length.
void Struct::write(Writer& writer, std::uint64_t offset) const {
  if (kind == Kind::Gc) {
    writer.write_u8(kGcRef);
    writer.write_var_uint(length - offset);
    return;
  }
  if (kind == Kind::Skip) {
    writer.write_u8(kSkipRef);
    writer.write_var_uint(length - offset);
    return;
  }
  // Writing from inside an item makes the unit just before the offset its origin. Id clock 10 at
  // offset 3 gives origin clock 12, the same origin that slice_struct assigns.
  const std::optional<Id> written_origin =
      offset > 0 ? std::optional<Id>(Id{id.client, id.clock + offset - 1}) : origin;
  const std::uint8_t info = static_cast<std::uint8_t>(
      (static_cast<std::uint8_t>(content.kind) & kBits5) | (written_origin ? kBit8 : 0) |
      (right_origin ? kBit7 : 0) | (parent_sub ? kBit6 : 0));
  writer.write_u8(info);
  if (written_origin) write_id(writer, *written_origin);
  if (right_origin) write_id(writer, *right_origin);
  // Parent info is written only when neither origin is, which matches own_parent_info in read_one.
  if (!written_origin && !right_origin) {
    if (const auto* key = std::get_if<std::u16string>(&parent)) {
      // 1 tags a root type's name and 0 a parent item's id.
      writer.write_var_uint(1);
      write_string16(writer, *key);
    } else if (const auto* parent_id = std::get_if<Id>(&parent)) {
      writer.write_var_uint(0);
      write_id(writer, *parent_id);
    } else {
      throw DecodeError("item without a parent");
    }
    if (parent_sub) write_string16(writer, *parent_sub);
  }
  content.write(writer, offset);
}

// `left` is a throwaway copy, spliced only to obtain the right content. Example: clock 5, length 4
// and diff 1 give id clock 6, length 3 and origin clock 5. Gc and Skip structs carry only an id
// and a length.
Struct slice_struct(const Struct& s, std::uint64_t diff) {
  Struct right;
  right.kind = s.kind;
  right.id = {s.id.client, s.id.clock + diff};
  right.length = s.length - diff;
  if (s.kind != Struct::Kind::Item) return right;
  right.origin = Id{s.id.client, s.id.clock + diff - 1};
  right.right_origin = s.right_origin;
  right.parent = s.parent;
  right.parent_sub = s.parent_sub;
  Content left = s.content;
  right.content = left.splice(diff);
  // The length is taken from the spliced content, not from s.length - diff.
  right.length = right.content.length();
  return right;
}

// Reads the client count and primes the first struct, so current() is ready right after
// construction and a decode error on the first struct is thrown from the constructor.
StructReader::StructReader(Reader& reader, bool skip_skips)
    : reader_(reader), skip_skips_(skip_skips) {
  clients_left_ = reader_.read_var_uint();
  next();
}

void StructReader::next() {
  do {
    // When skipping, keeps reading until a struct that is not a Skip or the end.
    read_one();
  } while (!done_ && skip_skips_ && current_.kind == Struct::Kind::Skip);
}

void StructReader::read_one() {
  // Sections with zero structs are passed over. Each section header gives the struct count, then
  // the client, then the starting clock.
  while (structs_left_ == 0) {
    if (clients_left_ == 0) {
      done_ = true;
      return;
    }
    --clients_left_;
    structs_left_ = reader_.read_var_uint();
    // Every struct takes at least one byte.
    if (structs_left_ > reader_.remaining()) throw DecodeError("struct count beyond the update");
    client_ = reader_.read_var_uint();
    clock_ = reader_.read_var_uint();
    ++section_;
  }
  --structs_left_;
  Struct s;
  // Byte 10 is tested first because its low bits are nonzero and would otherwise read as an item.
  const std::uint8_t info = reader_.read_u8();
  s.id = {client_, clock_};
  if (info == kSkipRef) {
    s.kind = Struct::Kind::Skip;
    s.length = reader_.read_var_uint();
  } else if ((info & kBits5) != 0) {
    s.kind = Struct::Kind::Item;
    if (info & kBit8) s.origin = read_id(reader_);
    if (info & kBit7) s.right_origin = read_id(reader_);
    // Parent info is present only when neither origin bit is set, the same rule Struct::write
    // keeps.
    const bool own_parent_info = (info & (kBit7 | kBit8)) == 0;
    if (own_parent_info) {
      // 1 means a root type's name follows, and any other value means a parent id.
      if (reader_.read_var_uint() == 1) {
        s.parent = read_string16(reader_);
      } else {
        s.parent = read_id(reader_);
      }
      if (info & kBit6) s.parent_sub = read_string16(reader_);
    }
    s.content = read_content(reader_, info);
    s.length = s.content.length();
  } else {
    s.kind = Struct::Kind::Gc;
    s.length = reader_.read_var_uint();
  }
  // Advancing the clock past this struct gives the next struct in the section the following id. A
  // zero length is refused before that.
  if (s.length == 0) throw DecodeError("empty struct");
  clock_ = checked_end(clock_, s.length);
  current_ = std::move(s);
}

// Closes the current client's run into a part, storing its struct count beside its bytes.
void StructWriter::flush() {
  if (written_ > 0) {
    parts_.push_back({written_, current_.take()});
    current_ = Writer();
    written_ = 0;
  }
}

// A new part starts whenever the client changes, so a client that reappears after another gets a
// second part. The part's header is the client and the clock at `offset`, which is the id of the
// first unit written.
void StructWriter::write(const Struct& s, std::uint64_t offset) {
  if (written_ > 0 && current_client_ != s.id.client) flush();
  if (written_ == 0) {
    current_client_ = s.id.client;
    current_.write_var_uint(s.id.client);
    current_.write_var_uint(s.id.clock + offset);
  }
  s.write(current_, offset);
  ++written_;
}

// The count of parts must precede them, which is why the struct bytes were buffered. Clearing the
// parts leaves the writer empty afterwards.
void StructWriter::finish(Writer& out) {
  flush();
  out.write_var_uint(parts_.size());
  for (const Part& part : parts_) {
    out.write_var_uint(part.written);
    out.write_bytes(part.bytes);
  }
  parts_.clear();
}

DeleteSet read_delete_set(Reader& reader) {
  DeleteSet set;
  const std::uint64_t clients = reader.read_var_uint();
  // Each client entry takes at least one byte, so a larger count is refused before the loop
  // starts.
  if (clients > reader.remaining()) throw DecodeError("delete set beyond the update");
  for (std::uint64_t i = 0; i < clients; ++i) {
    const std::uint64_t client = reader.read_var_uint();
    const std::uint64_t count = reader.read_var_uint();
    if (count > reader.remaining()) throw DecodeError("delete set beyond the update");
    // A client with no ranges gets no entry in the map.
    if (count == 0) continue;
    auto& ranges = set[client];
    for (std::uint64_t k = 0; k < count; ++k) {
      DeleteRange range;
      range.clock = reader.read_var_uint();
      range.length = reader.read_var_uint();
      // Only checks that the range's end stays in range; the sum is not kept.
      checked_end(range.clock, range.length);
      ranges.push_back(range);
    }
  }
  return set;
}

void write_delete_set(Writer& writer, const DeleteSet& set) {
  writer.write_var_uint(set.size());
  // Writes the highest client first, by walking the map in reverse.
  for (auto it = set.rbegin(); it != set.rend(); ++it) {
    writer.write_var_uint(it->first);
    writer.write_var_uint(it->second.size());
    for (const DeleteRange& range : it->second) {
      writer.write_var_uint(range.clock);
      writer.write_var_uint(range.length);
    }
  }
}

// Stable sort by clock, then compaction in place: j is one past the last kept range, and a range
// that starts at or before the kept range's end extends it. For example, {0,3},{3,2},{7,1} becomes
// {0,5},{7,1}.
void sort_and_merge(DeleteSet& set) {
  for (auto& [client, ranges] : set) {
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const DeleteRange& a, const DeleteRange& b) { return a.clock < b.clock; });
    std::size_t j = 1;
    for (std::size_t i = 1; i < ranges.size(); ++i) {
      DeleteRange& left = ranges[j - 1];
      const DeleteRange right = ranges[i];
      if (left.clock + left.length >= right.clock) {
        left.length = std::max(left.length, right.clock + right.length - left.clock);
      } else {
        ranges[j++] = right;
      }
    }
    // The guard is needed because j starts at 1, so resizing an empty vector would add a zero
    // range.
    if (!ranges.empty()) ranges.resize(j);
  }
}

// Concatenates each client's ranges across all sets, then sort_and_merge orders them and joins
// overlapping or touching ranges.
DeleteSet merge_delete_sets(const std::vector<DeleteSet>& sets) {
  DeleteSet merged;
  for (const DeleteSet& set : sets)
    for (const auto& [client, ranges] : set) {
      auto& into = merged[client];
      into.insert(into.end(), ranges.begin(), ranges.end());
    }
  sort_and_merge(merged);
  return merged;
}

StateVector decode_state_vector(std::string_view bytes) {
  Reader reader(bytes);
  StateVector state;
  const std::uint64_t count = reader.read_var_uint();
  if (count > reader.remaining()) throw DecodeError("state vector beyond its bytes");
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t client = reader.read_var_uint();
    // A repeated client keeps the last clock read.
    state[client] = reader.read_var_uint();
  }
  return state;
}

std::string encode_state_vector(const StateVector& state) {
  Writer writer;
  writer.write_var_uint(state.size());
  // Writes the highest client first, as write_delete_set does.
  for (auto it = state.rbegin(); it != state.rend(); ++it) {
    writer.write_var_uint(it->first);
    writer.write_var_uint(it->second);
  }
  return writer.take();
}

}  // namespace brisklane::collab
