#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::tasks {

// linkGithubPR: refused as not configured, since this service has no code host connection to
// read a pull request through; the task is checked first so strangers learn nothing.
gql::json link_github_pr(const gql::ResolveInfo& info);
// Task.githubLinks: the pull requests and commits linked to the task, oldest first.
gql::json task_github_links(const gql::ResolveInfo& info);

}  // namespace brisklane::domain::tasks
