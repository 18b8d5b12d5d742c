/*
 * Reads the records of a transactions CSV one at a time into a planned import, then hands back the
 * whole result through finish. Each row is parsed, checked, resolved to an account, and checked
 * for duplicates against stored keys and earlier rows of the file. It is then categorised, linked
 * to a holding, and added to result_.transactions with its texts stored as indexes. Keyword rules
 * start from the stored rules and are updated by rows that carry a category. The taught rules
 * leave through finish. read may be called many times, and finish once, at the end.
 */
#include "app/services/data_exchange/transaction_row_reader.h"

#include <optional>
#include <utility>

#include "app/services/data_exchange/account_type_name.h"
#include "app/services/data_exchange/csv_header_helpers.h"
#include "app/services/data_exchange/csv_import.h"
#include "app/services/data_exchange/currency_code.h"
#include "app/services/data_exchange/flexible_date.h"
#include "app/services/data_exchange/transaction_amount.h"
#include "platform/clock/iso_date_time.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

// The account name for rows with an empty account cell; it is also given to ImportedTransactions.
constexpr char kImportDefaultAccountName[] = "Imported";
// Normalised descriptions shorter than this teach no rule.
constexpr std::size_t kShortestTaughtKeyword = 4;

// The link cells of a row; the account falls back to the row's account.
HoldingLinkIndex::Naming linkOf(CsvRecord row, const TransactionColumns& columns, std::string_view accountName) {
  const std::string_view account = readCell(row, columns.linkedHoldingAccount);
  return {.id = readCell(row, columns.linkedHoldingId),
          .symbol = readCell(row, columns.linkedHoldingSymbol),
          .name = readCell(row, columns.linkedHoldingName),
          .account = account.empty() ? accountName : account};
}

// An account alone does not name a holding, because it always falls back to the row's account.
bool namesHolding(const HoldingLinkIndex::Naming& link) {
  return !link.id.empty() || !link.symbol.empty() || !link.name.empty();
}

}  // namespace

TransactionRowReader::TransactionRowReader(std::shared_ptr<const CsvTable> table, const TransactionColumns& columns,
                                           DateOrder dateOrder, TransactionImportBasis basis,
                                           const CategorizationSession& categories, const CategoryRules& storedRules,
                                           std::string importedAt)
    : columns_(columns),
      dateOrder_(dateOrder),
      holdings_(std::move(basis.holdings)),
      storedKeys_(std::move(basis.storedKeys)),
      fileKeys_(table->size(), [this](std::uint32_t index) { return result_.transactions.duplicateKeyOf(index); }),
      accounts_(basis.accounts),
      categories_(categories),
      table_(table) {
  // Stored rules are learned first, so categories met in the file override them.
  for (const auto& [keyword, category] : storedRules) learn(keyword, category);
  result_.transactions = ImportedTransactions(
      std::move(table), columns, dateOrder, {{"import_source", "csv"}, {"imported_at", std::move(importedAt)}},
      kImportDefaultAccountName);
  result_.transactions.reserve(table_->size());
}

void TransactionRowReader::learn(std::string keyword, const std::string& category) {
  // try_emplace keeps a keyword's first position, and a later category replaces only the value, so
  // the latest category wins in the earliest slot.
  const auto [found, isNew] = ruleIndex_.try_emplace(keyword, rules_.size());
  if (isNew) {
    rules_.emplace_back(std::move(keyword), category);
  } else {
    rules_[found->second].second = category;
  }
}

void TransactionRowReader::read(std::size_t record) {
  const CsvRecord row = (*table_)[record];
  const auto date = parseFlexibleDate(readCell(row, columns_.date), dateOrder_);
  const std::string_view description = readCell(row, columns_.description);
  const auto amount = date && !description.empty() ? transactionAmountOf(row, columns_) : std::nullopt;
  // A row is skipped when its date does not parse, its description is empty, or every amount cell
  // reads as 0.
  if (!amount) {
    ++result_.skippedRows;
    return;
  }

  const std::string_view accountCell = readCell(row, columns_.account);
  const std::string_view accountName = accountCell.empty() ? kImportDefaultAccountName : accountCell;
  const std::string_view typeCell = readCell(row, columns_.accountType);
  // The account type and currency matter only when accountFor has to create the account; a missing
  // currency defaults to "EUR".
  const std::string newAccountType = normalizeAccountType(typeCell, "checking");
  const std::string cellCurrency = normalizeCurrency(readCell(row, columns_.currency), "");
  const Account& account = accounts_.accountFor({.name = accountName,
                                                 .newAccountType = newAccountType,
                                                 .recognizedType = recognizedAccountType(typeCell),
                                                 .currency = cellCurrency.empty() ? "EUR" : cellCurrency});

  const std::string key =
      csv_import::transactionKey(account.id(), toIsoDate(*date), description, amount->isIncome, amount->amount);
  // The index is the count of transactions planned so far, which is the index the row gets if it
  // is added.
  const auto index = static_cast<std::uint32_t>(result_.transactions.size());
  // Stored keys are checked first. Once fileKeys_ accepts the key, nothing before add returns, so
  // the index always reaches a planned transaction before any later keyOf_ call reads it.
  if (storedKeys_.contains(key) || !fileKeys_.insert(key, index)) {
    ++result_.duplicateCount;
    return;
  }

  const std::string_view categoryCell = readCell(row, columns_.category);
  std::string category;
  // An empty category cell is filled by the categoriser and counted; a given one is normalised and
  // may teach a rule.
  if (categoryCell.empty()) {
    category = categories_.categorize(description, amount->isIncome);
    ++result_.autoCategorizedCount;
  } else {
    category = categories_.normalizeCategory(categoryCell, amount->isIncome);
    std::string keyword = CategorizationService::normalizeText(description);
    // Normalised keywords of at least 4 characters teach their category, unless it is the expense
    // fallback category.
    if (keyword.size() >= kShortestTaughtKeyword && category != CategorizationService::fallbackCategory(false)) learn(std::move(keyword), category);
  }

  // The row's own currency comes first, then the account's, then "EUR".
  const std::string currency = cellCurrency.empty() ? normalizeCurrency(account.currency(), "EUR") : cellCurrency;

  const HoldingLinkIndex::Naming link = linkOf(row, columns_, accountName);
  const auto holdingId = holdings_.find(link);
  auto& planned = result_.transactions;
  planned.add({.record = static_cast<std::uint32_t>(record),
               .accountId = planned.textIndex(account.id()),
               .category = planned.textIndex(category),
               .currency = planned.textIndex(currency),
               .holdingId = holdingId ? planned.textIndex(*holdingId) : ImportedTransactions::kNoText,
               .pendingLink = !holdingId && namesHolding(link),
               .id = uuidBytes(newUuid())});
}

// Rvalue-only, so the reader is consumed; the rules and the result are moved out.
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
