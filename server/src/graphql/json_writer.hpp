// Include as "graphql/json_writer.hpp". Compact JSON text for responses.
#pragma once

#include <string>

#include "graphql/engine.hpp"

namespace gql {

// Appends `value` as compact JSON text, exactly as
// value.dump(-1, ' ', false, json::error_handler_t::replace) writes it: no ASCII escaping,
// control characters as \uXXXX (or \b \t \n \f \r), invalid UTF-8 replaced by U+FFFD, and
// non-finite numbers as null. Runs of plain text are copied in one piece, which is what makes
// it faster than dump() on large answers.
void write_json(const json& value, std::string& out);

}  // namespace gql
