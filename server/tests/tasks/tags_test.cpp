/*
 * Exercises tag and list (sprint tag) mutations through the board fixture's GraphQL calls and
 * checks the results by query. The Tags fixture wraps four steps: creating a tag, creating a task
 * in the fixture space, reading a task's tags and sprint, and listing the space's tags. Tests
 * chain these, so each later check depends on what earlier calls stored. Cases cover trimming and
 * default colour on create, partial edits, replacing the set of carrying tasks, turning a tag into
 * a list, deletion detaching tasks, and input that is refused with an exact message.
 */
#include <gtest/gtest.h>

#include "support/client_documents.hpp"

#include "board_fixture.hpp"

namespace brisklane::testing {
namespace {

class Tags : public LaunchBoard {
 protected:
  // Creates a tag in the fixture space as ada through the client's SetTag document. The colour is
  // sent only when one is given, so a null colour leaves the choice to the server, as the first
  // test checks for lists.
  json make(const std::string& name, bool sprint, json color = nullptr) {
    json vars = {{"name", name}, {"project", space}, {"isSprint", sprint}};
    if (!color.is_null()) vars["color"] = color;
    return board.data(ada, client_operation("SetTag"), vars)["setTag"];
  }
  // Creates a task in the fixture space and returns its id; more carries extra fields such as tags
  // or sprint, and any name or project already in it is overwritten.
  std::string task(const std::string& name, json more = json::object()) {
    more["name"] = name;
    more["project"] = space;
    return board.data(ada, set_task_mutation(), more)["setTask"]["id"];
  }
  // Returns only the ids of the task's tags and of its sprint, so tests can see which tags and
  // which list the task carries.
  json task_tags(const std::string& id) {
    return board.data(ada, "query($id: ID!) { getTask(id: $id) { tags { id } sprint { id } } }",
                      {{"id", id}})["getTask"];
  }
  // Reads the listing as grace, so the tags are read by a member other than the one who created
  // them.
  json space_tags() {
    return board.data(grace, client_operation("GetTags"), {{"project", space}})["getTags"];
  }
};

TEST_F(Tags, CreateListRenameAndDelete) {
  // The padded name is expected back trimmed.
  json tag = make("  Design ", false, "#E6E6E6");
  json list = make("Sprint 1", true);
  EXPECT_EQ(tag["name"], "Design");
  EXPECT_EQ(tag["color"], "#E6E6E6");
  EXPECT_EQ(tag["isSprint"], false);
  EXPECT_EQ(list["isSprint"], true);
  EXPECT_EQ(list["color"], "#d5e1e4");  // a list without colour looks as the board draws lists
  // The listing must hold exactly these two, the tag before the list.
  EXPECT_EQ(ids(space_tags()), (std::vector<std::string>{tag["id"], list["id"]}));

  // Only id and name are sent; colour is absent from the request, which is what lets the next
  // check see it kept.
  auto renamed = board.data(grace, client_operation("EdiTag"),
                            {{"id", list["id"]}, {"name", "Sprint 2"}})["ediTag"];
  EXPECT_EQ(renamed["name"], "Sprint 2");
  EXPECT_EQ(renamed["color"], "#d5e1e4");  // what was not sent stays

  // The task carries the plain tag in tags and the list as its sprint, so deleting each must
  // detach it through a different field.
  std::string carrier = task("Launch", {{"tags", {tag["id"]}}, {"sprint", list["id"]}});
  // The deletion returns the removed tag's data rather than only its id.
  auto deleted = board.data(ada, client_operation("delTag"), {{"id", tag["id"]}})["delTag"];
  EXPECT_EQ(deleted["name"], "Design");
  board.data(ada, client_operation("delTag"), {{"id", list["id"]}});
  EXPECT_TRUE(space_tags().empty());
  // The task lets go of both and stays.
  EXPECT_TRUE(task_tags(carrier)["tags"].empty());
  EXPECT_TRUE(task_tags(carrier)["sprint"].is_null());
}

// Sending tasks to EdiTag sets the tag's carriers to exactly that set, taking it off tasks not
// named.
TEST_F(Tags, EditingTheCarriersReplacesThem) {
  json tag = make("Design", false);
  json list = make("Sprint", true);
  std::string a = task("A", {{"tags", {tag["id"]}}});
  std::string b = task("B");
  std::string c = task("C");
  // Task A had the tag from creation; naming only B and C takes it off A.
  board.data(ada, client_operation("EdiTag"), {{"id", tag["id"]}, {"tasks", {b, c}}});
  EXPECT_TRUE(task_tags(a)["tags"].empty());
  EXPECT_EQ(task_tags(b)["tags"][0]["id"], tag["id"]);
  // For a list, being a carrier means having it as the task's sprint rather than in tags.
  board.data(ada, client_operation("EdiTag"), {{"id", list["id"]}, {"tasks", {a}}});
  EXPECT_EQ(task_tags(a)["sprint"]["id"], list["id"]);
  // A tag turned into a list is then carried as the tasks' list.
  board.data(ada, client_operation("EdiTag"), {{"id", tag["id"]}, {"isSprint", true}});
  // Turning the tag into a list moves it on B from tags to sprint.
  EXPECT_TRUE(task_tags(b)["tags"].empty());
  EXPECT_EQ(task_tags(b)["sprint"]["id"], tag["id"]);
}

TEST_F(Tags, BadInputIsRefused) {
  json tag = make("Design", false);
  // A second space and a task in it, used to check that a tag accepts only tasks of its own space.
  std::string other_space = board.space(team, "Other", ada);
  std::string elsewhere = board.data(ada, set_task_mutation(),
                                     {{"name", "X"}, {"project", other_space}})["setTask"]["id"];
  struct Case {
    const char* op;
    json vars;
    const char* message;
  };
  // Each case must fail with exactly its message; every case runs as ada except the last, which
  // runs as tom.
  const Case cases[] = {
      {"SetTag", {{"name", "  "}, {"project", space}}, "The name cannot be empty"},
      {"SetTag", {{"name", std::string(101, 'x')}, {"project", space}}, "The name is too long"},
      {"SetTag",
       {{"name", "X"}, {"project", space}, {"color", std::string(40, 'f')}},
       "The tag colour is too long"},
      {"EdiTag", {{"id", tag["id"]}, {"name", ""}}, "The name cannot be empty"},
      {"EdiTag",
       {{"id", tag["id"]}, {"tasks", {elsewhere}}},
       "A task of the list is not in the tag's space"},
      {"EdiTag", {{"id", "nope"}, {"name", "X"}}, "No such tag"},
      {"delTag", {{"id", "nope"}}, "No such tag"},
      // Members of the team who are not in the space are strangers to its tags.
      {"SetTag", {{"name", "X"}, {"project", space}}, "No such space"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    // Only the last case switches the caller to tom.
    const std::string& who = i + 1 == std::size(cases) ? tom : ada;
    EXPECT_EQ(board.error(who, client_operation(c.op), c.vars), c.message) << c.vars.dump();
  }
  // None of the refused calls stored a tag, so only the one made at the start is listed.
  EXPECT_EQ(space_tags().size(), 1u);
}

}  // namespace
}  // namespace brisklane::testing
