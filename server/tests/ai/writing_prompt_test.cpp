// The writing tool's prompt builder: which task each action word names, how a document's block
// JSON reads as text for the model, where the caps fall, and what it refuses.
#include <gtest/gtest.h>

#include "domain/ai/conversations.hpp"
#include "domain/ai/writing_prompt.hpp"

namespace brisklane::domain::ai {
namespace {

using json = nlohmann::ordered_json;

// Only a substring of each instruction is checked. A Free case passes when the typed action
// appears verbatim in the instruction, which is how unknown languages and tones and a bare
// "changetone to" are told apart from the offered ones.
TEST(WritingTask, NamesTheWorkOfEveryActionWordAndTakesAnythingElseAsTheUsersRequest) {
  struct Case {
    const char* action;
    WritingKind kind;
    const char* instruction_contains;
  };
  const Case cases[] = {
      {"writedescription", WritingKind::Generate, "description of the task"},
      {"writearticle", WritingKind::Generate, "article about the document's title"},
      {"writesocialmediapost", WritingKind::Generate, "social media post"},
      {"shorter", WritingKind::Rework, "shorter"},
      {"spelling", WritingKind::Rework, "Fix the spelling"},
      {"translate to french", WritingKind::Rework, "Translate the text into French."},
      {"changetone to formal", WritingKind::Rework, "in a formal tone"},
      {"continue", WritingKind::Continue, "followed by its continuation"},
      // Not a language or tone the tool offers: the user typed it, and it is sent as typed.
      {"translate to klingon", WritingKind::Free, "translate to klingon"},
      {"changetone to", WritingKind::Free, "changetone to"},
      {"Turn this into a haiku", WritingKind::Free, "Turn this into a haiku"},
  };
  for (const auto& c : cases) {
    WritingTask task = writing_task(c.action);
    EXPECT_EQ(task.kind, c.kind) << c.action;
    EXPECT_NE(task.instruction.find(c.instruction_contains), std::string::npos)
        << c.action << " -> " << task.instruction;
  }
}

// The expected text shows the mapping. A level 2 heading becomes "## " and its bold style is
// dropped. A user mention gets "@" but a task mention is bare. A link keeps only its text.
// Children are indented two spaces. An empty paragraph gives no line. Strings, numbers and objects
// whose type is not a string are skipped. Table cells, given either as arrays or as tableCell
// objects, are joined with " | ".
TEST(DocumentText, ReadsBlockJsonAsMarkdownLikeTextAndSkipsWhatIsNotABlock) {
  json blocks = json::parse(R"([
    {"id": "a", "type": "heading", "props": {"level": 2},
     "content": [{"type": "text", "text": "Plan", "styles": {"bold": true}}], "children": []},
    {"id": "b", "type": "paragraph", "content": [
       {"type": "text", "text": "Ask ", "styles": {}},
       {"type": "mention", "props": {"type": "user", "id": "u1", "label": "Ada Lovelace"}},
       {"type": "text", "text": " about ", "styles": {}},
       {"type": "link", "href": "https://x.test", "content": [{"type": "text", "text": "the site"}]},
       {"type": "mention", "props": {"type": "task", "id": "t1", "label": "Launch"}}],
     "children": [
       {"id": "c", "type": "checkListItem", "props": {"checked": true},
        "content": [{"type": "text", "text": "done"}]}]},
    {"id": "e", "type": "paragraph", "content": []},
    "not a block", 42, {"type": 7},
    {"id": "f", "type": "table", "content": {"type": "tableContent", "rows": [
       {"cells": [[{"type": "text", "text": "x"}],
                  {"type": "tableCell", "content": [{"type": "text", "text": "y"}]}]}]}},
    {"id": "g", "type": "image", "props": {"name": "chart.png", "url": "https://cdn/x"}},
    {"id": "h", "type": "codeBlock", "props": {"language": "js"},
     "content": [{"type": "text", "text": "let a = 1;"}]}
  ])");
  // A 10'000 budget is large enough that nothing here is cut.
  EXPECT_EQ(document_text(blocks, 10'000),
            "## Plan\n"
            "Ask @Ada Lovelace about the siteLaunch\n"
            "  - [x] done\n"
            "| x | y |\n"
            "[image: chart.png]\n"
            "```js\nlet a = 1;\n```\n");
  // Input that is not an array reads as an empty document.
  EXPECT_EQ(document_text(json("blocks?"), 100), "");
}

TEST(DocumentText, StopsAtABlocksEndWithinItsBudgetAndCutsDeepNesting) {
  json blocks = json::array();
  for (int i = 0; i < 100; ++i)
    blocks.push_back(
        {{"type", "paragraph"},
         {"content", json::array({{{"type", "text"}, {"text", "line " + std::to_string(i)}}})}});
  std::string text = document_text(blocks, 40);
  EXPECT_EQ(text,
            "line 0\nline 1\nline 2\nline 3\nline 4\n[The rest of the document is left out.]\n");

  json deep = {{"type", "paragraph"},
               {"content", json::array({{{"type", "text"}, {"text", "x"}}})}};
  // Fifty empty wrappers put the only text 51 levels deep. The expected empty result shows that
  // text this deep is dropped and that paragraphs with no content add no lines.
  for (int i = 0; i < 50; ++i) deep = {{"type", "paragraph"}, {"children", json::array({deep})}};
  EXPECT_EQ(document_text(json::array({deep}), 10'000), "");
}

// The user turn joins its sections with blank lines and fences the selected text and the document
// in triple quotes. The system turn comes first.
TEST(WritingPrompt, PutsTheTaskTheTextTheTitleAndTheDocumentInOneUserTurn) {
  json context = {
      {"title", "Roadmap"},
      {"blocks",
       json::parse(R"([{"type":"paragraph","content":[{"type":"text","text":"Ship it."}]}])")}};
  WritingPrompt p = writing_prompt("shorter", "A long sentence.", context);
  ASSERT_EQ(p.refusal, "");
  ASSERT_EQ(p.turns.size(), 2u);
  EXPECT_EQ(p.turns[0].role, "system");
  EXPECT_EQ(p.turns[1].content,
            "Task: Make the text shorter, keeping its meaning.\n\n"
            "Text:\n\"\"\"\nA long sentence.\n\"\"\"\n\n"
            "Document title: Roadmap\n\n"
            "Document:\n\"\"\"\nShip it.\n\"\"\"");

  // Writing from the title needs no selection; a context of the wrong shape counts as none.
  WritingPrompt generated = writing_prompt("writeemail", " ", json("junk"));
  // "writeemail" works from the title, so a whitespace-only message is not refused. A string
  // context has no title, which shows as "(none)", and no blocks, so no Document section is added.
  ASSERT_EQ(generated.refusal, "");
  EXPECT_EQ(generated.turns[1].content,
            "Task: Write an email about the document's title.\n\nDocument title: (none)");
}

// Every refusal comes with no turns, so callers can test either field.
TEST(WritingPrompt, RefusesClearlyWhatItCannotAsk) {
  // One byte over each cap is enough to be refused.
  std::string too_long_text(kMaxMessageBytes + 1, 'a');
  std::string too_long_request(kMaxWritingActionBytes + 1, 'a');
  struct Case {
    std::string action, message, refusal_contains;
  };
  // Both Rework and Continue need a selection. Blank text such as "  \n" counts as none.
  const Case cases[] = {
      {"", "text", "Choose an action"},
      {too_long_request, "text", "request to the AI writing tool is too long"},
      {"shorter", too_long_text, "selected text is too long"},
      {"shorter", "  \n", "Select the text"},
      {"continue", "", "Select the text"},
  };
  for (const auto& c : cases) {
    WritingPrompt p = writing_prompt(c.action, c.message, json::object());
    EXPECT_NE(p.refusal.find(c.refusal_contains), std::string::npos) << c.refusal_contains;
    EXPECT_TRUE(p.turns.empty());
  }
  // A long title is cut at a whole character.
  std::string title(kMaxTitleBytes - 1, 'a');
  // "é" takes two bytes in UTF-8, so the title is kMaxTitleBytes + 1 bytes long. Cutting at the
  // cap would split it, so the whole character goes and kMaxTitleBytes - 1 'a's remain.
  title += "é";
  // Without blocks the prompt ends at the title line, which is what ends_with relies on.
  WritingPrompt p = writing_prompt("writereport", "", {{"title", title}});
  EXPECT_TRUE(
      p.turns[1].content.ends_with("Document title: " + std::string(kMaxTitleBytes - 1, 'a')));
}

}  // namespace
}  // namespace brisklane::domain::ai
