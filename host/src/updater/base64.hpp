#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app::updater {

// Strict standard Base64 (padding required); surrounding whitespace is ignored.
std::optional<std::vector<unsigned char>> base64_decode(const std::string& text);
std::string base64_encode(const std::vector<unsigned char>& bytes);

}  // namespace app::updater
