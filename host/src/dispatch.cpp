#include "dispatch.hpp"

#include <exception>

#include "json_text.hpp"

namespace app {

void Dispatcher::add(const std::string& command, Handler handler) {
  handlers_[command] = std::move(handler);
}

void Dispatcher::dispatch(const std::string& command, const nlohmann::json& args,
                          const CallContext& caller, Reply reply) const {
  auto decision = authorise(table_, command, caller, args);
  if (!decision.allowed) {
    reply(false, decision.error);
    return;
  }
  auto it = handlers_.find(command);
  if (it == handlers_.end()) {
    reply(false, command + " is not supported on this platform");
    return;
  }
  try {
    it->second(args.is_null() ? nlohmann::json::object() : args, caller, reply);
  } catch (const std::exception& e) {
    reply(false, std::string(e.what()));
  }
}

std::optional<PageCall> parse_page_call(std::string_view text) {
  auto message = parse_json(text);
  if (!message || !message->is_object()) return std::nullopt;
  auto id = message->find("id");
  if (id == message->end() || !id->is_number_integer()) return std::nullopt;
  PageCall call;
  call.id = id->get<long long>();
  if (auto cmd = message->find("cmd"); cmd != message->end() && cmd->is_string())
    call.command = cmd->get<std::string>();
  auto args = message->find("args");
  call.args = args == message->end() ? nlohmann::json::object() : std::move(*args);
  return call;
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
    reply(true, result);
  };
}

}  // namespace app
