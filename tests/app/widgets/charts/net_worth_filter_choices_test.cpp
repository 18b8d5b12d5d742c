/*
 * Unit tests for the filter choices offered by the net-worth drop-down. `filterChoices` lists the
 * presets followed by one entry per account, each given as a label and a value.
 * `selectedFilterValue` maps a filter back to the value of the choice to show. `filterForChoice`
 * maps a chosen value to the filter that gets stored. The tests check both directions against the
 * same two accounts, a checking one and a broker one.
 */
#include "app/widgets/charts/net_worth_filter_choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vandrelle {
namespace {

std::vector<Account> twoAccounts() {
  return {Account({.id = "acc-1", .name = "Everyday", .type = "checking"}),
          Account({.id = "acc-2", .name = "Brokerage", .type = "broker"})};
}

NetWorthFilter typesFilter(std::vector<std::string> types) {
  return NetWorthFilter({.accountTypes = std::move(types), .label = "Custom"});
}

// The four presets come first, each with its own name as value, and the accounts follow in the
// order given, with their ids as values.
TEST(NetWorthFilterChoices, PresetsComeFirstThenOneChoicePerAccount) {
  const auto choices = filterChoices(twoAccounts());
  const std::vector<FilterChoice> expected = {{"All Accounts", "All"}, {"Liquid", "Liquid"},
                                              {"Investments", "Investments"}, {"Liabilities", "Liabilities"},
                                              {"Everyday", "acc-1"}, {"Brokerage", "acc-2"}};
  EXPECT_EQ(expected, choices);
  // With no accounts, only the four presets remain.
  EXPECT_EQ(4u, filterChoices({}).size()) << "no accounts yet: the presets alone";
}

TEST(NetWorthFilterChoices, SelectedValue) {
  struct Case {
    const char* what;
    NetWorthFilter filter;
    const char* expected;
  };
  // A type filter matches a preset by that preset's key type: "checking" gives Liquid, "broker"
  // gives Investments and "line_of_credit" gives Liabilities, wherever the type stands in the
  // list.
  const Case cases[] = {
      {"everything", NetWorthFilter::all(), "All"},
      {"checking among others", typesFilter({"wallet", "broker", "checking"}), "Liquid"},
      {"broker", typesFilter({"equity", "broker"}), "Investments"},
      {"line of credit", typesFilter({"mortgage", "line_of_credit"}), "Liabilities"},
      {"types without a preset's key type", typesFilter({"savings"}), "All"},
      {"an empty type list", typesFilter({}), "All"},
      {"an account in the list", NetWorthFilter({.accountId = "acc-2", .label = "Brokerage"}), "acc-2"},
      {"an account not in the list", NetWorthFilter({.accountId = "gone", .label = "Old"}), "All"},
  };
  const auto choices = filterChoices(twoAccounts());
  for (const auto& c : cases) EXPECT_EQ(c.expected, selectedFilterValue(c.filter, choices)) << c.what;
}

TEST(NetWorthFilterChoices, PickingSetsThePresetOrTheAccountFilter) {
  const auto accounts = twoAccounts();
  const NetWorthFilter all = filterForChoice("All", accounts);
  EXPECT_EQ(NetWorthFilter::all(), all);
  EXPECT_EQ("All", all.label());

  const NetWorthFilter liquid = filterForChoice("Liquid", accounts);
  // Each preset's types are expected in exactly this order, since the comparison is between whole
  // vectors.
  EXPECT_EQ((std::vector<std::string>{"checking", "savings", "wallet"}), liquid.accountTypes());
  EXPECT_FALSE(liquid.accountId());
  EXPECT_EQ("Liquid", liquid.label());
  EXPECT_EQ((std::vector<std::string>{"broker", "investment", "equity", "real_estate", "crypto", "cryptos"}),
            filterForChoice("Investments", accounts).accountTypes());
  EXPECT_EQ((std::vector<std::string>{"line_of_credit", "loan", "mortgage", "credit_card"}),
            filterForChoice("Liabilities", accounts).accountTypes());

  const NetWorthFilter account = filterForChoice("acc-2", accounts);
  EXPECT_EQ("acc-2", account.accountId());
  EXPECT_FALSE(account.accountTypes());
  EXPECT_EQ("Brokerage", account.label());
  // Without a matching account, the label falls back to the word "Account".
  EXPECT_EQ("Account", filterForChoice("gone", accounts).label()) << "no account of the list has the id";
}

}  // namespace
}  // namespace vandrelle
