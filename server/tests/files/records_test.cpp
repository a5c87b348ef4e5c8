// File and folder records over GraphQL against the service on loopback: what each operation
// stores and publishes, and that none of them crosses from one team into another.
#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <vector>

#include "file_fixture.hpp"

using namespace brisklane;
using namespace brisklane::testing;

namespace {

// The same selection is used for the subscription and for ediFile, so an event can be compared
// field by field with the mutation's answer.
const char* kFile = "id name shared location folder { id } project { id }";

// One service and two members are shared by every test in the suite, so records made by earlier
// tests stay around; tests that need an empty team or a particular membership sign up a member of
// their own.
class FileRecords : public ::testing::Test {
 protected:
  // Runs once per suite rather than once per test, so signing up Ada and Bob is not repeated.
  static void SetUpTestSuite() {
    service_ = new RunningService();
    ada_ = new Member(sign_up_member(*service_, "ada@example.com", "Ada"));
    bob_ = new Member(sign_up_member(*service_, "bob@example.com", "Bob"));
  }
  // Deletes in the reverse order of creation, so the members go before the service they were made
  // on.
  static void TearDownTestSuite() {
    delete bob_;
    delete ada_;
    delete service_;
  }
  // Looks for the stored object on disk, taking the location that an upload returns (team first)
  // as a path under the objects folder.
  static bool stored(const std::string& path) {
    return std::filesystem::exists(service_->root() / "data" / "files" / "objects" / path);
  }
  // Only the HTTP status is returned, which is enough to tell whether a signed address still
  // serves its object.
  static unsigned fetch(const std::string& address) {
    return http_request(service_->port(), "GET", target_of(address)).status;
  }

  static inline RunningService* service_ = nullptr;
  static inline Member* ada_ = nullptr;
  static inline Member* bob_ = nullptr;
};

// Subscribes a fresh socket to each root field for `team`, the subscription's id being its
// root field.
void subscribe(WsClient& ws, const std::string& team, std::initializer_list<const char*> fields) {
  // The transport needs connection_init to be acknowledged before any subscribe is sent.
  ws.send(R"({"type":"connection_init"})");
  EXPECT_EQ(ws.receive_json()->value("type", ""), "connection_ack");
  // Using the root field as the id lets a test tell which feed a later message came from, as the
  // check for "subFile" on Carol's socket does.
  for (const char* field : fields)
    ws.send(json{
        {"id", field},
        {"type", "subscribe"},
        {"payload",
         {{"query", std::string("subscription S($t: ID!) { ") + field + "(team: $t) { id name } }"},
          {"variables", {{"t", team}}}}}}
                .dump());
  // Messages are handled in order: the answer to a ping means the subscriptions are open.
  ws.send(R"({"type":"ping"})");
  // A missing pong fails the expectation here rather than leaving the later receives to wait on a
  // subscription that never opened.
  auto pong = ws.receive_json();
  EXPECT_TRUE(pong && pong->value("type", "") == "pong");
}

// A null parent puts the folder at the top of the member's space. The kind defaults to "files". An
// error fails the expectation, but the call still returns, and then gives a null result.
json folder(const Member& m, const std::string& name, const json& parent = nullptr,
            const char* type = "files") {
  json answer = m.graphql(
      R"(mutation F($name: String!, $project: ID!, $folder: ID, $type: String) {
        setFolder(name: $name, project: $project, folder: $folder, type: $type) {
          id name type upfolder { id } project { id } } })",
      {{"name", name}, {"project", m.space}, {"folder", parent}, {"type", type}});
  EXPECT_EQ(first_error(answer), "");
  return answer["data"]["setFolder"];
}

}  // namespace

// Ada's one file goes through edit, sharing, duplication and deletion in turn, and each step
// checks both the record and the stored object.
TEST_F(FileRecords, FilesAreRecordedMovedSharedAndDeletedWithTheirObject) {
  json file = upload_file(*service_, *ada_, "plan.txt", "text/plain", "the plan",
                          {{"project", ada_->space}});
  const std::string id = file["id"];
  const std::string path = file["location"];

  // The subscription opens after the upload and covers subFile only, so the folder made below
  // sends nothing on it and the first event is the edit.
  auto ws = WsClient(service_->port(), "/graphql", "graphql-transport-ws", ada_->cookies());
  ws.send(R"({"type":"connection_init"})");
  ASSERT_EQ(ws.receive_json()->value("type", ""), "connection_ack");
  ws.send(json{{"id", "1"},
               {"type", "subscribe"},
               {"payload",
                {{"query", std::string("subscription S($team: ID!) { subFile(team: $team) { ") +
                               kFile + " } }"},
                 {"variables", {{"team", ada_->team}}}}}}
              .dump());

  json box = folder(*ada_, "Box");
  // Moves the file and renames it in one call; the padded name comes back trimmed, as the next
  // checks expect.
  json moved = ada_->graphql(
      std::string("mutation E($file: ID!, $folder: ID, $name: String) { ediFile(file: $file, "
                  "folder: $folder, name: $name) { ") +
          kFile + " } }",
      {{"file", id}, {"folder", box["id"]}, {"name", "  plan v2.txt "}});
  ASSERT_EQ(first_error(moved), "");
  EXPECT_EQ(moved["data"]["ediFile"]["name"], "plan v2.txt");
  EXPECT_EQ(moved["data"]["ediFile"]["folder"]["id"], box["id"]);
  // receive_json gives an optional, which is checked before it is dereferenced.
  auto event = ws.receive_json();
  ASSERT_TRUE(event);
  EXPECT_EQ((*event)["payload"]["data"]["subFile"]["name"], "plan v2.txt");

  // The folder list holds it; getFile reads it.
  json listed =
      ada_->graphql("query G($f: ID) { getFiles(folder: $f) { id } }", {{"f", box["id"]}});
  EXPECT_EQ(listed["data"]["getFiles"].size(), 1u);
  EXPECT_EQ(ada_->graphql("query G($f: ID) { getFile(file: $f) { name } }",
                          {{"f", id}})["data"]["getFile"]["name"],
            "plan v2.txt");

  // Public sharing opens the signed address to visitors, and closing it shuts it again.
  const char* kPublic = "query P($file: ID!) { signedDownloadPublicURL(file: $file) }";
  Browser visitor(service_->port());
  // An unshared file gives the visitor the same "File not found" as a file that does not exist.
  EXPECT_EQ(first_error(visitor.graphql(kPublic, {{"file", id}})), "File not found");
  const char* kShare =
      "mutation S($file: ID!, $s: Boolean) { ediFile(file: $file, shared: $s) { shared } }";
  EXPECT_EQ(ada_->graphql(kShare, {{"file", id}, {"s", true}})["data"]["ediFile"]["shared"], true);
  json opened = visitor.graphql(kPublic, {{"file", id}});
  ASSERT_EQ(first_error(opened), "");
  const std::string handed_out = opened["data"]["signedDownloadPublicURL"];
  EXPECT_EQ(http_request(service_->port(), "GET", target_of(handed_out)).body, "the plan");
  // A member of another team is a visitor here: the shared file only.
  EXPECT_EQ(first_error(bob_->graphql(kPublic, {{"file", id}})), "");
  ada_->graphql(kShare, {{"file", id}, {"s", false}});
  EXPECT_EQ(first_error(visitor.graphql(kPublic, {{"file", id}})), "File not found");
  EXPECT_EQ(first_error(bob_->graphql(kPublic, {{"file", id}})), "File not found");
  // The address already handed out closes with the sharing, long before it expires.
  EXPECT_EQ(fetch(handed_out), 403u);
  ada_->graphql(kShare, {{"file", id}, {"s", true}});
  // Sharing the file again makes the same address serve again, so the check is made against the
  // current state when the address is fetched.
  EXPECT_EQ(fetch(handed_out), 200u);
  ada_->graphql(kShare, {{"file", id}, {"s", false}});
  // While the file is unshared, Ada as a member still gets an address, and it serves. What an
  // address grants therefore depends on how it was issued, not only on the file's sharing.
  const std::string members_address =
      ada_->graphql(kPublic, {{"file", id}})["data"]["signedDownloadPublicURL"];
  EXPECT_EQ(fetch(members_address), 200u);

  // A duplicate shares the stored object, which goes with the last record pointing at it.
  json copy = ada_->graphql(
      R"(mutation C($location: String!) { setFile(name: "plan copy.txt", code: "c", type:
        "text/plain", size: 8, location: $location) { id location } })",
      {{"location", path}});
  ASSERT_EQ(first_error(copy), "");
  const char* kDelete = "mutation D($file: ID!) { delFile(file: $file) { id } }";
  // Deleting the first record leaves the object in place, because the copy still points at it.
  EXPECT_EQ(ada_->graphql(kDelete, {{"file", id}})["data"]["delFile"]["id"], id);
  EXPECT_TRUE(stored(path));
  // The object lives on for the copy, but the deleted record's address no longer serves it.
  EXPECT_EQ(fetch(members_address), 403u);
  // Deleting the copy, the last record pointing at the object, removes the stored object too.
  ada_->graphql(kDelete, {{"file", copy["data"]["setFile"]["id"]}});
  EXPECT_FALSE(stored(path));
  EXPECT_EQ(first_error(ada_->graphql("query G($f: ID) { getFile(file: $f) { id } }", {{"f", id}})),
            "File not found");
}

// Each case keeps every other field valid and spoils one, so the expected message can only come
// from that field.
TEST_F(FileRecords, RecordsNeedAStoredObjectAndSoundFields) {
  // Follows the team/space/files/ layout of Ada's own uploads, but nothing was ever stored there.
  const std::string missing = ada_->team + "/" + ada_->space + "/files/never-uploaded";
  const char* kSet =
      R"(mutation S($name: String!, $type: String!, $size: Float!, $location: String!,
    $category: String) { setFile(name: $name, code: "c", type: $type, size: $size,
    location: $location, category: $category) { id } })";
  json stored_file = upload_file(*service_, *ada_, "a.txt", "text/plain", "a", json::object());
  const std::string real = stored_file["location"];
  struct Case {
    json vars;
    std::string error;
  };
  // The cases run in this order: a missing object, a path that climbs out, a blank name, a bad
  // media type, a negative size, then an unknown category.
  const Case cases[] = {
      {{{"name", "a"}, {"type", "text/plain"}, {"size", 1}, {"location", missing}},
       "No file is stored at this location"},
      {{{"name", "a"}, {"type", "text/plain"}, {"size", 1}, {"location", "../../etc/passwd"}},
       "A storage path segment may not start with a dot"},
      {{{"name", "   "}, {"type", "text/plain"}, {"size", 1}, {"location", real}},
       "File name cannot be empty"},
      {{{"name", "a"}, {"type", "not a type"}, {"size", 1}, {"location", real}},
       "The file type is not a valid media type"},
      {{{"name", "a"}, {"type", "text/plain"}, {"size", -1}, {"location", real}},
       "The size cannot be negative"},
      {{{"name", "a"}, {"type", "text/plain"}, {"size", 1}, {"location", real}, {"category", "x"}},
       "The category must be media, document or story"},
  };
  // Streaming the variables into the failure message shows which case failed.
  for (const auto& c : cases)
    EXPECT_EQ(first_error(ada_->graphql(kSet, c.vars)), c.error) << c.vars;

  // A picture sent whole as its own thumbnail: a small one is kept, a large one left out, and
  // the record made either way, since the upload itself has succeeded.
  const char* kWithThumbnail = R"(mutation S($location: String!, $base64: String) {
    setFile(name: "p.png", code: "c", type: "image/png", size: 1, location: $location,
    base64: $base64) { base64 } })";
  // A small picture sent as a thumbnail is stored and returned unchanged.
  const std::string small = "data:image/png;base64,iVBORw0KGgo=";
  // About 600 KiB of payload is too large to keep, yet the call still succeeds and the record is
  // made with a null thumbnail.
  const std::string large = "data:image/png;base64," + std::string(600 * 1024, 'A');
  EXPECT_EQ(ada_->graphql(kWithThumbnail,
                          {{"location", real}, {"base64", small}})["data"]["setFile"]["base64"],
            small);
  json without = ada_->graphql(kWithThumbnail, {{"location", real}, {"base64", large}});
  ASSERT_EQ(first_error(without), "");
  EXPECT_TRUE(without["data"]["setFile"]["base64"].is_null());
  // A data address that is not a picture is the one thumbnail case that fails the whole call.
  EXPECT_EQ(first_error(ada_->graphql(kWithThumbnail,
                                      {{"location", real}, {"base64", "javascript:alert(1)"}})),
            "The thumbnail must be a picture as a data address");
}

// Folders nest, are renamed, and when deleted take along their subfolders, their files and the
// objects stored for those files.
TEST_F(FileRecords, FoldersNestRenameAndLeaveTheirContentsWhenDeleted) {
  json outer = folder(*ada_, "Outer");
  json inner = folder(*ada_, "Inner", outer["id"]);
  EXPECT_EQ(inner["upfolder"]["id"], outer["id"]);
  // A folder of kind "docs" in the same space, used to show that the two kinds cannot nest in each
  // other.
  json docs_folder = folder(*ada_, "Notes", nullptr, "docs");
  EXPECT_EQ(first_error(ada_->graphql(
                R"(mutation F($p: ID!, $f: ID) { setFolder(name: "x", project: $p, folder: $f,
                  type: "files") { id } })",
                {{"p", ada_->space}, {"f", docs_folder["id"]}})),
            "A folder goes inside a folder of the same space and kind");
  json renamed =
      ada_->graphql(R"(mutation E($f: ID) { ediFolder(name: "Renamed", folder: $f) { name } })",
                    {{"f", inner["id"]}});
  EXPECT_EQ(renamed["data"]["ediFolder"]["name"], "Renamed");
  EXPECT_EQ(ada_->graphql("query G($f: ID) { getFolder(folder: $f) { name } }",
                          {{"f", inner["id"]}})["data"]["getFolder"]["name"],
            "Renamed");

  // Uploaded with a folder and no project; the record takes its project from the folder, as the
  // next check shows.
  json file =
      upload_file(*service_, *ada_, "deep.txt", "text/plain", "deep", {{"folder", inner["id"]}});
  EXPECT_EQ(file["project"]["id"], ada_->space);
  json outside =
      upload_file(*service_, *ada_, "top.txt", "text/plain", "top", {{"project", ada_->space}});
  // Deleting the outer folder also deletes Inner inside it, and Inner's file.
  ada_->graphql("mutation D($f: ID!) { delFolder(folder: $f) { id } }", {{"f", outer["id"]}});
  EXPECT_EQ(first_error(ada_->graphql("query G($f: ID) { getFolder(folder: $f) { id } }",
                                      {{"f", inner["id"]}})),
            "No such folder");
  // What the folders held goes with them, stored object and all; nothing outside them does.
  EXPECT_EQ(first_error(
                ada_->graphql("query G($f: ID) { getFile(file: $f) { id } }", {{"f", file["id"]}})),
            "File not found");
  EXPECT_FALSE(stored(file["location"]));
  EXPECT_TRUE(stored(outside["location"]));
}

// A new member gives a team with exactly one file, so deleting it empties the team's folders in
// the store.
TEST_F(FileRecords, DeletingTheLastFileLeavesNoEmptyFolderInTheStore) {
  Member cy = sign_up_member(*service_, "cy@example.com", "Cy");
  json file = upload_file(*service_, cy, "only.txt", "text/plain", "only", {{"project", cy.space}});
  const auto objects = service_->root() / "data" / "files" / "objects";
  const auto types = service_->root() / "data" / "files" / "types";
  ASSERT_TRUE(std::filesystem::exists(objects / cy.team));
  cy.graphql("mutation D($f: ID!) { delFile(file: $f) { id } }", {{"f", file["id"]}});
  // Both the objects and the types folders of the team are gone once they are empty, but the
  // objects root itself remains for other teams.
  EXPECT_FALSE(std::filesystem::exists(objects / cy.team));
  EXPECT_FALSE(std::filesystem::exists(types / cy.team));
  EXPECT_TRUE(std::filesystem::exists(objects));
  // The emptied path takes a new upload as before.
  upload_file(*service_, cy, "again.txt", "text/plain", "again", {{"project", cy.space}});
}

// Events go to members of the file's space only. Belonging to the team is not enough, and no event
// leaks to another team.
TEST_F(FileRecords, LiveChangesReachOnlyTheMembersOfTheFilesSpace) {
  Member carol = sign_up_member(*service_, "carol@example.com", "Carol");
  // Carol belongs to Ada's team but not (yet) to her space.
  service_->sql("INSERT INTO team_members (team_id, user_id, created_at) VALUES ('" + ada_->team +
                "', '" + carol.id + "', 'now')");
  const char* kGraphqlWs = "graphql-transport-ws";
  WsClient at_ada(service_->port(), "/graphql", kGraphqlWs, ada_->cookies());
  WsClient at_carol(service_->port(), "/graphql", kGraphqlWs, carol.cookies());
  WsClient at_bob(service_->port(), "/graphql", kGraphqlWs, bob_->cookies());
  // All three sockets have their subscriptions open before anything changes, so a missing event
  // cannot come from a late subscription.
  subscribe(at_ada, ada_->team, {"subFile", "subFolder"});
  subscribe(at_carol, ada_->team, {"subFile", "subFolder"});
  subscribe(at_bob, bob_->team, {"subFile", "subFolder"});

  json file =
      upload_file(*service_, *ada_, "first.txt", "text/plain", "1", {{"project", ada_->space}});
  folder(*ada_, "First folder");
  // Ada gets both events in the order they happened. The root field differs between the two, so
  // the first key of the data is read instead of a fixed name.
  for (const char* expected : {"first.txt", "First folder"}) {
    auto event = at_ada.receive_json();
    ASSERT_TRUE(event);
    const json& data = (*event)["payload"]["data"];
    EXPECT_EQ(data.begin().value()["name"], expected);
  }

  // Each of the others hears next only of what is theirs to see: what Ada did before never
  // reaches them.
  service_->sql("INSERT INTO project_members (project_id, user_id) VALUES ('" + ada_->space +
                "', '" + carol.id + "')");
  ada_->graphql(R"(mutation E($f: ID!) { ediFile(file: $f, name: "second.txt") { id } })",
                {{"f", file["id"]}});
  auto carols = at_carol.receive_json();
  ASSERT_TRUE(carols);
  EXPECT_EQ((*carols)["id"], "subFile");
  EXPECT_EQ((*carols)["payload"]["data"]["subFile"]["name"], "second.txt");

  // Bob's own upload must be the first thing his socket receives, which shows that none of Ada's
  // three changes reached him.
  upload_file(*service_, *bob_, "bobs.txt", "text/plain", "b", {{"project", bob_->space}});
  auto bobs = at_bob.receive_json();
  ASSERT_TRUE(bobs);
  EXPECT_EQ((*bobs)["payload"]["data"]["subFile"]["name"], "bobs.txt");
}

// A signed-in member is told that the feature is not configured, but a visitor is refused as
// unauthenticated, so authentication is checked first.
TEST_F(FileRecords, PictureSuggestionsSayTheyAreNotConfigured) {
  const char* kPics = R"({ suggestPics(name: "sea") { img name } })";
  json answer = ada_->graphql(kPics);
  EXPECT_EQ(first_error(answer), "Picture suggestions are not configured on this service");
  EXPECT_EQ(answer["errors"][0]["extensions"]["code"], "NOT_CONFIGURED");
  Browser visitor(service_->port());
  EXPECT_EQ(visitor.graphql(kPics)["errors"][0]["extensions"]["code"], "UNAUTHENTICATED");
}

// Bob tries every query, mutation and subscription on Ada's file, folder, space or stored path,
// and then Ada's things are checked to be unchanged.
TEST_F(FileRecords, NoOperationCrossesIntoAnotherTeam) {
  json file = upload_file(*service_, *ada_, "secret.txt", "text/plain", "secret",
                          {{"project", ada_->space}});
  json box = folder(*ada_, "Private box");
  const std::string id = file["id"], path = file["location"], box_id = box["id"];
  json bobs_file =
      upload_file(*service_, *bob_, "bob.txt", "text/plain", "bob", {{"project", bob_->space}});

  struct Case {
    const char* name;
    std::string query;
    json vars;
  };
  // Some cases reach in with Bob's own file or object, moving it into Ada's folder or space, so
  // both directions across teams are covered.
  const Case cases[] = {
      {"getFile", "query Q($f: ID) { getFile(file: $f) { id } }", {{"f", id}}},
      {"getFiles", "query Q($p: ID) { getFiles(project: $p) { id } }", {{"p", ada_->space}}},
      {"signedDownloadPublicURL",
       "query Q($f: ID!) { signedDownloadPublicURL(file: $f) }",
       {{"f", id}}},
      {"signedDownloadPublicURLDoc",
       "query Q($u: String!) { signedDownloadPublicURLDoc(url: $u) }",
       {{"u", "http://brisklane.test/files/" + path}}},
      {"signedUploadURL",
       "query Q($p: String!) { signedUploadURL(filename: $p, filetype: \"text/plain\") { original "
       "} }",
       {{"p", ada_->team + "/" + ada_->space + "/files/intruder"}}},
      {"setFile into her space",
       "mutation M($p: ID, $l: String!) { setFile(name: \"x\", code: \"c\", type: \"text/plain\", "
       "size: 1, location: $l, project: $p) { id } }",
       {{"p", ada_->space}, {"l", bobs_file["location"]}}},
      {"setFile of her object",
       "mutation M($l: String!) { setFile(name: \"x\", code: \"c\", type: \"text/plain\", size: 1, "
       "location: $l) { id } }",
       {{"l", path}}},
      {"ediFile", "mutation M($f: ID!) { ediFile(file: $f, shared: true) { id } }", {{"f", id}}},
      {"ediFile into her folder",
       "mutation M($f: ID!, $to: ID) { ediFile(file: $f, folder: $to) { id } }",
       {{"f", bobs_file["id"]}, {"to", box_id}}},
      {"ediFile into her space",
       "mutation M($f: ID!, $to: ID) { ediFile(file: $f, project: $to) { id } }",
       {{"f", bobs_file["id"]}, {"to", ada_->space}}},
      {"delFile", "mutation M($f: ID!) { delFile(file: $f) { id } }", {{"f", id}}},
      {"getFolder", "query Q($f: ID) { getFolder(folder: $f) { id } }", {{"f", box_id}}},
      {"getFolders", "query Q($p: ID) { getFolders(project: $p) { id } }", {{"p", ada_->space}}},
      {"setFolder",
       "mutation M($p: ID!) { setFolder(name: \"x\", project: $p) { id } }",
       {{"p", ada_->space}}},
      {"ediFolder",
       "mutation M($f: ID) { ediFolder(name: \"x\", folder: $f) { id } }",
       {{"f", box_id}}},
      {"delFolder", "mutation M($f: ID!) { delFolder(folder: $f) { id } }", {{"f", box_id}}},
  };
  // Each case must fail, though the message is not checked; on failure the whole answer is
  // printed.
  for (const auto& c : cases) {
    json answer = bob_->graphql(c.query, c.vars);
    EXPECT_NE(first_error(answer), "") << c.name << ": " << answer.dump();
  }
  // Subscribing to her team's files is refused too.
  WsClient ws(service_->port(), "/graphql", "graphql-transport-ws", bob_->cookies());
  ws.send(R"({"type":"connection_init"})");
  ASSERT_EQ(ws.receive_json()->value("type", ""), "connection_ack");
  ws.send(json{{"id", "1"},
               {"type", "subscribe"},
               {"payload",
                {{"query", "subscription S($t: ID!) { subFile(team: $t) { id } }"},
                 {"variables", {{"t", ada_->team}}}}}}
              .dump());
  // The refusal comes as an error message on the socket rather than as an event.
  auto refusal = ws.receive_json();
  ASSERT_TRUE(refusal);
  EXPECT_EQ((*refusal)["type"], "error");

  // Everything of hers is as it was.
  json still = ada_->graphql("query Q($f: ID) { getFile(file: $f) { name shared } }", {{"f", id}});
  EXPECT_EQ(still["data"]["getFile"]["name"], "secret.txt");
  EXPECT_EQ(still["data"]["getFile"]["shared"], false);
  EXPECT_EQ(ada_->graphql("query Q($f: ID) { getFolder(folder: $f) { name } }",
                          {{"f", box_id}})["data"]["getFolder"]["name"],
            "Private box");
  EXPECT_TRUE(stored(path));
}

// A picture used in a shared document is opened to visitors. Other objects in the same room, and
// addresses outside the store, are not.
TEST_F(FileRecords, SharedDocumentsShowTheirPicturesToVisitors) {
  // Serves both as the wall's id and as the room segment of the picture's path.
  const std::string room = "65f1c0ffee00000000000001";
  const std::string path = ada_->team + "/docs/" + ada_->space + "/" + room + "/pic.png";
  ASSERT_EQ(
      put(*service_, upload_target(*ada_, path, "image/png"), "png bytes", "image/png").status,
      200u);
  const std::string address = "http://brisklane.test/files/" + path;
  // The wall's description holds a block that shows the picture by its full address; the wall
  // starts unshared.
  service_->sql(
      "INSERT INTO walls (id, team_id, project_id, title, description, shared, "
      "created_at, updated_at) VALUES ('" +
      room + "', '" + ada_->team + "', '" + ada_->space +
      "', 'Doc', '[{\"type\":\"image\",\"props\":{\"url\":\"" + address +
      "\"}}]', 0, 'now', 'now')");
  const char* kDoc = "query Q($u: String!) { signedDownloadPublicURLDoc(url: $u) }";
  Browser visitor(service_->port());
  // While the wall is unshared, a visitor cannot get the picture signed.
  EXPECT_EQ(first_error(visitor.graphql(kDoc, {{"u", address}})), "File not found");
  // A member has it signed whether or not the document is shared.
  EXPECT_EQ(first_error(ada_->graphql(kDoc, {{"u", address}})), "");
  service_->sql("UPDATE walls SET shared = 1 WHERE id = '" + room + "'");
  json answer = visitor.graphql(kDoc, {{"u", address}});
  ASSERT_EQ(first_error(answer), "");
  EXPECT_EQ(
      http_request(service_->port(), "GET", target_of(answer["data"]["signedDownloadPublicURLDoc"]))
          .body,
      "png bytes");
  // Only what the shared document shows: another object of the same room stays closed.
  const std::string unrelated = ada_->team + "/docs/" + ada_->space + "/" + room + "/other.png";
  put(*service_, upload_target(*ada_, unrelated, "image/png"), "other", "image/png");
  EXPECT_EQ(first_error(visitor.graphql(kDoc, {{"u", "http://brisklane.test/files/" + unrelated}})),
            "File not found");
  // An address of another host is refused with its own message, not treated as a missing file.
  EXPECT_EQ(first_error(visitor.graphql(kDoc, {{"u", "https://elsewhere.example/x.png"}})),
            "This is not the address of a stored file");
}

// A picture recorded with no thumbnail gets a JPEG one made by the service.
TEST_F(FileRecords, PicturesRecordedWithoutAThumbnailGetOneMade) {
  // 64 × 48 pixels at 3 bytes each, every byte 255.
  std::vector<unsigned char> white(64 * 48 * 3, 255);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 64;
  image.height = 48;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // The first call only sizes the encoded PNG; the second writes into a buffer of that size and
  // updates size to the bytes actually written, which the resize then keeps.
  ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, white.data(), 0, nullptr));
  std::string bytes(size, '\0');
  ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, white.data(), 0, nullptr));
  bytes.resize(size);

  json picture = upload_file(*service_, *ada_, "white.png", "image/png", bytes, json::object());
  json read =
      ada_->graphql("query Q($f: ID!) { getFile(file: $f) { base64 } }", {{"f", picture["id"]}});
  // rfind at position 0 is a starts-with test, so it passes only when the thumbnail is a JPEG data
  // address.
  EXPECT_EQ(
      read["data"]["getFile"]["base64"].get<std::string>().rfind("data:image/jpeg;base64,", 0), 0u);
}
