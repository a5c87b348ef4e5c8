// collab_probe: runs the collaboration engine on requests read from standard input, one
// JSON object per line, and answers each with one JSON line. Binary values travel as
// base64. Requests:
//   {"op":"merge","updates":[..]}            -> {"update":..}
//   {"op":"diff","update":..,"sv":..}        -> {"update":..}
//   {"op":"sv","update":..}                  -> {"sv":..}
// A request the engine refuses answers {"error":"<reason>"}.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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
