// In-process benchmark: parse + validate + execute + serialise for a GET_USER-sized
// query and a GET_PROJECTS list of 200 spaces, against graphql-js on the same schema,
// data and documents (reference.mjs, run through node). Single core.
//
//   bench_graphql [seconds-per-case]
//   bench_graphql --write-data <path>   (the data set, for the HTTP half: http.sh)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "graphql/engine.hpp"
#include "graphql/json_writer.hpp"

namespace {

using gql::json;
using Clock = std::chrono::steady_clock;

// Reads the whole file into a string. A path that cannot be opened gives an empty string rather
// than an error, so a missing schema or document only shows up later as a parse or execution
// failure.
std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

json make_user(int i) {
  std::string n = std::to_string(i);
  json settings = json::array();
  for (int k = 0; k < 5; ++k) {
    settings.push_back({{"id", "s" + std::to_string(k)},
                        {"name", "setting" + std::to_string(k)},
                        {"active", k % 2 == 0}});
  }
  return {{"id", "u" + n},
          {"email", "user" + n + "@example.com"},
          {"firstname", "First" + n},
          {"lastname", "Last" + n},
          {"description", "A user who works on many things, number " + n},
          {"linkedin", "https://www.linkedin.com/in/user" + n},
          {"profileImg", "https://cdn.example.com/avatars/" + n + ".png"},
          {"isAuth", true},
          {"logged", true},
          {"login", "email"},
          {"role", "admin"},
          {"language", "en"},
          {"theme", "default"},
          {"dark", false},
          {"deviceId", "device-" + n},
          {"browserId", "browser-" + n},
          {"connection", "online"},
          {"phone", "+1 555 0100"},
          {"createdAt", "2026-01-01T09:30:00.000Z"},
          {"updatedAt", "2026-02-01T09:30:00.000Z"},
          {"settings", settings},
          {"team",
           {{"id", "t1"},
            {"title", "Core team"},
            {"url", "core"},
            {"plan", "pro"},
            {"createdAt", "2025-01-01T00:00:00.000Z"}}},
          {"onboardingChecklist",
           {{"learnBasics", true},
            {"inviteTeam", false},
            {"joinCommunity", true},
            {"checkoutAiAgents", false},
            {"askAiForHelp", true},
            {"downloadApp", false},
            {"personalizePlatform", true}}}};
}

// Builds the data set that both engines, the node reference and --write-data share: one user and
// 200 projects. Each project i lists members u0 to u2 and is private when i is divisible by 3; it
// has tasksCount i*7 and progress i/200, so project 100 has 700 tasks and progress 0.5.
json make_data() {
  json projects = json::array();
  for (int i = 0; i < 200; ++i) {
    std::string n = std::to_string(i);
    json users = json::array();
    for (int k = 0; k < 3; ++k) users.push_back({{"id", "u" + std::to_string(k)}});
    projects.push_back({{"id", "p" + n},
                        {"title", "Space " + n},
                        {"description", "Planning and delivery for space " + n},
                        {"color", "#3366ff"},
                        {"icon", "rocket"},
                        {"emoji", "🚀"},
                        {"privat", i % 3 == 0},
                        {"archived", false},
                        {"position", i},
                        {"tasksCount", i * 7},
                        {"progress", i / 200.0},
                        {"createdAt", "2026-01-01T09:30:00.000Z"},
                        {"updatedAt", "2026-02-01T09:30:00.000Z"},
                        {"owner", {{"id", "u1"}, {"firstname", "First1"}}},
                        {"team", {{"id", "t1"}}},
                        {"users", users}});
  }
  // The getUser and getProjects resolvers in main read these two top-level keys.
  return {{"user", make_user(1)}, {"projects", projects}};
}

// Holds one case's throughput and 99th-percentile latency, under the same names (rps, p99_us) that
// the reference output is read by.
struct Figures {
  double rps = 0;
  double p99_us = 0;
};

// Calls run repeatedly for the given wall time and times each call. Each call's end time becomes
// the next call's start, so only one clock read is added per call. rps is the call count divided
// by the time up to the last finished call.
template <class F>
Figures measure(double seconds, F&& run) {
  // Warm-up calls are not recorded, so one-off first-run work stays out of the figures.
  for (int i = 0; i < 200; ++i) run();
  std::vector<double> latencies;
  // Reserving about a million samples up front keeps vector growth out of most timed calls.
  latencies.reserve(1 << 20);
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  auto now = start;
  while (now < end) {
    const auto t0 = now;
    run();
    now = Clock::now();
    latencies.push_back(std::chrono::duration<double, std::micro>(now - t0).count());
  }
  std::sort(latencies.begin(), latencies.end());
  const double elapsed = std::chrono::duration<double>(now - start).count();
  // The p99 index is 99% of the sample count, clamped to the last element: with 150 samples it is
  // 150*99/100 = 148.
  std::size_t idx = std::min(latencies.size() - 1, latencies.size() * 99 / 100);
  return {latencies.size() / elapsed, latencies[idx]};
}

}  // namespace

int main(int argc, char** argv) {
  // BENCH_GRAPHQL_DIR is a compile-time macro naming the folder with schema.graphql, the two query
  // documents and reference.mjs.
  const std::string dir = BENCH_GRAPHQL_DIR;
  const json data = make_data();
  // With --write-data, the data is written and the program returns before any schema file is read.
  if (argc > 2 && std::string(argv[1]) == "--write-data") {
    std::ofstream(argv[2]) << data.dump();
    return 0;
  }
  // The optional first argument is seconds per case; atof gives 0 for text that is not a number.
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;

  // Builds an engine over the schema with the given document-cache capacity. The resolvers capture
  // data by reference, so data must outlive both engines.
  auto make_engine = [&](std::size_t cache) {
    gql::Schema schema = gql::Schema::parse(read_text(dir + "/schema.graphql"));
    // Like graphql-js's resolvers, these hand out the data in place rather than a copy.
    schema.resolve("Query", "getUser",
                   [&](const gql::ResolveInfo& info) { return gql::borrow(info, data["user"]); });
    schema.resolve("Query", "getProjects", [&](const gql::ResolveInfo& info) {
      return gql::borrow(info, data["projects"]);
    });
    gql::EngineOptions options;
    options.cache_capacity = cache;
    return gql::Engine(schema, options);
  };
  // Capacity 0 and capacity 64 let each case be timed without and with the document cache.
  gql::Engine uncached = make_engine(0);
  gql::Engine cached = make_engine(64);

  struct Case {
    std::string name;
    gql::Request request;
  };
  // Each request carries the query text, an empty string and its variables (id u1 or team t1).
  const std::vector<Case> cases = {
      {"GET_USER", {read_text(dir + "/get_user.graphql"), "", {{"id", "u1"}}}},
      {"GET_PROJECTS", {read_text(dir + "/get_projects.graphql"), "", {{"team", "t1"}}}},
  };

  // sink sums the answer sizes so the serialisation work has a visible result; the exit status
  // depends on it.
  std::size_t sink = 0;
  std::vector<std::pair<std::string, Figures>> ours;
  for (const auto& c : cases) {
    // One untimed run per case must produce an answer without an "errors" key. If it does not, the
    // first 300 characters are printed and the program exits with status 1.
    std::string check = uncached.execute(c.request).dump();
    if (check.find("\"errors\"") != std::string::npos) {
      std::cerr << c.name << " failed: " << check.substr(0, 300) << "\n";
      return 1;
    }
    // Serialised with the writer the service answers with.
    auto answer_size = [&](gql::Engine& engine) {
      std::string text;
      gql::write_json(engine.execute(c.request), text);
      return text.size();
    };
    // Each case is measured twice, uncached and then cached, giving four rows. The reference
    // output is looked up by these row names below.
    ours.emplace_back(c.name, measure(seconds, [&] { sink += answer_size(uncached); }));
    ours.emplace_back(c.name + " (document cached)",
                      measure(seconds, [&] { sink += answer_size(cached); }));
  }

  // graphql-js on the same data.
  const std::filesystem::path data_path =
      std::filesystem::temp_directory_path() / "brisklane-bench-graphql-data.json";
  // The data set is dumped to a temporary file for reference.mjs and removed once node has
  // finished.
  std::ofstream(data_path) << data.dump();
  json reference;
  // node gets the data path and the same seconds per case, so both sides run for equal time.
  const std::string command =
      "node " + dir + "/reference.mjs " + data_path.string() + " " + std::to_string(seconds);
  // Output is read to end of stream. Parsing with exceptions off turns bad or empty output into a
  // value that fails is_object below.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::string out;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    pclose(pipe);
    reference = json::parse(out, nullptr, false);
  }
  std::filesystem::remove(data_path);

  std::printf("%-32s %14s %10s %14s %10s %8s\n", "case (single core, in process)", "ours req/s",
              "p99 us", "graphql-js/s", "p99 us", "ratio");
  for (const auto& [name, f] : ours) {
    double ref_rps = 0;
    double ref_p99 = 0;
    // A missing reference row prints zeros and a 0.0x ratio instead of dividing by zero.
    if (reference.is_object() && reference.contains(name)) {
      ref_rps = reference[name]["rps"].get<double>();
      ref_p99 = reference[name]["p99_us"].get<double>();
    }
    std::printf("%-32s %14.0f %10.1f %14.0f %10.1f %7.1fx\n", name.c_str(), f.rps, f.p99_us,
                ref_rps, ref_p99, ref_rps > 0 ? f.rps / ref_rps : 0.0);
  }
  if (!reference.is_object())
    std::printf("(graphql-js reference did not run: is node installed?)\n");
  // The exit status is 1 if no measured answer produced any bytes.
  return sink == 0 ? 1 : 0;
}
