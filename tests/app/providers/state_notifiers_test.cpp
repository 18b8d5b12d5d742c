/*
 * Tests the navigation, selection and net worth filter state providers. It also tests the theme,
 * base currency and starred currency providers, which read their preference when first read and
 * write it back on change. The preference store is a real file in a temporary data home. Each case
 * stores its text and then builds a new container, so the provider reads that text on its first
 * read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/providers/starred_currencies_provider.h"
#include "app/services/preference_keys.h"
#include "tests/app/providers/preference_fixture.h"

namespace vandrelle::testkit {
namespace {

using StateNotifiersTest = PreferenceTest;
namespace keys = preference_keys;

// A fresh container starts with index 0, tab 0, no selected account, and the "All" filter with no
// account and no types.
TEST_F(StateNotifiersTest, NavigationAndSelectionStartAtTheirFixedValues) {
  ProviderContainer container;
  EXPECT_EQ(0, container.read(currentIndexProvider));
  EXPECT_EQ(0, container.read(budgetingTabProvider));
  EXPECT_EQ(std::nullopt, container.read(selectedAccountIdProvider));
  const NetWorthFilter& filter = container.read(netWorthFilterProvider);
  EXPECT_EQ("All", filter.label());
  EXPECT_EQ(std::nullopt, filter.accountId());
  EXPECT_EQ(std::nullopt, filter.accountTypes());

  currentIndexProvider.notifierIn(container).setState(3);
  selectedAccountIdProvider.notifierIn(container).setState("acc-1");
  EXPECT_EQ(3, container.read(currentIndexProvider));
  EXPECT_EQ("acc-1", container.read(selectedAccountIdProvider));
}

// Watchers hear of a filter only when it differs in something but its label.
TEST_F(StateNotifiersTest, NetWorthFilterOfAnotherLabelOnlyIsNotHeard) {
  ProviderContainer container;
  int heard = 0;
  auto watch = container.watch(netWorthFilterProvider, [&] { ++heard; });
  auto& notifier = netWorthFilterProvider.notifierIn(container);
  // The container keeps the earlier filter, so its label still reads "All" afterwards.
  notifier.setState(NetWorthFilter({.label = "Everything"}));
  EXPECT_EQ(0, heard);
  EXPECT_EQ("All", container.read(netWorthFilterProvider).label());
  notifier.setState(NetWorthFilter({.accountTypes = std::vector<std::string>{"savings"}, .label = "Savings"}));
  EXPECT_EQ(1, heard);
  watch.disconnect();
}

// Only the exact texts "ThemeMode.dark" and "ThemeMode.light" pick a theme. Any other text,
// including another letter case, gives system.
TEST_F(StateNotifiersTest, ThemeModeFromItsPreference) {
  struct Case {
    const char* label;
    std::optional<std::string> stored;
    ThemeMode expected;
  };
  const Case cases[] = {
      {"nothing stored", std::nullopt, ThemeMode::system},
      {"dark", "ThemeMode.dark", ThemeMode::dark},
      {"light", "ThemeMode.light", ThemeMode::light},
      {"the text written for system", "ThemeMode.system", ThemeMode::system},
      {"the bare word dark", "dark", ThemeMode::system},
      {"other letter case", "ThemeMode.Dark", ThemeMode::system},
  };
  for (const auto& c : cases) {
    // Stored text stays across iterations, so the case that stores nothing has to come first in
    // the table.
    if (c.stored) store(keys::kThemeMode, *c.stored);
    ProviderContainer container;
    EXPECT_EQ(c.expected, container.read(themeModeProvider)) << c.label;
  }
}

TEST_F(StateNotifiersTest, SetThemeChangesTheValueAndWritesThePreference) {
  ProviderContainer container;
  themeModeProvider.notifierIn(container).setTheme(ThemeMode::dark);
  EXPECT_EQ(ThemeMode::dark, container.read(themeModeProvider));
  // Writes the same "ThemeMode." text that reading accepts, so the value survives a restart.
  EXPECT_EQ("ThemeMode.dark", stored(keys::kThemeMode));
  themeModeProvider.notifierIn(container).setTheme(ThemeMode::system);
  EXPECT_EQ("ThemeMode.system", stored(keys::kThemeMode));
}

// An empty stored text falls back to EUR, just like a missing one.
TEST_F(StateNotifiersTest, BaseCurrencyFromItsPreferenceElseEuro) {
  struct Case {
    const char* label;
    std::optional<std::string> stored;
    std::string expected;
  };
  const Case cases[] = {
      {"nothing stored", std::nullopt, "EUR"},
      {"empty text", "", "EUR"},
      {"a code", "CHF", "CHF"},
  };
  for (const auto& c : cases) {
    if (c.stored) store(keys::kUserBaseCurrency, *c.stored);
    ProviderContainer container;
    EXPECT_EQ(c.expected, container.read(baseCurrencyProvider)) << c.label;
  }
}

TEST_F(StateNotifiersTest, SetBaseCurrencyChangesTheValueAndWritesThePreference) {
  ProviderContainer container;
  baseCurrencyProvider.notifierIn(container).set("GBP");
  EXPECT_EQ("GBP", container.read(baseCurrencyProvider));
  EXPECT_EQ("GBP", stored(keys::kUserBaseCurrency));
}

// An empty array stays empty. Text that is not a JSON array of strings falls back to EUR, USD and
// GBP.
TEST_F(StateNotifiersTest, StarredCurrenciesFromTheirPreference) {
  using Codes = std::vector<std::string>;
  const Codes defaults = {"EUR", "USD", "GBP"};
  struct Case {
    const char* label;
    std::optional<std::string> stored;
    Codes expected;
  };
  const Case cases[] = {
      {"nothing stored", std::nullopt, defaults},
      {"empty text", "", defaults},
      {"an empty array stays empty", "[]", {}},
      {"an array", R"(["JPY","CHF"])", {"JPY", "CHF"}},
      {"an object", "{}", defaults},
      {"not JSON", "EUR,USD", defaults},
      {"an array of numbers", "[1,2]", defaults},
  };
  for (const auto& c : cases) {
    if (c.stored) store(keys::kUserStarredCurrencies, *c.stored);
    ProviderContainer container;
    EXPECT_EQ(c.expected, container.read(starredCurrenciesProvider)) << c.label;
  }
}

// Starring a code that is already starred removes every copy of it, here both EURs. A new code
// goes to the end, and each toggle rewrites the stored JSON array.
TEST_F(StateNotifiersTest, ToggleStarAppendsOrRemovesEveryOccurrenceAndWrites) {
  store(keys::kUserStarredCurrencies, R"(["EUR","USD","EUR"])");
  ProviderContainer container;
  auto& starred = starredCurrenciesProvider.notifierIn(container);
  starred.toggleStar("EUR");
  EXPECT_EQ(std::vector<std::string>{"USD"}, container.read(starredCurrenciesProvider));
  EXPECT_EQ(R"(["USD"])", stored(keys::kUserStarredCurrencies));
  starred.toggleStar("JPY");
  EXPECT_EQ((std::vector<std::string>{"USD", "JPY"}), container.read(starredCurrenciesProvider));
  EXPECT_EQ(R"(["USD","JPY"])", stored(keys::kUserStarredCurrencies));
}

}  // namespace
}  // namespace vandrelle::testkit
