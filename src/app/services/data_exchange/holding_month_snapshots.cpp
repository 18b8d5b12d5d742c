/*
 * Implements the holding-and-month index as an open-addressing table with linear probing. Each
 * holding id is given a number from 1 in the order first met, and a month is packed with that
 * number into a 64-bit key that is never 0, so 0 can mark an empty slot. Keys are spread by a bit
 * mixer and mapped onto the slots by a multiply-and-shift, and the table grows before it is three
 * quarters full, which keeps probing short and leaves empty slots. A slot keeps the first rowid
 * added for its key; further rows of the same key only raise a count in a side map.
 */
#include "app/services/data_exchange/holding_month_snapshots.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace vandrelle {
namespace {

// "yyyy-MM" as months since the year 0 (from 12), 0 for any other text.
std::uint32_t monthNumber(std::string_view month) {
  // Example: "2024-03" gives year 2024 and month 3, so 2024 * 12 + 2 = 24290. A valid month is at
  // least 12 (year 1, January), so 0 is free to mean invalid.
  if (month.size() != 7 || month[4] != '-') return 0;
  std::uint32_t digits[6];
  for (std::size_t i = 0, d = 0; i < 7; ++i) {
    if (i == 4) continue;
    if (month[i] < '0' || month[i] > '9') return 0;
    digits[d++] = static_cast<std::uint32_t>(month[i] - '0');
  }
  const std::uint32_t year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  const std::uint32_t monthOfYear = digits[4] * 10 + digits[5];
  if (year == 0 || monthOfYear == 0 || monthOfYear > 12) return 0;
  return year * 12 + monthOfYear - 1;
}

std::uint64_t monthKey(std::uint32_t holding, std::uint32_t month) {
  // Holding numbers start at 1, so every packed key has a non-zero high half and never equals the
  // empty-slot key 0.
  return static_cast<std::uint64_t>(holding) << 32 | month;
}

// splitmix64's finaliser: keys differ in few bits, slots need all of them.
std::uint64_t mixedBits(std::uint64_t key) {
  key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9ULL;
  key = (key ^ (key >> 27)) * 0x94d049bb133111ebULL;
  return key ^ (key >> 31);
}

// Slots for `months` at most three quarters full.
std::size_t capacityFor(std::size_t months) { return std::max<std::size_t>(64, months / 3 * 4 + 4); }

}  // namespace

void HoldingMonthSnapshots::reserve(std::size_t months) {
  const std::size_t wanted = capacityFor(used_ + months);
  if (wanted > slots_.size()) rehash(wanted);
}

void HoldingMonthSnapshots::load(SqlSession& session, const std::vector<std::string>& holdingIds) {
  if (holdingIds.empty()) return;
  // All ids go in one JSON array parameter, read through SQLite's json_each, so one query serves
  // any number of holdings. ORDER BY rowid makes the lowest rowid of each month the one its slot
  // keeps.
  take(session,
       "SELECT rowid, holding_id, month FROM holding_snapshots "
       "WHERE holding_id IN (SELECT value FROM json_each(?)) ORDER BY rowid",
       {nlohmann::json(holdingIds).dump()});
}

std::int64_t HoldingMonthSnapshots::writeMark(SqlSession& session) {
  // COALESCE gives 0 on an empty table, so every row written later is above the mark.
  return session.queryOne("SELECT COALESCE(MAX(rowid), 0) AS mark FROM holding_snapshots")->integer("mark");
}

void HoldingMonthSnapshots::loadWrittenSince(SqlSession& session, std::int64_t mark, const std::string& holdingId) {
  take(session,
       "SELECT rowid, holding_id, month FROM holding_snapshots WHERE rowid > ? AND holding_id = ? ORDER BY rowid",
       {mark, holdingId});
}

void HoldingMonthSnapshots::add(const std::string& holdingId, std::string_view month, std::int64_t rowid) {
  const std::uint32_t number = monthNumber(month);
  if (number == 0) return;  // no row's month can equal it
  const auto holding = holdingNumbers_.try_emplace(holdingId, static_cast<std::uint32_t>(holdingNumbers_.size() + 1));
  const std::uint64_t key = monthKey(holding.first->second, number);
  // Growth happens before the new key would pass three quarters: with 48 keys in 64 slots, the
  // 49th gives 196 > 192 and the table grows to capacityFor(98) = 132 slots.
  if (slots_.empty() || (used_ + 1) * 4 > slots_.size() * 3) rehash(capacityFor(2 * (used_ + 1)));
  Slot& slot = slots_[slotOf(key)];
  if (slot.key == key) {
    // try_emplace starts the count at 1 for the row already in the slot, so the first repeat makes
    // it 2.
    ++moreRows_.try_emplace(key, 1).first->second;
    return;
  }
  slot = {key, rowid};
  ++used_;
}

std::optional<HoldingMonthSnapshots::Month> HoldingMonthSnapshots::find(const std::string& holdingId,
                                                                        std::string_view month) const {
  const auto holding = holdingNumbers_.find(holdingId);
  const std::uint32_t number = monthNumber(month);
  if (holding == holdingNumbers_.end() || number == 0 || slots_.empty()) return std::nullopt;
  const std::uint64_t key = monthKey(holding->second, number);
  const Slot& slot = slots_[slotOf(key)];
  if (slot.key != key) return std::nullopt;
  const auto more = moreRows_.find(key);
  return Month{slot.rowid, more == moreRows_.end() ? 1 : more->second};
}

std::size_t HoldingMonthSnapshots::slotOf(std::uint64_t key) const {
  const std::size_t capacity = slots_.size();
  // Multiplying the mixed key by the capacity and keeping the high 64 bits maps it evenly onto 0
  // to capacity - 1 without a division.
  std::size_t at = static_cast<std::size_t>((static_cast<unsigned __int128>(mixedBits(key)) * capacity) >> 64);
  // The load limit always leaves an empty slot, so the probe ends at the key or at a free slot.
  while (slots_[at].key != 0 && slots_[at].key != key) {
    if (++at == capacity) at = 0;
  }
  return at;
}

void HoldingMonthSnapshots::rehash(std::size_t capacity) {
  // The new, empty vector becomes slots_ and the old slots are re-placed into it; used_ is
  // unchanged, as no key is lost.
  std::vector<Slot> old(capacity);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.key != 0) slots_[slotOf(slot.key)] = slot;
  }
}

void HoldingMonthSnapshots::take(SqlSession& session, const std::string& sql, const std::vector<SqlValue>& params) {
  session.forEach(sql, params,
                  [this](const SqlRow& row) { add(row.text("holding_id"), row.text("month"), row.integer("rowid")); });
}

}  // namespace vandrelle
