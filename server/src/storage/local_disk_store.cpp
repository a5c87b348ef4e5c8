/*
 * Stores objects as files. begin() opens a new randomly named file in incoming/. The returned
 * LocalDiskWriter appends to it, and commit() syncs it, hard-links it to objects/<key>, then
 * writes the media type and uploader as JSON to types/<key>. find() reads both back, remove()
 * deletes both and prunes emptied folders, and list() walks objects/. A writer destroyed without a
 * successful commit deletes its incoming file.
 */
#include "storage/local_disk_store.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "config/log.hpp"

namespace brisklane::storage {

namespace fs = std::filesystem;

namespace {

// 16 random bytes become 32 hex characters, used as names for incoming and temporary files.
std::string random_name() {
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

// write() may accept only part of the buffer or be interrupted, so it loops until everything is
// written and retries on EINTR.
bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the folders above `file`; false when something other than a folder is in the way.
bool make_parents(const fs::path& file) {
  // The error-code overload reports failure as false instead of throwing.
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  return !ec;
}

class LocalDiskStore;

// Removes the folders above `file` that the removal left empty, up to `root` (kept).
void remove_empty_parents(const fs::path& root, fs::path file) {
  // The walk stops at `root` or at a path with no relative part, and at the first folder that
  // rmdir() refuses.
  for (fs::path folder = file.parent_path(); folder != root && folder.has_relative_path();
       folder = folder.parent_path()) {
    // rmdir() removes only an empty folder, so an object arriving meanwhile keeps its own.
    if (::rmdir(folder.c_str()) != 0) return;
  }
}

class LocalDiskWriter : public ObjectWriter {
 public:
  LocalDiskWriter(int fd, fs::path incoming, fs::path object, fs::path type_file,
                  std::string metadata)
      : fd_(fd),
        incoming_(std::move(incoming)),
        object_(std::move(object)),
        type_file_(std::move(type_file)),
        metadata_(std::move(metadata)) {}

  ~LocalDiskWriter() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(incoming_.c_str());
  }

  // After commit fd_ is -1, so appending to a committed or failed writer returns false.
  bool append(std::string_view bytes) override {
    return fd_ >= 0 && write_all(fd_, bytes.data(), bytes.size());
  }

  Commit commit() override {
    // A second commit, or one after a failed sync, reports Failed.
    if (fd_ < 0) return Commit::Failed;
    // On disk before the caller hears "stored": an answered upload survives a power cut.
    bool synced = ::fdatasync(fd_) == 0;
    ::close(fd_);
    fd_ = -1;
    if (!synced) return Commit::Failed;
    // link() never replaces: of two uploads to one key, the first to finish wins. A removal
    // may take away an empty folder between making it and linking into it: then once more.
    int linked = -1;
    // A link that fails with ENOENT means a folder vanished, so the parents are made again and the
    // link retried once. Any other error ends the loop.
    for (int attempt = 0; attempt < 2 && linked != 0; ++attempt) {
      // A folder that cannot be made, for example because a file sits at its place, is reported as
      // Exists.
      if (!make_parents(object_)) return Commit::Exists;
      linked = ::link(incoming_.c_str(), object_.c_str());
      if (linked != 0 && errno != ENOENT) break;
    }
    if (linked != 0) {
      // EEXIST means another upload won the key. EISDIR and ENOTDIR mean the key clashes with a
      // folder. All three are reported as Exists.
      return errno == EEXIST || errno == EISDIR || errno == ENOTDIR ? Commit::Exists
                                                                    : Commit::Failed;
    }
    // committed_ is set first so the destructor keeps its hands off incoming_. Unlinking the
    // incoming name leaves the object's own link in place.
    committed_ = true;
    ::unlink(incoming_.c_str());
    // A failed metadata write does not change the Stored result; find() then reports an empty
    // media type and uploader.
    write_metadata();
    return Commit::Stored;
  }

 private:
  void write_metadata() {
    // Written aside and renamed, so a reader sees the old description or the new one whole.
    if (!make_parents(type_file_)) return;
    fs::path temporary = type_file_;
    temporary += ".new-" + random_name();
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out << metadata_;
      if (!out) {
        log::warn("could not record the media type of " + object_.string());
        std::error_code ec;
        fs::remove(temporary, ec);
        return;
      }
    }
    std::error_code ec;
    fs::rename(temporary, type_file_, ec);
    if (ec) fs::remove(temporary, ec);
  }

  int fd_;
  fs::path incoming_, object_, type_file_;
  std::string metadata_;
  bool committed_ = false;
};

class LocalDiskStore : public ObjectStore {
 public:
  explicit LocalDiskStore(fs::path root)
      : objects_(root / "objects"), types_(root / "types"), incoming_(root / "incoming") {
    fs::create_directories(objects_);
    fs::create_directories(types_);
    fs::create_directories(incoming_);
    // Whatever is still arriving belonged to connections of a process that has stopped.
    for (const auto& entry : fs::directory_iterator(incoming_)) {
      std::error_code ec;
      fs::remove(entry.path(), ec);
    }
  }

  std::unique_ptr<ObjectWriter> begin(const ObjectKey& key, const std::string& content_type,
                                      const std::string& uploader) override {
    fs::path incoming = incoming_ / (random_name() + ".part");
    // O_EXCL makes a name clash fail instead of sharing a file, and 0600 keeps the file private to
    // the service's user.
    int fd = ::open(incoming.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      log::error("cannot start an upload in " + incoming_.string());
      return nullptr;
    }
    nlohmann::json metadata = {{"contentType", content_type}, {"uploader", uploader}};
    return std::make_unique<LocalDiskWriter>(fd, std::move(incoming), objects_ / key.path,
                                             types_ / key.path, metadata.dump());
  }

  std::optional<StoredObject> find(const ObjectKey& key) const override {
    fs::path file = objects_ / key.path;
    std::error_code ec;
    // symlink_status does not follow links, so only a regular file at the key counts as an object.
    auto status = fs::symlink_status(file, ec);
    if (ec || !fs::is_regular_file(status)) return std::nullopt;
    StoredObject found;
    found.file = file;
    found.size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    // A missing or unparsable types file leaves content_type and uploader empty. Parsing with
    // exceptions off returns a discarded value instead of throwing.
    std::ifstream in(types_ / key.path, std::ios::binary);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      auto metadata = nlohmann::json::parse(text.str(), nullptr, false);
      if (metadata.is_object()) {
        found.content_type = metadata.value("contentType", "");
        found.uploader = metadata.value("uploader", "");
      }
    }
    return found;
  }

  bool remove(const ObjectKey& key) override {
    std::error_code ec;
    // The result reports only whether the object file existed; the types file is removed whatever
    // happens.
    bool removed = fs::remove(objects_ / key.path, ec);
    fs::remove(types_ / key.path, ec);
    remove_empty_parents(objects_, objects_ / key.path);
    remove_empty_parents(types_, types_ / key.path);
    return removed;
  }

  void list(const std::function<void(const ListedObject&)>& visit) const override {
    std::error_code ec;
    // The error-code form ends the walk quietly on an unreadable folder instead of throwing.
    fs::recursive_directory_iterator it(objects_, fs::directory_options::none, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      struct stat status {};
      // lstat skips symlinks and folders, matching what find() accepts.
      if (::lstat(it->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
      std::error_code relative_ec;
      // Files whose relative path does not parse as a key are skipped. Each listed object carries
      // its modification time in whole seconds.
      KeyCheck key = parse_object_key(fs::relative(it->path(), objects_, relative_ec).string());
      if (!key.key || relative_ec) continue;
      visit({std::move(*key.key), static_cast<std::int64_t>(status.st_mtim.tv_sec)});
    }
  }

 private:
  fs::path objects_, types_, incoming_;
};

}  // namespace

std::unique_ptr<ObjectStore> open_local_disk_store(const fs::path& root) {
  return std::make_unique<LocalDiskStore>(root);
}

}  // namespace brisklane::storage
