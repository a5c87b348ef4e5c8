// Validation of an executable document against a schema. Also links every field
// selection to its definition (Selection::def), which execution relies on.
#pragma once

#include <cstddef>
#include <vector>

#include "graphql/ast.hpp"
#include "graphql/schema_data.hpp"

namespace gql::detail {

struct ValidationLimits {
  std::size_t max_depth = 0;  // 0: unlimited
  bool introspection = true;  // false: __schema and __type are refused
};

// The rule a document breaks. Code that needs to know what went wrong asks this, never the
// message, whose wording is for people.
enum class ValidationRule {
  // documents and operations
  UniqueOperationName,
  LoneAnonymousOperation,
  OperationRootKnown,  // the schema has a root for the operation's type
  SingleSubscriptionRoot,
  NoSubscriptionIntrospection,
  DepthLimit,
  // fields and selections
  FieldKnown,
  IntrospectionDisabled,
  LeafFieldSelections,
  FieldsMerge,
  MergeBudget,  // too many repeated fields to check
  // arguments, variables and values
  UniqueArgument,
  ArgumentKnown,
  RequiredArgument,
  ValueOfCorrectType,
  UniqueInputField,
  InputFieldKnown,
  RequiredInputField,
  UniqueVariable,
  VariableTypeKnown,
  VariableIsInputType,
  VariableDefaultValid,
  VariableDefined,
  VariableUsed,
  VariableInAllowedPosition,
  // directives
  DirectiveKnown,
  DirectiveInValidLocation,
  UniqueDirectivePerLocation,
  // fragments
  UniqueFragmentName,
  FragmentTypeKnown,  // also an inline fragment's type condition
  FragmentOnCompositeType,
  FragmentKnown,
  FragmentSpreadPossible,
  FragmentUsed,
  NoFragmentCycles,
};

struct ValidationError : Error {
  ValidationRule rule;
};

// Every fault of the document, each reported once, in the order the rules meet them.
std::vector<ValidationError> validate(const SchemaData& schema, Document& doc,
                                      const ValidationLimits& limits = {});

}  // namespace gql::detail
