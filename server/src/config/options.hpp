#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brisklane::config {

struct SmtpSettings {
  std::string url;  // e.g. smtps://mail.example.com:465; empty disables SMTP
  std::string user;
  std::string password;
  std::string from = "Brisklane <no-reply@localhost>";
};

// A sign-in provider's registered client; empty id or secret leaves that provider off.
struct OAuthClient {
  std::string client_id;
  std::string client_secret;
  bool configured() const { return !client_id.empty() && !client_secret.empty(); }
};

struct Options {
  std::string listen = "127.0.0.1:3000";
  std::string data_dir = "./data";
  std::string client_dir = "./dist";
  std::string public_origin;  // empty: derived from the request's Host
  std::string log_level = "info";
  bool demo = false;
  std::string demo_password = "brisklane-demo";
  int access_token_minutes = 15;
  int refresh_token_days = 30;
  SmtpSettings smtp;
  OAuthClient google;
  OAuthClient apple;
};

struct ParseResult {
  std::optional<Options> options;  // empty when the program should exit
  int exit_code = 0;
  std::string message;  // help text or the error
};

// Environment first, then the command line on top of it.
ParseResult parse_options(const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& environment);

std::vector<std::pair<std::string, std::string>> process_environment();

std::string help_text();

}  // namespace brisklane::config
