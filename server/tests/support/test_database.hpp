#pragma once

#include <memory>
#include <string>
#include <vector>

#include "store/database.hpp"

namespace brisklane::testing {

// Where a test stores: SQLite files in its own folder, or, when the environment variable
// BRISKLANE_TEST_DATABASE names a PostgreSQL database (postgresql://…), a schema of that
// database made for this test alone and dropped when it ends. The suite runs either way.
class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // Whether this run stores in PostgreSQL.
  static bool postgres();
  // The address to give the service's database setting; empty for SQLite.
  const std::string& url() const { return url_; }
  // A connection of its own, migrated: to the schema, or to the SQLite file at `sqlite_path`.
  std::unique_ptr<store::Database> open(
      const std::string& sqlite_path,
      const std::vector<store::Migration>& to_apply = store::migrations()) const;

 private:
  std::string schema_;
  std::string url_;
};

}  // namespace brisklane::testing
