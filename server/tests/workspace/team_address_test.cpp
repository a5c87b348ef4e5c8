/*
 * Checks is_valid_team_url against a case table. It accepts a single label of 1 to 63 lower-case
 * letters, digits and inner hyphens. It rejects empty input, 64 characters, edge hyphens,
 * capitals, spaces, dots, underscores, slashes and non-ASCII bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "domain/teams/team_address.hpp"

namespace {

using brisklane::domain::teams::is_valid_team_url;

TEST(TeamAddress, AcceptsOnlyOneLowerCaseHostLabel) {
  struct Case {
    std::string url;
    bool valid;
  };
  const Case cases[] = {
      {"alpha", true},
      {"a", true},
      {"team-42", true},
      {"0day", true},
      {std::string(63, 'x'), true},
      {"", false},
      {std::string(64, 'x'), false},
      {"-alpha", false},
      {"alpha-", false},
      {"Alpha", false},
      {"al pha", false},
      {"al.pha", false},
      {"al_pha", false},
      {"alpha/..", false},
      {"caf\xc3\xa9", false},
  };
  // Quoting the streamed url keeps a failing empty case visible.
  for (const auto& c : cases) EXPECT_EQ(is_valid_team_url(c.url), c.valid) << '"' << c.url << '"';
}

}  // namespace
