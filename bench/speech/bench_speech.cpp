// Ten sentences spoken by espeak-ng, resampled to 16 kHz mono with sox, fed to the recogniser
// in 600 ms chunks as the client sends them. Prints each sentence's transcript, the word error
// rate over all of them, and the real-time factor (decoding time / audio time) on this machine.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "speech/pocketsphinx_recogniser.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Reference transcripts. Before scoring, words_of normalises them the same way as the recogniser's
// output.
const char* const kSentences[] = {
    "I would like a cup of coffee",
    "please schedule a meeting with the design team tomorrow",
    "the quick brown fox jumps over the lazy dog",
    "send the report to my manager before noon",
    "we need to finish the project by friday",
    "open the door and turn on the lights",
    "the weather is nice today",
    "call me when you get home",
    "add milk and bread to the shopping list",
    "the new version fixes three bugs",
};

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  for (char c : text + " ") {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'') {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      out.push_back(word);
      word.clear();
    }
  }
  return out;
}

// Word-level edit distance: substitutions, deletions and insertions.
std::size_t word_errors(const std::vector<std::string>& ref, const std::vector<std::string>& hyp) {
  // One row of the distance table is kept. row[j] is the cost of turning the first i reference
  // words into the first j hypothesis words, starting at j insertions for i = 0.
  std::vector<std::size_t> row(hyp.size() + 1);
  for (std::size_t j = 0; j <= hyp.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= ref.size(); ++i) {
    // diagonal keeps the previous row's value at j-1 before it is overwritten, because the match
    // or substitution step needs it.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= hyp.size(); ++j) {
      std::size_t above = row[j];
      // Takes the cheapest of deletion (above + 1), insertion (left + 1) and match or
      // substitution; reference "a b" against hypothesis "a c" ends at 1.
      row[j] =
          std::min({row[j] + 1, row[j - 1] + 1, diagonal + (ref[i - 1] == hyp[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  // An empty hypothesis scores ref.size() errors, and an empty reference scores hyp.size().
  return row[hyp.size()];
}

// Synthesises the sentence to a WAV file, then converts it to raw signed 16-bit little-endian mono
// at 16 kHz, with 0.3 s of silence added before and 1.0 s after. Both files sit in dir and are
// overwritten for each sentence. The sentence is placed inside single quotes in a shell command,
// so it must contain no single quote.
std::vector<std::int16_t> spoken(const std::string& sentence, const fs::path& dir) {
  const std::string wav = (dir / "s.wav").string(), raw = (dir / "s.raw").string();
  std::string command = "espeak-ng -v en-us -w '" + wav + "' '" + sentence + "' && sox '" + wav +
                        "' -r 16000 -c 1 -b 16 -e signed-integer -L -t raw '" + raw +
                        "' pad 0.3 1.0";
  // A failure of either tool ends the whole benchmark.
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "espeak-ng or sox failed: %s\n", command.c_str());
    std::exit(1);
  }
  std::ifstream in(raw, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::int16_t> samples(bytes.size() / 2);
  // Each sample is built from two bytes, low byte first, to match sox's -L; the size()/2 drops an
  // odd trailing byte.
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                           (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
  return samples;
}

// Resident memory of this process in MiB, from /proc.
double resident_mib() {
  // The line reads like "VmRSS:   123456 kB". stod skips the spaces and stops at " kB", and
  // dividing by 1024 turns kB into MiB. The function returns 0 if the line is absent.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The model folder comes from the first argument, or else a default install path.
  std::string model = argc > 1 ? argv[1] : "/usr/share/pocketsphinx/model/en-us";
  auto factory = brisklane::speech::pocketsphinx_recognisers(model);
  if (!factory) {
    std::fprintf(stderr, "no speech model in %s\n", model.c_str());
    return 1;
  }
  // The pid in the folder name keeps concurrent runs from sharing s.wav.
  fs::path dir = fs::temp_directory_path() / ("bench-speech-" + std::to_string(getpid()));
  fs::create_directories(dir);

  // The recogniser's memory is the growth in resident memory across its creation, which leaves out
  // whatever was allocated before it.
  double before_mib = resident_mib();
  auto load_start = Clock::now();
  auto recogniser = (*factory)();
  double load_ms = std::chrono::duration<double, std::milli>(Clock::now() - load_start).count();
  double recogniser_mib = resident_mib() - before_mib;

  // This is 600 ms of samples; at 16 kHz that is 9600.
  constexpr std::size_t kChunk = brisklane::speech::kSampleRate * 6 / 10;
  std::size_t errors = 0, reference_words = 0;
  double audio_seconds = 0, decode_seconds = 0, worst_chunk_ms = 0;
  for (const char* sentence : kSentences) {
    auto samples = spoken(sentence, dir);
    std::string heard;
    auto start = Clock::now();
    // The last chunk is shorter when the length is not a multiple of kChunk, and min keeps it in
    // bounds.
    for (std::size_t at = 0; at < samples.size(); at += kChunk) {
      auto chunk_start = Clock::now();
      for (auto& text :
           recogniser->feed(samples.data() + at, std::min(kChunk, samples.size() - at)))
        heard += text + " ";
      // interim's result is discarded, but its cost counts in both the chunk timing and the decode
      // time.
      recogniser->interim();
      worst_chunk_ms =
          std::max(worst_chunk_ms,
                   std::chrono::duration<double, std::milli>(Clock::now() - chunk_start).count());
    }
    // finish supplies the rest of the transcript. Decode time covers every feed, interim and
    // finish call, but not speech synthesis.
    heard += recogniser->finish();
    decode_seconds += std::chrono::duration<double>(Clock::now() - start).count();
    // A real-time factor below 1 means decoding ran faster than the audio lasts.
    audio_seconds += static_cast<double>(samples.size()) / brisklane::speech::kSampleRate;
    auto ref = words_of(sentence);
    std::size_t e = word_errors(ref, words_of(heard));
    errors += e;
    reference_words += ref.size();
    std::printf("%-58s -> %s  (%zu/%zu errors)\n", sentence, heard.c_str(), e, ref.size());
  }
  fs::remove_all(dir);
  std::printf("\nmodel load: %.0f ms, %.0f MiB resident for one recogniser\n", load_ms,
              recogniser_mib);
  // The rate is total errors over total reference words, not a mean of per-sentence rates.
  std::printf("word error rate: %.1f %% (%zu errors in %zu words)\n",
              100.0 * static_cast<double>(errors) / static_cast<double>(reference_words), errors,
              reference_words);
  std::printf("real-time factor: %.3f (%.2f s decoding for %.2f s of audio)\n",
              decode_seconds / audio_seconds, decode_seconds, audio_seconds);
  std::printf("slowest 600 ms chunk: %.1f ms\n", worst_chunk_ms);
  return 0;
}
