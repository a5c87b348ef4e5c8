// Include as "domain/speech/audio_chunk.hpp"; part of the CMake target brisklane_domain_speech.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brisklane::domain::speech {

// The samples of one chunk, or why the chunk was refused (a text for the user).
using ChunkSamples = std::variant<std::vector<std::int16_t>, std::string>;

// Reads a chunk the client sent: Base64 of mono 16-bit little-endian samples. Refuses text
// that is not Base64, an odd number of bytes (a sample cut in two) and chunks of more than
// `max_bytes` bytes of audio. An empty chunk is no samples.
ChunkSamples decode_audio_chunk(std::string_view base64, std::size_t max_bytes);

}  // namespace brisklane::domain::speech
