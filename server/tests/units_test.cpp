/*
 * Unit-tests four pieces in isolation: option parsing from an argument list and an environment
 * map, cookie header parsing with URI component encoding, the origin check for requests, and the
 * publish/subscribe hub. The hub tests build a Hub around an audience predicate and register
 * Subscriber values whose deliver callbacks record what arrived. Each test then compares publish's
 * returned count with those records. Together they require that the predicate runs once per user
 * per event, and that all subscribers of one publish share a single Event and one answer cache
 * keyed by string. They also require that an unsubscribe made during delivery takes effect at
 * once.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "config/options.hpp"
#include "http/cookies.hpp"
#include "http/server.hpp"
#include "pubsub/hub.hpp"

using namespace brisklane;

TEST(Options, EnvironmentThenCommandLine) {
  // With no arguments and no environment, introspection defaults to on.
  EXPECT_TRUE(config::parse_options({}, {}).options->introspection);
  auto r = config::parse_options({"--listen", "0.0.0.0:8080", "--demo", "--introspection", "off"},
                                 {{"BRISKLANE_LISTEN", "127.0.0.1:1"},
                                  {"BRISKLANE_DATA_DIR", "/srv/data"},
                                  {"BRISKLANE_SMTP_URL", "smtp://mail:25"}});
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->listen, "0.0.0.0:8080");
  EXPECT_EQ(r.options->data_dir, "/srv/data");
  EXPECT_EQ(r.options->smtp.url, "smtp://mail:25");
  EXPECT_TRUE(r.options->demo);
  EXPECT_FALSE(r.options->introspection);
}

TEST(Options, HelpListsEveryOptionAndErrorsAreClear) {
  // --help yields no options but exit code 0, and a help text that must name every flag and
  // environment variable listed below.
  auto help = config::parse_options({"--help"}, {});
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exit_code, 0);
  for (const char* word :
       {"--listen", "--data-dir", "--client-dir", "--public-origin", "--log-level", "--demo",
        "BRISKLANE_SMTP_URL", "BRISKLANE_INTROSPECTION"})
    EXPECT_NE(help.message.find(word), std::string::npos) << word;

  // Each of these must be refused with exit code 2: an unknown flag, a flag without its value, an
  // unknown log level, a listen address without a colon, an introspection switch with no value or
  // an unrecognised one, and a stray positional argument.
  const std::vector<std::vector<std::string>> bad = {{"--nope"},
                                                     {"--listen"},
                                                     {"--log-level", "loud"},
                                                     {"--listen", "nocolon"},
                                                     {"--introspection"},
                                                     {"--introspection", "maybe"},
                                                     {"stray"}};
  for (const auto& args : bad) {
    auto r = config::parse_options(args, {});
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.exit_code, 2);
  }
  // A bad value is refused when it comes from the environment too, not only from the command line.
  EXPECT_FALSE(config::parse_options({}, {{"BRISKLANE_LOG_LEVEL", "chatty"}}).options);
}

TEST(Cookies, ParsesHeadersAndRoundTripsTheUserCookie) {
  // Pairs are split on semicolons with extra spaces allowed. The first "a" wins over the later
  // a=2, b loses its surrounding quotes, and "junk" without '=' is skipped.
  auto c = http::parse_cookie_header("a=1; user=%7B%22id%22%3A%22x%22%7D;  b=\"q\"; junk; a=2");
  EXPECT_EQ(c["a"], "1");
  EXPECT_EQ(c["b"], "q");
  EXPECT_EQ(http::uri_decode_component(c["user"]), R"({"id":"x"})");
  std::string json = R"({"id":"1","email":"a+b@c.d","teamId":"t"})";
  // A JSON user value containing '+', '@' and quotes must survive encoding then decoding
  // unchanged.
  EXPECT_EQ(http::uri_decode_component(http::uri_encode_component(json)), json);
  EXPECT_EQ(http::uri_encode_component("a b;c"), "a%20b%3Bc");
}

TEST(Origins, OwnPublicAndHostOriginsOnly) {
  // Allowed: an empty Origin, an origin whose host:port equals the request host, the configured
  // public origin whatever the host, and the brisklane-app scheme. Refused: a foreign site, the
  // literal "null", and a host that only starts with the request host's text.
  http::ServerSettings s;
  s.public_origin = "https://work.example.com";
  EXPECT_TRUE(http::origin_allowed(s, "", "127.0.0.1:3000"));
  EXPECT_TRUE(http::origin_allowed(s, "http://127.0.0.1:3000", "127.0.0.1:3000"));
  EXPECT_TRUE(http::origin_allowed(s, "https://work.example.com", "internal:3000"));
  EXPECT_TRUE(http::origin_allowed(s, "brisklane-app://localhost", "127.0.0.1:3000"));
  EXPECT_FALSE(http::origin_allowed(s, "https://evil.example", "127.0.0.1:3000"));
  EXPECT_FALSE(http::origin_allowed(s, "null", "127.0.0.1:3000"));
  EXPECT_FALSE(http::origin_allowed(s, "http://127.0.0.1:3000.evil", "127.0.0.1:3000"));
}

TEST(Hub, DeliversOnlyToAllowedMatchingSubscribers) {
  // alice is in team t1, bob in t2.
  pubsub::Hub hub([](const std::string& user, const pubsub::Event& e) {
    // This predicate stands in for team membership. A subscriber's own matches filter can only
    // narrow what the predicate lets through.
    return (user == "alice" && e.team_id == "t1") || (user == "bob" && e.team_id == "t2");
  });
  std::vector<std::string> got;
  auto sub = [&](std::string user, std::string topic, std::string team_filter) {
    pubsub::Subscriber s;
    s.user_id = user;
    s.topic = topic;
    if (!team_filter.empty())
      s.matches = [team_filter](const pubsub::Event& e) { return e.team_id == team_filter; };
    s.deliver = [&got, user](const pubsub::Delivery& d) {
      got.push_back(user + ":" + d.event().topic);
    };
    return hub.subscribe(s);
  };
  sub("alice", "subProject", "");
  auto bob = sub("bob", "subProject", "");
  // Alice's filter asks for t2, but the predicate only lets her receive t1, so no subUser event
  // can reach her.
  sub("alice", "subUser", "t2");  // asks for another team's users: the filter and audience agree

  // Only alice receives it. Bob's subscription matches the topic, but the predicate refuses t1 to
  // him, so publish returns 1.
  EXPECT_EQ(hub.publish({"subProject", "t1", "p1", {}}), 1u);
  // Alice's only subUser subscription filters for t2, so a t1 event reaches nobody.
  EXPECT_EQ(hub.publish({"subUser", "t1", "", {}}), 0u);
  // The t2 event passes alice's filter, but the predicate refuses her, so the count is still 0.
  EXPECT_EQ(hub.publish({"subUser", "t2", "", {}}), 0u);
  hub.unsubscribe(bob);
  // With bob gone there is no one left who may receive t2.
  EXPECT_EQ(hub.publish({"subProject", "t2", "", {}}), 0u);
  EXPECT_EQ(got, std::vector<std::string>{"alice:subProject"});
}

TEST(Hub, AsksWhetherAUserMayReceiveOncePerEventWhateverTheirSockets) {
  std::vector<std::string> asked;
  pubsub::Hub hub([&asked](const std::string& user, const pubsub::Event&) {
    // Records each time the predicate is asked, so the test can count the questions.
    asked.push_back(user);
    return user != "mallory";
  });
  std::vector<std::string> got;
  for (std::string user : {"alice", "alice", "mallory", "alice", "mallory", "bob"})
    hub.subscribe({user, "subMessage", nullptr,
                   [&got, user](const pubsub::Delivery&) { got.push_back(user); }});
  // Six subscriptions: three for alice, two for mallory, one for bob. Mallory is refused, so there
  // are 4 deliveries, yet each user is asked only once.
  EXPECT_EQ(hub.publish({"subMessage", "t1", "", {}}), 4u);
  EXPECT_EQ(got, (std::vector<std::string>{"alice", "alice", "alice", "bob"}));
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"alice", "bob", "mallory"}));
  // The next event is judged afresh.
  EXPECT_EQ(hub.publish({"subMessage", "t1", "", {}}), 4u);
  // The second publish asks all three users again: 3 + 3 = 6.
  EXPECT_EQ(asked.size(), 6u);
}

TEST(Hub, SubscribersShareOneEventAndTheAnswersWrittenForIt) {
  pubsub::Hub hub([](const std::string&, const pubsub::Event&) { return true; });
  // Deliveries are copied out and outlive publish, yet they must still refer to the same event
  // object.
  std::vector<pubsub::Delivery> kept;  // as sockets keep it until their deferred turn
  for (int i = 0; i < 3; ++i)
    hub.subscribe({"u", "t", nullptr, [&](const pubsub::Delivery& d) { kept.push_back(d); }});
  ASSERT_EQ(hub.publish({"t", "t1", "", {{"n", 1}}}), 3u);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(&kept[0].event(), &kept[2].event()) << "one event, not a copy per subscriber";

  int made = 0;
  auto make = [&made] { return "answer " + std::to_string(++made); };
  // answer(key, make) runs make only on the first request for a key within one event. kept[1]
  // reuses "answer 1", while the new key "bob/q" makes "answer 2", so made ends at 2.
  EXPECT_EQ(kept[0].answer("alice/q", make), "answer 1");
  EXPECT_EQ(kept[1].answer("alice/q", make), "answer 1");
  EXPECT_EQ(kept[2].answer("bob/q", make), "answer 2");
  EXPECT_EQ(made, 2);

  // The next event starts without answers.
  hub.publish({"t", "t1", "", {{"n", 2}}});
  // kept.back() is now a delivery of the new event, whose cache is empty, so make runs a third
  // time.
  EXPECT_EQ(kept.back().answer("alice/q", make), "answer 3");
}

TEST(Hub, ASubscriberMayLeaveWhileEventsAreDelivered) {
  pubsub::Hub hub([](const std::string&, const pubsub::Event&) { return true; });
  std::uint64_t second = 0;
  int delivered = 0;
  // This callback removes the second subscriber in the middle of publish. The second callback must
  // then never run, so both the count and delivered stay at 1.
  pubsub::Subscriber first{"u", "t", nullptr, [&](const pubsub::Delivery&) {
                             ++delivered;
                             hub.unsubscribe(second);
                           }};
  hub.subscribe(first);
  second = hub.subscribe({"u", "t", nullptr, [&](const pubsub::Delivery&) { ++delivered; }});
  EXPECT_EQ(hub.publish({"t", "", "", {}}), 1u);
  EXPECT_EQ(delivered, 1);
}
