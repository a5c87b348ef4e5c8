#include "speech/pocketsphinx_recogniser.hpp"

#include <pocketsphinx.h>

#include <filesystem>
#include <stdexcept>

namespace brisklane::speech {

namespace {

namespace fs = std::filesystem;

struct ModelFiles {
  std::string acoustic;
  std::string language;
  std::string dictionary;
};

std::string trimmed(const char* text) {
  std::string s = text ? text : "";
  auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

class PocketsphinxRecogniser final : public Recogniser {
 public:
  explicit PocketsphinxRecogniser(const ModelFiles& model) {
    // The decoder's own log goes nowhere: it is chatty, and what it says about an utterance
    // would otherwise repeat the user's words into the service's log.
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", model.acoustic.c_str(), "-lm",
                                   model.language.c_str(), "-dict", model.dictionary.c_str(),
                                   "-logfn", "/dev/null", nullptr);
    if (!config) throw std::runtime_error("the speech model's settings were refused");
    decoder_ = ps_init(config);
    if (!decoder_) throw std::runtime_error("the speech model could not be loaded");
    start();
  }
  ~PocketsphinxRecogniser() override { ps_free(decoder_); }
  PocketsphinxRecogniser(const PocketsphinxRecogniser&) = delete;
  PocketsphinxRecogniser& operator=(const PocketsphinxRecogniser&) = delete;

  std::vector<std::string> feed(const std::int16_t* samples, std::size_t count) override {
    std::vector<std::string> finished;
    // Slices of a tenth of a second, so that a pause inside a long chunk still closes the
    // utterance it ends instead of merging it with the next.
    constexpr std::size_t kSlice = kSampleRate / 10;
    for (std::size_t at = 0; at < count; at += kSlice) {
      std::size_t n = std::min(kSlice, count - at);
      ps_process_raw(decoder_, samples + at, n, FALSE, FALSE);
      if (!warm_ && first_.size() + n <= kWarmUpLimit)
        first_.insert(first_.end(), samples + at, samples + at + n);
      bool in_speech = ps_get_in_speech(decoder_) != 0;
      if (in_speech) {
        speaking_ = true;
      } else if (speaking_) {
        std::string text = close();
        if (!text.empty()) finished.push_back(std::move(text));
        start();
      }
    }
    return finished;
  }

  std::string interim() override {
    if (!speaking_) return {};
    return trimmed(ps_get_hyp(decoder_, nullptr));
  }

  std::string finish() override {
    std::string text = close();
    start();
    return text;
  }

 private:
  void start() {
    ps_start_utt(decoder_);
    speaking_ = false;
  }

  std::string close() {
    ps_end_utt(decoder_);
    if (!speaking_) return {};
    if (!warm_) {
      // The decoder normalises the sound by a running mean that it only learns at the end of
      // an utterance: its first utterance is heard with a guessed mean and often comes out
      // garbled. Decoding that utterance again with the mean it has now learnt fixes it, once.
      warm_ = true;
      if (first_.size() <= kWarmUpLimit && !first_.empty()) {
        ps_start_utt(decoder_);
        ps_process_raw(decoder_, first_.data(), first_.size(), FALSE, FALSE);
        ps_end_utt(decoder_);
      }
      first_.clear();
      first_.shrink_to_fit();
    }
    return trimmed(ps_get_hyp(decoder_, nullptr));
  }

  // The first utterance is kept for decoding again (above) up to this many samples.
  static constexpr std::size_t kWarmUpLimit = 30 * kSampleRate;

  ps_decoder_t* decoder_ = nullptr;
  bool speaking_ = false;  // the detector heard speech since the utterance started
  bool warm_ = false;      // an utterance has set the decoder's mean
  std::vector<std::int16_t> first_;
};

}  // namespace

std::optional<RecogniserFactory> pocketsphinx_recognisers(const std::string& model_dir) {
  fs::path dir(model_dir);
  ModelFiles model{(dir / "en-us").string(), (dir / "en-us.lm.bin").string(),
                   (dir / "cmudict-en-us.dict").string()};
  std::error_code ec;
  if (model_dir.empty() || !fs::is_regular_file(fs::path(model.acoustic) / "mdef", ec) ||
      !fs::is_regular_file(model.language, ec) || !fs::is_regular_file(model.dictionary, ec))
    return std::nullopt;
  return RecogniserFactory(
      [model] { return std::unique_ptr<Recogniser>(new PocketsphinxRecogniser(model)); });
}

}  // namespace brisklane::speech
