/*
 * Reads a Row's loosely typed Values as plain C++ types, and creates ids and timestamps. A missing
 * column or unexpected type never throws: text gives an empty string, integer and real give 0. An
 * id is 24 lowercase hex characters: four big-endian bytes of epoch seconds, then eight random
 * bytes.
 */
#include <sodium.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "store/database.hpp"

namespace brisklane::store {

std::string text(const Row& row, std::string_view column) {
  return optional_text(row, column).value_or("");
}

std::optional<std::string> optional_text(const Row& row, std::string_view column) {
  const Value* v = row.find(column);
  if (!v) return std::nullopt;
  if (auto s = std::get_if<std::string>(v)) return *s;
  // Numbers become text, and a double keeps six decimals: 1.5 reads as "1.500000".
  if (auto i = std::get_if<std::int64_t>(v)) return std::to_string(*i);
  if (auto d = std::get_if<double>(v)) return std::to_string(*d);
  if (auto b = std::get_if<Blob>(v)) return std::string(b->begin(), b->end());
  return std::nullopt;
}

std::int64_t integer(const Row& row, std::string_view column) {
  const Value* v = row.find(column);
  if (!v) return 0;
  if (auto i = std::get_if<std::int64_t>(v)) return *i;
  // A double is truncated toward zero: 2.9 reads as 2.
  if (auto d = std::get_if<double>(v)) return static_cast<std::int64_t>(*d);
  return 0;
}

double real(const Row& row, std::string_view column) {
  const Value* v = row.find(column);
  if (!v) return 0;
  if (auto d = std::get_if<double>(v)) return *d;
  if (auto i = std::get_if<std::int64_t>(v)) return static_cast<double>(*i);
  return 0;
}

bool boolean(const Row& row, std::string_view column) {
  // Only numeric values count, so a text column holding "1" reads as false.
  return integer(row, column) != 0;
}

bool is_null(const Row& row, std::string_view column) {
  const Value* v = row.find(column);
  // A column absent from the row counts as null.
  return !v || std::holds_alternative<std::nullptr_t>(*v);
}

Value nullable(const std::optional<std::string>& t) {
  if (!t) return nullptr;
  return *t;
}

std::string new_id() {
  // sodium_init returns 1 when already initialised, so only a negative result is a failure and
  // repeated calls are harmless.
  if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
  unsigned char bytes[12];
  auto seconds = static_cast<std::uint32_t>(epoch_seconds_now());
  bytes[0] = static_cast<unsigned char>(seconds >> 24);
  bytes[1] = static_cast<unsigned char>(seconds >> 16);
  bytes[2] = static_cast<unsigned char>(seconds >> 8);
  bytes[3] = static_cast<unsigned char>(seconds);
  randombytes_buf(bytes + 4, 8);
  char hex[25];
  // Twelve bytes make 24 hex characters plus the terminator, hence 25.
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return std::string(hex, 24);
}

bool is_valid_id(std::string_view id) {
  if (id.size() != 24) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::int64_t epoch_seconds_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string iso_from_epoch_seconds(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buffer[32];
  // Whole seconds only, so the milliseconds always read .000.
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S.000Z", &tm);
  return buffer;
}

std::string iso_now() {
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buffer[40];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &tm);
  char out[48];
  // The remainder supplies milliseconds: a count ending in 123 gives ".123Z".
  std::snprintf(out, sizeof out, "%s.%03dZ", buffer, static_cast<int>(ms % 1000));
  return out;
}

}  // namespace brisklane::store
