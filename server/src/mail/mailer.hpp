#pragma once

#include <filesystem>
#include <string>

#include "config/options.hpp"

namespace brisklane::mail {

struct Message {
  std::string to;
  std::string subject;
  std::string text;
  std::string link;  // the action link inside, logged in development only
};

// Writes every message to <data>/outbox/<time>-<id>.eml and, when SMTP is configured, sends it.
class Mailer {
 public:
  Mailer(std::filesystem::path outbox_dir, config::SmtpSettings smtp);
  // Returns the outbox file written.
  std::filesystem::path send(const Message& message);
  const std::filesystem::path& outbox() const { return outbox_; }

 private:
  std::filesystem::path outbox_;
  config::SmtpSettings smtp_;
};

// RFC 5322 text of a message (headers, blank line, body with CRLF line ends).
std::string format_message(const std::string& from, const Message& message,
                           const std::string& message_id);

// Strips CR and LF so that outside text cannot add headers.
std::string header_safe(std::string text);

}  // namespace brisklane::mail
