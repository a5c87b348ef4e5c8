/*
 * Parses the arguments and environment into options, sets the log level, then runs the service and
 * returns its exit code. An exception that escapes startup is logged and the process exits with 1.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/service.hpp"
#include "config/log.hpp"
#include "config/options.hpp"

int main(int argc, char** argv) {
  using namespace brisklane;
  std::vector<std::string> args(argv + 1, argv + argc);
  config::ParseResult parsed = config::parse_options(args, config::process_environment());
  if (!parsed.options) {
    // Without options the parse ended early. A zero exit code sends its message to stdout, and any
    // other code sends it to stderr.
    std::fputs(parsed.message.c_str(), parsed.exit_code == 0 ? stdout : stderr);
    std::fputs("\n", parsed.exit_code == 0 ? stdout : stderr);
    return parsed.exit_code;
  }
  log::set_level(parsed.options->log_level);
  try {
    return app::run_service(*parsed.options);
  } catch (const std::exception& e) {
    log::error(std::string("cannot start: ") + e.what());
    return 1;
  }
}
