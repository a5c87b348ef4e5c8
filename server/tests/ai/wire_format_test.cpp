#include <gtest/gtest.h>

#include <vector>

#include "domain/ai/provider.hpp"
#include "domain/ai/wire_format.hpp"
#include "wire_reader.hpp"

namespace brisklane::testing {
namespace {

using domain::ai::ContentEncoder;

// Pieces of answer text go out as content lines that a reader turns back into the text, and
// the text the service keeps is exactly what the reader shows.
TEST(AiWireFormat, ReadersGetTheAnswerBack) {
  struct Case {
    std::vector<std::string> pieces;
    std::string shown;
  };
  const Case cases[] = {
      {{"Hel", "lo\nworld"}, "Hello\nworld"},
      {{"say \"hi\""}, "say \"hi\""},
      {{"C:\\temp and \\d+"}, "C:\\temp and \\d+"},
      // A backslash at the end of a piece waits for the next one.
      {{"a\\", "b"}, "a\\b"},
      {{"line\\", "\nnext"}, "line\\\nnext"},
      {{"ünïcødé ", "日本語"}, "ünïcødé 日本語"},
      {{"", "x"}, "x"},
  };
  for (const auto& c : cases) {
    ContentEncoder encoder;
    std::string stream;
    for (const auto& piece : c.pieces) {
      std::string line = encoder.line(piece);
      if (!line.empty()) {
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line per piece";
        stream += line;
      }
    }
    stream += encoder.flush();
    EXPECT_EQ(read_like_client(stream).answer, c.shown) << stream;
    EXPECT_EQ(encoder.answer(), c.shown);
  }
}

TEST(AiWireFormat, StatusAndFailureLinesStayOnOneLine) {
  EXPECT_EQ(domain::ai::status_line("Searching\ndocuments"), "loading: Searching documents\n");
  ReadAnswer read =
      read_like_client(domain::ai::status_line("Thinking…") + ContentEncoder().line("Hi") +
                       domain::ai::failure_line("stopped"));
  EXPECT_EQ(read.status, "Thinking…");
  EXPECT_EQ(read.answer, "Hi");
  EXPECT_EQ(read.failure, "stopped");
}

// Server-sent events split anywhere still give each event's data whole.
TEST(AiProviderEvents, EventsSplitAnywhereArriveWhole) {
  std::string stream =
      ": keep-alive\r\n\r\ndata: {\"choices\":[{\"delta\":{\"content\":\"Hel\"}}]}\r\n\r\n"
      "data: {\"choices\":[{\"delta\":{\"content\":\"lo\"},\"finish_reason\":\"stop\"}]}\n\n"
      "data: [DONE]";
  for (std::size_t step : {1u, 3u, 7u, 1000u}) {
    std::vector<std::string> events;
    domain::ai::EventReader reader([&](std::string_view data) { events.emplace_back(data); });
    for (std::size_t at = 0; at < stream.size(); at += step)
      reader.feed(std::string_view(stream).substr(at, step));
    reader.finish();
    ASSERT_EQ(events.size(), 3u) << step;
    EXPECT_EQ(domain::ai::read_chunk(events[0]).text, "Hel");
    EXPECT_TRUE(domain::ai::read_chunk(events[1]).done);
    EXPECT_TRUE(domain::ai::read_chunk(events[2]).done);
  }
  EXPECT_EQ(domain::ai::read_chunk(R"({"error":{"message":"quota"}})").error, "quota");
  EXPECT_TRUE(domain::ai::read_chunk("not json").malformed);
  EXPECT_EQ(domain::ai::read_chunk(R"({"choices":"odd"})").text, "");
}

}  // namespace
}  // namespace brisklane::testing
