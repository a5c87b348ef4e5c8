// The operation documents the web client sends, read from its operation modules, so service
// tests exercise exactly what the client asks for instead of hand-kept copies that drift.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brisklane::testing {

struct ClientDocument {
  std::string where;     // file:line of the template literal
  std::string name;      // operation name, empty for anonymous documents
  std::string body;      // with the shared field lists spliced in
  bool complete = true;  // false when it names a piece these sources do not define
};

// Every gql`...` document under `<source root>/src/js/queries`, in file order.
std::vector<ClientDocument> read_client_documents(const std::filesystem::path& source_root);

// The client's document for an operation name (e.g. "UpdateTeam"), read once from the source
// tree this test binary was built from. Throws std::runtime_error naming the operation when the
// client has no complete document of that name.
const std::string& client_operation(const std::string& name);

}  // namespace brisklane::testing
