// The order of the rule groups decides the order of the errors a client sees.
#include <set>
#include <tuple>
#include <utility>

#include "graphql/validation/validator.hpp"

namespace gql::detail {
namespace validation {

Validator::Validator(const SchemaData& schema, Document& doc, const ValidationLimits& limits)
    : s_(schema), doc_(doc), limits_(limits) {
  InputValueDef if_arg;
  if_arg.name = "if";
  if_arg.type = make_non_null(make_named("Boolean"));
  directive_args_ = {if_arg};
}

std::vector<ValidationError> Validator::run() {
  check_operation_names();
  check_fragment_definitions();
  visit_fragments();
  for (auto& op : doc_.operations) check_operation(op);
  check_fragment_use();
  // Rules can reach one fault along several paths; report it once.
  std::vector<ValidationError> unique;
  std::set<std::tuple<std::string, int, int>> seen;
  for (auto& e : errors_) {
    Location l = e.locations.empty() ? Location{} : e.locations[0];
    if (seen.insert({e.message, l.line, l.column}).second) unique.push_back(std::move(e));
  }
  return unique;
}

void Validator::error(ValidationRule rule, std::string message, Location loc) {
  errors_.push_back({{std::move(message), {loc}, nullptr, nullptr}, rule});
}

void Validator::error2(ValidationRule rule, std::string message, Location a, Location b) {
  errors_.push_back({{std::move(message), {a, b}, nullptr, nullptr}, rule});
}

}  // namespace validation

std::vector<ValidationError> validate(const SchemaData& schema, Document& doc,
                                      const ValidationLimits& limits) {
  return validation::Validator(schema, doc, limits).run();
}

}  // namespace gql::detail
