// A GraphQL request against the service's schema: the document text, then after a NUL byte
// the variables as JSON text. Parsing, validation and the coercion of variables must answer
// with errors, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphql/engine.hpp"
#include "input/json_text.hpp"
#include "schema_engine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  gql::Request request;
  auto split = input.find('\0');
  request.query = std::string(input.substr(0, split));
  if (split != std::string_view::npos) {
    auto variables = brisklane::input::parse_json<gql::json>(input.substr(split + 1));
    if (variables.ok() && variables.value.is_object()) request.variables = variables.value;
  }
  gql::Prepared prepared = brisklane::fuzz::schema_engine().prepare(request);
  if (prepared.ok()) gql::errors_to_json(prepared.errors);
  return 0;
}
