#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brisklane::domain::referrals {

// The product the referral widget knows this platform by.
inline constexpr std::string_view kReferralProduct = "brisklane";

// The referral widget's token for `email`: a JWT signed with HMAC-SHA-512 (HS512) under the
// operator's secret, header {"alg":"HS512","typ":"JWT"}, payload {"ProductId", "UserId"
// (the address), "iat"}, each part Base64url without padding. The secret must not be empty.
std::string referral_token(std::string_view email, std::string_view secret, std::int64_t issued_at);

}  // namespace brisklane::domain::referrals
