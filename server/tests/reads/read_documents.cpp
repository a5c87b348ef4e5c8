/*
 * Holds the GraphQL query texts the read tests send, one per start-up list, each asking for the
 * fields the client reads. Every scope and paging argument is an optional variable except the AI
 * conversation id, which getAiMessages requires. Tests can therefore pass only the variables a
 * case needs.
 */
#include "read_documents.hpp"

namespace brisklane::testing {

namespace docs {
const char* const kPrivats =
    "query GetPrivats { getPrivats { id logo name lastMessage updated unread users { id } } }";
// Scoped by one of project, invitation, meetingroom, task or privat. first counts the newest
// messages already held, as the paging tests use it.
const char* const kMessages =
    "query GetMessages($project: ID, $invitation: ID, $meetingroom: ID, $task: ID, $privat: ID, "
    "$first: Int) { getMessages(project: $project, invitation: $invitation, meetingroom: "
    "$meetingroom, task: $task, privat: $privat, first: $first) { id body type author { id } "
    "file { id name base64 duration createdAt location size type } createdAt privat { id } "
    "project { id } task { id logo name color } meetingroom { id } entities { id type "
    "idMention start end label } reactions { id emoji user { id } } parent { id body author { "
    "id } } replies { id createdAt } } }";
// Pages by first and after rather than by limit and offset.
const char* const kNotifications =
    "query GetNotifications($project: ID, $first: Int, $after: Int) { getNotifications(project: "
    "$project, first: $first, after: $after) { id type description read marked author { id } "
    "project { id } privat { id } task { id name } meetingroom { id } file { id name } doc { id "
    "title folder { id } } createdAt } }";
// Walls and files page by limit and offset instead.
const char* const kWalls =
    "query GetWalls($project: ID, $folder: ID, $limit: Int, $offset: Int) { getWalls(project: "
    "$project, folder: $folder, limit: $limit, offset: $offset) { id title emoji cover shared "
    "description folder { id } project { id } updatedAt } }";
const char* const kFiles =
    "query GetFiles($project: ID, $task: ID, $privat: ID, $category: String, $portfolio: ID, "
    "$folder: ID, $offset: Int, $limit: Int) { getFiles(project: $project, task: $task, privat: "
    "$privat, category: $category, portfolio: $portfolio, folder: $folder, offset: $offset, "
    "limit: $limit) { id name type shared size url base64 duration location category folder { "
    "id } author { id } project { id } privat { id } task { id } createdAt } }";
// Lists folders of a type in a project, or inside another folder given through folder.
const char* const kFolders =
    "query GetFolders($type: String, $project: ID, $folder: ID) { getFolders(type: $type, "
    "project: $project, folder: $folder) { id type name upfolder { id } project { id } } }";
const char* const kEvents =
    "query GetEvents($limit: Int, $offset: Int, $startDate: DateTime, $endDate: DateTime) { "
    "getEvents(limit: $limit, offset: $offset, startDate: $startDate, endDate: $endDate) { id "
    "title description startDate endDate type recurring meet { id } author { id } "
    "usersInvited { id } usersAccepted { id } usersRejected { id } } }";
const char* const kMeetingrooms =
    "query GetMeetingrooms { getMeetingrooms { id name author { id } lastMessage updated unread "
    "createdAt updatedAt } }";
const char* const kVideocalls =
    "query GetVideocalls { getVideocalls { id name createdAt updatedAt finishedAt meetingroom { "
    "id } project { id } task { id } privat { id } meeting { meetingId externalMeetingId "
    "mediaRegion mediaPlacement { audioHostUrl signalingUrl } } } }";
const char* const kAiConversations =
    "query GetAiConversations { getAiConversations { id name type createdAt lastMessage } }";
// ID! makes aiconversation required, so the query cannot run without naming a conversation.
const char* const kAiMessages =
    "query GetAiMessages($aiconversation: ID!) { getAiMessages(aiconversation: "
    "$aiconversation) { id body type createdAt } }";
}  // namespace docs

}  // namespace brisklane::testing
