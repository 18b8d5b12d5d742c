#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sql/sql_session.h"

namespace vandrelle {

// The stored snapshot of each holding and month, as one import knows it:
// read for the stored holdings it touches in one pass over holding_snapshots
// (which has no index on holding and month), then kept current with every row
// written meanwhile, the engine's own included. Without it each row of a file
// would scan the whole table.
//
// A file names a month of a holding in nearly every row, so the months are
// kept flat: one slot of 16 bytes each (holding number and month packed in a
// key, the first row's rowid) in an open-addressing table, rather than a node
// and a text per month, which held more than the file itself.
//
// Threads: one job on the SQL worker.
class HoldingMonthSnapshots {
 public:
  // A month's rows: the first one's rowid, and how many the store holds.
  struct Month {
    std::int64_t rowid = 0;
    int rows = 0;
  };

  // Makes room for `months` more months without growing on the way.
  void reserve(std::size_t months);
  // Takes in the stored rows of `holdingIds`.
  void load(SqlSession& session, const std::vector<std::string>& holdingIds);
  // Where the rows written from now on start: holding_snapshots gives a new
  // row a rowid above every one it holds.
  static std::int64_t writeMark(SqlSession& session);
  // Takes in the rows of `holdingId` written since `mark`.
  void loadWrittenSince(SqlSession& session, std::int64_t mark, const std::string& holdingId);
  // Records a row the caller has inserted. A month that is not "yyyy-MM"
  // with a year from 1 to 9999 (no row of a file has one) is not kept.
  void add(const std::string& holdingId, std::string_view month, std::int64_t rowid);

  // The holding's rows of `month`; nullopt when it has none.
  std::optional<Month> find(const std::string& holdingId, std::string_view month) const;

 private:
  struct Slot {
    std::uint64_t key = 0;  // 0: empty
    std::int64_t rowid = 0;
  };

  void take(SqlSession& session, const std::string& sql, const std::vector<SqlValue>& params);
  std::size_t slotOf(std::uint64_t key) const;  // where `key` is, or the empty slot where it would go
  void rehash(std::size_t capacity);

  std::unordered_map<std::string, std::uint32_t> holdingNumbers_;  // from 1, in the order first met
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  std::unordered_map<std::uint64_t, int> moreRows_;  // keys of months with more than one row → their rows
};

}  // namespace vandrelle
