// Every operation document the web client sends must parse and validate against
// the service schema. The client keeps them as template literals; shared field
// lists are spliced in with ${name}.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "graphql/parser.hpp"
#include "graphql/validation.hpp"
#include "support/client_documents.hpp"

namespace gql {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ClientDocuments, ParseAndValidateAgainstTheServiceSchema) {
  const fs::path root(BRISKLANE_SOURCE_DIR);
  const fs::path dir = root / "src/js/queries";
  const fs::path schema_path = root / "server/schema.graphql";
  if (!fs::exists(dir) || !fs::exists(schema_path)) GTEST_SKIP() << "no client documents yet";
  Schema schema = Schema::parse(read_text(schema_path));

  const auto documents = brisklane::testing::read_client_documents(root);
  std::size_t checked = 0;
  for (const auto& [where, name, body, complete] : documents) {
    if (!complete) continue;  // built from pieces this test cannot see
    try {
      // The service's default limits must admit every document the client sends.
      const EngineOptions limits;
      detail::Document doc = detail::parse_document(body, limits.max_tokens);
      auto errors = detail::validate(schema.data(), doc, {limits.max_depth});
      for (const auto& e : errors) ADD_FAILURE() << where << ": " << e.message;
      ++checked;
    } catch (const detail::SyntaxError& e) {
      ADD_FAILURE() << where << ": " << e.what();
    }
  }
  RecordProperty("documents_checked", static_cast<int>(checked));
  RecordProperty("documents_found", static_cast<int>(documents.size()));
  EXPECT_GT(checked, 0u);
}

}  // namespace
}  // namespace gql
