/*
 * Compares each user's guest state before and after a change made by `actor` and turns each
 * difference into a notice. The event's team, author and title are read once, and nothing is sent
 * when the event row is missing. Only users in `after` are walked, so a user who was removed from
 * every list gets no notice. A move into "invited" notifies that user unless they made the change
 * themselves. The actor's own move to accepted or rejected notifies the event's author.
 */
#include "domain/events/invitation_notices.hpp"

#include "domain/notices/notices.hpp"

namespace brisklane::domain::events {

void notify_answers(const Services& s, const std::string& actor, const std::string& event_id,
                    const GuestAnswers& before, const GuestAnswers& after) {
  auto row =
      s.db.query_one("SELECT team_id, author_id, title FROM events WHERE id = ?", {event_id});
  if (!row) return;
  std::string team = store::text(*row, "team_id");
  std::string title = store::text(*row, "title");
  // A user missing from `before` reads as an empty state, so any state they hold in `after` counts
  // as a change.
  auto state_before = [&](const std::string& user) {
    auto it = before.find(user);
    return it == before.end() ? std::string() : it->second;
  };
  for (const auto& [user, state] : after) {
    if (state == state_before(user)) continue;
    // An invitation the actor gives themselves is skipped, so nobody is told of their own action.
    if (state == "invited" && user != actor) {
      notices::notify(s, {.recipient = user,
                          .author = actor,
                          .team = team,
                          .type = "event-invite-invited",
                          .option = "event-invite-invited",
                          .description = "Invited you to the event " + title + " 📅",
                          .event = event_id});
    } else if (user == actor && (state == "accepted" || state == "rejected")) {
      // Only the actor's own answers reach the author; accepted or rejected states the actor set
      // for others send nothing.
      bool accepted = state == "accepted";
      notices::notify(s, {.recipient = store::text(*row, "author_id"),
                          .author = actor,
                          .team = team,
                          .type = accepted ? "event-invite-accepted" : "event-invite-rejected",
                          .option = accepted ? "event-invite-accepted" : "event-invite-rejected",
                          .description = (accepted ? "Accepted your invitation to "
                                                   : "Declined your invitation to ") +
                                         title + " 📅",
                          .event = event_id});
    }
  }
}

}  // namespace brisklane::domain::events
