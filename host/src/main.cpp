/*
 * Process entry point; it hands the command line to the host's main.
 */
#include "app.hpp"

int main(int argc, char** argv) {
  return app::main(argc, argv);
}
