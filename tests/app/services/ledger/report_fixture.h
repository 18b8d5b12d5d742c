#pragma once

#include <string>
#include <vector>

#include "tests/app/services/ledger/ledger_fixture.h"
#include "app/models/investment_holding.h"

namespace vandrelle::testkit {

// A ledger world for the reports: accounts of a type with a set balance,
// holdings and snapshots stored as given, and readers of report rows.
class ReportTest : public LedgerTest {
 protected:
  // Stores the account, then sets its balance as given (transaction writes
  // recompute it, so call it again after them where the balance matters).
  void storeAccount(const std::string& id, const std::string& type, double balance,
                    const std::string& currency = "EUR");
  void setBalance(const std::string& accountId, double balance);
  void storeTransaction(const std::string& id, const std::string& accountId, double amount, bool isIncome,
                        LocalDateTime date, const std::string& category = "Food",
                        const std::string& currency = "EUR");
  void storeHolding(const InvestmentHolding& holding);
  void storeSnapshot(const std::string& holdingId, const std::string& month, double units, double price,
                     const std::string& source, const std::string& currency = "EUR");
  void useBaseCurrency(const std::string& code);

  // "month" → "netWorth" of a series.
  static std::vector<std::pair<std::string, double>> netWorthOf(const std::vector<ReportRow>& rows);

 private:
  int snapshots_ = 0;
};

}  // namespace vandrelle::testkit
