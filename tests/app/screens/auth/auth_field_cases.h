#pragma once

#include <vector>

namespace vandrelle::testkit {

// What the sign-in page's form says about typed fields: the message under
// each field, "" when it is accepted. The rules' own test and the page's
// test read the same cases.
struct AuthFieldCase {
  bool registering;
  const char* email;
  const char* password;
  const char* confirmation;
  const char* emailMessage;
  const char* passwordMessage;
  const char* confirmationMessage;

  bool accepted() const { return !*emailMessage && !*passwordMessage && !*confirmationMessage; }
};

inline const std::vector<AuthFieldCase> kAuthFieldCases = {
    {false, "", "abcdefgh", "", "Email is required", "", ""},
    {false, " \t ", "abcdefgh", "", "Email is required", "", ""},
    {false, "a@b", "abcdefgh", "", "Enter a valid email", "", ""},
    {false, " a@example.com ", "abcdefgh", "", "", "", ""},
    {false, "a@example.com", "", "", "", "Password is required", ""},
    {false, "a@example.com", "abcdefg", "", "", "At least 8 characters", ""},
    {false, "a@example.com", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "", "", "At least 8 characters", ""},
    {false, "a@example.com", "        ", "", "", "", ""},  // the password as typed
    {true, "a@example.com", "abcdefgh", "abcdefgh", "", "Include at least 1 uppercase letter", ""},
    {true, "a@example.com", "Abcdefgh", "Abcdefgh", "", "Include at least 1 number", ""},
    {true, "a@example.com", "abcdefg1", "abcdefg1", "", "Include at least 1 uppercase letter", ""},
    {true, "a@example.com", "Abcdefg1", "Abcdefg1", "", "", ""},
    {true, "a@example.com", "Abcdefg1", "Abcdefg2", "", "", "Passwords do not match"},
    {true, "a@example.com", "Abcdefg1", "", "", "", "Passwords do not match"},
    {true, "", "abc", "x", "Email is required", "At least 8 characters", "Passwords do not match"},
};

}  // namespace vandrelle::testkit
