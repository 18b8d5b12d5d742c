#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// RFC 6238 time-based one-time passwords with HMAC-SHA1 and 30-second steps,
// as authenticator apps compute them.
// Threads: any.
namespace vandrelle::devbackend {

inline constexpr std::int64_t kTotpStepSeconds = 30;

// The `digits`-digit code of `secret` (raw key bytes) at `unixSeconds`.
std::string totpCode(std::string_view secret, std::int64_t unixSeconds, int digits = 6);

// Whether `code` is the 6-digit code of `secret` at `unixSeconds` or one step
// before or after it (clocks of phones drift).
bool totpCodeAccepted(std::string_view secret, std::string_view code, std::int64_t unixSeconds);

}  // namespace vandrelle::devbackend
