/*
 * Picks the store from a setting: a PostgreSQL URL opens PostgreSQL, and anything else opens
 * SQLite at the given path.
 */
#include "store/database.hpp"

namespace brisklane::store {

bool is_postgres_url(std::string_view setting) {
  return setting.rfind("postgresql://", 0) == 0 || setting.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Database> open_database(const std::string& url, const std::string& password,
                                        const std::string& sqlite_path) {
  if (is_postgres_url(url)) return open_postgres(url, password);
  return open_sqlite(sqlite_path);
}

}  // namespace brisklane::store
