// Rules on directives: only @skip and @include, once each, where they are allowed.
#include <string>

#include "graphql/validation/validator.hpp"

namespace gql::detail::validation {

// Only @skip and @include are known. An unknown directive is reported once and its location,
// repeats and arguments are not checked.
void Validator::check_directives(const std::vector<Directive>& dirs, const char* location) {
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    const Directive& d = dirs[i];
    if (d.name != "skip" && d.name != "include") {
      error(ValidationRule::DirectiveKnown, "Unknown directive " + q("@" + d.name) + ".", d.loc);
      continue;
    }
    std::string loc(location);
    // Both known directives are allowed only on fields, spreads and inline fragments.
    if (loc != "FIELD" && loc != "FRAGMENT_SPREAD" && loc != "INLINE_FRAGMENT") {
      error(ValidationRule::DirectiveInValidLocation,
            "Directive " + q("@" + d.name) + " may not be used on " + loc + ".", d.loc);
      // A misplaced directive skips the repeat check, so it is never also reported as repeated.
      continue;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (dirs[j].name == d.name) {
        error(ValidationRule::UniqueDirectivePerLocation,
              "The directive " + q("@" + d.name) + " can only be used once at this location.",
              d.loc);
      }
    }
    // The arguments are checked against directive_args_, which the constructor fills with one
    // required `if: Boolean!`.
    check_arguments(d.args, directive_args_, "directive " + q("@" + d.name), d.loc,
                    "Directive " + q("@" + d.name));
  }
}

}  // namespace gql::detail::validation
