/*
 * Holds the budgeting sheets' rules without any widget: filters for the categories and accounts a
 * sheet offers, a new goal's colour, the reading of typed amounts, and the mapping between a
 * linked account and its place in a "None"-first list. The functions share no state. The account
 * filters return copies of the kept accounts in input order.
 */
#include "app/screens/budgeting/planning_sheet_rules.h"

#include "platform/format/number_reading.h"
#include "platform/text/ascii.h"

namespace vandrelle::planning_sheet_rules {
namespace {

constexpr char kTransfersId[] = "transfers";

// In UTF-8, continuation bytes have their top two bits set to 10, so counting only the other bytes
// counts code points.
bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

std::vector<Account> withoutTypes(const std::vector<Account>& accounts, std::initializer_list<std::string_view> types) {
  std::vector<Account> kept;
  for (const auto& account : accounts) {
    const std::string type = asciiLowerCase(account.type());
    bool excluded = false;
    // Only the account's type is lower-cased, so "Asset" and "asset" both match; the excluded
    // types must be passed in lower case.
    for (std::string_view excludedType : types) excluded = excluded || type == excludedType;
    if (!excluded) kept.push_back(account);
  }
  return kept;
}

}  // namespace

std::vector<Category> budgetCategories(const std::vector<Category>& checking) {
  std::vector<Category> offered;
  for (const auto& category : checking)
    if (!category.isIncome() && category.id() != kTransfersId) offered.push_back(category);
  return offered;
}

std::vector<Account> goalAccounts(const std::vector<Account>& accounts) {
  return withoutTypes(accounts, {"asset", "liability", "investment"});
}

std::vector<Account> transactionTabAccounts(const std::vector<Account>& accounts) {
  return withoutTypes(accounts, {"broker"});
}

std::int64_t goalColor(std::string_view trimmedName) {
  std::size_t characters = 0;
  for (char byte : trimmedName)
    if (!isContinuationByte(byte)) ++characters;
  // "Trip" has 4 characters, and 4 % 5 = 4 picks the fifth colour. "Café" is 5 bytes but 4
  // characters, so it picks the same colour.
  return kGoalPalette[characters % kGoalPalette.size()];
}

// A failed read becomes 0, so an empty or malformed field counts as zero.
double moneyAmount(std::string_view text) { return readNumber(text).value_or(0); }

GoalConfig linkedGoalConfig(const std::string& accountId, std::string_view autoSaveText,
                            const std::optional<std::string>& frequency, LocalDateTime lastAutoSave) {
  // Unlike moneyAmount, a failed read leaves autoSaveAmount empty instead of 0.
  return GoalConfig{.linkedAccountId = accountId,
                    .autoSaveAmount = readNumber(autoSaveText),
                    .autoSaveFrequency = frequency,
                    .lastAutoSaveDate = lastAutoSave};
}

std::size_t linkPosition(const std::vector<Account>& offered, const std::optional<std::string>& linkedId) {
  if (!linkedId) return 0;
  for (std::size_t i = 0; i < offered.size(); ++i)
    if (offered[i].id() == *linkedId) return i + 1;
  return 0;
}

}  // namespace vandrelle::planning_sheet_rules
