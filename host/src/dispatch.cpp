/*
 * Routes a page's command calls: the posted JSON is parsed into a call, checked in three steps
 * (registered, granted to the caller's window and origin, arguments in scope), and only then
 * passed to its handler with a Reply. Commands are kept by name in an ordered map, so registering
 * a name again replaces its handler and scope, and commands() lists names sorted.
 */
#include "dispatch.hpp"

#include <exception>

#include "json_text.hpp"

namespace app {

void Dispatcher::add(const std::string& command, Handler handler, ScopeCheck scope) {
  commands_[command] = {std::move(handler), std::move(scope)};
}

std::vector<std::string> Dispatcher::commands() const {
  std::vector<std::string> names;
  names.reserve(commands_.size());
  for (const auto& entry : commands_) names.push_back(entry.first);
  return names;
}

Decision Dispatcher::authorise(const std::string& command, const CallContext& caller,
                               const nlohmann::json& args) const {
  auto it = commands_.find(command);
  // An unregistered name is refused before the capability table is consulted, so it gets the same
  // refusal for every caller.
  if (it == commands_.end())
    return {false, command + " not allowed: the command is not granted to any window"};
  auto decision = app::authorise(table_, command, caller);
  if (!decision.allowed) return decision;
  if (it->second.scope) {
    if (auto outside = it->second.scope(args); !outside.empty())
      return {false, command + " not allowed: " + outside};
  }
  return decision;
}

void Dispatcher::dispatch(const std::string& command, const nlohmann::json& args,
                          const CallContext& caller, Reply reply) const {
  auto decision = authorise(command, caller, args);
  if (!decision.allowed) {
    reply(false, decision.error);
    return;
  }
  try {
    // A null args becomes {} so handlers always receive an object; only exceptions thrown while
    // the handler runs become the error reply, not those from work that replies later.
    commands_.at(command).handler(args.is_null() ? nlohmann::json::object() : args, caller, reply);
  } catch (const std::exception& e) {
    reply(false, std::string(e.what()));
  }
}

std::optional<PageCall> parse_page_call(std::string_view text) {
  auto message = parse_json(text);
  if (!message || !message->is_object()) return std::nullopt;
  auto id = message->find("id");
  // Without an integer id the message is dropped; a missing or non-string cmd leaves the command
  // empty, which the dispatcher refuses unless that name is registered.
  if (id == message->end() || !id->is_number_integer()) return std::nullopt;
  PageCall call;
  call.id = id->get<long long>();
  if (auto cmd = message->find("cmd"); cmd != message->end() && cmd->is_string())
    call.command = cmd->get<std::string>();
  auto args = message->find("args");
  call.args = args == message->end() ? nlohmann::json::object() : std::move(*args);
  return call;
}

std::string text_arg(const nlohmann::json& args, const char* key) {
  if (!args.is_object()) return {};
  auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Handler sync_handler(std::function<nlohmann::json(const nlohmann::json&, const CallContext&)> fn) {
  return [fn = std::move(fn)](const nlohmann::json& args, const CallContext& caller, Reply reply) {
    nlohmann::json result;
    try {
      result = fn(args, caller);
    } catch (const std::exception& e) {
      reply(false, std::string(e.what()));
      return;
    }
    // reply is called outside the try, so an exception thrown by reply itself is not answered a
    // second time as an error.
    reply(true, result);
  };
}

}  // namespace app
