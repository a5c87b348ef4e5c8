/*
 * Checks domain::record_from_row, which turns a store::Row into a JSON object guided by a table of
 * RecordField entries, one per output member. Each entry names the output member, the source
 * column and a field kind that decides how the cell is converted and what NULL or a missing column
 * becomes. Compile-time asserts also exercise domain::has_unique_names on one table with distinct
 * names and one with a repeated name. Every case compares the dumped JSON as exact text, so member
 * order and number formatting are part of the expectation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "domain/record_table.hpp"

using namespace brisklane;
namespace field = domain::field;
using domain::JsonFallback;
using domain::RecordField;

namespace {

// One member of every kind, so each case shows how each kind reads its column.
constexpr RecordField kSampleFields[] = {
    {"__typename", "Sample", field::Constant},
    {"id", "id", field::Text},
    {"label", "label", field::TextOrNull},
    {"count", "count", field::Integer},
    {"limit", "limit", field::IntegerOrNull},
    {"size", "size", field::Real},
    {"ratio", "ratio", field::RealOrNull},
    {"done", "done", field::Boolean},
    {"shared", "shared", field::Flag},
    {"settings", "settings", field::StoredJson, JsonFallback::EmptyObject},
    {"meeting", "meeting", field::StoredObject},
    {"_owner", "owner_id", field::TextOrNull},
};
// Holds at compile time: the output member names in the sample table are all distinct.
static_assert(domain::has_unique_names(kSampleFields));

constexpr RecordField kRepeatedName[] = {
    {"id", "id", field::Text},
    {"id", "other_id", field::Text},
};
// A repeated output name ("id" twice) must be rejected, even though the two entries read different
// columns.
static_assert(!domain::has_unique_names(kRepeatedName));

// Builds a row whose columns follow the order given, letting a case put columns in an order unlike
// the field table's.
store::Row row_of(std::vector<std::pair<std::string, store::Value>> cells) {
  auto columns = std::make_shared<store::Row::Columns>();
  std::vector<store::Value> values;
  for (auto& [column, value] : cells) {
    columns->push_back(column);
    values.push_back(std::move(value));
  }
  return store::Row(std::move(columns), std::move(values));
}

struct Case {
  const char* what;
  store::Row row;
  const char* answer;  // compared byte for byte: member order and number forms matter
};

// Output members always follow the field table's order, never the row's column order, as the first
// case shows.
TEST(RecordFromRow, ReadsEachKindInTableOrder) {
  using Values = std::vector<std::pair<std::string, store::Value>>;
  // For NULL or missing cells: Text gives "", Integer 0, Real 0.0, Boolean false, and the OrNull
  // kinds and Flag give null. StoredJson falls back to {} and StoredObject to null. Mismatched
  // types are converted: 42 becomes "42", 2.5 becomes "2.500000", 2.9 is truncated to 2, "many"
  // reads as 0, and any nonzero integer reads as true. A Constant member emits its own string
  // without reading the row.
  const Case cases[] = {
      {"typed values, columns in another order than the members",
       row_of(Values{{"owner_id", "u1"},
                     {"meeting", R"({"room":"r1"})"},
                     {"settings", R"({"dark":true})"},
                     {"shared", std::int64_t{0}},
                     {"done", std::int64_t{1}},
                     {"ratio", 0.5},
                     {"size", 12.0},
                     {"limit", std::int64_t{3}},
                     {"count", std::int64_t{7}},
                     {"label", "Plan"},
                     {"id", "s1"}}),
       R"({"__typename":"Sample","id":"s1","label":"Plan","count":7,"limit":3,"size":12.0,)"
       R"("ratio":0.5,"done":true,"shared":false,"settings":{"dark":true},)"
       R"("meeting":{"room":"r1"},"_owner":"u1"})"},
      {"every column NULL",
       row_of(Values{{"id", nullptr},
                     {"label", nullptr},
                     {"count", nullptr},
                     {"limit", nullptr},
                     {"size", nullptr},
                     {"ratio", nullptr},
                     {"done", nullptr},
                     {"shared", nullptr},
                     {"settings", nullptr},
                     {"meeting", nullptr},
                     {"owner_id", nullptr}}),
       R"({"__typename":"Sample","id":"","label":null,"count":0,"limit":null,"size":0.0,)"
       R"("ratio":null,"done":false,"shared":null,"settings":{},"meeting":null,"_owner":null})"},
      {"columns the statement did not select read as NULL", row_of(Values{{"id", "s2"}}),
       R"({"__typename":"Sample","id":"s2","label":null,"count":0,"limit":null,"size":0.0,)"
       R"("ratio":null,"done":false,"shared":null,"settings":{},"meeting":null,"_owner":null})"},
      {"values of another type than the column's, and unusable stored JSON",
       row_of(Values{{"id", std::int64_t{42}},
                     {"label", 2.5},
                     {"count", 2.9},
                     {"limit", "many"},
                     {"size", std::int64_t{3}},
                     {"ratio", "half"},
                     {"done", std::int64_t{5}},
                     {"shared", std::int64_t{-1}},
                     {"settings", "{not json"},
                     {"meeting", "[1,2]"},
                     {"owner_id", store::Blob{'u', '2'}}}),
       R"({"__typename":"Sample","id":"42","label":"2.500000","count":2,"limit":0,"size":3.0,)"
       R"("ratio":0.0,"done":true,"shared":true,"settings":{},"meeting":null,"_owner":"u2"})"},
      {"an empty stored text reads as the fallback", row_of(Values{{"id", "s3"}, {"settings", ""}}),
       R"({"__typename":"Sample","id":"s3","label":null,"count":0,"limit":null,"size":0.0,)"
       R"("ratio":null,"done":false,"shared":null,"settings":{},"meeting":null,"_owner":null})"},
      {"stored JSON that is not an object, where any JSON will do",
       row_of(Values{{"id", "s4"}, {"settings", "[1,2]"}}),
       R"({"__typename":"Sample","id":"s4","label":null,"count":0,"limit":null,"size":0.0,)"
       R"("ratio":null,"done":false,"shared":null,"settings":[1,2],"meeting":null,"_owner":null})"},
  };
  // The row is dumped, not compared as a JSON value, so a change in member order or number form
  // such as 12.0 versus 12 fails the case.
  for (const auto& c : cases)
    EXPECT_EQ(domain::record_from_row(kSampleFields, c.row).dump(), c.answer) << c.what;
}

}  // namespace
