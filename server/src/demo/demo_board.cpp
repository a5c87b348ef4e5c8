/*
 * Fills one project with a reproducible board. It replaces the project's columns with five new
 * ones, adds six tags (two of them flagged as sprints and used as lists), then inserts 320 tasks
 * whose column, name, due date, priority, sprint, dates, author, owners and tag are all drawn from
 * Sequence. Sequence starts from the same state on each call and the draws happen in a fixed
 * order, so every board has the same shape; only the dates move, since they are offsets from the
 * current time. Adding, removing or reordering any draw changes every task after it.
 */
#include "demo/demo_board.hpp"

#include <array>
#include <cstdint>

#include "domain/tasks/due_date.hpp"

namespace brisklane::demo {

namespace {

constexpr int kTaskCount = 320;
// Milliseconds in one day.
constexpr std::int64_t kDayMs = 86400000;

// A fixed sequence, so every demo board looks the same.
class Sequence {
 public:
  std::uint32_t next() {
    // Linear congruential step; the uint32 arithmetic wraps, which makes it modulo 2^32.
    state_ = state_ * 1664525u + 1013904223u;
    // Drops the low 8 bits, so results are below 2^24.
    return state_ >> 8;
  }
  // n must not be zero; the members check in seed_demo_board keeps members.size() above zero, and
  // tags and lists are never empty here.
  std::uint32_t below(std::uint32_t n) { return next() % n; }

 private:
  std::uint32_t state_ = 20260315u;
};

struct Column {
  const char* name;
  std::int64_t icon;
};

// The index of each column matters: index 4, "Completed", is the one the task loop treats as done.
constexpr std::array<Column, 5> kColumns = {
    {{"Backlog", 1}, {"To Do", 6}, {"In Progress", 3}, {"In Review", 2}, {"Completed", 4}}};
constexpr std::array<const char*, 12> kVerbs = {"Draft",   "Review",  "Update",  "Design",
                                                "Test",    "Publish", "Plan",    "Fix",
                                                "Prepare", "Write",   "Measure", "Refine"};
constexpr std::array<const char*, 20> kObjects = {
    "launch checklist", "pricing page",        "press release",     "onboarding emails",
    "release notes",    "landing page copy",   "demo video script", "partner briefing",
    "support macros",   "beta feedback form",  "status dashboard",  "sign-up flow",
    "billing settings", "mobile screenshots",  "FAQ section",       "webinar slides",
    "analytics events", "customer interviews", "roadmap summary",   "social media posts"};
constexpr std::array<const char*, 7> kColors = {"#FB8C72", "#34D7F8", "#D867C7", "#FBD067",
                                                "#47A1ED", "#4ED297", "#D5E1E4"};
struct TagSeed {
  const char* name;
  const char* color;
  bool sprint;
};
// The sprint flag decides whether a tag's id goes into lists or into tags below.
constexpr std::array<TagSeed, 6> kTags = {{{"Design", "#EEEBFF", false},
                                           {"Content", "#E6F7E6", false},
                                           {"Engineering", "#EBF6FF", false},
                                           {"Urgent fix", "#FFE6E6", false},
                                           {"Sprint 14", "#d5e1e4", true},
                                           {"Sprint 15", "#d5e1e4", true}}};

}  // namespace

void seed_demo_board(store::Database& db, const std::string& project,
                     const std::vector<std::string>& members) {
  using domain::tasks::format_iso_ms;
  // Returning before anything is written keeps below(members.size()) from dividing by zero.
  if (members.empty()) return;
  Sequence seq;
  const std::int64_t now_ms = store::epoch_seconds_now() * 1000;
  // Rounded down to midnight of the current UTC day, so due dates sit at whole hours.
  const std::int64_t today_ms = now_ms - now_ms % kDayMs;
  const std::string now = format_iso_ms(now_ms);

  // Removes whatever columns the project already had, leaving only the five inserted below.
  db.execute("DELETE FROM state_types WHERE project_id = ?", {project});
  std::vector<std::string> columns;
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    columns.push_back(store::new_id());
    db.execute(
        "INSERT INTO state_types (id, project_id, value, position, icon, date) VALUES (?, ?, ?, ?, "
        "?, ?)",
        {columns.back(), project, std::string(kColumns[i].name), static_cast<std::int64_t>(i + 1),
         kColumns[i].icon, now});
  }
  std::vector<std::string> tags, lists;
  for (const auto& t : kTags) {
    std::string id = store::new_id();
    db.execute("INSERT INTO tags (id, project_id, name, color, is_sprint) VALUES (?, ?, ?, ?, ?)",
               {id, project, std::string(t.name), std::string(t.color),
                static_cast<std::int64_t>(t.sprint)});
    (t.sprint ? lists : tags).push_back(id);
  }

  // Counts tasks per column, so each task's position_section is 1, 2, 3… within its own column.
  std::array<double, kColumns.size()> section{};
  for (int n = 1; n <= kTaskCount; ++n) {
    std::string id = store::new_id();
    // About 30 in 100 tasks go to Completed; the rest are spread over the first four columns. The
    // second draw is made only in that case, so the number of draws per task varies.
    std::size_t column = seq.below(100) < 30 ? 4 : seq.below(4);
    std::string name =
        std::string(kVerbs[seq.below(kVerbs.size())]) + " " + kObjects[seq.below(kObjects.size())];
    store::Value deadline = nullptr;
    if (seq.below(100) >= 20) {
      // Due from three weeks ago to five weeks ahead, at a working hour.
      std::int64_t day = static_cast<std::int64_t>(seq.below(56)) - 21;
      // Hours 9 to 17.
      std::int64_t hour = 9 + seq.below(9);
      deadline = format_iso_ms(today_ms + day * kDayMs + hour * 3600000);
    }
    store::Value priority = nullptr;
    // About 85 in 100 tasks get a priority of 0 to 3; the others keep NULL.
    if (seq.below(100) >= 15) priority = static_cast<std::int64_t>(seq.below(4));
    store::Value sprint = nullptr;
    // About 40 in 100 tasks are put into one of the two sprint lists.
    if (seq.below(100) < 40) sprint = lists[seq.below(lists.size())];
    std::int64_t age_days = seq.below(45);
    // Created 0 to 44 days ago, moved back a further random part of a day.
    std::string created = format_iso_ms(now_ms - age_days * kDayMs - seq.below(86400) * 1000LL);
    std::string updated = format_iso_ms(
        now_ms - seq.below(static_cast<std::uint32_t>((age_days + 1) * 86400)) * 1000LL);
    // Only tasks in Completed get a completed_at, set to the same moment as their update.
    store::Value completed = column == 4 ? store::Value(updated) : store::Value(nullptr);
    section[column] += 1;
    // position_asignee and position_duedate both follow the task number n, and id_code is n as
    // text.
    db.execute(
        "INSERT INTO tasks (id, project_id, state_id, sprint_id, author_id, id_code, name, color, "
        "priority, deadline, completed_at, position_section, position_asignee, position_duedate, "
        "length, updated, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, "
        "?, ?, ?, ?)",
        {id, project, columns[column], sprint, members[seq.below(members.size())],
         std::to_string(n), name, std::string(kColors[seq.below(kColors.size())]), priority,
         deadline, completed, section[column], static_cast<double>(n), static_cast<double>(n),
         std::string(R"({"hours":0,"days":0,"weeks":0})"), updated, created, updated});
    // Most tasks have one owner, some two, some nobody yet.
    std::uint32_t who = seq.below(10);
    // who is 0..9: 0 to 5 give one owner, 6 and 7 give two, and 8 and 9 give none, which is
    // roughly 60, 20 and 20 in 100.
    if (who < 8) {
      std::size_t first = seq.below(members.size());
      db.execute("INSERT INTO task_users (task_id, user_id) VALUES (?, ?)", {id, members[first]});
      // The second owner is the next member, wrapping around; with a single member the task keeps
      // just one owner.
      if (who >= 6 && members.size() > 1)
        db.execute("INSERT INTO task_users (task_id, user_id) VALUES (?, ?)",
                   {id, members[(first + 1) % members.size()]});
    }
    // About 45 in 100 tasks get one of the four non-sprint tags.
    if (seq.below(100) < 45)
      db.execute("INSERT INTO task_tags (task_id, tag_id) VALUES (?, ?)",
                 {id, tags[seq.below(tags.size())]});
  }
}

}  // namespace brisklane::demo
