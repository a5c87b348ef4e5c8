// The desktop host with the built client as its asset table, plus a page script of the test's
// (the file BRISKLANE_TEST_DRIVER names) that drives the client as a user would.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app.hpp"
#include "platform/platform.hpp"

int main(int argc, char** argv) {
  if (const char* driver = std::getenv("BRISKLANE_TEST_DRIVER")) {
    std::ifstream in(driver, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read the driver script %s\n", driver);
      return 2;
    }
    std::stringstream source;
    source << in.rdbuf();
    app::platform::add_page_script(source.str());
  }
  return app::main(argc, argv);
}
