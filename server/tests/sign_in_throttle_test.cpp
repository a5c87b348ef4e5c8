/*
 * Checks the sign-in throttle with a clock the test passes in, then checks the same rules through
 * a running service. Five failures for one address within a short window lock that address for
 * fifteen minutes, and a success clears that address's count. Many failures from one client lock
 * that client for every address, and the set of tracked addresses stays bounded.
 */
#include <gtest/gtest.h>

#include "auth/throttle.hpp"
#include "support/client.hpp"
#include "support/service_fixture.hpp"

using namespace brisklane;
using namespace brisklane::testing;
using namespace std::chrono_literals;

namespace {

using Clock = auth::LoginThrottle::Clock;

const char* kSignUp = R"(mutation SetUserBasic($firstname: String, $lastname: String,
  $email: String, $password: String) {
  setUserBasic(firstname: $firstname, lastname: $lastname, email: $email, password: $password)
  { token } })";
const char* kLogin = R"(mutation Login($email: String!, $password: String) {
  login(email: $email, password: $password) { token } })";

// Returns an empty string when the response has no errors, so a successful call compares equal to
// "".
std::string first_error(const json& r) {
  if (!r.contains("errors") || r["errors"].empty()) return {};
  return r["errors"][0].value("message", "");
}

}  // namespace

TEST(LoginThrottle, LocksAnAddressAfterFiveFailuresInTheWindowOnly) {
  auth::LoginThrottle throttle;
  Clock::time_point t0{};
  // Failures spread wider than the window never add up.
  for (int i = 0; i < 8; ++i) throttle.record_failure("a@x.test", "", t0 + i * 4min);
  EXPECT_FALSE(throttle.refusal("a@x.test", "", t0 + 32min));

  Clock::time_point t1 = t0 + 2h;
  for (int i = 0; i < 4; ++i) throttle.record_failure("a@x.test", "", t1);
  EXPECT_FALSE(throttle.refusal("a@x.test", "", t1));
  throttle.record_failure("a@x.test", "", t1);
  // The wait is rounded up to whole minutes: 14m59s left reads 15 minutes and 30s left reads 1
  // minute. The lock ends exactly fifteen minutes after the fifth failure.
  EXPECT_EQ(throttle.refusal("a@x.test", "", t1 + 1s),
            "Too many sign-in attempts. Try again in 15 minutes.");
  EXPECT_EQ(throttle.refusal("a@x.test", "", t1 + 14min + 30s),
            "Too many sign-in attempts. Try again in 1 minute.");
  EXPECT_FALSE(throttle.refusal("a@x.test", "", t1 + 15min));
  EXPECT_FALSE(throttle.refusal("b@x.test", "", t1 + 1s)) << "other addresses are unaffected";
}

TEST(LoginThrottle, SuccessClearsTheAddressButNotTheClient) {
  auth::LoginThrottle throttle;
  Clock::time_point t{};
  for (int i = 0; i < 4; ++i) throttle.record_failure("a@x.test", "10.0.0.1", t);
  // The success clears the four failures, so the next failure counts as the first again.
  throttle.record_success("a@x.test");
  throttle.record_failure("a@x.test", "10.0.0.1", t);
  EXPECT_FALSE(throttle.refusal("a@x.test", "10.0.0.1", t));

  // Twenty failures from one client over many addresses lock that client out for any address.
  for (int i = 0; i < 15; ++i)
    throttle.record_failure("u" + std::to_string(i) + "@x.test", "10.0.0.1", t);
  ASSERT_TRUE(throttle.refusal("fresh@x.test", "10.0.0.1", t));
  throttle.record_success("fresh@x.test");
  EXPECT_TRUE(throttle.refusal("fresh@x.test", "10.0.0.1", t));
  EXPECT_FALSE(throttle.refusal("fresh@x.test", "10.0.0.2", t));
}

TEST(LoginThrottle, StaysBoundedUnderManyAddresses) {
  auth::ThrottleLimits limits;
  limits.max_tracked = 3;
  auth::LoginThrottle throttle(limits);
  Clock::time_point t{};
  // Fifty addresses against a limit of three; the newest address can still be counted up to a lock
  // after older ones are dropped.
  for (int i = 0; i < 50; ++i) throttle.record_failure(std::to_string(i) + "@x.test", "", t);
  EXPECT_LE(throttle.tracked_addresses(), 3u);
  for (int i = 0; i < 5; ++i) throttle.record_failure("late@x.test", "", t + 1s);
  EXPECT_TRUE(throttle.refusal("late@x.test", "", t + 2s));
}

TEST(LoginThrottle, SignInRefusesEvenTheRightPasswordWhileLocked) {
  RunningService service;
  Browser b(service.port());
  ASSERT_EQ(first_error(b.graphql(kSignUp, {{"firstname", "Ada"},
                                            {"lastname", "T"},
                                            {"email", "ada@example.com"},
                                            {"password", "long enough secret"}})),
            "");
  json right = {{"email", "ada@example.com"}, {"password", "long enough secret"}};
  json wrong = {{"email", "ada@example.com"}, {"password", "not the one"}};

  for (int i = 0; i < 4; ++i) EXPECT_EQ(first_error(b.graphql(kLogin, wrong)), "Invalid password");
  EXPECT_EQ(first_error(b.graphql(kLogin, right)), "") << "below the limit, and resets it";
  // After the reset it takes five wrong passwords again. The fifth still reports the wrong
  // password; only the next attempt, even with the right password, is refused, and an unknown
  // address keeps its own answer.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(first_error(b.graphql(kLogin, wrong)), "Invalid password");
  EXPECT_EQ(first_error(b.graphql(kLogin, wrong)), "Invalid password");
  EXPECT_EQ(first_error(b.graphql(kLogin, right)),
            "Too many sign-in attempts. Try again in 15 minutes.");
  EXPECT_EQ(first_error(b.graphql(kLogin, {{"email", "bob@example.com"}, {"password", "x"}})),
            "No such user found");
}
