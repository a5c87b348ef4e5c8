// Sessions over a fake recogniser that hears a "word" in every loud sample and closes an
// utterance after a tenth of a second of quiet.
#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "domain/speech/dictation.hpp"
#include "spoken_audio.hpp"

namespace brisklane::domain::speech {
namespace {

using ::brisklane::speech::Recogniser;

class FakeRecogniser final : public Recogniser {
 public:
  std::vector<std::string> feed(const std::int16_t* samples, std::size_t count) override {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
      if (samples[i] != 0) {
        ++loud_;
        quiet_ = 0;
      } else if (loud_ > 0 && ++quiet_ >= 1600) {
        out.push_back(finish());
      }
    }
    return out;
  }
  std::string interim() override { return loud_ ? "hearing " + std::to_string(loud_) : ""; }
  std::string finish() override {
    std::string text = loud_ ? "said " + std::to_string(loud_) : "";
    loud_ = quiet_ = 0;
    return text;
  }

 private:
  std::size_t loud_ = 0;
  std::size_t quiet_ = 0;
};

struct Piece {
  std::string owner, session, text;
  bool is_final;
};

// Base64 of `loud` samples of 1 followed by `quiet` samples of 0, as the client sends them.
std::string audio(std::size_t loud, std::size_t quiet) {
  std::string bytes;
  for (std::size_t i = 0; i < loud; ++i) bytes += std::string("\x01\x00", 2);
  bytes.append(quiet * 2, '\0');
  return brisklane::testing::base64(bytes);
}

struct Fixture {
  std::vector<Piece> pieces;
  int made = 0;
  Dictation dictation{::brisklane::speech::RecogniserFactory([this] {
                        ++made;
                        return std::make_unique<FakeRecogniser>();
                      }),
                      DictationSettings{2, 2, 60, 30, 64000, 48000},
                      [this](const std::string& owner, const std::string& session,
                             const std::string& text, bool is_final) {
                        pieces.push_back({owner, session, text, is_final});
                      }};
};

DictationRefusal::Kind refusal(const std::function<void()>& call) {
  try {
    call();
  } catch (const DictationRefusal& r) {
    return r.kind;
  }
  ADD_FAILURE() << "not refused";
  return DictationRefusal::Kind::Failed;
}

TEST(Dictation, PublishesInterimAndFinalPiecesInOrderAndEndsWithTheOpenUtterance) {
  Fixture f;
  f.dictation.start("ada", "s1", 0);
  f.dictation.add_chunk("ada", "s1", audio(300, 1800), 1);  // one utterance, closed by quiet
  f.dictation.add_chunk("ada", "s1", audio(600, 0), 2);     // another, still open
  EXPECT_EQ(f.dictation.end("ada", "s1"), "said 600");
  std::vector<std::string> texts;
  for (const auto& p : f.pieces) {
    EXPECT_EQ(p.owner, "ada");
    EXPECT_EQ(p.session, "s1");
    texts.push_back(p.text + (p.is_final ? " (final)" : ""));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"said 300 (final)", "hearing 600"}));
  // Ended: gone, and its recogniser serves the next session without loading again.
  EXPECT_EQ(refusal([&] { f.dictation.end("ada", "s1"); }), DictationRefusal::Kind::NoSession);
  f.dictation.start("ada", "s2", 3);
  f.dictation.add_chunk("ada", "s2", audio(3, 0), 3);
  EXPECT_EQ(f.dictation.end("ada", "s2"), "said 3");
  EXPECT_EQ(f.made, 1);
}

TEST(Dictation, AnotherUsersSessionIsRefusedAsIfItDidNotExist) {
  Fixture f;
  f.dictation.start("ada", "s1", 0);
  f.dictation.add_chunk("ada", "s1", audio(300, 0), 1);
  EXPECT_EQ(refusal([&] { f.dictation.add_chunk("zed", "s1", audio(3, 0), 1); }),
            DictationRefusal::Kind::NoSession);
  EXPECT_EQ(refusal([&] { f.dictation.end("zed", "s1"); }), DictationRefusal::Kind::NoSession);
  EXPECT_EQ(refusal([&] { f.dictation.start("zed", "s1", 1); }), DictationRefusal::Kind::BadInput);
  bool ready = false;
  f.dictation.prepare_end("zed", "s1", [&] { ready = true; });
  EXPECT_TRUE(ready);
  // Ada's recording went on untouched.
  EXPECT_EQ(f.dictation.end("ada", "s1"), "said 300");
  for (const auto& p : f.pieces) EXPECT_EQ(p.owner, "ada");
}

TEST(Dictation, BoundsChunksLengthAndSessions) {
  Fixture f;
  f.dictation.start("ada", "s1", 0);
  EXPECT_EQ(refusal([&] { f.dictation.add_chunk("ada", "s1", "%%%%", 1); }),
            DictationRefusal::Kind::BadInput);
  // 60 s at most: 59 s pass, the next 2 s are refused and the session stays usable.
  for (int i = 0; i < 59; ++i) f.dictation.add_chunk("ada", "s1", audio(0, 16000), 1 + i);
  EXPECT_EQ(refusal([&] { f.dictation.add_chunk("ada", "s1", audio(0, 32000), 60); }),
            DictationRefusal::Kind::BadInput);
  f.dictation.add_chunk("ada", "s1", audio(3, 0), 61);
  // Two sessions a user: a third makes way with the oldest one.
  f.dictation.start("ada", "s2", 62);
  f.dictation.start("ada", "s3", 63);
  EXPECT_EQ(refusal([&] { f.dictation.end("ada", "s1"); }), DictationRefusal::Kind::NoSession);
  // Two at once on the service.
  EXPECT_EQ(refusal([&] { f.dictation.start("bob", "b1", 64); }), DictationRefusal::Kind::Busy);
  // Idle for more than 30 s: dropped.
  EXPECT_EQ(f.dictation.reap(64 + 31), 2u);
  f.dictation.start("bob", "b1", 96);
  EXPECT_EQ(f.dictation.open_sessions(), 1u);
}

TEST(Dictation, WithoutAModelEveryCallSaysDictationIsUnavailable) {
  Dictation d(std::nullopt, {}, [](auto&&...) {});
  EXPECT_EQ(refusal([&] { d.start("ada", "s1", 0); }), DictationRefusal::Kind::Unavailable);
  EXPECT_EQ(refusal([&] { d.add_chunk("ada", "s1", "", 0); }), DictationRefusal::Kind::Unavailable);
}

// Decoding on other threads, pieces handed back to this one: a prepared end answers at once
// and comes after every piece of the session.
TEST(Dictation, DecodesOffTheRequestThreadAndPreparesTheEnd) {
  Fixture f;
  std::mutex mutex;
  std::deque<std::function<void()>> posted;
  std::vector<std::thread> workers;
  f.dictation.set_executors(
      [&](std::function<void()> job) {
        workers.emplace_back(std::move(job));
        return true;
      },
      [&](std::function<void()> fn) {
        std::lock_guard lock(mutex);
        posted.push_back(std::move(fn));
      });
  f.dictation.start("ada", "s1", 0);
  for (int i = 0; i < 20; ++i) f.dictation.add_chunk("ada", "s1", audio(300, 1800), 1);
  f.dictation.add_chunk("ada", "s1", audio(30, 0), 2);
  bool ready = false;
  std::string final_text;
  f.dictation.prepare_end("ada", "s1", [&] {
    ready = true;
    final_text = f.dictation.end("ada", "s1");
  });
  while (!ready) {
    std::function<void()> fn;
    {
      std::lock_guard lock(mutex);
      if (!posted.empty()) {
        fn = std::move(posted.front());
        posted.pop_front();
      }
    }
    if (fn)
      fn();
    else
      std::this_thread::yield();
  }
  for (auto& t : workers) t.join();
  EXPECT_EQ(final_text, "said 30");
  std::size_t finals = 0;
  for (const auto& p : f.pieces) {
    if (!p.is_final) continue;
    ++finals;
    EXPECT_EQ(p.text, "said 300");
  }
  EXPECT_EQ(finals, 20u);
}

}  // namespace
}  // namespace brisklane::domain::speech
