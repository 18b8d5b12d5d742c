#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/end_to_end/accessible_program.h"
#include "tests/end_to_end/program_input.h"
#include "tests/end_to_end/real_program.h"

namespace vandrelle::testkit {

// Two computers, A and B, each with its own folders, signed in to one email
// account on the one local backend server, each running the real program in
// turn as a person switches from one computer to the other.
class TwoDeviceJourney : public RealProgram {
 protected:
  static constexpr char kEmail[] = "two@vandrelle.test";
  static constexpr char kPassword[] = "Correct horse 2";

  // Registers the account from A's data folder and signs B's in to it,
  // through the engine before either program starts. Returns the user's id.
  std::string signBothIn();
  // Through the engine on A's data folder: a TOTP factor enrolled and
  // verified, so the account asks every session for it. Returns its secret.
  std::string enrolFactorOnA();
  // The factor's code now.
  static std::string codeNow(const std::string& base32Secret);
  // Registers the account from A's data folder only.
  std::string registerOnA();
  // Through the engine on `device`'s data folder before its program starts:
  // a checking account in EUR, and an expense of `amount` on it.
  void addAccount(const ProgramDevice& device, const std::string& id, const std::string& name);
  void addExpense(const ProgramDevice& device, const std::string& id, const std::string& accountId,
                  const std::string& description, double amount);

  void deleteTransaction(const ProgramDevice& device, const std::string& id, const std::string& accountId);
  // One sync run through the engine on `device`'s data folder, for the
  // state both devices agree on before the journey's programs start; with
  // its full-state exchange refused when `failingTheExchange`.
  void syncThroughTheEngine(const ProgramDevice& device, bool failingTheExchange = false);

  // Takes `device` off the network, or brings it back: the local server
  // refuses every request of the session that the device holds.
  void setOffline(const ProgramDevice& device, bool offline);
  // The next read of the full-state row is refused, so that run falls back
  // to the per-table copies.
  void failNextExchange();
  // A POST to one of the local server's test hooks, which must succeed.
  void callHook(const std::string& path, const nlohmann::json& body);
  // The requests that the server has refused to offline devices so far.
  static int refusedRequests();

  // Starts the program on `device` and opens the settings page (More, then
  // Settings, pressed over the accessibility bus).
  void openSettingsOn(const ProgramDevice& device);
  // The status tile's title while no run is in progress, or null.
  const char* settledTitle() const;
  // On the open settings page: once the start's own run has settled, a
  // press on the status tile runs one more.
  void tapStatusTile();
  // Taps the status tile and waits for the end of the run it starts.
  void syncFromTheStatusTile();
  // On the open settings page: "Sign In to Existing Account", the account's
  // address and password typed in, and the sync that follows at once; ends
  // once the program holds the session of `user`.
  void signInFromSettings(const std::string& user);
  // Asks the window to close, as a person does, and waits for the program
  // to end.
  void quit();
  // One device's turn: opens the settings page, syncs from the tile, quits.
  void syncRound(const ProgramDevice& device);
  // The same, with the tap's full-state exchange refused.
  void syncRoundWithAFailedExchange(const ProgramDevice& device);

  // Walks the keyboard focus with Tab, through the X server, to the
  // control named `name`; false when it never gets there.
  bool tabTo(const std::string& name);
  // Presses the control named `name` with the keyboard.
  void pressWithKeys(const std::string& name);
  // Types `text` into the field named `field`.
  void typeInto(const std::string& field, const std::string& text);

  // The descriptions of `device`'s stored transactions, sorted, read with
  // SQLite once its program has ended.
  static std::vector<std::string> storedDescriptions(const ProgramDevice& device);
  static std::map<std::string, double> storedBalances(const ProgramDevice& device);
  // Both stores hold exactly these descriptions (each once) and these
  // account balances.
  void expectBothHold(std::vector<std::string> descriptions, const std::map<std::string, double>& balances);

  ProgramDevice a_{folder_.path() / "a"};
  ProgramDevice b_{folder_.path() / "b"};
  std::unique_ptr<AccessibleProgram> accessible_;
  std::unique_ptr<ProgramInput> input_;
};

}  // namespace vandrelle::testkit
