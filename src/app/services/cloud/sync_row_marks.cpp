/*
 * Keeps a user's sync marks in two tab-separated text files in the application-support folder,
 * each opening with a version line. readSyncRowMarks fills one SyncRowMarks from the journal-state
 * file and, when asked, from the rows file too. keepSyncRowMarks writes the same two files in that
 * order, and writes the rows file only when the rows were read. Every line starts with a kind
 * field: one known kind with the wrong field count, or an unknown kind, is skipped rather than
 * failing the read. Row marks are 64-bit FNV-1a hashes, stored as hex text.
 */
#include "app/services/cloud/sync_row_marks.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/services/cloud/sync_cloud_tables.h"
#include "platform/files/application_support.h"
#include "platform/files/atomic_file.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;

// Owner read and write only, for both files.
constexpr mode_t kRowMarksFileMode = 0600;
// A file whose first line differs from this text is read as holding nothing, so changing it makes
// every device send and read every row once.
constexpr char kRowMarksFirstLine[] = "vandrelle-sync-rows 1";

// A user id is a UUID; anything else in it never reaches the file name.
fs::path userFileOf(const char* prefix, const std::string& userId) {
  // Only ASCII letters, digits and '-' survive, e.g. "ab/c.d" gives "sync-rows-abcd.txt" after the
  // prefix.
  std::string name = prefix;
  for (const char c : userId)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-') name += c;
  return applicationSupportDirectory() / (name + ".txt");
}

fs::path rowMarksFileOf(const std::string& userId) { return userFileOf("sync-rows-", userId); }
fs::path journalStateFileOf(const std::string& userId) { return userFileOf("sync-journal-", userId); }


// The result is never empty: "" gives one empty field and "a\t" gives "a" and "". readRowMarksLine
// relies on this when it calls front().
std::vector<std::string_view> rowMarksFieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const auto tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// Writes "kind, table, id, 0 or 1", four fields, which is the count readRowMarksLine requires for
// "p" and "o".
void appendRowChange(std::string& text, char kind, const SyncRowChange& change) {
  text.append(1, kind).append(1, '\t').append(change.table).append(1, '\t').append(change.id);
  text.append(change.deleted ? "\t1\n" : "\t0\n");
}

// The whole field must be base-16: "ff" gives 255, while "", "1g" or a value past 64 bits gives
// nullopt, and readRowMarksLine then drops that "r" line.
std::optional<std::uint64_t> markOfText(std::string_view hex) {
  std::uint64_t mark = 0;
  const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), mark, 16);
  if (error != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
  return mark;
}

// One line of the file into `marks`; a line of no known kind is left out.
void readRowMarksLine(std::string_view line, SyncRowMarks& marks) {
  const auto fields = rowMarksFieldsOf(line);
  const auto kind = fields.front();
  // "seen" fills an optional, so a file without it keeps seenWrite empty, and the next pull reads
  // every row; "n" goes through atoi, so a count that is not a number becomes 0.
  if (kind == "head" && fields.size() == 2) marks.seenHead = fields[1];
  else if (kind == "seen" && fields.size() == 2) marks.seenWrite = std::string(fields[1]);
  else if (kind == "own" && fields.size() == 2) marks.ownWrite = fields[1];
  else if (kind == "restart" && fields.size() == 1) marks.restartPending = true;
  else if (kind == "ownrestart" && fields.size() == 1) marks.ownWriteRestarted = true;
  else if ((kind == "p" || kind == "o") && fields.size() == 4)
    (kind == "p" ? marks.unannounced : marks.ownWriteRows)
        .push_back({std::string(fields[1]), std::string(fields[2]), fields[3] == "1"});
  else if (kind == "f" && fields.size() == 3) marks.fingerprints[std::string(fields[1])] = fields[2];
  else if (kind == "n" && fields.size() == 3) marks.rowCounts[std::string(fields[1])] = std::atoi(std::string(fields[2]).c_str());
  else if (kind == "r" && fields.size() == 4)
    if (const auto mark = markOfText(fields[3])) marks.rows[std::string(fields[1])][std::string(fields[2])] = *mark;
}

// Every line of a file of the current version into `marks`.
void readRowMarksFileInto(const fs::path& file, SyncRowMarks& marks) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  // A missing or unreadable file, or one of another version, leaves `marks` exactly as it was.
  if (!in || !std::getline(in, line) || line != kRowMarksFirstLine) return;
  while (std::getline(in, line)) readRowMarksLine(line, marks);
}

}  // namespace

std::uint64_t syncRowMarkOf(std::string_view remoteRowText) {
  // The FNV-1a 64-bit offset basis and prime: each byte is xored in, then multiplied in.
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char byte : remoteRowText) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  // A hash that lands on kDeletedRowMark becomes 1, so a live row is never mistaken for a deleted
  // one.
  return hash == kDeletedRowMark ? 1 : hash;
}

// A tab would shift the fields of its line, and a line break would split the line itself.
bool markableRowId(std::string_view id) { return id.find_first_of("\t\n\r") == std::string_view::npos; }

SyncRowMarks readSyncRowMarks(const std::string& userId, bool withRows) {
  SyncRowMarks marks;
  marks.holdsRows = withRows;
  // The journal-state file is read first; the rows file then adds to the same `marks`.
  readRowMarksFileInto(journalStateFileOf(userId), marks);
  if (withRows) readRowMarksFileInto(rowMarksFileOf(userId), marks);
  return marks;
}

// With rows held, it counts live marks, e.g. {a: 5, b: kDeletedRowMark} gives 1; without rows, it
// gives the "n" count the last keep wrote, or 0.
int markedRowCount(const SyncRowMarks& marks, const std::string& table) {
  if (marks.holdsRows) {
    const auto rows = marks.rows.find(table);
    if (rows == marks.rows.end()) return 0;
    int count = 0;
    for (const auto& [id, mark] : rows->second) count += mark != kDeletedRowMark ? 1 : 0;
    return count;
  }
  const auto count = marks.rowCounts.find(table);
  return count == marks.rowCounts.end() ? 0 : count->second;
}

void keepSyncRowMarks(const std::string& userId, const SyncRowMarks& marks) {
  // The head line is written even when seenHead is empty.
  std::string text = std::string(kRowMarksFirstLine) + "\nhead\t" + marks.seenHead + '\n';
  if (marks.seenWrite) text += "seen\t" + *marks.seenWrite + '\n';
  if (!marks.ownWrite.empty()) text += "own\t" + marks.ownWrite + '\n';
  if (marks.restartPending) text += "restart\n";
  if (marks.ownWriteRestarted) text += "ownrestart\n";
  for (const auto& change : marks.unannounced) appendRowChange(text, 'p', change);
  for (const auto& change : marks.ownWriteRows) appendRowChange(text, 'o', change);
  for (const auto& [table, fingerprint] : marks.fingerprints) text += "f\t" + table + '\t' + fingerprint + '\n';
  // Counts are written only for these three tables, so "n" lines for any other table do not
  // survive a keep.
  for (const auto* table : {kCloudAccounts, kCloudHoldings, kCloudTransactions})
    text += std::string("n\t") + table + '\t' + std::to_string(markedRowCount(marks, table)) + '\n';
  // The journal-state file is written before the rows, so a run cut short here leaves older row
  // marks, which only sends rows again.
  writeFileAtomically(journalStateFileOf(userId), text, kRowMarksFileMode);
  if (!marks.holdsRows) return;
  text = std::string(kRowMarksFirstLine) + '\n';
  // Sixteen hex digits hold any 64-bit mark; to_chars writes no terminator, so only [hex, end) is
  // appended.
  char hex[17];
  for (const auto& [table, rows] : marks.rows)
    for (const auto& [id, mark] : rows) {
      const auto end = std::to_chars(hex, hex + sizeof hex, mark, 16).ptr;
      text.append("r\t").append(table).append(1, '\t').append(id).append(1, '\t').append(hex, end).append(1, '\n');
    }
  writeFileAtomically(rowMarksFileOf(userId), text, kRowMarksFileMode);
}

void forgetSyncRowMarks(const std::string& userId) {
  for (const auto& file : {journalStateFileOf(userId), rowMarksFileOf(userId)}) {
    std::error_code error;
    // A file that is already absent is no error; the first file that fails to be removed throws,
    // and any later file is not tried.
    fs::remove(file, error);
    if (error) throw std::runtime_error("Cannot remove " + file.string() + ": " + error.message());
  }
}

}  // namespace vandrelle
