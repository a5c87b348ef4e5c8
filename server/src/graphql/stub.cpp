#include "graphql/engine.hpp"
#include "graphql/transport_ws.hpp"
