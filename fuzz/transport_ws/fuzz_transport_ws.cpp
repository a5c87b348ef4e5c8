// A graphql-transport-ws conversation: text frames separated by NUL bytes, fed to one
// connection as the WebSocket front does, with every init accepted and every subscription
// answered once. Protocol faults close the connection; nothing may crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphql/transport_ws.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  gql::ws::Connection connection({.max_operations = 4});
  while (connection.state() != gql::ws::State::Closed) {
    auto end = input.find('\0');
    gql::ws::Step step = connection.on_message(input.substr(0, end));
    if (step.init) connection.acknowledge(step.init->payload);
    if (step.subscribe) {
      connection.next(step.subscribe->id, {{"data", nullptr}});
      if (step.subscribe->id.size() % 2) connection.complete(step.subscribe->id);
    }
    if (step.close || end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  connection.on_closed();
  return 0;
}
