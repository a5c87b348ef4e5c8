// Which root fields of the schema the service answers. The listing is checked in beside the
// schema so that a gap ("Not implemented") is visible in review, and so that the client's
// catalogue test can refuse operations the service would refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/graphql_app.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

const char* const kListing = BRISKLANE_SOURCE_DIR "/server/served_root_fields.txt";

const char* const kHeader =
    "# Root fields of schema.graphql and whether the service answers them. A field marked\n"
    "# not-implemented answers the error \"Not implemented\". Written by the service test\n"
    "# ServedRootFields when BRISKLANE_UPDATE_ROOT_FIELDS=1; the client's catalogue test reads "
    "it.\n";

// One line per root field: "<Type>.<field> served" or "<Type>.<field> not-implemented".
std::vector<std::string> actual_listing(app::GraphqlApp& app) {
  const gql::Schema& schema = app.engine.schema();
  std::vector<std::string> lines;
  for (const std::string& type :
       {schema.query_type(), schema.mutation_type(), schema.subscription_type()}) {
    if (type.empty()) continue;
    bool events = type == schema.subscription_type();
    for (const std::string& field : schema.field_names(type)) {
      // Subscriptions are answered by opening an event source, not by a resolver.
      bool served = events ? app.subscriptions.count(field) != 0 : schema.has_resolver(type, field);
      lines.push_back(type + "." + field + (served ? " served" : " not-implemented"));
    }
  }
  return lines;
}

std::vector<std::string> checked_in_listing() {
  std::ifstream in(kListing);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

// The lines only one side has, as "+ line" (the service now) and "- line" (the file).
std::string difference(const std::vector<std::string>& now, const std::vector<std::string>& file) {
  std::set<std::string> a(now.begin(), now.end()), b(file.begin(), file.end());
  std::ostringstream out;
  for (const auto& line : file)
    if (!a.count(line)) out << "- " << line << "\n";
  for (const auto& line : now)
    if (!b.count(line)) out << "+ " << line << "\n";
  return out.str();
}

TEST(ServedRootFields, MatchTheCheckedInListing) {
  InProcessService service;
  std::vector<std::string> now = actual_listing(service.app());
  ASSERT_FALSE(now.empty());
  const char* update = std::getenv("BRISKLANE_UPDATE_ROOT_FIELDS");
  if (update && std::string(update) == "1") {
    std::ofstream out(kListing);
    out << kHeader;
    for (const auto& line : now) out << line << "\n";
  }
  std::vector<std::string> file = checked_in_listing();
  EXPECT_EQ(now, file) << "server/served_root_fields.txt differs from the service (+ service, "
                          "- file); rerun with BRISKLANE_UPDATE_ROOT_FIELDS=1 to rewrite it:\n"
                       << difference(now, file);
}

}  // namespace
}  // namespace brisklane::testing
