/*
 * Table-driven unit tests of the MFA helpers, which need no UI and no backend. They cover the
 * six-character code rule and trimming, which factor is chosen for verification, how a failure is
 * turned into user text, and the title, status and date texts shown for a factor.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/screens/auth/auth_failure_text.h"
#include "app/screens/auth/mfa_code_rule.h"
#include "app/screens/settings/factor_texts.h"
#include "app/screens/auth/verification_factor.h"
#include "platform/backend/auth_error.h"
#include "platform/http/http_client.h"
#include "tests/support/scoped_time_zone.h"

namespace vandrelle {
namespace {

// sent is the trimmed value expected when the code is accepted. It is empty, and unchecked, for
// refused rows.
struct CodeCase {
  const char* typed;
  bool accepted;
  const char* sent;
};

// Together the cases show that trimming also removes non-breaking spaces, that length counts
// characters rather than bytes, and that inner spaces and letters pass.
const std::vector<CodeCase> kCodeCases = {
    {"123456", true, "123456"},
    {"  123456\n", true, "123456"},
    {"12345", false, ""},
    {" 12345 ", false, ""},
    {"", false, ""},
    {"      ", false, ""},
    {"abcdef", true, "abcdef"},  // letters go to the backend, which refuses them
    {"\u00e9\u00e9\u00e9", false, ""},  // six bytes, three characters
    {"12 456", true, "12 456"},
    {"\u00a0123456\u00a0", true, "123456"},
};

TEST(MfaCodeRule, FewerThanSixCharactersAfterTrimmingAreRefused) {
  for (const auto& c : kCodeCases) {
    const auto problem = mfa_code_rule::codeProblem(c.typed);
    // A code is accepted exactly when codeProblem returns nothing.
    EXPECT_EQ(c.accepted, !problem.has_value()) << '"' << c.typed << '"';
    if (problem) {
      EXPECT_EQ("Please enter a valid 6-digit code", *problem) << c.typed;
    } else {
      EXPECT_EQ(c.sent, mfa_code_rule::trimmedCode(c.typed)) << c.typed;
    }
  }
}

// Builds a factor with no friendly name and an empty creation time, and the type defaults to
// "totp".
AuthFactor factor(const std::string& id, const std::string& status, const std::string& type = "totp") {
  return {.id = id, .friendlyName = std::nullopt, .factorType = type, .status = status, .createdAt = ""};
}

struct ChoiceCase {
  const char* label;
  std::vector<AuthFactor> factors;
  std::optional<std::string> chosen;
};

TEST(VerificationFactor, PrefersTheFirstVerifiedTotpFactor) {
  // The rule the cases show: take the first verified totp factor, else the first totp of any
  // status, else none. Factors of other types are skipped, even when they are verified.
  const std::vector<ChoiceCase> cases = {
      {"one verified", {factor("a", "verified")}, "a"},
      {"abandoned enrolment first", {factor("a", "unverified"), factor("b", "verified")}, "b"},
      {"two verified", {factor("a", "verified"), factor("b", "verified")}, "a"},
      {"none verified", {factor("a", "unverified"), factor("b", "unverified")}, "a"},
      {"another kind first", {factor("p", "verified", "phone"), factor("a", "unverified")}, "a"},
      {"no totp factor", {factor("p", "verified", "phone")}, std::nullopt},
      {"no factor", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto chosen = verificationFactor(c.factors);
    // Ids are compared as optionals, so "no choice" must match nullopt.
    EXPECT_EQ(c.chosen, chosen ? std::optional(chosen->id) : std::nullopt) << c.label;
  }
}

TEST(AuthFailureText, TheServersMessageForARefusalElseTheFallback) {
  // Only an AuthError gives the server's message. Connection errors, other exceptions and a thrown
  // non-exception (42) all give the fallback.
  const auto refused = std::make_exception_ptr(AuthError("Invalid TOTP code entered", 422, "mfa_verification_failed"));
  const auto noAnswer = std::make_exception_ptr(HttpError("Couldn't connect to server"));
  const auto local = std::make_exception_ptr(std::runtime_error("disk full"));
  EXPECT_EQ("Invalid TOTP code entered", authFailureText(refused, "Failed"));
  EXPECT_EQ("Failed", authFailureText(noAnswer, "Failed"));
  EXPECT_EQ("Failed", authFailureText(local, "Failed"));
  EXPECT_EQ("Failed", authFailureText(std::make_exception_ptr(42), "Failed"));

  // errorDescription gives what() for exceptions and "unknown error" for a thrown int.
  EXPECT_EQ("Invalid TOTP code entered", errorDescription(refused));
  EXPECT_EQ("disk full", errorDescription(local));
  EXPECT_EQ("unknown error", errorDescription(std::make_exception_ptr(42)));
}

TEST(FactorTexts, TitleStatusAndDayAdded) {
  // UTC keeps timestamps near midnight on the day they name.
  testkit::ScopedTimeZone zone("UTC");
  AuthFactor named{.id = "f", .friendlyName = "Laptop", .factorType = "totp", .status = "verified",
                   .createdAt = "2025-03-07T12:00:00Z"};
  EXPECT_EQ("Laptop", factor_texts::title(named, 1));
  EXPECT_EQ("Active", factor_texts::status(named));
  EXPECT_EQ("Added Mar 7, 2025", factor_texts::added(named.createdAt));

  AuthFactor unnamed = factor("g", "unverified");
  // With no friendly name, or an empty one, the title is "Authenticator" plus the number passed
  // in.
  EXPECT_EQ("Authenticator 2", factor_texts::title(unnamed, 2));
  unnamed.friendlyName = "";
  EXPECT_EQ("Authenticator 3", factor_texts::title(unnamed, 3));
  EXPECT_EQ("Unverified", factor_texts::status(unnamed));

  // Fractional seconds and a +00:00 offset give the same day, and text that is not a date is kept
  // after "Added".
  const std::vector<std::pair<const char*, const char*>> days = {
      {"2025-01-05T00:00:00Z", "Added Jan 5, 2025"},
      {"2024-12-31T23:59:59.123456Z", "Added Dec 31, 2024"},
      {"2026-02-28T10:00:00+00:00", "Added Feb 28, 2026"},
      {"yesterday", "Added yesterday"},
  };
  for (const auto& [createdAt, text] : days) EXPECT_EQ(text, factor_texts::added(createdAt)) << createdAt;
}

}  // namespace
}  // namespace vandrelle
