// Every operation document the web client sends must parse and validate against
// the service schema. The client keeps them as template literals; shared field
// lists are spliced in with ${name}.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "graphql/parser.hpp"
#include "graphql/validation.hpp"

namespace gql {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The body of the template literal that starts at `open` (just after the backtick).
std::string literal_body(const std::string& text, std::size_t open) {
  std::size_t end = open;
  while (end < text.size() && text[end] != '`') end += text[end] == '\\' ? 2 : 1;
  return text.substr(open, end - open);
}

std::string splice(std::string body, const std::map<std::string, std::string>& parts,
                   bool& complete) {
  static const std::regex placeholder(R"(\$\{\s*([A-Za-z_][A-Za-z0-9_]*)\s*\})");
  for (int round = 0; round < 8; ++round) {
    std::smatch m;
    if (!std::regex_search(body, m, placeholder)) return body;
    auto it = parts.find(m[1].str());
    if (it == parts.end()) {
      complete = false;
      return body;
    }
    body = m.prefix().str() + it->second + m.suffix().str();
  }
  return body;
}

TEST(ClientDocuments, ParseAndValidateAgainstTheServiceSchema) {
  const fs::path root(BRISKLANE_SOURCE_DIR);
  const fs::path dir = root / "src/js/queries";
  const fs::path schema_path = root / "server/schema.graphql";
  if (!fs::exists(dir) || !fs::exists(schema_path)) GTEST_SKIP() << "no client documents yet";
  Schema schema = Schema::parse(read_text(schema_path));

  std::map<std::string, std::string> parts;                    // name -> spliced text
  std::vector<std::pair<std::string, std::string>> documents;  // where -> body
  static const std::regex plain(R"(export\s+const\s+([A-Za-z_][A-Za-z0-9_]*)\s*=\s*`)");
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".ts" || name.find(".test.") != std::string::npos) continue;
    const std::string text = read_text(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), plain);
         it != std::sregex_iterator(); ++it) {
      parts[(*it)[1].str()] = literal_body(text, it->position() + it->length());
    }
    for (std::size_t at = text.find("gql`"); at != std::string::npos;
         at = text.find("gql`", at + 4)) {
      documents.emplace_back(
          name + ":" + std::to_string(std::count(text.begin(), text.begin() + at, '\n') + 1),
          literal_body(text, at + 4));
    }
  }
  std::size_t checked = 0;
  for (const auto& [where, raw] : documents) {
    bool complete = true;
    std::string body = splice(raw, parts, complete);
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
