/*
 * Shared fixture for MFA screen tests. The constructor points the backend client at the dev server
 * in server_ and clears sync state, and the destructor resets both. Helpers run AuthService calls
 * to completion with pumpWait and compute current TOTP codes. Others read, clear and arm the dev
 * server's request log and hooks, and find widgets on the top modal route of world_.
 */
#include "tests/app/screens/auth/mfa_screen_fixture.h"

#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/backend_setup.h"
#include "app/services/cloud/sync_service.h"
#include "platform/backend/backend_client.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tools/devbackend/dev_crypto.h"
#include "tools/devbackend/dev_time.h"
#include "tools/devbackend/totp.h"

namespace vandrelle::testkit {

MfaScreenTest::MfaScreenTest() {
  SyncService::resetForTesting();
  initializeBackendClient(server_->url(), TestDevBackend::kAnonKey);
}

MfaScreenTest::~MfaScreenTest() {
  BackendClient::resetForTesting();
  SyncService::resetForTesting();
}

void MfaScreenTest::registerUser(const std::string& email) {
  const auto signedUp = pumpWait(AuthService::signUp(email, kPassword));
  // Sign-up must yield a session so that later calls act as this user.
  ASSERT_TRUE(signedUp.session.has_value());
}

TotpEnrollment MfaScreenTest::enrolVerified(const std::string& name) {
  const auto enrollment = pumpWait(AuthService::enrollTotp(name));
  // Verifying with the code for now turns the new factor into a verified one.
  pumpWait(AuthService::verifyTotp(codeNow(enrollment.secret), enrollment.id));
  return enrollment;
}

void MfaScreenTest::signInAgain(const std::string& email) {
  pumpWait(AuthService::signOut());
  pumpWait(AuthService::signIn(email, kPassword));
}

std::string MfaScreenTest::codeNow(const std::string& base32Secret) {
  // The secret is base32-decoded and the code taken at the dev backend's current Unix time.
  return devbackend::totpCode(devbackend::base32Decode(base32Secret), devbackend::nowUnix());
}

std::vector<std::string> MfaScreenTest::requests() const {
  std::vector<std::string> seen;
  for (const auto& entry : server_->call("GET", "/_dev/requests"))
    seen.push_back(entry["method"].get<std::string>() + " " + entry["path"].get<std::string>());
  return seen;
}

int MfaScreenTest::requestsTo(const std::string& method, const std::string& pathPrefix) const {
  int count = 0;
  // rfind at position 0 is a prefix test, and each match adds 1. For example, "GET
  // /auth/v1/factors" counts for ("GET", "/auth").
  for (const auto& request : requests()) count += request.rfind(method + " " + pathPrefix, 0) == 0;
  return count;
}

void MfaScreenTest::clearRequests() const { server_->call("DELETE", "/_dev/requests"); }

void MfaScreenTest::arm(const std::string& hook, const nlohmann::json& body) const {
  // POSTs the body to /_dev/<hook> on the dev server.
  server_->call("POST", "/_dev/" + hook, body);
}

void MfaScreenTest::showContent() { world_.show(*Gtk::manage(new Gtk::Label("below"))); }

Gtk::Widget& MfaScreenTest::top() {
  Gtk::Widget* content = world_.modalHost().topContent();
  // Throws when no route is open, so callers fail with a clear error instead of dereferencing
  // null.
  if (!content) throw std::runtime_error("no route is open");
  return *content;
}

void MfaScreenTest::typeCode(const std::string& code) {
  auto& entry = dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(top(), "mfa_code"));
  entry.set_text(code);
  // Sets the text and activates the entry as Enter would, with no real input.
  entry.activate();
}

bool MfaScreenTest::waitForLabel(const std::string& name, const std::string& text) {
  return pumpUntil([&] {
    // The top content is looked up again on each poll because the route can change while waiting.
    Gtk::Widget* content = world_.modalHost().topContent();
    Gtk::Widget* label = content ? WidgetFinder::findByName(*content, name) : nullptr;
    return label && WidgetFinder::isShowing(*label) && WidgetFinder::labelText(*label) == text;
  });
}

std::string MfaScreenTest::textOf(const std::string& name) { return WidgetFinder::labelText(top(), name); }

}  // namespace vandrelle::testkit
