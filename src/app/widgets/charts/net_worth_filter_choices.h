#pragma once

#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/providers/net_worth_filter.h"

namespace vandrelle {

// The choices of the net-worth chart's filter drop-down: four presets
// ("All Accounts", "Liquid", "Investments", "Liabilities") and then one per
// account (its name; its id as the value). No GTK.
//
// Threads: any.
struct FilterChoice {
  std::string text;
  std::string value;
  bool operator==(const FilterChoice&) const = default;
};

std::vector<FilterChoice> filterChoices(const std::vector<Account>& accounts);

// The value the drop-down shows as chosen for `filter`: its account id; else,
// for a type list, "Liquid" when it holds "checking", "Investments" when it
// holds "broker", "Liabilities" when it holds "line_of_credit", else "All";
// "All" as well when no choice carries the value (an account not in the
// list), while the filter itself stays as it is.
std::string selectedFilterValue(const NetWorthFilter& filter, const std::vector<FilterChoice>& choices);

// The filter a pick of `value` sets: a preset's, or one account's, labelled
// with its name in `accounts` ("Account" when none has that id).
NetWorthFilter filterForChoice(const std::string& value, const std::vector<Account>& accounts);

}  // namespace vandrelle
