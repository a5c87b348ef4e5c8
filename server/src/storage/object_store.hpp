// Include as "storage/object_store.hpp"; part of the CMake target brisklane_storage.
// Where uploaded objects live, behind one interface: the local disk now, an S3-compatible
// store later. Keys are checked storage paths; each object keeps the media type and uploader
// it was stored with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "storage/object_key.hpp"

namespace brisklane::storage {

struct StoredObject {
  std::filesystem::path file;  // where the bytes can be read from
  std::uint64_t size = 0;
  std::string content_type;  // as signed at upload; empty when none was given
  std::string uploader;
};

struct ListedObject {
  ObjectKey key;
  std::int64_t stored_at = 0;  // seconds since the epoch
};

// One object being written. Nothing is visible under its key until commit() returns Stored;
// a writer destroyed before that leaves nothing behind.
class ObjectWriter {
 public:
  enum class Commit { Stored, Exists, Failed };

  virtual ~ObjectWriter() = default;
  // Appends bytes; false when the store cannot take them (disk full, I/O error).
  virtual bool append(std::string_view bytes) = 0;
  // Makes the object visible under its key. Exists when another object got there first:
  // objects are never replaced.
  virtual Commit commit() = 0;
};

class ObjectStore {
 public:
  virtual ~ObjectStore() = default;
  // A writer for a new object; null when the store cannot start one.
  virtual std::unique_ptr<ObjectWriter> begin(const ObjectKey& key, const std::string& content_type,
                                              const std::string& uploader) = 0;
  virtual std::optional<StoredObject> find(const ObjectKey& key) const = 0;
  // Removes the object; false when there was none.
  virtual bool remove(const ObjectKey& key) = 0;
  // Visits every object, in no particular order. Anything in the store that is not a valid
  // storage path is passed over.
  virtual void list(const std::function<void(const ListedObject&)>& visit) const = 0;
};

}  // namespace brisklane::storage
