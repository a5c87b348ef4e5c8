// Include as "collab/blocks.hpp"; link the CMake target brisklane_collab.
// Reading the editor's content out of a document: the XML fragment the block editor writes
// (blockGroup > blockContainer > block content, rich text with style marks, mention
// elements) as block JSON, the form documents are published in, and as plain text for
// search and previews. Read-only; never changes the document.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "collab/document.hpp"

namespace brisklane::collab {

// The blocks of fragment `name`, as the editor kit reads them: every block with `id`,
// `type`, `props` (defaults filled in), `content` (inline items, table content, or none
// for file blocks) and `children`. Elements of unknown kinds are left out. A missing
// fragment gives an empty array.
nlohmann::ordered_json blocks_json(const Document& doc, std::string_view name);

// The text of fragment `name`: one line per block (children after their parent), inline
// text and link text as written, mentions as their label, table cells separated by tabs.
std::string plain_text(const Document& doc, std::string_view name);

// The same two readings of block JSON already built.
std::string blocks_plain_text(const nlohmann::ordered_json& blocks);

}  // namespace brisklane::collab
