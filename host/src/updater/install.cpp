/*
 * Replaces a file through a temporary sibling: the new bytes are written, given the old file's
 * permission bits, synced and closed, then renamed over the target. Every failure before the
 * rename removes the temporary file, and the thrown UpdateError carries errno's text.
 */
#include "updater/install.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "updater/manifest.hpp"

namespace app::updater {

void replace_file_atomically(const std::string& path, const std::vector<unsigned char>& bytes) {
  auto fail = [&](const std::string& what) {
    return UpdateError("could not install the update (" + what + "): " + std::strerror(errno));
  };
  // A target that does not exist yet gets 0755. An existing one keeps its permission bits,
  // including setuid, setgid and sticky bits.
  mode_t mode = 0755;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
  // The temporary file sits beside the target so that rename stays within one filesystem. mkstemp
  // replaces the Xs in `tmp` with the chosen name.
  std::string tmp = path + ".update-XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) throw fail("create " + tmp);
  // Builds the error before close and unlink, so that errno still describes the failing step.
  auto abandon = [&](const std::string& what) {
    auto err = fail(what);
    close(fd);
    unlink(tmp.c_str());
    return err;
  };
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      // A write interrupted by a signal is retried. Short writes continue from `written`.
      if (errno == EINTR) continue;
      throw abandon("write");
    }
    written += static_cast<size_t>(n);
  }
  if (fchmod(fd, mode) != 0) throw abandon("chmod");
  if (fsync(fd) != 0) throw abandon("fsync");
  // After a failed close the descriptor is already released, so only the temporary file is
  // removed.
  if (close(fd) != 0) {
    unlink(tmp.c_str());
    throw fail("close");
  }
  if (rename(tmp.c_str(), path.c_str()) != 0) {
    // The error is captured before unlink, which could overwrite errno.
    auto err = fail("rename");
    unlink(tmp.c_str());
    throw err;
  }
  // Make the rename itself durable.
  auto dir = std::filesystem::path(path).parent_path();
  // Syncing the directory is best effort, and its failure is ignored. A bare filename syncs the
  // current directory.
  int dfd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
}

}  // namespace app::updater
