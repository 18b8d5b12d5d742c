#include "app/services/data_exchange/holding_month_snapshots.h"

#include <nlohmann/json.hpp>

namespace vandrelle {

void HoldingMonthSnapshots::load(SqlSession& session, const std::vector<std::string>& holdingIds) {
  if (holdingIds.empty()) return;
  take(session,
       "SELECT rowid, holding_id, month FROM holding_snapshots "
       "WHERE holding_id IN (SELECT value FROM json_each(?)) ORDER BY rowid",
       {nlohmann::json(holdingIds).dump()});
}

std::int64_t HoldingMonthSnapshots::writeMark(SqlSession& session) {
  return session.queryOne("SELECT COALESCE(MAX(rowid), 0) AS mark FROM holding_snapshots")->integer("mark");
}

void HoldingMonthSnapshots::loadWrittenSince(SqlSession& session, std::int64_t mark, const std::string& holdingId) {
  take(session,
       "SELECT rowid, holding_id, month FROM holding_snapshots WHERE rowid > ? AND holding_id = ? ORDER BY rowid",
       {mark, holdingId});
}

void HoldingMonthSnapshots::add(const std::string& holdingId, const std::string& month, std::int64_t rowid) {
  Month& slot = byHolding_[holdingId][month];
  if (slot.rows++ == 0) slot.rowid = rowid;
}

const HoldingMonthSnapshots::Month* HoldingMonthSnapshots::find(const std::string& holdingId,
                                                                const std::string& month) const {
  const auto holding = byHolding_.find(holdingId);
  if (holding == byHolding_.end()) return nullptr;
  const auto found = holding->second.find(month);
  return found == holding->second.end() ? nullptr : &found->second;
}

void HoldingMonthSnapshots::take(SqlSession& session, const std::string& sql, const std::vector<SqlValue>& params) {
  session.forEach(sql, params,
                  [this](const SqlRow& row) { add(row.text("holding_id"), row.text("month"), row.integer("rowid")); });
}

}  // namespace vandrelle
