// Include as "domain/ai/writing_prompt.hpp"; part of the CMake target brisklane_domain_ai.
// The writing tool's request (an action word, the selected text, the document as block JSON and
// its title) turned into the turns the provider is given. The instructions are the service's; the
// client only names the action. Nothing here is ever logged: it is the user's document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "domain/ai/provider.hpp"

namespace brisklane::domain::ai {

// Longest typed request (the action text) in bytes.
inline constexpr std::size_t kMaxWritingActionBytes = 2 * 1024;
// The document goes along only this far; the rest of a longer one is left out, block by block.
inline constexpr std::size_t kMaxDocumentContextBytes = 48 * 1024;
inline constexpr std::size_t kMaxTitleBytes = 512;

// What kind of work an action word asks for.
enum class WritingKind {
  Generate,  // writes new text from the title and the document; needs no selection
  Rework,    // rewrites the selected text; needs one
  Continue,  // carries on the answer given so far
  Free,      // a request the user typed, about the selection if there is one
};

struct WritingTask {
  WritingKind kind = WritingKind::Free;
  std::string instruction;  // what the model is asked to do, in English
};

// The task an action word names: a known word, "translate to <language>", "changetone to
// <tone>" with a known language or tone, or otherwise the user's own typed request.
WritingTask writing_task(std::string_view action);

// The document's blocks as plain Markdown-like text: headings, list marks, quotes, code fences
// and table rows, mentions by their label. Anything not shaped like a block is skipped; nesting
// deeper than a sane document is cut. Stops at about `budget` bytes, at a block's end, and says
// so in a last line.
std::string document_text(const nlohmann::ordered_json& blocks, std::size_t budget);

struct WritingPrompt {
  std::vector<ChatTurn> turns;
  // Why the request cannot be asked (fit to show to the user); empty when it can.
  std::string refusal;
};

// The provider's turns for one request of the writing tool. `context` is the request's
// `context` member: an object with `blocks` and `title`, anything else counting as none.
WritingPrompt writing_prompt(std::string_view action, std::string_view message,
                             const nlohmann::ordered_json& context);

}  // namespace brisklane::domain::ai
