// The validator shared by the rule groups, one file per group: documents and operations,
// fields and selections, arguments and values, directives, fragments. Internal to the engine.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "graphql/validation.hpp"

namespace gql::detail::validation {

struct VariableUsage {
  std::string name;
  TypeRefPtr type;        // expected type at the position
  bool location_default;  // the argument or input field has a default value
  Location loc;
};

// What one operation or fragment body refers to.
struct Usage {
  std::vector<VariableUsage> variables;
  std::vector<std::string> spreads;
};

struct FieldInContext {
  const Selection* sel;
  const TypeDef* parent;
};

inline std::string q(const std::string& s) {
  return "\"" + s + "\"";
}

class Validator {
 public:
  Validator(const SchemaData& schema, Document& doc, const ValidationLimits& limits);
  std::vector<ValidationError> run();

 private:
  void error(ValidationRule rule, std::string message, Location loc);
  void error2(ValidationRule rule, std::string message, Location a, Location b);

  // documents and operations (documents.cpp)
  void check_operation_names();
  void check_operation(Operation& op);
  void check_subscription_root(const Operation& op, const TypeDef* root);
  std::size_t depth_of(const SelectionSet& set, std::set<std::string>& visiting);

  // fields and selections (fields.cpp)
  void visit(SelectionSet& set, const TypeDef* parent);
  void visit_fragment_spread(const Selection& sel, const TypeDef* parent);
  void visit_inline_fragment(Selection& sel, const TypeDef* parent);
  void visit_field(Selection& sel, const TypeDef* parent);
  bool overlap(const TypeDef* a, const TypeDef* b) const;
  void collect(const SelectionSet& set, const TypeDef* parent, std::vector<FieldInContext>& out,
               std::set<std::string>& seen_fragments);
  void check_field_names_unique_merge(const SelectionSet& set, const TypeDef* parent);
  bool spend(std::size_t n, Location where);
  void check_conflicts(const std::vector<FieldInContext>& fields, int depth);

  // arguments, variables and values (arguments.cpp)
  void check_variable_definitions(const Operation& op,
                                  std::unordered_map<std::string, const VariableDef*>& defined);
  // Variables used by the operation and by the fragments it reaches (`reached`).
  void check_variable_usages(const Operation& op, const Usage& usage,
                             const std::set<std::string>& reached,
                             const std::unordered_map<std::string, const VariableDef*>& defined);
  void check_arguments(const std::vector<Argument>& args, const std::vector<InputValueDef>& defs,
                       const std::string& owner, Location owner_loc,
                       const std::string& owner_title);
  void check_value(const TypeRef& type, const Value& v, bool location_default);
  void check_input_object(const TypeDef& t, const Value& v);

  // directives (directives.cpp)
  void check_directives(const std::vector<Directive>& dirs, const char* location);

  // fragments (fragments.cpp)
  void check_fragment_definitions();
  void visit_fragments();
  void collect_fragments(const Usage& usage, std::set<std::string>& reached);
  void check_fragment_use();

  const SchemaData& s_;
  Document& doc_;
  ValidationLimits limits_;
  std::vector<ValidationError> errors_;
  std::vector<InputValueDef> directive_args_;
  Usage* current_ = nullptr;
  std::unordered_map<std::string, Usage> fragment_usage_;
  std::unordered_map<const Operation*, Usage> operation_usage_;
  std::unordered_set<std::string> used_fragments_;
  std::unordered_map<std::string, std::size_t> fragment_depth_;
  std::size_t conflict_budget_ = 200000;
  bool budget_reported_ = false;
};

}  // namespace gql::detail::validation
