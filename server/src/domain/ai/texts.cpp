/*
 * Looks up the assistant's fixed stream texts by language code. Each Row pairs a base language
 * with four texts, and the numeric value of Text indexes that array, so their order must match the
 * enum. text_in strips any region suffix, scans the rows for an exact match and falls back to the
 * first row, English.
 */
#include "domain/ai/texts.hpp"

#include <array>

namespace brisklane::domain::ai {

namespace {

struct Row {
  const char* language;
  std::array<const char*, 4> texts;  // in the order of Text
};

// A new language needs all four texts in enum order. The first row serves as the fallback for
// every unmatched code.
constexpr Row kTexts[] = {
    {"en",
     {"The AI assistant is not configured on this server.", "Thinking…",
      "The AI assistant stopped answering. Please try again.",
      "The AI assistant is busy. Please try again in a moment."}},
    {"es",
     {"El asistente de IA no está configurado en este servidor.", "Pensando…",
      "El asistente de IA dejó de responder. Inténtalo de nuevo.",
      "El asistente de IA está ocupado. Inténtalo de nuevo en un momento."}},
    {"fr",
     {"L’assistant IA n’est pas configuré sur ce serveur.", "Réflexion…",
      "L’assistant IA a cessé de répondre. Veuillez réessayer.",
      "L’assistant IA est occupé. Réessayez dans un instant."}},
    {"it",
     {"L’assistente IA non è configurato su questo server.", "Sto pensando…",
      "L’assistente IA ha smesso di rispondere. Riprova.",
      "L’assistente IA è occupato. Riprova tra un momento."}},
    {"pt",
     {"O assistente de IA não está configurado neste servidor.", "Pensando…",
      "O assistente de IA parou de responder. Tente novamente.",
      "O assistente de IA está ocupado. Tente novamente em instantes."}},
    {"de",
     {"Der KI-Assistent ist auf diesem Server nicht eingerichtet.", "Denkt nach…",
      "Der KI-Assistent antwortet nicht mehr. Bitte versuche es erneut.",
      "Der KI-Assistent ist gerade ausgelastet. Bitte versuche es gleich noch einmal."}},
    {"vi",
     {"Trợ lý AI chưa được cấu hình trên máy chủ này.", "Đang suy nghĩ…",
      "Trợ lý AI đã ngừng trả lời. Vui lòng thử lại.",
      "Trợ lý AI đang bận. Vui lòng thử lại sau giây lát."}},
    {"ja",
     {"このサーバーでは AI アシスタントが設定されていません。", "考え中…",
      "AI アシスタントの応答が途切れました。もう一度お試しください。",
      "AI アシスタントは混み合っています。しばらくしてからもう一度お試しください。"}},
    {"ko",
     {"이 서버에는 AI 어시스턴트가 설정되어 있지 않습니다.", "생각 중…",
      "AI 어시스턴트의 응답이 중단되었습니다. 다시 시도해 주세요.",
      "AI 어시스턴트가 바쁩니다. 잠시 후 다시 시도해 주세요."}},
    {"cs",
     {"AI asistent není na tomto serveru nastaven.", "Přemýšlím…",
      "AI asistent přestal odpovídat. Zkuste to prosím znovu.",
      "AI asistent je zaneprázdněný. Zkuste to prosím za chvíli."}},
};

}  // namespace

std::string text_in(std::string_view language, Text which) {
  // Everything from the first "-" or "_" is dropped, so "pt-BR" and "pt_BR" both match "pt". With
  // no separator, find_first_of gives npos and substr keeps the whole code. The comparison is
  // case-sensitive, so "DE" falls back to English.
  std::string_view base = language.substr(0, language.find_first_of("-_"));
  for (const auto& row : kTexts)
    if (base == row.language) return row.texts[static_cast<std::size_t>(which)];
  // Unknown and empty codes get the first row's text.
  return kTexts[0].texts[static_cast<std::size_t>(which)];
}

}  // namespace brisklane::domain::ai
