// Plain text of block JSON, as search and previews read it.
#include <gtest/gtest.h>

#include "collab/blocks.hpp"

namespace brisklane::collab {
namespace {

// The fixture covers styled text, a mention, a link with nested content, a child block, a table
// whose cells are either bare content arrays or tableCell objects, an image that has only a name
// and an empty caption, and an empty paragraph.
TEST(BlocksPlainText, ReadsEveryKindOfContent) {
  const auto blocks = nlohmann::ordered_json::parse(R"([
    {"id":"a","type":"heading","props":{},"content":[
      {"type":"text","text":"Plan ","styles":{"bold":true}},
      {"type":"mention","props":{"type":"user","id":"u1","label":"Ada"}},
      {"type":"link","href":"https://x","content":[{"type":"text","text":" notes","styles":{}}]}],
     "children":[{"id":"b","type":"paragraph","props":{},"content":[
       {"type":"text","text":"child","styles":{}}],"children":[]}]},
    {"id":"c","type":"table","props":{},"content":{"type":"tableContent","rows":[
      {"cells":[[{"type":"text","text":"x","styles":{}}],
                {"type":"tableCell","props":{},"content":[{"type":"text","text":"y","styles":{}}]}]}]},
     "children":[]},
    {"id":"d","type":"image","props":{"name":"photo.png","caption":""},"children":[]},
    {"id":"e","type":"paragraph","props":{},"content":[],"children":[]}
  ])");
  // Runs inside one block join with no separator ("Plan " + "Ada" + " notes"), blocks and children
  // are separated by newlines, and table cells by a tab. The image gives its name, while the empty
  // caption and the empty paragraph add nothing, not even a trailing newline.
  EXPECT_EQ(blocks_plain_text(blocks), "Plan Ada notes\nchild\nx\ty\nphoto.png");
  EXPECT_EQ(blocks_plain_text(nlohmann::ordered_json::array()), "");
}

// A fresh Document has no "document-store" fragment, and both readers are expected to return empty
// results rather than throw.
TEST(BlocksJson, MissingFragmentIsEmpty) {
  Document doc;
  EXPECT_EQ(blocks_json(doc, "document-store"), nlohmann::ordered_json::array());
  EXPECT_EQ(plain_text(doc, "document-store"), "");
}

}  // namespace
}  // namespace brisklane::collab
