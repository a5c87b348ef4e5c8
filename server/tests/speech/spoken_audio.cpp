/*
 * Produces spoken test audio for the speech tests. spoken_chunks runs espeak-ng and then sox
 * through the shell in a per-process temporary folder. The result is raw 16 kHz mono little-endian
 * signed 16-bit audio, which it reads back before removing the folder. It then cuts the bytes into
 * Base64 chunks with base64. quoted keeps every path and the sentence as one shell word.
 */
#include "spoken_audio.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace brisklane::testing {

namespace fs = std::filesystem;

namespace {

// Single quotes around a text for the shell; the sentences are the tests' own.
std::string quoted(const std::string& text) {
  std::string out = "'";
  // Each single quote becomes '\'' (close the quoting, an escaped quote, reopen), which a POSIX
  // shell reads back as one literal quote.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::string base64(const std::string& bytes) {
  static const char* const kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each group of three bytes becomes four characters, six bits each. A short last group puts '='
  // for each missing byte: two bytes give three letters and one '='.
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t n = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << 16;
    if (i + 1 < bytes.size())
      n |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<std::uint8_t>(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

std::vector<std::string> spoken_chunks(const std::string& sentence, std::size_t chunk_samples) {
  // The process id keeps separate test processes from writing the same files.
  fs::path dir = fs::temp_directory_path() / ("brisklane-speech-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string wav = (dir / "spoken.wav").string();
  const std::string raw = (dir / "spoken.raw").string();
  std::string command =
      "espeak-ng -v en-us -w " + quoted(wav) + " " + quoted(sentence) + " && sox " + quoted(wav) +
      " -r 16000 -c 1 -b 16 -e signed-integer -L -t raw " + quoted(raw) + " pad 0.3 1.0";
  // sox's pad adds 0.3 s of silence before the speech and 1.0 s after it, the quiet that lets a
  // recogniser close the utterance.
  if (std::system(command.c_str()) != 0)
    throw std::runtime_error("espeak-ng and sox could not make speech: " + command);
  std::ifstream in(raw, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  fs::remove_all(dir);
  std::vector<std::string> chunks;
  // Each chunk is chunk_samples * 2 bytes, and the last chunk takes whatever remains.
  for (std::size_t at = 0; at < bytes.size(); at += chunk_samples * 2)
    chunks.push_back(base64(bytes.substr(at, chunk_samples * 2)));
  return chunks;
}

}  // namespace brisklane::testing
