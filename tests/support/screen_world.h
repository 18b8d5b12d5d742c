#pragma once

#include <gtest/gtest.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/config/app_theme.h"
#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "app/models/transaction.h"
#include "app/screen_context.h"
#include "platform/clock/clock.h"
#include "tests/support/local_http_server.h"
#include "tests/support/request_gate.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"
#include "tests/support/test_screen_context.h"

namespace vandrelle::testkit {

// Everything a screen needs, real and private to one test:
// - a temporary data home with the preference store loaded (no user
//   categories or asset classes), and the real ledger store in it;
// - a provider container, the modal host and the snack-bar host (topmost)
//   in a window shown at the width a test chooses;
// - "now" fixed at kNow (14 December 2026, 12:00);
// - a local exchange-rate server (kEuroRates: one euro in each currency, any
//   base derived from them) and one local server for every price service,
//   which has no price until a test adds answers;
// - the light theme on screen (tests switch with ThemeHost; the world puts
//   the light one back);
// - the desktop's animations off, so entrances and transitions end at once.
// Everything is put back when the world ends, the window first.
//
// Threads: main loop only. Starts GTK when it has not started.
class ScreenWorld {
 public:
  static constexpr int kDefaultWidth = 420;
  static constexpr int kDefaultHeight = 860;
  static const LocalDateTime kNow;

  ScreenWorld();
  ~ScreenWorld();
  ScreenWorld(const ScreenWorld&) = delete;
  ScreenWorld& operator=(const ScreenWorld&) = delete;

  // Shows managed `page` as the content below every route, in a window of
  // that size, and waits until it is drawn. Again with another page replaces
  // the first; with another size resizes the window.
  void show(Gtk::Widget& page, int width = kDefaultWidth, int height = kDefaultHeight);

  Gtk::Window& window() { return *window_; }
  const ScreenContext& context() const { return rig_->context(); }
  ModalHost& modalHost() { return rig_->modalHost(); }
  SnackBarHost& snackBarHost() { return rig_->snackBarHost(); }
  ProviderContainer& container() { return rig_->container(); }
  // How often a page asked the context to put a new shell in place.
  int shellReplacements() const { return rig_->shellReplacements(); }
  LocalHttpServer& rateServer() { return rates_; }
  LocalHttpServer& priceServer() { return prices_; }
  // While held, the rate server keeps every request waiting until released
  // (the world releases it when it ends).
  void holdRates() { rateGate_.hold(); }
  void releaseRates() { rateGate_.release(); }

  // Seeding through the ledger engine and the preference store, each waited
  // for; a failure fails the test with its message.
  void seedAccount(const Account& account);
  void seedTransactions(std::vector<Transaction> transactions);
  void seedHolding(const InvestmentHolding& holding);
  void setPreference(const std::string& key, const std::string& text);
  // Waits until every preference write started so far is in the file.
  void flushPreferences();

  // Shorthands for records; unnamed fields take plain values.
  static Account account(const std::string& id, const std::string& currency = "EUR",
                         const std::string& type = "checking");
  static Transaction transaction(const std::string& id, const std::string& accountId, double amount, bool isIncome,
                                 const std::string& category = "Groceries", const std::string& currency = "EUR",
                                 std::optional<LocalDateTime> date = std::nullopt);

 private:
  TempDataHome home_;
  // Declared before the server, so it outlives its request thread.
  RequestGate rateGate_;
  LocalHttpServer rates_;
  LocalHttpServer prices_;
  std::vector<std::unique_ptr<ScopedEnvironmentVariable>> hosts_;
  bool animationsBefore_ = true;
  std::unique_ptr<TestScreenContext> rig_;
  std::unique_ptr<Gtk::Window> window_;
};

// A fixture around one ScreenWorld per test.
class ScreenWorldTest : public ::testing::Test {
 protected:
  // The two themes a screenshot is kept in, with the name its file carries.
  static constexpr std::pair<const ThemeData* (*)(), const char*> kThemes[] = {
      {[] { return &AppTheme::lightTheme(); }, "light"}, {[] { return &AppTheme::darkTheme(); }, "dark"}};

  static void SetUpTestSuite();

  // Keeps the window's next frame in test-artifacts/ as `file`.
  void saveShot(const std::string& file);
  // Keeps `widget` as its window's next frame draws it, as `file`.
  void saveShot(Gtk::Widget& widget, const std::string& file);
  // Whether every route has closed and its scrim has gone (a closed sheet
  // slides away first, and its scrim would take clicks or show in a
  // picture), with what that leaves pending run.
  bool waitUntilNoRoute();
  // Closes every route and waits until they are gone.
  void closeAll();

  ScreenWorld world_;
};

}  // namespace vandrelle::testkit
