#pragma once

#include <string>
#include <vector>

namespace brisklane::testing {

// `sentence` spoken by espeak-ng, as 16 kHz mono 16-bit samples with a little quiet before and
// a second after (as a speaker pausing). Throws std::runtime_error when espeak-ng or sox fail.
std::vector<std::string> spoken_chunks(const std::string& sentence, std::size_t chunk_samples);

// Standard Base64 of bytes.
std::string base64(const std::string& bytes);

}  // namespace brisklane::testing
