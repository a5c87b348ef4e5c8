/*
 * Builds plain-text mail and delivers it. Mailer::send formats each message with format_message
 * and writes it as an .eml file into the outbox. When an SMTP URL is set, it also hands a copy of
 * the text to a detached thread that uploads it with libcurl through read_upload. Delivery
 * failures are only logged, so the outbox file is the lasting record.
 */
#include "mail/mailer.hpp"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <thread>

#include "config/log.hpp"
#include "store/database.hpp"

namespace brisklane::mail {

// Removing CR and LF keeps a value from ending its header line and starting another.
std::string header_safe(std::string text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  return text;
}

std::string format_message(const std::string& from, const Message& m,
                           const std::string& message_id) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char date[64];
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  std::string out;
  out += "From: " + header_safe(from) + "\r\n";
  out += "To: " + header_safe(m.to) + "\r\n";
  out += "Subject: " + header_safe(m.subject) + "\r\n";
  out += std::string("Date: ") + date + "\r\n";
  out += "Message-ID: <" + message_id + "@brisklane>\r\n";
  out += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n";
  out += "Content-Transfer-Encoding: 8bit\r\n\r\n";
  // Body line ends become CRLF whatever they were: a lone CR is dropped and each LF becomes CRLF.
  for (char c : m.text) {
    if (c == '\n')
      out += "\r\n";
    else if (c != '\r')
      out.push_back(c);
  }
  out += "\r\n";
  return out;
}

namespace {

struct Upload {
  std::string data;
  size_t offset = 0;
};

// libcurl calls this until it returns 0. offset advances by what was copied, so the call that
// finds nothing left ends the upload.
size_t read_upload(char* buffer, size_t size, size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  size_t room = size * count;
  size_t left = upload->data.size() - upload->offset;
  size_t n = left < room ? left : room;
  std::copy_n(upload->data.data() + upload->offset, n, buffer);
  upload->offset += n;
  return n;
}

// "Name <x>" gives "x". Text without both brackets is used as it is.
std::string address_only(const std::string& text) {
  auto open = text.find('<');
  auto close = text.find('>', open == std::string::npos ? 0 : open);
  if (open != std::string::npos && close != std::string::npos)
    return text.substr(open + 1, close - open - 1);
  return text;
}

void send_smtp(const config::SmtpSettings& smtp, const std::string& to, std::string data) {
  CURL* curl = curl_easy_init();
  if (!curl) return log::error("mail: cannot start SMTP client");
  Upload upload{std::move(data), 0};
  curl_slist* recipients = curl_slist_append(nullptr, ("<" + address_only(to) + ">").c_str());
  curl_easy_setopt(curl, CURLOPT_URL, smtp.url.c_str());
  if (!smtp.user.empty()) curl_easy_setopt(curl, CURLOPT_USERNAME, smtp.user.c_str());
  if (!smtp.password.empty()) curl_easy_setopt(curl, CURLOPT_PASSWORD, smtp.password.c_str());
  // CURLUSESSL_TRY upgrades to TLS when the server offers it and otherwise sends in plain text. A
  // failed delivery is only logged.
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + address_only(smtp.from) + ">").c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_upload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  CURLcode rc = curl_easy_perform(curl);
  if (rc != CURLE_OK)
    log::error(std::string("mail: SMTP delivery failed: ") + curl_easy_strerror(rc));
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
}

}  // namespace

Mailer::Mailer(std::filesystem::path outbox_dir, config::SmtpSettings smtp)
    : outbox_(std::move(outbox_dir)), smtp_(std::move(smtp)) {
  // The outbox and its parents are created up front so that send can write into it.
  std::filesystem::create_directories(outbox_);
}

std::filesystem::path Mailer::send(const Message& message) {
  std::string id = store::new_id();
  std::string data = format_message(smtp_.from, message, id);
  // Names sort in sending order: milliseconds, then a sequence for the same millisecond.
  static std::atomic<unsigned> sequence{0};
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
  char prefix[48];
  std::snprintf(prefix, sizeof prefix, "%013lld-%06u-", static_cast<long long>(ms),
                sequence++ % 1000000);
  // 12345 ms with sequence 42 gives a name starting "0000000012345-000042-".
  auto file = outbox_ / (prefix + id + ".eml");
  {
    std::ofstream out(file, std::ios::binary);
    out << data;
    // A failed write is logged, but the path is still returned.
    if (!out) log::error("mail: cannot write to the outbox " + outbox_.string());
  }
  log::info("mail: \"" + message.subject + "\" queued in " + file.filename().string());
  // The link carries a one-use token: only shown when developing.
  if (!message.link.empty()) log::debug("mail: link for " + message.to + ": " + message.link);
  if (!smtp_.url.empty()) {
    // The lambda copies the settings, recipient and text because the thread outlives this call and
    // is never joined.
    std::thread([smtp = smtp_, to = message.to, data] { send_smtp(smtp, to, data); }).detach();
  }
  return file;
}

}  // namespace brisklane::mail
