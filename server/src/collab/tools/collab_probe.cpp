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
// and, for the benchmarks, timings in milliseconds:
//   {"op":"time-load","update":..,"runs":N}  -> {"ms":[..]}   (decode and integrate)
//   {"op":"time-fold","updates":[..],"batch":B}
//       folds the log into a snapshot B updates at a time -> {"ms":..,"update":..}
// A request the engine refuses answers {"error":"<reason>"}.
#include <chrono>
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

// Each character's index in this string is its 6-bit value.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Collects 6 bits per character and emits a byte whenever 8 are pending; any leftover bits are
// dropped. For example, "QQ==" gives 16 then 16, so buffer 1040 with 12 bits; 4 bits remain after
// emitting (1040>>4)&0xff = 65, so the result is "A". Characters outside the alphabet, such as '='
// or newlines, are skipped.
Bytes from_base64(std::string_view text) {
  Bytes out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    // The search covers 64 characters, not 65, so the alphabet's terminating NUL never matches a
    // zero byte in the input.
    const char* at = std::char_traits<char>::find(kAlphabet, 64, c);
    if (at == nullptr) continue;  // padding
    // The buffer may wrap, but at most 13 pending bits are ever read, and the mask keeps each
    // emitted byte correct.
    buffer = (buffer << 6) | static_cast<unsigned>(at - kAlphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xff));
    }
  }
  return out;
}

// Required fields are read with at(), which throws when one is missing; main turns that into an
// error reply.
json answer(const json& request) {
  const std::string op = request.at("op");
  if (op == "merge") {
    // `owned` holds the decoded bytes that `views` points into, so it must outlive the merge call.
    std::vector<Bytes> owned;
    for (const auto& update : request.at("updates"))
      owned.push_back(from_base64(update.get<std::string>()));
    std::vector<std::string_view> views(owned.begin(), owned.end());
    return {{"update", brisklane::collab::base64_encode(brisklane::collab::merge_updates(views))}};
  }
  if (op == "diff") {
    return {{"update", brisklane::collab::base64_encode(brisklane::collab::diff_update(
                           from_base64(request.at("update").get<std::string>()),
                           from_base64(request.at("sv").get<std::string>())))}};
  }
  if (op == "sv") {
    return {{"sv", brisklane::collab::base64_encode(brisklane::collab::state_vector_from_update(
                       from_base64(request.at("update").get<std::string>())))}};
  }
  if (op == "doc") {
    brisklane::collab::Document doc;
    // Any kind other than "text", "map" or "array", including "xml", maps to XmlFragment.
    const auto kind_of = [](const json& kind) {
      const std::string k = kind.get<std::string>();
      return k == "text"    ? brisklane::collab::TypeRef::Text
             : k == "map"   ? brisklane::collab::TypeRef::Map
             : k == "array" ? brisklane::collab::TypeRef::Array
                            : brisklane::collab::TypeRef::XmlFragment;
    };
    // Roots are declared before any update is applied, and only when the request asks for it.
    if (request.value("declare", false))
      for (const auto& [name, kind] : request.at("roots").items())
        brisklane::collab::declare_root(doc, name, kind_of(kind));
    for (const auto& update : request.at("updates"))
      brisklane::collab::apply_update(doc, from_base64(update.get<std::string>()));
    nlohmann::ordered_json roots = nlohmann::ordered_json::object();
    for (const auto& [name, kind] : request.at("roots").items())
      roots[name] = brisklane::collab::root_json(doc, name, kind_of(kind));
    // Without a target, an empty string is passed as the state vector.
    const std::string target =
        request.contains("target") ? from_base64(request.at("target").get<std::string>()) : "";
    return {{"state", brisklane::collab::base64_encode(
                          brisklane::collab::encode_state_as_update(doc, target))},
            {"sv", brisklane::collab::base64_encode(brisklane::collab::encode_state_vector(doc))},
            {"json", json::parse(roots.dump())}};
  }
  if (op == "time-load") {
    const Bytes update = from_base64(request.at("update").get<std::string>());
    json times = json::array();
    // Each run starts from a fresh document, and the document is destroyed after its time is
    // recorded, so only construction, decoding and integration are timed.
    for (int run = 0; run < request.value("runs", 5); ++run) {
      const auto start = std::chrono::steady_clock::now();
      brisklane::collab::Document doc;
      brisklane::collab::apply_update(doc, update);
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
    return {{"ms", times}};
  }
  if (op == "time-fold") {
    std::vector<Bytes> log;
    for (const auto& update : request.at("updates"))
      log.push_back(from_base64(update.get<std::string>()));
    const std::size_t batch = request.value("batch", 500);
    const auto start = std::chrono::steady_clock::now();
    Bytes snapshot;
    // Each round merges the previous snapshot with the next batch. For example, 1200 updates with
    // a batch of 500 take rounds of 500, 501 and 201 parts.
    for (std::size_t i = 0; i < log.size(); i += batch) {
      std::vector<std::string_view> parts;
      // The first round has no snapshot yet, so it merges the log entries alone.
      if (!snapshot.empty()) parts.push_back(snapshot);
      for (std::size_t k = i; k < std::min(log.size(), i + batch); ++k) parts.push_back(log[k]);
      snapshot = brisklane::collab::merge_updates(parts);
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return {{"ms", ms}, {"update", brisklane::collab::base64_encode(snapshot)}};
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

// Reads requests until end of input and skips blank lines. Every other line gets exactly one
// reply, and any std::exception from parsing or the engine becomes {"error": what}.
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
