// Include as "speech/pocketsphinx_recogniser.hpp"; part of the CMake target brisklane_speech.
#pragma once

#include <optional>
#include <string>

#include "speech/recogniser.hpp"

namespace brisklane::speech {

// Recognisers on pocketsphinx with the US English model in `model_dir` (the folder holding
// en-us/, en-us.lm.bin and cmudict-en-us.dict). None when those files are missing, so that the
// service can say dictation is unavailable instead of failing on the first recording.
std::optional<RecogniserFactory> pocketsphinx_recognisers(const std::string& model_dir);

}  // namespace brisklane::speech
