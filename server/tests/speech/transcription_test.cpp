// The service transcribing a sentence spoken by espeak-ng, chunk by chunk as the client sends
// it: in process, and over HTTP with the live transcript on a WebSocket.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "spoken_audio.hpp"
#include "support/client.hpp"
#include "support/client_documents.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

constexpr const char* kSentence = "I would like a cup of coffee";
// At 16 kHz, 9600 samples is 0.6 s, or 19200 bytes, which Base64 turns into 25600 characters per
// request.
constexpr std::size_t kChunkSamples = 9600;  // 600 ms, as the client sends them
// Every test uses this one session id, and the feeds subscribe to it before the session starts, so
// no piece is missed.
const char* const kSession = "6f1c2a52-8a0e-4c55-9d0b-7f4a5e1d2c3b";

// GraphQL operations sent by the tests; each passes the session id as $id.
const char* const kStart =
    "mutation($id: ID!) { startSpeechSession(sessionId: $id) { sessionId } }";
const char* const kChunk =
    "mutation($id: ID!, $chunk: String!) { sendAudioChunk(sessionId: $id, chunk: $chunk) }";
const char* const kEnd =
    "mutation($id: ID!) { endSpeechSession(sessionId: $id) { sessionId finalTranscript } }";
const char* const kFeed =
    "subscription($id: ID!) { speechTranscription(sessionId: $id) { text isFinal } }";

// True only when every word occurs somewhere as a substring, so other recognised words may vary or
// be missing.
bool has_words(const std::string& text, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (text.find(w) == std::string::npos) return false;
  return true;
}

TEST(Transcription, InProcessTheOwnerGetsTheSentenceAndNobodyElseReachesIt) {
  InProcessService s;
  std::string ada = s.user("Ada"), zed = s.user("Zed");
  s.team("Alpha", ada);
  s.team("Beta", zed);
  // Both users subscribe to the same session id; only the owner's feed should receive any piece.
  auto ada_feed = s.subscribe(ada, kFeed, {{"id", kSession}});
  auto zed_feed = s.subscribe(zed, kFeed, {{"id", kSession}});

  EXPECT_EQ(s.list(ada, kStart, {{"id", kSession}})["sessionId"], kSession);
  auto chunks = spoken_chunks(kSentence, kChunkSamples);
  // More than three chunks make sure the audio spans several requests, so interim text can be
  // published while it arrives.
  ASSERT_GT(chunks.size(), 3u);
  for (const auto& chunk : chunks)
    ASSERT_EQ(s.list(ada, kChunk, {{"id", kSession}, {"chunk", chunk}}), true);

  // Zed, of another team, neither adds to Ada's recording nor ends it.
  EXPECT_EQ(s.error(zed, kChunk, {{"id", kSession}, {"chunk", chunks[0]}}),
            "This dictation session does not exist or has ended");
  EXPECT_EQ(s.error(zed, kEnd, {{"id", kSession}}),
            "This dictation session does not exist or has ended");

  // Ending answers with the utterance still open. The earlier finished ones came as final pieces
  // on the feed, so the whole transcript joins both.
  json ended = s.list(ada, kEnd, {{"id", kSession}});
  std::string heard;
  bool interim = false;
  // Final pieces are joined in the order they arrived; any non-final piece shows that interim text
  // was published.
  for (const auto& e : ada_feed->events()) {
    const json& piece = e["data"]["speechTranscription"];
    if (piece["isFinal"] == true)
      heard += piece["text"].get<std::string>() + " ";
    else
      interim = true;
  }
  heard += ended.value("finalTranscript", "");
  EXPECT_TRUE(interim) << "no interim text while the audio arrived";
  EXPECT_TRUE(has_words(heard, {"cup", "coffee"})) << heard;
  // The other team's subscription to the same id receives nothing.
  EXPECT_TRUE(zed_feed->events().empty());
  // A second end finds the session already gone.
  EXPECT_EQ(s.error(ada, kEnd, {{"id", kSession}}),
            "This dictation session does not exist or has ended");
}

TEST(Transcription, ChunksThatAreNotAudioAreRefusedWithAClearError) {
  InProcessService s;
  std::string ada = s.user("Ada");
  s.team("Alpha", ada);
  s.data(ada, kStart, {{"id", kSession}});
  EXPECT_EQ(s.error(ada, kChunk, {{"id", kSession}, {"chunk", "not audio!"}}),
            "The audio chunk is not Base64 text");
  // Four Base64 characters carry three bytes, an odd count, so this fails the whole-sample rule
  // and not the Base64 one.
  EXPECT_EQ(s.error(ada, kChunk, {{"id", kSession}, {"chunk", "AAAA"}}),
            "The audio chunk must hold whole 16-bit samples");
  // A session id the service does not accept is refused when starting.
  EXPECT_EQ(s.error(ada, kStart, {{"id", "../../etc"}}), "Choose a dictation session");
}

TEST(Transcription, WithoutAModelDictationSaysItIsNotAvailable) {
  // Pointing the model folder at a path that does not exist leaves the service without a
  // recogniser, so starting a session reports that dictation is unavailable.
  InProcessService s([](config::Options& o) { o.speech.model_dir = "/nonexistent/model"; });
  std::string ada = s.user("Ada");
  s.team("Alpha", ada);
  EXPECT_EQ(s.error(ada, kStart, {{"id", kSession}}), "Dictation is not available on this server.");
}

// Over HTTP the audio is decoded on worker threads and the end waits for them without holding
// the request thread; the finished pieces reach the owner's socket before the end's answer.
TEST(Transcription, OverHttpThePiecesArriveLiveAndTheEndAnswersTheRest) {
  RunningService service;
  Browser ada(service.port());
  const std::string email = "ada@example.com";
  // The account is created and verified through the client's own operations, with the token taken
  // from the latest mail sent to that address, so the browser holds real cookies.
  ada.graphql(client_operation("SetUserBasic"), {{"firstname", "Ada"},
                                                 {"lastname", "Tester"},
                                                 {"email", email},
                                                 {"password", "long enough secret"}});
  ada.graphql(
      client_operation("VerifyAccount"),
      {{"email", email}, {"token", link_parameter(service.latest_mail_to(email), "token")}});

  WsClient ws(service.port(), "/graphql");
  // The socket authenticates in connection_init with the access token from the ws-access-token
  // cookie, and must be acknowledged before it subscribes.
  ws.send(
      json{{"type", "connection_init"},
           {"payload", {{"authorization", "Bearer " + ada.cookie("ws-access-token").value_or("")}}}}
          .dump());
  ASSERT_EQ(ws.receive_json().value_or(json())["type"], "connection_ack");
  ws.send(json{{"id", "feed"},
               {"type", "subscribe"},
               {"payload", {{"query", kFeed}, {"variables", {{"id", kSession}}}}}}
              .dump());
  // The ping is answered only after the server has read the subscribe message sent before it, so
  // the subscription is in place before audio is sent.
  ws.send(R"({"type":"ping"})");
  ASSERT_EQ(ws.receive_json().value_or(json())["type"], "pong");

  json started = ada.graphql(kStart, {{"id", kSession}});
  ASSERT_FALSE(started.contains("errors")) << started.dump();
  for (const auto& chunk : spoken_chunks(kSentence, kChunkSamples)) {
    json sent = ada.graphql(kChunk, {{"id", kSession}, {"chunk", chunk}});
    ASSERT_FALSE(sent.contains("errors")) << sent.dump();
  }
  json ended = ada.graphql(kEnd, {{"id", kSession}});
  ASSERT_FALSE(ended.contains("errors")) << ended.dump();
  std::string heard;
  // Reads frames until 1.5 s pass without one; frames without a speechTranscription object, such
  // as pongs, are skipped.
  while (auto frame = ws.receive_json(std::chrono::milliseconds(1500))) {
    const json& piece = (*frame)["payload"]["data"]["speechTranscription"];
    if (piece.is_object() && piece["isFinal"] == true)
      heard += piece["text"].get<std::string>() + " ";
  }
  // The end's finalTranscript is the still-open utterance that no final piece carried.
  heard += ended["data"]["endSpeechSession"].value("finalTranscript", "");
  EXPECT_TRUE(has_words(heard, {"cup", "coffee"})) << heard;
}

}  // namespace
}  // namespace brisklane::testing
