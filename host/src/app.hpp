#pragma once

namespace app {

// Host start-up: registers the services, builds the context on the start-up thread, then runs
// the event loop until the last window closes. Returns the process status.
int main(int argc, char** argv);

}  // namespace app
