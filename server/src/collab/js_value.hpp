// Include as "collab/js_value.hpp"; link the CMake target brisklane_collab.
// Values carried inside updates (map values, array elements, embeds, formatting attributes,
// sub-document options) as a JavaScript peer holds them. Peers decode such a value and
// encode it again when they merge or re-send updates, and that round trip is not the
// identity: object keys are reordered (array indices first), JSON text is re-printed,
// integers stored as floats come back as integers. Matching their bytes means keeping the
// value the way they keep it, which is what this model does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "collab/lib0.hpp"

namespace brisklane::collab {

struct JsValue {
  enum class Kind : std::uint8_t {
    Undefined,
    Null,
    Boolean,
    Number,
    BigInt,
    String,
    Array,
    Object,
    Bytes
  };
  Kind kind = Kind::Undefined;
  bool boolean = false;
  double number = 0;
  std::int64_t bigint = 0;
  std::u16string string;                                    // String
  std::vector<JsValue> items;                               // Array
  std::vector<std::pair<std::u16string, JsValue>> members;  // Object, in a peer's key order
  std::string bytes;                                        // Bytes

  JsValue();

  static JsValue undefined() { return {}; }
  static JsValue null();
  static JsValue from_bool(bool value);
  static JsValue from_number(double value);
  static JsValue from_string(std::u16string value);

  // Sets a property the way JavaScript's own data properties are set: an existing key keeps
  // its place, a new array-index key goes among the index keys in ascending order, any
  // other key at the end.
  void set_member(std::u16string key, JsValue value);
  const JsValue* member(std::u16string_view key) const;
  bool truthy() const;
};

// Defaulted outside the class on purpose: std::pair<std::u16string, JsValue> asks whether
// JsValue is implicitly default-constructible, and with an implicit constructor clang would
// have to define it (and so destroy a vector of that same pair) while the pair is incomplete.
inline JsValue::JsValue() = default;

bool operator==(const JsValue& a, const JsValue& b);

// Nesting limit for values read from outside; deeper input is refused.
inline constexpr std::size_t kMaxValueDepth = 256;

// lib0 "any" encoding (type byte 116..127).
JsValue read_any(Reader& reader);
void write_any(Writer& writer, const JsValue& value);

// JSON.parse over UTF-16 text; throws DecodeError on malformed text.
JsValue parse_json(std::u16string_view text);
// JSON.stringify; an undefined top-level value gives "undefined" as peers write it for JSON
// content. Object members whose value is undefined are left out, array ones become null.
std::u16string stringify_json(const JsValue& value);
// The value as plain JSON: integers as integers, byte arrays as {"$bytes": base64},
// undefined members left out (undefined elsewhere becomes null).
nlohmann::ordered_json value_to_json(const JsValue& value);
std::string base64_encode(std::string_view bytes);

// Number::toString as JavaScript prints numbers.
std::string js_number_to_string(double value);

}  // namespace brisklane::collab
