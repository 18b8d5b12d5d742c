/*
 * Holds a file's planned transactions as compact references into the shared CSV table and builds
 * each Transaction on demand, beside conversions between a UUID's text and its 16 bytes. Reading
 * code interns texts through textIndex and adds Planned rows; made rereads a row's date, amount,
 * description and holding cells through the same columns, so the table and columns must still read
 * as they did when the row was planned, or valuesOf throws. Whole transactions pushed later follow
 * the planned ones in index order.
 */
#include "app/services/data_exchange/imported_transactions.h"

#include <stdexcept>
#include <utility>

#include "app/services/data_exchange/csv_header_helpers.h"
#include "app/services/data_exchange/csv_import.h"
#include "app/services/data_exchange/flexible_date.h"
#include "app/services/data_exchange/transaction_amount.h"
#include "app/services/ledger/pending_holding_links.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument("Not a UUID: a character that is not a hex digit");
}

// Text positions of the four dashes in the 8-4-4-4-12 form.
constexpr bool isUuidDash(std::size_t position) {
  return position == 8 || position == 13 || position == 18 || position == 23;
}

}  // namespace

std::array<unsigned char, 16> uuidBytes(std::string_view text) {
  if (text.size() != 36) throw std::invalid_argument("Not a UUID: " + std::string(text));
  std::array<unsigned char, 16> bytes{};
  std::size_t next = 0;
  // The index steps over a dash when it lands on one: after 0 to 7 it reaches 8, moves to 9 and
  // reads 9 and 10, so the 32 hex digits fill the 16 bytes.
  for (std::size_t i = 0; i < text.size(); i += 2) {
    if (isUuidDash(i)) ++i;
    bytes[next++] = static_cast<unsigned char>(hexValue(text[i]) * 16 + hexValue(text[i + 1]));
  }
  return bytes;
}

std::string uuidText(const std::array<unsigned char, 16>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A dash before bytes 4, 6, 8 and 10 gives groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

ImportedTransactions::ImportedTransactions(std::shared_ptr<const CsvTable> table, const TransactionColumns& columns,
                                           DateOrder dateOrder, nlohmann::ordered_json commonMetadata,
                                           std::string defaultAccountName)
    : table_(std::move(table)),
      columns_(columns),
      dateOrder_(dateOrder),
      commonMetadata_(std::move(commonMetadata)),
      defaultAccountName_(std::move(defaultAccountName)) {}

std::uint32_t ImportedTransactions::textIndex(std::string_view text) {
  // Looked up as a view first: most rows repeat a text already indexed.
  if (const auto found = textIndexes_.find(text); found != textIndexes_.end()) return found->second;
  // The new index is the text's position in texts_; the map keeps its own copy of the key, so the
  // view need not outlive the call.
  const auto index = static_cast<std::uint32_t>(texts_.size());
  textIndexes_.emplace(std::string(text), index);
  texts_.emplace_back(text);
  return index;
}

ImportedTransactions::Values ImportedTransactions::valuesOf(CsvRecord row) const {
  const auto date = parseFlexibleDate(readCell(row, columns_.date), dateOrder_);
  const auto amount = transactionAmountOf(row, columns_);
  // Planned rows are ones whose date and amount read, so failing here means the table or columns
  // no longer read the same.
  if (!date || !amount) throw std::logic_error("A planned transaction's row has lost its date or amount");
  return {*date, amount->amount, amount->isIncome};
}

std::size_t ImportedTransactions::rowsBefore(std::size_t index) const {
  if (planned_.empty()) return 0;
  // The first record is the header.
  return index < planned_.size() ? planned_[index].record - 1 : planned_.back().record;
}

std::string ImportedTransactions::duplicateKeyOf(std::size_t index) const {
  const Planned& planned = planned_[index];
  const CsvRecord row = (*table_)[planned.record];
  const Values values = valuesOf(row);
  // The key is built from the planned account id text, the ISO date, the description cell, the
  // direction and the amount.
  return csv_import::transactionKey(texts_[planned.accountId], toIsoDate(values.date),
                                    readCell(row, columns_.description), values.isIncome, values.amount);
}

Transaction ImportedTransactions::operator[](std::size_t index) const {
  // No bounds check here: indices from planned_.size() on go to appended_.
  return index < planned_.size() ? made(planned_[index]) : appended_[index - planned_.size()];
}

Transaction ImportedTransactions::at(std::size_t index) const {
  if (index >= size()) throw std::out_of_range("No imported transaction " + std::to_string(index));
  return (*this)[index];
}

Transaction ImportedTransactions::made(const Planned& planned) const {
  const CsvRecord row = (*table_)[planned.record];
  const Values values = valuesOf(row);
  const std::string description(readCell(row, columns_.description));
  nlohmann::ordered_json metadata = commonMetadata_;
  if (planned.pendingLink) {
    const std::string_view accountCell = readCell(row, columns_.account);
    const std::string_view linkAccount = readCell(row, columns_.linkedHoldingAccount);
    metadata[kPendingHoldingIdKey] = readCell(row, columns_.linkedHoldingId);
    metadata[kPendingHoldingSymbolKey] = readCell(row, columns_.linkedHoldingSymbol);
    metadata[kPendingHoldingNameKey] = readCell(row, columns_.linkedHoldingName);
    // The holding's account is the link column's cell, else the row's account cell, else the
    // default account name, since a row without an account cell belongs to that account.
    metadata[kPendingHoldingAccountKey] =
        !linkAccount.empty() ? linkAccount : !accountCell.empty() ? accountCell : std::string_view(defaultAccountName_);
  }
  return Transaction(Transaction::Fields{
      .id = uuidText(planned.id),
      .accountId = texts_[planned.accountId],
      .amount = values.amount,
      .date = values.date,
      .description = description,
      .category = texts_[planned.category],
      .isIncome = values.isIncome,
      .currency = texts_[planned.currency],
      .originalDescription = description,
      .metadata = std::move(metadata),
      .linkedHoldingId = planned.holdingId == kNoText ? std::nullopt : std::optional(texts_[planned.holdingId]),
  });
}

}  // namespace vandrelle
