/*
 * Pulls the GraphQL documents out of the web client's TypeScript query modules so service tests
 * run the same text. Every non-test .ts file is read in sorted order. Each plain backtick constant
 * is kept as a named piece and each gql literal as a document tagged file:line. Pieces are then
 * spliced into placeholders and the operation name read from the result. client_operation caches
 * the complete named documents of the build's source tree once per process.
 */
#include "support/client_documents.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace brisklane::testing {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string.
std::string read_text(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The body of the template literal that starts at `open` (just after the backtick).
std::string literal_body(const std::string& text, std::size_t open) {
  // A backslash skips the character after it, so an escaped backtick does not end the literal;
  // with no closing backtick the rest of the text is returned.
  std::size_t end = open;
  while (end < text.size() && text[end] != '`') end += text[end] == '\\' ? 2 : 1;
  return text.substr(open, end - open);
}

// Replaces ${name} placeholders with the shared field lists; pieces may nest a few levels.
std::string splice(std::string body, const std::map<std::string, std::string>& parts,
                   bool& complete) {
  // Each round replaces only the first placeholder: with F = "id ${G}", "a ${F}" becomes "a id
  // ${G}" then resolves G next round. An unknown name marks the document incomplete; placeholders
  // left after 8 rounds stay without that mark.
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

std::string operation_name(const std::string& body) {
  // Anchored at the start of the body, so an anonymous "{ ... }" document gets an empty name.
  static const std::regex head(R"(^\s*(query|mutation|subscription)\s+([A-Za-z_][A-Za-z0-9_]*))");
  std::smatch m;
  return std::regex_search(body, m, head) ? m[2].str() : std::string();
}

}  // namespace

std::vector<ClientDocument> read_client_documents(const fs::path& source_root) {
  const fs::path dir = source_root / "src/js/queries";
  std::vector<fs::path> files;
  if (fs::exists(dir)) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() == ".ts" && name.find(".test.") == std::string::npos)
        files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());

  // All files' pieces are gathered before any splicing, so a document may use a piece from a later
  // file; a name defined twice keeps the last one in file order.
  std::map<std::string, std::string> parts;  // plain literals (field lists), by name
  std::vector<ClientDocument> raw;
  static const std::regex plain(R"((?:export\s+)?const\s+([A-Za-z_][A-Za-z0-9_]*)\s*=\s*`)");
  for (const auto& path : files) {
    const std::string text = read_text(path);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), plain);
         it != std::sregex_iterator(); ++it)
      parts[(*it)[1].str()] = literal_body(text, it->position() + it->length());
    // at + 4 skips past "gql`"; the line number counts newlines before the tag, plus one.
    for (std::size_t at = text.find("gql`"); at != std::string::npos;
         at = text.find("gql`", at + 4)) {
      const auto line = std::count(text.begin(), text.begin() + static_cast<long>(at), '\n') + 1;
      raw.push_back({path.filename().string() + ":" + std::to_string(line), "",
                     literal_body(text, at + 4), true});
    }
  }
  for (auto& doc : raw) {
    doc.body = splice(doc.body, parts, doc.complete);
    doc.name = operation_name(doc.body);
  }
  return raw;
}

const std::string& client_operation(const std::string& name) {
  // Built on the first call only; emplace keeps the first document in file order when names
  // repeat, and incomplete or anonymous documents are left out.
  static const std::map<std::string, std::string> by_name = [] {
    std::map<std::string, std::string> out;
    for (auto& doc : read_client_documents(BRISKLANE_SOURCE_DIR))
      if (doc.complete && !doc.name.empty()) out.emplace(doc.name, std::move(doc.body));
    return out;
  }();
  auto it = by_name.find(name);
  if (it == by_name.end())
    throw std::runtime_error("the client has no complete operation named " + name +
                             " in src/js/queries");
  return it->second;
}

}  // namespace brisklane::testing
