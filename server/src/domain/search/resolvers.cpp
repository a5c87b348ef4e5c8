#include "domain/search/resolvers.hpp"

#include <vector>

#include "domain/membership.hpp"
#include "domain/record_table.hpp"
#include "domain/search/query_text.hpp"
#include "store/search_sql.hpp"

namespace brisklane::domain::search {

using gql::ResolveInfo;
using store::SearchKind;

namespace {

// One screen of hits: the dialog shows them in one list, best first.
constexpr std::int64_t kMaxHits = 50;
// Longer texts are pasted paragraphs, not searches.
constexpr std::size_t kMaxTextBytes = 500;

constexpr RecordField kHitFields[] = {
    {"__typename", "SearchType", field::Constant},
    {"id", "id", field::Text},
    {"type", "type", field::TextOrNull},
    {"logo", "logo", field::TextOrNull},
    {"color", "color", field::TextOrNull},
    {"title", "title", field::TextOrNull},
    {"emoji", "emoji", field::TextOrNull},
    {"createdAt", "created_at", field::TextOrNull},
    {"description", "description", field::TextOrNull},
    {"project", "project", field::TextOrNull},
    {"projectTitle", "project_title", field::TextOrNull},
    {"projectLogo", "project_logo", field::TextOrNull},
    {"projectColor", "project_color", field::TextOrNull},
    {"messageId", "message_id", field::TextOrNull},
    {"messageType", "message_type", field::TextOrNull},
    {"link", "link", field::TextOrNull},
};
static_assert(has_unique_names(kHitFields));

// The kinds a filter chip names; no filter (or "All") searches every kind.
std::vector<SearchKind> kinds_of(const std::string& filter) {
  if (filter.empty() || filter == "All")
    return {SearchKind::Task, SearchKind::Document, SearchKind::File, SearchKind::Message};
  if (filter == "Task") return {SearchKind::Task};
  if (filter == "Docs") return {SearchKind::Document};
  if (filter == "File") return {SearchKind::File};
  if (filter == "Messages") return {SearchKind::Message};
  throw bad_input("The search filter must be All, Task, Docs, File or Messages");
}

bool is_digits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A date-time argument as the text it is compared with: stored times are ISO-8601 UTC, which
// sort as text. Anything that does not begin with a calendar date is refused.
store::Value date_arg(const ResolveInfo& info, const char* name, const char* what) {
  auto value = id_arg(info, name);
  if (!value) {
    if (given(info, name)) throw bad_input(std::string(what) + " must be a date");
    return nullptr;
  }
  const std::string& d = *value;
  bool dated = d.size() >= 10 && d.size() <= 40 && is_digits(d.substr(0, 4)) && d[4] == '-' &&
               is_digits(d.substr(5, 2)) && d[7] == '-' && is_digits(d.substr(8, 2));
  if (!dated) throw bad_input(std::string(what) + " must be a date");
  return d;
}

// Hits across the kinds the filter names, from the caller's current team only, each visible
// to the caller by the same rules that open the record itself; best matches first.
json get_search(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  std::string typed = text_arg(info, "text");
  if (typed.size() > kMaxTextBytes) throw bad_input("The search text is too long");
  auto kinds = kinds_of(text_arg(info, "filter"));
  store::Value space = store::nullable(id_arg(info, "space"));
  store::Value start = date_arg(info, "startdate", "The start date");
  store::Value end = date_arg(info, "enddate", "The end date");
  auto match = match_expression(typed);
  auto team = current_team_of(db, me);
  if (!match || !team) return json::array();

  store::Params params{*match};
  for (SearchKind kind : kinds) {
    params.push_back(*match);
    params.push_back(*team);
    for (int i = 0; i < store::search_caller_parameter_count(kind); ++i) params.push_back(me);
    for (const store::Value& filter : {space, start, end})
      for (int twice = 0; twice < 2; ++twice) params.push_back(filter);
  }
  params.push_back(kMaxHits);
  const std::string sql = store::search_sql(kinds, db.dialect());
  return records_from_rows(kHitFields, db.query(sql, params));
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.field("Query", "getSearch", get_search);
}

}  // namespace brisklane::domain::search
