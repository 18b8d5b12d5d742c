#pragma once

#include <cstdint>
#include <string>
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
// Threads: one job on the SQL worker.
class HoldingMonthSnapshots {
 public:
  // A month's rows: the first one's rowid, and how many the store holds.
  struct Month {
    std::int64_t rowid = 0;
    int rows = 0;
  };

  // Takes in the stored rows of `holdingIds`.
  void load(SqlSession& session, const std::vector<std::string>& holdingIds);
  // Where the rows written from now on start: holding_snapshots gives a new
  // row a rowid above every one it holds.
  static std::int64_t writeMark(SqlSession& session);
  // Takes in the rows of `holdingId` written since `mark`.
  void loadWrittenSince(SqlSession& session, std::int64_t mark, const std::string& holdingId);
  // Records a row the caller has inserted.
  void add(const std::string& holdingId, const std::string& month, std::int64_t rowid);

  // The holding's rows of `month`; null when it has none.
  const Month* find(const std::string& holdingId, const std::string& month) const;

 private:
  void take(SqlSession& session, const std::string& sql, const std::vector<SqlValue>& params);

  std::unordered_map<std::string, std::unordered_map<std::string, Month>> byHolding_;
};

}  // namespace vandrelle
