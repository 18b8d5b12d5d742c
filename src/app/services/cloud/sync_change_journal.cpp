/*
 * Parses, serializes and extends the JSON change journal. The chain is the start marker followed
 * by the writes in order; placeOf finds a version in it, and changesSince and builtOn answer from
 * that place. withWrite appends a write and trims the chain to the kept window, moving the start
 * to the last dropped write so that readers who saw it can still find their place.
 */
#include "app/services/cloud/sync_change_journal.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace vandrelle {
namespace {

using nlohmann::json;

SyncRowChange changeOf(const json& row) {
  // A row must be exactly [string, string, bool]; any other shape throws, which
  // readSyncChangeJournal turns into an unreadable journal.
  if (!row.is_array() || row.size() != 3 || !row[0].is_string() || !row[1].is_string() || !row[2].is_boolean())
    throw std::runtime_error("not a journal row");
  return {row[0].get<std::string>(), row[1].get<std::string>(), row[2].get<bool>()};
}

SyncChangeJournal journalOf(const json& document) {
  // at() throws on a missing key and get<> on a wrong type, so a malformed document fails whole
  // instead of giving part of a journal.
  const auto& changes = document.at("tableChanges");
  SyncChangeJournal journal{.start = changes.at("start").get<std::string>(), .writes = {}};
  for (const auto& write : changes.at("writes")) {
    SyncJournalWrite read{.version = write.at("version").get<std::string>(), .rows = {}};
    for (const auto& row : write.at("rows")) read.rows.push_back(changeOf(row));
    journal.writes.push_back(std::move(read));
  }
  return journal;
}

// Where `version` stands in the chain: -1 for the start, else the index of
// its write; none when it is not there.
std::optional<std::ptrdiff_t> placeOf(const SyncChangeJournal& journal, const std::string& version) {
  // Searched from the newest write back, and the start only after the writes.
  for (std::size_t i = journal.writes.size(); i-- > 0;)
    if (journal.writes[i].version == version) return static_cast<std::ptrdiff_t>(i);
  if (journal.start == version) return -1;
  return std::nullopt;
}

}  // namespace

SyncChangeJournal readSyncChangeJournal(std::string_view payload) {
  // An empty payload is not parsed and gives the default journal, with no writes.
  if (payload.empty()) return {};
  try {
    return journalOf(json::parse(payload));
  } catch (const std::exception&) {
    // Any failure, in the parse or in the shape, gives a fixed start and no writes, so a version
    // seen before is no longer found in the chain.
    return SyncChangeJournal{.start = "unreadable", .writes = {}};
  }
}

std::string writeSyncChangeJournal(const SyncChangeJournal& journal) {
  json writes = json::array();
  for (const auto& write : journal.writes) {
    json rows = json::array();
    for (const auto& row : write.rows) rows.push_back(json::array({row.table, row.id, row.deleted}));
    writes.push_back({{"version", write.version}, {"rows", std::move(rows)}});
  }
  return json{{"tableChanges", {{"start", journal.start}, {"writes", std::move(writes)}}}}.dump();
}

std::string latestWriteOf(const SyncChangeJournal& journal) {
  return journal.writes.empty() ? journal.start : journal.writes.back().version;
}

std::optional<std::vector<SyncRowChange>> changesSince(const SyncChangeJournal& journal, const std::string& seen) {
  const auto place = placeOf(journal, seen);
  if (!place) return std::nullopt;
  std::vector<SyncRowChange> changes;
  // E.g. with writes v1, v2, v3: seen v1 (place 0) gives the rows of v2 and v3, seen the start
  // (place -1) gives every row, and seen v3 gives an empty list, which is not none.
  for (auto i = static_cast<std::size_t>(*place + 1); i < journal.writes.size(); ++i)
    changes.insert(changes.end(), journal.writes[i].rows.begin(), journal.writes[i].rows.end());
  return changes;
}

bool builtOn(const SyncChangeJournal& journal, const std::string& version) {
  const auto place = placeOf(journal, version);
  // The latest write is not built on, and neither is the start when there are no writes.
  return place && *place + 1 < static_cast<std::ptrdiff_t>(journal.writes.size());
}

SyncChangeJournal withWrite(SyncChangeJournal journal, const std::string& version, std::vector<SyncRowChange> rows,
                            bool restart) {
  // The start becomes "restart-" plus the new version, which no reader has seen, so every reader
  // reads every row once.
  if (restart || rows.size() > kJournalWriteRows) {
    journal.start = "restart-" + version;
    journal.writes.clear();
    rows.clear();
  }
  journal.writes.push_back({version, std::move(rows)});
  // E.g. 17 writes after the push: dropped is 1, the start takes the first write's version and
  // that write is erased, leaving 16; a reader who saw it finds place -1.
  if (journal.writes.size() > kJournalWrites) {
    const auto dropped = journal.writes.size() - kJournalWrites;
    journal.start = journal.writes[dropped - 1].version;
    journal.writes.erase(journal.writes.begin(), journal.writes.begin() + static_cast<std::ptrdiff_t>(dropped));
  }
  return journal;
}

}  // namespace vandrelle
