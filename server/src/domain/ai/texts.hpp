// Include as "domain/ai/texts.hpp"; part of the CMake target brisklane_domain_ai.
// What the assistant's streams say themselves, in the user's language.
#pragma once

#include <string>
#include <string_view>

namespace brisklane::domain::ai {

enum class Text { NotConfigured, Thinking, Failed, Busy };

// The text in `language` (a code such as "de" or "pt-BR"); English for a language it lacks.
std::string text_in(std::string_view language, Text which);

}  // namespace brisklane::domain::ai
