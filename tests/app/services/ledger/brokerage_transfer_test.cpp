/*
 * Checks insertBrokerageTransfer, which records an expense from checking and raises the broker
 * account's cash holding in the transfer's currency, creating that holding when none exists. When
 * the receiving or source account is missing, the call throws and nothing at all is written.
 * Broker balances count the dollar holding at 0.9 euros per dollar.
 */
#include <gtest/gtest.h>

#include "tests/app/services/ledger/holdings_fixture.h"

namespace vandrelle::testkit {
namespace {

class BrokerageTransferTest : public HoldingsTest {
 protected:
  BrokerageTransferTest() {
    await(DatabaseService::insertAccount(account("checking")));
    await(DatabaseService::insertAccount(account("broker")));
  }

  // Always id t1, an expense from checking for the given amount.
  static Transaction transfer(double amount) { return transaction("t1", "checking", amount, false); }

  std::vector<InvestmentHolding> brokerHoldings() {
    return await(DatabaseService::getInvestmentHoldings(std::string("broker")));
  }
};

TEST_F(BrokerageTransferTest, RaisesTheCashHoldingInTheTransfersCurrency) {
  storeHolding(InvestmentHolding({.id = "usd", .accountId = "broker", .name = "Dollars", .assetClass = "cash",
                                  .units = 10, .price = 1, .currency = "USD", .costBasis = 10}));
  storeHolding(InvestmentHolding({.id = "eur", .accountId = "broker", .name = "Euros", .assetClass = "cash",
                                  .units = 50, .price = 1, .currency = "EUR", .costBasis = 50}));
  // A 100 EUR transfer must land in the euro holding and leave the dollar holding alone.
  await(DatabaseService::insertBrokerageTransfer(transfer(100), "broker"));

  const auto euros = storedHolding("eur");
  // 50 + 100: units and cost basis both grow by the amount, at a price of 1.
  EXPECT_DOUBLE_EQ(150, euros.units());
  EXPECT_DOUBLE_EQ(150, euros.costBasis());
  ASSERT_TRUE(euros.lastUpdated());
  // Stamped with the fixture's fixed "now".
  EXPECT_EQ("2024-04-15T12:00:00.000", toIsoString(*euros.lastUpdated()));
  EXPECT_DOUBLE_EQ(10, storedHolding("usd").units());
  EXPECT_EQ(2u, brokerHoldings().size());
  EXPECT_EQ((std::vector<std::string>{"t1"}), transactionIds());
  EXPECT_DOUBLE_EQ(-100, balanceOf("checking"));
  // 150 euros plus 10 dollars at 0.9 each.
  EXPECT_NEAR(150 + 10 * 0.9, balanceOf("broker"), 1e-9);
}

TEST_F(BrokerageTransferTest, CreatesACashHoldingWhenNoneIsInTheTransfersCurrency) {
  storeHolding(InvestmentHolding({.id = "usd", .accountId = "broker", .name = "Dollars", .assetClass = "cash",
                                  .units = 10, .price = 1, .currency = "USD", .costBasis = 10}));
  await(DatabaseService::insertBrokerageTransfer(transfer(100), "broker"));

  const auto holdings = brokerHoldings();
  ASSERT_EQ(2u, holdings.size());
  const auto& cash = holdings.front();  // name order: "Cash" before "Dollars"
  EXPECT_EQ("Cash", cash.name());
  EXPECT_EQ("cash", cash.assetClass());
  EXPECT_EQ("", cash.symbol());
  EXPECT_EQ("global", cash.region());
  EXPECT_EQ("EUR", cash.currency());
  // The new holding has 100 units at a price of 1, costing 100.
  EXPECT_DOUBLE_EQ(100, cash.units());
  EXPECT_DOUBLE_EQ(1, cash.price());
  EXPECT_DOUBLE_EQ(100, cash.costBasis());
  EXPECT_EQ(std::nullopt, cash.acquisitionDate());
  EXPECT_EQ(std::nullopt, cash.appreciationRate());
  // One manual snapshot for the current month, April 2024.
  EXPECT_EQ((std::vector<std::string>{"2024-04 manual 1"}), holdingRows(cash.id()));
  EXPECT_NEAR(100 + 10 * 0.9, balanceOf("broker"), 1e-9);
}

TEST_F(BrokerageTransferTest, AMissingAccountWritesNothing) {
  struct Case {
    const char* name;
    std::string source, receiver;
  };
  // One case per missing side.
  for (const Case& c : {Case{"receiver", "checking", "gone"}, Case{"source", "gone", "broker"}}) {
    auto expense = transaction("t1", c.source, 100, false);
    EXPECT_THROW(await(DatabaseService::insertBrokerageTransfer(expense, c.receiver)), std::exception) << c.name;
    // A failure on either side leaves no transaction, no holding and no balance change.
    EXPECT_TRUE(transactionIds().empty()) << c.name;
    EXPECT_TRUE(brokerHoldings().empty()) << c.name;
    EXPECT_DOUBLE_EQ(0, balanceOf("checking")) << c.name;
  }
}

}  // namespace
}  // namespace vandrelle::testkit
