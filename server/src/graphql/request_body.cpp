/*
 * Turns an HTTP request body into a Request or a BodyError message. Too-deep JSON is refused with
 * the parser's own error text. Other parse failures and non-objects count as malformed. query must
 * be a string, while operationName and variables may each be absent or null.
 */
#include "graphql/request_body.hpp"

#include "input/json_text.hpp"

namespace gql {

std::variant<Request, BodyError> read_request_body(std::string_view text) {
  auto parsed = brisklane::input::parse_json<json>(text);
  if (parsed.fault == brisklane::input::JsonFault::TooDeep)
    return BodyError{"The request body is refused: " + parsed.error()};
  json& body = parsed.value;
  if (!parsed.ok() || !body.is_object()) return BodyError{"Malformed JSON body"};
  Request request;
  if (!body.contains("query") || !body["query"].is_string())
    return BodyError{"The request has no query"};
  request.query = body["query"].get<std::string>();
  if (body.contains("operationName") && !body["operationName"].is_null()) {
    if (!body["operationName"].is_string()) return BodyError{"operationName must be a string"};
    request.operation_name = body["operationName"].get<std::string>();
  }
  if (body.contains("variables") && !body["variables"].is_null()) {
    if (!body["variables"].is_object()) return BodyError{"variables must be an object"};
    // Moves the variables object out of the parsed body, which is local and not read again.
    request.variables = std::move(body["variables"]);
  }
  return request;
}

}  // namespace gql
