#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/models/transaction.h"
#include "app/services/data_exchange/date_order.h"
#include "app/services/data_exchange/transaction_columns.h"
#include "platform/csv/csv_table.h"

namespace vandrelle {

// The new transactions of a read transactions file, kept small: each is a
// row of the file's decoded table (shared, not copied) with what reading it
// decided, and becomes a Transaction only when asked for, one at a time. A
// file's worth of them costs a few dozen bytes a row beside the file itself,
// where whole transactions would cost many times the file.
//
// Threads: any; a value, and reading it from several threads is safe.
class ImportedTransactions {
 public:
  // What reading a row decided; the rest (its date, amount and direction
  // among them) is read again from the row.
  struct Planned {
    std::uint32_t record = 0;  // in the table
    std::uint32_t accountId = 0;  // these three index the texts
    std::uint32_t category = 0;
    std::uint32_t currency = 0;
    std::uint32_t holdingId = kNoText;
    bool pendingLink = false;  // the row names a holding that was not found
    std::array<unsigned char, 16> id{};
  };
  static constexpr std::uint32_t kNoText = UINT32_MAX;

  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Transaction;
    using reference = Transaction;
    using pointer = void;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Transaction operator*() const { return (*owner_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    friend class ImportedTransactions;
    Iterator(const ImportedTransactions* owner, std::size_t index) : owner_(owner), index_(index) {}
    const ImportedTransactions* owner_ = nullptr;
    std::size_t index_ = 0;
  };

  ImportedTransactions() = default;
  // Rows of `table`, read through `columns` with dates in `dateOrder`, of
  // rows whose date and amount have been read; every transaction's metadata
  // begins as `commonMetadata`; a row without an account cell belongs to
  // the account named `defaultAccountName`.
  ImportedTransactions(std::shared_ptr<const CsvTable> table, const TransactionColumns& columns,
                       DateOrder dateOrder, nlohmann::ordered_json commonMetadata, std::string defaultAccountName);

  void reserve(std::size_t rows) { planned_.reserve(rows); }
  // The index of `text` among the texts, added when new.
  std::uint32_t textIndex(std::string_view text);
  void add(const Planned& planned) { planned_.push_back(planned); }
  // A whole transaction after the planned ones.
  void push_back(Transaction transaction) { appended_.push_back(std::move(transaction)); }

  std::size_t size() const { return planned_.size() + appended_.size(); }
  bool empty() const { return size() == 0; }
  // The transaction at `index`, below size(); at() checks.
  Transaction operator[](std::size_t index) const;
  Transaction at(std::size_t index) const;
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  // How many of the file's data rows come before the row of the
  // transaction at `index`: all those of the planned ones for one added
  // whole.
  std::size_t rowsBefore(std::size_t index) const;

  // The duplicate key (csv_import::transactionKey) of the planned
  // transaction at `index`.
  std::string duplicateKeyOf(std::size_t index) const;

 private:
  struct Values {
    LocalDateTime date;
    double amount;
    bool isIncome;
  };
  Values valuesOf(CsvRecord row) const;
  Transaction made(const Planned& planned) const;

  std::shared_ptr<const CsvTable> table_;
  TransactionColumns columns_;
  DateOrder dateOrder_ = DateOrder::dayFirst;
  nlohmann::ordered_json commonMetadata_;
  std::string defaultAccountName_;
  std::vector<std::string> texts_;
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> textIndexes_;
  std::vector<Planned> planned_;
  std::vector<Transaction> appended_;
};

// The 16 bytes of a UUID in its text form, and the text form of 16 bytes.
std::array<unsigned char, 16> uuidBytes(std::string_view text);
std::string uuidText(const std::array<unsigned char, 16>& bytes);

}  // namespace vandrelle
