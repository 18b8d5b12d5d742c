/*
 * Builds the application, linked-banks and currency rows and drives the exchange-rate refresh. The
 * constructor wires each row's tap to its action. The refresh row's subtitle comes from
 * refreshSubtitle applied to ExchangeRateService::lastFetchTime, both at build time and after each
 * refresh. onRefreshTapped asks the service to refresh the base currency's rates; on either
 * outcome it invalidates exchangeRatesProvider and then, through a liveness guard, updates the
 * subtitle and shows a snack bar.
 */
#include "app/screens/settings/settings_general_section.h"

#include <chrono>

#include "app/providers/exchange_rate_provider.h"
#include "app/screen_context.h"
#include "app/screens/more_screen.h"
#include "app/screens/settings/settings_about_dialog.h"
#include "app/screens/settings/settings_base_currency_choice.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/widgets/material_icon.h"
#include "app/widgets/settings_section_title.h"
#include "app/widgets/settings_tile.h"
#include "platform/format/date_text.h"

namespace vandrelle {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kInfoIcon = 0xE88E;
constexpr std::uint32_t kLinkIcon = 0xE157;
constexpr std::uint32_t kHourglassIcon = 0xE88B;
constexpr std::uint32_t kCurrencyExchangeIcon = 0xEB70;
constexpr std::uint32_t kSyncIcon = 0xE627;
constexpr auto kSettingsNoticeDuration = 4000ms;

// Styled with the chevron class and used as the bank-linking tile's trailing widget.
Gtk::Widget& hourglass() {
  auto* icon = Gtk::manage(new MaterialIcon(kHourglassIcon, 22));
  icon->set_name("bank_linking_hourglass");
  icon->get_style_context()->add_class("chevron");
  return *icon;
}

}  // namespace

GeneralSettingsSection::GeneralSettingsSection(const ScreenContext& context)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, SettingsTile::kSectionRowGap), context_(context) {
  set_name("general_settings_section");
  ModalHost& host = context.modalHost();
  SnackBarHost& snackBars = context.snackBarHost();

  pack_start(*Gtk::manage(new SettingsSectionTitle("Application")), Gtk::PACK_SHRINK);
  // The host is captured by reference, which the context outliving the section allows; the
  // dialog's task is dropped.
  pack_start(SettingsTile::named("settings_about",
                                 {kInfoIcon, "About Vandrelle", kAboutSubtitle, [&host] { showAboutDialog(host); }}),
             Gtk::PACK_SHRINK);

  pack_start(*Gtk::manage(new SettingsSectionTitle("Linked Banks")), Gtk::PACK_SHRINK);
  // The notice text is MoreScreen's own constant, so both screens show the same words; it stays up
  // for kSettingsNoticeDuration, four seconds.
  auto showNotice = [&snackBars] {
    snackBars.show(SnackBar{.message = MoreScreen::kBankLinkingNotice, .duration = kSettingsNoticeDuration});
  };
  SettingsTile& bankLinking =
      SettingsTile::named("settings_bank_linking", {kLinkIcon, "Bank Linking", "Available soon", showNotice, &hourglass()});
  bankLinking.title().get_style_context()->add_class("tile-title-primary");
  pack_start(bankLinking, Gtk::PACK_SHRINK);

  pack_start(*Gtk::manage(new SettingsSectionTitle("Currency")), Gtk::PACK_SHRINK);
  // The raw pointer in the tap lambda stays valid because the tile owns the choice once it is
  // packed; a tap on the row opens its popup.
  auto* choice = Gtk::manage(new BaseCurrencyChoice(context.container()));
  pack_start(SettingsTile::withControl("settings_base_currency",
                                       {kCurrencyExchangeIcon, "Base Currency", "All values converted to this currency",
                                        [choice] { choice->popup(); }, choice}),
             Gtk::PACK_SHRINK);
  refreshTile_ = &SettingsTile::named("settings_refresh_rates",
                                      {kSyncIcon, "Refresh Exchange Rates", refreshSubtitle(std::nullopt),
                                       [this] { onRefreshTapped(); }});
  pack_start(*refreshTile_, Gtk::PACK_SHRINK);
  showRefreshTime();
  show_all();
}

std::string GeneralSettingsSection::refreshSubtitle(std::optional<LocalDateTime> lastFetch) {
  // HH:mm is a 24-hour time; a fetch at 14:05 gives "Auto-refreshes every 10m. Last: 14:05".
  if (!lastFetch) return "Tap to fetch latest rates";
  return "Auto-refreshes every 10m. Last: " + formatDatePattern(*lastFetch, "HH:mm");
}

void GeneralSettingsSection::onRefreshTapped() {
  ProviderContainer& container = context_.container();
  SnackBarHost& snackBars = context_.snackBarHost();
  // Only the widget updates are guarded; the invalidation in settle runs even after the section is
  // gone.
  auto showOutcome = liveness_.guard([&snackBars, this](bool updated) {
    showRefreshTime();
    snackBars.show(SnackBar{.message = updated ? kRatesUpdated : kRatesNotUpdated,
                            .style = SnackBarStyle::floating,
                            .tone = updated ? SnackBarTone::done : SnackBarTone::failed});
  });
  auto settle = [&container, showOutcome](bool updated) {
    // The provider is invalidated before the outcome is shown, on failure as well as success.
    container.invalidate(exchangeRatesProvider);
    showOutcome(updated);
  };
  // The base currency is read at tap time; the returned rates are ignored, because readers reload
  // them through the invalidated provider.
  ExchangeRateService::refreshOrFail(container.read(baseCurrencyProvider))
      .then([settle](ExchangeRates) { settle(true); }, [settle](std::exception_ptr) { settle(false); });
}

void GeneralSettingsSection::showRefreshTime() {
  // The time is read again after the refresh, so a failed refresh leaves the last successful fetch
  // time showing.
  refreshTile_->setSubtitle(refreshSubtitle(ExchangeRateService::lastFetchTime()));
}

}  // namespace vandrelle
