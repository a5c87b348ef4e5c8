#include "domain/chats/resolvers.hpp"

#include "domain/chats/records.hpp"
#include "domain/files/records.hpp"
#include "domain/meetings/records.hpp"
#include "domain/membership.hpp"
#include "domain/reads/references.hpp"
#include "domain/tasks/records.hpp"

namespace brisklane::domain::chats {

using gql::ResolveInfo;
using reads::json;

namespace {

// A chat shows this many messages at a time, newest first.
constexpr std::int64_t kMessagePage = 20;

json get_privats(const ResolveInfo& info) {
  auto caller = reads::caller_of(info);
  auto team = current_team_of(caller.db, caller.id);
  if (!team) return json::array();
  return privats_of(caller.db, caller.id, *team);
}

ChatRef chat_of(const ResolveInfo& info) {
  std::optional<ChatRef> chat;
  int named = 0;
  auto take = [&](const char* name, ChatKind kind) {
    if (auto id = reads::id_arg(info, name)) {
      ++named;
      chat = ChatRef{kind, *id};
    }
  };
  take("project", ChatKind::Project);
  take("task", ChatKind::Task);
  take("privat", ChatKind::Privat);
  take("meetingroom", ChatKind::Meetingroom);
  if (named > 1) throw reads::bad_input("Messages are read from one chat at a time");
  if (!chat) throw reads::bad_input("Choose a chat to read its messages");
  return *chat;
}

bool may_read_chat(store::Database& db, const std::string& me, const ChatRef& chat) {
  switch (chat.kind) {
    case ChatKind::Project:
      return is_project_member(db, me, chat.id);
    case ChatKind::Task: {
      auto project = tasks::project_of_task(db, chat.id);
      return project && is_project_member(db, me, *project);
    }
    case ChatKind::Privat:
      return is_privat_member(db, me, chat.id);
    case ChatKind::Meetingroom:
      return meetings::may_see_meetingroom(db, me, chat.id);
  }
  return false;
}

json get_messages(const ResolveInfo& info) {
  auto caller = reads::caller_of(info);
  // Invitation pages have no chat of their own yet: nothing to show.
  bool names_chat = reads::id_arg(info, "project") || reads::id_arg(info, "task") ||
                    reads::id_arg(info, "privat") || reads::id_arg(info, "meetingroom");
  if (!names_chat && reads::id_arg(info, "invitation")) return json::array();
  ChatRef chat = chat_of(info);
  // `first` counts the newest messages the client already holds; the page continues below.
  auto page = reads::page_arg(info, "first", nullptr, 0, INT64_MAX);
  if (!may_read_chat(caller.db, caller.id, chat)) throw reads::not_found("No such chat");
  return messages_of(caller.db, chat, page.limit, kMessagePage);
}

json of_message(const ResolveInfo& info, json (*read)(store::Database&, const std::string&)) {
  auto& ctx = info.context<RequestContext>();
  if (!info.parent.contains("id")) return json::array();
  return read(ctx.services->db, info.parent["id"].get<std::string>());
}

}  // namespace

void bind_resolvers(gql::Schema& schema, SubscriptionRegistry&) {
  schema.resolve("Query", "getPrivats", get_privats);
  schema.resolve("Query", "getMessages", get_messages);

  reads::bind_user_list(schema, "Privat", "users",
                        "SELECT user_id FROM privat_members WHERE privat_id = ? ORDER BY rowid");

  reads::bind_user_reference(schema, "Message", "author", "_author");
  reads::bind_project_reference(schema, "Message", "project", "_project");
  reads::bind_task_reference(schema, "Message", "task", "_task");
  reads::bind_reference(schema, "Message", "privat", "_privat", load_privat);
  reads::bind_reference(schema, "Message", "meetingroom", "_meetingroom",
                        meetings::load_meetingroom);
  reads::bind_reference(schema, "Message", "file", "_file", files::load_file);
  reads::bind_reference(schema, "Message", "parent", "_parent", load_message);
  schema.resolve("Message", "replies",
                 [](const ResolveInfo& info) { return of_message(info, replies_of); });
  schema.resolve("Message", "entities",
                 [](const ResolveInfo& info) { return of_message(info, entities_of); });
  schema.resolve("Message", "reactions",
                 [](const ResolveInfo& info) { return of_message(info, reactions_of); });

  reads::bind_user_reference(schema, "Reaction", "user", "_user");
  reads::bind_reference(schema, "Reaction", "message", "_message", load_message);
}

}  // namespace brisklane::domain::chats
