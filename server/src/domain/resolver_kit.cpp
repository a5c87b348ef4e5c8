/*
 * Implements the shared helpers that resolvers are written with: context and caller lookups,
 * argument readers over the engine's args object, and error builders that each attach one
 * extensions code. RecordLoaders keeps one shared loader slot per record type, created the first
 * time either side mentions the type. That lets a reference bound before the owning area calls
 * provide still find the loader when it resolves. Binder hands fields to the schema only when the
 * schema declares them, and stores subscription openers and loaders in the registries it was built
 * with.
 */
#include "domain/resolver_kit.hpp"

#include <algorithm>
#include <utility>

#include "config/log.hpp"
#include "domain/membership.hpp"

namespace brisklane::domain {

RequestContext& context_of(const gql::ResolveInfo& info) {
  return info.context<RequestContext>();
}

store::Database& db_of(const gql::ResolveInfo& info) {
  return context_of(info).services->db;
}

const std::string& caller_of(const gql::ResolveInfo& info) {
  return require_user(context_of(info));
}

std::string caller_team(const gql::ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto team = current_team_of(db_of(info), me);
  if (!team) throw not_found("You do not belong to a team");
  return *team;
}

std::string viewer_of(const gql::ResolveInfo& info) {
  return context_of(info).user_id.value_or("");
}

bool sent(const gql::ResolveInfo& info, const char* name) {
  return info.args.contains(name);
}

bool given(const gql::ResolveInfo& info, const char* name) {
  auto it = info.args.find(name);
  return it != info.args.end() && !it->is_null();
}

std::optional<std::string> id_arg(const gql::ResolveInfo& info, const char* name) {
  auto it = info.args.find(name);
  // Any non-string value, a number included, reads as absent instead of being converted.
  if (it == info.args.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::string text_arg(const gql::ResolveInfo& info, const char* name) {
  return id_arg(info, name).value_or(std::string());
}

std::string bounded_text(const std::string& raw, const std::string& what, std::size_t max_length) {
  constexpr const char* kBlanks = " \t\r\n";
  auto first = raw.find_first_not_of(kBlanks);
  if (first == std::string::npos) throw bad_input(what + " cannot be empty");
  // Only spaces, tabs, CR and LF are trimmed. For "  Hi \n", first is 2 and the last non-blank
  // index is 3, so the length is 2 and the result is "Hi".
  std::string text = raw.substr(first, raw.find_last_not_of(kBlanks) - first + 1);
  // The limit applies to the trimmed text and counts bytes, so one multibyte character uses
  // several.
  if (text.size() > max_length) throw bad_input(what + " is too long");
  return text;
}

std::optional<bool> bool_arg(const gql::ResolveInfo& info, const char* name) {
  auto it = info.args.find(name);
  if (it == info.args.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

std::optional<std::int64_t> count_arg(const gql::ResolveInfo& info, const char* name) {
  auto it = info.args.find(name);
  // A float or text value reads as absent, not as an error.
  if (it == info.args.end() || !it->is_number_integer()) return std::nullopt;
  std::int64_t value = it->get<std::int64_t>();
  if (value < 0) throw bad_input(std::string("The ") + name + " must not be negative");
  return value;
}

std::vector<std::string> id_list_arg(const gql::ResolveInfo& info, const char* name) {
  std::vector<std::string> out;
  auto it = info.args.find(name);
  if (it == info.args.end() || !it->is_array()) return out;
  for (const auto& v : *it) {
    if (!v.is_string()) throw bad_input(std::string("The list ") + name + " holds an empty id");
    std::string id = v.get<std::string>();
    // Repeats are dropped and the first position is kept: [a, b, a] gives [a, b].
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(std::move(id));
  }
  return out;
}

const json& object_arg(const gql::ResolveInfo& info, const char* name) {
  // The empty object is static, so the returned reference stays valid after the call.
  static const json kEmpty = json::object();
  auto it = info.args.find(name);
  return it != info.args.end() && it->is_object() ? *it : kEmpty;
}

Page page_arg(const gql::ResolveInfo& info, const char* limit_name, const char* offset_name,
              std::int64_t fallback, std::int64_t cap) {
  std::int64_t limit = count_arg(info, limit_name).value_or(fallback);
  std::int64_t offset = offset_name ? count_arg(info, offset_name).value_or(0) : 0;
  // The fallback is capped as well, but the offset is not. With a limit of 500 and a cap of 100,
  // the page holds 100.
  return Page{std::min(limit, cap), offset};
}

gql::FieldError unauthenticated(const std::string& message) {
  // The five builders differ only in the code placed in the error's extensions.
  return gql::FieldError(message, {{"code", "UNAUTHENTICATED"}});
}

gql::FieldError forbidden(const std::string& message) {
  return gql::FieldError(message, {{"code", "FORBIDDEN"}});
}

gql::FieldError not_found(const std::string& message) {
  return gql::FieldError(message, {{"code", "NOT_FOUND"}});
}

gql::FieldError bad_input(const std::string& message) {
  return gql::FieldError(message, {{"code", "BAD_USER_INPUT"}});
}

gql::FieldError not_configured(const std::string& message) {
  return gql::FieldError(message, {{"code", "NOT_CONFIGURED"}});
}

void RecordLoaders::provide(std::string_view type, RecordLoader load) {
  auto& slot = loaders_[std::string(type)];
  // An existing slot is reused and assigned into, so pointers handed out by slot() earlier see
  // this loader. A second provide for the same type replaces the first.
  if (!slot) slot = std::make_shared<RecordLoader>();
  *slot = std::move(load);
}

std::shared_ptr<const RecordLoader> RecordLoaders::slot(std::string_view type) {
  auto& slot = loaders_[std::string(type)];
  // Creating the slot on first request is what lets references bind before the owning area
  // provides its loader.
  if (!slot) slot = std::make_shared<RecordLoader>();
  return slot;
}

std::vector<std::string> RecordLoaders::missing() const {
  std::vector<std::string> out;
  for (const auto& [type, load] : loaders_)
    if (!*load) out.push_back(type);
  return out;
}

Binder::Binder(gql::Schema& schema, SubscriptionRegistry& subscriptions, RecordLoaders& loaders)
    : schema_(schema), subscriptions_(subscriptions), loaders_(loaders) {}

void Binder::field(const char* type, const char* field, gql::Resolver fn) {
  // Skipping unknown fields keeps start-up going when the schema and the code disagree.
  if (!schema_.has_field(type, field)) {
    log::warn(std::string("schema has no field ") + type + "." + field + "; not served");
    return;
  }
  schema_.resolve(type, field, std::move(fn));
}

void Binder::subscription(const char* root_field, SubscriptionOpener open) {
  // A second opener for the same root field replaces the first.
  subscriptions_[root_field] = std::move(open);
}

void Binder::provide(const char* record_type, RecordLoader load) {
  loaders_.provide(record_type, std::move(load));
}

void Binder::reference(const char* type, const char* field, const char* key,
                       const char* record_type) {
  // The key is copied into a string so the lambda owns its own copy.
  std::string member = key;
  this->field(type, field,
              [member, load = loaders_.slot(record_type)](const gql::ResolveInfo& info) -> json {
                auto it = info.parent.find(member);
                // A missing or non-string key, such as a NULL column read as null, answers null
                // without a query.
                if (it == info.parent.end() || !it->is_string()) return nullptr;
                auto& ctx = context_of(info);
                auto record =
                    (*load)(ctx.services->db, it->get<std::string>(), ctx.user_id.value_or(""));
                return record ? std::move(*record) : json(nullptr);
              });
}

void Binder::user_list(const char* type, const char* field, const char* sql) {
  std::string statement = sql;
  this->field(
      type, field, [statement, load = loaders_.slot("User")](const gql::ResolveInfo& info) -> json {
        auto it = info.parent.find("id");
        // A parent without an id gives an empty list, not null.
        if (it == info.parent.end() || !it->is_string()) return json::array();
        return users_from(db_of(info), *load, statement, it->get<std::string>(), viewer_of(info));
      });
}

json users_from(store::Database& db, const RecordLoader& load_user, const std::string& sql,
                const std::string& parent_id, const std::string& viewer) {
  json users = json::array();
  for (const auto& row : db.query(sql, {parent_id}))
    if (auto user = load_user(db, store::text(row, "user_id"), viewer))
      users.push_back(std::move(*user));
  return users;
}

}  // namespace brisklane::domain
