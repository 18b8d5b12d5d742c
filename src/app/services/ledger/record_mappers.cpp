/*
 * Converts between database rows and ledger models in both directions. The map functions parse
 * stored texts (date-times, comma-joined tags, JSON metadata) and throw on any that do not read.
 * The create…Companion functions first check that dates and metadata are storable, then render
 * them as text. parseStoredDateTime is the shared date reader.
 */
#include "app/services/ledger/record_mappers.h"

#include <stdexcept>
#include <utility>

#include "platform/backend/nesting_bounded_json.h"
#include "platform/clock/iso_date_time.h"
#include "app/services/ledger/storable_values.h"

namespace vandrelle {
namespace {

std::vector<std::string> splitTags(const std::string& text) {
  std::vector<std::string> tags;
  // Empty text is no tags rather than one empty tag.
  if (text.empty()) return tags;
  std::size_t start = 0;
  for (;;) {
    const auto comma = text.find(',', start);
    // When no comma remains, comma is npos, so the length is huge and substr takes the rest of the
    // text.
    tags.push_back(text.substr(start, comma - start));
    // The piece is pushed before the check, so "a,,b" gives three tags and "a," ends with an empty
    // tag.
    if (comma == std::string::npos) return tags;
    start = comma + 1;
  }
}

std::string joinTags(const std::vector<std::string>& tags) {
  std::string text;
  // No separator goes before the first tag, so {"a","b"} gives "a,b", which splitTags reads back;
  // an empty list gives the empty text.
  for (std::size_t i = 0; i < tags.size(); ++i) text += (i == 0 ? "" : ",") + tags[i];
  return text;
}

nlohmann::ordered_json parseMetadata(const std::string& text) {
  auto value = parseNestingBoundedJson<nlohmann::ordered_json>(text);
  // Valid JSON that is an array, string or number is still rejected, so metadata always maps to an
  // object.
  if (!value.is_object()) throw std::runtime_error("Transaction metadata is not a JSON object: " + text);
  return value;
}

Value<std::string> optionalText(const std::optional<std::string>& value) { return Value<std::string>(value); }

}  // namespace

LocalDateTime parseStoredDateTime(const std::string& text) {
  // The function throws rather than returning a default, so an unreadable date fails the whole
  // read.
  if (auto parsed = parseIsoDateTime(text)) return *parsed;
  throw std::runtime_error("Invalid date-time text: \"" + text + "\"");
}

// A missing institution becomes the empty string; lastSynced is parsed only when present and
// otherwise stays absent.
Account mapAccount(DriftAccount row) {
  return Account({
      .id = std::move(row.id),
      .name = std::move(row.name),
      .type = std::move(row.type),
      .balance = row.balance,
      .currency = std::move(row.currency),
      .institution = row.institution.value_or(""),
      .lastSynced = row.lastSynced ? std::optional(parseStoredDateTime(*row.lastSynced)) : std::nullopt,
      .assetClass = std::move(row.assetClass),
      .region = std::move(row.region),
      .countryCode = std::move(row.countryCode),
      .targetAllocationPct = row.targetAllocationPct,
  });
}

AccountsCompanion createAccountCompanion(const Account& account) {
  // The check runs only when a sync time is set; an absent one is stored as null.
  if (account.lastSynced()) requireStorableDate(*account.lastSynced(), "Account.lastSynced");
  return AccountsCompanion{
      .id = account.id(),
      .name = account.name(),
      .type = account.type(),
      .balance = account.balance(),
      .currency = account.currency(),
      .institution = account.institution(),
      .lastSynced = account.lastSynced() ? Value<std::string>(toIsoString(*account.lastSynced()))
                                         : Value<std::string>(std::nullopt),
      .assetClass = account.assetClass(),
      .region = account.region(),
      .countryCode = account.countryCode(),
      .targetAllocationPct = account.targetAllocationPct(),
  };
}

// The date is mandatory and must parse; metadata is parsed only when stored, and it must be an
// object.
Transaction mapTransaction(DriftTransaction row) {
  return Transaction({
      .id = std::move(row.id),
      .accountId = std::move(row.accountId),
      .amount = row.amount,
      .date = parseStoredDateTime(row.date),
      .description = std::move(row.description),
      .category = std::move(row.category),
      .isIncome = row.isIncome,
      .currency = std::move(row.currency),
      .originalDescription = std::move(row.originalDescription),
      .metadata = row.metadata ? std::optional(parseMetadata(*row.metadata)) : std::nullopt,
      .isReconciled = row.isReconciled,
      .receiptPath = std::move(row.receiptPath),
      .tags = splitTags(row.tags),
      .linkedHoldingId = std::move(row.linkedHoldingId),
  });
}

TransactionsCompanion createTransactionCompanion(const Transaction& transaction) {
  // Both checks run before any text is built, so an unstorable value throws and no companion is
  // made.
  requireStorableDate(transaction.date(), "Transaction.date");
  requireStorableMetadata(transaction.metadata(), "Transaction.metadata");
  return TransactionsCompanion{
      .id = transaction.id(),
      .accountId = transaction.accountId(),
      .amount = transaction.amount(),
      .date = toIsoString(transaction.date()),
      .description = transaction.description(),
      .category = transaction.category(),
      .isIncome = transaction.isIncome(),
      .currency = transaction.currency(),
      .originalDescription = optionalText(transaction.originalDescription()),
      .isReconciled = transaction.isReconciled(),
      .receiptPath = optionalText(transaction.receiptPath()),
      .tags = joinTags(transaction.tags()),
      .metadata = transaction.metadata() ? Value<std::string>(transaction.metadata()->dump())
                                         : Value<std::string>(std::nullopt),
      .linkedHoldingId = optionalText(transaction.linkedHoldingId()),
  };
}

// nextDate is mandatory, so a row whose text does not parse fails to map.
RecurringTransaction mapRecurringTransaction(DriftRecurringTransaction row) {
  return RecurringTransaction({
      .id = std::move(row.id),
      .accountId = std::move(row.accountId),
      .amount = row.amount,
      .description = std::move(row.description),
      .category = std::move(row.category),
      .isIncome = row.isIncome,
      .currency = std::move(row.currency),
      .frequency = std::move(row.frequency),
      .nextDate = parseStoredDateTime(row.nextDate),
      .isActive = row.isActive,
      .linkedHoldingId = std::move(row.linkedHoldingId),
  });
}

RecurringTransactionsCompanion createRecurringCompanion(const RecurringTransaction& series) {
  // The date is checked before it is rendered, so an unstorable date throws instead of being
  // written.
  requireStorableDate(series.nextDate(), "RecurringTransaction.nextDate");
  return RecurringTransactionsCompanion{
      .id = series.id(),
      .accountId = series.accountId(),
      .amount = series.amount(),
      .description = series.description(),
      .category = series.category(),
      .isIncome = series.isIncome(),
      .currency = series.currency(),
      .frequency = series.frequency(),
      .nextDate = toIsoString(series.nextDate()),
      .isActive = series.isActive(),
      .linkedHoldingId = optionalText(series.linkedHoldingId()),
  };
}

}  // namespace vandrelle
