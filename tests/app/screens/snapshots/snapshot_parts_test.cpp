/*
 * Tests the sheet's pure helpers without any widgets: reducing rows to one per month, telling
 * rate-valued classes apart, writing card texts, opening a draft, computing the total, choosing
 * which classes fetch prices, and turning a draft into a row to save. Most tests are tables of
 * cases that name themselves in failure messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/snapshots/snapshot_draft.h"
#include "app/screens/snapshots/snapshot_reduction.h"
#include "app/screens/snapshots/snapshot_texts.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle::snapshots {
namespace {

DriftHoldingSnapshot row(const std::string& id, const std::string& month, const std::string& source) {
  // Units and price of one keep these rows equal in everything but id, month and source.
  return {.id = id, .holdingId = "h", .month = month, .units = 1, .pricePerUnit = 1, .currency = "EUR",
          .source = source};
}

std::vector<std::string> idsOf(const std::vector<DriftHoldingSnapshot>& rows) {
  std::vector<std::string> ids;
  for (const auto& shown : rows) ids.push_back(shown.id);
  return ids;
}

TEST(SnapshotReduction, KeepsOneRowPerMonthByTheSourceRules) {
  struct Case {
    const char* label;
    std::string assetClass;
    std::vector<DriftHoldingSnapshot> rows;
    std::vector<std::string> shown;
  };
  // The current month is passed in as a fixed key, so the cases marked "this month" do not depend
  // on the clock.
  const std::string now = "2026-12";
  const Case cases[] = {
      {"auto then manual", "stocks", {row("a", "2024-03", "auto"), row("m", "2024-03", "manual")}, {"m"}},
      {"stock, this month, manual then auto", "stocks",
       {row("m", now, "manual"), row("a", now, "auto")}, {"m"}},
      {"real estate, this month, manual then auto", "real_estate",
       {row("m", now, "manual"), row("a", now, "auto")}, {"a"}},
      {"rate-valued class in capitals", "Mortgage", {row("m", now, "manual"), row("a", now, "auto")}, {"a"}},
      {"real estate, earlier month", "real_estate",
       {row("m", "2026-11", "manual"), row("a", "2026-11", "auto")}, {"m"}},
      {"two manual rows", "stocks", {row("m1", "2024-03", "manual"), row("m2", "2024-03", "manual")}, {"m1"}},
      {"two auto rows", "loan", {row("a1", now, "auto"), row("a2", now, "auto")}, {"a1"}},
      {"months newest first", "stocks",
       {row("old", "2023-01", "auto"), row("new", "2025-06", "manual"), row("mid", "2024-10", "auto")},
       {"new", "mid", "old"}},
      {"no rows", "stocks", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shown, idsOf(oneRowPerMonth(c.rows, c.assetClass, now))) << c.label;
}

TEST(SnapshotReduction, RateValuedClassesAreTheFiveRateClassesInAnyCase) {
  for (const char* assetClass : {"real_estate", "PRIVATE_EQUITY", "loan", "mortgage", "credit_card_debt"})
    EXPECT_TRUE(isRateValuedClass(assetClass)) << assetClass;
  for (const char* assetClass : {"stocks", "cash", "cryptos", "art", ""})
    EXPECT_FALSE(isRateValuedClass(assetClass)) << assetClass;
}

TEST(SnapshotTexts, CardsReadInTheHoldingsCurrencyCode) {
  DriftHoldingSnapshot stock = row("s", "2024-03", "manual");
  stock.units = 10;
  stock.pricePerUnit = 187.4;
  // The card texts show the code passed in, not the row's, so EUR appears here.
  stock.currency = "USD";  // the holding's code is shown, not the row's
  const auto texts = snapshotCardTexts(stock, "EUR");
  EXPECT_EQ("2024-03", texts.month);
  EXPECT_FALSE(texts.automatic);
  EXPECT_EQ("10.00 × EUR187.40", texts.quantity);
  EXPECT_EQ("EUR1874.00", texts.total);
  DriftHoldingSnapshot big = row("b", "2025-01", "auto");
  big.units = 1;
  big.pricePerUnit = 1234567.891;
  const auto bigTexts = snapshotCardTexts(big, "CHF");
  EXPECT_TRUE(bigTexts.automatic);
  // 1234567.891 rounds to two places and is printed with no thousands separators.
  EXPECT_EQ("CHF1234567.89", bigTexts.total) << "no grouping";
}

TEST(SnapshotDraft, OpensOnNowOrOnTheRowsMonthInShortestForm) {
  const LocalDateTime now = localDateTime(2026, 12, 14, 12, 0, 0);
  const auto adding = openingDraft(std::nullopt, now);
  EXPECT_EQ(now, adding.month);
  EXPECT_EQ("", adding.quantityText);
  EXPECT_EQ("", adding.priceText);
  DriftHoldingSnapshot stored = row("s", "2024-03", "manual");
  stored.units = 10;
  stored.pricePerUnit = 187.4;
  const auto editing = openingDraft(stored, now);
  // Editing opens on the first day of the stored month.
  EXPECT_EQ(localDate(2024, 3, 1), editing.month);
  EXPECT_EQ("10.0", editing.quantityText);
  EXPECT_EQ("187.4", editing.priceText);
  EXPECT_EQ("", editing.totalText);
  EXPECT_EQ("March 2024", monthText(editing.month));
  stored.month = "March";
  // A month that cannot be read opens on now, the same as adding a new row.
  EXPECT_EQ(now, openingDraft(stored, now).month) << "a month that does not read starts at now";
}

TEST(SnapshotDraft, TotalIsTheProductUnlessANumberIsNegative) {
  struct Case {
    std::string quantity;
    std::string price;
    std::optional<std::string> total;
  };
  const Case cases[] = {
      {"10", "187.4", "1874.00"}, {"", "187.4", "0.00"}, {"abc", "5", "0.00"}, {"2.5", "", "0.00"},
      {"-1", "5", std::nullopt},  {"3", "-2", std::nullopt}, {"0", "0", "0.00"}, {"1e200", "1e200", std::nullopt},
      {"0.125", "1", "0.13"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.total, totalFor(c.quantity, c.price)) << c.quantity << " × " << c.price;
}

TEST(SnapshotDraft, OnlyMarketPricedClassesFetchOrOfferTheRefresh) {
  struct Case {
    std::string assetClass;
    bool fetches;
  };
  const Case cases[] = {
      {"stocks", true},       {"bonds", true},     {"cryptos", true},  {"cash", false},
      {"real_estate", false}, {"private_equity", false}, {"loan", false}, {"mortgage", false},
      {"credit_card_debt", false}, {"unknown", false}, {"Real_Estate", false},
  };
  for (const auto& c : cases) {
    // Fetching and offering a refresh agree for every class listed, and names not in the
    // market-priced list, including "unknown", give false.
    EXPECT_EQ(c.fetches, fetchesHistoricalPrice(c.assetClass)) << c.assetClass;
    EXPECT_EQ(c.fetches, offersPriceRefresh(c.assetClass)) << c.assetClass;
  }
}

TEST(SnapshotDraft, SaveWritesAManualRowOfTheMonthWithUnreadableNumbersAsZero) {
  const SnapshotOwner owner{.id = "h", .currency = "EUR", .symbol = "XYZ", .assetClass = "stocks"};
  // The draft's day and time are dropped when saving, so 17 March 09:30 is stored as month
  // "2024-03".
  const SnapshotDraft draft{.month = localDateTime(2024, 3, 17, 9, 30, 0), .quantityText = "", .priceText = "187.4"};
  const auto saved = snapshotToSave(draft, owner, "id-1");
  EXPECT_EQ("id-1", saved.id.value());
  EXPECT_EQ("h", saved.holdingId.value());
  EXPECT_EQ("2024-03", saved.month.value());
  // An empty quantity is saved as zero units rather than rejected.
  EXPECT_EQ(0, saved.units.value());
  EXPECT_EQ(187.4, saved.pricePerUnit.value());
  EXPECT_EQ("EUR", saved.currency.value());
  EXPECT_EQ("manual", saved.source.value());
}

}  // namespace
}  // namespace vandrelle::snapshots
