#pragma once

#include <memory>
#include <string>

#include "app/graphql_app.hpp"
#include "app/worker_pool.hpp"
#include "config/options.hpp"
#include "domain/speech/dictation.hpp"
#include "http/server.hpp"

namespace brisklane::app {

// Dictation's sessions over the recogniser the settings name (unavailable without its model),
// publishing through `app`. Decodes inline until start_dictation_workers() is called.
std::unique_ptr<domain::speech::Dictation> open_dictation(const config::SpeechSettings& settings,
                                                          GraphqlApp& app);

// Moves decoding onto worker threads whose pieces are published on the server's thread, and
// drops idle sessions every few seconds. Destroy the pool before the server (its jobs post to
// it) and the dictation after the pool.
std::unique_ptr<WorkerPool> start_dictation_workers(const config::SpeechSettings& settings,
                                                    domain::speech::Dictation& dictation,
                                                    GraphqlApp& app, http::Server& server);

// True when a GraphQL request body may end a dictation session.
bool ends_speech_session(const std::string& body);

// Readies the end of the session that a request body ends (its last audio decoded off the
// request thread), then calls `then` on the server's thread; at once when there is nothing to
// ready.
void prepare_speech_end(GraphqlApp& app, domain::speech::Dictation& dictation,
                        const http::Request& request, std::function<void()> then);

}  // namespace brisklane::app
