#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

#include "app/widgets/settings_tile.h"
#include "platform/async/liveness.h"
#include "platform/clock/clock.h"

namespace vandrelle {

class ScreenContext;

// The settings page's general section: "Application" (the about row and
// dialog), "Linked Banks" (the bank-linking notice), "Currency" (the base
// currency drop-down and the exchange-rate refresh).
//
// The refresh downloads the rates of the base currency anew, then
// invalidates every member of `exchangeRatesProvider`; while the section
// exists the row shows the new fetch time and a floating snack bar says
// "Exchange rates updated!", or "Failed to update exchange rates." on
// `danger` when the download failed. Each tap runs its own refresh.
//
// Rows named "settings_about", "settings_bank_linking",
// "settings_base_currency", "settings_refresh_rates".
// Threads: main loop only; the context outlives the section.
class GeneralSettingsSection : public Gtk::Box {
 public:
  static constexpr char kAboutSubtitle[] = "Version 0.1  \u2022  Zero-cost finance";
  static constexpr char kRatesUpdated[] = "Exchange rates updated!";
  static constexpr char kRatesNotUpdated[] = "Failed to update exchange rates.";

  explicit GeneralSettingsSection(const ScreenContext& context);

  // "Tap to fetch latest rates" without a fetch time, else
  // "Auto-refreshes every 10m. Last: HH:mm".
  static std::string refreshSubtitle(std::optional<LocalDateTime> lastFetch);

 private:
  // Signal handlers
  void onRefreshTapped();

  // Rebuild from state
  void showRefreshTime();

  const ScreenContext& context_;

  // Widgets
  SettingsTile* refreshTile_ = nullptr;  // managed by this box

  Liveness liveness_;
};

}  // namespace vandrelle
