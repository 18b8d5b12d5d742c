/*
 * Tests the sign-in page's logic with no window: the e-mail pattern, the per-field rules, and the
 * texts made from failures. Each pattern case is checked against its fixed answer and against a
 * std::regex of the same pattern. Long inputs check that the matcher returns on a
 * hundred-thousand-character paste. The field rules read the shared case table, and the failure
 * texts are fed std::exception_ptr values of several kinds.
 */
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/screens/auth/auth_failure_text.h"
#include "app/screens/auth/auth_field_rules.h"
#include "app/screens/auth/email_pattern.h"
#include "platform/backend/auth_error.h"
#include "tests/app/screens/auth/auth_field_cases.h"

namespace vandrelle {
namespace {

using auth_field_rules::Mode;

struct PatternCase {
  const char* text;
  bool matches;
};

const std::vector<PatternCase> kPatternCases = {
    {"a@example.com", true},
    {"first.last+tag@mail.example.co", true},
    {"A_B%C-D@X-Y.ORG", true},
    {"a@b.cd", true},
    {"a@b..cd", true},      // dots may repeat before the ending
    {"a@.b.cd", true},      // and begin the domain
    {"a@b-.cd", true},
    {"1@2.io", true},
    {"a@b", false},
    {"a@b.c", false},       // the ending needs two letters
    {"a@b.c1", false},
    {"a@b.cd.", false},
    {"a@.cd", false},       // nothing before the ending's dot
    {"@b.cd", false},
    {"a@@b.cd", false},
    {"a@b@c.de", false},
    {"a b@c.de", false},
    {" a@b.cd", false},     // the rule sees the trimmed text; blanks do not match
    {"a@b_c.de", false},
    {"a@b.c-d", false},
    {"\xc3\xa9@b.cd", false},
    {"a@b.c\xc3\xa9", false},
    {"", false},
    {"@", false},
    {"a@", false},
    {".", false},
    {"a@b.cd\n", false},
};

TEST(EmailPattern, AgreesWithTheRegularExpressionOnEveryCase) {
  // The regex serves only as a reference: matchesEmailPattern must give the same answer on every
  // case.
  const std::regex pattern(R"(^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}$)");
  for (const auto& c : kPatternCases) {
    EXPECT_EQ(c.matches, matchesEmailPattern(c.text)) << '"' << c.text << '"';
    EXPECT_EQ(std::regex_search(c.text, pattern), matchesEmailPattern(c.text)) << '"' << c.text << '"';
  }
}

TEST(EmailPattern, AHundredThousandCharacterPasteIsCheckedWithoutCrashing) {
  const std::string letters(100'000, 'a');
  EXPECT_FALSE(matchesEmailPattern(letters));
  EXPECT_TRUE(matchesEmailPattern(letters + "@" + letters + ".com"));
  EXPECT_FALSE(matchesEmailPattern(letters + "@" + std::string(100'000, '.')));
  EXPECT_EQ("Enter a valid email", auth_field_rules::emailProblem(std::string(100'000, '.')));
}

TEST(AuthFieldRules, EachFieldGivesItsFirstRefusal) {
  for (const auto& c : testkit::kAuthFieldCases) {
    const Mode mode = c.registering ? Mode::registration : Mode::signIn;
    const std::string label = std::string(c.email) + " | " + c.password + " | " + c.confirmation;
    EXPECT_EQ(c.emailMessage, auth_field_rules::emailProblem(c.email).value_or("")) << label;
    EXPECT_EQ(c.passwordMessage, auth_field_rules::passwordProblem(c.password, mode).value_or("")) << label;
    // The confirmation is judged only when registering. Every sign-in case has an empty
    // confirmation and an empty message.
    if (c.registering) {
      EXPECT_EQ(c.confirmationMessage,
                auth_field_rules::confirmationProblem(c.password, c.confirmation).value_or(""))
          << label;
    }
  }
  // Trimming also drops a trailing no-break space (U+00A0), not only ASCII blanks.
  EXPECT_EQ("a@example.com", auth_field_rules::trimmedEmail(" a@example.com\u00a0"));
}

TEST(LinkFailureText, ShowsTheMessageUpToItsFirstComma) {
  struct Case {
    std::exception_ptr error;
    const char* shown;
  };
  // From these cases: the text is cut at the first comma, a leading "Exception: " is dropped, and
  // a thrown int gives "unknown error".
  const std::vector<Case> cases = {
      {std::make_exception_ptr(std::runtime_error("User is not anonymous.")), "User is not anonymous."},
      {std::make_exception_ptr(AuthError("User already registered", 422, "user_already_exists")),
       "User already registered"},
      {std::make_exception_ptr(AuthError("Password is too weak, use more characters", 422, "weak_password")),
       "Password is too weak"},
      {std::make_exception_ptr(std::runtime_error("Exception: no route to host, try later")), "no route to host"},
      {std::make_exception_ptr(42), "unknown error"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shown, linkFailureText(c.error));
}

// However a server words its rate limit, every cloud page says the same.
TEST(AuthFailureText, TooManyAttemptsIsOneSentenceWhateverTheServerSays) {
  constexpr char kSentence[] = "Too many attempts. Please wait a few minutes and try again.";
  const std::vector<std::exception_ptr> limited = {
      std::make_exception_ptr(AuthError("Too many attempts. Please wait a few minutes and try again.", 429,
                                        "over_request_rate_limit")),
      std::make_exception_ptr(AuthError("Request rate limit reached, slow down", 429, "over_request_rate_limit")),
      std::make_exception_ptr(AuthError("The backend answered with status 429", 429, "")),
  };
  // All three share status 429, whatever their message and even with an empty code. All three text
  // functions must give the one sentence.
  for (const auto& error : limited) {
    EXPECT_EQ(kSentence, authFailureText(error, "fallback"));
    EXPECT_EQ(kSentence, errorDescription(error));
    EXPECT_EQ(kSentence, linkFailureText(error));
  }
  // A 422 keeps the server's message, and the fallback is unused.
  const auto wrongCode = std::make_exception_ptr(AuthError("Invalid TOTP code entered", 422, "mfa_verification_failed"));
  EXPECT_EQ("Invalid TOTP code entered", authFailureText(wrongCode, "fallback"));
}

}  // namespace
}  // namespace vandrelle
