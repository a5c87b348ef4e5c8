// Streamed answers over HTTP from the service on loopback, relayed from a fake provider that
// the tests direct piece by piece: order and no holding back, the answer kept, a client that
// leaves stopping the provider, a provider that breaks off, and who may ask at all.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>

#include "fake_chat_provider.hpp"
#include "support/client.hpp"
#include "support/client_documents.hpp"
#include "support/service_fixture.hpp"
#include "wire_reader.hpp"

namespace brisklane::testing {
namespace {

using Ending = FakeChatProvider::Ending;

// One POST whose answer is read as it arrives.
class OpenStream {
 public:
  // Writes the request by hand with Connection: close, so the service ends the connection after
  // one answer; with an empty token no Authorization header is sent, and a failed connect records
  // a test failure but still builds the object.
  OpenStream(unsigned short port, const std::string& path, const std::string& token,
             const json& body) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      ADD_FAILURE() << "cannot connect";
    std::string text = body.dump();
    std::string request = "POST " + path +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: "
                          "application/json\r\n" +
                          (token.empty() ? "" : "Authorization: Bearer " + token + "\r\n") +
                          "Content-Length: " + std::to_string(text.size()) + "\r\n\r\n" + text;
    ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL);
  }
  // Closing on destruction means leaving a scope hangs up on the service.
  ~OpenStream() { hang_up(); }

  // Reads until the answer's body so far contains `needle`, the service closes, or 10 s pass.
  bool read_until(const std::string& needle) {
    // The body is decoded again on each pass, so a needle split across two chunks is still found.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (body().find(needle) == std::string::npos) {
      if (closed_ || std::chrono::steady_clock::now() > deadline) return false;
      read_some(100);
    }
    return true;
  }
  // Reads until the service closes the connection.
  void read_to_end() { read_until("\x01never"); }

  unsigned status() const {
    // In "HTTP/1.1 200 OK" the code sits at offsets 9 to 11; 0 means fewer than 13 bytes have
    // arrived yet.
    return raw_.size() > 12 ? static_cast<unsigned>(std::stoul(raw_.substr(9, 3))) : 0;
  }
  // The body without its chunk framing.
  std::string body() const {
    // Strips chunked framing: each chunk is a hex size line, that many bytes and a CRLF, so
    // "5\r\nHello\r\n0\r\n\r\n" gives "Hello"; it stops at the zero chunk or an incomplete chunk,
    // so a body half-received mid-stream is still readable.
    auto head_end = raw_.find("\r\n\r\n");
    if (head_end == std::string::npos) return {};
    std::string head = raw_.substr(0, head_end);
    std::string rest = raw_.substr(head_end + 4);
    std::string lowered = head;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lowered.find("transfer-encoding: chunked") == std::string::npos) return rest;
    std::string out;
    std::size_t at = 0;
    for (;;) {
      auto line_end = rest.find("\r\n", at);
      if (line_end == std::string::npos) break;
      std::size_t size = std::stoul(rest.substr(at, line_end - at), nullptr, 16);
      if (size == 0 || line_end + 2 + size > rest.size()) break;
      out += rest.substr(line_end + 2, size);
      at = line_end + 2 + size + 2;
    }
    return out;
  }
  // True only when the closing zero-size chunk arrived, that is when the service finished the
  // stream on its own.
  bool ended_whole() const { return raw_.find("\r\n0\r\n\r\n") != std::string::npos; }
  void hang_up() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  // Waits up to wait_ms for data; a read of zero or an error marks the connection closed.
  void read_some(int wait_ms) {
    pollfd watch{fd_, POLLIN, 0};
    if (::poll(&watch, 1, wait_ms) <= 0) return;
    char buffer[4096];
    ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) {
      closed_ = true;
      return;
    }
    raw_.append(buffer, static_cast<std::size_t>(n));
  }

  int fd_ = -1;
  bool closed_ = false;
  std::string raw_;
};

// The browser is held by unique_ptr so an Asker can be returned from sign_up by move; token is the
// access cookie, sent as a Bearer token on raw streams.
struct Asker {
  std::unique_ptr<Browser> browser;
  std::string id, email, token;
};

// Signs up, verifies the account with the token from the latest mail to the address, and keeps the
// access cookie; if no cookie was set the token is "", and OpenStream then sends no Authorization
// header.
Asker sign_up(const RunningService& service, const std::string& name) {
  std::string email = name + "@example.com";
  std::transform(email.begin(), email.end(), email.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  Asker a{std::make_unique<Browser>(service.port()), "", email, ""};
  json made =
      a.browser->graphql(client_operation("SetUserBasic"), {{"firstname", name},
                                                            {"lastname", "Tester"},
                                                            {"email", email},
                                                            {"password", "long enough secret"}});
  a.id = made["data"]["setUserBasic"]["user"]["id"];
  a.browser->graphql(
      client_operation("VerifyAccount"),
      {{"email", email}, {"token", link_parameter(service.latest_mail_to(email), "token")}});
  a.token = a.browser->cookie("ws-access-token").value_or("");
  return a;
}

// Records a test failure when the answer has errors but still returns data, so a test goes on
// after a refused call.
json data_of(Asker& a, const std::string& operation, const json& variables = json::object()) {
  json answer = a.browser->graphql(client_operation(operation), variables);
  EXPECT_FALSE(answer.contains("errors")) << answer.dump();
  return answer["data"];
}

std::string start_conversation(Asker& a) {
  return data_of(a, "SetAiConversation", {{"type", "basic"}})["setAiConversation"]["id"];
}

// What the client does before it asks: store the question.
void store_question(Asker& a, const std::string& conversation, const std::string& question) {
  data_of(a, "SetAiMessage",
          {{"aiconversation", conversation}, {"body", question}, {"type", "user"}});
}

json messages_of(Asker& a, const std::string& conversation) {
  return data_of(a, "GetAiMessages", {{"aiconversation", conversation}})["getAiMessages"];
}

// The body /api/brain expects: the question text and the conversation it belongs to.
json question(const std::string& conversation, const std::string& text) {
  return {{"message", text}, {"conversation", conversation}};
}

// provider is declared before service, so it is built first and destroyed last;
// concurrent_requests is 1 for every test in this fixture.
class AiStreaming : public ::testing::Test {
 protected:
  FakeChatProvider provider;  // outlives the service, whose requests it answers
  RunningService service{[this](config::Options& o) {
    o.ai.base_url = provider.base_url();
    o.ai.model = "test-model";
    o.ai.api_key = "sk-test-key";
    o.ai.concurrent_requests = 1;
  }};
  Asker ada = sign_up(service, "Ada");
};

TEST_F(AiStreaming, PiecesArriveInOrderAsTheyComeAndTheAnswerIsKept) {
  std::string c = start_conversation(ada);
  store_question(ada, c, "Earlier question");
  data_of(ada, "SetAiMessage", {{"aiconversation", c}, {"body", "Earlier answer"}, {"type", "ai"}});
  store_question(ada, c, "Say hello");
  provider.script({"Hel", "lo\nwor", "ld \"quoted\""}, Ending::Done);

  OpenStream stream(service.port(), "/api/brain", ada.token, question(c, "Say hello"));
  // Each piece reaches the client before the provider is let to send the next one.
  ASSERT_TRUE(stream.read_until("loading: "));
  EXPECT_EQ(stream.status(), 200u);
  provider.release();
  // Each piece reaches the client as a JSON string after "data: ", so the newline in "lo\nwor"
  // arrives escaped and the needle "wor\"\n" matches the end of that second line.
  ASSERT_TRUE(stream.read_until("data: \"Hel\"\n"));
  EXPECT_EQ(read_like_client(stream.body()).answer, "Hel");
  provider.release();
  ASSERT_TRUE(stream.read_until("wor\"\n"));
  provider.release();
  stream.read_to_end();
  EXPECT_TRUE(stream.ended_whole());
  ReadAnswer read = read_like_client(stream.body());
  EXPECT_EQ(read.answer, "Hello\nworld \"quoted\"");
  EXPECT_EQ(read.status, "Thinking…");
  EXPECT_EQ(read.failure, "");

  // The provider got the model, the key, the history and the question once.
  ASSERT_EQ(provider.requests().size(), 1u);
  json sent = provider.requests()[0];
  EXPECT_EQ(sent["model"], "test-model");
  EXPECT_EQ(sent["stream"], true);
  EXPECT_EQ(provider.authorizations()[0], "Bearer sk-test-key");
  // System prompt, the earlier question and answer, then the question: the question already stored
  // before asking is sent only once.
  ASSERT_EQ(sent["messages"].size(), 4u);
  EXPECT_EQ(sent["messages"][0]["role"], "system");
  EXPECT_EQ(sent["messages"][1]["content"], "Earlier question");
  EXPECT_EQ(sent["messages"][2]["role"], "assistant");
  EXPECT_EQ(sent["messages"][3]["content"], "Say hello");

  // The answer is stored; the client's own copy of it finds it instead of storing it twice.
  json stored = messages_of(ada, c);
  // The three stored messages plus the answer, newest first.
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0]["type"], "ai");
  EXPECT_EQ(stored[0]["body"], read.answer);
  json copy =
      data_of(ada, "SetAiMessage", {{"aiconversation", c}, {"body", read.answer}, {"type", "ai"}});
  // Same id as the answer the service stored, and the count below stays 4, so no duplicate was
  // written.
  EXPECT_EQ(copy["setAiMessage"]["id"], stored[0]["id"]);
  EXPECT_EQ(messages_of(ada, c).size(), 4u);
}

TEST_F(AiStreaming, AClientThatLeavesStopsTheProviderAndNothingIsStored) {
  std::string c = start_conversation(ada);
  store_question(ada, c, "Think long");
  provider.script({"Part"}, Ending::Stall);
  {
    OpenStream stream(service.port(), "/api/brain", ada.token, question(c, "Think long"));
    provider.release();
    ASSERT_TRUE(stream.read_until("data: \"Part\""));
    // One answer at a time for Ada here: a second question meanwhile is refused.
    OpenStream second(service.port(), "/api/brain", ada.token, question(c, "And another"));
    second.read_to_end();
    EXPECT_EQ(second.status(), 429u);
    stream.hang_up();
    // Closing the client's connection must make the service close its own connection to the
    // stalled provider.
    EXPECT_TRUE(provider.wait_for_hang_up(10));
  }
  // Only the question is stored; the partial answer was dropped.
  EXPECT_EQ(messages_of(ada, c).size(), 1u);

  // Her place is free again once the provider let go.
  provider.script({"Again"}, Ending::Done);
  provider.release();
  std::unique_ptr<OpenStream> next;
  // Retries up to 50 times at 100 ms while the answer is still 429, since her place may be freed
  // shortly after the provider saw the hang-up.
  for (int tries = 0; tries < 50; ++tries) {
    next = std::make_unique<OpenStream>(service.port(), "/api/brain", ada.token,
                                        question(c, "Think again"));
    next->read_to_end();
    if (next->status() != 429) break;
    ::usleep(100'000);
  }
  EXPECT_EQ(read_like_client(next->body()).answer, "Again");
}

TEST_F(AiStreaming, AProviderThatBreaksOffEndsWithAReadableLineAndNothingStored) {
  std::string c = start_conversation(ada);
  store_question(ada, c, "Tell me");
  provider.script({"Half an ans"}, Ending::BreakOff);
  provider.release();
  OpenStream stream(service.port(), "/api/brain", ada.token, question(c, "Tell me"));
  stream.read_to_end();
  ReadAnswer read = read_like_client(stream.body());
  // The partial text is kept, followed by a blank line and the failure line, which is also
  // reported as the failure.
  EXPECT_EQ(read.answer, "Half an ans\n\nThe AI assistant stopped answering. Please try again.");
  EXPECT_EQ(read.failure, "The AI assistant stopped answering. Please try again.");
  EXPECT_EQ(messages_of(ada, c).size(), 1u);
}

// Bob is brought into Ada's team and Eve stays outside; both get 404, as if the conversation did
// not exist.
TEST_F(AiStreaming, OnlyTheOwnerAsksInAConversation) {
  std::string c = start_conversation(ada);
  Asker eve = sign_up(service, "Eve");
  Asker bob = sign_up(service, "Bob");
  std::string team = data_of(ada, "GetTeam")["getTeam"]["id"];
  data_of(ada, "AddUserTeam", {{"email", bob.email}});
  data_of(bob, "UpdateTeam", {{"team", team}, {"user", bob.id}});

  for (Asker* other : {&bob, &eve}) {
    OpenStream stream(service.port(), "/api/brain", other->token, question(c, "Leak it"));
    stream.read_to_end();
    EXPECT_EQ(stream.status(), 404u);
  }
  OpenStream visitor(service.port(), "/api/brain", "", question(c, "Leak it"));
  visitor.read_to_end();
  // Without a token the service answers 401 before looking at the conversation.
  EXPECT_EQ(visitor.status(), 401u);
  struct Case {
    json body;
    unsigned status;
  };
  // A blank or non-string message is 400, while a missing conversation is 404 like a foreign one.
  const Case bad[] = {{{{"message", "  "}, {"conversation", c}}, 400},
                      {{{"message", "Hi"}}, 404},
                      {{{"message", 42}, {"conversation", c}}, 400}};
  for (const auto& x : bad) {
    OpenStream stream(service.port(), "/api/brain", ada.token, x.body);
    stream.read_to_end();
    EXPECT_EQ(stream.status(), x.status) << x.body.dump();
  }
  // None of the refused requests reached the provider.
  EXPECT_TRUE(provider.requests().empty());
}

// The writing tool's request: the action word, the selection and the document.
json writing(const std::string& action, const std::string& message, const std::string& title,
             const std::string& sentence) {
  // One paragraph block holding a single unstyled text run with the given sentence.
  json blocks = json::array(
      {{{"id", "b1"},
        {"type", "paragraph"},
        {"props", json::object()},
        {"content",
         json::array({{{"type", "text"}, {"text", sentence}, {"styles", json::object()}}})},
        {"children", json::array()}}});
  return {{"action", action},
          {"message", message},
          {"context", {{"blocks", blocks}, {"title", title}}}};
}

TEST_F(AiStreaming, TheWritingToolsRequestReachesTheProviderAsATaskOnTheTextAndTheDocument) {
  struct Case {
    std::string action, message;
    std::vector<std::string> prompt_has;
  };
  // Each action word must appear in the prompt as its own task; an action the service does not
  // know, "Make it rhyme", is passed on as the task text itself.
  const Case cases[] = {
      {"shorter",
       "A rather long sentence.",
       {"Task: Make the text shorter", "Text:\n\"\"\"\nA rather long sentence.\n"}},
      {"translate to french", "Good morning", {"Translate the text into French.", "Good morning"}},
      {"changetone to casual", "Dear Sir", {"in a casual tone", "Dear Sir"}},
      {"writearticle", " ", {"Write an article about the document's title."}},
      {"continue", "The answer so far", {"followed by its continuation", "The answer so far"}},
      {"Make it rhyme", "Roses", {"Task: Make it rhyme", "Roses"}},
  };
  ::testing::internal::CaptureStderr();
  for (const auto& c : cases) {
    provider.script({"Done."}, Ending::Done);
    provider.release();
    OpenStream stream(service.port(), "/api/ai-request", ada.token,
                      writing(c.action, c.message, "Quarterly plan", "We grow in spring."));
    stream.read_to_end();
    EXPECT_EQ(stream.status(), 200u) << c.action;
    EXPECT_EQ(read_like_client(stream.body()).answer, "Done.") << c.action;
    // back() because requests accumulate across the cases.
    json sent = provider.requests().back()["messages"];
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["role"], "system");
    std::string prompt = sent[1]["content"];
    for (const auto& part : c.prompt_has)
      EXPECT_NE(prompt.find(part), std::string::npos) << c.action << ": " << prompt;
    EXPECT_NE(prompt.find("Document title: Quarterly plan"), std::string::npos);
    EXPECT_NE(prompt.find("We grow in spring."), std::string::npos);
  }
  // Nothing of the document or the selection is written to the log.
  std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(logged.find("We grow in spring"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("Quarterly plan"), std::string::npos) << logged;
}

TEST_F(AiStreaming, AWritingRequestOverTheCapsIsRefusedClearlyBeforeTheProviderIsAsked) {
  // 64 KiB of selected text.
  std::string too_long(64 * 1024, 'a');
  struct Case {
    json body;
    std::string says;
  };
  // Each oversized or malformed request is answered 400 with a message naming the problem.
  const Case cases[] = {
      {writing("shorter", too_long, "", ""), "The selected text is too long"},
      {writing(std::string(4096, 'x'), "Hi", "", ""), "request to the AI writing tool is too long"},
      {writing("improve", "  ", "", ""), "Select the text"},
      {{{"action", "shorter"}, {"message", 7}}, "The message must be text"},
  };
  for (const auto& c : cases) {
    OpenStream stream(service.port(), "/api/ai-request", ada.token, c.body);
    stream.read_to_end();
    EXPECT_EQ(stream.status(), 400u);
    EXPECT_NE(stream.body().find(c.says), std::string::npos) << stream.body();
  }
  // A long document is no reason to refuse: it goes along only as far as it fits.
  json huge = writing("shorter", "Short enough", "Big", "");
  json& blocks = huge["context"]["blocks"];
  for (int i = 0; i < 2000; ++i) blocks.push_back(blocks[0]);
  for (auto& block : blocks) block["content"][0]["text"] = std::string(100, 'w');
  provider.script({"Ok"}, Ending::Done);
  provider.release();
  OpenStream stream(service.port(), "/api/ai-request", ada.token, huge);
  stream.read_to_end();
  EXPECT_EQ(stream.status(), 200u);
  ASSERT_EQ(provider.requests().size(), 1u);
  std::string prompt = provider.requests()[0]["messages"][1]["content"];
  EXPECT_NE(prompt.find("[The rest of the document is left out.]"), std::string::npos);
  // The cut prompt stays under 64 KiB.
  EXPECT_LT(prompt.size(), 64u * 1024);
}

// No AI options here: every AI endpoint answers 200 at once with a fixed line instead of an error
// status.
TEST(AiNotConfigured, AnswersAtOnceInTheUsersLanguage) {
  RunningService service;
  Asker ada = sign_up(service, "Ada");
  Asker jan = sign_up(service, "Jan");
  // Jan's language is set straight in the database, so the German line below comes from that
  // stored setting.
  service.sql("UPDATE users SET language = 'de' WHERE id = '" + jan.id + "'");
  std::string c = start_conversation(ada);
  for (const char* path : {"/api/brain", "/api/ai-request", "/api/ai-request-2"}) {
    OpenStream stream(service.port(), path, ada.token, question(c, "Hello?"));
    stream.read_to_end();
    EXPECT_EQ(stream.status(), 200u);
    EXPECT_EQ(read_like_client(stream.body()).answer,
              "The AI assistant is not configured on this server.")
        << path;
  }
  // This body has no conversation and no document context, so the refusal does not depend on a
  // well-formed request.
  OpenStream german(service.port(), "/api/ai-request", jan.token,
                    {{"message", "Hallo?"}, {"action", "shorter"}});
  german.read_to_end();
  ReadAnswer read = read_like_client(german.body());
  EXPECT_EQ(read.answer, "Der KI-Assistent ist auf diesem Server nicht eingerichtet.");
  // The writing tool must not offer to put that line into the document: it is marked as no
  // answer. A conversation shows it as the assistant's reply.
  EXPECT_EQ(read.failure, read.answer);
  OpenStream chat(service.port(), "/api/brain", ada.token, question(c, "Hello?"));
  chat.read_to_end();
  // Through /api/brain the same situation reports no failure, so the line appears as the
  // assistant's reply.
  EXPECT_EQ(read_like_client(chat.body()).failure, "");
}

}  // namespace
}  // namespace brisklane::testing
