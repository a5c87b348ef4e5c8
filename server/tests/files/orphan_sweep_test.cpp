// The sweep of stored objects that nothing refers to, over a running service's own data folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "domain/files/orphan_sweep.hpp"
#include "file_fixture.hpp"
#include "storage/local_disk_store.hpp"

using namespace brisklane;
using namespace brisklane::testing;

namespace {

// Seconds since the epoch, the unit of the sweep's clock and of its 86,400-second grace.
std::int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TEST(OrphanSweep, RemovesOnlyOldObjectsThatNothingRefersTo) {
  RunningService service;
  Member ada = sign_up_member(service, "ada@example.com", "Ada");
  // Whether an object exists under data/files/objects, where the local store keeps uploaded bytes.
  auto stored = [&](const std::string& path) {
    return std::filesystem::exists(service.root() / "data" / "files" / "objects" / path);
  };
  auto upload = [&](const std::string& path) {
    ASSERT_EQ(put(service, upload_target(ada, path, "image/png"), "png", "image/png").status, 200u)
        << path;
  };
  // Inserts a wall row directly, with the given text as its description.
  auto insert_wall = [&](const std::string& id, const std::string& description) {
    service.sql(
        "INSERT INTO walls (id, team_id, project_id, title, description, created_at, "
        "updated_at) VALUES ('" +
        id + "', '" + ada.team + "', '" + ada.space + "', 'Doc', '" + description +
        "', 'now', 'now')");
  };
  const std::string docs = ada.team + "/docs/" + ada.space + "/";
  const std::string kept_room = "65f1c0ffee00000000000001";
  const std::string gone_room = "65f1c0ffee00000000000002";

  const std::string never_recorded = ada.team + "/" + ada.space + "/files/never-recorded";
  const std::string recorded =
      upload_file(service, ada, "kept.png", "image/png", "png", json::object())["location"];
  const std::string chat_upload = ada.team + "/privates/65f1c0ffee00000000000009/sent";
  const std::string in_document = docs + kept_room + "/in-document";
  const std::string of_deleted_document = docs + gone_room + "/of-deleted-document";
  const std::string from_stand_in_room = docs + "temp/shown-by-a-document";
  const std::string unknown_layout = ada.team + "/avatars/picture";
  // These paths are uploaded with no setFile record; only recorded goes through upload_file.
  for (const auto& path : {never_recorded, chat_upload, in_document, of_deleted_document,
                           from_stand_in_room, unknown_layout})
    upload(path);
  // kept_room gets a wall with an empty description, so in_document is kept only because its
  // folder names a live document; gone_room gets no wall.
  insert_wall(kept_room, "[]");
  // A second wall links the temp object through an image url in its description, which keeps it
  // even though no wall has that folder's name.
  insert_wall("65f1c0ffee00000000000003",
              "[{\"type\":\"image\",\"props\":{\"url\":\"/files/" + from_stand_in_room + "\"}}]");

  auto db = service.open_database();
  auto objects = storage::open_local_disk_store(service.root() / "data" / "files");

  // Everything is younger than the grace period: a record may still be on its way.
  EXPECT_EQ(domain::files::sweep_orphaned_objects(*db, *objects, {unix_now(), 86'400}), 0u);
  EXPECT_TRUE(stored(never_recorded));

  const std::int64_t two_days_later = unix_now() + 2 * 86'400;
  // Two days on, every object is past the grace and three go: the never-recorded file, the chat
  // upload and the deleted document's object.
  EXPECT_EQ(domain::files::sweep_orphaned_objects(*db, *objects, {two_days_later, 86'400}), 3u);
  struct Case {
    const std::string& path;
    bool kept;
  };
  // Kept: the recorded file, the object in a live document's folder, the temp object a description
  // links to, and the avatars path.
  for (const Case& c :
       {Case{never_recorded, false}, Case{chat_upload, false}, Case{of_deleted_document, false},
        Case{recorded, true}, Case{in_document, true}, Case{from_stand_in_room, true},
        Case{unknown_layout, true}})
    EXPECT_EQ(stored(c.path), c.kept) << c.path;
}
