/*
 * Decides who may receive an event: an event addressed to one user reaches only that user,
 * membership of its space or else of its team decides, and an event with neither reaches nobody.
 */
#include "domain/subscriptions.hpp"

#include "domain/membership.hpp"

namespace brisklane::domain {

bool may_receive(store::Database& db, const std::string& user_id, const pubsub::Event& event) {
  if (user_id.empty()) return false;
  if (!event.user_id.empty() && event.user_id != user_id) return false;
  if (!event.project_id.empty()) return is_project_member(db, user_id, event.project_id);
  if (!event.team_id.empty()) return is_team_member(db, user_id, event.team_id);
  return false;
}

}  // namespace brisklane::domain
