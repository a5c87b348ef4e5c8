/*
 * Pushes chat events through the hub. A space's chat goes out as one event keyed by the space id;
 * any other chat goes out as one event per user from personal_audience. Both functions do nothing
 * when the chat has no team.
 */
#include "domain/chats/publish.hpp"

#include "domain/chats/records.hpp"

namespace brisklane::domain::chats {

void publish_to_chat(const Services& s, const ChatRef& chat, const char* topic,
                     const nlohmann::ordered_json& record) {
  auto team = team_of_chat(s.db, chat);
  if (!team) return;
  nlohmann::ordered_json payload = {{topic, record}};
  if (chat.kind == ChatKind::Project) {
    s.hub.publish(pubsub::Event{topic, *team, chat.id, payload});
    return;
  }
  for (const auto& user : personal_audience(s.db, chat))
    s.hub.publish(pubsub::Event{topic, *team, "", payload, user});
}

void publish_privat(const Services& s, const std::string& privat_id, const std::string& only_user) {
  ChatRef chat{ChatKind::Privat, privat_id};
  auto team = team_of_chat(s.db, chat);
  if (!team) return;
  for (const auto& user : personal_audience(s.db, chat)) {
    if (!only_user.empty() && user != only_user) continue;
    // Each member gets the conversation as loaded for them, and a member whose view fails to load
    // is skipped.
    auto record = load_privat(s.db, privat_id, user);
    if (!record) continue;
    s.hub.publish(pubsub::Event{"subPrivat", *team, "", {{"subPrivat", *record}}, user});
  }
}

}  // namespace brisklane::domain::chats
