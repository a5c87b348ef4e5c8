#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::reports {

// getReport (task statistics of chosen spaces) and getReports (the AI's daily reports).
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::reports
