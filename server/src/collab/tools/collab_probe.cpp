// collab_probe: runs the collaboration engine on requests read from standard input, one
// JSON object per line, and answers each with one JSON line. Binary values travel as
// base64. Requests:
//   {"op":"merge","updates":[..]}            -> {"update":..}
//   {"op":"diff","update":..,"sv":..}        -> {"update":..}
//   {"op":"sv","update":..}                  -> {"sv":..}
//   {"op":"doc","updates":[..],"roots":{name:kind},"target":sv?}
//       applies the updates one by one to a fresh document ("declare":true declares
//       the roots first)
//                                            -> {"state":..,"sv":..,"json":{name:..}}
//   kinds: "text", "map", "array", "xml"
//   {"op":"blocks","updates":[..],"fragment":name}
//                                            -> {"blocks":[..],"text":".."}
// A request the engine refuses answers {"error":"<reason>"}.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "collab/blocks.hpp"
#include "collab/document.hpp"
#include "collab/updates.hpp"

namespace {

using brisklane::collab::Bytes;
using nlohmann::json;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string to_base64(std::string_view bytes) {
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63],
            kAlphabet[n & 63]};
  }
  if (i + 1 == bytes.size()) {
    const unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63], '='};
  }
  return out;
}

Bytes from_base64(std::string_view text) {
  Bytes out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    const char* at = std::char_traits<char>::find(kAlphabet, 64, c);
    if (at == nullptr) continue;  // padding
    buffer = (buffer << 6) | static_cast<unsigned>(at - kAlphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xff));
    }
  }
  return out;
}

json answer(const json& request) {
  const std::string op = request.at("op");
  if (op == "merge") {
    std::vector<Bytes> owned;
    for (const auto& update : request.at("updates"))
      owned.push_back(from_base64(update.get<std::string>()));
    std::vector<std::string_view> views(owned.begin(), owned.end());
    return {{"update", to_base64(brisklane::collab::merge_updates(views))}};
  }
  if (op == "diff") {
    return {{"update", to_base64(brisklane::collab::diff_update(
                           from_base64(request.at("update").get<std::string>()),
                           from_base64(request.at("sv").get<std::string>())))}};
  }
  if (op == "sv") {
    return {{"sv", to_base64(brisklane::collab::state_vector_from_update(
                       from_base64(request.at("update").get<std::string>())))}};
  }
  if (op == "doc") {
    brisklane::collab::Document doc;
    const auto kind_of = [](const json& kind) {
      const std::string k = kind.get<std::string>();
      return k == "text"    ? brisklane::collab::TypeRef::Text
             : k == "map"   ? brisklane::collab::TypeRef::Map
             : k == "array" ? brisklane::collab::TypeRef::Array
                            : brisklane::collab::TypeRef::XmlFragment;
    };
    if (request.value("declare", false))
      for (const auto& [name, kind] : request.at("roots").items())
        brisklane::collab::declare_root(doc, name, kind_of(kind));
    for (const auto& update : request.at("updates"))
      brisklane::collab::apply_update(doc, from_base64(update.get<std::string>()));
    nlohmann::ordered_json roots = nlohmann::ordered_json::object();
    for (const auto& [name, kind] : request.at("roots").items())
      roots[name] = brisklane::collab::root_json(doc, name, kind_of(kind));
    const std::string target =
        request.contains("target") ? from_base64(request.at("target").get<std::string>()) : "";
    return {{"state", to_base64(brisklane::collab::encode_state_as_update(doc, target))},
            {"sv", to_base64(brisklane::collab::encode_state_vector(doc))},
            {"json", json::parse(roots.dump())}};
  }
  if (op == "blocks") {
    brisklane::collab::Document doc;
    for (const auto& update : request.at("updates"))
      brisklane::collab::apply_update(doc, from_base64(update.get<std::string>()));
    const std::string fragment = request.at("fragment");
    return {{"blocks", json::parse(brisklane::collab::blocks_json(doc, fragment).dump())},
            {"text", brisklane::collab::plain_text(doc, fragment)}};
  }
  return {{"error", "unknown op " + op}};
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    json reply;
    try {
      reply = answer(json::parse(line));
    } catch (const std::exception& error) {
      reply = {{"error", error.what()}};
    }
    std::cout << reply.dump() << '\n';
  }
  return 0;
}
