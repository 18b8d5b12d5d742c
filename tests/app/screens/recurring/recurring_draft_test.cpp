/*
 * Checks the pure draft logic behind the recurring sheet, with no widgets involved. openingDraft
 * builds the sheet's starting values from an optional stored series, the accounts and the
 * liability holdings. liabilityHoldings and recurringCategories supply the choice lists, and
 * seriesToSave turns a filled draft into either a series or a refusal. The helpers build fixed
 * accounts, holdings, a stored series and a filled draft, so each test changes only the fields it
 * is about.
 */
#include "app/screens/recurring/recurring_draft.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// Passed to openingDraft as the current moment; a new draft takes it as its first date, so tests
// compare against it directly.
const LocalDateTime kNow = localDateTime(2026, 12, 14, 12, 0);

Account account(const std::string& id, const std::string& name) {
  return Account({.id = id, .name = name, .type = "checking", .currency = "EUR"});
}

// Every holding sits on the "credit" account with one unit at 100; only the id and the asset class
// vary, and the asset class decides whether liabilityHoldings keeps it.
InvestmentHolding holding(const std::string& id, const std::string& assetClass) {
  return InvestmentHolding({.id = id, .accountId = "credit", .name = "Holding " + id, .assetClass = assetClass,
                            .units = 1, .price = 100, .currency = "EUR"});
}

// Every field differs from a new draft's defaults (income, weekly, USD, inactive, account b, a
// past date), so each value openingDraft copies can be told apart from a default.
RecurringTransaction stored(const std::optional<std::string>& linkedHoldingId) {
  return RecurringTransaction({.id = "s1", .accountId = "b", .amount = 12.5, .description = "Loan",
                               .category = "Debt Repayment", .isIncome = true, .currency = "USD",
                               .frequency = "weekly", .nextDate = localDate(2025, 6, 1), .isActive = false,
                               .linkedHoldingId = linkedHoldingId});
}

// Passes every check except the two fields under test: account a, monthly, Groceries, dated kNow.
RecurringDraft filled(const std::string& description, const std::string& amount) {
  return {.description = description, .amountText = amount, .category = "Groceries", .isIncome = false,
          .frequency = "monthly", .firstDate = kNow, .accountId = "a"};
}

TEST(RecurringDraft, ANewSeriesOpensOnSalaryAsAMonthlyExpenseTodayOnTheFirstAccount) {
  // Accounts are given as b then a and the draft takes b, so the first account in the given order
  // wins, not the first by id or name.
  const auto draft = openingDraft(std::nullopt, {account("b", "Bank"), account("a", "Wallet")}, {}, kNow);
  EXPECT_EQ("", draft.description);
  EXPECT_EQ("", draft.amountText);
  // The category starts on Salary even though isIncome starts false.
  EXPECT_EQ("Salary", draft.category);
  EXPECT_FALSE(draft.isIncome);
  EXPECT_EQ("monthly", draft.frequency);
  EXPECT_EQ(kNow, draft.firstDate);
  EXPECT_EQ("b", draft.accountId);
  EXPECT_EQ(std::nullopt, draft.debtId);
}

TEST(RecurringDraft, AnEditedSeriesOpensOnItsValuesAndItsDebtOnlyWhileThatIsAListedLiability) {
  const std::vector<Account> accounts = {account("a", "A"), account("b", "B")};
  const auto liabilities = liabilityHoldings({holding("stock", "stocks"), holding("loan", "loan")});
  const auto draft = openingDraft(stored("loan"), accounts, liabilities, kNow);
  EXPECT_EQ("Loan", draft.description);
  // The stored 12.5 comes back as text with two decimals.
  EXPECT_EQ("12.50", draft.amountText);
  EXPECT_EQ("Debt Repayment", draft.category);
  EXPECT_TRUE(draft.isIncome);
  EXPECT_EQ("weekly", draft.frequency);
  EXPECT_EQ(localDate(2025, 6, 1), draft.firstDate);
  EXPECT_EQ("b", draft.accountId);
  EXPECT_EQ(std::optional<std::string>("loan"), draft.debtId);

  // An unknown id, a holding that is not a liability, and no link each open with no debt; a link
  // is kept only while it names one of the liabilities passed in.
  for (const std::optional<std::string>& link : {std::optional<std::string>("gone"),
                                                 std::optional<std::string>("stock"), std::optional<std::string>()})
    EXPECT_EQ(std::nullopt, openingDraft(stored(link), accounts, liabilities, kNow).debtId) << link.value_or("none");
}

TEST(RecurringDraft, LiabilitiesAreTheDebtsInTheLoadedOrder) {
  // Asset class matching ignores case: LOAN counts as a debt while stocks and cash do not, and
  // mortgage stays ahead of LOAN as loaded.
  const auto debts = liabilityHoldings(
      {holding("m", "mortgage"), holding("s", "stocks"), holding("l", "LOAN"), holding("c", "cash")});
  ASSERT_EQ(2u, debts.size());
  EXPECT_EQ("m", debts[0].id());
  EXPECT_EQ("l", debts[1].id());
}

TEST(RecurringDraft, CategoriesAreEveryNonInvestmentCategoryWithRepeatedNames) {
  const auto categories = recurringCategories();
  ASSERT_FALSE(categories.empty());
  EXPECT_EQ("Salary", categories.front().name());
  EXPECT_TRUE(std::none_of(categories.begin(), categories.end(), [](const Category& c) { return c.isInvestment(); }));
  const auto count = [&](const std::string& name) {
    return std::count_if(categories.begin(), categories.end(), [&](const Category& c) { return c.name() == name; });
  };
  // Others and Transfers each appear twice and are kept twice, so any list built from these must
  // tell entries apart by position rather than by name.
  EXPECT_EQ(2, count("Others"));
  EXPECT_EQ(2, count("Transfers"));
  EXPECT_EQ(1, count("Debt Repayment"));
  EXPECT_EQ(1, count("Uncategorized"));
}

TEST(RecurringDraft, AnEmptyDescriptionOrAnAmountNotAboveZeroIsRefused) {
  using Outcome = SeriesToSave::Outcome;
  struct Case {
    std::string description, amount;
    Outcome outcome;
  };
  // Whitespace-only descriptions are refused, as are empty, zero, negative, comma-decimal,
  // non-numeric and nan amounts; spaces around either field are accepted.
  const Case cases[] = {
      {"", "5", Outcome::refused},        {"   ", "5", Outcome::refused},   {"Rent", "", Outcome::refused},
      {"Rent", "0", Outcome::refused},    {"Rent", "-5", Outcome::refused}, {"Rent", "12,5", Outcome::refused},
      {"Rent", "abc", Outcome::refused},  {"Rent", "nan", Outcome::refused}, {"Rent", "12.5", Outcome::ready},
      {" Rent ", " 7 ", Outcome::ready},
  };
  for (const auto& c : cases) {
    const auto result = seriesToSave(filled(c.description, c.amount), "id", true, "EUR");
    EXPECT_EQ(c.outcome, result.outcome) << "'" << c.description << "' '" << c.amount << "'";
    // A series is present exactly when the outcome is ready; a refusal carries none.
    EXPECT_EQ(c.outcome == Outcome::ready, result.series.has_value()) << c.amount;
  }
  // The comma form reads as 0, not 12.5, so it cannot pass the above-zero check.
  EXPECT_DOUBLE_EQ(0, draftAmount("12,5"));
  EXPECT_DOUBLE_EQ(12.5, draftAmount("12.5"));
}

TEST(RecurringDraft, ASavedSeriesCarriesTheDraftTheIdentityAndTheCurrencyGiven) {
  auto draft = filled("  Rent ", "1200");
  draft.isIncome = true;
  draft.frequency = "yearly";
  draft.debtId = "loan";  // left from an earlier choice: only a repayment keeps it
  // The third argument becomes isActive (false here) and the fourth becomes the currency, whatever
  // the account's currency is; the description is trimmed to Rent.
  const auto result = seriesToSave(draft, "series-1", false, "GBP");
  ASSERT_TRUE(result.series);
  const auto& s = *result.series;
  EXPECT_EQ("series-1", s.id());
  EXPECT_EQ("a", s.accountId());
  EXPECT_DOUBLE_EQ(1200, s.amount());
  EXPECT_EQ("Rent", s.description());
  EXPECT_EQ("Groceries", s.category());
  EXPECT_TRUE(s.isIncome());
  EXPECT_EQ("GBP", s.currency());
  EXPECT_EQ("yearly", s.frequency());
  EXPECT_EQ(kNow, s.nextDate());
  EXPECT_FALSE(s.isActive());
  EXPECT_EQ(std::nullopt, s.linkedHoldingId());
}

TEST(RecurringDraft, ARepaymentNeedsADebtAccountAndKeepsIt) {
  auto draft = filled("Car", "300");
  draft.category = "Debt Repayment";
  // A repayment category with no debt id gives needsDebt and no series.
  EXPECT_EQ(SeriesToSave::Outcome::needsDebt, seriesToSave(draft, "id", true, "EUR").outcome);
  EXPECT_FALSE(seriesToSave(draft, "id", true, "EUR").series);
  draft.debtId = "loan";
  const auto result = seriesToSave(draft, "id", true, "EUR");
  ASSERT_EQ(SeriesToSave::Outcome::ready, result.outcome);
  // The chosen debt id becomes the series' linked holding.
  EXPECT_EQ(std::optional<std::string>("loan"), result.series->linkedHoldingId());
}

}  // namespace
}  // namespace vandrelle
