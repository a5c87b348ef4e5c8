// The body of a GraphQL POST as the HTTP front reads it, then prepared against the service's
// schema. A bad body is refused with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "graphql/engine.hpp"
#include "graphql/request_body.hpp"
#include "schema_engine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto read = gql::read_request_body(std::string_view(reinterpret_cast<const char*>(data), size));
  if (auto* request = std::get_if<gql::Request>(&read))
    brisklane::fuzz::schema_engine().prepare(*request);
  return 0;
}
