// Include as "speech/recogniser.hpp"; part of the CMake target brisklane_speech.
// What dictation needs of a speech engine: feed it audio, read its current guess, close an
// utterance. One recogniser decodes one recording at a time and is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brisklane::speech {

// Samples per second of the audio every recogniser takes: mono signed 16-bit.
inline constexpr std::size_t kSampleRate = 16000;

class Recogniser {
 public:
  virtual ~Recogniser() = default;
  // Decodes more audio of the recording. Returns the final texts of the utterances that the
  // engine's voice-activity detection closed meanwhile, in speaking order (blank ones left out).
  virtual std::vector<std::string> feed(const std::int16_t* samples, std::size_t count) = 0;
  // The best guess for the utterance still open; "" when there is none.
  virtual std::string interim() = 0;
  // Closes the open utterance and returns its final text ("" when nothing was said); the
  // recogniser is then ready for a new recording.
  virtual std::string finish() = 0;
};

// Makes a recogniser; throws std::runtime_error when the engine cannot start.
using RecogniserFactory = std::function<std::unique_ptr<Recogniser>()>;

}  // namespace brisklane::speech
