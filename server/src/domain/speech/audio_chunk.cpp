/*
 * Checks and decodes one Base64 audio chunk into signed 16-bit samples. The error strings it
 * returns are meant for the user. Size is checked twice: first roughly from the text length, then
 * exactly on the decoded bytes.
 */
#include "domain/speech/audio_chunk.hpp"

#include "auth/oauth.hpp"

namespace brisklane::domain::speech {

ChunkSamples decode_audio_chunk(std::string_view base64, std::size_t max_bytes) {
  // Four characters of Base64 carry three bytes; refuse an oversized chunk before decoding it.
  if (base64.size() / 4 * 3 > max_bytes + 3)
    return "An audio chunk may hold at most " + std::to_string(max_bytes / 32000) +
           " seconds of sound";
  // Handled before decoding because an empty decode result below is treated as invalid Base64.
  if (base64.empty()) return std::vector<std::int16_t>{};
  auto bytes = auth::oauth::decode_base64(base64);
  if (!bytes || bytes->empty()) return std::string("The audio chunk is not Base64 text");
  if (bytes->size() > max_bytes)
    return "An audio chunk may hold at most " + std::to_string(max_bytes / 32000) +
           " seconds of sound";
  if (bytes->size() % 2 != 0) return std::string("The audio chunk must hold whole 16-bit samples");
  std::vector<std::int16_t> samples(bytes->size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    auto lo = static_cast<std::uint8_t>((*bytes)[2 * i]);
    auto hi = static_cast<std::uint8_t>((*bytes)[2 * i + 1]);
    // Going through uint16 turns the high bit into the sign. For example, bytes 0x00 0x80 give
    // -32768 and 0xFF 0x7F give 32767.
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
  }
  return samples;
}

}  // namespace brisklane::domain::speech
