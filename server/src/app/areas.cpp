/*
 * Builds the GraphQL schema from a fixed table of areas. bind_areas creates one Binder over the
 * schema, the subscription registry and a shared RecordLoaders, then calls each area's bind
 * function in table order. Once every area has bound, the loaders report any record type that a
 * field asked for but no area supplied. The first such name is thrown as a std::logic_error, so an
 * incomplete table fails inside bind_areas and is never left in the schema.
 */
#include "app/areas.hpp"

#include <stdexcept>

#include "domain/accounts/resolvers.hpp"
#include "domain/ai/resolvers.hpp"
#include "domain/calendars/resolvers.hpp"
#include "domain/chats/resolvers.hpp"
#include "domain/docs/resolvers.hpp"
#include "domain/events/resolvers.hpp"
#include "domain/files/resolvers.hpp"
#include "domain/invitations/resolvers.hpp"
#include "domain/meetings/resolvers.hpp"
#include "domain/notifications/resolvers.hpp"
#include "domain/referrals/resolvers.hpp"
#include "domain/reports/resolvers.hpp"
#include "domain/search/resolvers.hpp"
#include "domain/spaces/resolvers.hpp"
#include "domain/speech/resolvers.hpp"
#include "domain/states/resolvers.hpp"
#include "domain/tasks/resolvers.hpp"
#include "domain/teams/resolvers.hpp"

namespace brisklane::app {

namespace {

// Pairs an area's name with the function that registers its fields. bind_areas reads only the
// function.
struct Area {
  const char* name;
  void (*bind)(domain::Binder& area);
};

// Every area of the service, once. A new area adds its line here.
constexpr Area kAreas[] = {
    {"accounts", domain::accounts::bind_resolvers},
    {"teams", domain::teams::bind_resolvers},
    {"spaces", domain::spaces::bind_resolvers},
    {"invitations", domain::invitations::bind_resolvers},
    {"states", domain::states::bind_resolvers},
    {"tasks", domain::tasks::bind_resolvers},
    {"chats", domain::chats::bind_resolvers},
    {"meetings", domain::meetings::bind_resolvers},
    {"files", domain::files::bind_resolvers},
    {"docs", domain::docs::bind_resolvers},
    {"events", domain::events::bind_resolvers},
    {"calendars", domain::calendars::bind_resolvers},
    {"notifications", domain::notifications::bind_resolvers},
    {"ai", domain::ai::bind_resolvers},
    {"referrals", domain::referrals::bind_resolvers},
    {"search", domain::search::bind_resolvers},
    {"speech", domain::speech::bind_resolvers},
    {"reports", domain::reports::bind_resolvers},
};

}  // namespace

void bind_areas(gql::Schema& schema, domain::SubscriptionRegistry& subscriptions) {
  // Shared by every area through the binder, and checked only after the whole loop, so a record
  // type may be provided by an area listed before or after the one whose field uses it.
  domain::RecordLoaders loaders;
  domain::Binder binder(schema, subscriptions, loaders);
  for (const Area& area : kAreas) area.bind(binder);
  // Fields hold their loaders themselves; the table only has to be complete.
  if (auto missing = loaders.missing(); !missing.empty())
    throw std::logic_error("no area provides the record type " + missing.front());
}

}  // namespace brisklane::app
