#pragma once

#include <string>
#include <vector>

namespace app::updater {

// Replaces the file at `path` with `bytes` atomically: a temporary file beside it is written,
// flushed to disk and renamed over the original, which keeps its permissions. On failure the
// original is untouched. Throws UpdateError.
void replace_file_atomically(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace app::updater
