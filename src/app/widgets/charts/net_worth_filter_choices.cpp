/*
 * Builds the filter drop-down's choices from a fixed preset table followed by the accounts, and
 * maps between a NetWorthFilter and a choice value in both directions. The preset table is read by
 * both directions: filterChoices lists its texts and values, and filterForChoice looks a picked
 * value up in it before treating the value as an account id. Preset values and account ids share
 * one value space, so a value equal to a preset value always yields that preset's filter.
 */
#include "app/widgets/charts/net_worth_filter_choices.h"

#include <algorithm>

namespace vandrelle {
namespace {

struct Preset {
  const char* text;
  const char* value;
  std::vector<std::string> types;  // empty: every account
};

// Built once on the first call as a function-local static and shared afterwards; its order is the
// order of the drop-down's first four entries.
const std::vector<Preset>& presets() {
  static const std::vector<Preset> kPresets = {
      {"All Accounts", "All", {}},
      {"Liquid", "Liquid", {"checking", "savings", "wallet"}},
      {"Investments", "Investments", {"broker", "investment", "equity", "real_estate", "crypto", "cryptos"}},
      {"Liabilities", "Liabilities", {"line_of_credit", "loan", "mortgage", "credit_card"}},
  };
  return kPresets;
}

bool holds(const std::vector<std::string>& types, const char* type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// An account id wins over any type list. A type list is recognised by one marker type per preset,
// checked in table order, so a list holding both "checking" and "broker" reads as "Liquid". A list
// holding none of the markers, including an empty one, reads as "All".
std::string valueOf(const NetWorthFilter& filter) {
  if (filter.accountId()) return *filter.accountId();
  if (!filter.accountTypes()) return "All";
  const auto& types = *filter.accountTypes();
  if (holds(types, "checking")) return "Liquid";
  if (holds(types, "broker")) return "Investments";
  if (holds(types, "line_of_credit")) return "Liabilities";
  return "All";
}

}  // namespace

// Presets always come first, then the accounts in the order given; accounts with equal names stay
// separate entries.
std::vector<FilterChoice> filterChoices(const std::vector<Account>& accounts) {
  std::vector<FilterChoice> choices;
  for (const auto& preset : presets()) choices.push_back({preset.text, preset.value});
  for (const auto& account : accounts) choices.push_back({account.name(), account.id()});
  return choices;
}

std::string selectedFilterValue(const NetWorthFilter& filter, const std::vector<FilterChoice>& choices) {
  const std::string value = valueOf(filter);
  const bool offered =
      std::any_of(choices.begin(), choices.end(), [&](const FilterChoice& choice) { return choice.value == value; });
  return offered ? value : "All";
}

// The "All" preset, whose type list is empty, maps to NetWorthFilter::all() rather than a filter
// with an empty type list. Any value matching no preset is taken as an account id, even one no
// account has: for "acc-9" absent from `accounts` the filter carries accountId "acc-9" and label
// "Account".
NetWorthFilter filterForChoice(const std::string& value, const std::vector<Account>& accounts) {
  for (const auto& preset : presets()) {
    if (value != preset.value) continue;
    if (preset.types.empty()) return NetWorthFilter::all();
    // The label is the preset's value ("Liquid"), not its drop-down text ("Liquid" happens to
    // match, "All Accounts" never reaches here).
    return NetWorthFilter({.accountTypes = preset.types, .label = preset.value});
  }
  const auto account =
      std::find_if(accounts.begin(), accounts.end(), [&](const Account& candidate) { return candidate.id() == value; });
  return NetWorthFilter({.accountId = value, .label = account == accounts.end() ? "Account" : account->name()});
}

}  // namespace vandrelle
