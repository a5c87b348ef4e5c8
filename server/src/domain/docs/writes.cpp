/*
 * Creates, changes and deletes documents for the GraphQL mutations. Each write first settles where
 * the document lives and whether the caller may touch it (through a folder, a space or the
 * caller's personal space), checks text arguments against length caps, and then writes the row.
 * Creation and update then publish the stored row on subDoc and answer it through load_wall;
 * deletion answers the record as it was read before the row was removed. Errors for unseen
 * folders, spaces and documents read as if they did not exist.
 */
#include "domain/docs/writes.hpp"

#include <cctype>

#include "domain/docs/publish.hpp"
#include "domain/docs/records.hpp"
#include "domain/membership.hpp"

namespace brisklane::domain::docs {

using gql::ResolveInfo;

namespace {

// Length caps are in bytes, so a multi-byte character uses up more than one.
constexpr std::size_t kMaxIdLength = 64;
constexpr std::size_t kMaxTitleLength = 500;
constexpr std::size_t kMaxEmojiLength = 64;
constexpr std::size_t kMaxAddressLength = 4096;

// Document ids are also collaboration room names and parts of upload paths.
bool client_id_ok(const std::string& id) {
  // E.g. "doc-12_a" passes, while "a/b", "a b" and "" all fail.
  if (id.empty() || id.size() > kMaxIdLength) return false;
  // The cast keeps std::isalnum defined for bytes above 127.
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  return true;
}

std::string trimmed(const std::string& s) {
  // E.g. "  hi \n" becomes "hi"; a string of only spaces and line breaks becomes empty.
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

store::Value optional_text_value(const json& v, const char* what, std::size_t max_length) {
  // A JSON null stores NULL; any other value must be a string, since get<std::string> throws on
  // other JSON types.
  if (v.is_null()) return nullptr;
  std::string text = v.get<std::string>();
  if (text.size() > max_length) throw bad_input(std::string(what) + " is too long");
  return text;
}

// What clients write into a description is a linked document's address, which other members'
// browsers open in a frame: only https addresses. The block JSON of ordinary documents is
// written by the collaboration rooms, never through here.
store::Value linked_address(const json& v) {
  if (v.is_null()) return nullptr;
  std::string address = trimmed(v.get<std::string>());
  if (address.rfind("https://", 0) != 0 || address.size() <= 8)
    throw bad_input("A linked document's address must start with https://");
  if (address.size() > kMaxAddressLength) throw bad_input("The address is too long");
  return address;
}

struct Place {
  std::string team;
  store::Value project = nullptr;
  store::Value folder = nullptr;
};

// A documents folder the caller sees, and the space it belongs to.
std::pair<std::string, std::optional<std::string>> docs_folder(store::Database& db,
                                                               const std::string& me,
                                                               const std::string& folder) {
  // The row is read before the visibility check; a missing folder and an unseen one raise the same
  // error.
  auto row = db.query_one("SELECT team_id, project_id, type FROM folders WHERE id = ?", {folder});
  if (!row || !may_see_folder(db, me, folder)) throw forbidden("No such folder");
  if (store::text(*row, "type") != "docs") throw bad_input("This folder does not hold documents");
  // A null project_id means the folder belongs to no space.
  return {store::text(*row, "team_id"), store::optional_text(*row, "project_id")};
}

std::string team_of_member_project(store::Database& db, const std::string& me,
                                   const std::string& project) {
  auto team = team_of_project(db, project);
  if (!team || !is_project_member(db, me, project)) throw forbidden("No such space");
  return *team;
}

// Where a new document goes: the folder's space, the given space, or else the caller's
// personal space of their current team.
Place place_for_new(const ResolveInfo& info, const std::string& me) {
  auto& db = db_of(info);
  Place place;
  auto project = id_arg(info, "project");
  if (auto folder = id_arg(info, "folder")) {
    auto [team, folder_project] = docs_folder(db, me, *folder);
    // Compares optionals: with a project argument, a folder of another space, or of no space, is
    // refused; without one, the folder alone decides the space.
    if (project && folder_project != project)
      throw bad_input("The folder belongs to another space");
    place.team = team;
    place.folder = *folder;
    if (folder_project) place.project = *folder_project;
    return place;
  }
  if (project) {
    place.team = team_of_member_project(db, me, *project);
    place.project = *project;
    return place;
  }
  // With no personal space found, the project stays NULL, so the document sits outside any space
  // and only its author sees it.
  place.team = caller_team(info);
  auto personal = db.query_one(
      "SELECT p.id FROM projects p JOIN project_members m ON m.project_id = p.id AND m.user_id = "
      "? WHERE p.team_id = ? AND p.is_personal = 1 ORDER BY p.rowid LIMIT 1",
      {me, place.team});
  if (personal) place.project = store::text(*personal, "id");
  return place;
}

// The document row, when the caller may see it.
store::Row visible_wall(store::Database& db, const std::string& me, const std::string& id) {
  auto row = db.query_one("SELECT * FROM walls WHERE id = ?", {id});
  if (!row || !may_see_wall(db, me, *row)) throw forbidden("No such document");
  return *row;
}

}  // namespace

json set_workspace(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  // value_or evaluates new_id even when an id is sent; a generated id must pass the same check as
  // one chosen by the client.
  std::string id = id_arg(info, "id").value_or(store::new_id());
  if (!client_id_ok(id)) throw bad_input("A document id holds letters, digits and dashes only");
  // The place is resolved before the text checks, so access errors come before input errors.
  Place place = place_for_new(info, me);
  store::Value title =
      optional_text_value(info.args.value("title", json()), "The title", kMaxTitleLength);
  store::Value description = linked_address(info.args.value("description", json()));
  std::string now = store::iso_now();
  // A taken id is refused rather than overwritten.
  if (db.query_one("SELECT 1 FROM walls WHERE id = ?", {id}))
    throw bad_input("A document with this id already exists");
  db.execute(
      "INSERT INTO walls (id, team_id, project_id, folder_id, title, description, author_id, "
      "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {id, place.team, place.project, place.folder, title, description, me, now, now});
  // Published after the insert, so listeners get the stored row, defaults included.
  publish_wall(db, context_of(info).services->hub, id);
  // load_wall reads back the row inserted just above.
  return *load_wall(db, id, me);
}

json update_wall(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  std::string id = id_arg(info, "wall").value_or("");
  store::Row row = visible_wall(db, me, id);

  std::string sets;
  store::Params params;
  // Builds the SET list and its parameters side by side, e.g. "title = ?, emoji = ?" with two
  // values in the same order.
  auto set = [&](const char* column, store::Value value) {
    sets += std::string(sets.empty() ? "" : ", ") + column + " = ?";
    params.push_back(std::move(value));
  };
  // sent tells an absent argument from an explicit null: null clears the column, absence leaves it
  // as it is.
  if (sent(info, "title"))
    set("title", optional_text_value(info.args["title"], "The title", kMaxTitleLength));
  if (sent(info, "emoji"))
    set("emoji", optional_text_value(info.args["emoji"], "The emoji", kMaxEmojiLength));
  if (sent(info, "cover"))
    set("cover", optional_text_value(info.args["cover"], "The cover", kMaxAddressLength));
  // A null sent for shared stores 0.
  if (sent(info, "shared"))
    set("shared", std::int64_t{bool_arg(info, "shared").value_or(false) ? 1 : 0});
  if (sent(info, "description")) set("description", linked_address(info.args["description"]));

  // Moving: a new space must be one of the caller's in the same team, and a folder must hold
  // documents of the space the document ends up in. A move to another space without a folder
  // leaves the old space's folder behind.
  std::optional<std::string> project = store::optional_text(row, "project_id");
  // Sending the document's current space is not a move. The target must be a space of the caller,
  // and team_of_member_project must give the document's own team.
  if (auto target = id_arg(info, "project"); target && target != project) {
    if (team_of_member_project(db, me, *target) != store::text(row, "team_id"))
      throw forbidden("No such space");
    project = target;
    set("project_id", *target);
    // A folder sent alongside the move is checked below against the new space instead.
    if (!sent(info, "folder")) set("folder_id", nullptr);
  }
  // Runs after any move, so project is already the space the document ends up in: a move to space
  // B with a folder of B passes, while a folder of the old space A is refused.
  if (sent(info, "folder")) {
    if (auto folder = id_arg(info, "folder")) {
      auto [team, folder_project] = docs_folder(db, me, *folder);
      if (team != store::text(row, "team_id") || folder_project != project)
        throw bad_input("The folder belongs to another space");
      set("folder_id", *folder);
    } else {
      set("folder_id", nullptr);
    }
  }
  set("updated_at", store::iso_now());
  // The id goes last to fill the WHERE placeholder; updated_at is always set, so the SET list is
  // never empty.
  params.push_back(id);
  db.execute("UPDATE walls SET " + sets + " WHERE id = ?", params);
  publish_wall(db, context_of(info).services->hub, id);
  return *load_wall(db, id, me);
}

json del_workspace(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  std::string id = id_arg(info, "wall").value_or("");
  store::Row row = visible_wall(db, me, id);
  // The record is built before the delete, since afterwards there is no row left to read.
  json gone = wall_from_row(row);
  db.execute("DELETE FROM walls WHERE id = ?", {id});
  return gone;
}

}  // namespace brisklane::domain::docs
