// Bytes a peer sends as a Yjs update: read, merged, diffed, integrated into a document and
// read back as blocks. Malformed input must end in DecodeError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "collab/blocks.hpp"
#include "collab/document.hpp"
#include "collab/lib0.hpp"
#include "collab/updates.hpp"

using namespace brisklane::collab;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view update(reinterpret_cast<const char*>(data), size);
  try {
    validate_update(update);
  } catch (const DecodeError&) {
    return 0;
  }
  try {
    Bytes vector = state_vector_from_update(update);
    std::vector<std::string_view> both{update, update};
    Bytes merged = merge_updates(both);
    diff_update(merged, vector);
    Document doc;
    apply_update(doc, update);
    apply_update(doc, merged);
    blocks_plain_text(blocks_json(doc, "document-store"));
    encode_state_as_update(doc, encode_state_vector(doc));
  } catch (const DecodeError&) {
  }
  return 0;
}
