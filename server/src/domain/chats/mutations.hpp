// Include as "domain/chats/mutations.hpp"; part of brisklane_domain_chats.
// Writing into chats: messages, reactions and the caller's last-viewed time. Each resolver
// checks that the caller may read the chat; only a message's author edits or deletes it, only
// a reaction's author takes it back.
#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::chats {

json set_message(const gql::ResolveInfo& info);
json edi_message(const gql::ResolveInfo& info);
json del_message(const gql::ResolveInfo& info);
json set_reaction(const gql::ResolveInfo& info);
json del_reaction(const gql::ResolveInfo& info);
json last_viewed(const gql::ResolveInfo& info);

}  // namespace brisklane::domain::chats
