// Include as "domain/resolver_kit.hpp"; part of the CMake target brisklane_domain_common.
// What every area's resolvers are written with: one reader per argument kind, one error per
// meaning (each with its one code), and one way to bind fields, subscriptions and the records
// other areas point at.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/context.hpp"
#include "domain/subscriptions.hpp"
#include "graphql/engine.hpp"

namespace brisklane::domain {

using json = gql::json;

// ---- the request ----------------------------------------------------------------------------

RequestContext& context_of(const gql::ResolveInfo& info);
store::Database& db_of(const gql::ResolveInfo& info);
// The signed-in caller's id; unauthenticated() with the session text the client acts on
// otherwise.
const std::string& caller_of(const gql::ResolveInfo& info);
// The signed-in caller's current team; not_found("You do not belong to a team") when they
// belong to none.
std::string caller_team(const gql::ResolveInfo& info);
// The caller's id, or "" for a visitor (reference fields of records already shown).
std::string viewer_of(const gql::ResolveInfo& info);

// ---- arguments (already coerced by the engine) ----------------------------------------------

// Sent at all, an explicit null included (null clears a field).
bool sent(const gql::ResolveInfo& info, const char* name);
// Sent and not null.
bool given(const gql::ResolveInfo& info, const char* name);
// An ID or text argument; none when left out, null or not text.
std::optional<std::string> id_arg(const gql::ResolveInfo& info, const char* name);
// A text argument; "" when left out, null or not text.
std::string text_arg(const gql::ResolveInfo& info, const char* name);
// `raw` without surrounding blanks; bad_input(`what` + " cannot be empty") when nothing is
// left and bad_input(`what` + " is too long") past `max_length` bytes.
std::string bounded_text(const std::string& raw, const std::string& what,
                         std::size_t max_length = 100);
std::optional<bool> bool_arg(const gql::ResolveInfo& info, const char* name);
// An Int argument; none when left out or null. Negative values are refused with
// "The <name> must not be negative".
std::optional<std::int64_t> count_arg(const gql::ResolveInfo& info, const char* name);
// The ids of a list argument, each once, in the order sent; empty when left out or null. A
// null member is refused: a list with a hole is a client fault, not a smaller list.
std::vector<std::string> id_list_arg(const gql::ResolveInfo& info, const char* name);
// A JSON input object; an empty object when left out, null or not an object.
const json& object_arg(const gql::ResolveInfo& info, const char* name);

struct Page {
  std::int64_t limit;
  std::int64_t offset;
};
// Paging arguments: a missing or null limit takes `fallback`; limits above `cap` are cut to
// it so that one request cannot ask for the whole table; negative values are refused.
// `offset_name` may be null for lists without an offset.
Page page_arg(const gql::ResolveInfo& info, const char* limit_name, const char* offset_name,
              std::int64_t fallback, std::int64_t cap);

// ---- errors: one per meaning, one code each -------------------------------------------------

// No session, or one that ended (UNAUTHENTICATED); the client renews or signs in again.
gql::FieldError unauthenticated(const std::string& message);
// The caller may not do this, or the record is not theirs to see (FORBIDDEN). Records of
// other teams answer exactly as records that do not exist ("No such space"), so a stranger
// learns nothing from the difference.
gql::FieldError forbidden(const std::string& message);
// Something the caller's own situation lacks, such as a current team (NOT_FOUND).
gql::FieldError not_found(const std::string& message);
// The arguments are wrong; the message says how (BAD_USER_INPUT).
gql::FieldError bad_input(const std::string& message);
// The operator has not set up what this needs (NOT_CONFIGURED).
gql::FieldError not_configured(const std::string& message);

// ---- records other areas point at -----------------------------------------------------------

// Loads one record by id for a viewer, or nothing when it is gone.
using RecordLoader = std::function<std::optional<json>(store::Database& db, const std::string& id,
                                                       const std::string& viewer)>;

// Record loaders by GraphQL type name. An area that owns a record type provides its loader;
// areas that point at it bind their fields to the type's name, so neither links the other.
class RecordLoaders {
 public:
  void provide(std::string_view type, RecordLoader load);
  // The loader a type will have; filled when its area provides it, whatever the order.
  std::shared_ptr<const RecordLoader> slot(std::string_view type);
  // Types some field points at that no area provides.
  std::vector<std::string> missing() const;

 private:
  std::map<std::string, std::shared_ptr<RecordLoader>, std::less<>> loaders_;
};

// ---- binding --------------------------------------------------------------------------------

// What an area's bind function receives at start-up.
class Binder {
 public:
  Binder(gql::Schema& schema, SubscriptionRegistry& subscriptions, RecordLoaders& loaders);

  // Binds a resolver; warns and serves nothing when the schema lacks the field, so that the
  // field keeps answering "Not implemented".
  void field(const char* type, const char* field, gql::Resolver fn);
  void subscription(const char* root_field, SubscriptionOpener open);
  void provide(const char* record_type, RecordLoader load);

  // `type.field` follows the id kept in the record's `key` member (ids live in members
  // starting with "_", which no selection can name) to a `record_type` record, loaded only
  // when a query selects it; null when the member is empty or the record is gone.
  void reference(const char* type, const char* field, const char* key, const char* record_type);
  // `type.field` lists users: `sql` takes the parent's id and yields user_id, in order.
  void user_list(const char* type, const char* field, const char* sql);

  gql::Schema& schema() { return schema_; }

 private:
  gql::Schema& schema_;
  SubscriptionRegistry& subscriptions_;
  RecordLoaders& loaders_;
};

// The users named by a statement's user_id column, in order, through the User loader.
json users_from(store::Database& db, const RecordLoader& load_user, const std::string& sql,
                const std::string& parent_id, const std::string& viewer);

}  // namespace brisklane::domain
