// The document model on hand-made updates: out-of-order delivery waits and converges,
// hostile updates are refused without touching the document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collab/blocks.hpp"
#include "collab/document.hpp"
#include "collab/structs.hpp"

namespace brisklane::collab {
namespace {

// One text item of `client` at `clock`, after `origin` (or at the start of root "t").
std::string insert(std::uint64_t client, std::uint64_t clock, std::u16string text,
                   std::optional<Id> origin = std::nullopt, DeleteSet deletes = {}) {
  Struct s;
  s.id = {client, clock};
  s.origin = origin;
  if (!origin) s.parent = std::u16string(u"t");
  s.content.kind = ContentKind::String;
  s.content.text = std::move(text);
  s.length = s.content.length();
  StructWriter structs;
  structs.write(s, 0);
  Writer out;
  structs.finish(out);
  write_delete_set(out, deletes);
  return out.take();
}

std::string text_of(const Document& doc) {
  const nlohmann::json text = root_json(doc, "t", TypeRef::Text);
  return text.is_null() ? "" : text.get<std::string>();
}

TEST(Document, OutOfOrderUpdatesWaitAndConverge) {
  const std::string a = insert(1, 0, u"hello");
  const std::string b = insert(2, 0, u" world", Id{1, 4});
  const std::string del = [] {
    Writer out;
    out.write_var_uint(0);
    write_delete_set(out, {{1, {{0, 1}}}});
    return out.take();
  }();

  Document in_order;
  for (const auto* u : {&a, &b, &del}) apply_update(in_order, *u);

  Document reversed;
  apply_update(reversed, del);
  apply_update(reversed, b);
  EXPECT_EQ(text_of(reversed), "");  // nothing to show until the first insert arrives
  apply_update(reversed, a);

  EXPECT_EQ(text_of(in_order), "ello world");
  EXPECT_EQ(text_of(reversed), "ello world");
  EXPECT_EQ(encode_state_as_update(reversed), encode_state_as_update(in_order));
  EXPECT_EQ(encode_state_vector(reversed), encode_state_vector(in_order));
}

TEST(Document, PendingPartsAreKeptInTheEncodedState) {
  Document doc;
  apply_update(doc, insert(2, 0, u"x", Id{1, 4}));
  // The state still carries the waiting insert, so a peer that has its origin can use it.
  Document other;
  apply_update(other, insert(1, 0, u"hello"));
  apply_update(other, encode_state_as_update(doc));
  EXPECT_EQ(text_of(other), "hellox");
}

TEST(Document, HostileUpdatesLeaveTheDocumentUnchanged) {
  Document doc;
  apply_update(doc, insert(1, 0, u"safe"));
  const Bytes before = encode_state_as_update(doc);
  const std::string good = insert(1, 4, u"!", Id{1, 3});
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"truncated", good.substr(0, good.size() - 2)},
      {"origin in its own future", insert(1, 4, u"?", Id{1, 9})},
      {"unknown content kind", std::string("\x01\x01\x01\x04\x0b\x01\x01t\x00", 9)},
      {"trailing delete set cut", good.substr(0, good.size() - 1) + std::string("\x01\x01\x05", 3)},
  };
  for (const auto& [name, update] : cases) {
    EXPECT_THROW(apply_update(doc, update), DecodeError) << name;
    EXPECT_EQ(encode_state_as_update(doc), before) << name;
  }
}

TEST(Document, SurrogatePairSplitBecomesReplacementCharacters) {
  Document doc;
  apply_update(doc, insert(1, 0, u"a\U0001F600b"));
  // Another client's insert after the first half of the emoji cuts the pair in two; the
  // insert itself lands after the rest of that item (it names no right origin).
  apply_update(doc, insert(2, 0, u"|", Id{1, 1}));
  EXPECT_EQ(text_of(doc),
            "a\xef\xbf\xbd\xef\xbf\xbd"
            "b|");
}

}  // namespace
}  // namespace brisklane::collab

namespace brisklane::collab {
namespace {

// Elements nested 100,000 deep, then the outermost deleted: deleting, collecting and
// reading such a document must not exhaust the stack.
TEST(Document, DeepNestingIsHandledWithoutRecursion) {
  constexpr std::uint64_t kDepth = 100000;
  StructWriter writer;
  for (std::uint64_t clock = 0; clock < kDepth; ++clock) {
    Struct s;
    s.id = {3, clock};
    if (clock == 0) {
      s.parent = std::u16string(u"document-store");
    } else {
      s.parent = Id{3, clock - 1};
    }
    s.content.kind = ContentKind::Type;
    s.content.type_ref = TypeRef::XmlElement;
    s.content.key = u"blockGroup";
    s.length = 1;
    writer.write(s, 0);
  }
  Writer out;
  writer.finish(out);
  write_delete_set(out, {});
  Document doc;
  apply_update(doc, out.bytes());
  EXPECT_TRUE(blocks_json(doc, "document-store").empty());
  EXPECT_FALSE(root_json(doc, "document-store", TypeRef::XmlFragment).is_null());
  Writer del;
  del.write_var_uint(0);
  write_delete_set(del, {{3, {{0, 1}}}});
  apply_update(doc, del.bytes());
  Document copy;
  apply_update(copy, encode_state_as_update(doc));
  EXPECT_EQ(encode_state_as_update(copy), encode_state_as_update(doc));
  EXPECT_EQ(root_json(doc, "document-store", TypeRef::XmlFragment)["children"].size(), 0u);
}

}  // namespace
}  // namespace brisklane::collab
