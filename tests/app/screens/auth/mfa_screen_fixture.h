#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/auth_records.h"
#include "tests/support/screen_world.h"
#include "tests/support/test_dev_backend.h"

namespace vandrelle::testkit {

// A screen world whose backend client talks to its own local backend server,
// for the second-factor pages: users registered with a password, factors
// enrolled and confirmed with the server's own TOTP codes, the server's
// request log, and the pages opened as full pages above a plain content.
class MfaScreenTest : public ScreenWorldTest {
 protected:
  static constexpr char kPassword[] = "correct horse";

  MfaScreenTest();
  ~MfaScreenTest() override;

  // A user with a password session (aal1) and no factor.
  void registerUser(const std::string& email = "ada@example.com");
  // Enrols a factor and confirms it with the current code; the session is
  // then at aal2.
  TotpEnrollment enrolVerified(const std::string& name);
  // Signs out and in again with the password: an aal1 session whose user
  // has every stored factor.
  void signInAgain(const std::string& email = "ada@example.com");
  // The current code of a base32 secret, by the server's TOTP function.
  static std::string codeNow(const std::string& base32Secret);

  // "<method> <path>" of every request the server saw, in order.
  std::vector<std::string> requests() const;
  int requestsTo(const std::string& method, const std::string& pathPrefix) const;
  void clearRequests() const;
  // Arms a /_dev/ hook ("hold", "cut", "fail") with its body.
  void arm(const std::string& hook, const nlohmann::json& body) const;

  // Shows a plain page below the routes the pages open.
  void showContent();
  // The top route's content; throws when no route is open.
  Gtk::Widget& top();
  // Types `code` into the top route's code field and presses Enter there.
  void typeCode(const std::string& code);
  // Waits until the named label of the top route shows `text`.
  bool waitForLabel(const std::string& name, const std::string& text);
  std::string textOf(const std::string& name);

  std::unique_ptr<TestDevBackend> server_ = std::make_unique<TestDevBackend>();
};

}  // namespace vandrelle::testkit
