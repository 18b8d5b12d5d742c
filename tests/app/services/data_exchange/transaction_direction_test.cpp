#include "app/services/data_exchange/transaction_direction.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

struct DirectionCase {
  const char* type;
  double amount;
  bool isIncome;
};

constexpr DirectionCase kDirectionCases[] = {
    {"", 12.5, true},
    {"", -12.5, false},
    {"Standing order", -750, false},   // "standing" holds "in", not as a word
    {"Online purchase", -23.49, false},
    {"Transfer in", -3, true},
    {"Faster Payment In", 2100, true},
    {"INCOMING", -1, true},
    {"Inflow", -1, true},
    {"Out", 5, false},
    {"Outgoing transfer", 5, false},
    {"outflow", 5, false},
    {"Payout", -5, false},            // "out" only inside a word: the sign decides
    {"Debit Card", 5, false},
    {"direct debit", 5, false},
    {"EXPENSES", 5, false},
    {"Credit", -5, true},
    {"Other income", -5, true},
    {"Reddito in entrata", -5, true},  // a word among others
    {"Rückzahlung in", -5, true},
    {"Dépôt", -5, false},
    {"Credit/Debit", 5, false},        // debit is looked for first
};

TEST(TransactionDirection, TypeWordsThenTheSignDecide) {
  for (const auto& c : kDirectionCases)
    EXPECT_EQ(c.isIncome, isIncomeByTypeCell(c.type, c.amount)) << '"' << c.type << "\" " << c.amount;
}

}  // namespace
}  // namespace vandrelle
