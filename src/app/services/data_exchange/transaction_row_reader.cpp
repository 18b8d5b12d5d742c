#include "app/services/data_exchange/transaction_row_reader.h"

#include <cmath>
#include <optional>
#include <utility>

#include "app/services/data_exchange/account_type_name.h"
#include "app/services/data_exchange/csv_header_helpers.h"
#include "app/services/data_exchange/csv_import.h"
#include "app/services/data_exchange/currency_code.h"
#include "app/services/data_exchange/flexible_date.h"
#include "app/services/data_exchange/flexible_number.h"
#include "app/services/data_exchange/transaction_direction.h"
#include "platform/clock/iso_date_time.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

using Json = nlohmann::ordered_json;

constexpr char kImportDefaultAccountName[] = "Imported";
constexpr std::size_t kShortestTaughtKeyword = 4;

struct AmountAndDirection {
  double amount = 0;
  bool isIncome = false;
};

// Nothing when every amount cell reads as 0.
std::optional<AmountAndDirection> amountOf(CsvRecord row, const TransactionColumns& columns) {
  const double credit = parseFlexibleNumber(readCell(row, columns.credit));
  if (credit != 0) return AmountAndDirection{std::fabs(credit), true};
  const double debit = parseFlexibleNumber(readCell(row, columns.debit));
  if (debit != 0) return AmountAndDirection{std::fabs(debit), false};
  const double amount = parseFlexibleNumber(readCell(row, columns.amount));
  if (amount == 0) return std::nullopt;
  return AmountAndDirection{std::fabs(amount), isIncomeByTypeCell(readCell(row, columns.type), amount)};
}

// The link cells of a row; the account falls back to the row's account.
HoldingLinkIndex::Naming linkOf(CsvRecord row, const TransactionColumns& columns, std::string_view accountName) {
  const std::string_view account = readCell(row, columns.linkedHoldingAccount);
  return {.id = readCell(row, columns.linkedHoldingId),
          .symbol = readCell(row, columns.linkedHoldingSymbol),
          .name = readCell(row, columns.linkedHoldingName),
          .account = account.empty() ? accountName : account};
}

bool namesHolding(const HoldingLinkIndex::Naming& link) {
  return !link.id.empty() || !link.symbol.empty() || !link.name.empty();
}

// Every row's metadata begins as a copy of `common`, which is cheaper than
// building the object anew.
Json importMetadataOf(const Json& common, const HoldingLinkIndex::Naming* pendingLink) {
  Json metadata = common;
  if (pendingLink) {
    metadata[kPendingHoldingIdKey] = pendingLink->id;
    metadata[kPendingHoldingSymbolKey] = pendingLink->symbol;
    metadata[kPendingHoldingNameKey] = pendingLink->name;
    metadata[kPendingHoldingAccountKey] = pendingLink->account;
  }
  return metadata;
}

}  // namespace

TransactionRowReader::TransactionRowReader(const TransactionColumns& columns, DateOrder dateOrder,
                                           TransactionImportBasis basis, const CategorizationSession& categories,
                                           const CategoryRules& storedRules, std::string importedAt,
                                           std::size_t rows)
    : columns_(columns),
      dateOrder_(dateOrder),
      holdings_(std::move(basis.holdings)),
      knownKeys_(std::move(basis.storedKeys)),
      accounts_(basis.accounts),
      categories_(categories),
      commonMetadata_{{"import_source", "csv"}, {"imported_at", std::move(importedAt)}} {
  for (const auto& [keyword, category] : storedRules) learn(keyword, category);
  knownKeys_.reserve(knownKeys_.size() + rows);
  result_.transactions.reserve(rows);
}

void TransactionRowReader::learn(std::string keyword, const std::string& category) {
  const auto [found, isNew] = ruleIndex_.try_emplace(keyword, rules_.size());
  if (isNew) {
    rules_.emplace_back(std::move(keyword), category);
  } else {
    rules_[found->second].second = category;
  }
}

void TransactionRowReader::read(CsvRecord row) {
  const auto date = parseFlexibleDate(readCell(row, columns_.date), dateOrder_);
  const std::string_view description = readCell(row, columns_.description);
  const auto amount = date && !description.empty() ? amountOf(row, columns_) : std::nullopt;
  if (!amount) {
    ++result_.skippedRows;
    return;
  }

  const std::string_view accountCell = readCell(row, columns_.account);
  const std::string_view accountName = accountCell.empty() ? kImportDefaultAccountName : accountCell;
  const std::string_view typeCell = readCell(row, columns_.accountType);
  const std::string newAccountType = normalizeAccountType(typeCell, "checking");
  const std::string cellCurrency = normalizeCurrency(readCell(row, columns_.currency), "");
  const Account& account = accounts_.accountFor({.name = accountName,
                                                 .newAccountType = newAccountType,
                                                 .recognizedType = recognizedAccountType(typeCell),
                                                 .currency = cellCurrency.empty() ? "EUR" : cellCurrency});

  if (!knownKeys_
           .insert(csv_import::transactionKey(account.id(), toIsoDate(*date), description, amount->isIncome,
                                                    amount->amount))
           .second) {
    ++result_.duplicateCount;
    return;
  }

  const std::string_view categoryCell = readCell(row, columns_.category);
  std::string category;
  if (categoryCell.empty()) {
    category = categories_.categorize(description, amount->isIncome);
    ++result_.autoCategorizedCount;
  } else {
    category = categories_.normalizeCategory(categoryCell, amount->isIncome);
    std::string keyword = CategorizationService::normalizeText(description);
    if (keyword.size() >= kShortestTaughtKeyword && category != CategorizationService::fallbackCategory(false)) learn(std::move(keyword), category);
  }

  std::string currency = cellCurrency.empty() ? normalizeCurrency(account.currency(), "EUR") : cellCurrency;

  const HoldingLinkIndex::Naming link = linkOf(row, columns_, accountName);
  auto holdingId = holdings_.find(link);
  const bool pending = !holdingId && namesHolding(link);

  result_.transactions.emplace_back(Transaction::Fields{
      .id = newUuid(),
      .accountId = account.id(),
      .amount = amount->amount,
      .date = *date,
      .description = std::string(description),
      .category = std::move(category),
      .isIncome = amount->isIncome,
      .currency = std::move(currency),
      .originalDescription = std::string(description),
      .metadata = importMetadataOf(commonMetadata_, pending ? &link : nullptr),
      .linkedHoldingId = std::move(holdingId),
  });
}

CsvTransactionImportResult TransactionRowReader::finish() && {
  result_.importedCount = static_cast<int>(result_.transactions.size());
  result_.accountsToCreate = accounts_.created();
  result_.accountsCreated = static_cast<int>(result_.accountsToCreate.size());
  result_.accountsWithNamedType = accounts_.createdWithNamedType();
  result_.accountsToRetype = accounts_.retyped();
  result_.rulesToStore = std::move(rules_);
  return std::move(result_);
}

}  // namespace vandrelle
