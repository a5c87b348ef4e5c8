/*
 * Checks decode_audio_chunk, which turns Base64 text into 16-bit samples or an error string, given
 * a limit as its second argument. The first test reads samples back, and an empty chunk gives no
 * samples. The second test matches each refusal by the opening words of its error.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "domain/speech/audio_chunk.hpp"

namespace brisklane::domain::speech {
namespace {

// Returns the error text when decoding failed and an empty string when samples came back, so a
// failed assertion can print why.
std::string error_of(const ChunkSamples& r) {
  auto* e = std::get_if<std::string>(&r);
  return e ? *e : "";
}

TEST(AudioChunk, ReadsLittleEndianSamples) {
  // 0x0001, 0x7fff, 0x8000, 0xffff: 1, 32767, -32768, -1.
  auto r = decode_audio_chunk("AQD/fwCA//8=", 1000);
  ASSERT_TRUE(std::holds_alternative<std::vector<std::int16_t>>(r)) << error_of(r);
  EXPECT_EQ(std::get<std::vector<std::int16_t>>(r),
            (std::vector<std::int16_t>{1, 32767, -32768, -1}));
  EXPECT_TRUE(std::get<std::vector<std::int16_t>>(decode_audio_chunk("", 1000)).empty());
}

TEST(AudioChunk, RefusesWhatIsNotWholeSamplesOfBoundedSize) {
  const std::string big(2000, 'A');  // 1500 bytes
  const struct {
    const char* label;
    std::string chunk;
    const char* error;
  } cases[] = {
      {"stray characters", "AQD/f*CA", "The audio chunk is not Base64 text"},
      {"spaces", "AQD/ fwCA", "The audio chunk is not Base64 text"},
      {"a sample cut in two", "AQD/", "The audio chunk must hold whole 16-bit samples"},
      {"too long", big, "An audio chunk may hold at most"},
  };
  for (const auto& c : cases) {
    std::string error = error_of(decode_audio_chunk(c.chunk, 1000));
    // rfind at position 0 checks only that the error starts with the expected words, so the
    // too-long message may carry more text after them.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.label << ": " << error;
  }
}

}  // namespace
}  // namespace brisklane::domain::speech
