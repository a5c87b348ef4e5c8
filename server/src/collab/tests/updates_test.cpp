// Update operations on hand-made updates: hostile input is refused, and the structural
// rules (skips for gaps, cut strings, united delete sets) hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collab/lib0.hpp"
#include "collab/structs.hpp"
#include "collab/updates.hpp"

namespace brisklane::collab {
namespace {

// An update with one string item per (client, clock, text), parented at root "t".
std::string text_update(std::uint64_t client, std::uint64_t clock, std::u16string text,
                        DeleteSet deletes = {}) {
  // A non-zero clock links the item to the same client's previous clock, so such an update depends
  // on the item before it.
  Struct s;
  s.id = {client, clock};
  s.parent = std::u16string(u"t");
  s.content.kind = ContentKind::String;
  s.content.text = std::move(text);
  s.length = s.content.length();
  if (clock > 0) s.origin = Id{client, clock - 1};
  StructWriter structs;
  structs.write(s, 0);
  Writer out;
  structs.finish(out);
  write_delete_set(out, deletes);
  return out.take();
}

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Each bad input is tried alone, then ahead of a good update, through merge, diff and state-vector
// extraction, and every path must throw DecodeError.
TEST(Updates, BadInputIsRefused) {
  const std::string good = text_update(7, 0, u"hello");
  std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() - 3)},
      {"struct count beyond the input", bytes({1, 0x7f, 1, 0})},
      {"client count beyond the input", bytes({0xff, 0xff, 0x03})},
      {"unknown content kind", bytes({1, 1, 1, 0, 0x0b, 1, 1, 't', 0})},
      {"unknown shared type", bytes({1, 1, 1, 0, 0x07, 1, 1, 't', 9, 0})},
      {"string length beyond input", bytes({1, 1, 1, 0, 0x04, 1, 1, 't', 0x7f, 'a', 0})},
      {"gc of length zero", bytes({1, 1, 1, 0, 0, 0, 0})},
      {"clock beyond 2^53",
       bytes({1, 2, 1, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x0f, 0, 5, 0, 5, 0})},
      {"delete set truncated", good.substr(0, good.size() - 1) + bytes({1, 7, 3})},
      {"delete range beyond 2^53",
       good.substr(0, good.size() - 1) +
           bytes({1, 7, 1, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x0f, 0x7f})},
      {"malformed JSON content", bytes({1, 1, 1, 0, 0x02, 1, 1, 't', 1, 2, '{', '}', 'x', 0})},
      {"malformed UTF-8 in a key", bytes({1, 1, 1, 0, 0x04, 1, 1, 0xff, 1, 'a', 0})},
  };
  for (const auto& [name, input] : cases) {
    std::vector<std::string_view> two = {input, good};
    EXPECT_THROW(merge_updates(two), DecodeError) << name;
    std::vector<std::string_view> one = {input};
    EXPECT_THROW(merge_updates(one), DecodeError) << name;
    EXPECT_THROW(diff_update(input, empty_state_vector()), DecodeError) << name;
    EXPECT_THROW(state_vector_from_update(input), DecodeError) << name;
  }
  // A malformed state vector must also be refused, even when the update itself is valid.
  EXPECT_THROW(diff_update(good, bytes({3, 1})), DecodeError);
}

TEST(Updates, MergeFillsGapsWithSkipsAndDiffCutsStrings) {
  const std::string a = text_update(7, 0, u"ab");
  const std::string c = text_update(7, 4, u"ef");
  // The log is deliberately out of clock order. Clocks 2 and 3 of client 7 are missing, so the
  // merge must fill them with a skip of length 2.
  std::vector<std::string_view> log = {c, a};
  const Bytes merged = merge_updates(log);
  // One client, three structs: "ab", a skip of 2, "ef".
  EXPECT_EQ(merged.substr(0, 3), bytes({1, 3, 7}));
  // The state vector stops at clock 2 because the skip means nothing after it is held
  // contiguously.
  EXPECT_EQ(state_vector_from_update(merged), bytes({1, 7, 2}));

  // A state that already has clock 0 cuts "ab" down to "b" at clock 1 with origin {7,0}. That is
  // byte-for-byte what text_update(7, 1, u"b") writes.
  const Bytes after_one = diff_update(a, bytes({1, 7, 1}));
  EXPECT_EQ(after_one, text_update(7, 1, u"b"));
}

TEST(Updates, SurrogatePairCutBecomesReplacementCharacters) {
  const std::string emoji = text_update(3, 0, u"x\U0001F600");
  // Cutting after the high surrogate writes the low half alone, which encodes as U+FFFD.
  const Bytes tail = diff_update(emoji, bytes({1, 3, 2}));
  EXPECT_NE(tail.find("\xef\xbf\xbd"), std::string::npos);
}

TEST(Updates, DeleteSetsAreUnitedSortedAndJoined) {
  // All three updates' ranges are on client 1. {0,2} and {2,1} touch and join into {0,3}, and
  // {4,2} stays separate after it in clock order.
  const std::string a = text_update(1, 0, u"abcdef", {{1, {{4, 2}}}});
  const std::string b = text_update(2, 0, u"x", {{1, {{0, 2}, {2, 1}}}});
  std::vector<std::string_view> log = {a, b};
  const Bytes merged = merge_updates(log);
  Reader reader(merged);
  // The delete set follows the structs, so they are read through first to reach it.
  StructReader structs(reader, false);
  while (structs.current() != nullptr) structs.next();
  const DeleteSet deletes = read_delete_set(reader);
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes.at(1), (std::vector<DeleteRange>{{0, 3}, {4, 2}}));
}

TEST(Updates, EmptyInputs) {
  // Merging nothing gives zero clients and an empty delete set, which is two zero bytes.
  EXPECT_EQ(merge_updates({}), bytes({0, 0}));
  EXPECT_EQ(empty_state_vector(), bytes({0}));
  EXPECT_EQ(state_vector_from_update(bytes({0, 0})), bytes({0}));
}

}  // namespace
}  // namespace brisklane::collab
