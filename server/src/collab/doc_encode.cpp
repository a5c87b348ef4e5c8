// Writing a document back out: its state as one update and its state vector, in the order
// and form yjs writes them (clients from the highest id down, the first struct cut at the
// receiver's clock, pending parts merged in), and its content as JSON.
#include <algorithm>

#include "collab/doc_model.hpp"

namespace brisklane::collab {

// Applies one format item to the marks in effect, keeping their first-seen order.
void apply_format_mark(FormatAttributes& attributes, const Content& mark) {
  auto at = std::find_if(attributes.begin(), attributes.end(),
                         [&](const auto& e) { return e.first == mark.key; });
  // A null value ends the mark.
  if (mark.value.kind == JsValue::Kind::Null) {
    if (at != attributes.end()) attributes.erase(at);
  } else if (at != attributes.end()) {
    // The map keeps a pointer into the document's content, so it is valid only while the document
    // is.
    at->second = &mark.value;
  } else {
    attributes.emplace_back(mark.key, &mark.value);
  }
}

namespace {

void write_item(Writer& writer, const Item& item, std::uint64_t offset) {
  // A collected struct is written as tag 0 and the length left after the offset.
  if (item.gc) {
    writer.write_u8(0);
    writer.write_var_uint(item.length - offset);
    return;
  }
  // When the struct is cut at an offset, its left origin becomes its own unit just before the cut,
  // so the part read back joins on to the part the receiver already holds.
  const std::optional<Id> origin =
      offset > 0 ? std::optional<Id>(Id{item.id.client, item.id.clock + offset - 1}) : item.origin;
  // Info byte: the low five bits carry the content kind, and 0x80, 0x40 and 0x20 flag a left
  // origin, a right origin and a parent key.
  const std::uint8_t info = static_cast<std::uint8_t>(
      (static_cast<std::uint8_t>(item.content.kind) & 0x1f) | (origin ? 0x80 : 0) |
      (item.right_origin ? 0x40 : 0) | (item.parent_sub ? 0x20 : 0));
  writer.write_u8(info);
  if (origin) {
    writer.write_var_uint(origin->client);
    writer.write_var_uint(origin->clock);
  }
  if (item.right_origin) {
    writer.write_var_uint(item.right_origin->client);
    writer.write_var_uint(item.right_origin->clock);
  }
  // The parent is written only when there is neither origin to place the item by: a root type by
  // its key (tag 1), any other type by the id of the item that holds it (tag 0).
  if (!origin && !item.right_origin) {
    const YType* parent = item.parent;
    if (parent->item == nullptr) {
      writer.write_var_uint(1);
      writer.write_var_string(utf16_to_utf8(parent->root_key));
    } else {
      writer.write_var_uint(0);
      writer.write_var_uint(parent->item->id.client);
      writer.write_var_uint(parent->item->id.clock);
    }
    if (item.parent_sub) writer.write_var_string(utf16_to_utf8(*item.parent_sub));
  }
  // Only the content from the offset on is written.
  item.content.write(writer, offset);
}

// For each client, the clock just past its last struct; clients with no structs are left out.
std::map<std::uint64_t, std::uint64_t> state_vector_of(const DocumentState& doc) {
  std::map<std::uint64_t, std::uint64_t> sv;
  for (const auto& [client, structs] : doc.clients)
    if (!structs.empty()) sv[client] = structs.back()->id.clock + structs.back()->length;
  return sv;
}

nlohmann::ordered_json type_json(const YType* type, TypeRef kind, std::size_t depth = 0);

// The value a map entry or array element shows: the last unit of its content.
nlohmann::ordered_json content_value(const Item& item, std::size_t index, std::size_t depth) {
  // index picks the unit of a multi-unit content; for a string it is one UTF-16 unit of the text.
  const Content& c = item.content;
  switch (c.kind) {
    case ContentKind::Json:
    case ContentKind::Any:
      return value_to_json(c.values[index]);
    case ContentKind::Binary:
      // Bytes and subdocuments come out as tagged objects.
      return {{"$bytes", base64_encode(c.binary)}};
    case ContentKind::Embed:
      return value_to_json(c.value);
    case ContentKind::Doc:
      return {{"$doc", utf16_to_utf8(c.key)}};
    case ContentKind::Type:
      return type_json(item.type, c.type_ref, depth + 1);
    case ContentKind::String:
      return utf16_to_utf8(c.text.substr(index, 1));
    default:
      return nullptr;
  }
}

nlohmann::ordered_json attributes_json(const YType* type, std::size_t depth) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [key, item] : type->map.entries)
    if (!item->deleted) out[utf16_to_utf8(key)] = content_value(*item, item->length - 1, depth);
  return out;
}

nlohmann::ordered_json text_delta(const YType* type, std::size_t depth) {
  // The text as insert ops: neighbouring strings under the same marks merge into one op.
  nlohmann::ordered_json ops = nlohmann::ordered_json::array();
  FormatAttributes attributes;
  std::u16string text;
  auto attributes_object = [&] {
    nlohmann::ordered_json attrs = nlohmann::ordered_json::object();
    for (const auto& [key, value] : attributes) attrs[utf16_to_utf8(key)] = value_to_json(*value);
    return attrs;
  };
  auto pack = [&] {
    if (text.empty()) return;
    nlohmann::ordered_json op = {{"insert", utf16_to_utf8(text)}};
    if (!attributes.empty()) op["attributes"] = attributes_object();
    ops.push_back(std::move(op));
    text.clear();
  };
  for (const Item* n = type->start; n != nullptr; n = n->right) {
    if (n->deleted) continue;
    switch (n->content.kind) {
      case ContentKind::String:
        text += n->content.text;
        break;
      case ContentKind::Type:
      // An embed or nested type is an op of its own, under the marks in effect around it.
      case ContentKind::Embed: {
        pack();
        nlohmann::ordered_json op = {{"insert", content_value(*n, 0, depth)}};
        if (!attributes.empty()) op["attributes"] = attributes_object();
        ops.push_back(std::move(op));
        break;
      }
      case ContentKind::Format: {
        pack();
        apply_format_mark(attributes, n->content);
        break;
      }
      default:
        break;
    }
  }
  pack();
  return ops;
}

nlohmann::ordered_json type_json(const YType* type, TypeRef kind, std::size_t depth) {
  // Nesting beyond any real document is cut rather than followed.
  if (depth > 256) return nullptr;
  switch (kind) {
    case TypeRef::Text: {
      std::u16string text;
      // Plain text reads only string content; format marks and embeds are skipped.
      for (const Item* n = type->start; n != nullptr; n = n->right)
        if (!n->deleted && n->content.kind == ContentKind::String) text += n->content.text;
      return utf16_to_utf8(text);
    }
    case TypeRef::Map:
      return attributes_json(type, depth);
    case TypeRef::Array: {
      nlohmann::ordered_json out = nlohmann::ordered_json::array();
      for (const Item* n = type->start; n != nullptr; n = n->right)
        if (!n->deleted && n->countable())
          for (std::size_t i = 0; i < n->length; ++i) out.push_back(content_value(*n, i, depth));
      return out;
    }
    case TypeRef::XmlText:
      return {{"text", text_delta(type, depth)}};
    case TypeRef::XmlHook:
      return {{"hook", utf16_to_utf8(type->name)}, {"attributes", attributes_json(type, depth)}};
    case TypeRef::XmlElement:
    case TypeRef::XmlFragment: {
      nlohmann::ordered_json children = nlohmann::ordered_json::array();
      for (const Item* n = type->start; n != nullptr; n = n->right)
        if (!n->deleted && n->countable())
          for (std::size_t i = 0; i < n->length; ++i)
            children.push_back(content_value(*n, i, depth));
      // A fragment has children only; an element also has its name and attributes.
      if (kind == TypeRef::XmlFragment) return {{"children", children}};
      return {{"name", utf16_to_utf8(type->name)},
              {"attributes", attributes_json(type, depth)},
              {"children", children}};
    }
  }
  return nullptr;
}

}  // namespace

// A new document starts with an empty state.
Document::Document() : state_(std::make_unique<DocumentState>()) {}
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Bytes encode_state_as_update(const Document& doc, std::string_view state_vector) {
  const DocumentState& state = doc.state();
  const Bytes empty = empty_state_vector();
  // An empty vector reads as a receiver that holds nothing, so all of the state is sent.
  if (state_vector.empty()) state_vector = empty;
  const StateVector target = decode_state_vector(state_vector);
  const auto current = state_vector_of(state);
  // Clients the receiver lacks something of, from the highest id down.
  std::map<std::uint64_t, std::uint64_t> from;
  // Clients where the receiver's clock is behind ours resume from that clock; clients it has never
  // seen start from 0.
  for (const auto& [client, clock] : target) {
    const auto have = current.find(client);
    if (have != current.end() && have->second > clock) from[client] = clock;
  }
  for (const auto& [client, clock] : current)
    if (target.find(client) == target.end()) from[client] = 0;
  Writer out;
  out.write_var_uint(from.size());
  // std::map is sorted by id, so the reverse walk writes the highest client first.
  for (auto it = from.rbegin(); it != from.rend(); ++it) {
    const auto& structs = state.clients.at(it->first);
    // A clock below the first stored struct starts from that struct; e.g. with a receiver at 5 and
    // structs covering 0–3 and 3–10, find_index gives the second struct and it is written from
    // offset 2.
    const std::uint64_t clock = std::max(it->second, structs.front()->id.clock);
    const std::size_t start = find_index(structs, clock);
    // Per client: the number of structs, the client id and the start clock, then the structs
    // themselves.
    out.write_var_uint(structs.size() - start);
    out.write_var_uint(it->first);
    out.write_var_uint(clock);
    write_item(out, *structs[start], clock - structs[start]->id.clock);
    for (std::size_t i = start + 1; i < structs.size(); ++i) write_item(out, *structs[i], 0);
  }
  // Deleted ranges, from the struct store: runs of deleted structs joined.
  DeleteSet deletes;
  for (const auto& [client, structs] : state.clients) {
    std::vector<DeleteRange> ranges;
    for (std::size_t i = 0; i < structs.size(); ++i) {
      if (!structs[i]->is_deleted()) continue;
      DeleteRange range{structs[i]->id.clock, structs[i]->length};
      while (i + 1 < structs.size() && structs[i + 1]->is_deleted())
        range.length += structs[++i]->length;
      ranges.push_back(range);
    }
    if (!ranges.empty()) deletes[client] = std::move(ranges);
  }
  write_delete_set(out, deletes);
  Bytes update = out.take();
  // Pending parts are merged in: pending deletes as they are, pending structs cut to what the
  // receiver lacks.
  if (!state.pending_deletes && !state.pending_structs) return update;
  std::vector<Bytes> parts = {std::move(update)};
  if (state.pending_deletes) parts.push_back(*state.pending_deletes);
  if (state.pending_structs) parts.push_back(diff_update(*state.pending_structs, state_vector));
  std::vector<std::string_view> views(parts.begin(), parts.end());
  return merge_updates(views);
}

Bytes encode_state_vector(const Document& doc) {
  // The same vector that encode_state_as_update compares against.
  const auto current = state_vector_of(doc.state());
  return collab::encode_state_vector(StateVector(current.begin(), current.end()));
}

nlohmann::ordered_json root_json(const Document& doc, std::string_view name, TypeRef kind) {
  const std::u16string key = utf8_to_utf16(name);
  // The first share with this name, read as the kind the caller gives; null when there is no such
  // share.
  for (const auto& [share, type] : doc.state().shares)
    if (share == key) return type_json(type, kind);
  return nullptr;
}

}  // namespace brisklane::collab
