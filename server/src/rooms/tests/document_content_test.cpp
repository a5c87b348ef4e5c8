/*
 * Checks two steps: reading the editor's blocks out of a room's state as JSON, and writing that
 * JSON into a document's description. A write that changes the description also sends a notice on
 * the subDoc topic that only the document's team hears.
 */
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "rooms/document_content.hpp"
#include "rooms/tests/fakes.hpp"
#include "support/service_fixture.hpp"

using namespace brisklane;

namespace {

// An editor document: one paragraph block "b1" reading "Hello".
const std::string kHelloDocument = rooms::fakes::from_hex(
    "0106050007010e646f63756d656e742d73746f7265030a626c6f636b47726f757007000500030e626c6f636b"
    "436f6e7461696e65720700050103097061726167726170680700050206040005030548656c6c6f2800050102"
    "6964017702623100");

}  // namespace

// A state with no editor fragment gives an empty array, while bytes that do not decode give no
// value at all.
TEST(DocumentContent, ReadsTheEditorsBlocksFromARoomsState) {
  auto blocks = rooms::document_blocks_json(kHelloDocument);
  ASSERT_TRUE(blocks);
  auto parsed = nlohmann::json::parse(*blocks);
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(parsed[0]["id"], "b1");
  EXPECT_EQ(parsed[0]["type"], "paragraph");
  EXPECT_EQ(parsed[0]["content"][0]["text"], "Hello");

  EXPECT_EQ(rooms::document_blocks_json(rooms::fakes::kFirst), "[]") << "no editor fragment";
  EXPECT_FALSE(rooms::document_blocks_json("\x03junk"));
}

// doc1 starts with no description, while link1's description holds an address that the writer must
// leave as it is.
TEST(DocumentContent, WritesTheDescriptionOfOrdinaryDocumentsAndTellsTheirSpace) {
  brisklane::testing::InProcessService svc;
  auto ann = svc.user("Ann");
  auto zed = svc.user("Zed");
  auto team = svc.team("Team", ann);
  svc.team("Other", zed);
  auto space = svc.space(team, "Space", ann, {ann});
  const char* now = "2026-01-01T00:00:00.000Z";
  svc.sql(
      "INSERT INTO walls (id, team_id, project_id, author_id, description, created_at, "
      "updated_at) VALUES ('doc1', ?, ?, ?, NULL, ?, ?), ('link1', ?, ?, ?, "
      "'https://example.com/sheet', ?, ?)",
      {team, space, ann, now, now, team, space, ann, now, now});
  auto& hub = svc.app().services.hub;
  std::map<std::string, std::vector<pubsub::Event>> heard;
  // Ann and Zed both subscribe to the same topic, so the test can show the notice reaches only the
  // document's team.
  for (const auto& user : {ann, zed}) {
    pubsub::Subscriber subscriber;
    subscriber.user_id = user;
    subscriber.topic = "subDoc";
    subscriber.deliver = [&heard, user](const pubsub::Delivery& d) {
      heard[user].push_back(d.event());
    };
    hub.subscribe(std::move(subscriber));
  }

  auto blocks = *rooms::document_blocks_json(kHelloDocument);
  // The first write changes the row and returns true. Writing identical blocks again returns
  // false, and so does a write to the linked document.
  EXPECT_TRUE(rooms::write_document_description(svc.db(), hub, "doc1", blocks));
  EXPECT_FALSE(rooms::write_document_description(svc.db(), hub, "doc1", blocks)) << "unchanged";
  EXPECT_FALSE(rooms::write_document_description(svc.db(), hub, "link1", blocks))
      << "a linked document keeps its address";
  auto row = svc.db().query_one("SELECT description FROM walls WHERE id = 'doc1'");
  EXPECT_EQ(store::text(*row, "description"), blocks);
  row = svc.db().query_one("SELECT description FROM walls WHERE id = 'link1'");
  EXPECT_EQ(store::text(*row, "description"), "https://example.com/sheet");
  // Only the one changing write is announced. Ann hears a single event carrying the new
  // description; neither the repeat nor the refused link write adds another.
  ASSERT_EQ(heard[ann].size(), 1u);
  EXPECT_EQ(heard[ann][0].payload["subDoc"]["description"], blocks);
  EXPECT_TRUE(heard[zed].empty()) << "another team hears nothing";
}
