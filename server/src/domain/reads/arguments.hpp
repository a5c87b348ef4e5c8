#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "domain/context.hpp"
#include "domain/record_columns.hpp"
#include "graphql/engine.hpp"
#include "store/database.hpp"

namespace brisklane::domain::reads {

using json = nlohmann::ordered_json;

struct Caller {
  store::Database& db;
  const std::string& id;
};

// The signed-in caller of a read, or the session error the client acts on.
Caller caller_of(const gql::ResolveInfo& info);

// An ID argument; absent and null both read as none.
std::optional<std::string> id_arg(const gql::ResolveInfo& info, const char* name);

struct Page {
  std::int64_t limit;
  std::int64_t offset;
};
// Paging arguments: a missing or null limit takes `fallback`; limits above `cap` are cut to
// it so one request cannot ask for the whole table; negative values are refused.
Page page_arg(const gql::ResolveInfo& info, const char* limit_name, const char* offset_name,
              std::int64_t fallback, std::int64_t cap);

gql::FieldError not_found(const std::string& message);
gql::FieldError bad_input(const std::string& message);

}  // namespace brisklane::domain::reads
