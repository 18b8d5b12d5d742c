#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vandrelle::auth_field_rules {

inline constexpr char kEmailRequired[] = "Email is required";
inline constexpr char kEmailInvalid[] = "Enter a valid email";
inline constexpr char kPasswordRequired[] = "Password is required";
inline constexpr char kPasswordTooShort[] = "At least 8 characters";
inline constexpr char kPasswordNeedsUppercase[] = "Include at least 1 uppercase letter";
inline constexpr char kPasswordNeedsDigit[] = "Include at least 1 number";
inline constexpr char kPasswordsDiffer[] = "Passwords do not match";
inline constexpr std::size_t kMinimumPasswordLength = 8;

enum class Mode { signIn, registration };

// The address as it is sent: the typed text without white space around it.
std::string trimmedEmail(std::string_view typed);

// Each gives the message shown under its field, or none when the text is
// accepted; the first rule that refuses wins.
std::optional<std::string> emailProblem(std::string_view typed);
// Lengths count characters, not bytes; the password is taken as typed.
// Registration also asks for a capital A to Z and a digit.
std::optional<std::string> passwordProblem(std::string_view password, Mode mode);
std::optional<std::string> confirmationProblem(std::string_view password, std::string_view confirmation);

}  // namespace vandrelle::auth_field_rules
