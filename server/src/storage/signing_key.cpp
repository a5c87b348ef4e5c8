/*
 * Produces the 32-byte key that signs storage addresses. A non-empty setting wins and is decoded
 * as hex or hashed; otherwise an existing key file is read. Only when that file is missing is a
 * fresh random key written under a temporary name and hard-linked into place. Errors other than a
 * missing file throw std::runtime_error with the system's reason.
 */
#include "storage/signing_key.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "config/log.hpp"

namespace brisklane::storage {

namespace {

std::runtime_error failure(const std::string& what, const std::filesystem::path& file) {
  return std::runtime_error(what + " " + file.string() + ": " + std::strerror(errno));
}

// Exactly 64 hex digits that decode to a full key are used as they are. Any other text, even 63
// digits, goes through crypto_generichash to the key's length, so the same setting gives the same
// key on every node.
SigningKey from_setting(const std::string& setting) {
  SigningKey key{};
  std::size_t decoded = 0;
  if (setting.size() == key.size() * 2 &&
      sodium_hex2bin(key.data(), key.size(), setting.data(), setting.size(), nullptr, &decoded,
                     nullptr) == 0 &&
      decoded == key.size())
    return key;
  crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(setting.data()),
                     setting.size(), nullptr, 0);
  return key;
}

bool read_key(const std::filesystem::path& file, SigningKey& key) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only a missing file means a key should be made; any other open failure throws rather than
    // replacing a key that may exist.
    if (errno == ENOENT) return false;
    throw failure("cannot read the storage signing key", file);
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0)
    log::warn("the storage signing key " + file.string() +
              " is readable by others; it should have permissions 0600");
  ssize_t n = ::read(fd, key.data(), key.size());
  char extra = 0;
  // A second read of one byte must hit end of file, so a file longer than the key is refused
  // rather than cut short.
  ssize_t more = ::read(fd, &extra, 1);
  ::close(fd);
  if (n != static_cast<ssize_t>(key.size()) || more != 0)
    throw std::runtime_error("the storage signing key " + file.string() +
                             " is not a 32-byte key; remove it to make a new one");
  return true;
}

}  // namespace

SigningKey load_signing_key(const std::string& setting, const std::filesystem::path& key_file) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
  if (!setting.empty()) return from_setting(setting);
  SigningKey key{};
  if (read_key(key_file, key)) return key;
  std::filesystem::create_directories(key_file.parent_path());
  // Written whole under a temporary name and linked into place, so a second process starting
  // at the same moment reads either no key or a complete one, and both end with the same key.
  std::filesystem::path temporary = key_file;
  temporary += ".new-" + std::to_string(::getpid());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw failure("cannot create the storage signing key", temporary);
  randombytes_buf(key.data(), key.size());
  bool written =
      ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  bool linked = written && ::link(temporary.c_str(), key_file.c_str()) == 0;
  // Saved before unlink, which may overwrite errno.
  int link_error = errno;
  ::unlink(temporary.c_str());
  if (!linked) {
    // EEXIST means another process linked its key first, so its key replaces the one made here.
    if (written && link_error == EEXIST && read_key(key_file, key)) return key;
    errno = link_error;
    throw failure("cannot write the storage signing key", key_file);
  }
  return key;
}

}  // namespace brisklane::storage
