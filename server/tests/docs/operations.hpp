// Document operations as the client sends them.
#pragma once

namespace brisklane::testing::docs {

// The field selection the document queries and mutations below share; kGetWall, kSetWorkspace and
// kUpdateWall each spell this same list out inline.
inline constexpr const char* kDocFields =
    "id title emoji cover shared description folder { id } project { id } updatedAt";

inline constexpr const char* kGetWall =
    "query GetWall($id: ID!) { getWall(id: $id) { id title emoji cover shared description folder "
    "{ id } project { id } updatedAt } }";
// Every argument is optional, so a listing may be narrowed by project, by folder or by both, and
// paged with offset and limit; each item carries only its id, title and folder and project ids.
inline constexpr const char* kGetWalls =
    "query GetWalls($project: ID, $folder: ID, $offset: Int, $limit: Int) { getWalls(project: "
    "$project, folder: $folder, offset: $offset, limit: $limit) { id title folder { id } project "
    "{ id } } }";
inline constexpr const char* kGetWorkspace =
    "query GetWorkspace($workspace: ID!) { getWorkspace(workspace: $workspace) { title cover "
    "emoji shared description } }";
// The id is optional here, unlike the required wall of kUpdateWall; emoji, cover and shared have
// no argument here and can be set only through kUpdateWall.
inline constexpr const char* kSetWorkspace =
    "mutation SetWorkspace($id: ID, $title: String, $project: ID, $folder: ID, $description: "
    "String) { setWorkspace(id: $id, title: $title, project: $project, folder: $folder, "
    "description: $description) { id title emoji cover shared description folder { id } project "
    "{ id } updatedAt } }";
inline constexpr const char* kUpdateWall =
    "mutation UpdateWall($wall: ID!, $description: String, $cover: String, $title: String, "
    "$emoji: String, $shared: Boolean, $folder: ID, $project: ID) { updateWall(wall: $wall, "
    "description: $description, cover: $cover, title: $title, emoji: $emoji, shared: $shared, "
    "folder: $folder, project: $project) { id title emoji cover shared description folder { id } "
    "project { id } updatedAt } }";
// Deletion takes a wall argument rather than id, and answers with the id alone.
inline constexpr const char* kDelWorkspace =
    "mutation DelWorkspace($wall: ID!) { delWorkspace(wall: $wall) { id } }";
// Subscribes per team; each pushed document carries its id, title and project id.
inline constexpr const char* kSubDoc =
    "subscription SubDoc($team: ID!) { subDoc(team: $team) { id title project { id } } }";
// Both doc and file are optional; the answer is a logo and a name.
inline constexpr const char* kGetTeamData =
    "query GetTeamData($doc: ID, $file: ID) { getTeamData(doc: $doc, file: $file) { logo name } "
    "}";

}  // namespace brisklane::testing::docs
