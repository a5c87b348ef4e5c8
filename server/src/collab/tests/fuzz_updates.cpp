// Mutation fuzzing of everything that reads update bytes: merging, diffing, state vectors,
// integrating into a document and reading its blocks. Seeded, so a failure repeats:
//   collab_fuzz [--seed N] [--seconds S] [corpus files...]
// Every input must either work or be refused with DecodeError; anything else (another
// exception, a crash, a sanitizer report) fails the run.
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "collab/blocks.hpp"
#include "collab/document.hpp"
#include "collab/structs.hpp"
#include "collab/updates.hpp"

namespace {

using namespace brisklane::collab;

// Only the id, content and length are set; length comes from the content in UTF-16 units, so
// callers can step clocks by it. Parent and origins are left for the caller.
Struct item(std::uint64_t client, std::uint64_t clock, Content content) {
  Struct s;
  s.id = {client, clock};
  s.content = std::move(content);
  s.length = s.content.length();
  return s;
}

// A few well-formed updates touching every content kind, parents by name and by id,
// origins, map keys, skips, gc ranges and delete sets.
std::vector<std::string> seed_corpus() {
  std::vector<std::string> corpus;
  // Each seed update is the struct section followed by the delete set, in the same order the
  // tests' helpers write them.
  auto finish = [&](StructWriter& writer, const DeleteSet& deletes) {
    Writer out;
    writer.finish(out);
    write_delete_set(out, deletes);
    corpus.push_back(out.take());
  };
  {
    StructWriter w;
    Content fragment;
    fragment.kind = ContentKind::Type;
    fragment.type_ref = TypeRef::XmlElement;
    fragment.key = u"paragraph";
    Struct el = item(5, 0, fragment);
    el.parent = std::u16string(u"document-store");
    w.write(el, 0);
    Content text;
    text.kind = ContentKind::Type;
    text.type_ref = TypeRef::XmlText;
    Struct t = item(5, 1, text);
    t.parent = Id{5, 0};
    w.write(t, 0);
    Content str;
    str.kind = ContentKind::String;
    str.text = u"h\U0001F600llo";
    Struct s = item(5, 2, str);
    s.parent = Id{5, 1};
    w.write(s, 0);
    Content format;
    format.kind = ContentKind::Format;
    format.key = u"bold";
    format.value = parse_json(u"{}");
    // "h😀llo" is six UTF-16 units at clocks 2..7, so the format at clock 8 follows it directly.
    // Its origins {5,3} and {5,4} sit on either side of the boundary between the emoji's two
    // halves, which forces a cut through the surrogate pair.
    Struct f = item(5, 8, format);
    f.origin = Id{5, 3};
    f.right_origin = Id{5, 4};
    w.write(f, 0);
    Content attr;
    attr.kind = ContentKind::Any;
    attr.values = {JsValue::from_number(2), parse_json(u"{\"a\":[1,true,null,0.5]}")};
    // A parent given by id together with parent_sub makes this a keyed entry on the element at
    // {5,0} rather than a sequence item.
    Struct a = item(5, 9, attr);
    a.parent = Id{5, 0};
    a.parent_sub = u"level";
    w.write(a, 0);
    // The range starts at clock 3 and is 2 long, so it deletes exactly the two halves of the
    // emoji.
    finish(w, {{5, {{3, 2}}}});
  }
  {
    StructWriter w;
    // Every field is filled for every kind, so whichever fields a kind encodes are present. Each
    // item after the first hangs off the previous one by origin rather than by parent.
    const ContentKind kinds[] = {ContentKind::Json, ContentKind::Binary, ContentKind::Embed,
                                 ContentKind::Doc, ContentKind::Deleted};
    std::uint64_t clock = 0;
    for (ContentKind kind : kinds) {
      Content c;
      c.kind = kind;
      c.values = {parse_json(u"[1,\"x\"]")};
      c.binary = "\x01\x02";
      c.value = parse_json(u"{\"guid\":1}");
      c.key = u"sub";
      c.deleted_length = 3;
      Struct s = item(9, clock, c);
      if (clock == 0) {
        s.parent = std::u16string(u"array");
      } else {
        s.origin = Id{9, clock - 1};
      }
      w.write(s, 0);
      // Clocks advance by each item's length, so the chain stays contiguous up to the gc.
      clock += s.length;
    }
    Struct gc;
    gc.kind = Struct::Kind::Gc;
    gc.id = {9, clock};
    gc.length = 4;
    // The gc covers clock..clock+3 and the skip covers clock+4..clock+5, so the string after them
    // starts at clock+6.
    w.write(gc, 0);
    Struct skip;
    skip.kind = Struct::Kind::Skip;
    skip.id = {9, clock + 4};
    skip.length = 2;
    w.write(skip, 0);
    Content str;
    str.kind = ContentKind::String;
    str.text = u"late";
    Struct s = item(9, clock + 6, str);
    // The origin names client 5 from the first seed, so this update depends on an item from
    // another update.
    s.origin = Id{5, 2};
    w.write(s, 0);
    finish(w, {{9, {{0, 1}}}, {5, {{0, 1}, {6, 3}}}});
  }
  return corpus;
}

// Copies one corpus entry and applies 1 to 4 random edits: a bit flip, a byte overwrite, a byte
// insertion, erasing 1 to 4 bytes, inserting a hostile var uint, truncating, or appending a random
// suffix of another entry.
std::string mutate(std::mt19937_64& rng, const std::vector<std::string>& corpus) {
  std::string data = corpus[rng() % corpus.size()];
  const int rounds = 1 + static_cast<int>(rng() % 4);
  for (int r = 0; r < rounds; ++r) {
    // `at` is 0 for empty data so the insertion cases stay in range; the cases that index into the
    // data skip empty input.
    const std::size_t at = data.empty() ? 0 : rng() % data.size();
    switch (rng() % 7) {
      case 0:
        if (!data.empty()) data[at] = static_cast<char>(data[at] ^ (1 << (rng() % 8)));
        break;
      case 1:
        if (!data.empty()) data[at] = static_cast<char>(rng());
        break;
      case 2:
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(rng()));
        break;
      case 3:
        // std::string::erase stops at the end of the string, so a count that reaches past it only
        // removes the tail.
        if (!data.empty()) data.erase(at, 1 + rng() % 4);
        break;
      case 4:  // a hostile var uint: long, or near 2^53
        data.insert(at, rng() % 2 ? std::string("\xff\xff\xff\xff\xff\xff\xff\x0f")
                                  : std::string("\x80\x80\x80\x80\x80\x80\x80\x80\x80\x01"));
        break;
      case 5:
        // Because at < size whenever data is non-empty, this always shortens the input, and can
        // empty it.
        data.resize(at);
        break;
      default: {  // splice with another input
        const std::string& other = corpus[rng() % corpus.size()];
        if (!other.empty()) data += other.substr(rng() % other.size());
        break;
      }
    }
  }
  return data;
}

// Runs every reader on `input`; false when something other than DecodeError escapes.
bool exercise(const std::string& input, const std::string& valid) {
  try {
    try {
      state_vector_from_update(input);
    } catch (const DecodeError&) {
    }
    try {
      diff_update(input, std::string("\x01\x05\x03", 3));
      diff_update(valid, input);
    } catch (const DecodeError&) {
    }
    try {
      std::vector<std::string_view> parts = {valid, input};
      merge_updates(parts);
    } catch (const DecodeError&) {
    }
    // The valid update goes in first, so the mutated input is integrated on top of a populated
    // document.
    Document doc;
    try {
      apply_update(doc, valid);
      apply_update(doc, input);
    } catch (const DecodeError&) {
    }
    // Whatever the document accepted, it must write out and read back.
    const Bytes state = encode_state_as_update(doc);
    Document copy;
    apply_update(copy, state);
    blocks_json(copy, "document-store");
    plain_text(copy, "document-store");
    return true;
  } catch (const std::exception& error) {
    std::cerr << "unexpected " << typeid(error).name() << ": " << error.what() << '\n';
    return false;
  }
}

}  // namespace

// Defaults are seed 1 and three seconds. Any argument other than the two options is read as a
// corpus file and added to the built-in seeds.
int main(int argc, char** argv) {
  std::uint64_t seed = 1;
  double seconds = 3;
  std::vector<std::string> corpus = seed_corpus();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seed" && i + 1 < argc) {
      seed = std::stoull(argv[++i]);
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::stod(argv[++i]);
    } else {
      // A file that cannot be opened yields an empty corpus entry; mutate and the splice case both
      // handle empty strings.
      std::ifstream file(arg, std::ios::binary);
      corpus.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
  }
  std::mt19937_64 rng(seed);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::uint64_t runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    const std::string input = mutate(rng, corpus);
    // The valid base is drawn independently and can be the same entry the input was mutated from.
    const std::string& valid = corpus[rng() % corpus.size()];
    if (!exercise(input, valid)) {
      // With the seed, the rng draws repeat, and the run index identifies the iteration. The bytes
      // print as unpadded hex, so a value below 0x10 shows as one digit.
      std::cerr << "failing input (seed " << seed << ", run " << runs << "), hex:";
      for (unsigned char c : input) std::cerr << ' ' << std::hex << static_cast<int>(c);
      std::cerr << '\n';
      return 1;
    }
    ++runs;
  }
  std::cout << runs << " mutated updates, none mishandled\n";
  return 0;
}
