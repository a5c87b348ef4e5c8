/*
 * Gives each test its own storage. When BRISKLANE_TEST_DATABASE holds a PostgreSQL URL, the
 * constructor creates a uniquely named schema over a separate short-lived libpq connection and
 * derives a URL that points new connections at that schema; the destructor drops the schema.
 * Without that variable, url_ stays empty and open() uses a SQLite file.
 */
#include "support/test_database.hpp"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <stdexcept>

namespace brisklane::testing {
namespace {

// A variable that is set but is not a PostgreSQL URL counts as unset, so the run falls back to
// SQLite.
std::string base_url() {
  const char* url = std::getenv("BRISKLANE_TEST_DATABASE");
  return url && store::is_postgres_url(url) ? url : "";
}

// Runs statements on the base database from a short-lived connection of its own.
void administer(const std::string& sql) {
  PGconn* conn = PQconnectdb(base_url().c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("cannot connect to the test database: " + message);
  }
  // A no-op notice processor discards server notices, such as those a CASCADE drop emits, instead
  // of letting libpq print them to stderr.
  PQsetNoticeProcessor(
      conn, [](void*, const char*) {}, nullptr);
  PGresult* result = PQexec(conn, sql.c_str());
  bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  std::string message = PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(conn);
  if (!ok) throw std::runtime_error("test database: " + message);
}

}  // namespace

bool TestDatabase::postgres() {
  return !base_url().empty();
}

TestDatabase::TestDatabase() {
  std::string base = base_url();
  if (base.empty()) return;
  // The pid, a per-process counter and a random number together keep names apart across parallel
  // test processes and across fixtures within one process, e.g. test_4211_0_583920.
  static std::atomic<int> counter{0};
  std::random_device random;
  schema_ = "test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
            std::to_string(random() % 1000000);
  administer("CREATE SCHEMA " + schema_);
  // The parameter is joined with '?' or '&' depending on whether the base URL already has
  // parameters; %3D is an encoded '=', so the server receives -csearch_path=test_… and unqualified
  // tables resolve inside the schema.
  url_ = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" +
         schema_;
}

TestDatabase::~TestDatabase() {
  if (schema_.empty()) return;
  try {
    administer("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
  } catch (const std::exception&) {
    // A schema left behind goes with the throw-away cluster.
  }
}

std::unique_ptr<store::Database> TestDatabase::open(
    const std::string& sqlite_path, const std::vector<store::Migration>& to_apply) const {
  // url_ is set only when a schema was created, so an empty url_ means SQLite.
  if (!url_.empty()) return store::open_postgres(url_, "", to_apply);
  return store::open_sqlite(sqlite_path, to_apply);
}

}  // namespace brisklane::testing
