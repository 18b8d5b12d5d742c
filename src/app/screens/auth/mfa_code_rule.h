#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vandrelle::mfa_code_rule {

inline constexpr char kInvalidCode[] = "Please enter a valid 6-digit code";
inline constexpr std::size_t kCodeLength = 6;

// The code as it is sent: the typed text without white space around it.
std::string trimmedCode(std::string_view typed);

// kInvalidCode when the trimmed code has fewer than six characters (counted
// as characters, not bytes); none otherwise. Letters pass: the backend
// refuses them with its own message.
std::optional<std::string> codeProblem(std::string_view typed);

}  // namespace vandrelle::mfa_code_rule
