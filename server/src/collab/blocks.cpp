// The editor kit keeps a block's props as attributes of its content element and fills in
// the kit's defaults for attributes that are missing; the props come out in the order the
// kit declares them. The tables below are that declaration (block types, props with their
// defaults, content kinds, style marks) for the kit and schema the client uses.
#include "collab/blocks.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "collab/doc_model.hpp"

namespace brisklane::collab {
namespace {

using Json = nlohmann::ordered_json;

// How a block's content element is read: rich inline items, unstyled text only, table content, or
// no content at all.
enum class ContentModel { Inline, Plain, Table, None };

// One prop of a block type, with the value it takes when its attribute is absent.
struct PropRule {
  const char* name;
  Json fallback;  // null stands for "no default": the prop is left out when missing
  // False for optional props: these appear in the output only when the attribute is present.
  bool has_default;
};

// One block type as the kit declares it; the order of props here is the order they come out in.
struct BlockKind {
  const char* type;
  ContentModel content;
  std::vector<PropRule> props;
};

// A prop that is always present, with this fallback when its attribute is missing.
PropRule prop(const char* name, Json fallback) {
  return {name, std::move(fallback), true};
}
PropRule optional_prop(const char* name) {
  return {name, nullptr, false};
}

// Built once on first use and shared by every call; the shared rules are copied into each type
// that uses them.
const std::vector<BlockKind>& block_kinds() {
  static const std::vector<BlockKind> kinds = [] {
    const auto bg = prop("backgroundColor", "default");
    const auto color = prop("textColor", "default");
    const auto align = prop("textAlignment", "left");
    const auto name = prop("name", "");
    const auto url = prop("url", "");
    const auto caption = prop("caption", "");
    const auto preview = prop("showPreview", true);
    return std::vector<BlockKind>{
        {"paragraph", ContentModel::Inline, {bg, color, align}},
        {"heading",
         ContentModel::Inline,
         {bg, color, align, prop("level", 1), prop("isToggleable", false)}},
        {"quote", ContentModel::Inline, {bg, color}},
        {"codeBlock", ContentModel::Plain, {prop("language", "text")}},
        {"bulletListItem", ContentModel::Inline, {bg, color, align}},
        {"numberedListItem", ContentModel::Inline, {bg, color, align, optional_prop("start")}},
        {"checkListItem", ContentModel::Inline, {bg, color, align, prop("checked", false)}},
        {"toggleListItem", ContentModel::Inline, {bg, color, align}},
        {"table", ContentModel::Table, {color}},
        {"file", ContentModel::None, {bg, name, url, caption}},
        {"image",
         ContentModel::None,
         {align, bg, name, url, caption, preview, optional_prop("previewWidth")}},
        {"video",
         ContentModel::None,
         {align, bg, name, url, caption, preview, optional_prop("previewWidth")}},
        {"audio", ContentModel::None, {bg, name, url, caption, preview}},
        {"divider", ContentModel::None, {}},
    };
  }();
  return kinds;
}

// Linear search by element name; nullptr for a type the kit does not declare, which makes the
// block drop out.
const BlockKind* find_kind(const std::string& type) {
  for (const BlockKind& kind : block_kinds())
    if (type == kind.type) return &kind;
  return nullptr;
}

// Style marks in the kit's order; boolean ones read as true, the others as their
// "stringValue" attribute.
struct StyleRule {
  const char* name;
  bool boolean;
};
// This order fixes the key order of every run's styles, so two runs with the same marks dump to
// the same string.
constexpr StyleRule kStyles[] = {
    {"bold", true}, {"italic", true},     {"underline", true},       {"strike", true},
    {"code", true}, {"textColor", false}, {"backgroundColor", false}};

// Live children of an element or fragment: the shared types among its items.
std::vector<const YType*> children_of(const YType* type) {
  std::vector<const YType*> out;
  // Walks the item list directly, skipping deleted items and items that do not hold a shared type.
  for (const Item* n = type->start; n != nullptr; n = n->right)
    if (!n->deleted && n->content.kind == ContentKind::Type && n->type != nullptr)
      out.push_back(n->type);
  return out;
}

std::string element_name(const YType* type) {
  return utf16_to_utf8(type->name);
}

bool is_element(const YType* type, const char* name) {
  return type->kind == TypeRef::XmlElement && element_name(type) == name;
}

// A live attribute's value, or nullptr when missing (or undefined, which reads the same).
const JsValue* attribute_of(const YType* type, std::u16string_view key) {
  // A deleted entry reads as missing; of content with several values, the last one counts.
  const Item* item = type->map.get(std::u16string(key));
  if (item == nullptr || item->deleted) return nullptr;
  const Content& c = item->content;
  if ((c.kind != ContentKind::Any && c.kind != ContentKind::Json) || c.values.empty())
    return nullptr;
  const JsValue* value = &c.values.back();
  return value->kind == JsValue::Kind::Undefined ? nullptr : value;
}

// Returns the fallback unchanged when the attribute is missing or undefined.
Json attribute_or(const YType* type, const char* key, const Json& fallback) {
  const JsValue* value = attribute_of(type, utf8_to_utf16(key));
  return value == nullptr ? fallback : value_to_json(*value);
}

// A stretch of text under one set of marks; href is set only when a link mark is in effect.
struct TextRun {
  std::string text;
  Json styles = Json::object();
  std::optional<std::string> href;
};

// The rich text of an XmlText as runs with their styles and link.
void text_runs(const YType* text, std::vector<TextRun>& runs) {
  // The marks in effect at the current point of the text, changed by each format item in turn.
  FormatAttributes attributes;
  std::u16string pending;
  // Turns the text gathered since the last mark change into a run under the current marks; does
  // nothing when no text is pending.
  auto flush = [&] {
    if (pending.empty()) return;
    TextRun run;
    run.text = utf16_to_utf8(pending);
    for (const StyleRule& style : kStyles) {
      // Only the first attribute whose base name matches a style counts for that style.
      for (const auto& [key, value] : attributes) {
        // Overlapping marks of one kind are stored as "<mark>--<hash>".
        const std::u16string mark = key.substr(0, key.find(u"--"));
        if (utf16_to_utf8(mark) != style.name) continue;
        if (style.boolean) {
          run.styles[style.name] = true;
        } else if (const JsValue* v = value->member(u"stringValue");
                   v != nullptr && v->kind != JsValue::Kind::Undefined) {
          run.styles[style.name] = value_to_json(*v);
        }
        break;
      }
    }
    // No break here, so when several link marks are in effect the last one wins; an href that is
    // not a string still makes a link, with an empty href.
    for (const auto& [key, value] : attributes)
      if (key.substr(0, key.find(u"--")) == u"link") {
        const JsValue* href = value->member(u"href");
        run.href = href != nullptr && href->kind == JsValue::Kind::String
                       ? utf16_to_utf8(href->string)
                       : std::string();
      }
    runs.push_back(std::move(run));
    pending.clear();
  };
  for (const Item* n = text->start; n != nullptr; n = n->right) {
    if (n->deleted) continue;
    if (n->content.kind == ContentKind::String) {
      pending += n->content.text;
    } else if (n->content.kind == ContentKind::Format) {
      // Text before a mark change takes the old marks, so it is flushed before the mark is
      // applied; for example "ab" in bold, then bold removed, then "c" gives two runs.
      flush();
      apply_format_mark(attributes, n->content);
    } else if (n->content.kind == ContentKind::Embed || n->content.kind == ContentKind::Type) {
      // Embeds and nested types add no text but still split the runs around them.
      flush();
    }
  }
  flush();
}

Json text_item(const TextRun& run) {
  return Json{{"type", "text"}, {"text", run.text}, {"styles", run.styles}};
}

// Inline content of a content element: text runs joined where styles and link agree,
// links gathering their text, mentions as items of their own, hard breaks as newlines.
Json inline_content(const YType* element) {
  // Finished items in order; current holds the one still open, so later runs can still merge into
  // it.
  Json items = Json::array();
  Json current;  // the item being extended: text or link
  auto push_current = [&] {
    if (!current.is_null()) items.push_back(std::move(current));
    current = nullptr;
  };
  auto add_run = [&](const TextRun& run) {
    // With nothing open, the run starts a link holding one text item, or a plain text item.
    if (current.is_null()) {
      current = run.href ? Json{{"type", "link"},
                                {"href", *run.href},
                                {"content", Json::array({text_item(run)})}}
                         : text_item(run);
      return;
    }
    if (current["type"] == "text") {
      // A linked run never joins an open text item; the text is closed and a link is started.
      if (run.href) {
        push_current();
        current =
            Json{{"type", "link"}, {"href", *run.href}, {"content", Json::array({text_item(run)})}};
      } else if (current["styles"].dump() == run.styles.dump()) {
        current["text"] = current["text"].get<std::string>() + run.text;
      } else {
        push_current();
        current = text_item(run);
      }
      return;
    }
    // A run with the open link's href stays in that link, joining its last text item when the
    // styles agree; otherwise it falls through and starts a new item.
    if (run.href && current["href"] == *run.href) {
      Json& last = current["content"].back();
      if (last["styles"].dump() == run.styles.dump()) {
        last["text"] = last["text"].get<std::string>() + run.text;
      } else {
        current["content"].push_back(text_item(run));
      }
      return;
    }
    push_current();
    current = run.href ? Json{{"type", "link"},
                              {"href", *run.href},
                              {"content", Json::array({text_item(run)})}}
                       : text_item(run);
  };
  for (const Item* n = element->start; n != nullptr; n = n->right) {
    if (n->deleted || n->content.kind != ContentKind::Type || n->type == nullptr) continue;
    const YType* child = n->type;
    if (child->kind == TypeRef::XmlText) {
      std::vector<TextRun> runs;
      text_runs(child, runs);
      for (const TextRun& run : runs) add_run(run);
    } else if (is_element(child, "hardBreak")) {
      // A break with nothing open starts an unstyled text item, so the text that follows joins it
      // only if it is also unstyled.
      if (current.is_null()) {
        current = Json{{"type", "text"}, {"text", "\n"}, {"styles", Json::object()}};
      } else if (current["type"] == "text") {
        current["text"] = current["text"].get<std::string>() + "\n";
      } else {
        // Inside an open link the newline goes onto the link's last text item.
        Json& last = current["content"].back();
        last["text"] = last["text"].get<std::string>() + "\n";
      }
    } else if (is_element(child, "mention")) {
      // A mention closes the open item and stands alone, so text on either side never merges
      // across it.
      push_current();
      items.push_back(Json{{"type", "mention"},
                           {"props",
                            {{"type", attribute_or(child, "type", "user")},
                             {"id", attribute_or(child, "id", "")},
                             {"label", attribute_or(child, "label", "")}}}});
    }
  }
  // Children that are neither text, hardBreak nor mention add nothing.
  push_current();
  return items;
}

// The text of a plain-text block, or nothing when it carries marks: the editor refuses
// such a block as a whole (and with it the container that holds it).
std::optional<std::string> plain_content(const YType* element) {
  // The text of every XmlText child, joined with nothing between them.
  std::string text;
  for (const YType* child : children_of(element)) {
    if (child->kind != TypeRef::XmlText) continue;
    std::vector<TextRun> runs;
    text_runs(child, runs);
    for (const TextRun& run : runs) {
      // A single mark or link anywhere gives none, which drops the whole block in block_json.
      if (!run.styles.empty() || run.href) return std::nullopt;
      text += run.text;
    }
  }
  return text;
}

Json table_content(const YType* table) {
  // columnWidths comes only from the cells of the first tableRow.
  Json content{{"type", "tableContent"}, {"columnWidths", Json::array()}};
  Json rows = Json::array();
  std::vector<std::vector<bool>> headers;
  bool first_row = true;
  for (const YType* row : children_of(table)) {
    // Children that are not rows are skipped, and so are cells of other kinds, so only tableRow,
    // tableCell and tableHeader shape the table.
    if (!is_element(row, "tableRow")) continue;
    Json cells = Json::array();
    std::vector<bool> row_headers;
    for (const YType* cell : children_of(row)) {
      const bool header = is_element(cell, "tableHeader");
      if (!header && !is_element(cell, "tableCell")) continue;
      // One entry per cell kept, true for a header cell; used below to count header rows and
      // columns.
      row_headers.push_back(header);
      const Json colspan = attribute_or(cell, "colspan", 1);
      if (first_row) {
        const Json widths = attribute_or(cell, "colwidth", nullptr);
        // An explicit colwidth array is copied as it stands; otherwise the cell adds one null
        // width per column it spans.
        if (widths.is_array()) {
          for (const auto& w : widths) content["columnWidths"].push_back(w);
        } else {
          // A colspan that is not an integer counts as 1; the count is capped at 1000, and a span
          // of zero or less adds no width.
          const std::int64_t span = colspan.is_number_integer() ? colspan.get<std::int64_t>() : 1;
          for (std::int64_t i = 0; i < std::min<std::int64_t>(span, 1000); ++i)
            content["columnWidths"].push_back(nullptr);
        }
      }
      Json items = Json::array();
      // Every child of the cell is read as inline content, whatever its element name.
      for (const YType* paragraph : children_of(cell)) {
        Json part = inline_content(paragraph);
        // Paragraphs of a cell join into one inline array, with a line break between
        // neighbouring texts of the same style.
        if (!items.empty() && !part.empty() && items.back()["type"] == "text" &&
            part.front()["type"] == "text" &&
            items.back()["styles"].dump() == part.front()["styles"].dump()) {
          items.back()["text"] = items.back()["text"].get<std::string>() + "\n" +
                                 part.front()["text"].get<std::string>();
          part.erase(part.begin());
        }
        for (auto& item : part) items.push_back(std::move(item));
      }
      cells.push_back(Json{{"type", "tableCell"},
                           {"content", std::move(items)},
                           {"props",
                            {{"colspan", colspan},
                             {"rowspan", attribute_or(cell, "rowspan", 1)},
                             {"backgroundColor", attribute_or(cell, "backgroundColor", "default")},
                             {"textColor", attribute_or(cell, "textColor", "default")},
                             {"textAlignment", attribute_or(cell, "textAlignment", "left")}}}});
    }
    // Recorded for every tableRow, even one left with no cells.
    headers.push_back(std::move(row_headers));
    rows.push_back(Json{{"cells", std::move(cells)}});
    first_row = false;
  }
  std::int64_t header_rows = 0;
  // Any row made only of header cells counts, wherever it stands; a row with no cells also counts,
  // since all_of over nothing is true.
  for (const auto& row : headers)
    if (std::all_of(row.begin(), row.end(), [](bool h) { return h; })) ++header_rows;
  std::int64_t header_cols = 0;
  if (!headers.empty())
    for (std::size_t c = 0; c < headers[0].size(); ++c)
      if (std::all_of(headers.begin(), headers.end(),
                      [&](const auto& row) { return c < row.size() && row[c]; }))
        ++header_cols;
  if (header_rows > 0) content["headerRows"] = header_rows;
  if (header_cols > 0) content["headerCols"] = header_cols;
  content["rows"] = std::move(rows);
  return content;
}

// Declared ahead because blocks and their groups recurse into each other.
std::optional<Json> block_json(const YType* container, std::size_t depth);

Json blocks_of_group(const YType* group, std::size_t depth) {
  Json blocks = Json::array();
  // Nesting beyond any real document is cut rather than followed.
  if (depth > 64) return blocks;
  for (const YType* child : children_of(group))
    if (is_element(child, "blockContainer"))
      if (auto block = block_json(child, depth)) blocks.push_back(std::move(*block));
  return blocks;
}

std::optional<Json> block_json(const YType* container, std::size_t depth) {
  const YType* content = nullptr;
  const YType* group = nullptr;
  // The first blockGroup holds the children and the first other element is the content; any later
  // ones are ignored.
  for (const YType* child : children_of(container)) {
    if (child->kind != TypeRef::XmlElement) continue;
    if (element_name(child) == "blockGroup") {
      if (group == nullptr) group = child;
    } else if (content == nullptr) {
      content = child;
    }
  }
  if (content == nullptr) return std::nullopt;
  const BlockKind* kind = find_kind(element_name(content));
  if (kind == nullptr) return std::nullopt;
  Json block;
  // A container without an id gets a null id.
  block["id"] = attribute_or(container, "id", nullptr);
  block["type"] = kind->type;
  Json props = Json::object();
  for (const PropRule& p : kind->props) {
    const JsValue* value = attribute_of(content, utf8_to_utf16(p.name));
    // An attribute present on the content element always wins, even for optional props; a missing
    // attribute takes the fallback only when the prop has a default.
    if (value != nullptr) {
      props[p.name] = value_to_json(*value);
    } else if (p.has_default) {
      props[p.name] = p.fallback;
    }
  }
  block["props"] = std::move(props);
  // Blocks without content get no "content" key at all, which blocks_text relies on to read their
  // caption or name.
  switch (kind->content) {
    case ContentModel::Inline:
      block["content"] = inline_content(content);
      break;
    case ContentModel::Table:
      block["content"] = table_content(content);
      break;
    case ContentModel::Plain: {
      const std::optional<std::string> text = plain_content(content);
      if (!text) return std::nullopt;
      // Text with no characters gives an empty content array, not an empty text item.
      block["content"] =
          text->empty()
              ? Json::array()
              : Json::array({Json{{"type", "text"}, {"text", *text}, {"styles", Json::object()}}});
      break;
    }
    case ContentModel::None:
      break;
  }
  // Children come out one group level deeper, and an empty array when there is no group.
  block["children"] = group == nullptr ? Json::array() : blocks_of_group(group, depth + 1);
  return block;
}

// Appends the visible text of inline items: text as written, link text, mention labels and cell
// contents; items of other types add nothing.
void inline_text(const Json& items, std::string& out) {
  for (const auto& item : items) {
    const std::string type = item.value("type", "");
    if (type == "text") {
      out += item.value("text", "");
    } else if (type == "link") {
      inline_text(item["content"], out);
    } else if (type == "mention" && item.contains("props")) {
      const Json& label = item["props"]["label"];
      if (label.is_string()) out += label.get<std::string>();
    } else if (type == "tableCell") {
      inline_text(item["content"], out);
    }
  }
}

// Works on any block JSON, not only what blocks_json builds: entries that are not objects are
// skipped and cells may be arrays or cell objects.
void blocks_text(const Json& blocks, std::vector<std::string>& lines) {
  for (const auto& block : blocks) {
    if (!block.is_object()) continue;
    std::string line;
    if (block.contains("content")) {
      const Json& content = block["content"];
      if (content.is_array()) {
        inline_text(content, line);
      } else if (content.is_object() && content.contains("rows")) {
        // Table rows become lines of one entry joined by newlines, with cells separated by tabs.
        for (const auto& row : content["rows"]) {
          std::string row_text;
          bool first = true;
          for (const auto& cell : row["cells"]) {
            if (!first) row_text += '\t';
            first = false;
            if (cell.is_array()) {
              inline_text(cell, row_text);
            } else if (cell.is_object()) {
              inline_text(cell.value("content", Json::array()), row_text);
            }
          }
          if (!line.empty()) line += '\n';
          line += row_text;
        }
      }
    } else if (block.contains("props") && block["props"].is_object()) {
      // File blocks: their caption, else their name.
      const Json& props = block["props"];
      const std::string caption = props.value("caption", "");
      line = caption.empty() ? props.value("name", "") : caption;
    }
    // Empty lines are dropped; children follow their parent in document order.
    if (!line.empty()) lines.push_back(std::move(line));
    if (block.contains("children")) blocks_text(block["children"], lines);
  }
}

}  // namespace

// Only the first blockGroup of the first share with this name is read.
Json blocks_json(const Document& doc, std::string_view name) {
  const std::u16string key = utf8_to_utf16(name);
  for (const auto& [share, type] : doc.state().shares) {
    if (share != key) continue;
    for (const YType* child : children_of(type))
      if (is_element(child, "blockGroup")) return blocks_of_group(child, 0);
  }
  return Json::array();
}

std::string blocks_plain_text(const Json& blocks) {
  std::vector<std::string> lines;
  blocks_text(blocks, lines);
  std::string out;
  // Lines are joined with newlines, with no newline at the end; no blocks give an empty string.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

std::string plain_text(const Document& doc, std::string_view name) {
  return blocks_plain_text(blocks_json(doc, name));
}

}  // namespace brisklane::collab
