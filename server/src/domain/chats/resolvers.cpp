/*
 * Connects the chat area to the GraphQL schema. bind_resolvers registers the query, mutation and
 * subscription fields and links the raw id members of Message and Reaction records to the records
 * they name. It also registers load_privat and load_message as the loaders for Privat and Message.
 * The query resolvers take the caller and database from the request, check that the caller may
 * read the chat, and leave the reading to records.hpp.
 */
#include "domain/chats/resolvers.hpp"

#include "domain/chats/mutations.hpp"
#include "domain/chats/records.hpp"
#include "domain/membership.hpp"

namespace brisklane::domain::chats {

using gql::ResolveInfo;

namespace {

// A chat shows this many messages at a time, newest first.
constexpr std::int64_t kMessagePage = 20;

json get_privats(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto team = current_team_of(db, me);
  // A caller with no current team has no conversations to list.
  if (!team) return json::array();
  return privats_of(db, me, *team);
}

ChatRef chat_of(const ResolveInfo& info) {
  std::optional<ChatRef> chat;
  int named = 0;
  // Each chat argument present raises the count and the last one taken wins; the checks below turn
  // zero or several into input errors.
  auto take = [&](const char* name, ChatKind kind) {
    if (auto id = id_arg(info, name)) {
      ++named;
      chat = ChatRef{kind, *id};
    }
  };
  take("project", ChatKind::Project);
  take("task", ChatKind::Task);
  take("privat", ChatKind::Privat);
  take("meetingroom", ChatKind::Meetingroom);
  if (named > 1) throw bad_input("Messages are read from one chat at a time");
  if (!chat) throw bad_input("Choose a chat to read its messages");
  return *chat;
}

json get_messages(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  // Invitation pages have no chat of their own yet: nothing to show.
  bool names_chat = id_arg(info, "project") || id_arg(info, "task") || id_arg(info, "privat") ||
                    id_arg(info, "meetingroom");
  // An invitation on its own returns here, before chat_of, which would otherwise reject the call
  // for naming no chat.
  if (!names_chat && id_arg(info, "invitation")) return json::array();
  ChatRef chat = chat_of(info);
  // `first` counts the newest messages the client already holds; the page continues below.
  auto page = page_arg(info, "first", nullptr, 0, INT64_MAX);
  // Argument errors are raised before this check; a chat the caller may not read fails with the
  // same text whatever the reason.
  if (!may_read_chat(db, me, chat)) throw forbidden("No such chat");
  return messages_of(db, chat, page.limit, kMessagePage);
}

// Chat events need a signed-in caller; which events reach them is decided per event by the
// chat's audience (see publish.hpp), never by the team alone.
SubscriptionSource open_chat_events(const char* topic, RequestContext& ctx) {
  require_user(ctx);
  return {topic, nullptr};
}

// A parent record without an id yields an empty array without touching the database.
json of_message(const ResolveInfo& info, json (*read)(store::Database&, const std::string&)) {
  auto& ctx = info.context<RequestContext>();
  if (!info.parent.contains("id")) return json::array();
  return read(ctx.services->db, info.parent["id"].get<std::string>());
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.field("Query", "getPrivats", get_privats);
  area.field("Query", "getMessages", get_messages);
  area.field("Mutation", "setMessage", set_message);
  area.field("Mutation", "ediMessage", edi_message);
  area.field("Mutation", "delMessage", del_message);
  area.field("Mutation", "setReaction", set_reaction);
  area.field("Mutation", "delReaction", del_reaction);
  area.field("Mutation", "lastViewed", last_viewed);
  // The topic names are string literals, so each lambda keeps a valid pointer for as long as the
  // binding lives.
  for (const char* topic : {"subMessage", "subPrivat", "subReaction"})
    area.subscription(
        topic, [topic](RequestContext& ctx, const json&) { return open_chat_events(topic, ctx); });

  area.user_list("Privat", "users",
                 "SELECT user_id FROM privat_members WHERE privat_id = ? ORDER BY rowid");

  // Each reference resolves a field from the underscored id member that the record tables put on
  // the record, and names the type that id points to.
  area.reference("Message", "author", "_author", "User");
  area.reference("Message", "project", "_project", "Project");
  area.reference("Message", "task", "_task", "Task");
  area.reference("Message", "privat", "_privat", "Privat");
  area.reference("Message", "meetingroom", "_meetingroom", "Meetingroom");
  area.reference("Message", "file", "_file", "File");
  area.reference("Message", "parent", "_parent", "Message");
  area.field("Message", "replies",
             [](const ResolveInfo& info) { return of_message(info, replies_of); });
  area.field("Message", "entities",
             [](const ResolveInfo& info) { return of_message(info, entities_of); });
  area.field("Message", "reactions",
             [](const ResolveInfo& info) { return of_message(info, reactions_of); });

  area.reference("Reaction", "user", "_user", "User");
  area.reference("Reaction", "message", "_message", "Message");

  area.provide("Privat", load_privat);
  area.provide("Message", load_message);
}

}  // namespace brisklane::domain::chats
