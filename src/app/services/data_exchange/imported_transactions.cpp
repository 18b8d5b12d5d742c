#include "app/services/data_exchange/imported_transactions.h"

#include <stdexcept>
#include <utility>

#include "app/services/data_exchange/csv_header_helpers.h"
#include "app/services/ledger/pending_holding_links.h"

namespace vandrelle {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument("Not a UUID: a character that is not a hex digit");
}

constexpr bool isUuidDash(std::size_t position) {
  return position == 8 || position == 13 || position == 18 || position == 23;
}

}  // namespace

std::array<unsigned char, 16> uuidBytes(std::string_view text) {
  if (text.size() != 36) throw std::invalid_argument("Not a UUID: " + std::string(text));
  std::array<unsigned char, 16> bytes{};
  std::size_t next = 0;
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
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

ImportedTransactions::ImportedTransactions(std::shared_ptr<const CsvTable> table, const TransactionColumns& columns,
                                           nlohmann::ordered_json commonMetadata, std::string defaultAccountName)
    : table_(std::move(table)),
      columns_(columns),
      commonMetadata_(std::move(commonMetadata)),
      defaultAccountName_(std::move(defaultAccountName)) {}

std::uint32_t ImportedTransactions::textIndex(std::string_view text) {
  const auto [found, isNew] = textIndexes_.try_emplace(std::string(text), static_cast<std::uint32_t>(texts_.size()));
  if (isNew) texts_.emplace_back(text);
  return found->second;
}

std::string_view ImportedTransactions::descriptionOf(const Planned& planned) const {
  return readCell((*table_)[planned.record], columns_.description);
}

Transaction ImportedTransactions::operator[](std::size_t index) const {
  return index < planned_.size() ? made(planned_[index]) : appended_[index - planned_.size()];
}

Transaction ImportedTransactions::at(std::size_t index) const {
  if (index >= size()) throw std::out_of_range("No imported transaction " + std::to_string(index));
  return (*this)[index];
}

Transaction ImportedTransactions::made(const Planned& planned) const {
  const CsvRecord row = (*table_)[planned.record];
  const std::string description(readCell(row, columns_.description));
  nlohmann::ordered_json metadata = commonMetadata_;
  if (planned.pendingLink) {
    const std::string_view accountCell = readCell(row, columns_.account);
    const std::string_view linkAccount = readCell(row, columns_.linkedHoldingAccount);
    metadata[kPendingHoldingIdKey] = readCell(row, columns_.linkedHoldingId);
    metadata[kPendingHoldingSymbolKey] = readCell(row, columns_.linkedHoldingSymbol);
    metadata[kPendingHoldingNameKey] = readCell(row, columns_.linkedHoldingName);
    metadata[kPendingHoldingAccountKey] =
        !linkAccount.empty() ? linkAccount : !accountCell.empty() ? accountCell : std::string_view(defaultAccountName_);
  }
  return Transaction(Transaction::Fields{
      .id = uuidText(planned.id),
      .accountId = texts_[planned.accountId],
      .amount = planned.amount,
      .date = planned.date,
      .description = description,
      .category = texts_[planned.category],
      .isIncome = planned.isIncome,
      .currency = texts_[planned.currency],
      .originalDescription = description,
      .metadata = std::move(metadata),
      .linkedHoldingId = planned.holdingId == kNoText ? std::nullopt : std::optional(texts_[planned.holdingId]),
  });
}

}  // namespace vandrelle
